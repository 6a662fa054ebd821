// A month end's story event against the local server: chosen, played, paid, and saved so that a
// fresh player-data load gives back its money, statistic, item and completion record.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "home/GameManger.h"
#include "home/support/CountingMainManager.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "schedule/MainEventManager.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "support/LocalServerWorld.h"
#include "support/PumpUntil.h"

namespace {

using nlohmann::json;

// Runs the panel against a real HTTP server. The game sends its requests through the world, while
// `client` reads with the same session token over its own connection, so the final checks see what
// the server stored and not what the game holds in memory.
class MonthEvent : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    // Collects the dialogs instead of showing them; an empty list at the end means that no request
    // raised one.
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d.messageId); };
    client = local.NewClient();
    token = local.GuestLogin();
    ASSERT_FALSE(token.empty());
    server->SetSessionToken(token);
    headers = {{"X-Session-Token", token}};
    auto result =
        client->Post("/v1/player/INIT_PLAYER_DATA", headers, R"({"deviceUniqueIdentifier":"d"})", "application/json");
    ASSERT_TRUE(result);

    pf::GameObject& host = world.scenes().GetActiveScene().Create(std::string(GameManger::kObjectName));
    host.AddComponent<GameManger>();
    events = &host.AddComponent<MainEventManager>();
    main = &world.scenes().GetActiveScene().Create("MainManager").AddComponent<tavix::test::CountingMainManager>();
    world.Frames(1);
  }
  void TearDown() override {
    ServerAPIController::serverUrl.clear();
  }
  // Runs the game's frames while the server answers in real time, and returns false when `done`
  // has not come true within the wall-clock limit.
  bool Pump(const std::function<bool()>& done, double wallSeconds = 10) {
    return tavix::test::PumpUntil(world, done, wallSeconds, 0.05);
  }

  // `local`, `world` and `dm` are taken from this member, so it has to be initialised before them.
  tavix::test::LocalServerWorld net;
  localserver::test::TestServer& local = net.local;
  tavix::test::GameWorld& world = net.world;
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  MainEventManager* events = nullptr;
  std::unique_ptr<httplib::Client> client;
  httplib::Headers headers;
  std::string token;
  std::vector<std::string> dialogs;
  tavix::test::CountingMainManager* main = nullptr;
};

TEST_F(MonthEvent, IsChosenPlayedPaidAndSaved) {
  auto bread = std::make_shared<ServerBaseItemClass>();
  bread->Id = 202;
  bread->ItemType = "POTION";
  dm->serverBaseItemClasses.Add(202, bread);
  dm->MaxAbilityCount = 2000;
  dm->Year = 1226;
  dm->Month = 6;
  dm->Gold = 300;
  dm->PlayerStat->Morality = 40;
  auto row = std::make_shared<EventClass>();
  row->Id = 7001;
  row->showSceneName = "메인";
  row->scheduleName = "Cleaning";
  // One completion uses the event up, which is what the second check at the end relies on.
  row->eventPossibleCount = 1;
  row->Gold = 120;
  row->eventGiveStat.Morality.UPPER_VALUE = 5;
  row->giveItem = {{202, 2}};
  row->EventConversations = {{"시스템", "A neighbour knocks."}, {"동생", "Hello!"}};
  dm->EventClasses = {row};

  // The periods carry the row's schedule name, without which the event would not be chosen.
  std::array<DataManager::StartActionClass, 3> plan;
  for (auto& entry : plan) {
    entry.BalanceScheduleData = std::make_shared<DataManager::balanceScheduleData>();
    entry.BalanceScheduleData->ScheduleEnglishName = "Cleaning";
  }
  events->EventCheck(plan);
  for (int line = 0; line < 2; ++line) {
    world.Advance(1);
    ASSERT_TRUE(world.Click("Canvas/MainEvent/Bottom"));
  }
  // The hand-back comes only after the save was answered, so the server can be read from here on.
  ASSERT_TRUE(Pump([&] { return main->illnessChecks == 1; }));
  EXPECT_TRUE(dialogs.empty());

  auto result = client->Post("/v1/player/GET_PLAYER_DATA", headers, httplib::Params{{"FCMToken", ""}});
  ASSERT_TRUE(result);
  const json data = json::parse(result->body)["data"];
  // 300 held plus 120 from the event is 420; Morality goes from 40 to 45 in the same way.
  EXPECT_EQ(data["USER_GOLD"], 420);
  EXPECT_EQ(data["PLAYER_STAT"]["Morality"], 45);
  EXPECT_EQ(data["PLAYER_MAIN_EVENT_DATA"], json::parse(R"({"eventClasses":[{"eventId":7001,"eventCount":1}]})"));
  // Stays 0 when the item is absent, so a lost gift fails the comparison. Entries that are not
  // objects are passed over.
  int held = 0;
  for (const auto& item : data["playerInventory"])
    if (item.is_object() && item.value("Id", 0) == 202) held = item.value("itemCount", 0);
  EXPECT_EQ(held, 2) << data["playerInventory"];

  // The same month again offers nothing: the event has had its one time.
  events->EventCheck(plan);
  EXPECT_EQ(main->illnessChecks, 2);
}

}  // namespace
