// The outcome of one learning day: the success roll, the relic bonus of two equipped relics, the
// day's rows and their statistic changes. Target: under 20 us a day.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/DataManager.h"
#include "platform/Scene.h"
#include "platform/testing/HeadlessWorld.h"
#include "schedule/DayOutcome.h"

namespace {

// Makes one statistic row with its range from `lo` to `hi`, as a shared pointer because the
// level's list holds its rows that way.
std::shared_ptr<DataManager::ScheduleCoreData> Stat(const char* name, int lo, int hi) {
  auto row = std::make_shared<DataManager::ScheduleCoreData>();
  row->STAT_NAME = name;
  row->MIN_VALUE = lo;
  row->MAX_VALUE = hi;
  return row;
}

void BM_DayOutcome(benchmark::State& state) {
  pf::testing::HeadlessWorld world;
  DataManager& dm = world.scenes().GetActiveScene().Create("DataManager").AddComponent<DataManager>();
  dm.MaxAbilityCount = 2000;
  DataManager::balanceScheduleData row;
  row.ScheduleType = ScheduleDay::kLearning;
  row.ScheduleEnglishName = "Art";
  row.IconImg = "Art";
  DataManager::ScheduleManageData level;
  level.REQUIRE_COUNT = 0;
  level.LEARNING_MONEY = -60;
  level.SchedulePlayerStat = {Stat("Artistic", 1, 3), Stat("Sensibility", 1, 2), Stat("Stress", 1, 2)};
  // Both relics are set up to take part each day: they are equipped, name the same schedule as
  // `row`, and have a trigger percentage of 100. Each special item is shared between the catalogue
  // and the inventory entry.
  for (int id : {1002, 1003}) {
    auto special = std::make_shared<ServerSpecialItem>();
    special->Id = id;
    special->ScheduleEnglishName = "Art";
    special->scheduleTriggerPercent = 100;
    special->ScheduleAbilityCount = 2;
    special->StatClass->Artistic.MAX_VALUE = 2;
    special->StatClass->Elegance.MAX_VALUE = 1;
    special->StatClass->Luck.MAX_VALUE = 1;
    dm.serverSpecialItems.Add(id, special);
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = "SPECIAL_SCHEDULE_ABILITY";
    item->_isEquip = true;
    item->serverSpecialItem = special;
    dm.PlayerInventoryItemClass.push_back(item);
  }
  // A fixed seed, so each call starts from the same sequence of rolls.
  pf::Random random(5);
  for (auto _ : state) {
    // The roll's result picks the rows that `DayRows` passes on, so it has to come first. The
    // steps draw from one generator, so changing their order would change the rolls.
    const bool success = ScheduleDay::percentage(dm, false, row, &level, random);
    const auto bonus = ScheduleDay::SpecialItemCheck(dm, row, random);
    const auto changes = ScheduleDay::UpgradeStatClass(dm, ScheduleDay::DayRows(&level, success), bonus, random);
    benchmark::DoNotOptimize(changes);
    // The days keep adding to the same statistics. Once Artistic passes 1500 a fresh set replaces
    // them, well before the 2000 set as `MaxAbilityCount`, so long runs go on measuring days that
    // still change something.
    if (dm.PlayerStat->Artistic > 1500) dm.PlayerStat = std::make_shared<DataManager::PlayerStatClass>();
  }
}
BENCHMARK(BM_DayOutcome)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
