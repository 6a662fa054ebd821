// The rules of one learning, work or event day and of its period's end, one by one, on a seeded
// random source.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "schedule/DayOutcome.h"
#include "support/GameWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;
using Row = DataManager::balanceScheduleData;

// Calls the rules of ScheduleDay one at a time on a game state built in memory, then checks what
// they return and what they leave in the player's data. The fixture's helpers build schedule rows,
// levels and relics, and the tests place them in the shared DataManager before calling a rule.
// Rules with chance draw from one seeded source, so tests either use chances that settle the
// result or count wins over many draws. GoogleTest builds a new fixture for every test, but inside
// a test flags, statistics and items carry over from step to step, so the order of the checks
// matters.
class DayOutcome : public ::testing::Test {
 protected:
  tavix::test::GameWorld w;
  // Bound to the world's own manager, so it has to be declared after `w`: members are initialized
  // in the order of their declaration.
  DataManager& dm = *w.dm;
  // The fixed seed makes the draws repeat from run to run, so the counted chances below do not
  // vary. Adding a draw early in a test shifts the ones after it.
  pf::Random random{7};

  // The ceiling for statistics, which the clamping test relies on: Faith at 2000 cannot grow.
  void SetUp() override { dm.MaxAbilityCount = 2000; }

  // The row carries no levels of its own; tests that need them pass a level directly or put a row
  // in the manager's table.
  std::shared_ptr<Row> MakeRow(const char* kind, const char* english) {
    auto row = std::make_shared<Row>();
    row->ScheduleType = kind;
    row->ScheduleEnglishName = english;
    row->IconImg = english;
    return row;
  }
  // An empty `require` stands for a level without a requirement, which is not the same as a
  // requirement of 0.
  static std::shared_ptr<DataManager::ScheduleManageData> Level(std::optional<int> require, int money) {
    auto level = std::make_shared<DataManager::ScheduleManageData>();
    level->REQUIRE_COUNT = require;
    level->LEARNING_MONEY = money;
    return level;
  }
  // An equipped relic for `english` in the inventory.
  std::shared_ptr<ServerSpecialItem> Relic(int id, const char* english, int trigger, int gold = 0) {
    auto special = std::make_shared<ServerSpecialItem>();
    special->Id = id;
    special->ScheduleEnglishName = english;
    special->scheduleName = {english};
    special->scheduleTriggerPercent = trigger;
    special->Gold = gold;
    // The table and the inventory item share this one object, so a test can change the returned
    // relic later and the rules see the new values.
    dm.serverSpecialItems.Add(id, special);
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = "SPECIAL_SCHEDULE_ABILITY";
    item->IconID = "relic_" + std::to_string(id);
    item->_isEquip = true;
    item->serverSpecialItem = special;
    dm.PlayerInventoryItemClass.push_back(item);
    return special;
  }
};

// Equal bounds leave the draw a single possible value, which lets a test expect exact changes.
ScheduleDay::StatRow MakeStat(const char* name, int lo, int hi) {
  auto row = std::make_shared<DataManager::ScheduleCoreData>();
  row->STAT_NAME = name;
  row->MIN_VALUE = lo;
  row->MAX_VALUE = hi;
  return row;
}

// Fractions are cut toward zero: 50 less 5 percent is 47.5 and costs 47, and the package then
// takes a tenth off, 42.3, which costs 42. Wages go the other way: 100 plus 10 percent is 110, and
// with the package 121.
TEST_F(DayOutcome, PricesAndWagesFollowTheBonusAndTheReversePackageInSinglePrecision) {
  struct Case {
    const char* kind;
    int money, percent, plain, withPackage;
  };
  for (const Case& c : {Case{"배우기", -50, 5, -47, -42}, Case{"행사", -100, 10, -90, -81},
                        Case{"일하기", 100, 10, 110, 121}, Case{"배우기", -50, 0, -50, -45},
                        // Single precision: in double these would be -2 and -21.
                        Case{"배우기", -10, 70, -3, -2}, Case{"배우기", -50, 56, -22, -19}}) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.money));
    // Both bonuses get the same percent, so the schedule's kind alone decides whether the amount
    // shrinks or grows.
    dm.SubtractMainGoldBonusLearningPercent = c.percent;
    dm.AddMainGoldBonusWorkPercent = c.percent;
    dm.PlayerBuyReversePackage = false;
    EXPECT_EQ(ScheduleDay::DayMoney(dm, c.kind, c.money), c.plain);
    dm.PlayerBuyReversePackage = true;
    EXPECT_EQ(ScheduleDay::DayMoney(dm, c.kind, c.money), c.withPackage);
  }
  // Rest and travel take the learning bonus only.
  dm.SubtractMainGoldBonusLearningPercent = 5;
  // The package is still on from the loop's last pass, so -47 instead of -42 shows that it plays
  // no part here.
  EXPECT_EQ(ScheduleDay::RestPrice(dm, -50), -47);
}

