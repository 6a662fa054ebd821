// The rules a story event is chosen and paid by: the eleven tests, the order candidates are
// tried in, the statistic reward and the completion records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/DataManager.h"
#include "schedule/EventRules.h"
#include "support/GameWorld.h"

namespace {

using Check = EventRules::Test;
using tavix::test::GameWorld;

// Checks how EventRules picks a story event and pays for it, working on plain rows and records
// without running a scene. Selection starts from a month and a row that just meet every condition;
// the table of cases then changes one thing and names the test that must fail first, or none. The
// later tests cover the order of candidates, the statistic reward, the list of changes shown for
// it and the completion counts. Because the starting row passes, a failure can be traced to the
// change a case makes.
std::shared_ptr<ServerBaseItemClass> Item(int id, int count) {
  auto item = std::make_shared<ServerBaseItemClass>();
  item->Id = id;
  item->itemCount = count;
  return item;
}

// A month that meets every condition of Row(): 1228-06, Theology in the plan with a counter of
// 4, 500 gold, 8 kills, event 3 done in a zone, Faith 30, items 202 x3 and 510 x0.
struct Selection : ::testing::Test {
  GameWorld w;
  // Refers into `w`, which therefore has to be declared first.
  DataManager& dm = *w.dm;
  // The plan of the month; one matching period is enough, and here it is the middle one.
  std::array<std::string, 3> periods{"Cleaning", "Theology", "Cafee"};

  // The values sit right at the limits set in Row(), so moving a limit by one is enough to fail a
  // single test.
  void SetUp() override {
    dm.Year = 1228;
    dm.Month = 6;
    dm.Gold = 500;
    dm.PlayerClass->Theology = 4;
    dm.PlayerStat->Faith = 30;
    auto zone = std::make_shared<DataManager::battleMapClass>();
    zone->killCount = 5;
    zone->battleEventClasses.push_back(
        std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{3, 1}));
    // A second zone makes the kills a sum: 5 + 3 just reaches the 8 that Row() asks for, which
    // neither zone does alone.
    auto other = std::make_shared<DataManager::battleMapClass>();
    other->killCount = 3;
    dm.battleMapData->battleMapClasses = {zone, other};
    // Item 510 is held with a count of 0: the entry exists although there is nothing in it, which
    // the takeItem condition of Row() uses.
    dm.PlayerInventoryItemClass = {Item(202, 3), Item(510, 0)};
  }
  static EventClass Row() {
    EventClass row;
    row.Id = 40;
    row.showSceneName = "메인";
    row.scheduleName = "Theology";
    row.scheduleCount = 4;
    row.EventLowerLimitYear = 1228;
    row.EventLowerLimitMonth = 6;
    row.MonsterkillCount = 8;
    row.eventPossibleCount = 2;
    row.eventCorrelation = 3;
    row.PossessionGold = 500;
    // UPPER_VALUE is the least the statistic may be and LOWER_VALUE the most, the reverse of what
    // the names suggest. With both at 30, only a Faith of exactly 30 passes: an UPPER_VALUE of 31
    // or a LOWER_VALUE of 29 fails.
    row.eventPossibleStat.Faith.UPPER_VALUE = 30;
    row.eventPossibleStat.Faith.LOWER_VALUE = 30;
    row.existCheckItem = {{202, 3}};
    // A demand of 9999 passes with a count of 0, so it is not compared with the count. The item
    // must still be owned: the same demand for item 999 fails.
    row.takeItem = {{510, 9999}};
    return row;
  }
  // Gives the first test that fails, or nothing when the row passes. A case that breaks two
  // conditions would therefore report only the earlier one.
  std::optional<Check> Failed(const EventClass& row) { return EventRules::FirstFailedTest(row, dm, periods); }
};

// The base for the table below: if this fails, the cases there no longer isolate their own change.
TEST_F(Selection, TheFixtureMonthPassesEveryTest) { EXPECT_EQ(Failed(Row()), std::nullopt); }

