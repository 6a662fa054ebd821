// The learn/work and rest panels in a home scene: a month of three real periods played from the
// planner's start button to the month end, and the money check's three ways.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "home/GameManger.h"
#include "home/HomeMonthCycle.h"
#include "home/MainManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "schedule/LWprefab.h"
#include "schedule/Schedule_.h"
#include "schedule/ScheduleResult_Cell.h"
#include "schedule/VRest.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "home/support/MonthRun.h"
#include "support/GameWorld.h"

namespace {

using Row = DataManager::balanceScheduleData;

// Tests pass equal bounds to make the daily change certain.
std::shared_ptr<DataManager::ScheduleCoreData> Stat(const char* name, int lo, int hi) {
  auto row = std::make_shared<DataManager::ScheduleCoreData>();
  row->STAT_NAME = name;
  row->MIN_VALUE = lo;
  row->MAX_VALUE = hi;
  return row;
}

// `kind` decides which panel plays the period, or that none does. `money` counts for each day of
// learning and work, but once for a whole rest or travel period.
std::shared_ptr<Row> Schedule(const char* kind, const char* english, const char* name, int money,
                              std::vector<std::shared_ptr<DataManager::ScheduleCoreData>> stats) {
  return tavix::test::PlannerRow(kind, english, name, money, std::move(stats));
}

// A fake rewarded-video service: grants, or reports the video closed, as told.
struct FakeAds : RewardedAdListener {
  // Either callback runs inside the call itself, so the panel gets its answer before
  // ShowRewardedVideo returns.
  enum class Outcome { Grant, Close } outcome = Outcome::Grant;
  std::vector<std::string> names;
  // This form has no callback for a closed video, so a caller using it hears nothing in that case.
  void ShowRewardedVideo(const std::string& name, std::function<void()> onGranted) override {
    ShowRewardedVideo(name, std::move(onGranted), nullptr);
  }
  void ShowRewardedVideo(const std::string& name, std::function<void()> onGranted,
                         std::function<void()> onNotGranted) override {
    // Noted before the outcome is known, so closed videos are counted as well as granted ones.
    names.push_back(name);
    if (outcome == Outcome::Grant) {
      if (onGranted) onGranted();
    } else if (onNotGranted) {
      onNotGranted();
    }
  }
};

class PeriodPanels : public ::testing::Test {
 protected:
  tavix::test::GameWorld w{{.scene = "TitleScene"}};
  DataManager& dm = *w.dm;
  MainManager* main = nullptr;
  bool monthEnded = false;
  FakeAds ads;

  void SetUp() override {
    main = &tavix::test::PrepareMonthRun(w);
    // The month end shows its advertisement as its last step, which makes this the signal that
    // everything before it has run.
    w.ads().onInterstitial = [this] { monthEnded = true; };
    dm.Year = 1230;
    dm.Age = 13;
    // The day after February 28 is March 1, so the three periods fill exactly one month of 31
    // days: 10, 10 and 11.
    dm.Month = 2;
    dm.Day = 28;
    dm.MaxAbilityCount = 2000;
    dm.PlayerStat->Morality = 40;
    dm.PlayerStat->Character = 40;
    // One day takes one second, the scale behind the waiting times in the tests.
    dm.normalSpeedTime = 1;
    dm.Gold = 1000;
    w.scenes().LoadScene(GameManger::kSceneName);
    w.Frames(3);
    ServerManager::Instance()->screens.rewardedAd.Set(&ads);
    // Loading the home scene puts its own manager in place, so the pointer from the preparation is
    // replaced.
    main = MainManager::instance();
  }
  void TearDown() override {
    // The slot holds a pointer to a member of this fixture and must not outlive it.
    ServerManager::Instance()->screens.rewardedAd.Set(nullptr);
    // Delivers late replies while the scene still exists.
    for (int i = 0; i < 4; ++i) {
      w.http().Deliver();
      w.Frames(2);
    }
    ServerAPIController::serverUrl.clear();
  }

