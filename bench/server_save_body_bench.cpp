// Building the SAVE_PLAYER_DATA body (the 13 keys, the statistics without the bonuses of the
// worn items, the five records) from a full game state: the sample game data loaded, every
// sample item held, two worn, a player some years in. Target: under 100 us.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"
#include "bench/support/SampleGameState.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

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

struct Fixture : tavix::bench::SampleGameState {
  Fixture() : SampleGameState("HomeScene", /*withSchedules=*/false) {
    json data = json::parse(R"({
      "PLAYER_NAME": "P", "SISTER_NAME": "S", "PLAYER_GENDER": "WOMAN",
      "USER_AGE": 14, "USER_YEAR": 1229, "USER_MONTH": 11, "USER_DAY": 30, "USER_GOLD": 84210, "USER_CHACLOTH": 301,
      "PLAYER_EQUIPMENT_ITEM_DATA": {"PlayerEquipmentServerDatas": [{"Type": "WEAPON", "itemId": 101}, {"Type": "ARMOR", "itemId": 151}]},
      "PLAYER_ENDINGILL": {"PlayerEndingDatas": []},
      "PLAYER_MAIN_EVENT_DATA": {"eventClasses": [{"eventId": 1, "eventCount": 1}, {"eventId": 2, "eventCount": 3},
                                                  {"eventId": 4, "eventCount": 2}, {"eventId": 7, "eventCount": 1}]},
      "PLAYER_BATTLE_DATA": {"battleMapClasses": [{"zoneId": "1", "killCount": 41, "_isShowHiddenBox": true,
                                                   "battleEventClasses": [{"eventId": 3, "eventCount": 1}]}]}
    })");
    data["PLAYER_STAT"] = json::object();
    for (auto name : DataManager::PlayerStatClass::Names()) data["PLAYER_STAT"][std::string(name)] = 120;
    data["PLAYER_DATA"] = {{"Past_life", 1}, {"Ending", 2}, {"C_Point", 2}, {"C_Work", 140}, {"C_Learning", 152}};
    data["PLAYER_CLASS"] = {{"Fight", 12}, {"Art", 7}, {"Cleaning", 30}};
    data["PLAYER_NPC_NUM"] = {{"Tianya", 3}};
    data["PLAYER_TRAVELILL"] = {{"Walk_11", true}, {"Beach_15", true}};
    json inventory = json::array();
    for (const auto& item : dm->serverBaseItemClasses.ordered)
      inventory.push_back({{"Id", item->Id}, {"ItemType", item->ItemType}, {"itemCount", 3}});
    data["playerInventory"] = std::move(inventory);
    server->ApplyAllPlayersData(data);
    server->ApplyExistingPlayerData(data);
    dm->PlayerEquipment.clear();
    for (const auto& worn : dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas) {
      auto entry = std::make_shared<DataManager::EquipmentListClass>();
      entry->Type = worn->Type;
      entry->itemId = worn->itemId;
      dm->PlayerEquipment.push_back(std::move(entry));
    }
    if (dm->PlayerEquipment.size() != 2) throw std::logic_error("the worn items are missing");
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

using Steady = std::chrono::steady_clock;

void BM_SavePlayerDataBody(benchmark::State& state) {
  auto& f = Shared();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto start = Steady::now();
    std::string body = ServerManager::JsonText(f.server->PlayerDataSaveBody());
    state.SetIterationTime(std::chrono::duration<double>(Steady::now() - start).count());
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  if (f.dm->PlayerEquipment.size() != 2) state.SkipWithError("the worn items were pruned");
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["items"] = static_cast<double>(f.dm->PlayerInventoryItemClass.size());
}

BENCHMARK(BM_SavePlayerDataBody)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double built = reporter.TimeOf("BM_SavePlayerDataBody/manual_time");
  if (built > 0)
    std::printf("SAVE_PLAYER_DATA body built in %.1f us (target under 100 us)%s\n", built,
                built < 100 ? "" : "  <-- over the target");
  benchmark::Shutdown();
  return 0;
}