// With a counter of 12, the levels requiring 0 and 10 are reached and 30 is not. The level without
// a requirement is passed over, though it stands after the chosen one. The row handed in has no
// levels, so the result can only come from the table's row of the same name.
TEST_F(DayOutcome, TheLevelIsTheHighestReachedOfTheTablesRow) {
  auto row = MakeRow("배우기", "Theology");
  auto tableRow = MakeRow("배우기", "Theology");
  tableRow->ScheduleManageData = {Level(0, -50), Level(10, -80), Level(10, -90), Level(std::nullopt, -1),
                                  Level(30, -200)};
  dm.BalanceScheduleDatas = {tableRow};
  dm.PlayerClass->Theology = 12;
  const int counter = ScheduleDay::LevelCounter(dm, *row);
  EXPECT_EQ(counter, 12);
  auto level = ScheduleDay::LevelRow(dm, *row, counter);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->LEARNING_MONEY, -80) << "the first of the equal levels, from the table's row";
  EXPECT_EQ(ScheduleDay::LevelRow(dm, *row, 9)->LEARNING_MONEY, -50);
  // A name that matches no counter reads as 0 rather than failing.
  EXPECT_EQ(ScheduleDay::LevelCounter(dm, *MakeRow("배우기", "NoSuchCounter")), 0);
}

// The threshold starts at 60 and grows with the counter up to 90 once the requirement is met: 10
// of 30 gives 70, while 45 of 30 stays at 90. Sickness halves it and drops the fraction, so 71
// becomes 35. Both bonuses come after the halving: 70 / 2 + 5 + 3 = 43, where halving last would
// give 39. Without a requirement the counter adds nothing.
TEST_F(DayOutcome, SuccessThresholdByCounterRequirementSicknessAndBonus) {
  auto row = MakeRow("배우기", "Theology");
  struct Case {
    int counter;
    std::optional<int> require;
    bool sick;
    int bonus, cumulative, p;
  };
  for (const Case& c : {Case{10, 30, false, 0, 0, 70}, Case{10, 30, true, 0, 0, 35}, Case{45, 30, false, 0, 0, 90},
                        Case{30, 30, false, 0, 0, 90}, Case{10, 30, true, 5, 3, 43},
                        Case{5, std::nullopt, false, 0, 0, 60}, Case{11, 30, true, 0, 0, 35}}) {
    SCOPED_TRACE(c.counter);
    dm.PlayerClass->Theology = c.counter;
    dm.SCHEDULE_SUCCESS_BONUS_PERCENT = c.bonus;
    dm.SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT = c.cumulative;
    auto level = Level(c.require, -50);
    EXPECT_EQ(ScheduleDay::SuccessThreshold(dm, c.sick, *row, level.get()), c.p);
  }
}

// A draw wins when it is not above the threshold. With 99 possible draws, 9900 tries give about
// 100 for each value, which is where the expected 100 and 9800 come from; the margin of 40 is
// about four standard deviations.
TEST_F(DayOutcome, TheSuccessDrawRunsFromOneTo99) {
  auto row = MakeRow("배우기", "Theology");
  auto level = Level(0, -50);
  auto rate = [&](int p) {
    dm.SCHEDULE_SUCCESS_BONUS_PERCENT = p - 60;  // counter 0, requirement 0: v = 60
    int wins = 0;
    for (int i = 0; i < 9900; ++i) wins += ScheduleDay::percentage(dm, false, *row, level.get(), random) ? 1 : 0;
    return wins;
  };
  EXPECT_EQ(rate(99), 9900) << "p 99 always succeeds";
  EXPECT_EQ(rate(0), 0) << "p 0 always fails: the draw is never below 1";
  EXPECT_NEAR(rate(1), 100, 40) << "p 1 wins only on a draw of 1";
  EXPECT_NEAR(rate(98), 9800, 40) << "p 98 loses only on a draw of 99";
}

