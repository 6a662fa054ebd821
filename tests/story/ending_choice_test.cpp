// The ending choices as functions of the tables and the sister's state: the work ending's
// counting and its ties, the marriage score, the total result's schedule with its bounded
// redraw, and the reward message of the new life.
#include "story/EndingChoice.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "support/GameWorld.h"

namespace {

using EndingClass = EndingRecordTypes::EndingClass;
using Pair = EndingRecordTypes::EndingScheduleStatData;
using json = nlohmann::json;

// A row left at its defaults still counts two conditions, both met, so a case adds only the
// condition it is about.
std::shared_ptr<EndingClass> Row(std::string name) {
  auto row = std::make_shared<EndingClass>();
  row->endingName = std::move(name);
  return row;
}

// "43" that never survives the counting, so it shows up only as the fallback.
std::shared_ptr<EndingClass> FallbackOnly() {
  auto row = Row("43");
  // No case sets the gold above 500, so this condition stays unmet and the row cannot win by
  // counting.
  row->requireGold = 1'000'000;
  return row;
}

// The member pointer picks which statistic gets the bound, so one helper serves whatever statistic
// a case needs. The first number of the pair is the least value wanted, the second the upper
// bound.
std::shared_ptr<EndingClass> WithStat(std::string name, Pair EndingRecordTypes::EndingStatClass::*stat, Pair bound) {
  auto row = Row(std::move(name));
  (*row->requireStatClass).*stat = bound;
  return row;
}

// The members are public because the helpers Gold and ScheduleAt and the lambdas in the case list
// reach into the fixture from outside the class.
class WorkEndingChoice : public ::testing::Test {
 public:
  // Must be declared before dm: members are initialised in declaration order, and dm is bound to
  // an object that the world holds.
  tavix::test::GameWorld world;
  DataManager& dm = *world.dm;
  StatRecordTypes::PlayerStatClass stat;

  void Table(std::vector<std::shared_ptr<EndingClass>> rows) { dm.WorkEndingClasses = std::move(rows); }
  // Adds a new inventory entry on each call and does not merge counts, so a case calls it once per
  // item id.
  void Own(int itemId, int count) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = itemId;
    item->itemCount = count;
    dm.PlayerInventoryItemClass.push_back(item);
  }
  // The endings chosen over many seeds.
  std::set<std::string> Outcomes(int seeds = 32) {
    std::set<std::string> names;
    for (int seed = 1; seed <= seeds; ++seed) {
      // A fresh generator per seed keeps the runs repeatable. One name in the resulting set means
      // no seed led elsewhere; two names mean that the draw really reaches both rows.
      pf::Random random(seed);
      auto result = ending_choice::ChooseWorkEnding(dm, stat, random);
      // A null work ending is recorded under a name of its own, so a case can expect "no ending"
      // in the same way as it expects a row.
      names.insert(result.workEnding ? result.workEnding->endingName : "<none>");
    }
    return names;
  }
};

struct WorkCase {
  const char* name;
  // Receives the fixture itself, so a case may change the table, the inventory, the statistics and
  // the data manager before the choice is made.
  std::function<void(WorkEndingChoice&)> setUp;
  std::set<std::string> expected;
};

// WorkEndingChoice already derives from testing::Test, so only the parameter interface is added
// here; TestWithParam would bring in a second Test base.
class WorkEndingTable : public WorkEndingChoice, public ::testing::WithParamInterface<WorkCase> {};

TEST_P(WorkEndingTable, ChoosesByCountingThenTies) {
  GetParam().setUp(*this);
  // Compares whole sets: a name too many fails as surely as a name that never came up.
  EXPECT_EQ(Outcomes(), GetParam().expected);
}

using S = EndingRecordTypes::EndingStatClass;

// The sign of the requirement gives its direction. 500 asks for at least 500, so 500 meets it and
// 499 does not; -500 asks for less than 500, so 499 meets it and 500 does not.
WorkEndingChoice& Gold(WorkEndingChoice& t, int required, int gold) {
  auto row = Row("G");
  row->requireGold = required;
  t.Table({FallbackOnly(), row});
  t.dm.Gold = gold;
  return t;
}

void ScheduleAt(WorkEndingChoice& t, int count) {
  auto row = Row("S");
  // The schedule is named by a string that has to match a counter of PlayerClass, here the Fight
  // counter set below. With the pair {10, 20} a count of 3 meets the condition and 21 does not.
  row->RequireEndingClasses->push_back({"Fight", Pair{10, 20}});
  t.Table({FallbackOnly(), row});
  t.dm.PlayerClass->Fight = count;
}

