// The ending scene's two requests on the local server: the work ending of the saved player (or
// the setting's), and the new life with its reward, answered once per life.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "localserver/EndingOperations.h"
#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"

namespace {

using json = nlohmann::json;
using localserver::SqliteConnection;
using localserver::test::Reply;
using localserver::test::Setup;
using localserver::test::TestServer;
using localserver::test::ToReply;

// Each test puts the player's row into the wanted state by SQL on the database file, then asks the
// server over HTTP and compares the JSON envelopes. SetUp logs a guest in and creates the game,
// and Begin leaves the session in token_, which Post sends with its requests. A later login or
// Begin replaces that token for the rest of the test. What a new life stored is read back through
// the ordinary player data request, not taken from the reply that announced it.
class EndingOperations : public ::testing::Test {
 protected:
  void SetUp() override { Begin(server_); }
  void Begin(TestServer& server) {
    token_ = server.GuestLogin("ending-device");
    // A failed ASSERT leaves only Begin. Under SetUp GoogleTest then skips the test body, but a
    // test that calls Begin itself runs on.
    ASSERT_FALSE(token_.empty());
    ASSERT_EQ(server.PostJson("/v1/player/INIT_PLAYER_DATA", R"({"deviceUniqueIdentifier":"d"})", Session())
                  .envelope["code"],
              200);
  }
  httplib::Headers Session() const { return {{"X-Session-Token", token_}}; }
  json Post(TestServer& server, const std::string& path, const httplib::Params& fields) {
    auto client = server.NewClient();
    return ToReply(client->Post(path, Session(), fields)).envelope;
  }
  json Reincarnate(const std::string& name) {
    return Post(server_, "/v1/ending/REINCARNATE_PLAYER_DATA", {{"reincarnateEndingName", name}});
  }
  json PlayerData() { return Post(server_, "/v1/player/GET_PLAYER_DATA", {{"FCMToken", ""}})["data"]; }
  // The temporary connection closes at the end of the statement, before the next request. Without
  // a WHERE the updates reach every row.
  void Sql(const std::string& statement) { SqliteConnection(server_.DbPath().string()).Execute(statement); }

  TestServer server_{Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}})};
  std::string token_;
};

TEST_F(EndingOperations, TheWorkEndingFollowsTheSavedPlayer) {
  auto ending = [&] {
    return Post(server_, "/v1/player/GET_ENDING_DATA", {{"getEndingFrom", "WorkEnding"}})["data"]["WorkEnding"];
  };
  EXPECT_EQ(ending(), "43") << "a new life qualifies for nothing else";
  Sql("UPDATE player_state SET gold = 6000");
  EXPECT_EQ(ending(), "44");
  // Gold is still 6000, so 44 competes with 45 here.
  Sql("UPDATE player_state SET player_class = json_set(player_class, '$.Fight', 25),"
      " player_stat = json_set(player_stat, '$.Strength', 40)");
  EXPECT_EQ(ending(), "45") << "equal counts: the statistic further from its bound";
  Sql("UPDATE player_state SET gold = 100, player_stat = json_set(player_stat, '$.Strength', 30)");
  EXPECT_EQ(ending(), "45");
  // Strength stays at 30 and only Fight drops, which is enough to lose 45.
  Sql("UPDATE player_state SET player_class = json_set(player_class, '$.Fight', 5)");
  EXPECT_EQ(ending(), "43") << "the schedule missed";
  EXPECT_EQ(Post(server_, "/v1/player/GET_ENDING_DATA", {{"getEndingFrom", "Other"}})["code"], 400);
}

TEST_F(EndingOperations, ASettingNamesTheWorkEnding) {
  TestServer named(Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}, {"workEnding", "46"}}));
  // This replaces token_ with a session of the second server, so the request below must go to
  // named and not to server_.
  Begin(named);
  EXPECT_EQ(Post(named, "/v1/player/GET_ENDING_DATA", {{"getEndingFrom", "WorkEnding"}})["data"]["WorkEnding"], "46");
}

TEST_F(EndingOperations, ANewLifeRecordsTheEndingPaysItAndStartsAgain) {
  Sql("UPDATE player_state SET gold = 9000, age = 17, point = 40, cash = 25, monthly_package = 100");
  const json reply = Reincarnate("45");
  ASSERT_EQ(reply["code"], 200) << reply;
  EXPECT_EQ(reply["data"]["ENDING_GOODS_RESULT"], 1000);
  EXPECT_EQ(reply["data"]["ENDING_MONTHLY_PACKAGE_BOOSTER_RESULT"], 500);
  EXPECT_EQ(reply["data"]["ALREADY_ENDING_SHOWING"], false);
  const json data = PlayerData();
  EXPECT_EQ(data["USER_AGE"], 10);
  EXPECT_EQ(data["USER_GOLD"], 1000);
  EXPECT_EQ(data["USER_POINT"], 40 + 1000 + 500);
  EXPECT_EQ(data["USER_CASH"], 25) << "rubies are kept";
  EXPECT_EQ(data["PLAYER_ENDINGILL"]["PlayerEndingDatas"],
            json::array({{{"EndingName", "45"}, {"EndingCount", 1}}}));
  // The player data read above is the only request between the two calls. Without such a read the
  // same name gets the first reply again, as the next test shows.
  const json again = Reincarnate("45");
  EXPECT_EQ(again["data"]["ALREADY_ENDING_SHOWING"], true) << "the next life reaches it again";
  EXPECT_EQ(again["data"]["ENDING_GOODS_RESULT"], 300);
}

TEST_F(EndingOperations, ARepeatedRequestForTheSameLifeGetsTheFirstReplyAgain) {
  const json first = Reincarnate("43");
  ASSERT_EQ(first["code"], 200);
  const json repeated = Reincarnate("43");
  EXPECT_EQ(repeated["data"], first["data"]);
  const json data = PlayerData();
  EXPECT_EQ(data["PLAYER_ENDINGILL"]["PlayerEndingDatas"],
            json::array({{{"EndingName", "43"}, {"EndingCount", 1}}}))
      << "recorded once";
  EXPECT_EQ(data["USER_POINT"], 1000) << "paid once";
}

TEST_F(EndingOperations, BadNamesAndPlayersWithoutAGameAreRefused) {
  EXPECT_EQ(Reincarnate("")["code"], 400);
  EXPECT_EQ(Reincarnate("999")["code"], 400);
  EXPECT_EQ(Post(server_, "/v1/ending/REINCARNATE_PLAYER_DATA", {})["code"], 400);
  // This guest never sends INIT, so the valid name 43 now meets a missing game and gets 409
  // instead of 400.
  token_ = server_.GuestLogin("no-game-yet");
  EXPECT_EQ(Reincarnate("43")["code"], 409);
  EXPECT_EQ(Post(server_, "/v1/player/GET_ENDING_DATA", {{"getEndingFrom", "WorkEnding"}})["code"], 409);
}

}  // namespace