TEST_F(DayOutcome, RelicGoldSumsTheEquippedRelicsThatTrigger) {
  auto row = MakeRow("일하기", "Cafee");
  EXPECT_EQ(ScheduleDay::SpecialGoldItemCheck(dm, *row, random), 0);
  Relic(1002, "Cafee", 100, 15);
  // Its 1000 gold would stand out in the sum if a chance of 0 ever triggered.
  Relic(1003, "Cafee", 0, 1000);
  auto other = Relic(1004, "Bar", 100, 7);
  EXPECT_EQ(ScheduleDay::SpecialGoldItemCheck(dm, *row, random), 15) << "0 percent never triggers";
  // The relic's single name stays "Bar", so the added 7 can only come from the list of names.
  other->scheduleName.push_back("Cafee");
  EXPECT_EQ(ScheduleDay::SpecialGoldItemCheck(dm, *row, random), 22) << "the list of names counts";
  // Index 0 is relic 1002, the first one added; taking it off removes its 15 from the 22.
  dm.PlayerInventoryItemClass[0]->_isEquip = false;
  EXPECT_EQ(ScheduleDay::SpecialGoldItemCheck(dm, *row, random), 7);
}

TEST_F(DayOutcome, FurnitureGoldForWorkAndLearningOnly) {
  auto set = [&](int id, int effect) {
    auto special = std::make_shared<ServerSpecialItem>();
    special->Id = id;
    special->SetEffect = effect;
    dm.serverSpecialItems.Add(id, special);
  };
  set(510, 20);
  set(520, 12);
  // Both sets are on at once, so each kind of schedule has to pick its own: work takes the 20 of
  // 510, learning the 12 of 520 with its sign turned, and an event takes neither.
  dm.Furniture1 = true;
  dm.Furniture2 = true;
  EXPECT_EQ(ScheduleDay::GroupGoldItemCheck(dm, *MakeRow("일하기", "Cafee")), 20);
  EXPECT_EQ(ScheduleDay::GroupGoldItemCheck(dm, *MakeRow("배우기", "Art")), -12) << "minus the set effect";
  EXPECT_EQ(ScheduleDay::GroupGoldItemCheck(dm, *MakeRow("행사", "Art_contest")), 0);
  dm.Furniture1 = false;
  EXPECT_EQ(ScheduleDay::GroupGoldItemCheck(dm, *MakeRow("일하기", "Cafee")), 0);
}

