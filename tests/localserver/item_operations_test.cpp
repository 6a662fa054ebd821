// The item, mail, coupon, invitation and story-report rules of the local server: what each
// grants, what it refuses, and that a refusal changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

using nlohmann::json;

// Drives the item, mail, coupon, invitation and save requests as one logged-in player and checks
// both the reply and what a later player data read returns. SetUp logs a device in and creates its
// game. Login keeps the player's id in playerId_ and returns the token, which the test stores in
// token_ for the request helpers to send. Rule refusals mostly come back in a result or error
// member of the data, while malformed requests show in the envelope's code, so the tests look at
// different places for the two.
class ItemOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    token_ = Login(
        "/v1/player/DeviceAuthenticationRequest",
        {{"loginType", "GUEST"}, {"deviceOS", "WINDOWS"}, {"loginUniqId", "items-device"}, {"gsMigrationUserId", ""}});
    ASSERT_EQ(Json("/v1/player/INIT_PLAYER_DATA", R"({"deviceUniqueIdentifier":"d"})").value("code", 0), 200);
  }
  std::string Login(const char* path, const json& body) {
    const Reply login = ToReply(client_->Post(path, body.dump(), "application/json; charset=utf-8"));
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(login.envelope.value("code", 0), 200) << login.envelope;
    // A second login overwrites the id of the first player, so a test that needs both must copy it
    // beforehand.
    playerId_ = login.envelope["data"].value("playerId", "");
    return login.envelope["data"].value("sessionToken", "");
  }
  json Json(const char* path, const std::string& body) {
    return ToReply(client_->Post(path, {{"X-Session-Token", token_}}, body, "application/json")).envelope;
  }
  json Form(const char* path, const httplib::Params& fields) {
    return ToReply(client_->Post(path, {{"X-Session-Token", token_}}, fields)).envelope;
  }
  json Empty(const char* path) {
    return ToReply(client_->Post(path, {{"X-Session-Token", token_}}, "", "application/json")).envelope;
  }
  json PlayerData() { return Form("/v1/player/GET_PLAYER_DATA", {{"FCMToken", ""}})["data"]; }
  // The count is signed: a positive one adds copies and a negative one takes them.
  json Use(int itemId, int count) {
    return Json("/v1/inventory/USE_ITEM_EVENT", json{{"itemId", itemId}, {"itemCount", count}}.dump());
  }
  static int Held(const json& inventory, int itemId) {
    for (const auto& item : inventory)
      if (item["Id"] == itemId) return item["itemCount"];
    // An item that is not listed counts as 0, which fits the rule that an item used up leaves the
    // inventory.
    return 0;
  }

  // Sets absolute amounts, not differences, and does so for every row of the table. The connection
  // closes on return, before the next request is sent.
  void SetMoney(int point, int cash) {
    SqliteConnection db(server_.DbPath().string());
    db.Execute("UPDATE player_state SET point = " + std::to_string(point) + ", cash = " + std::to_string(cash));
  }

  TestServer server_{Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}})};
  // Members are initialised in the order of declaration, so server_ must stay above client_, which
  // is made from it. The client is also destroyed first.
  std::unique_ptr<httplib::Client> client_ = server_.NewClient();
  std::string token_, playerId_;
};

TEST_F(ItemOperationsTest, ItemsAreAddedAndTakenButNeverBelowWhatIsHeld) {
  json reply = Use(201, 3);
  ASSERT_EQ(reply["code"], 200) << reply;
  for (const char* key : {"Gold", "Point", "Cash", "USER_SLOT", "USER_POINT_UP", "USER_CASH_ANI", "Inventory"})
    EXPECT_TRUE(reply["data"].contains(key)) << key;
  EXPECT_EQ(Held(reply["data"]["Inventory"], 201), 3);
  EXPECT_EQ(reply["data"]["result"], "");
  // A given item is stored with its catalogue members, as a bought one: the client sorts and
  // sells what it owns by its kind, also after the next login.
  for (const json& inventory : {reply["data"]["Inventory"], PlayerData()["playerInventory"]})
    for (const auto& item : inventory)
      if (item["Id"] == 201) {
        EXPECT_EQ(item.value("ItemType", ""), "FOOD") << item;
      }

  // Taking 5 of 3 would leave -2, so nothing is taken, not even the 3 that are there.
  reply = Use(201, -5);
  EXPECT_EQ(reply["data"]["result"], "NOT_ENOUGH_ITEM");
  EXPECT_EQ(Held(reply["data"]["Inventory"], 201), 3) << "a refusal changes nothing";

  reply = Use(201, -3);
  EXPECT_EQ(Held(reply["data"]["Inventory"], 201), 0);
  EXPECT_TRUE(reply["data"]["Inventory"].empty()) << "an item at 0 is gone";
  EXPECT_EQ(Use(0, 1)["code"], 400);
}