// `change` may alter the row, the game state or both, and an empty `failed` means that the row
// must still pass.
struct FailCase {
  const char* name;
  std::function<void(EventClass&, DataManager&)> change;
  std::optional<Check> failed;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the object's raw
// bytes.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// Selection is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EachTest : public Selection, public ::testing::WithParamInterface<FailCase> {};

TEST_P(EachTest, FailsAloneOrPasses) {
  EventClass row = Row();
  // Runs on a fresh row and a fresh world, so the changes of one case cannot reach the next.
  GetParam().change(row, dm);
  EXPECT_EQ(Failed(row), GetParam().failed);
}

std::shared_ptr<DataManager::MainEventClass> Record(int id, int count) {
  return std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{id, count});
}

// The last argument turns each case's name into the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, EachTest,
    ::testing::Values(
        FailCase{"ScheduleNotPlanned", [](EventClass& r, DataManager&) { r.scheduleName = "Alchemy"; },
                 Check::Schedule},
        FailCase{"ScheduleIsCaseSensitive", [](EventClass& r, DataManager&) { r.scheduleName = "theology"; },
                 Check::Schedule},
        FailCase{"BlankScheduleIsNoCondition",
                 [](EventClass& r, DataManager&) {
                   // Without a schedule the counter is not looked at either: 99 would fail against
                   // the counter of 4.
                   r.scheduleName = "  ";
                   r.scheduleCount = 99;
                 },
                 std::nullopt},
        FailCase{"YearTooEarly", [](EventClass& r, DataManager&) { r.EventLowerLimitYear = 1229; }, Check::Year},
        // The month is compared on its own: a later year does not help.
        FailCase{"MonthOnItsOwn",
                 [](EventClass& r, DataManager& dm) {
                   r.EventLowerLimitYear = 1227;
                   r.EventLowerLimitMonth = 7;
                   // The year 1230 is well past the limit of 1227, yet June still fails against a
                   // limit of July.
                   dm.Year = 1230;
                 },
                 Check::Month},
        FailCase{"TooFewKillsOverAllZones", [](EventClass& r, DataManager&) { r.MonsterkillCount = 9; },
                 Check::MonsterKills},
        FailCase{"CountReached", [](EventClass& r, DataManager& dm) { dm.eventData->eventClasses = {Record(r.Id, 2)}; },
                 Check::Count},
        FailCase{"CountBelow", [](EventClass& r, DataManager& dm) { dm.eventData->eventClasses = {Record(r.Id, 1)}; },
                 std::nullopt},
        FailCase{"NoRecordPassesEvenAtCountZero", [](EventClass& r, DataManager&) { r.eventPossibleCount = 0; },
                 std::nullopt},
        FailCase{"RecordAtCountZeroFails",
                 [](EventClass& r, DataManager& dm) {
                   r.eventPossibleCount = 0;
                   // One completion is already at or above a limit of 0. The case before it passes
                   // with the same limit because the event has no record at all.
                   dm.eventData->eventClasses = {Record(r.Id, 1)};
                 },
                 Check::Count},
        FailCase{"BeforeEventNeverHappened", [](EventClass& r, DataManager&) { r.eventCorrelation = 4; },
                 Check::BeforeEvent},
        FailCase{"BeforeEventAtHome",
                 [](EventClass& r, DataManager& dm) {
                   // Event 4 is in no zone, so the record among the home events alone must satisfy
                   // the condition.
                   r.eventCorrelation = 4;
                   dm.eventData->eventClasses = {Record(4, 1)};
                 },
                 std::nullopt},
        FailCase{"CounterTooLow", [](EventClass& r, DataManager&) { r.scheduleCount = 5; }, Check::Counter},
        FailCase{"TooLittleGold", [](EventClass& r, DataManager&) { r.PossessionGold = 501; }, Check::Gold},
        // Kept as the game has it: a paying event never passes while the money is 0 or more.
        FailCase{"NegativeEventGoldWithMoney",
                 [](EventClass& r, DataManager&) {
                   r.Gold = -500;
                   // Lowered to 0 so that the 500 gold meets it and the failure comes from the
                   // event's own Gold.
                   r.PossessionGold = 0;
                 },
                 Check::Gold},
        FailCase{"NegativeEventGoldInDebt",
                 [](EventClass& r, DataManager& dm) {
                   r.Gold = -500;
                   // Below the balance of -500, so that this limit is met in debt as well and the
                   // negative Gold is the condition under trial.
                   r.PossessionGold = -600;
                   dm.Gold = -500;
                 },
                 std::nullopt},
        FailCase{"StatBelowUpper", [](EventClass& r, DataManager&) { r.eventPossibleStat.Faith.UPPER_VALUE = 31; },
                 Check::Statistics},
        FailCase{"StatAboveLower", [](EventClass& r, DataManager&) { r.eventPossibleStat.Faith.LOWER_VALUE = 29; },
                 Check::Statistics},
        FailCase{"ZeroBoundsAreNoCondition",
                 [](EventClass& r, DataManager&) {
                   r.eventPossibleStat.Faith = {};
                   r.eventPossibleStat.Health.LOWER_VALUE = 0;
                   // A bound on a value that the player's statistics do not have is ignored, even
                   // one as high as 900.
                   r.eventPossibleStat.Health_B.UPPER_VALUE = 900;  // no statistic of hers
                 },
                 std::nullopt},
        FailCase{"PresentItemTooFew",
                 [](EventClass& r, DataManager&) {
                   r.existCheckItem = {{202, 4}};
                 },
                 Check::ItemsPresent},
        FailCase{"PresentItemWithoutCount",
                 [](EventClass& r, DataManager&) {
                   // Fails although three of the item are held: an entry that names no count is
                   // not read as "any amount".
                   r.existCheckItem = {{202, {}}};
                 },
                 Check::ItemsPresent},
        FailCase{"PresentItemNotOwned",
                 [](EventClass& r, DataManager&) {
                   r.existCheckItem = {{999, 1}};
                 },
                 Check::ItemsPresent},
        FailCase{"TakenItemTooFew", [](EventClass& r, DataManager&) { r.takeItem = {{202, 4}}; }, Check::ItemsToTake},
        FailCase{"TakenItemNotOwned", [](EventClass& r, DataManager&) { r.takeItem = {{999, 9999}}; },
                 Check::ItemsToTake}),
    [](const auto& info) { return std::string(info.param.name); });

