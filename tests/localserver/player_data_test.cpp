// The start-up chain's player operations: the logins, the player data of a new and of a
// returning player, the names and gender, a banned player, and bad requests, all kept in the
// database across restarts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

// Plays the client's start-up over HTTP: a login gives a player id and a token, INIT creates the
// game, gender and names finish the prologue, and GET returns everything stored. The tests hold
// the token in a Player and pass it to each request, so several players can be used side by side.
// States that requests cannot easily reach, such as a ban or a filled inventory, are written by
// SQL into the same database. Most refusals are checked twice, by their code and by reading the
// player data again afterwards.
constexpr const char* kDeviceLogin = "/v1/player/DeviceAuthenticationRequest";
constexpr const char* kPlatformLogin = "/v1/player/GooglePlayConnectRequest";
constexpr const char* kGet = "/v1/player/GET_PLAYER_DATA";
constexpr const char* kInit = "/v1/player/INIT_PLAYER_DATA";
constexpr const char* kGender = "/v1/player/SAVE_PLAYER_GENDER";
constexpr const char* kName = "/v1/player/SAVE_PLAYER_NAME";

// The token is kept beside the id because one player can have several valid tokens, one for each
// login.
struct Player {
  std::string id;
  std::string token;
};

// A complete, acceptable device login. The test of bad bodies changes one member of it at a time.
nlohmann::json DeviceBody(const std::string& deviceId) {
  return {{"loginType", "GUEST"}, {"deviceOS", "WINDOWS"}, {"loginUniqId", deviceId}, {"gsMigrationUserId", ""}};
}

class PlayerDataTest : public ::testing::Test {
 protected:
  Reply Json(const std::string& path, const std::string& body, const std::string& token = {}) {
    httplib::Headers headers;
    // An empty token sends no header at all, whereas Form sends the header with an empty value.
    // The 401 cases further down use both forms.
    if (!token.empty()) headers.emplace("X-Session-Token", token);
    return ToReply(client_->Post(path, headers, body, "application/json; charset=utf-8"));
  }
  Reply Form(const std::string& path, const httplib::Params& fields, const std::string& token) {
    return ToReply(client_->Post(path, {{"X-Session-Token", token}}, fields));
  }

  Player DeviceLogin(const std::string& deviceId = "0123456789abcdef0123456789abcdef") {
    const Reply reply = Json(kDeviceLogin, DeviceBody(deviceId).dump());
    // EXPECT and not ASSERT, because the function returns a value. After a failed login the Player
    // holds empty strings, and its later requests fail too.
    EXPECT_EQ(reply.envelope["code"], 200) << reply.envelope;
    return {reply.envelope["data"].value("playerId", ""), reply.envelope["data"].value("sessionToken", "")};
  }
  // Sends an empty push token, which leaves a stored one as it is, so reading the data this way
  // does not disturb the push token test.
  nlohmann::json Data(const Player& player) {
    const Reply reply = Form(kGet, {{"FCMToken", ""}}, player.token);
    EXPECT_EQ(reply.envelope["code"], 200) << reply.envelope;
    return reply.envelope["data"];
  }
  // An envelope without a code gives 0, which equals none of the expected codes.
  int Code(const Reply& reply) { return reply.envelope.value("code", 0); }

  // The prologue of a new player, as the client runs it.
  void StartAndName(const Player& player, const std::string& gender = "WOMAN") {
    // INIT has to come before the names, since it is refused with 409 once the player is named. A
    // failed ASSERT here leaves only this helper and not the test that called it.
    ASSERT_EQ(Code(Json(kInit, R"({"deviceUniqueIdentifier":"dev-1"})", player.token)), 200);
    ASSERT_EQ(Code(Form(kGender, {{"gender", gender}}, player.token)), 200);
    ASSERT_EQ(Code(Form(kName, {{"playerName", "Hoon"}, {"sisterName", "Ara"}}, player.token)), 200);
  }

  // Opens a connection of its own for the one statement and closes it on return, before the next
  // request reaches the server.
  void Sql(const std::string& statement) {
    SqliteConnection connection(server_.DbPath().string());
    connection.Execute(statement);
  }
  void Restart() {
    // The old client goes before the server does and a new one is made afterwards, so no request
    // is sent over a connection to the stopped server. The database stays, and with it players and
    // sessions.
    client_.reset();
    server_.Restart();
    client_ = server_.NewClient();
  }

