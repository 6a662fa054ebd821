// The town's requests of the local server: the laboratory takes its price and draws the
// making, the fortune-teller takes one of her two payments, and the roulette allows one normal
// and one video spin a period and the bonus spins it counts, and grants the slot it draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

using nlohmann::json;

class TownOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Reply login = Json("/v1/player/DeviceAuthenticationRequest", json{{"loginType", "GUEST"},
                                                                            {"deviceOS", "WINDOWS"},
                                                                            {"loginUniqId", "town-device"},
                                                                            {"gsMigrationUserId", ""}});
    token_ = login.envelope["data"].value("sessionToken", "");
    ASSERT_FALSE(token_.empty());
    ASSERT_EQ(Json("/v1/player/INIT_PLAYER_DATA", json{{"deviceUniqueIdentifier", "d"}}).envelope["code"], 200);
  }
  Reply Json(const std::string& path, const json& body) {
    return ToReply(client_->Post(path, {{"X-Session-Token", token_}}, body.dump(), "application/json; charset=utf-8"));
  }
  Reply Form(const std::string& path, const httplib::Params& fields) {
    return ToReply(client_->Post(path, {{"X-Session-Token", token_}}, fields));
  }
  json Data(const Reply& reply) {
    EXPECT_EQ(reply.envelope["code"], 200) << reply.envelope.dump();
    return reply.envelope["data"];
  }
  void Sql(const std::string& statement) {
    SqliteConnection db(server_.DbPath().string());
    db.Execute(statement);
  }
  void Buy(int itemId, int count) {
    const json r = Data(Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", {{"ItemId", itemId},
                                                                   {"ItemCount", count},
                                                                   {"buyGoodsType", "Gold"},
                                                                   {"Select", "Buy"},
                                                                   {"ShopType", "Shop"}}));
    ASSERT_FALSE(r.contains("Error")) << r.dump();
  }
  static int Held(const json& data, int id) {
    for (const auto& item : data["Inventory"])
      if (item["Id"] == id) return item["itemCount"];
    return 0;
  }

  TestServer server_{Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}})};
  std::unique_ptr<httplib::Client> client_ = server_.NewClient();
  std::string token_;
};

TEST_F(TownOperationsTest, TheLaboratoryTakesItsPriceAndDrawsTheMaking) {
  Sql("UPDATE player_state SET gold = 5000");
  Buy(201, 6);
  Buy(202, 2);
  const std::string lab = "/v1/out/LABORATORY_DATA";
  // A draw above 98 fails the 98 recipe; the price is gone all the same.
  Sql("UPDATE server_config SET value = '99' WHERE key = 'laboratoryDraw'");
  json r = Data(Form(lab, {{"laboratoryPrimaryId", "LAB_SCHOLAR_INK"}}));
  EXPECT_EQ(r["laboratory_result"], false);
  EXPECT_EQ(r["result_error"], "");
  EXPECT_EQ(Held(r, 201), 4);
  EXPECT_EQ(Held(r, 202), 1);
  EXPECT_EQ(Held(r, 123), 0);
  const int goldAfterFail = r["Gold"];
  Sql("UPDATE server_config SET value = '98' WHERE key = 'laboratoryDraw'");
  r = Data(Form(lab, {{"laboratoryPrimaryId", "LAB_SCHOLAR_INK"}}));
  EXPECT_EQ(r["laboratory_result"], true);
  EXPECT_EQ(Held(r, 123), 1);
  EXPECT_EQ(r["Gold"], goldAfterFail - 300);
  // The sure exchange never fails, whatever the draw.
  Sql("UPDATE server_config SET value = '100' WHERE key = 'laboratoryDraw'");
  r = Data(Form(lab, {{"laboratoryPrimaryId", "LAB_STAR_FRAGMENT"}}));
  EXPECT_EQ(r["laboratory_result"], true);
  EXPECT_EQ(Held(r, 122), 1);
  EXPECT_EQ(Held(r, 201), 0);
}

TEST_F(TownOperationsTest, TheLaboratoryRefusesWhatItCannotMakeAndChangesNothing) {
  struct Case {
    const char* recipe;
    int gold;
    const char* reason;
  };
  const Case cases[] = {{"LAB_NONE", 5000, "NO_SUCH_RECIPE"},       {"LAB_RETIRED", 5000, "NO_SUCH_RECIPE"},
                        {"LAB_ALMOST_SURE", 5000, "NO_SUCH_RECIPE"}, {"LAB_OVER_SURE", 5000, "NO_SUCH_RECIPE"},
                        {"LAB_SCHOLAR_INK", 5000, "NOT_ENOUGH_ITEM"}, {"LAB_STAR_FRAGMENT", 99, "NOT_ENOUGH_GOLD"}};
  Sql("UPDATE player_state SET gold = 5000");
  Buy(201, 2);
  for (const Case& c : cases) {
    Sql("UPDATE player_state SET gold = " + std::to_string(c.gold));
    const json r = Data(Form("/v1/out/LABORATORY_DATA", {{"laboratoryPrimaryId", c.recipe}}));
    EXPECT_EQ(r["result_error"], c.reason) << c.recipe;
    EXPECT_FALSE(r.contains("Inventory")) << c.recipe;
  }
  const json after = Data(Form("/v1/player/GET_PLAYER_DATA", {{"FCMToken", ""}}));
  EXPECT_EQ(after["USER_GOLD"], 99);
}

