// An illness ending against the local server on loopback: from the home, through the ending
// scene and its reward, into the home of the new life, with the ending recorded once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "home/MainManager.h"
#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/Scene.h"
#include "server/ArchiveUnpacker.h"
#include "server/BalanceDataSetting.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "story/EndingManager.h"
#include "support/GameWorld.h"
#include "support/PumpUntil.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Uses real HTTP to a server in the same process, so the steps are awaited with Pump instead of
// being answered by hand. SetUp builds the device's files first, then the client, then a player on
// the server.
class NewLifeOnTheServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. The folder is emptied first,
    // since a run that was killed may have left files under the same id.
    folder = fs::temp_directory_path() / ("tavix-new-life-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    world.app().persistentDataPath = folder;
    // The tables of the shipped archive on the device, as the first start left them.
    fs::create_directories(BalanceDataSetting::DataFolder());
    ASSERT_TRUE(ArchiveUnpacker()
                    .Unpack(fs::path(TAVIX_BINARY_DIR) / "data" / ServerManager::ArchiveObjectName(),
                            BalanceDataSetting::DataFolder())
                    .Ok());
    Crypto::SetString(BalanceDataSetting::VersionKey, "1");
    // The client gets the engine's Post for handing functions back, so they join the engine's
    // queue and are not called directly by the client.
    curl = std::make_unique<pf::CurlHttpClient>(
        [e = &world.engine()](std::function<void()> fn) { e->Post(std::move(fn)); });
    world.engine().services().http = curl.get();
    world.scenes().DontDestroyOnLoad(world.dm->gameObject());
    world.scenes().DontDestroyOnLoad(world.sound->gameObject());
    server = ServerManager::Instance();
    server->_isBalanceFileDownloaded = true;  // as the start of the game left it
    ServerAPIController::SetBaseUrl(ServerAPIController::LocalServerUrl(local.Port()));

    // Logs in outside the game's own start. The token from the reply goes both to the game's
    // client and into the headers below, so both speak for the same player.
    const json login = {{"loginType", "GUEST"},
                        {"deviceOS", "WINDOWS"},
                        {"loginUniqId", "0123456789abcdef0123456789abcdef"},
                        {"gsMigrationUserId", ""}};
    const auto reply = local.PostJson("/v1/player/DeviceAuthenticationRequest", login.dump());
    ASSERT_EQ(reply.envelope.value("code", 0), 200);
    playerId = reply.envelope["data"]["playerId"];
    const std::string token = reply.envelope["data"]["sessionToken"];
    server->SetSessionToken(token);
    auto client = local.NewClient();
    const httplib::Headers headers{{"X-Session-Token", token}};
    // The player's data must exist before gender and names can be saved to it. This request sends
    // JSON, the next two send form fields.
    ASSERT_TRUE(client->Post("/v1/player/INIT_PLAYER_DATA", headers, R"({"deviceUniqueIdentifier":"d"})",
                             "application/json"));
    ASSERT_TRUE(client->Post("/v1/player/SAVE_PLAYER_GENDER", headers, httplib::Params{{"gender", "MAN"}}));
    ASSERT_TRUE(client->Post("/v1/player/SAVE_PLAYER_NAME", headers,
                             httplib::Params{{"playerName", "Leo"}, {"sisterName", "Mia"}}));
    // Both values differ from those of a new life, age 10 and gold 1000, so the closing checks
    // cannot pass on data left from this one.
    Sql("UPDATE player_state SET age = 15, gold = 777");
  }
  // Also runs when an ASSERT_ in SetUp has failed. The client is taken out of the engine before it
  // is destroyed, and the static server address is cleared so that it does not carry over into the
  // next test.
  void TearDown() override {
    world.engine().services().http = nullptr;
    ServerAPIController::serverUrl.clear();
    fs::remove_all(folder);
  }
  void Sql(const std::string& statement) { localserver::SqliteConnection(local.DbPath().string()).Execute(statement); }
  // Gives the first column of the first row, or an empty text when there is no row, so a missing
  // record fails a comparison with 1.
  std::string SqlText(const std::string& query) {
    localserver::SqliteConnection connection(local.DbPath().string());
    auto statement = connection.Prepare(query);
    return statement.Step() ? statement.ColumnText(0) : "";
  }
  // The limit is in seconds of real time, because the replies come over a socket and do not follow
  // game time.
  bool Pump(const std::function<bool()>& done, double wallSeconds = 20) {
    return tavix::test::PumpUntil(world, done, wallSeconds);
  }
  std::string Scene() { return world.scenes().GetActiveScene().name(); }
  bool Shown(const char* path) {
    pf::GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
  }

  // Declared before the world so that it is destroyed after it: the client goes first, then the
  // world, and the server last.
  localserver::test::TestServer local{
      localserver::test::Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}})};
  tavix::test::GameWorld world{{.scene = "TitleScene"}};
  std::unique_ptr<pf::CurlHttpClient> curl;  // declared after the world: goes first
  fs::path folder;
  ServerManager* server = nullptr;
  std::string playerId;
};

TEST_F(NewLifeOnTheServer, TheIllnessEndingLeadsToTheHomeOfTheNewLifeRecordedOnce) {
  // The game data from the device, then the player: the home of this life.
  server->ReinCarnateGetServerData();
  ASSERT_TRUE(Pump([&] { return Scene() == "mainScene"; })) << world.Dump(true);
  ASSERT_EQ(world.dm->Age, 15);
  // Adds the manager only when the loaded scene has brought none, so that there are never two.
  if (!MainManager::instance()) world.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
  world.Frames(1);
  MainManager::instance()->ShowEnding(42);

  ASSERT_TRUE(Pump([&] { return Shown("Canvas/Ending/Work/Narration"); })) << world.Dump(true);
  auto* ending = pf::FindFirst<EndingManager>();
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->_showLastEndingClass.WorkEnding->endingName, "42");
  ASSERT_TRUE(world.Click("Canvas/Ending/Skip_workEnding"));
  ASSERT_TRUE(Pump([&] { return Shown("Canvas/Ending/Total/Narration"); })) << "the illness ending has no marriage";
  ASSERT_TRUE(world.Click("Canvas/Ending/Skip_totalEnding"));
  ASSERT_TRUE(Pump([&] { return pf::FindFirst<CommonPopupScript>() != nullptr; })) << world.Dump(true);
  // Looks for the amount alone, since the words around it come from the unpacked tables.
  EXPECT_NE(pf::FindFirst<CommonPopupScript>()->message->text().find("1000"), std::string::npos);
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));

  // The ending scene is still active when OK is clicked, so this wait ends only after the game has
  // come back to the home.
  ASSERT_TRUE(Pump([&] { return Scene() == "mainScene"; })) << world.Dump(true);
  world.Frames(2);
  EXPECT_EQ(world.dm->Age, 10) << "the new life";
  EXPECT_EQ(world.dm->Gold, 1000);
  ASSERT_EQ(world.dm->PlayerEnding->PlayerEndingDatas.size(), 1u);
  EXPECT_EQ(world.dm->PlayerEnding->PlayerEndingDatas[0]->EndingName, "42");
  EXPECT_EQ(world.dm->PlayerEnding->PlayerEndingDatas[0]->EndingCount, 1);
  // Read from the database file itself, so that the count does not rest on what the game believes
  // it has sent.
  EXPECT_EQ(SqlText("SELECT ending_count FROM player_ending WHERE ending_name = '42'"), "1");
  EXPECT_EQ(SqlText("SELECT count(*) FROM ending_log"), "1") << "the ending log went out once";
}

}  // namespace