  TestServer server_;
  // Needs server_ to be initialised already, so it has to stay declared below it.
  std::unique_ptr<httplib::Client> client_ = server_.NewClient();
};

// Keys of the player-data reply the client reads, for every player and for one who plays.
const std::vector<std::string> kEveryPlayerKeys = {"PLAYER_BAN",
                                                   "PLAYER_ENDINGILL",
                                                   "playerInventory",
                                                   "PLAYER_EQUIPMENT_ITEM_DATA",
                                                   "PLAYER_PURCHASEITEM_DATA",
                                                   "PLAYER_LAST_SOCIAL_DATE",
                                                   "PLAYER_LAST_TALK_DATE",
                                                   "PLAYER_RECOMMEND_DATA",
                                                   "SYSTEM_LANGUAGE_CODE"};
// Checked only once the player is named. USER_WEEKLY_PACKAGE is not in the list because a player
// without that package does not get the key.
const std::vector<std::string> kPlayingKeys = {"PLAYER_NAME",
                                               "SISTER_NAME",
                                               "PLAYER_GENDER",
                                               "USER_AGE",
                                               "USER_YEAR",
                                               "USER_MONTH",
                                               "USER_DAY",
                                               "USER_GOLD",
                                               "USER_POINT",
                                               "USER_CASH",
                                               "USER_AD_ANI",
                                               "USER_CASH_ANI",
                                               "USER_POINT_UP",
                                               "USER_MONTHLY_PACKAGE",
                                               "USER_SLOT",
                                               "USER_CHACLOTH",
                                               "PLAYER_IAP",
                                               "Today",
                                               "PLAYER_STAT",
                                               "PLAYER_DATA",
                                               "PLAYER_CLASS",
                                               "PLAYER_NPC_NUM",
                                               "PLAYER_TRAVELILL",
                                               "PLAYER_PURCHASE_DATA",
                                               "SCHEDULE_SUCCESS_BONUS_PERCENT",
                                               "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT",
                                               "BUY_REVERSE_PACKAGE",
                                               "BUY_MAINTAIN_PACKAGE",
                                               "PLAYER_MAIN_EVENT_DATA",
                                               "PLAYER_BATTLE_DATA",
                                               "PLAYER_FREEBOX_TIME",
                                               "ADS_POSSIBLE_TIME",
                                               "GAME_CONFIG",
                                               "BANNER_DATA",
                                               "IAP_CONFIG_DATA",
                                               "NOTICE_DATA",
                                               "PLAY_SOCIAL",
                                               "PLAY_TALK",
                                               "USER_EVENT_TALK_COMPLETE"};

TEST_F(PlayerDataTest, DeviceLoginFindsTheSamePlayerAgainWithAFreshToken) {
  const Player first = DeviceLogin("device-a");
  const Player again = DeviceLogin("device-a");
  const Player other = DeviceLogin("device-b");

  EXPECT_FALSE(first.id.empty());
  EXPECT_EQ(again.id, first.id);
  EXPECT_NE(other.id, first.id);
  EXPECT_EQ(first.token.size(), 64u);
  EXPECT_NE(again.token, first.token);
  // Both tokens act for the player; the login stored only their digests.
  EXPECT_EQ(Data(first)["PLAYER_BAN"], false);
  EXPECT_EQ(Data(again)["PLAYER_BAN"], false);
  for (const auto& [digest, playerId] : server_.SessionRows()) EXPECT_NE(digest, first.token);
}

TEST_F(PlayerDataTest, PlatformAccountIsAPlayerOfItsOwnBesideTheDeviceWithTheSameId) {
  // The platform login below sends the same loginUniqId, so the id alone must not decide which
  // player is found.
  const Player device = DeviceLogin("same-id");
  const nlohmann::json body = {{"loginType", "ANDROID"},
                               {"deviceOS", "ANDROID"},
                               {"loginUniqId", "same-id"},
                               {"googleDisplayName", "Player One"},
                               {"googleEmail", "one@example.invalid"}};
  const Reply first = Json(kPlatformLogin, body.dump());
  const Reply again = Json(kPlatformLogin, body.dump());
  ASSERT_EQ(Code(first), 200) << first.envelope;
  EXPECT_NE(first.envelope["data"]["playerId"], device.id);
  EXPECT_EQ(again.envelope["data"]["playerId"], first.envelope["data"]["playerId"]);
  EXPECT_EQ(first.envelope["data"]["sessionToken"].get<std::string>().size(), 64u);
}