// Relic 1000's rows (data/SPECIAL_ITEM_UPGRADE_DATA.json): level 1 takes 1 copy for 100 points or
// 10 rubies, level 2 takes 2 for 200 or 20, level 3 takes 3 for 400 or 40, and there is no level 4.
TEST_F(ItemOperationsTest, AReinforcementTakesItsRowsCopiesAndPointsElseRubies) {
  struct Step {
    const char* name;
    int held, point, cash;  // before the step
    const char* result;     // "" for a reinforcement
    int heldAfter, levelAfter, pointAfter, cashAfter;
  };
  // The steps build on each other, since the level reached in one is the starting level of the
  // next, so they cannot be reordered. In the third, level 2 costs 200 points or 20 rubies: 199
  // points are one short, so the 20 rubies go and the points stay whole. In the fourth, 399 and 39
  // each miss the price by one and neither is touched.
  const Step steps[] = {
      {"points exactly", 2, 100, 0, "", 1, 1, 0, 0},
      {"too few copies", 2, 1000, 1000, "NOT_ENOUGH_ITEM", 2, 1, 1000, 1000},
      {"points short, rubies", 3, 199, 20, "", 1, 2, 199, 0},
      {"both short", 4, 399, 39, "NOT_ENOUGH_CASH", 4, 2, 399, 39},
      {"the last level", 4, 400, 0, "", 1, 3, 0, 0},
      {"no row past it", 9, 1000, 1000, "MAX_LEVEL", 9, 3, 1000, 1000},
  };
  int held = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Adds only what is lacking after the previous step: the second step wants 2 and 1 is left, so
    // 1 is added. For the last level the difference is 4 - 4 = 0.
    Use(1000, step.held - held);
    SetMoney(step.point, step.cash);
    const json reply = Json("/v1/inventory/SPECIAL_ITEM_REINFORCE", R"({"upgradeTargetItemId":1000})");
    ASSERT_EQ(reply["code"], 200) << reply;
    const json& data = reply["data"];
    EXPECT_EQ(data["result"], step.result);
    // The count comes from the reply and not from the table, so the next top-up starts from what
    // the server really holds.
    held = Held(data["Inventory"], 1000);
    EXPECT_EQ(held, step.heldAfter);
    EXPECT_EQ(data["Point"], step.pointAfter);
    EXPECT_EQ(data["Cash"], step.cashAfter);
    // The level is compared only if the relic is listed. The count check above covers its absence,
    // because each heldAfter is at least 1.
    for (const auto& item : data["Inventory"])
      if (item["Id"] == 1000) { EXPECT_EQ(item["UpgradeCount"], step.levelAfter); }
  }
  EXPECT_EQ(Json("/v1/inventory/SPECIAL_ITEM_REINFORCE", R"({"upgradeTargetItemId":77})")["data"]["result"],
            "NOT_HELD");
}

