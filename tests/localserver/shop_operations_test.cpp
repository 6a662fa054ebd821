// The shop and the saves of the local server: prices from the sample data, purchases the player
// cannot afford refused in "Error" with nothing changed, and the saves kept for the next load.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

using nlohmann::json;

class ShopOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Reply login = Json("/v1/player/DeviceAuthenticationRequest", json{{"loginType", "GUEST"},
                                                                            {"deviceOS", "WINDOWS"},
                                                                            {"loginUniqId", "shop-device"},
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
  json PlayerData() {
    const Reply reply = Form("/v1/player/GET_PLAYER_DATA", {{"FCMToken", ""}});
    EXPECT_EQ(reply.envelope["code"], 200);
    return reply.envelope["data"];
  }
  void SetMoney(int gold, int point, int cash) {
    SqliteConnection db(server_.DbPath().string());
    db.Execute("UPDATE player_state SET gold = " + std::to_string(gold) + ", point = " + std::to_string(point) +
               ", cash = " + std::to_string(cash));
  }

  TestServer server_{Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}})};
  std::unique_ptr<httplib::Client> client_ = server_.NewClient();
  std::string token_;
};

json Purchase(const char* goodsType, const char* itemType, const char* buy, int itemId) {
  return {
      {"goodsType", goodsType}, {"itemType", itemType}, {"itemName", ""}, {"buyGoodsType", buy}, {"itemID", itemId}};
}
json Shop(int itemId, int count, const char* select) {
  return {{"ItemId", itemId}, {"ItemCount", count}, {"buyGoodsType", "Gold"}, {"Select", select}, {"ShopType", "Shop"}};
}