// Lower priority numbers come first, then rows that depend on another event, then the order of the
// table. Row 4 leads with priority 1; 3 and 6 go before 1 and 2 for their correlation, and each
// pair keeps its table order. Row 5 belongs to another scene and is left out.
TEST(EventOrder, PriorityThenCorrelationThenTable) {
  auto row = [](int id, int priority, bool correlated, const char* scene = "메인") {
    auto r = std::make_shared<EventClass>();
    r->Id = id;
    r->EventPriority = priority;
    r->showSceneName = scene;
    if (correlated) r->eventCorrelation = 1;
    return r;
  };
  const std::vector<std::shared_ptr<EventClass>> table = {row(1, 2, false), row(2, 2, false),         row(3, 2, true),
                                                          row(4, 1, false), row(5, 1, false, "모험"), row(6, 2, true)};
  std::vector<int> ids;
  for (const auto& r : EventRules::Candidates(table, "메인")) ids.push_back(r->Id);
  EXPECT_EQ(ids, (std::vector<int>{4, 3, 6, 1, 2}));
}

// `bound` lists percent, upper and lower in that order: a share of the value, an amount to add and
// an amount to take away.
struct RewardCase {
  const char* name;
  int before;
  EventStatClass bound;
  int after;
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class StatReward : public ::testing::TestWithParam<RewardCase> {};

// Each rule that is set starts again from the original value and overwrites the result of the one
// before, so they do not add up. With 100, an upper of 10 gives 110, and then a lower of 5 gives
// 95, not 105.
TEST_P(StatReward, EachRuleFromTheValueBeforeTheLastDecides) {
  const RewardCase& c = GetParam();
  DataManager::PlayerStatClass stats;
  stats.Int = c.before;
  PlayerStatClass give;
  give.Int = c.bound;
  EventRules::ApplyStatReward(give, stats, 2000);
  EXPECT_EQ(stats.Int, c.after);
}

// The percent share is cut before it is applied: 15 percent of 47 is 7.05, so 47 becomes 54 or 40;
// cutting the final 39.95 would give 39. The cap of 2000 holds for the added amount only, as 1990
// plus 10 percent ends at 2189.
INSTANTIATE_TEST_SUITE_P(Table, StatReward,
                         ::testing::Values(RewardCase{"PercentUp", 47, {15, 0, 0}, 54},
                                           RewardCase{"PercentDown", 47, {-15, 0, 0}, 40},
                                           RewardCase{"PercentHasNoCap", 1990, {10, 0, 0}, 2189},
                                           RewardCase{"UpperCapped", 1980, {0, 50, 0}, 2000},
                                           RewardCase{"LowerFloored", 20, {0, 0, 30}, 0},
                                           RewardCase{"UpperAndLowerTheLowerDecides", 100, {0, 10, 5}, 95},
                                           RewardCase{"PercentThenUpperTheUpperDecides", 100, {50, 10, 0}, 110},
                                           RewardCase{"NothingSet", 100, {{}, {}, {}}, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain test beside the parameterized ones: those run as Table/StatReward, so a filter for one
// name does not select the other.
TEST(StatReward, BattleValuesWithoutAStatisticAreSkipped) {
  DataManager::PlayerStatClass stats;
  stats.Stress = 10;
  PlayerStatClass give;
  give.Health_B.UPPER_VALUE = 50;
  give.Stress.UPPER_VALUE = 5;
  EventRules::ApplyStatReward(give, stats, 2000);
  EXPECT_EQ(stats.Stress, 15);
}

// Lists every rule that is set, also where ApplyStatReward would let the last one decide. Ten
// percent of 57 is 5.7, cut to 5; a negative percent yields SUB with a negative amount, while a
// lower value yields SUB with a positive one. Ambition starts at 0, so its 20 percent still makes
// an entry, of 0.
TEST(ChangeEntries, PercentThenAddThenSubInTheRecordsOrder) {
  DataManager::PlayerStatClass stats;
  stats.Int = 57;
  stats.Stress = 10;
  PlayerStatClass give;
  give.Int = {-10, 5, 2};
  give.Stress.UPPER_VALUE = 4;  // Stress comes after Ambition in the event record
  give.Ambition.PERCENT_VALUE = 20;
  using C = EventRules::ChangeAbilityClass;
  EXPECT_EQ(
      EventRules::ChangeEntries(give, stats),
      (std::vector<C>{
          {"SUB", "Int", -5}, {"ADD", "Int", 5}, {"SUB", "Int", 2}, {"ADD", "Ambition", 0}, {"ADD", "Stress", 4}}));
}

// A repeated id raises the count of its record, and a new id starts one at 1; the 8 in between
// shows that the match is by id, not by the last record.
TEST(Completion, GrowsTheRecordOrAppendsOne) {
  std::vector<std::shared_ptr<DataManager::MainEventClass>> records;
  EventRules::AddCompletion(records, 7);
  EventRules::AddCompletion(records, 8);
  EventRules::AddCompletion(records, 7);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(EventRules::FindRecord(records, 7)->eventCount, 2);
  EXPECT_EQ(EventRules::FindRecord(records, 8)->eventCount, 1);
}

}  // namespace