TEST_F(ItemOperationsTest, TheSeededMailsAreCollectedOnce) {
  json box = Empty("/v1/event/GET_TIME_EVENT");
  ASSERT_EQ(box["code"], 200) << box;
  ASSERT_EQ(box["data"]["playerMailData"].size(), 2u);
  EXPECT_EQ(box["data"]["playerMailData"][0]["ID"], "WELCOME");
  EXPECT_TRUE(box["data"]["playerMailData"][0]["endTime"].get<std::string>().ends_with("Z"));

  json collected = Form("/v1/mail/GET_MAIL_ITEM", {{"mailId", "WELCOME"}});
  ASSERT_EQ(collected["code"], 200) << collected;
  // A new game starts with 1000 gold, so the mail itself pays 500.
  EXPECT_EQ(collected["data"]["Gold"], 1500);
  EXPECT_EQ(collected["data"]["Cash"], 5);
  EXPECT_EQ(Held(collected["data"]["Inventory"], 201), 2);
  EXPECT_TRUE(collected["data"]["PLAYER_EQUIPMENT_ITEM_DATA"].contains("PlayerEquipmentServerDatas"));

  // A mail already collected is answered like one that never existed.
  EXPECT_EQ(Form("/v1/mail/GET_MAIL_ITEM", {{"mailId", "WELCOME"}})["code"], 404);
  EXPECT_EQ(Form("/v1/mail/GET_MAIL_ITEM", {{"mailId", "NONE"}})["code"], 404);
  box = Empty("/v1/event/GET_TIME_EVENT");
  ASSERT_EQ(box["data"]["playerMailData"].size(), 1u) << "no second seeding";
  EXPECT_EQ(PlayerData()["USER_GOLD"], 1500);
}

TEST_F(ItemOperationsTest, ACouponPaysOnceAndAnUnknownCodeNothing) {
  EXPECT_EQ(Json("/v1/coupon/USE_COUPON", R"({"couponNumber":"TAVIX-RUBY"})")["data"]["Error"], "");
  EXPECT_EQ(Json("/v1/coupon/USE_COUPON", R"({"couponNumber":"TAVIX-RUBY"})")["data"]["Error"], "ALREADY_USED");
  // Codes are matched with their case. The lower-case spelling is unknown even after the real code
  // was used, so it does not answer ALREADY_USED.
  EXPECT_EQ(Json("/v1/coupon/USE_COUPON", R"({"couponNumber":"tavix-ruby"})")["data"]["Error"], "INVALID_COUPON");
  EXPECT_EQ(PlayerData()["USER_CASH"], 10);
}

TEST_F(ItemOperationsTest, AnInvitationIsTakenOnlyFromTheSessionsOwnPlatformAccount) {
  // Copied before the platform login below replaces both members. The device player is the inviter
  // later on.
  const std::string deviceToken = token_, devicePlayer = playerId_;
  // A device login has no platform account to invite with.
  EXPECT_EQ(
      Form("/v1/invite/GAME_INVITE", {{"invitePlayerID", "P0"}, {"playerGoogleID", "acct-1"}})["data"]["error_result"],
      "ACCOUNT_MISMATCH");
  token_ = Login("/v1/player/GooglePlayConnectRequest", {{"loginType", "ANDROID"},
                                                         {"deviceOS", "ANDROID"},
                                                         {"loginUniqId", "acct-1"},
                                                         {"googleDisplayName", "A"},
                                                         {"googleEmail", nullptr}});
  auto invite = [&](const std::string& inviter, const std::string& account) {
    return Form("/v1/invite/GAME_INVITE", {{"invitePlayerID", inviter}, {"playerGoogleID", account}})["data"];
  };
  // The inviter is valid here and only the account is wrong. The next two calls keep the right
  // account and spoil the inviter instead, so each refusal has one cause. None of them uses up the
  // invitation, as the good call afterwards succeeds.
  EXPECT_EQ(invite(devicePlayer, "acct-2")["error_result"], "ACCOUNT_MISMATCH");
  EXPECT_EQ(invite(playerId_, "acct-1")["error_result"], "SELF_INVITE");
  EXPECT_EQ(invite("P-nobody", "acct-1")["error_result"], "NO_SUCH_PLAYER");
  json ok = invite(devicePlayer, "acct-1");
  EXPECT_EQ(ok["error_result"], "");
  EXPECT_EQ(ok["RECOMMEND_USER_ID"], devicePlayer);
  EXPECT_EQ(invite(devicePlayer, "acct-1")["error_result"], "ALREADY_INVITED");
  EXPECT_EQ(PlayerData()["PLAYER_RECOMMEND_DATA"], devicePlayer);
}