TEST_F(PlayerDataTest, BadLoginBodiesAreRefusedAndCreateNoPlayer) {
  const nlohmann::json device = DeviceBody("device-x");
  // A null googleEmail is part of the valid body, while a null googleDisplayName is one of the
  // refused cases below.
  const nlohmann::json platform = {{"loginType", "ANDROID"},
                                   {"deviceOS", "ANDROID"},
                                   {"loginUniqId", "g-1"},
                                   {"googleDisplayName", "P"},
                                   {"googleEmail", nullptr}};
  struct Case {
    const char* path;
    nlohmann::json body;
  };
  // Takes the body by value, so each case changes its own copy and the base stays valid for the
  // next one.
  auto with = [](nlohmann::json body, const char* key, nlohmann::json value) {
    body[key] = std::move(value);
    return body;
  };
  auto without = [](nlohmann::json body, const char* key) {
    body.erase(key);
    return body;
  };
  // Each of the object bodies departs from a valid one in a single member, so its 400 can have no
  // other cause. The ideographic space and the no-break space show that blank means more than
  // ASCII blanks, and the 129 letters are refused for their length. The last body is valid JSON
  // but an array.
  const Case cases[] = {
      {kDeviceLogin, with(device, "loginType", "ANDROID")},
      {kDeviceLogin, with(device, "deviceOS", "LINUX")},
      {kDeviceLogin, without(device, "deviceOS")},
      {kDeviceLogin, with(device, "loginUniqId", " \u3000")},
      {kDeviceLogin, with(device, "loginUniqId", 12)},
      {kDeviceLogin, with(device, "loginUniqId", std::string(129, 'a'))},
      {kDeviceLogin, with(device, "gsMigrationUserId", 5)},
      {kPlatformLogin, with(platform, "loginType", "GUEST")},
      {kPlatformLogin, with(platform, "googleDisplayName", "\u00a0")},
      {kPlatformLogin, with(platform, "googleDisplayName", nullptr)},
      {kPlatformLogin, without(platform, "loginUniqId")},
      {kDeviceLogin, "[1,2]"_json},
  };
  for (const Case& c : cases) {
    const Reply reply = Json(c.path, c.body.dump());
    EXPECT_EQ(Code(reply), 400) << c.path << " " << c.body;
    EXPECT_FALSE(reply.envelope.contains("data")) << c.body;
  }
  // Sent as raw text, because dump can only produce well-formed JSON.
  EXPECT_EQ(Code(Json(kDeviceLogin, "{not json")), 400);
  EXPECT_TRUE(server_.SessionRows().empty());
  SqliteConnection connection(server_.DbPath().string());
  auto count = connection.Prepare("SELECT COUNT(*) FROM player");
  // COUNT returns a row even for an empty table, so Step has to succeed and the 0 is read from
  // that row.
  ASSERT_TRUE(count.Step());
  EXPECT_EQ(count.ColumnInt(0), 0);
}

