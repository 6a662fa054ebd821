// Applying the GET_PLAYER_DATA reply of a playing player to the game state, with the sample game
// data in place: the keys of every player, the decision, then the texts personalised over the
// sample dictionary, the table texts resolved and the remaining keys. Target: under 200 us.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"
#include "bench/support/SampleGameState.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CipherSettings.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "platform/testing/HeadlessWorld.h"
#include "server/LocalizingTexts.h"
#include "server/ServerManager.h"
#include "server/TableParsers.h"

namespace {

using json = nlohmann::json;

using tavix::bench::SampleTable;

// A player some years in: every key of the reply, the inventory of every sample item.
std::string ReplyBody(const DataManager& dm) {
  json data = json::parse(R"({
    "PLAYER_BAN": false,
    "PLAYER_ENDINGILL": {"PlayerEndingDatas": [{"EndingName": "41", "EndingCount": 2}, {"EndingName": "52", "EndingCount": 1}]},
    "PLAYER_EQUIPMENT_ITEM_DATA": {"PlayerEquipmentServerDatas": [{"Type": "WEAPON", "itemId": 101}, {"Type": "ARMOR", "itemId": 201}]},
    "PLAYER_PURCHASEITEM_DATA": {"PlayerPurchaseDatas": [{"ItemId": 101, "ItemCount": 4}]},
    "PLAYER_LAST_SOCIAL_DATE": "2024-03-01", "PLAYER_LAST_TALK_DATE": "2024-03-02",
    "PLAYER_RECOMMEND_DATA": "", "SYSTEM_LANGUAGE_CODE": "kr",
    "PLAYER_NAME": "준석", "SISTER_NAME": "민아", "PLAYER_GENDER": "WOMAN",
    "USER_AGE": 13, "USER_YEAR": 1228, "USER_MONTH": 6, "USER_DAY": 12,
    "USER_GOLD": 84210, "USER_POINT": 310, "USER_CASH": 45,
    "USER_AD_ANI": 0, "USER_CASH_ANI": 1200, "USER_POINT_UP": 0, "USER_MONTHLY_PACKAGE": 0,
    "USER_SLOT": 2, "USER_CHACLOTH": 300, "PLAYER_IAP": false, "Today": 1,
    "PLAYER_PURCHASE_DATA": [{"packageName": "starter", "purchaseCount": 1}],
    "SCHEDULE_SUCCESS_BONUS_PERCENT": 0, "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT": 0,
    "BUY_REVERSE_PACKAGE": false, "BUY_MAINTAIN_PACKAGE": false,
    "PLAYER_MAIN_EVENT_DATA": {"eventClasses": [{"eventId": 1, "eventCount": 1}, {"eventId": 4, "eventCount": 2}]},
    "PLAYER_BATTLE_DATA": {"battleMapClasses": [{"zoneId": "1", "killCount": 14, "_isShowHiddenBox": false, "battleEventClasses": []}]},
    "PLAYER_FREEBOX_TIME": "2024-03-01T10:00:00Z", "ADS_POSSIBLE_TIME": "",
    "GAME_CONFIG": {"SUPPORT_EMAIL": "support@example.invalid", "GAME_SCHEDULE_DROP": [{"itemId": 101, "itemDropPercent": 5, "itemCount": 1}],
                    "SCHEDULE_NORMAL_SPEED": 3.0, "SCHEDULE_X2_SPEED": 1.5, "SCHEDULE_X3_SPEED": 1.0, "ADMOB_SHOWING_PERCENT": 0,
                    "ADD_MAIN_GOLD_WORK_BONUS_PERCENT": 0, "SUBTRACT_MAIN_GOLD_LEARNING_BONUS_PERCENT": 0,
                    "ADD_ADVENTURE_GOLD_BONUS_PERCENT": 0, "ADVENTURE_SCREEN": [{"Width": 1080, "Zoom": 1.0}]},
    "BANNER_DATA": [], "IAP_CONFIG_DATA": [], "NOTICE_DATA": [],
    "PLAY_SOCIAL": false, "PLAY_TALK": true, "USER_EVENT_TALK_COMPLETE": true
  })");
  data["PLAYER_STAT"] = {{"Health", 140}, {"Strength", 75}, {"Int", 88}, {"Stress", 20}, {"Malady", 0}};
  data["PLAYER_DATA"] = {{"Past_life", 0}, {"Ending", 0}, {"C_Point", 2}, {"C_Work", 40}, {"C_Learning", 52}};
  data["PLAYER_CLASS"] = {{"Fight", 12}, {"Art", 7}};
  data["PLAYER_NPC_NUM"] = {{"Tianya", 3}};
  data["PLAYER_TRAVELILL"] = {{"Walk_11", true}};
  json inventory = json::array();
  for (const auto& item : dm.serverBaseItemClasses.ordered)
    inventory.push_back({{"Id", item->Id}, {"itemCount", 1}, {"limitDate", "2030-01-01T00:00:00Z"}});
  data["playerInventory"] = std::move(inventory);
  return json{{"code", 200}, {"message", "OK"}, {"data", data}}.dump();
}