  std::vector<std::shared_ptr<Row>> plan;
  // The planner works from the data manager's table, so the rows go there as well as into the
  // fixture's own copy.
  void Plan(const std::vector<std::shared_ptr<Row>>& rows) {
    dm.BalanceScheduleDatas = rows;
    plan = rows;
  }
  // The planner opened, the three periods chosen, its start button.
  bool Start() {
    // The planner is closed at this point, so the search has to include inactive objects.
    Schedule_* planner = pf::FindFirst<Schedule_>(true);
    if (!planner) return false;
    planner->gameObject().SetActive(true);
    // Gives the opened planner a frame to set itself up before the choices are made.
    w.Frames(1);
    for (int i = 0; i < static_cast<int>(plan.size()); ++i) planner->Choose(i, plan[i]);
    planner->StartClick();
    // The action flag tells whether the planner accepted the plan and began the month.
    return ExtensionMethods::_isAction;
  }
  // Also finds the panel while it is hidden, as it is after the month. A result that is not null
  // therefore does not mean that a period is playing.
  LWprefab* Panel() { return pf::FindFirst<LWprefab>(true); }
  // The plan handed to the home scene's period player (the month end then runs at period 3) as the planner's start
  // does, without the planner's own rules on what may be chosen.
  void PlayPlan() {
    // Fills both the current plan and the copy of the last one, as the start button would.
    for (int i = 0; i < static_cast<int>(plan.size()); ++i) {
      dm.WorkScheduleScheduleList[i].BalanceScheduleData = plan[i];
      dm.WorkScheduleSaveLastScheduleList[i].BalanceScheduleData = plan[i];
    }
    ExtensionMethods::_isAction = true;
    // Registered before the first period starts, so that the month end is in place when the third
    // one is over.
    MainManager::instance()->RegisterScheduleEndAction();
    MainManager::instance()->PlayAnim(0);
  }
};

TEST_F(PeriodPanels, AMonthOfThreeRealPeriodsPlaysFromTheStartButtonToTheMonthEnd) {
  w.engine().random().Seed(3);
  dm.SCHEDULE_SUCCESS_BONUS_PERCENT = 100;  // every day succeeds
  Plan({Schedule("배우기", "Theology", "92001", -50, {Stat("Faith", 2, 2), Stat("Stress", 1, 1)}),
        Schedule("일하기", "Cafee", "92005", 40, {Stat("HouseKeeping", 1, 1)}),
        Schedule("요양", "Rest", "92007", -30, {Stat("Stress", -1, -1), Stat("Health", 1, 1)})});
  dm.PlayerStat->Stress = 50;
  ASSERT_TRUE(Start());
  ASSERT_TRUE(w.RunUntil([&] { return monthEnded; }, 200)) << "the month end shows its advertisement last";
  w.Frames(1);
  EXPECT_EQ(dm.Month, 3);
  EXPECT_EQ(dm.Day, 31) << "10 + 10 + 11 days of March";
  // Learning costs 50 on each of 10 days and work earns 40 on each of 10, while the rest period
  // takes its 30 once. That leaves 1000 - 500 + 400 - 30 = 870.
  EXPECT_EQ(dm.Gold, 1000 - 500 + 400 - 30);
  EXPECT_EQ(dm.PlayerStat->Faith, 20);
  EXPECT_EQ(dm.PlayerStat->HouseKeeping, 10);
  EXPECT_EQ(dm.PlayerStat->Health, 11);
  // The ten learning days add 1 each and the eleven rest days remove 1 each, which gives 49.
  EXPECT_EQ(dm.PlayerStat->Stress, 50 + 10 - 11);
  EXPECT_EQ(dm.PlayerClass->Theology, 1);
  EXPECT_EQ(dm.PlayerClass->Cafee, 1);
  // Plays are counted by kind, one for the learning period and one for the work period.
  EXPECT_EQ(dm.PlayerPlay->C_Learning, 1);
  EXPECT_EQ(dm.PlayerPlay->C_Work, 1);
  EXPECT_TRUE(dm.playerBattleGetItem->PurchaseItem.empty()) << "no drops configured, no mixed item";
  EXPECT_FALSE(ExtensionMethods::_isAction);
  // The rest panel is gone after its period, while the learn/work panel stays in the scene and is
  // only hidden.
  EXPECT_EQ(pf::FindObject("Work"), nullptr);
  ASSERT_TRUE(Panel());
  EXPECT_FALSE(Panel()->gameObject().activeSelf());
}

// A period of a kind nothing plays is skipped, but its ten days pass all the same.
TEST_F(PeriodPanels, ASkippedPeriodStillPassesItsDays) {
  dm.SCHEDULE_SUCCESS_BONUS_PERCENT = 100;
  Plan({Schedule("모름", "Theology", "92001", 0, {}), Schedule("일하기", "Cafee", "92005", 0, {}),
        Schedule("일하기", "Cafee", "92005", 0, {})});
  // Started directly, because this plan is about the period player and not about what the planner
  // accepts.
  PlayPlan();
  // No frame has run since the plan was handed over, so the skipped days pass within the call
  // itself.
  EXPECT_EQ(dm.Month, 3);
  EXPECT_EQ(dm.Day, 11) << "the skipped period's ten days have passed: the next one is on its first day";
  w.RunUntil([&] { return dm.Day == 31; }, 200);
  EXPECT_EQ(dm.Month, 3);
  EXPECT_EQ(dm.Day, 31) << "10 skipped + 10 + 11 days of March";
}

// A rest day shows a row for each statistic it changed, under that statistic's own label and
// with its own change.
TEST_F(PeriodPanels, ARestDayShowsEachChangeUnderItsOwnLabel) {
  w.Texts({{"Stress", "Stress"}, {"Health", "Health"}});
  Plan({Schedule("요양", "Rest", "92007", 0, {Stat("Stress", -4, -4), Stat("Health", 2, 2)}),
        Schedule("일하기", "Cafee", "92005", 0, {}), Schedule("일하기", "Cafee", "92005", 0, {})});
  PlayPlan();
  ASSERT_TRUE(w.RunUntil([&] { return pf::FindFirst<VRest>() != nullptr; }, 50));
  VRest* rest = pf::FindFirst<VRest>();
  std::map<std::string, std::pair<std::string, std::string>> rows;  // cell: label, change
  // Collects the rows anew on each pass and stops at the first one that has any, so both changes
  // must be showing at the same moment.
  ASSERT_TRUE(w.RunUntil(
      [&] {
        rows.clear();
        // The list can hold empty references, hidden cells and cells without a value yet; none of
        // them is a row on the screen.
        for (auto& cell : rest->createEffectPrefab)
          if (cell && cell->gameObject().activeSelf() && !cell->UPGRADE_STAT_VALUE->text().empty())
            rows[cell->gameObject().name] = {cell->STAT_TITLE_TEXT->text(), cell->UPGRADE_STAT_VALUE->text()};
        return !rows.empty();
      },
      100));
  using Row = std::pair<std::string, std::string>;
  // The map orders its entries by cell name, so the order in which the rows were made does not
  // matter.
  EXPECT_EQ(rows, (std::map<std::string, Row>{{"Health", {"Health", "+2"}}, {"Stress", {"Stress", "-4"}}}));
}

// Each free-time day draws the pose first, then the place: with a seed whose two orders place
// her differently, she stands where the second draw says.
TEST_F(PeriodPanels, AFreeTimeDayDrawsThePoseBeforeThePlace) {
  Plan({Schedule("자유시간", "Free", "92010", 0, {}), Schedule("일하기", "Cafee", "92005", 0, {}),
        Schedule("일하기", "Cafee", "92005", 0, {})});
  PlayPlan();
  ASSERT_TRUE(w.RunUntil([&] { return pf::FindFirst<VRest>() != nullptr; }, 50));
  VRest* rest = pf::FindFirst<VRest>();
  std::uint64_t seed = 1;
  int place = 0;
  // Looks for a seed where drawing the place first would give another place. With a seed on which
  // both orders agree, the test would pass whichever order the panel uses.
  for (;; ++seed) {
    pf::Random poseFirst(seed), placeFirst(seed);
    // The pose itself does not matter here; the draw only moves the generator on, as the panel's
    // own first draw does.
    poseFirst.RangeInclusive(1, 3);
    place = poseFirst.RangeInclusive(0, 2);
    if (placeFirst.RangeInclusive(0, 2) != place) break;
  }
  // Seeded only once the rest panel exists, so that draws made on the way there do not use up the
  // sequence.
  w.engine().random().Seed(seed);
  ASSERT_TRUE(w.RunUntil([&] { return rest->PlayCount >= 2; }, 50));
  EXPECT_EQ(rest->Char->transform().localPosition, rest->Vacation_pos[place]->transform().localPosition)
      << "seed " << seed;
}

// A learning or work period draws its mixed item first, then its relics' gold: with a seed whose
// two orders differ, the period holds what the mixed-item-first order says.
TEST_F(PeriodPanels, APeriodDrawsItsMixedItemBeforeItsRelicGold) {
  auto row = Schedule("배우기", "Theology", "92001", 0, {});
  row->MixItemid = 201;
  row->MixItemCount = 1;
  // Fifty percent here and for the relic makes both results open, which is needed to tell the two
  // orders apart.
  row->MixPercentage = 50;
  auto special = std::make_shared<ServerSpecialItem>();
  special->Id = 1002;
  special->ScheduleEnglishName = "Theology";
  // The relic pays only in periods it names, so it has to match the "Theology" row planned below.
  special->scheduleName = {"Theology"};
  special->scheduleTriggerPercent = 50;
  special->Gold = 30;
  dm.serverSpecialItems.Add(special->Id, special);
  auto relic = std::make_shared<ServerBaseItemClass>();
  relic->Id = special->Id;
  relic->ItemType = "SPECIAL_SCHEDULE_ABILITY";
  // The relic has to be worn and not just owned.
  relic->_isEquip = true;
  relic->serverSpecialItem = special;
  dm.PlayerInventoryItemClass.push_back(relic);
  Plan({row, Schedule("일하기", "Cafee", "92005", 0, {}), Schedule("일하기", "Cafee", "92005", 0, {})});

  std::uint64_t seed = 1;
  bool item = false, gold = false;
  // Replays both orders on the same seed. The item is drawn from 1 to 99 and the gold from 1 to
  // 100, and the search ends when swapping them changes at least one of the two results.
  for (;; ++seed) {
    pf::Random itemFirst(seed), goldFirst(seed);
    item = itemFirst.RangeInclusive(1, 99) <= 50;
    gold = itemFirst.RangeInclusive(1, 100) <= 50;
    const bool goldDrawnFirst = goldFirst.RangeInclusive(1, 100) <= 50;
    if ((goldFirst.RangeInclusive(1, 99) <= 50) != item || goldDrawnFirst != gold) break;
  }
  // The draws belong to the start of the period, so the seed must be set before the plan begins.
  w.engine().random().Seed(seed);
  PlayPlan();
  ASSERT_TRUE(w.RunUntil([&] { return Panel() && Panel()->period(); }, 50));
  EXPECT_EQ(Panel()->period()->isGetItem, item) << "seed " << seed;
  EXPECT_EQ(Panel()->period()->bonusSpecialItemGoldAdd, gold ? 30 : 0) << "seed " << seed;
}

// As many failed days as successful ones end the period as a success: its counter and plays rise.
TEST_F(PeriodPanels, APeriodOfAsManyFailuresAsSuccessesSucceeds) {
  dm.SCHEDULE_SUCCESS_BONUS_PERCENT = 100;  // the first five days succeed
  Plan({Schedule("배우기", "Theology", "92001", 0, {}), Schedule("일하기", "Cafee", "92005", 0, {}),
        Schedule("일하기", "Cafee", "92005", 0, {})});
  PlayPlan();
  // Gives the first period only while it is still on the panel, so the counters of a later one are
  // not read by mistake.
  auto counts = [&] {
    LWprefab* panel = Panel();
    return panel && panel->Playindex == 0 && panel->period() ? panel->period() : nullptr;
  };
  // Waits for the fifth day and then changes the bonus between two days, which gives an exact 5 to
  // 5.
  ASSERT_TRUE(w.RunUntil([&] { return counts() && counts()->successCount == 5; }, 100));
  // So low that no draw can lift a day to success.
  dm.SCHEDULE_SUCCESS_BONUS_PERCENT = -1000;  // the last five fail
  ASSERT_TRUE(w.RunUntil([&] { return counts() && counts()->failedCount == 5; }, 100));
  EXPECT_EQ(counts()->successCount, 5);
  // The result is booked when the first period closes, so the counters are read after the panel
  // has gone on to the second.
  ASSERT_TRUE(w.RunUntil([&] { return Panel() && Panel()->Playindex == 1; }, 100));
  EXPECT_EQ(dm.PlayerClass->Theology, 1);
  EXPECT_EQ(dm.PlayerPlay->C_Learning, 1);
}

// The figure stands still at a period's end and moves again in the next one.
TEST_F(PeriodPanels, TheFigureMovesInEveryPeriod) {
  dm.SCHEDULE_SUCCESS_BONUS_PERCENT = 100;
  Plan({Schedule("배우기", "Theology", "92001", 0, {}), Schedule("배우기", "Theology", "92001", 0, {}),
        Schedule("일하기", "Cafee", "92005", 0, {})});
  ASSERT_TRUE(Start());
  // Waits for the second day, when the day animation must be running and not just about to start.
  auto inDaysOf = [&](int index) {
    LWprefab* panel = Panel();
    return panel && panel->Playindex == index && panel->isAlreadyStart && panel->period() &&
           panel->period()->nowPlayCount >= 2;
  };
  for (int index : {0, 1, 2}) {
    ASSERT_TRUE(w.RunUntil([&] { return inDaysOf(index); }, 100)) << "period " << index;
    pf::SkeletonAnimation* figure = Panel()->play.Get();
    ASSERT_NE(figure, nullptr);
    // Both speeds are checked because the figure moves only if neither its own scale nor that of
    // its track is 0.
    EXPECT_GT(figure->timeScale, 0) << "period " << index;
    auto track = figure->GetCurrent(0);
    ASSERT_TRUE(track);
    EXPECT_GT(track->timeScale, 0) << "period " << index;
  }
}

struct MoneyCase {
  const char* name;
  // The first two both press OK and differ in how the video ends.
  enum { OkGranted, OkClosed, Cancel } choice;
  int goldAfter;
  int failedDays;
};

class MoneyCheck : public PeriodPanels, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyCheck, ALearningPeriodThatCannotBePaidAsksFirst) {
  const MoneyCase& c = GetParam();
  dm.SCHEDULE_SUCCESS_BONUS_PERCENT = 100;
  // At 50 a day, 120 pays for two days and leaves 20, so the other eight fail. With a granted
  // video all ten days succeed and the 120 stay untouched.
  dm.Gold = 120;
  Plan({Schedule("배우기", "Theology", "92001", -50, {}), Schedule("일하기", "Cafee", "92005", 0, {}),
        Schedule("일하기", "Cafee", "92005", 0, {})});
  ads.outcome = c.choice == MoneyCase::OkClosed ? FakeAds::Outcome::Close : FakeAds::Outcome::Grant;
  ASSERT_TRUE(Start());
  ASSERT_TRUE(w.RunUntil([&] { return w.Find("Canvas/AndroidCommonPopup") != nullptr; }, 30));
  // The whole period is weighed before its first day: ten days at -50 against the 120 held.
  EXPECT_EQ(Panel()->period()->weekGold, -500);
  ASSERT_TRUE(w.Click(c.choice == MoneyCase::Cancel ? "Canvas/AndroidCommonPopup/Panel/Cancel"
                                                    : "Canvas/AndroidCommonPopup/Panel/OK"));
  // All ten days are over but the period is still on the panel, so its counters can be read before
  // the next one replaces them.
  ASSERT_TRUE(w.RunUntil(
      [&] { return Panel()->period() && Panel()->period()->nowPlayCount == 10 && !Panel()->isAlreadyStart; }, 60));
  EXPECT_EQ(Panel()->period()->failedCount, c.failedDays);
  EXPECT_EQ(dm.Gold, c.goldAfter);
  if (c.choice != MoneyCase::Cancel) {
    // Either way of ending the video follows exactly one request for it, under this name.
    EXPECT_THAT(ads.names, ::testing::ElementsAre("LeaningGold"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, MoneyCheck,
    ::testing::Values(MoneyCase{"OkWithAGrant", MoneyCase::OkGranted, 120, 0},
                      // A closed video plays on as after Cancel: two days paid, eight failed unpaid.
                      MoneyCase{"OkWithAClosedVideo", MoneyCase::OkClosed, 20, 8},
                      MoneyCase{"Cancel", MoneyCase::Cancel, 20, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeriodPanels, ThePeriodsDropsReachTheGainsList) {
  dm.SCHEDULE_SUCCESS_BONUS_PERCENT = 100;
  auto food = std::make_shared<ServerBaseItemClass>();
  food->Id = 201;
  food->name = "food";
  dm.serverBaseItemClasses.Add(201, food);
  auto drop = std::make_shared<DataManager::GameDropItemClass>();
  drop->itemId = 201;
  // Above the full hundred, so the drop is certain and the amounts below can be exact.
  drop->itemDropPercent = 101;
  drop->itemCount = 2;
  dm._scheduleDropItemClasses = {drop};
  Plan({Schedule("일하기", "Cafee", "92005", 40, {}), Schedule("일하기", "Cafee", "92005", 40, {}),
        Schedule("일하기", "Cafee", "92005", 40, {})});
  PlayPlan();
  ASSERT_TRUE(w.RunUntil([&] { return MainManager::instance()->Playint == 3; }, 200));
  ASSERT_EQ(dm.playerBattleGetItem->PurchaseItem.size(), 1u);
  // Each of the three periods brings 2, and they are gathered in one entry of 6 instead of three
  // entries.
  EXPECT_EQ(dm.playerBattleGetItem->PurchaseItem[0]->ItemCount, 6);
  // Work pays by the day: 40 for each of the 31 days.
  EXPECT_EQ(dm.Gold, 1000 + 40 * 31);
}

TEST_F(PeriodPanels, TheThirdPeriodOfFebruaryHasEightDays) {
  // January 31 makes the first played day February 1. The first two periods take 20 days, and 1230
  // is no leap year, so 8 remain.
  dm.Month = 1;
  dm.Day = 31;
  Plan({Schedule("일하기", "Cafee", "92005", 0, {}), Schedule("일하기", "Cafee", "92005", 0, {}),
        Schedule("일하기", "Cafee", "92005", 0, {})});
  PlayPlan();
  ASSERT_TRUE(w.RunUntil([&] { return MainManager::instance()->Playint == 3; }, 200));
  EXPECT_EQ(dm.Month, 2);
  EXPECT_EQ(dm.Day, 28);
}

TEST_F(PeriodPanels, TheStartButtonStartsTheDaysAtOnceAndTheTimerThenDoesNothing) {
  Plan({Schedule("일하기", "Cafee", "92005", 0, {}), Schedule("일하기", "Cafee", "92005", 0, {}),
        Schedule("일하기", "Cafee", "92005", 0, {})});
  PlayPlan();
  w.Frames(2);
  pf::GameObject* start = Panel()->gameObject().Find("StartBox/OK");
  // Clicked before the start box's timer runs out, so the timer still fires later and finds the
  // period under way.
  ASSERT_TRUE(start && w.Click(*start));
  EXPECT_TRUE(Panel()->isAlreadyStart);
  ASSERT_TRUE(Panel()->period());
  EXPECT_EQ(Panel()->period()->nowPlayCount, 1);
  // Three more days pass in 3.5 seconds, from 1 to 4. A second start by the timer would push the
  // count higher.
  w.Advance(3.5);
  EXPECT_EQ(Panel()->period()->nowPlayCount, 4) << "one day a second, started once";
}

TEST_F(PeriodPanels, ARestPeriodThatCannotBePaidLetsItsDaysPassAtOnceAndWaitsForOK) {
  // Less than the 30 the period costs, so it is refused as a whole: nothing is charged and no
  // statistic changes.
  dm.Gold = 10;
  Plan({Schedule("요양", "Rest", "92007", -30, {Stat("Health", 1, 1)}), Schedule("일하기", "Cafee", "92005", 0, {}),
        Schedule("일하기", "Cafee", "92005", 0, {})});
  PlayPlan();
  w.Advance(3.5);  // the start box's day length and 2 s
  EXPECT_EQ(dm.Day, 10) << "all ten days have passed";
  EXPECT_EQ(dm.Gold, 10);
  EXPECT_EQ(dm.PlayerStat->Health, 0);
  // Far longer than the panel needs to close after a normal period, yet it has to stay until it is
  // confirmed.
  w.Advance(10);
  pf::GameObject* panel = pf::FindObject("Work");
  ASSERT_NE(panel, nullptr) << "no automatic end";
  {
    // The panel covers the sister, though the period raises her over the menu.
    const std::vector<pf::GameObject*> order = pf::ui::DrawOrder();
    auto at = [&](const pf::GameObject* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
    pf::GameObject& sister = GameManger::instance()->cha->gameObject();
    EXPECT_GT(at(panel->Find("EndBox/OK")), at(&sister));
    EXPECT_GT(at(panel), at(&sister));
  }
  pf::GameObject* end = panel->Find("EndBox/OK");
  ASSERT_TRUE(end && w.Click(*end));
  // The panel is removed and the next period taken up by the following frame.
  w.Frames(1);
  EXPECT_EQ(pf::FindObject("Work"), nullptr);
  EXPECT_EQ(MainManager::instance()->Playint, 1);
}

TEST_F(PeriodPanels, TravelSetsItsPictureFlagAndChangesOnAllButTheFirstDay) {
  // The name of the row selects the travel, and together with age 13 it gives the Valley_13 flag
  // checked below.
  Plan({Schedule("여행", "Travel", "43227", -20, {Stat("Sensibility", 1, 1)}),
        Schedule("자유시간", "Free", "43226", -999, {Stat("Luck", 1, 1)}),
        Schedule("일하기", "Cafee", "92005", 0, {})});
  PlayPlan();
  // Gives the box only while its days are visible, because the panel object exists earlier, while
  // it still shows its start box.
  auto days = [] {
    pf::GameObject* panel = pf::FindObject("Work");
    pf::GameObject* box = panel ? panel->Find("PlayBox") : nullptr;
    return box && box->activeInHierarchy() ? box : nullptr;
  };
  ASSERT_TRUE(w.RunUntil([&] { return days() != nullptr; }, 200));
  pf::GameObject* figure = days()->Find("Char");
  ASSERT_TRUE(figure);
  EXPECT_FALSE(figure->activeSelf()) << "no figure over the travel's picture";
  ASSERT_TRUE(w.RunUntil([&] { return MainManager::instance()->Playint == 3; }, 200));
  EXPECT_TRUE(dm.PlayerTravel->Valley_13) << "age 13";
  // Ten days with a change on all but the first make 9. The free period, also ten days long,
  // changes on each and makes 10.
  EXPECT_EQ(dm.PlayerStat->Sensibility, 9) << "travel: N - 1 changes";
  EXPECT_EQ(dm.PlayerStat->Luck, 10) << "free time: N changes, never charged";
  // The travel is charged once, not by the day, and the -999 of the free period is ignored.
  EXPECT_EQ(dm.Gold, 1000 - 20);
}

// Every day animation the shipped schedule table names for a period of this panel (learning,
// work, events) is one its figure can play: an unknown one leaves the figure still and logs.
TEST(LearnWorkFigure, KnowsEveryAnimationTheShippedSchedulesName) {
  tavix::test::GameWorld w;
  std::ifstream file(std::string(TAVIX_SOURCE_DIR) + "/data/SCHEDULE_DATA.json");
  // Parsing without exceptions turns a missing or broken file into a value that is not an array,
  // which the next check reports.
  const auto rows = nlohmann::json::parse(file, nullptr, false);
  ASSERT_TRUE(rows.is_array());
  const pf::SkeletonDataRef figure = w.engine().skeletons().Find("schedule_1");
  ASSERT_NE(figure, nullptr);
  int checked = 0;
  for (const auto& row : rows) {
    const std::string kind = row.value("ScheduleType", "");
    // The other kinds are not played by this panel's figure, so their animations are not looked up
    // in its skeleton.
    if (kind != "배우기" && kind != "일하기" && kind != "행사") continue;
    for (const char* key : {"AniSuccess", "AniFail"}) {
      const std::string animation = row.value(key, "");
      EXPECT_NE(figure->FindAnimation(animation), nullptr) << row.value("ScheduleEnglishName", "") << " " << animation;
      ++checked;
    }
  }
  // Without this the test would also pass if no row matched one of the three kinds.
  EXPECT_GT(checked, 0);
}

// The ages sit on the edges of the bands: 12 still belongs to the band from 11, 13 opens the next,
// 16 still counts as 15, and 17 opens the last.
TEST(RestPictures, ByTravelNameAndAgeBand) {
  EXPECT_EQ(VRest::TravelPicture("43226", 12), "Flower_garden_11");
  EXPECT_EQ(VRest::TravelPicture("43227", 13), "Valley_13");
  EXPECT_EQ(VRest::TravelPicture("43228", 16), "Halloween_15");
  EXPECT_EQ(VRest::TravelPicture("43229", 17), "Spa_17");
  // A rest that is not a travel has no picture, which comes back as an empty name.
  EXPECT_EQ(VRest::TravelPicture("92007", 13), "");
  EXPECT_EQ(VRest::RestPrefix(12), "Rest_Age11_");
  EXPECT_EQ(VRest::RestPrefix(13), "Rest_Age13_");
  EXPECT_EQ(VRest::RestPrefix(16), "Rest_Age15_");
  EXPECT_EQ(VRest::RestPrefix(17), "Rest_Age17_");
}

}  // namespace