TEST_F(PlayerDataTest, NewPlayerIsCreatedByInitAndNamedByThePrologue) {
  const Player player = DeviceLogin();

  // Before INIT: only what every player gets, so the client takes the new-player way.
  const nlohmann::json fresh = Data(player);
  for (const auto& key : kEveryPlayerKeys) EXPECT_TRUE(fresh.contains(key)) << key;
  for (const char* key : {"PLAYER_NAME", "SISTER_NAME", "PLAYER_STAT", "PLAYER_DATA", "PLAYER_NPC_NUM",
                          "PLAYER_TRAVELILL", "USER_GOLD"}) {
    EXPECT_FALSE(fresh.contains(key)) << key;
  }
  // The lists come as empty containers and not as missing keys, even before the game exists.
  EXPECT_EQ(fresh["PLAYER_ENDINGILL"], R"({"PlayerEndingDatas":[]})"_json);
  EXPECT_EQ(fresh["playerInventory"], nlohmann::json::array());

  const Reply init = Json(kInit, R"({"deviceUniqueIdentifier":"dev-1"})", player.token);
  ASSERT_EQ(Code(init), 200) << init.envelope;
  EXPECT_EQ(init.envelope["data"], nlohmann::json::object());

  // The records exist now, the names not yet: still a new player for the client.
  const nlohmann::json started = Data(player);
  // The key is left out altogether and not sent as an empty text. Together with the values below,
  // it shows that INIT creates the game without ending the prologue.
  EXPECT_FALSE(started.contains("PLAYER_NAME"));
  EXPECT_EQ(started["USER_AGE"], 10);
  EXPECT_EQ(started["USER_MONTH"], 1);
  EXPECT_EQ(started["USER_DAY"], 0);
  EXPECT_EQ(started["USER_GOLD"], 1000);
  EXPECT_EQ(started["USER_CHACLOTH"], 300);
  EXPECT_EQ(started["PLAYER_STAT"].size(), 31u);
  EXPECT_EQ(started["PLAYER_STAT"]["Health"], 100);
  EXPECT_EQ(started["PLAYER_CLASS"].size(), 33u);
  EXPECT_EQ(started["PLAYER_NPC_NUM"].size(), 42u);
  EXPECT_EQ(started["PLAYER_TRAVELILL"].size(), 16u);
  EXPECT_EQ(started["PLAYER_TRAVELILL"]["Spa_17"], false);
  EXPECT_EQ(started["PLAYER_BATTLE_DATA"], R"({"battleMapClasses":[]})"_json);
  // Speeds as reals: the client reads an integer there as 0.
  EXPECT_TRUE(started["GAME_CONFIG"]["SCHEDULE_NORMAL_SPEED"].is_number_float());
  // The key appears only with the package. The test that fills the tables sets weekly_package to 1
  // and then finds it as true.
  EXPECT_FALSE(started.contains("USER_WEEKLY_PACKAGE"));

  ASSERT_EQ(Code(Form(kGender, {{"gender", "WOMAN"}}, player.token)), 200);
  ASSERT_EQ(Code(Form(kName, {{"playerName", "Hoon"}, {"sisterName", "Ara"}}, player.token)), 200);
  const nlohmann::json playing = Data(player);
  for (const auto& key : kEveryPlayerKeys) EXPECT_TRUE(playing.contains(key)) << key;
  for (const auto& key : kPlayingKeys) EXPECT_TRUE(playing.contains(key)) << key;
  EXPECT_EQ(playing["PLAYER_NAME"], "Hoon");
  EXPECT_EQ(playing["SISTER_NAME"], "Ara");
  EXPECT_EQ(playing["PLAYER_GENDER"], "WOMAN");
}

TEST_F(PlayerDataTest, ReturningPlayerContinuesAfterAServerRestart) {
  const Player player = DeviceLogin("device-r");
  StartAndName(player);
  // Neither value is one a new game starts with (1000 gold, month 1), so a state created afresh
  // after the restart could not pass for the saved one.
  Sql("UPDATE player_state SET gold = 4321, month = 5 WHERE player_id = '" + player.id + "'");
  const nlohmann::json before = Data(player);

  Restart();
  // The old token still works, and a new login finds the same player.
  EXPECT_EQ(Data(player), before);
  // Logging in after the restart must find the stored device and not create a second player, so
  // both the id and the whole data are compared.
  const Player again = DeviceLogin("device-r");
  EXPECT_EQ(again.id, player.id);
  const nlohmann::json after = Data(again);
  EXPECT_EQ(after, before);
  EXPECT_EQ(after["USER_GOLD"], 4321);
  EXPECT_EQ(after["USER_MONTH"], 5);
  EXPECT_EQ(after["SISTER_NAME"], "Ara");
}