TEST_F(ItemOperationsTest, VisitAndTalkSavesKeepOnlyKnownIntegerStatistics) {
  // The unknown statistic is dropped without failing the save, so Health and the date beside it
  // are still stored.
  json reply =
      Json("/v1/player/SAVE_PLAYER_SOCIAL", R"({"playerStat":{"Health":60,"Unknown":5},"playerNpcNum":{"Tianya":2},)"
                                            R"("playerLastSocialDate":"1225-2"})");
  ASSERT_EQ(reply["code"], 200) << reply;
  json data = PlayerData();
  EXPECT_EQ(data["PLAYER_STAT"]["Health"], 60);
  EXPECT_FALSE(data["PLAYER_STAT"].contains("Unknown"));
  EXPECT_EQ(data["PLAYER_NPC_NUM"]["Tianya"], 2);
  EXPECT_EQ(data["PLAYER_LAST_SOCIAL_DATE"], "1225-2");
  // A known statistic of the wrong kind, here a string, refuses the whole request, including its
  // valid date.
  EXPECT_EQ(
      Json("/v1/player/SAVE_PLAYER_TALK", R"({"playerStat":{"Health":"70"},"playerLastTalkDate":"1225-3"})")["code"],
      400);
  EXPECT_EQ(PlayerData()["PLAYER_LAST_TALK_DATE"], "") << "a refused save writes nothing";
  EXPECT_EQ(Empty("/v1/player/SAVE_PLAYER_EVENT_COMPLETE")["code"], 200);
  EXPECT_EQ(PlayerData()["USER_EVENT_TALK_COMPLETE"], true);
  // The first call answers true and uses the tutorial up, so the same call must then answer false.
  EXPECT_EQ(Empty("/v1/player/TUTORIAL_COMPLETE_CHECK")["data"]["TUTORIAL_POSSIBLE"], true);
  EXPECT_EQ(Empty("/v1/player/TUTORIAL_COMPLETE_CHECK")["data"]["TUTORIAL_POSSIBLE"], false);
  EXPECT_EQ(Json("/v1/ending/SERVER_ENDING_LOG_SEND",
                 R"({"localizingEndingName":"K","endingNum":"7","playerStat":{},"scheduleData":{},)"
                 R"("eventData":{"eventClasses":[]}})")["code"],
            200);
}

TEST_F(ItemOperationsTest, TheMonthsVisitAndTalkAreFreedByASaveInAnotherMonth) {
  ASSERT_EQ(Json("/v1/player/SAVE_PLAYER_SOCIAL", R"({"playerStat":{},"playerNpcNum":{},"playerLastSocialDate":"x"})")["code"],
            200);
  ASSERT_EQ(Json("/v1/player/SAVE_PLAYER_TALK", R"({"playerStat":{},"playerLastTalkDate":"x"})")["code"], 200);
  // Read after both saves. Its age and year go back unchanged in the body below, which leaves the
  // month as the date member that tells the two saves apart.
  const json before = PlayerData();
  auto save = [this, &before](int month) {
    json body = {{"AGE", before["USER_AGE"]}, {"YEAR", before["USER_YEAR"]}, {"MONTH", month},
                 {"DAY", 1}, {"GOLD", 100}, {"CLOTH", 0}, {"EQUIPMENT", "false"}, {"jsonStatString", json::object()},
                 {"jsonDataString", json::object()}, {"jsonClassString", json::object()},
                 {"jsonTravelString", json::object()}, {"jsonBattleDataString", json::object()},
                 {"jsonMainEventDataString", json::object()}};
    EXPECT_EQ(Json("/v1/player/SAVE_PLAYER_DATA", body.dump())["code"], 200);
    const json data = PlayerData();
    return std::make_pair(data["PLAY_SOCIAL"].get<bool>(), data["PLAY_TALK"].get<bool>());
  };
  const int month = before["USER_MONTH"];
  // The same month has to be saved first, because the other save frees both flags and there would
  // be nothing left to keep.
  EXPECT_EQ(save(month), std::make_pair(true, true)) << "the same month keeps them spent";
  // The remainder wraps the year: month 1 gives 2, and month 12 gives 12 % 12 + 1 = 1.
  EXPECT_EQ(save(month % 12 + 1), std::make_pair(false, false));
}

}  // namespace
}  // namespace localserver::test
