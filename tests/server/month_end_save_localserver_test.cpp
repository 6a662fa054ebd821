// The month end's two saves against the local server on loopback: what a fresh player-data load
// gives back is what was saved, the statistics without the bonus of the worn item.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "support/LocalServerWorld.h"
#include "support/PumpUntil.h"

namespace {

using nlohmann::json;

// Two separate paths reach the same server here. The ServerManager under test saves through its
// own calls, while `client` reads the stored state back with plain requests under the same session
// token. What the tests compare is therefore what the server holds, not what the game still has in
// memory.
class MonthEndSave : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    // Messages meant for the player land in `dialogs`, so a test can demand that a save ran
    // without one.
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };

    client = local.NewClient();
    token = local.GuestLogin();
    ASSERT_FALSE(token.empty());
    // The manager and `client` must share this token, otherwise the two would not be looking at
    // the same player.
    server->SetSessionToken(token);
    headers = {{"X-Session-Token", token}};
    // A request that got no reply reads as code 0, so the assertions below fail plainly instead of
    // dereferencing an empty result. The code compared is the one in the reply's body, not the
    // HTTP status.
    auto code = [](const httplib::Result& r) { return r ? json::parse(r->body).value("code", 0) : 0; };
    ASSERT_EQ(code(client->Post("/v1/player/INIT_PLAYER_DATA", headers, R"({"deviceUniqueIdentifier":"d"})",
                                "application/json")),
              200);
    ASSERT_EQ(code(client->Post("/v1/player/SAVE_PLAYER_NAME", headers,
                                httplib::Params{{"playerName", "Hoon"}, {"sisterName", "Ara"}})),
              200);
  }
  // `serverUrl` is static and outlives the fixture, so a later test would otherwise still point at
  // this test's server.
  void TearDown() override { ServerAPIController::serverUrl.clear(); }

  // The limit is in real seconds, because the replies come over a socket and not from a simulated
  // clock. Callers assert the result, so a reply that does not come fails the test.
  bool Pump(const std::function<bool()>& done, double wallSeconds = 10) {
    return tavix::test::PumpUntil(world, done, wallSeconds);
  }
  // Blocks until the server answers and does not run the game world. A failed request is recorded
  // as a test failure and gives a null value.
  json PlayerData() {
    auto result = client->Post("/v1/player/GET_PLAYER_DATA", headers, httplib::Params{{"FCMToken", ""}});
    EXPECT_TRUE(result);
    return result ? json::parse(result->body)["data"] : json();
  }

  // `net` must stay the first of these members: `local`, `world` and `dm` are initialised from it,
  // in the order of declaration.
  tavix::test::LocalServerWorld net;
  localserver::test::TestServer& local = net.local;
  tavix::test::GameWorld& world = net.world;
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  std::unique_ptr<httplib::Client> client;
  httplib::Headers headers;
  std::string token;
  std::vector<ServerDialog> dialogs;
};