// One purchase after another from the same start; a refusal leaves the whole player data as it
// was, a purchase changes exactly what its rule says.
TEST_F(ShopOperationsTest, PurchasesPayTheirPriceAndRefusalsChangeNothing) {
  struct Step {
    const char* name;
    int gold, point, cash;  // the balances set before the step
    std::function<Reply()> send;
    const char* refusal;  // nullptr: the purchase goes through
    std::function<void(const json& reply, const json& after)> check;
  };
  const Step steps[] = {
      {"speed-up", 0, 0, 1000,
       [&] { return Json("/v1/shop/PurchaseEvent", Purchase("Speed_Up", "Speed_Up", "Cash", 2001)); }, nullptr,
       [](const json& r, const json& after) {
         EXPECT_EQ(r["Cash"], 0);
         EXPECT_EQ(r["USER_CASH_ANI"], 21600);
         EXPECT_EQ(after["USER_CASH_ANI"], 21600);
       }},
      {"speed-up, one ruby short", 0, 0, 999,
       [&] { return Json("/v1/shop/PurchaseEvent", Purchase("Speed_Up", "Speed_Up", "Cash", 2001)); },
       "NOT_ENOUGH_CASH", nullptr},
      {"slot 2, one ruby short", 0, 0, 999,
       [&] { return Json("/v1/shop/PurchaseEvent", Purchase("", "SLOT", "Cash", 0)); }, "NOT_ENOUGH_CASH", nullptr},
      {"slot 2", 0, 0, 1000, [&] { return Json("/v1/shop/PurchaseEvent", Purchase("", "SLOT", "Cash", 0)); }, nullptr,
       [](const json& r, const json&) {
         EXPECT_EQ(r["USER_SLOT"], 2);
         EXPECT_EQ(r["Cash"], 0);
       }},
      {"today's offer for points", 0, 100, 0,
       [&] { return Json("/v1/shop/PurchaseEvent", Purchase("VORNAL", "Today", "Point", 201)); }, nullptr,
       [](const json& r, const json&) {
         EXPECT_EQ(r["Point"], 0);
         ASSERT_EQ(r["Inventory"].size(), 1u);
         EXPECT_EQ(r["Inventory"][0]["Id"], 201);
         EXPECT_EQ(r["Inventory"][0]["itemCount"], 3);
       }},
      {"another day's offer", 0, 1000, 1000,
       [&] { return Json("/v1/shop/PurchaseEvent", Purchase("VORNAL", "Today", "Point", 202)); }, "NOT_FOR_SALE",
       nullptr},
      {"a cash-shop costume", 0, 0, 300,
       [&] { return Json("/v1/shop/PurchaseEvent", Purchase("SPECIAL_COSTUME", "SPECIAL_COSTUME", "Cash", 400)); },
       nullptr, [](const json& r, const json&) { EXPECT_EQ(r["Inventory"].back()["Id"], 400); }},
      {"street shop, two dresses", 1600, 0, 0,
       [&] { return Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, 2, "Buy")); }, nullptr,
       [](const json& r, const json& after) {
         EXPECT_EQ(r["Gold"], 0);
         EXPECT_EQ(r["PlayerPurchaseItemList"]["PlayerPurchaseDatas"],
                   json::parse(R"([{"ItemId":301,"ItemCount":2}])"));
         EXPECT_EQ(after["USER_GOLD"], 0);
       }},
      {"street shop, one gold short", 1599, 0, 0,
       [&] { return Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, 2, "Buy")); }, "NOT_ENOUGH_GOLD", nullptr},
      {"sell one dress", 0, 0, 0, [&] { return Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, -1, "Sale")); },
       nullptr, [](const json& r, const json&) { EXPECT_EQ(r["Gold"], 400); }},
      {"sell more than held", 0, 0, 0, [&] { return Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, -2, "Sale")); },
       "NOT_ENOUGH_ITEMS", nullptr},
      {"wear the dress", 0, 0, 0,
       [&] {
         return Json("/v1/player/SAVE_PLAYER_EQUIPMENT_DATA",
                     json{{"Cloth", 301},
                          {"PLAYER_STAT", json::object()},
                          {"PLAYER_EQUIPMENT_DATA", {{"PlayerEquipmentServerDatas", {{{"Type", "COSTUME"}, {"itemId", 301}}}}}}});
       },
       nullptr, nullptr},
      {"sell the worn dress", 0, 0, 0, [&] { return Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, -1, "Sale")); },
       "ITEM_EQUIPPED", nullptr},
      {"two more dresses", 1600, 0, 0, [&] { return Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, 2, "Buy")); },
       nullptr, nullptr},
      {"sell the two not worn", 0, 0, 0, [&] { return Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, -2, "Sale")); },
       nullptr, [](const json& r, const json&) { EXPECT_EQ(r["Gold"], 800); }},
      {"then the worn one", 0, 0, 0, [&] { return Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, -1, "Sale")); },
       "ITEM_EQUIPPED", nullptr},
      {"a chest for points", 0, 1500, 0,
       [&] {
         return Json("/v1/shop/GET_GACHA_EVENT", json{{"type", 1}, {"purchaseType", "POINT"}});
       },
       nullptr,
       [](const json& r, const json&) {
         EXPECT_EQ(r["Point"], 0);
         ASSERT_EQ(r["getItemList"].size(), 1u);
         EXPECT_EQ(r["getItemList"][0]["Id"], 1000);
       }},
      {"a chest not sold for rubies", 0, 0, 99999,
       [&] {
         return Json("/v1/shop/GET_GACHA_EVENT", json{{"type", 4}, {"purchaseType", "CASH"}});
       },
       "NOT_FOR_SALE", nullptr},
      {"the free chest", 0, 0, 0,
       [&] {
         return Json("/v1/shop/GET_GACHA_EVENT", json{{"type", 1}, {"purchaseType", "FREE"}});
       },
       nullptr,
       [](const json& r, const json& after) {
         EXPECT_EQ(r["getItemList"][0]["Id"], 510) << "the next prize in turn";
         EXPECT_FALSE(r["NEXT_FREEBOX_DATE"].get<std::string>().empty());
         EXPECT_EQ(after["PLAYER_FREEBOX_TIME"], r["NEXT_FREEBOX_DATE"]);
       }},
      {"the free chest again", 0, 0, 0,
       [&] {
         return Json("/v1/shop/GET_GACHA_EVENT", json{{"type", 1}, {"purchaseType", "FREE"}});
       },
       "FREE_BOX_NOT_READY", nullptr},
      {"the tutorial's relic", 0, 0, 0,
       [&] {
         return Json("/v1/shop/GET_GACHA_EVENT", json{{"type", 1}, {"purchaseType", "TUTORIAL_SPECIAL_ITEM"}});
       },
       nullptr, [](const json& r, const json&) { EXPECT_EQ(r["getItemList"][0]["Id"], 1000); }},
      {"the tutorial's relic again", 0, 0, 0,
       [&] {
         return Json("/v1/shop/GET_GACHA_EVENT", json{{"type", 1}, {"purchaseType", "TUTORIAL_SPECIAL_ITEM"}});
       },
       "ALREADY_RECEIVED", nullptr},
      {"a video's double speed", 0, 0, 0,
       [&] {
         return Form("/v1/shop/BUFF", {{"buffType", "AD_Speed"}});
       },
       nullptr,
       [](const json& r, const json& after) {
         EXPECT_EQ(r["USER_AD_ANI"], 1800);
         EXPECT_EQ(after["USER_AD_ANI"], 1800);
       }},
      {"a relic off, one point short", 0, 49, 0,
       [&] {
         return Form("/v1/shop/BUFF", {{"buffType", "Equipment"}});
       },
       "NOT_ENOUGH_POINT", nullptr},
      {"a ruby buff", 0, 0, 30,
       [&] {
         return Form("/v1/shop/BUFF", {{"buffType", "Cash"}});
       },
       nullptr, [](const json& r, const json&) { EXPECT_EQ(r["Cash"], 0); }},
      {"a free-ruby video", 0, 0, 0,
       [&] {
         return Form("/v1/shop/FREE_RUBY_ADS", {{"adsType", "VIEW"}});
       },
       nullptr,
       [](const json& r, const json& after) {
         EXPECT_EQ(r["ADS_POSSIBLE"], true);
         EXPECT_EQ(after["USER_CASH"], 10);
         EXPECT_EQ(after["ADS_POSSIBLE_TIME"], r["ADS_POSSIBLE_TIME"]);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    SetMoney(step.gold, step.point, step.cash);
    const json before = PlayerData();
    const Reply reply = step.send();
    ASSERT_EQ(reply.envelope["code"], 200) << reply.envelope;
    const json& data = reply.envelope["data"];
    const json after = PlayerData();
    if (step.refusal) {
      EXPECT_EQ(data.value("Error", ""), step.refusal);
      EXPECT_EQ(after, before) << "a refused purchase changes nothing";
    } else {
      EXPECT_FALSE(data.contains("Error")) << data;
      for (const char* key : {"Gold", "Point", "Cash", "USER_SLOT", "Inventory"}) {
        const std::string url = reply.envelope.value("originalUrl", "");
        // The free video, the buff and the equipment save (a step that wears a dress) have no refresh.
        if (url.starts_with("/v1/shop/") && url != "/v1/shop/FREE_RUBY_ADS" && url != "/v1/shop/BUFF") {
          EXPECT_TRUE(data.contains(key)) << key << ": the common refresh reads every key";
        }
      }
      if (step.check) step.check(data, after);
    }
  }
  // A second free-ruby video within the hour is not granted.
  const Reply again = Form("/v1/shop/FREE_RUBY_ADS", {{"adsType", "VIEW"}});
  EXPECT_EQ(again.envelope["data"]["ADS_POSSIBLE"], false);
  EXPECT_EQ(PlayerData()["USER_CASH"], 10);
}