// The fallback row stands in most tables so that a rejected row shows up as "43" and not as an
// empty result. The last argument turns the case name into the test name, so names may hold only
// letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkEndingTable,
    ::testing::Values(
        WorkCase{"gold_500_met_at_500", [](auto& t) { Gold(t, 500, 500); }, {"G"}},
        WorkCase{"gold_500_missed_at_499", [](auto& t) { Gold(t, 500, 499); }, {"43"}},
        WorkCase{"gold_minus_500_met_at_499", [](auto& t) { Gold(t, -500, 499); }, {"G"}},
        WorkCase{"gold_minus_500_missed_at_500", [](auto& t) { Gold(t, -500, 500); }, {"43"}},
        WorkCase{"schedule_upper_10_lower_20_met_at_3", [](auto& t) { ScheduleAt(t, 3); }, {"S"}},
        WorkCase{"schedule_upper_10_lower_20_missed_at_21", [](auto& t) { ScheduleAt(t, 21); }, {"43"}},
        WorkCase{"schedule_naming_no_counter_is_unmet",
                 [](auto& t) {
                   auto row = Row("S");
                   // An unknown name must count as unmet rather than be skipped: if it were
                   // skipped, S would be left without conditions and could be chosen.
                   row->RequireEndingClasses->push_back({"NoSuchSchedule", Pair{}});
                   t.Table({FallbackOnly(), row});
                 },
                 {"43"}},
        WorkCase{"statistic_both_bounds_met_at_150_drops_the_row",
                 [](auto& t) {
                   // 150 lies between 100 and 200, so both bounds hold, and that takes the row out
                   // of the choice altogether. Compare the next case, where 250 passes the first
                   // bound and exceeds the second, and the row stays in.
                   t.Table({FallbackOnly(), WithStat("X", &S::Int, Pair{100, 200})});
                   t.stat.Int = 150;
                 },
                 {"43"}},
        WorkCase{"statistic_only_at_least_met_at_250_survives",
                 [](auto& t) {
                   t.Table({FallbackOnly(), WithStat("X", &S::Int, Pair{100, 200})});
                   t.stat.Int = 250;
                 },
                 {"X"}},
        WorkCase{"runaway_and_illness_never_chosen",
                 [](auto& t) {
                   // Row 41 has its item in the inventory and would win by the item shortcut; row
                   // 42 has no conditions and would survive the counting. Both routes therefore
                   // have to leave these two names out.
                   auto runaway = Row("41");
                   runaway->RequireEndingItemListClasses->push_back({7, 1});
                   t.Own(7, 1);
                   t.Table({runaway, Row("42"), FallbackOnly()});
                 },
                 {"43"}},
        WorkCase{"row_43_chosen_by_counting",
                 [](auto& t) {
                   // X has no conditions and could be chosen itself, so here 43 wins against a
                   // rival as an ordinary row and not as the fallback.
                   auto row = Row("43");
                   row->requireGold = 100;
                   t.dm.Gold = 100;
                   t.Table({Row("X"), row});
                 },
                 {"43"}},
        WorkCase{"without_row_43_nothing",
                 [](auto& t) {
                   // X is not met and there is no row 43 to fall back on, so the choice returns a
                   // null work ending. Callers have to check for it.
                   auto row = Row("X");
                   row->requireGold = 100;
                   t.Table({row});
                 },
                 {"<none>"}},
        WorkCase{"owned_items_win_over_counting_whatever_else_they_require",
                 [](auto& t) {
                   // A needs two of item 7 and three are owned, so the count is a minimum. Its
                   // gold condition is far out of reach, yet A is still drawn, because owned items
                   // decide before the counting starts.
                   auto a = Row("A");
                   a->RequireEndingItemListClasses->push_back({7, 2});
                   a->requireGold = 1'000'000;
                   auto b = Row("B");
                   b->RequireEndingItemListClasses->push_back({8, 1});
                   // C would survive the counting, so its absence from the expected names shows
                   // that the shortcut shuts counted rows out.
                   auto counted = WithStat("C", &S::Int, Pair{0, std::nullopt});
                   t.Own(7, 3);
                   t.Own(8, 1);
                   t.Table({counted, a, b, FallbackOnly()});
                 },
                 {"A", "B"}},
        WorkCase{"twelve_counted_conditions_beat_eleven",
                 [](auto& t) {
                   // The names are the totals: ten statistics plus the two conditions that any
                   // plain row counts make 12, nine plus two make 11.
                   auto twelve = Row("12");
                   auto eleven = Row("11");
                   Pair S::*stats[] = {&S::Health, &S::Strength, &S::Int,      &S::Elegance, &S::Allure,
                                       &S::Morality, &S::Faith,  &S::Artistic, &S::Sensibility, &S::Sociability};
                   for (int i = 0; i < 10; ++i) {
                     (*twelve->requireStatClass).*stats[i] = Pair{0, std::nullopt};
                     // The tenth statistic goes to the first row alone; apart from that the two
                     // rows are the same, so nothing but the number of conditions can decide.
                     if (i < 9) (*eleven->requireStatClass).*stats[i] = Pair{0, std::nullopt};
                   }
                   t.Table({eleven, twelve, FallbackOnly()});
                 },
                 {"12"}},
        WorkCase{"more_events_win_a_tie",
                 [](auto& t) {
                   auto events = Row("E");
                   events->requireClearEventId->push_back(5);
                   // E's event has to be in the story's list of cleared events, or E would fail
                   // its own condition instead of competing with N.
                   auto cleared = std::make_shared<PlayerRecordTypes::MainEventClass>();
                   cleared->eventId = 5;
                   t.dm.eventData->eventClasses.push_back(cleared);
                   t.Table({Row("N"), events, FallbackOnly()});
                 },
                 {"E"}},
        WorkCase{"larger_distance_wins_a_tie",
                 [](auto& t) {
                   // Both rows meet the same number of conditions. Near is passed by 100 - 50 = 50
                   // and Far by 100 - 10 = 90, so Far wins.
                   t.stat.Int = 100;
                   t.Table({WithStat("Near", &S::Int, Pair{50, std::nullopt}),
                            WithStat("Far", &S::Int, Pair{10, std::nullopt}), FallbackOnly()});
                 },
                 {"Far"}},
        WorkCase{"equal_rows_drawn_either_way", [](auto& t) { t.Table({Row("A"), Row("B"), FallbackOnly()}); },
                 {"A", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ConditionPercent is a fraction, not a number out of a hundred: 2 met of 2 required gives 1.0.
TEST_F(WorkEndingChoice, ARowWithoutConditionsCountsTwoAndLeavesTheTableUntouched) {
  auto row = Row("X");
  Table({row, FallbackOnly()});
  pf::Random random(3);
  auto result = ending_choice::ChooseWorkEnding(dm, stat, random);
  ASSERT_TRUE(result.workEnding);
  EXPECT_EQ(result.workEnding->Require_ConditionCount, 2);
  EXPECT_EQ(result.workEnding->Player_ConditionCount, 2);
  EXPECT_EQ(result.workEnding->ConditionPercent, 1.0f);
  // Counting on copies lets the same table be used for another choice without old counts in it.
  EXPECT_EQ(row->Require_ConditionCount, 0) << "counted on copies";
  EXPECT_NE(result.workEnding.get(), row.get());
  EXPECT_FALSE(result.possibleAll) << "only the item shortcut names several";
}

TEST_F(WorkEndingChoice, TheItemShortcutNamesEveryRowItDecidedAmong) {
  auto a = Row("A");
  a->RequireEndingItemListClasses->push_back({7, 1});
  auto b = Row("B");
  b->RequireEndingItemListClasses->push_back({7, 1});
  Own(7, 1);
  // X stands between the two item rows, so finding B at index 1 shows that the list holds the
  // matching rows alone, in table order.
  Table({a, Row("X"), b});
  pf::Random random(1);
  auto result = ending_choice::ChooseWorkEnding(dm, stat, random);
  // The list is held by pointer and is null when the shortcut was not taken, so it is checked
  // before it is read.
  ASSERT_TRUE(result.possibleAll);
  ASSERT_EQ(result.possibleAll->size(), 2u);
  EXPECT_EQ((*result.possibleAll)[0]->endingName, "A");
  EXPECT_EQ((*result.possibleAll)[1]->endingName, "B");
}

// ---- marriage ----

class MarriageChoice : public ::testing::Test {
 protected:
  tavix::test::GameWorld world;
  DataManager& dm = *world.dm;
  EndingClass work;

  // Events 1, 2 and 3 are put in three places, the first map, the story and the second map, so
  // that a score tells which places were searched.
  MarriageChoice() {
    // Without this flag no suitor is considered at all; the last marriage test switches it off.
    work.possiableMarriageCheck = true;
    auto first = std::make_shared<PlayerRecordTypes::battleMapClass>();
    auto second = std::make_shared<PlayerRecordTypes::battleMapClass>();
    first->battleEventClasses.push_back(Event(1));
    second->battleEventClasses.push_back(Event(3));
    dm.battleMapData->battleMapClasses = {first, second};
    dm.eventData->eventClasses = {Event(2)};
  }
  static std::shared_ptr<PlayerRecordTypes::MainEventClass> Event(int id) {
    auto e = std::make_shared<PlayerRecordTypes::MainEventClass>();
    e->eventId = id;
    return e;
  }
  static std::shared_ptr<EndingRecordTypes::MarriageEndingClass> Suitor(std::string npc, std::string schedule,
                                                                        std::vector<int> events) {
    auto row = std::make_shared<EndingRecordTypes::MarriageEndingClass>();
    row->npcEnglishName = std::move(npc);
    row->eventScheduleName = std::move(schedule);
    *row->eventNum = std::move(events);
    return row;
  }
  // The seed matters only when suitors tie. The rows are scored in place, so a test can read
  // totalMarriageScore from its own row afterwards.
  ending_choice::MarriageResult Choose(int seed = 1) {
    pf::Random random(seed);
    return ending_choice::ChooseMarriageEnding(dm, work, random);
  }
};

TEST_F(MarriageChoice, ScoresSuitorScheduleAndEventsOfTheFirstMapAndTheStory) {
  dm.PlayerSocial->Tianya = 7;
  dm.PlayerClass->Theology = 25;
  auto tianya = Suitor("Tianya", "Theology", {1, 2, 3});  // 3 is cleared on the second map only
  dm.MarriageEndingClasses = {tianya};
  auto result = Choose();
  // The social value 7 counts tenfold and gives 70, 25 / 10 gives 2, and events 1 and 2 give 60
  // together, 132 in all.
  EXPECT_EQ(tianya->totalMarriageScore, 70 + 2 + 60);
  EXPECT_EQ(result.marriage, tianya) << "the row itself";
  EXPECT_TRUE(result.waits);
}

TEST_F(MarriageChoice, ScheduleCountersAddATenthTruncated) {
  for (auto [count, score] : {std::pair{9, 0}, {19, 1}}) {
    dm.PlayerClass->Art = count;
    auto row = Suitor("", "Art", {});
    dm.MarriageEndingClasses = {row};
    // Called for its effect on the row; the chosen marriage does not matter here. 9 / 10 truncates
    // to 0 and 19 / 10 to 1.
    Choose();
    EXPECT_EQ(row->totalMarriageScore, score) << count;
  }
}

TEST_F(MarriageChoice, TheHighestScoreWinsAndTiesAreDrawn) {
  // Both suitors score 2 * 10 = 20, which puts them level at the top and leaves the decision to
  // the draw.
  dm.PlayerSocial->Tianya = 2;
  dm.PlayerSocial->Goldman = 2;
  auto tianya = Suitor("Tianya", "", {});
  auto goldman = Suitor("Goldman", "", {});
  dm.MarriageEndingClasses = {Suitor("White", "", {}), tianya, goldman};
  std::set<EndingRecordTypes::MarriageEndingClass*> chosen;
  for (int seed = 1; seed <= 32; ++seed) chosen.insert(Choose(seed).marriage.get());
  EXPECT_EQ(chosen, (std::set<EndingRecordTypes::MarriageEndingClass*>{tianya.get(), goldman.get()}));
}

TEST_F(MarriageChoice, AnUnknownSuitorEndsTheChoiceWithoutMarriageOrPause) {
  dm.PlayerSocial->Tianya = 3;
  auto tianya = Suitor("Tianya", "", {});
  auto stranger = Suitor("NoSuchNpc", "", {});
  auto after = Suitor("Goldman", "", {});
  // A value that scoring would overwrite, so it still being there proves that the row was never
  // reached.
  after->totalMarriageScore = -1;
  dm.MarriageEndingClasses = {tianya, stranger, after};
  auto result = Choose();
  EXPECT_FALSE(result.marriage);
  EXPECT_FALSE(result.waits);
  EXPECT_EQ(tianya->totalMarriageScore, 30) << "rows scored before keep their scores";
  EXPECT_EQ(after->totalMarriageScore, -1) << "rows after it are not scored";
}

TEST_F(MarriageChoice, AWorkEndingWithoutMarriageChoosesNoneAndDoesNotWait) {
  work.possiableMarriageCheck = false;
  // A known suitor is in the table, so the empty result can come only from the work ending's flag.
  dm.MarriageEndingClasses = {Suitor("Tianya", "", {})};
  auto result = Choose();
  EXPECT_FALSE(result.marriage);
  EXPECT_FALSE(result.waits);
}

// ---- the total result's schedule ----

class ScheduleChoice : public ::testing::Test {
 protected:
  tavix::test::GameWorld world;
  DataManager& dm = *world.dm;

  // Gives a schedule its skeleton name; whether it also has lines is decided separately by the
  // rows that Lines adds.
  void Schedule(std::string name, std::string skeleton) {
    auto row = std::make_shared<TableRecordTypes::balanceScheduleData>();
    row->ScheduleEnglishName = std::move(name);
    row->ScheduleSkeletonData = std::move(skeleton);
    dm.BalanceScheduleDatas.push_back(row);
  }
  void Lines(std::string schedule, int skeletonId) {
    auto row = std::make_shared<EndingRecordTypes::SkeletonAndTextIdClass>();
    row->scheduleName = std::move(schedule);
    row->SkeletonId = skeletonId;
    dm.SkeletonAndTextIDClasses.push_back(row);
  }
};

TEST_F(ScheduleChoice, DrawsAmongTheMostFrequentSchedulesThatHaveLines) {
  dm.PlayerClass->Fight = 5;
  dm.PlayerClass->Art = 5;
  dm.PlayerClass->Theology = 2;
  Schedule("Fight", "schedule_1");
  Schedule("Art", "schedule_3");
  Schedule("Theology", "schedule_2");
  Lines("Theology", 1);
  Lines("Art", 2);
  // Fight and Art tie at 5. A seed that draws Fight first finds no lines and has to draw again, so
  // Art comes out after one or two draws.
  for (int seed = 1; seed <= 16; ++seed) {
    pf::Random random(seed);
    auto result = ending_choice::ChooseTotalResultSchedule(dm, random);
    ASSERT_TRUE(result.textRow) << seed;
    EXPECT_EQ(result.textRow->scheduleName, "Art") << "Fight has no lines; Theology is not the most frequent";
    EXPECT_EQ(result.schedule->ScheduleSkeletonData, "schedule_3");
    EXPECT_LE(result.draws, 2);
  }
}

TEST_F(ScheduleChoice, TheRedrawEndsWhenNoTiedScheduleHasLines) {
  dm.PlayerClass->Fight = 5;
  dm.PlayerClass->Art = 5;
  Schedule("Fight", "schedule_1");
  Schedule("Art", "schedule_3");
  // Theology has lines but its counter is not raised here, so the choice must give up rather than
  // settle for a less frequent schedule.
  Lines("Theology", 1);
  pf::Random random(1);
  auto result = ending_choice::ChooseTotalResultSchedule(dm, random);
  EXPECT_FALSE(result.textRow);
  EXPECT_EQ(result.draws, 2) << "each tied schedule tried once";
}

TEST_F(ScheduleChoice, TheLinesAreTheRowOfTheFoundSkeletonId) {
  dm.PlayerClass->Fight = 5;
  Schedule("Fight", "schedule_1");
  Lines("Other", 4);
  // The lookup goes from the name Fight to skeleton id 4 and from there to the first row with id
  // 4, which is Other. Skeleton ids should therefore be unique if a schedule is to get its own
  // lines.
  Lines("Fight", 4);
  pf::Random random(1);
  auto result = ending_choice::ChooseTotalResultSchedule(dm, random);
  ASSERT_TRUE(result.textRow);
  EXPECT_EQ(result.textRow->scheduleName, "Other") << "the first row with that skeleton id";
}

// ---- the new life's message ----

struct MessageCase {
  const char* name;
  json data;
  std::string expected;
};

class RewardMessage : public ::testing::TestWithParam<MessageCase> {
 protected:
  tavix::test::GameWorld world;
  RewardMessage() {
    // Short texts that show which template was used: E takes the ending's name, B the list of
    // bonuses and T the total.
    for (auto [id, text] : {std::pair{"65375", "E:{0}"}, {"65374", "B:{0};"}, {"65376", "T:{0}"}, {"65377", "!again"},
                            {"1", "boost"}, {"65356", "monthly"}, {"78", "kept"}})
      world.dm->LocalizingDictionary[id] = text;
  }
};

TEST_P(RewardMessage, ListsTheBonusesInOrderAndAddsThemToTheTotal) {
  EXPECT_EQ(ending_choice::RewardMessage(GetParam().data, "Knight"), GetParam().expected);
}

// This label is fixed text, while the other three wrap entries of the dictionary; the colours tell
// the four bonuses apart.
const std::string kEvent = "<color=#D2A139>GAME EVENT</color>";
const std::string kBoost = "<color=red>boost</color>";
const std::string kMonthly = "<color=blue>monthly</color>";
const std::string kKept = "<color=yellow>kept</color>";

// The total is the base reward plus the positive bonuses: 100 + 5 + 6 + 7 + 8 = 126 with all four.
// A bonus of -5 is neither listed nor subtracted, and without a base reward 0 + 6 gives 6. The
// order of the list is fixed by the message and does not follow the order of the keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardMessage,
    ::testing::Values(
        MessageCase{"no_bonus", {{"ENDING_GOODS_RESULT", 100}}, "E:Knight\r\nT:100"},
        MessageCase{"game_event_alone",
                    {{"ENDING_GOODS_RESULT", 100}, {"ENDING_GAME_EVENT_RESULT", 5}},
                    "E:Knight\r\nB:" + kEvent + ";T:105"},
        MessageCase{"booster_alone",
                    {{"ENDING_GOODS_RESULT", 100}, {"ENDING_BOOSTER_RESULT", 6}},
                    "E:Knight\r\nB:" + kBoost + ";T:106"},
        MessageCase{"monthly_package_alone",
                    {{"ENDING_GOODS_RESULT", 100}, {"ENDING_MONTHLY_PACKAGE_BOOSTER_RESULT", 7}},
                    "E:Knight\r\nB:" + kMonthly + ";T:107"},
        MessageCase{"maintained_package_alone",
                    {{"ENDING_GOODS_RESULT", 100}, {"ENDING_MAINTAIN_PACKAGE_BOOSTER_RESULT", 8}},
                    "E:Knight\r\nB:" + kKept + ";T:108"},
        MessageCase{"all_four_in_order",
                    {{"ENDING_MAINTAIN_PACKAGE_BOOSTER_RESULT", 8},
                     {"ENDING_MONTHLY_PACKAGE_BOOSTER_RESULT", 7},
                     {"ENDING_BOOSTER_RESULT", 6},
                     {"ENDING_GAME_EVENT_RESULT", 5},
                     {"ENDING_GOODS_RESULT", 100}},
                    "E:Knight\r\nB:" + kEvent + "," + kBoost + "," + kMonthly + "," + kKept + ";T:126"},
        MessageCase{"values_zero_or_less_add_nothing",
                    {{"ENDING_GOODS_RESULT", 100}, {"ENDING_BOOSTER_RESULT", 0}, {"ENDING_GAME_EVENT_RESULT", -5}},
                    "E:Knight\r\nT:100"},
        MessageCase{"seen_before",
                    {{"ENDING_GOODS_RESULT", 100}, {"ALREADY_ENDING_SHOWING", true}},
                    "E:Knight\r\nT:100!again"},
        MessageCase{"no_base_reward_counts_0", {{"ENDING_BOOSTER_RESULT", 6}}, "E:Knight\r\nB:" + kBoost + ";T:6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LifeNumber, OnePlusEveryEndingReached) {
  tavix::test::GameWorld world;
  EXPECT_EQ(ending_choice::LifeNumber(*world.dm), 1);
  // The times each ending was reached are added up, not the number of different endings: 1 + 2 + 3
  // = 6.
  for (auto [name, count] : {std::pair{"43", 2}, {"45", 3}}) {
    auto ending = std::make_shared<PlayerRecordTypes::PlayerEndingData>();
    ending->EndingName = name;
    ending->EndingCount = count;
    world.dm->PlayerEnding->PlayerEndingDatas.push_back(ending);
  }
  EXPECT_EQ(ending_choice::LifeNumber(*world.dm), 6);
}

}  // namespace