TEST_F(MonthEndSave, AFreshLoadGivesBackWhatTheTwoSavesSent) {
  // The wooden sword is held on the server and worn, with a Power bonus of 10.
  localserver::SqliteConnection(local.DbPath().string())
      .Execute(
          "INSERT INTO player_inventory (player_id, item_id, item_count, item_json)"
          " SELECT player_id, 101, 1, '{\"ItemType\":\"WEAPON\"}' FROM player_state");
  // The game's own view of the same sword. Id 101 ties together the row in the database, this
  // inventory entry and the worn entry below.
  auto sword = std::make_shared<ServerBaseItemClass>();
  sword->Id = 101;
  sword->ItemType = "WEAPON";
  sword->itemCount = 1;
  sword->serverBasicItem = std::make_shared<ServerBasicItem>();
  // This bonus is what the save has to take off: Power is 50 in the game, so 50 - 10 = 40 must
  // reach the server.
  sword->serverBasicItem->StatClass->Power.MAX_VALUE = 10;
  dm->PlayerInventoryItemClass = {sword};
  auto worn = std::make_shared<DataManager::EquipmentListClass>();
  worn->Type = "WEAPON";
  worn->itemId = 101;
  dm->PlayerEquipment = {worn};

  dm->Age = 11;
  dm->Year = 1226;
  dm->Month = 12;
  dm->Day = 31;
  dm->Gold = 2345;
  dm->ClothId = 301;
  dm->PlayerStat->Power = 50;
  dm->PlayerStat->Stress = 12;
  dm->PlayerPlay->C_Work = 7;
  dm->PlayerClass->Cleaning = 3;
  dm->PlayerTravel->Walk_11 = true;
  auto zone = std::make_shared<DataManager::battleMapClass>();
  zone->zoneId = "1";
  zone->killCount = 4;
  zone->_isShowHiddenBox = true;
  dm->battleMapData->battleMapClasses = {zone};
  // The two numbers are the event's id and its count, as the stored record further down shows.
  dm->eventData->eventClasses = {std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{5, 1})};

  bool saved = false;
  // The captures live in the lambda object and not in the coroutine's frame. `monthEnd` therefore
  // has to be a named local that outlasts the coroutine, and a temporary lambda would leave it
  // with dangling references.
  auto monthEnd = [&]() -> pf::Routine {
    auto data = server->SavePlayerData();
    co_await std::move(data);
    // The equipment save is called only after the first save has been awaited, so the two run one
    // after the other.
    auto equipment = server->SavePlayerEquipmentData();
    co_await std::move(equipment);
    // Set last, so the pump below ends only when both saves are through.
    saved = true;
  };
  server->StartCoroutine(monthEnd());
  ASSERT_TRUE(Pump([&] { return saved; }));
  EXPECT_TRUE(dialogs.empty());
  // The test itself filled only `PlayerEquipment`, so the one entry here comes from the saving.
  EXPECT_EQ(dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.size(), 1u) << "the server's copy";

  const json data = PlayerData();
  EXPECT_EQ(data["USER_AGE"], 11);
  EXPECT_EQ(data["USER_YEAR"], 1226);
  EXPECT_EQ(data["USER_MONTH"], 12);
  EXPECT_EQ(data["USER_DAY"], 31);
  EXPECT_EQ(data["USER_GOLD"], 2345);
  EXPECT_EQ(data["USER_CHACLOTH"], 301);
  EXPECT_EQ(data["PLAYER_STAT"]["Power"], 40) << "without the sword's bonus";
  EXPECT_EQ(data["PLAYER_STAT"]["Stress"], 12);
  EXPECT_EQ(data["PLAYER_DATA"]["C_Work"], 7);
  EXPECT_EQ(data["PLAYER_CLASS"]["Cleaning"], 3);
  EXPECT_EQ(data["PLAYER_TRAVELILL"]["Walk_11"], true);
  // The whole record is compared, so an extra or missing key fails too. The zone's untouched event
  // list has to arrive as an empty array.
  EXPECT_EQ(data["PLAYER_BATTLE_DATA"],
            json::parse(R"({"battleMapClasses":[{"zoneId":"1","killCount":4,"_isShowHiddenBox":true,
                           "battleEventClasses":[]}]})"));
  EXPECT_EQ(data["PLAYER_MAIN_EVENT_DATA"], json::parse(R"({"eventClasses":[{"eventId":5,"eventCount":1}]})"));
  EXPECT_EQ(data["PLAYER_EQUIPMENT_ITEM_DATA"], json::parse(R"({"PlayerEquipmentServerDatas":[
                                                   {"Type":"WEAPON","itemId":101}]})"));

  // The game state of a new run takes the same values back from it.
  dm->Gold = 0;
  // Fresh records and zero gold make sure that the values checked below can come only from the
  // reply.
  dm->PlayerStat = std::make_shared<DataManager::PlayerStatClass>();
  dm->PlayerClass = std::make_shared<DataManager::PlayerClassNum>();
  dm->battleMapData = std::make_shared<DataManager::battleListMapData>();
  server->ApplyExistingPlayerData(data);
  EXPECT_EQ(dm->Gold, 2345);
  // Still 40 and not 50: this call takes the stored value as it is and does not add the sword's
  // bonus.
  EXPECT_EQ(dm->PlayerStat->Power, 40);
  EXPECT_EQ(dm->PlayerClass->Cleaning, 3);
  ASSERT_FALSE(dm->battleMapData->battleMapClasses.empty());
  EXPECT_EQ(dm->battleMapData->battleMapClasses[0]->killCount, 4);
}

// The server already has 800 gold while the game still believes in 1600. A save that simply sent
// the game's figure would undo the payment and leave the player with both the dress and the gold.
TEST_F(MonthEndSave, ASaveStartedBeforeAPurchaseIsAppliedDoesNotGiveItsGoldBack) {
  // The street shop's prices come from the sample game data.
  local.Restart(localserver::test::Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}}));
  // The manager and the test's client are both pointed at the restarted server. The session token
  // from the set-up is still used after it.
  ServerAPIController::SetBaseUrl(ServerAPIController::LocalServerUrl(local.Port()));
  client = local.NewClient();
  localserver::SqliteConnection(local.DbPath().string()).Execute("UPDATE player_state SET gold = 1600");
  // Both sides start from the same 1600, so a later difference can come only from the purchase.
  dm->Gold = 1600;
  // A calendar the server takes, so the save is stored and not refused.
  dm->Year = 1225;
  dm->Month = 3;
  dm->Day = 11;

  // The dress (800) is bought; the server has taken the gold before the reply is seen here.
  server->BUY_ITEM(301, 1, "Gold", "Shop", "Buy", "COSTUME", nullptr, 1);
  // This loop only sleeps and asks the server. It must not pump the world, since that could apply
  // the purchase's reply and close the very gap the test needs. The deadline keeps a purchase that
  // never arrives from hanging the run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (PlayerData()["USER_GOLD"] != 800 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(PlayerData()["USER_GOLD"], 800);
  // The precondition of the whole test: 1600 here against 800 on the server.
  ASSERT_EQ(dm->Gold, 1600) << "the reply is not applied yet";

  // A month end saves in that moment.
  bool saved = false;
  auto monthEnd = [&]() -> pf::Routine {
    auto data = server->SavePlayerData();
    co_await std::move(data);
    saved = true;
  };
  server->StartCoroutine(monthEnd());
  ASSERT_TRUE(Pump([&] { return saved; }));
  // Once the save is through, the game has the price off as well: 1600 - 800 = 800.
  EXPECT_EQ(dm->Gold, 800);
  const json stored = PlayerData();
  // Without this check the next one could pass for the wrong reason, as a refused save would also
  // leave 800 gold on the server.
  ASSERT_EQ(stored["USER_DAY"], 11) << "the save was stored";
  EXPECT_EQ(stored["USER_GOLD"], 800) << "the save gave the dress's gold back";
}

}  // namespace