struct Fixture : tavix::bench::SampleGameState {
  Fixture() : SampleGameState("TitleScene", /*withSchedules=*/true) {
    auto events = gamedata::ParseEventData(SampleTable("EVENT_DATA"));
    if (!events.ok()) throw std::runtime_error(events.error);
    dm->EventClasses = std::move(*events);
    schedules = dm->BalanceScheduleDatas;
    eventRows = dm->EventClasses;
    body = ReplyBody(*dm);
    data = json::parse(body)["data"];
  }
  // The state of a load that has just read its tables: texts and table texts not yet personalised.
  void Reset() {
    dm->LocalizingDictionary = dictionary;
    dm->BalanceScheduleDatas.clear();
    for (const auto& row : schedules)
      dm->BalanceScheduleDatas.push_back(std::make_shared<DataManager::balanceScheduleData>(*row));
    dm->EventClasses.clear();
    for (const auto& row : eventRows) dm->EventClasses.push_back(std::make_shared<EventClass>(*row));
  }

  void Apply(const json& reply) {
    server->ApplyAllPlayersData(reply);
    if (!ServerManager::IsExistingPlayer(reply)) throw std::logic_error("the reply is not of a playing player");
    server->ApplyExistingPlayerData(reply);
  }

  std::vector<std::shared_ptr<DataManager::balanceScheduleData>> schedules;
  std::vector<std::shared_ptr<EventClass>> eventRows;
  std::string body;
  json data;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

using Steady = std::chrono::steady_clock;

void BM_ApplyPlayerData(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    f.Reset();
    const auto start = Steady::now();
    f.Apply(f.data);
    state.SetIterationTime(std::chrono::duration<double>(Steady::now() - start).count());
  }
  state.counters["texts"] = static_cast<double>(f.dm->LocalizingDictionary.size());
  state.counters["items"] = static_cast<double>(f.dm->PlayerInventoryItemClass.size());
}

void BM_ParseAndApplyPlayerData(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    f.Reset();
    const auto start = Steady::now();
    json reply = json::parse(f.body);
    f.Apply(reply["data"]);
    state.SetIterationTime(std::chrono::duration<double>(Steady::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.body.size()));
}

BENCHMARK(BM_ApplyPlayerData)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndApplyPlayerData)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Manual times are reported in the benchmarks' unit, microseconds.
  const double applied = reporter.TimeOf("BM_ApplyPlayerData/manual_time");
  const double parsed = reporter.TimeOf("BM_ParseAndApplyPlayerData/manual_time");
  if (applied > 0)
    std::printf("GET_PLAYER_DATA applied in %.1f us (target under 200 us)%s\n", applied,
                applied < 200 ? "" : "  <-- over the target");
  if (parsed > 0) std::printf("GET_PLAYER_DATA parsed and applied in %.1f us\n", parsed);
  benchmark::Shutdown();
  return 0;
}