TEST_F(PlayerDataTest, InitStartsThePrologueAgainButNeverOverANamedPlayer) {
  const Player player = DeviceLogin();
  ASSERT_EQ(Code(Json(kInit, R"({"deviceUniqueIdentifier":"d"})", player.token)), 200);
  // Quit in the prologue with a changed state: the next INIT starts afresh.
  Sql("UPDATE player_state SET gold = 7 WHERE player_id = '" + player.id + "'");
  ASSERT_EQ(Code(Json(kInit, R"({"deviceUniqueIdentifier":"d"})", player.token)), 200);
  EXPECT_EQ(Data(player)["USER_GOLD"], 1000);

  // The names alone close the prologue here. No gender was sent, and INIT is refused all the same.
  ASSERT_EQ(Code(Form(kName, {{"playerName", "Hoon"}, {"sisterName", "Ara"}}, player.token)), 200);
  // The marker has to be set again, because the INIT above put the gold back to 1000. Finding 7 at
  // the end shows that the refused INIT wrote nothing.
  Sql("UPDATE player_state SET gold = 7 WHERE player_id = '" + player.id + "'");
  const Reply refused = Json(kInit, R"({"deviceUniqueIdentifier":"d"})", player.token);
  EXPECT_EQ(Code(refused), 409);
  EXPECT_EQ(Data(player)["USER_GOLD"], 7);
}

TEST_F(PlayerDataTest, NamesAreStoredAsSentAndRefusedWhenTheyCannotBeShown) {
  const Player player = DeviceLogin();
  // Braces, markup and full-width letters must come back unchanged, not escaped or normalised. The
  // last name has 20 characters and is accepted, while the one with 21 in the list below is
  // refused.
  const char* accepted[] = {"Hoon", "아라", "{0}", "<color=red>A</color>", "a b", "ＡＢ", "12345678901234567890"};
  for (const char* name : accepted) {
    ASSERT_EQ(Code(Form(kName, {{"playerName", name}, {"sisterName", name}}, player.token)), 200) << name;
    EXPECT_EQ(Data(player)["PLAYER_NAME"], name);
    EXPECT_EQ(Data(player)["SISTER_NAME"], name);
  }
  // Puts known names back after the loop, so that the checks at the end can tell whether a refused
  // request changed either of them.
  ASSERT_EQ(Code(Form(kName, {{"playerName", "Hoon"}, {"sisterName", "Ara"}}, player.token)), 200);
  // Besides blank names of several kinds there are a line feed, the delete character and the line
  // separator U+2028. The last two are not valid UTF-8: 0xFF never occurs in it, and C0 AF is an
  // overlong form of the slash.
  const std::string refused[] = {
      "",         " ",       "\t", "\u3000", "\u00a0\u00a0", "a\nb", "a\x7f", "\u2028", "123456789012345678901",
      "\xff\xfe", "\xc0\xaf"};
  for (const std::string& name : refused) {
    // The bad name is tried in each field with a good one in the other, so both fields have to be
    // checked.
    EXPECT_EQ(Code(Form(kName, {{"playerName", name}, {"sisterName", "Ara"}}, player.token)), 400) << name;
    EXPECT_EQ(Code(Form(kName, {{"playerName", "Hoon"}, {"sisterName", name}}, player.token)), 400) << name;
  }
  EXPECT_EQ(Code(Form(kName, {{"playerName", "Hoon"}}, player.token)), 400);
  EXPECT_EQ(Data(player)["PLAYER_NAME"], "Hoon");
  EXPECT_EQ(Data(player)["SISTER_NAME"], "Ara");
}

TEST_F(PlayerDataTest, GenderIsManOrWomanExactly) {
  const Player player = DeviceLogin();
  ASSERT_EQ(Code(Form(kGender, {{"gender", "MAN"}}, player.token)), 200);
  EXPECT_EQ(Data(player)["PLAYER_GENDER"], "MAN");
  ASSERT_EQ(Code(Form(kGender, {{"gender", "WOMAN"}}, player.token)), 200);
  EXPECT_EQ(Data(player)["PLAYER_GENDER"], "WOMAN");
  // The comparison is exact: lower case and a trailing space are refused, not corrected.
  for (const char* gender : {"woman", "", "OTHER", "MAN "}) {
    EXPECT_EQ(Code(Form(kGender, {{"gender", gender}}, player.token)), 400) << gender;
  }
  EXPECT_EQ(Code(Form(kGender, {}, player.token)), 400);
  EXPECT_EQ(Data(player)["PLAYER_GENDER"], "WOMAN");
}