// A save whose body was built before the reply of a money change keeps the server's gold (and
// the rest of the save); a body built after it is stored as sent.
// The relic slots' table: the price of the next slot from the slots already open, up to 14.
TEST_F(ShopOperationsTest, RelicSlotsCostTheirTablePriceUpToFourteen) {
  struct Case {
    int open;
    int price;  // 0: no slot is sold
  };
  const Case cases[] = {{0, 1000}, {9, 1000}, {10, 2000}, {11, 4000}, {12, 8000}, {13, 16000}, {14, 0}, {20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    {
      SqliteConnection db(server_.DbPath().string());
      db.Execute("UPDATE player_state SET slot = " + std::to_string(c.open));
    }
    if (c.price == 0) {
      SetMoney(0, 0, 100000);
      EXPECT_EQ(Json("/v1/shop/PurchaseEvent", Purchase("", "SLOT", "Cash", 0)).envelope["data"]["Error"], "SLOT_FULL");
      continue;
    }
    SetMoney(0, 0, c.price - 1);
    EXPECT_EQ(Json("/v1/shop/PurchaseEvent", Purchase("", "SLOT", "Cash", 0)).envelope["data"]["Error"],
              "NOT_ENOUGH_CASH");
    SetMoney(0, 0, c.price);
    const json bought = Json("/v1/shop/PurchaseEvent", Purchase("", "SLOT", "Cash", 0)).envelope["data"];
    EXPECT_EQ(bought["USER_SLOT"], c.open + 1);
    EXPECT_EQ(bought["Cash"], 0);
  }
}

TEST_F(ShopOperationsTest, ASaveBuiltBeforeAMoneyChangesReplyKeepsTheServersGold) {
  struct Change {
    const char* name;
    std::function<Reply()> send;
  };
  const Change changes[] = {
      {"purchase", [&] { return Json("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, 1, "Buy")); }},
      {"attendance",
       [&] { return ToReply(client_->Post("/v1/attendance/DAILY_REWARD", {{"X-Session-Token", token_}}, "", "")); }},
  };
  auto save = [&](const json& base, int day, int gold, const json& stamp) {
    json body = {{"AGE", base["USER_AGE"]},  {"YEAR", base["USER_YEAR"]},
                 {"MONTH", base["USER_MONTH"]}, {"DAY", day},
                 {"GOLD", gold},             {"CLOTH", 0},
                 {"EQUIPMENT", "false"},     {"jsonStatString", json::object()},
                 {"jsonDataString", json::object()}, {"jsonClassString", json::object()},
                 {"jsonTravelString", json::object()}, {"jsonBattleDataString", json::object()},
                 {"jsonMainEventDataString", json::object()}, {"MONEY_STAMP", stamp}};
    EXPECT_EQ(Json("/v1/player/SAVE_PLAYER_DATA", body).envelope["code"], 200);
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    SetMoney(1600, 0, 0);
    const json before = PlayerData();
    ASSERT_TRUE(before.contains("MONEY_STAMP"));
    const Reply changed = change.send();
    ASSERT_EQ(changed.envelope["code"], 200);
    const json reply = changed.envelope["data"];
    ASSERT_NE(reply["Gold"], 1600);

    // Built from the load, before the change's reply: the month's earnings of 50 on the old gold.
    save(before, 5, 1650, before["MONEY_STAMP"]);
    json after = PlayerData();
    EXPECT_EQ(after["USER_GOLD"], reply["Gold"]) << "the stale save does not undo the change";
    EXPECT_EQ(after["USER_DAY"], 5) << "the rest of the stale save is kept";

    // Built after the reply: its gold stands.
    save(before, 6, reply["Gold"].get<int>() + 50, reply["MONEY_STAMP"]);
    after = PlayerData();
    EXPECT_EQ(after["USER_GOLD"], reply["Gold"].get<int>() + 50);
    EXPECT_EQ(after["USER_DAY"], 6);
  }
}

// The free-ruby video moves the wallet: a save built after its answer, with its stamp, keeps its
// gold.
TEST_F(ShopOperationsTest, ASaveAfterAFreeRubyVideoKeepsItsGold) {
  SetMoney(1600, 0, 0);
  const json before = PlayerData();
  const Reply video = Form("/v1/shop/FREE_RUBY_ADS", {{"adsType", "VIEW"}});
  ASSERT_EQ(video.envelope["data"]["ADS_POSSIBLE"], true);
  ASSERT_TRUE(video.envelope["data"].contains("MONEY_STAMP"));
  json body = {{"AGE", before["USER_AGE"]}, {"YEAR", before["USER_YEAR"]}, {"MONTH", before["USER_MONTH"]},
               {"DAY", 7}, {"GOLD", 600}, {"CLOTH", 0}, {"EQUIPMENT", "false"},
               {"jsonStatString", json::object()}, {"jsonDataString", json::object()},
               {"jsonClassString", json::object()}, {"jsonTravelString", json::object()},
               {"jsonBattleDataString", json::object()}, {"jsonMainEventDataString", json::object()},
               {"MONEY_STAMP", video.envelope["data"]["MONEY_STAMP"]}};
  ASSERT_EQ(Json("/v1/player/SAVE_PLAYER_DATA", body).envelope["code"], 200);
  EXPECT_EQ(PlayerData()["USER_GOLD"], 600);
}

// Bad requests are answered 400 and change nothing.
TEST_F(ShopOperationsTest, MalformedShopRequestsAreRefused) {
  SetMoney(100000, 100000, 100000);
  const json before = PlayerData();
  const std::vector<std::pair<const char*, json>> requests = {
      {"/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, 0, "Buy")},
      {"/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, 5, "Sale")},
      {"/v1/shop/SHOP_ITEM_PURCHASE_EVENT", Shop(301, 1000, "Buy")},
      {"/v1/shop/PurchaseEvent", Purchase("", "SLOT", "Gold", 0)},
      {"/v1/shop/GET_GACHA_EVENT", json{{"type", 1}, {"purchaseType", "GIFT"}}},
      {"/v1/player/SAVE_PLAYER_DATA", json{{"AGE", 10}}},
  };
  for (const auto& [path, body] : requests) {
    SCOPED_TRACE(body.dump());
    EXPECT_EQ(Json(path, body).envelope["code"], 400);
  }
  EXPECT_EQ(PlayerData(), before);
}

}  // namespace
}  // namespace localserver::test
