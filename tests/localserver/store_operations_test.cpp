// The store stand-in's routes: the store signs a receipt bound to the account and the product,
// and the receipt check grants the package of "IAP_CONFIG_DATA" once; a replayed, forged or other
// player's receipt, a package past its buy limit or an unknown one grants nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "localserver/StoreOperations.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

using nlohmann::json;

struct Player {
  std::string id, token;
};

class StoreOperationsTest : public ::testing::Test {
 protected:
  Player NewPlayer(const std::string& device) {
    const Reply login = Post("/v1/player/DeviceAuthenticationRequest", "",
                             json{{"loginType", "GUEST"}, {"deviceOS", "WINDOWS"}, {"loginUniqId", device},
                                  {"gsMigrationUserId", ""}});
    Player p{login.envelope["data"].value("playerId", ""), login.envelope["data"].value("sessionToken", "")};
    EXPECT_EQ(Post("/v1/player/INIT_PLAYER_DATA", p.token, json{{"deviceUniqueIdentifier", "d"}}).envelope["code"], 200);
    return p;
  }
  Reply Post(const std::string& path, const std::string& token, const json& body) {
    return ToReply(client_->Post(path, {{"X-Session-Token", token}}, body.dump(), "application/json; charset=utf-8"));
  }
  // The store's answer for an order: {"receipt", "signature"}.
  json Order(const std::string& product, const std::string& account) {
    const Reply reply = Post(StoreOperations::OrderPath, "", json{{"productId", product}, {"accountId", account}});
    EXPECT_EQ(reply.envelope["code"], 200);
    return reply.envelope["data"];
  }
  json Redeem(const Player& p, const json& receipt) {
    const Reply reply = Post(StoreOperations::ReceiptPath, p.token, receipt);
    EXPECT_EQ(reply.envelope["code"], 200);
    return reply.envelope["data"];
  }
  json PlayerData(const Player& p) {
    const Reply reply = ToReply(client_->Post("/v1/player/GET_PLAYER_DATA", {{"X-Session-Token", p.token}},
                                              httplib::Params{{"FCMToken", ""}}));
    return reply.envelope["data"];
  }

  TestServer server_{Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}})};
  std::unique_ptr<httplib::Client> client_ = server_.NewClient();
};

TEST_F(StoreOperationsTest, AReceiptGrantsItsPackageOnceAndNothingElseGrants) {
  const Player me = NewPlayer("store-me");
  const Player other = NewPlayer("store-other");
  const json before = PlayerData(me);
  EXPECT_FALSE(before["IAP_CONFIG_DATA"].empty()) << "the sample packages";

  const json receipt = Order("start_package", me.id);
  const json granted = Redeem(me, receipt);
  EXPECT_EQ(granted.value("Error", "?"), "");
  EXPECT_EQ(granted["productId"], "start_package");
  EXPECT_EQ(granted["Gold"], before["USER_GOLD"].get<int>() + 5000);
  EXPECT_EQ(granted["Point"], 500);
  EXPECT_EQ(granted["Cash"], 100);
  EXPECT_EQ(granted["PLAYER_IAP"], true);
  EXPECT_EQ(granted["PLAYER_PURCHASE_DATA"], json::parse(R"([{"packageName":"start_package","purchaseCount":1}])"));
  const json after = PlayerData(me);

  json forged = Order("ruby_100", me.id);
  forged["receipt"] = forged["receipt"].get<std::string>().replace(forged["receipt"].get<std::string>().find("ruby_100"),
                                                                   8, "inapp_get_monthly");
  json unsigned_ = Order("ruby_100", me.id);
  unsigned_["signature"] = std::string(64, '0');
  const struct {
    const char* name;
    Player player;
    json receipt;
    const char* error;
  } refused[] = {
      {"replayed", me, receipt, "ALREADY_USED"},
      {"another player's", me, Order("ruby_100", other.id), "OTHER_PLAYER"},
      {"sent by another player", other, Order("ruby_100", me.id), "OTHER_PLAYER"},
      {"product changed", me, forged, "BAD_SIGNATURE"},
      {"signature made up", me, unsigned_, "BAD_SIGNATURE"},
      {"past its buy limit", me, Order("start_package", me.id), "BUY_LIMIT"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Redeem(c.player, c.receipt).value("Error", ""), c.error);
  }
  EXPECT_EQ(PlayerData(me), after) << "nothing was granted";
  EXPECT_EQ(PlayerData(other)["USER_CASH"], 0);
  EXPECT_EQ(PlayerData(other)["PLAYER_IAP"], false);
}

TEST_F(StoreOperationsTest, ThePackagesSetTheirKeysAndCountEveryPurchase) {
  const Player me = NewPlayer("store-packages");
  EXPECT_FALSE(PlayerData(me).contains("USER_WEEKLY_PACKAGE"));
  const json monthly = Redeem(me, Order("inapp_get_monthly", me.id));
  EXPECT_GT(monthly["USER_MONTHLY_PACKAGE"].get<int>(), 0);
  EXPECT_FALSE(monthly.contains("USER_WEEKLY_PACKAGE"));
  const json weekly = Redeem(me, Order("inapp_get_weekly", me.id));
  EXPECT_EQ(weekly["USER_WEEKLY_PACKAGE"], true);
  // Unlimited packages may be bought again; the bonus percent adds to the rubies (100 + 10%).
  EXPECT_EQ(Redeem(me, Order("ruby_100", me.id))["Cash"], 300 + 100 + 110);
  EXPECT_EQ(Redeem(me, Order("ruby_100", me.id))["Cash"], 300 + 100 + 220);
  const json data = PlayerData(me);
  EXPECT_GT(data["USER_MONTHLY_PACKAGE"].get<int>(), 0);
  EXPECT_EQ(data["USER_WEEKLY_PACKAGE"], true);
  EXPECT_EQ(data["PLAYER_PURCHASE_DATA"],
            json::parse(R"([{"packageName":"inapp_get_monthly","purchaseCount":1},)"
                        R"({"packageName":"inapp_get_weekly","purchaseCount":1},)"
                        R"({"packageName":"ruby_100","purchaseCount":2}])"));
}

TEST_F(StoreOperationsTest, TheStoreSellsOnlyItsProductsAndTheRoutesStayOutsideTheGamesPaths) {
  const Player me = NewPlayer("store-paths");
  EXPECT_EQ(Order("no_such_product", me.id).value("Error", ""), "NO_SUCH_PRODUCT");
  // The listed "Fake title for ..." id is the package it names.
  EXPECT_FALSE(Order("inapp_special_package_8", me.id).value("receipt", "").empty());
  EXPECT_EQ(Post("/v1/store/ORDER", "", json{{"productId", "ruby_100"}, {"accountId", me.id}}).envelope["code"], 404);
  EXPECT_EQ(Post(StoreOperations::ReceiptPath, "", Order("ruby_100", me.id)).envelope["code"], 401)
      << "the receipt check needs the player's session";
}

}  // namespace
}  // namespace localserver::test