TEST_F(PlayerDataTest, BannedPlayerGetsOnlyTheBanAndChangesNothing) {
  const Player player = DeviceLogin();
  StartAndName(player);
  Sql("UPDATE player SET banned = 1 WHERE id = '" + player.id + "'");

  // Compares the whole object, so any other key beside the ban would fail. Reading still answers
  // 200, which Data checks, while the writing requests below get 403.
  EXPECT_EQ(Data(player), R"({"PLAYER_BAN":true})"_json);
  EXPECT_EQ(Code(Json(kInit, R"({"deviceUniqueIdentifier":"d"})", player.token)), 403);
  EXPECT_EQ(Code(Form(kGender, {{"gender", "MAN"}}, player.token)), 403);
  EXPECT_EQ(Code(Form(kName, {{"playerName", "X"}, {"sisterName", "Y"}}, player.token)), 403);

  // The ban has to be lifted before the stored values can be read again. They still show WOMAN and
  // Hoon, not the MAN and X sent during the ban.
  Sql("UPDATE player SET banned = 0 WHERE id = '" + player.id + "'");
  const nlohmann::json data = Data(player);
  EXPECT_EQ(data["PLAYER_NAME"], "Hoon");
  EXPECT_EQ(data["PLAYER_GENDER"], "WOMAN");
  EXPECT_EQ(data["USER_GOLD"], 1000);
}

TEST_F(PlayerDataTest, BadRequestsAreRefusedInTheEnvelopeAndChangeNothing) {
  const Player player = DeviceLogin();
  StartAndName(player);
  // A gold value that no new game has, so that a reset by one of the bad requests would show in
  // the comparison at the end.
  Sql("UPDATE player_state SET gold = 55 WHERE player_id = '" + player.id + "'");
  const nlohmann::json before = Data(player);

  struct Case {
    Reply reply;
    int code;
  };
  // The requests are sent while this array is being filled, one after another in the order
  // written. The loop below only looks at replies that have already arrived.
  const Case cases[] = {
      {Json(kInit, "{}", player.token), 400},
      {Json(kInit, R"({"deviceUniqueIdentifier":7})", player.token), 400},
      {Json(kInit, "not json", player.token), 400},
      {Form(kGet, {}, player.token), 400},
      {Form(kGet, {{"FCMToken", std::string(4097, 't')}}, player.token), 400},
      {Form(kName, {{"sisterName", "Ara"}}, player.token), 400},
      // Without a valid token nothing is read or written.
      {Form(kGet, {{"FCMToken", ""}}, ""), 401},
      {Form(kName, {{"playerName", "X"}, {"sisterName", "Y"}}, "deadbeef"), 401},
      {Json(kInit, R"({"deviceUniqueIdentifier":"d"})"), 401},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Code(c.reply), c.code) << c.reply.envelope;
    EXPECT_FALSE(c.reply.envelope.contains("data")) << c.reply.envelope;
  }
  EXPECT_EQ(Data(player), before);
}