TEST_F(TownOperationsTest, TheFortuneTellerTakesRubiesOrHerItem) {
  Sql("UPDATE player_state SET cash = 300");
  json r = Data(Form("/v1/out/ASTROLOGER_EVENT", {{"astrologer_type", "RUBY"}}));
  EXPECT_EQ(r["result"], true);
  EXPECT_EQ(r["Cash"], 0);
  r = Data(Form("/v1/out/ASTROLOGER_EVENT", {{"astrologer_type", "RUBY"}}));
  EXPECT_EQ(r["result_error"], "NOT_ENOUGH_CASH");
  r = Data(Form("/v1/out/ASTROLOGER_EVENT", {{"astrologer_type", "ITEM"}}));
  EXPECT_EQ(r["result_error"], "NOT_ENOUGH_ITEM");
  Sql("UPDATE player_state SET gold = 5000");
  Buy(201, 2);
  ASSERT_EQ(Data(Form("/v1/out/LABORATORY_DATA", {{"laboratoryPrimaryId", "LAB_STAR_FRAGMENT"}}))["laboratory_result"],
            true);
  r = Data(Form("/v1/out/ASTROLOGER_EVENT", {{"astrologer_type", "ITEM"}}));
  EXPECT_EQ(r["result"], true);
  EXPECT_EQ(Held(r, 122), 0);
  EXPECT_EQ(Form("/v1/out/ASTROLOGER_EVENT", {{"astrologer_type", "GOLD"}}).envelope["code"], 400);
}

TEST_F(TownOperationsTest, TheRouletteAllowsOneNormalAndOneVideoSpinAPeriodAndItsBonusSpins) {
  Sql("UPDATE server_config SET value = '2' WHERE key = 'rouletteDraw'");
  json d = Data(Form("/v1/out/GET_ROULETTE_DATA", {}));
  EXPECT_EQ(d["POSSIBLE_CHECK"], true);
  EXPECT_EQ(d["POSSIBLE_ADS_CHECK"], true);
  EXPECT_EQ(d["BONUS_ROULETTE_COUNT"], 0);
  ASSERT_EQ(d["roulette_data"].size(), 8u);
  EXPECT_TRUE(d["POSSIBLE_TIME"].get<std::string>().ends_with("Z"));
  const std::string periodStart = d["POSSIBLE_TIME"];

  json r = Data(Form("/v1/out/ROULETTE_TIME", {{"rouletteType", "NORMAL"}}));
  EXPECT_EQ(r["ResultData"]["Idx"], 2);
  EXPECT_EQ(r["Cash"], 10);  // slot 2 holds 10 rubies
  EXPECT_TRUE(r.contains("PLAYER_EQUIPMENT_ITEM_DATA"));
  EXPECT_EQ(Form("/v1/out/ROULETTE_TIME", {{"rouletteType", "NORMAL"}}).envelope["code"], 403);
  d = Data(Form("/v1/out/GET_ROULETTE_DATA", {}));
  EXPECT_EQ(d["POSSIBLE_CHECK"], false);
  EXPECT_GT(d["POSSIBLE_TIME"].get<std::string>(), periodStart);  // the next period

  r = Data(Form("/v1/out/ROULETTE_TIME", {{"rouletteType", "ADSBonus"}}));
  EXPECT_EQ(r["POSSIBLE_ADS_CHECK"], false);
  EXPECT_EQ(Form("/v1/out/ROULETTE_TIME", {{"rouletteType", "ADSBonus"}}).envelope["code"], 403);

  EXPECT_EQ(Form("/v1/out/ROULETTE_TIME", {{"rouletteType", "BONUS"}}).envelope["code"], 403);
  Sql("UPDATE player_roulette SET bonus = 2");
  Sql("UPDATE server_config SET value = '7' WHERE key = 'rouletteDraw'");
  r = Data(Form("/v1/out/ROULETTE_TIME", {{"rouletteType", "BONUS"}}));
  EXPECT_EQ(r["BONUS_ROULETTE_COUNT"], 1);
  EXPECT_EQ(Held(r, 122), 1);  // slot 7: the fortune-teller's item
  EXPECT_EQ(Form("/v1/out/ROULETTE_TIME", {{"rouletteType", "SPIN"}}).envelope["code"], 400);
}

}  // namespace
}  // namespace localserver::test