// Winning all 500 tries at 99 requires that no draw reaches 99, unlike the success draw, which
// does. An id of 0 loses even at 99.
TEST_F(DayOutcome, TheMixedItemIsWonBelowItsPercentage) {
  auto row = MakeRow("배우기", "Art");
  auto wins = [&](int id, int percent) {
    row->MixItemid = id;
    row->MixPercentage = percent;
    int n = 0;
    for (int i = 0; i < 500; ++i) n += ScheduleDay::Itempercentage(*row, random) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(wins(201, 99), 500);
  EXPECT_EQ(wins(201, 0), 0);
  EXPECT_EQ(wins(0, 99), 0) << "no item, no roll";
}

TEST_F(DayOutcome, TheRelicBonusIsAddedToBothBoundsOrAppended) {
  auto row = MakeRow("배우기", "Art");
  auto relic = Relic(1002, "Art", 100);
  // More picks than the two candidates, so both are given and nothing depends on the draw.
  relic->ScheduleAbilityCount = 5;
  relic->StatClass->Artistic.MAX_VALUE = 4;
  relic->StatClass->Artistic.MIN_VALUE = 99;  // the range's low end plays no part
  relic->StatClass->Luck.MAX_VALUE = 2;
  std::vector<std::pair<int, std::string>> icons;
  const auto bonus = ScheduleDay::SpecialItemCheck(dm, *row, random, &icons);
  EXPECT_THAT(bonus, UnorderedElementsAre(Pair("Artistic", 4), Pair("Luck", 2)));
  EXPECT_THAT(icons, ElementsAre(Pair(0, "relic_1002")));

  dm.PlayerStat->Artistic = 10;
  dm.PlayerStat->Luck = 10;
  dm.PlayerStat->Stress = 10;
  const std::vector<ScheduleDay::StatRow> rows = {MakeStat("Artistic", 1, 1), MakeStat("Stress", 2, 2)};
  // Artistic has a row of 1 to 1, and the bonus of 4 makes it 5. Luck has no row that day, so its
  // bonus becomes an entry of its own.
  const auto changes = ScheduleDay::UpgradeStatClass(dm, rows, bonus, random);
  EXPECT_THAT(changes, UnorderedElementsAre(Pair("Artistic", 5), Pair("Stress", 2), Pair("Luck", 2)));
  EXPECT_EQ(dm.PlayerStat->Artistic, 15);
  EXPECT_EQ(dm.PlayerStat->Luck, 12);
  // The rows are shared pointers into the balance table in play, so adding the bonus in place
  // would make it grow day after day.
  EXPECT_EQ(rows[0]->MIN_VALUE, 1) << "the table's rows are not changed";

  // With one pick and two candidates, 200 rounds should name Artistic about 100 times; the wide
  // limits only rule out a fixed choice.
  relic->ScheduleAbilityCount = 1;
  int artistic = 0;
  for (int i = 0; i < 200; ++i) {
    const auto one = ScheduleDay::SpecialItemCheck(dm, *row, random);
    ASSERT_EQ(one.size(), 1u);
    artistic += one[0].first == "Artistic" ? 1 : 0;
  }
  EXPECT_GT(artistic, 50) << "the one candidate is drawn at random";
  EXPECT_LT(artistic, 150);
}

// With true, the rows whose bounds are both 0 drop out and Faith is left. With false, Stress is
// the only row, and it is kept even at 0 to 0.
TEST_F(DayOutcome, DayRowsAndClampedChanges) {
  DataManager::ScheduleManageData level;
  level.SchedulePlayerStat = {MakeStat("Faith", 1, 3), MakeStat("Morality", 0, 0), MakeStat("Stress", 0, 0)};
  EXPECT_EQ(ScheduleDay::DayRows(&level, true).size(), 1u);
  ASSERT_EQ(ScheduleDay::DayRows(&level, false).size(), 1u);
  EXPECT_EQ(ScheduleDay::DayRows(&level, false)[0]->STAT_NAME, "Stress");

  dm.PlayerStat->Faith = 2000;
  dm.PlayerStat->Stress = 1;
  // The returned list holds the drawn amounts, not the effect after clamping: Faith reports 3
  // while staying at 2000, and Stress reports -5 while going from 1 to 0.
  const auto changes = ScheduleDay::UpgradeStatClass(
      dm, {MakeStat("Faith", 3, 3), MakeStat("Stress", -5, -5), MakeStat("Nonsense", 1, 1)}, {}, random);
  EXPECT_THAT(changes, ElementsAre(Pair("Faith", 3), Pair("Stress", -5))) << "the drawn values; unknown names skipped";
  EXPECT_EQ(dm.PlayerStat->Faith, 2000);
  EXPECT_EQ(dm.PlayerStat->Stress, 0);
}

TEST_F(DayOutcome, StressRelicsFullBeforeHalf) {
  auto scheduleRelic = std::make_shared<ServerSpecialItem>();
  scheduleRelic->Id = 1002;
  scheduleRelic->Type = "스케쥴";
  // A relic of this type must exist in the table before the two stress draws can set their flags;
  // the end of the test removes it to show that.
  dm.serverSpecialItems.Add(1002, scheduleRelic);
  auto half = Relic(1000, "None", 0);
  half->Probability = 100;
  half->Ability = 50;
  auto full = Relic(1001, "None", 0);
  full->Probability = 100;
  full->Ability = 100;

  dm.PlayerStat->Stress = 7;
  ScheduleDay::SpecialhalfPercentage(dm, random);
  ScheduleDay::CheckSpecialItemFullPercentage(dm, random);
  EXPECT_TRUE(dm.Half_Precentage);
  EXPECT_TRUE(dm.Full_Precentage);
  // Only the flag that was used is cleared. The half flag survives this call and takes effect on
  // the next one.
  ScheduleDay::ApplyStressRelics(dm);
  EXPECT_EQ(dm.PlayerStat->Stress, 0) << "the full one alone applies";
  EXPECT_FALSE(dm.Full_Precentage);
  EXPECT_TRUE(dm.Half_Precentage);

  dm.PlayerStat->Stress = 7;
  ScheduleDay::ApplyStressRelics(dm);
  EXPECT_EQ(dm.PlayerStat->Stress, 4) << "7 - (50 x 7 / 100 truncated)";
  EXPECT_FALSE(dm.Half_Precentage);

  // Without a relic of the schedule type in the table, neither draws.
  dm.serverSpecialItems.byId.erase(1002);
  // The table keeps its entries both by id and in order, so the relic has to leave both.
  std::erase(dm.serverSpecialItems.ordered, scheduleRelic);
  ScheduleDay::SpecialhalfPercentage(dm, random);
  EXPECT_FALSE(dm.Half_Precentage);
}

// The flag is never reset here, so a count near 100 also shows that a losing draw clears it. One
// win in a hundred at chance 0 fits a draw among 100 values that wins when equal to the chance.
TEST_F(DayOutcome, AStressRelicOfChanceZeroStillFiresOnceInAHundred) {
  auto scheduleRelic = std::make_shared<ServerSpecialItem>();
  scheduleRelic->Id = 1002;
  scheduleRelic->Type = "스케쥴";
  dm.serverSpecialItems.Add(1002, scheduleRelic);
  Relic(1000, "None", 0)->Probability = 0;
  int fired = 0;
  for (int i = 0; i < 10000; ++i) {
    ScheduleDay::SpecialhalfPercentage(dm, random);
    fired += dm.Half_Precentage ? 1 : 0;
  }
  EXPECT_NEAR(fired, 100, 40);
}

TEST_F(DayOutcome, ClassCountersPlayCountersAndItems) {
  auto art = std::make_shared<DataManager::ScheduleClassData>();
  art->Class_NAME = "Art";
  art->Num = 2;
  auto zero = std::make_shared<DataManager::ScheduleClassData>();
  zero->Class_NAME = "Fight";
  auto unknown = std::make_shared<DataManager::ScheduleClassData>();
  unknown->Class_NAME = "Juggling";
  unknown->Num = 1;
  // The unknown class name is skipped without disturbing the known one.
  ScheduleDay::UpgradeClass(dm, {art, zero, unknown});
  EXPECT_EQ(dm.PlayerClass->Art, 2);

  ScheduleDay::CountPlay(dm, "배우기");
  // An event day counts as work, so together with the work day C_Work reaches 2.
  ScheduleDay::CountPlay(dm, "행사");
  ScheduleDay::CountPlay(dm, "일하기");
  EXPECT_EQ(dm.PlayerPlay->C_Learning, 1);
  EXPECT_EQ(dm.PlayerPlay->C_Work, 2);

  auto food = std::make_shared<ServerBaseItemClass>();
  food->Id = 201;
  dm.serverBaseItemClasses.Add(201, food);
  ScheduleDay::AddItem(dm, 201, 2);
  // The same id stacks: 2 + 3 = 5 in one inventory entry, and likewise in the list of items
  // gained.
  ScheduleDay::AddItem(dm, 201, 3);
  ASSERT_EQ(dm.PlayerInventoryItemClass.size(), 1u);
  EXPECT_EQ(dm.PlayerInventoryItemClass[0]->itemCount, 5);
  ASSERT_EQ(dm.playerBattleGetItem->PurchaseItem.size(), 1u);
  EXPECT_EQ(dm.playerBattleGetItem->PurchaseItem[0]->ItemCount, 5);
}

// The draw has 101 possible values and a drop needs one below its percentage, so only 101 is
// certain and 100 still misses one time in 101.
TEST_F(DayOutcome, DropsAt101AlwaysAndAt0Never) {
  auto food = std::make_shared<ServerBaseItemClass>();
  food->Id = 201;
  dm.serverBaseItemClasses.Add(201, food);
  auto drop = [](int id, int percent, int count) {
    auto d = std::make_shared<DataManager::GameDropItemClass>();
    d->itemId = id;
    d->itemDropPercent = percent;
    d->itemCount = count;
    return d;
  };
  dm._scheduleDropItemClasses = {drop(201, 101, 1), drop(202, 0, 1)};
  for (int i = 0; i < 50; ++i) EXPECT_THAT(ScheduleDay::RollDrops(dm, random), ElementsAre(Pair(201, 1)));
  EXPECT_EQ(dm.playerBattleGetItem->PurchaseItem[0]->ItemCount, 50);
  dm._scheduleDropItemClasses = {drop(201, 100, 1)};
  int dropped = 0;
  // Counts the returned drops rather than the item's total, which already stands at 50 from the
  // loop above.
  for (int i = 0; i < 10100; ++i) dropped += static_cast<int>(ScheduleDay::RollDrops(dm, random).size());
  EXPECT_NEAR(dropped, 10000, 40) << "100 drops in 100 of 101 draws";
}

}  // namespace