TEST_F(PlayerDataTest, ListsAndSettingsOfTheReplyComeFromTheTables) {
  const Player player = DeviceLogin();
  StartAndName(player);
  // Quoted once here, because the statements below are put together as text and not bound.
  const std::string id = "'" + player.id + "'";
  // The two rows differ on purpose. Item 201 has no limit date, so its reply has no limitDate key,
  // and its item_json members are merged into the entry. Item 1000 has a date and an empty
  // item_json, so it shows the columns alone.
  Sql("INSERT INTO player_inventory (player_id, item_id, item_count, limit_date, upgrade_count,"
      " item_json) VALUES (" +
      id + ", 201, 3, NULL, 0, '{\"ItemType\":\"FOOD\"}'), (" + id + ", 1000, 1, '2031-01-01T00:00:00.000Z', 2, '{}')");
  Sql("INSERT INTO player_equipment (player_id, type, item_id) VALUES (" + id + ", 'WEAPON', 101), (" + id +
      ", 'ARMOR', 151)");
  Sql("INSERT INTO player_ending (player_id, ending_name, ending_count) VALUES (" + id + ", 'KNIGHT', 2)");
  Sql("INSERT INTO player_purchase_item (player_id, item_id, item_count) VALUES (" + id + ", 601, 4)");
  Sql("INSERT INTO player_package_purchase (player_id, package_name, purchase_count) VALUES (" + id +
      ", 'starter', 1)");
  Sql("UPDATE player_state SET weekly_package = 1, freebox_time = '2030-05-01T00:00:00.000Z'"
      " WHERE player_id = " +
      id);
  // The key of the row is also the key in the reply, and its text comes back as parsed JSON.
  // BANNER_DATA gets no row here and is therefore an empty array.
  Sql("INSERT INTO server_document (key, value) VALUES ('NOTICE_DATA',"
      " '[{\"EVENT_TITLE\":\"t\",\"EVENT_HEIGHT\":300}]')");

  const nlohmann::json data = Data(player);
  EXPECT_EQ(data["playerInventory"],
            R"([{"ItemType":"FOOD","Id":201,"itemCount":3,"UpgradeCount":0},
                {"Id":1000,"itemCount":1,"limitDate":"2031-01-01T00:00:00.000Z",
                 "UpgradeCount":2}])"_json);
  EXPECT_EQ(data["PLAYER_EQUIPMENT_ITEM_DATA"],
            R"({"PlayerEquipmentServerDatas":[{"Type":"WEAPON","itemId":101},
                                              {"Type":"ARMOR","itemId":151}]})"_json);
  EXPECT_EQ(data["PLAYER_ENDINGILL"], R"({"PlayerEndingDatas":[{"EndingName":"KNIGHT","EndingCount":2}]})"_json);
  EXPECT_EQ(data["PLAYER_PURCHASEITEM_DATA"], R"({"PlayerPurchaseDatas":[{"ItemId":601,"ItemCount":4}]})"_json);
  EXPECT_EQ(data["PLAYER_PURCHASE_DATA"], R"([{"packageName":"starter","purchaseCount":1}])"_json);
  // The column holds 1, but the reply carries a JSON boolean.
  EXPECT_EQ(data["USER_WEEKLY_PACKAGE"], true);
  EXPECT_EQ(data["PLAYER_FREEBOX_TIME"], "2030-05-01T00:00:00.000Z");
  // No time was stored for this one, and it comes as an empty text and not as null.
  // PLAYER_FREEBOX_TIME above shows a stored time passed on unchanged.
  EXPECT_EQ(data["ADS_POSSIBLE_TIME"], "");
  EXPECT_EQ(data["NOTICE_DATA"], R"([{"EVENT_TITLE":"t","EVENT_HEIGHT":300}])"_json);
  EXPECT_EQ(data["BANNER_DATA"], nlohmann::json::array());

  // The lists belong to their player.
  const Player other = DeviceLogin("other-device");
  EXPECT_EQ(Data(other)["playerInventory"], nlohmann::json::array());
}

TEST_F(PlayerDataTest, PushTokenIsKeptUntilAnotherArrives) {
  const Player player = DeviceLogin();
  // Reads the column itself, so the test does not depend on the reply. A NULL becomes a text of
  // its own, which keeps a token never stored apart from one overwritten with an empty text.
  auto stored = [&] {
    SqliteConnection connection(server_.DbPath().string());
    auto s = connection.Prepare("SELECT fcm_token FROM player WHERE id = ?1");
    s.BindText(1, player.id);
    EXPECT_TRUE(s.Step());
    return s.ColumnIsNull(0) ? std::string("<none>") : s.ColumnText(0);
  };
  ASSERT_EQ(Code(Form(kGet, {{"FCMToken", "token-1"}}, player.token)), 200);
  EXPECT_EQ(stored(), "token-1");
  // An empty token means that the client has none to report, so it must not erase the stored one.
  ASSERT_EQ(Code(Form(kGet, {{"FCMToken", ""}}, player.token)), 200);
  EXPECT_EQ(stored(), "token-1");
  ASSERT_EQ(Code(Form(kGet, {{"FCMToken", "token-2"}}, player.token)), 200);
  EXPECT_EQ(stored(), "token-2");
}

}  // namespace
}  // namespace localserver::test
