/*
 * Checks the monthly planner, from its static price and text helpers up to a month planned by taps
 * and played through. MakeLevel and MakeRow build table rows; the plain tests feed them to the
 * Cell_If helpers, while the Planner tests put them into DataManager, open the screen and read its
 * cells and boxes. Rows have to go in before Open, because cells are later found by the very
 * pointers placed there. A choice fills a week box and the plan lists in DataManager, and Start
 * hands the plan to MainManager. The static action flag and server address outlive a test, so they
 * are reset.
 */
#include "schedule/Schedule_.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ExtensionMethods.h"
#include "home/MainManager.h"
#include "platform/Scene.h"
#include "schedule/Cell_If.h"
#include "server/ServerAPIController.h"
#include "shop/RewardedAdManager.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

namespace {

using Row = std::shared_ptr<DataManager::balanceScheduleData>;
using Level = std::shared_ptr<DataManager::ScheduleManageData>;

// Both numbers are optional because a level may come without them; an empty requirement marks a
// level that no counter reaches.
Level MakeLevel(std::optional<int> require, std::optional<int> money, std::string name = "L") {
  auto level = std::make_shared<DataManager::ScheduleManageData>();
  level->DATA_LEVEL = std::move(name);
  level->REQUIRE_COUNT = require;
  level->LEARNING_MONEY = money;
  return level;
}

Row MakeRow(std::string kind, std::string name, int age = 0, std::vector<Level> levels = {MakeLevel(0, -100)}) {
  auto row = std::make_shared<DataManager::balanceScheduleData>();
  row->ScheduleType = std::move(kind);
  row->ScheduleName = std::move(name);
  row->ScheduleAge = age;
  row->IconImg = "Theology";
  row->ScheduleManageData = std::move(levels);
  return row;
}

TEST(PlannerPrice, SinglePrecisionTruncatedWithItsBonus) {
  // The percentage becomes a factor on the base and the fraction is cut toward zero: -250 * (1 -
  // 0.15) = -212.5 gives -212, and 150 * 1.3 gives 195. The sign of the last argument decides
  // whether the amount shrinks or grows.
  EXPECT_EQ(Cell_If::Price(-250, 15, -0.01f), -212);
  EXPECT_EQ(Cell_If::Price(150, 30, 0.01f), 195);
  EXPECT_EQ(Cell_If::Price(0, 50, 0.01f), 0);
  // Single precision: in double these would be -2 and -21.
  EXPECT_EQ(Cell_If::Price(-10, 70, -0.01f), -3);
  EXPECT_EQ(Cell_If::Price(-50, 56, -0.01f), -22);
  tavix::test::GameWorld world;
  world.dm->SubtractMainGoldBonusLearningPercent = 15;
  world.dm->AddMainGoldBonusWorkPercent = 30;
  // The kind picks the percentage: 일하기 and 자유시간 take the work bonus of 30, the other four the
  // learning discount of 15. The positive prices carry a plus sign.
  const std::pair<const char*, std::pair<int, const char*>> cases[] = {
      {"배우기", {-250, "-212G"}}, {"행사", {-250, "-212G"}},  {"여행", {-250, "-212G"}},
      {"요양", {-250, "-212G"}},   {"일하기", {150, "+195G"}}, {"자유시간", {150, "+195G"}},
  };
  for (const auto& [kind, c] : cases) EXPECT_EQ(Cell_If::PriceText(kind, c.first), c.second) << kind;
}

TEST(PlannerCell, LevelRowIsTheHighestReachedRequirement) {
  // The rows are not sorted by requirement: at counter 30 the last row, b2, is reached as well,
  // yet c must win. Of the two rows that need 10 the first, b, counts, and the row without a
  // requirement is passed over even at 999.
  Row row = MakeRow("배우기", "92001", 0,
                    {MakeLevel(0, -1, "a"), MakeLevel(10, -2, "b"), MakeLevel(std::nullopt, -9, "never"),
                     MakeLevel(30, -3, "c"), MakeLevel(10, -4, "b2")});
  const std::pair<int, const char*> cases[] = {{0, "a"}, {9, "a"}, {10, "b"}, {29, "b"}, {30, "c"}, {999, "c"}};
  for (const auto& [counter, want] : cases) {
    auto level = Cell_If::LevelRow(*row, counter);
    ASSERT_NE(level, nullptr) << counter;
    EXPECT_EQ(level->DATA_LEVEL, want) << counter;
  }
  // A counter of 4 is below the sole requirement of 5, so callers must be ready for null.
  EXPECT_EQ(Cell_If::LevelRow(*MakeRow("배우기", "x", 0, {MakeLevel(5, 0)}), 4), nullptr);
}

TEST(PlannerCell, PreviewListsTheRangesInTheirColours) {
  auto level = MakeLevel(0, 0, "Error");
  // The data gives the larger end first and the text the smaller, so {4, 1} reads 1 ~ 4. Negative
  // ends are red, positive ones blue and a zero end is plain; Int, with 0 at both ends, gives no
  // line.
  level->SchedulePlayerStat = {
      std::make_shared<DataManager::ScheduleCoreData>(DataManager::ScheduleCoreData{"Stress", 0, -3}),
      std::make_shared<DataManager::ScheduleCoreData>(DataManager::ScheduleCoreData{"Int", 0, 0}),
      std::make_shared<DataManager::ScheduleCoreData>(DataManager::ScheduleCoreData{"Faith", 4, 1})};
  tavix::test::GameWorld world;
  world.dm->LocalizingDictionary["Stress"] = "스트레스";
  world.dm->LocalizingDictionary["Faith"] = "신앙";
  world.dm->LocalizingDictionary["92001"] = "신학";
  EXPECT_EQ(Cell_If::PreviewBody(*level),
            "스트레스 : <color=red>-3</color> ~ 0\r\n신앙 : <color=blue>1</color> ~ <color=blue>4</color>\r\n");
  // A level named Error adds no grade in brackets, but the blank after the schedule name stays.
  EXPECT_EQ(Cell_If::PreviewTitle(*MakeRow("배우기", "92001"), *level), "신학 ");
  level->DATA_LEVEL = "초급";
  EXPECT_EQ(Cell_If::PreviewTitle(*MakeRow("배우기", "92001"), *level), "신학 (초급)");
}

// The planner on a canvas of its own, with a MainManager to take the month.
class Planner : public ::testing::Test {
 protected:
  void SetUp() override {
    dm = world.dm;
    dm->Year = 1230;
    // The plan is made for the month after the current one, so Month 3 gives boxes labelled 4.
    dm->Month = 3;
    dm->Age = 12;
    main = &world.engine().scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
    planner = &Schedule_::Build(*world.canvas);
    ExtensionMethods::_isAction = false;
  }
  void TearDown() override { ExtensionMethods::_isAction = false; }
  void Open() {
    planner->gameObject().SetActive(true);
    world.Frames(2);
  }
  // Matches the identity of the row, not its contents, so a test has to keep the pointer it put
  // into BalanceScheduleDatas. Null when no cell holds the row.
  Cell_If* CellOf(const Row& row) {
    for (auto& cell : planner->scheduleCellList)
      if (cell && cell->targetSlotInfoData == row) return cell.Get();
    return nullptr;
  }
  std::string CellPath(const Row& row) {
    return "Canvas/Schedule/Menu/Cells/Viewport/Content/" + CellOf(row)->gameObject().name;
  }
  // Takes the parents into account: a cell under a hidden parent counts as not shown. Tappable
  // does not check this.
  bool Shown(const Row& row) {
    Cell_If* cell = CellOf(row);
    return cell && cell->gameObject().activeInHierarchy();
  }
  bool Tappable(const Row& row) {
    Cell_If* cell = CellOf(row);
    return cell && cell->Btn->interactable();
  }

  tavix::test::GameWorld world;
  DataManager* dm = nullptr;
  MainManager* main = nullptr;
  Schedule_* planner = nullptr;
};

TEST_F(Planner, CellRulesOfAgeSeasonAndEventMonth) {
  // Rows are judged for the month being planned. With a player aged 12, the row for 13 is hidden
  // in months 11 and 1 but shown in 12, whose plan falls in the next year.
  Row older = MakeRow("배우기", "A13", 13);
  Row same = MakeRow("일하기", "A12", 12);
  std::vector<Row> seasons;
  // The age of 99 is above the ages used here, so these rows can appear if the season alone
  // decides.
  for (const char* name : {"43226", "43227", "43228", "43229"}) seasons.push_back(MakeRow("자유시간", name, 99));
  std::vector<Row> travel;
  for (const char* name : {"43230", "43231", "43232", "43233"}) travel.push_back(MakeRow("여행", name, 99));
  std::vector<Row> events;
  for (const char* name : {"30095", "30096", "30097", "30098"}) events.push_back(MakeRow("행사", name));
  Row plainEvent = MakeRow("행사", "30099");
  dm->BalanceScheduleDatas = {older, same, plainEvent};
  for (auto* list : {&seasons, &travel, &events})
    dm->BalanceScheduleDatas.insert(dm->BalanceScheduleDatas.end(), list->begin(), list->end());

  struct Case {
    int month, age;
    bool olderShown;
    int season;     // index of the shown free-time and travel rows
    int eventOpen;  // index of the event open this month, -1 none
  };
  // The indices follow the planned month: 11, 12 and 1 plan December to February and give season
  // 3, while 2 plans March and gives 0. An event opens for one planned month: 12 plans January and
  // opens index 3, 1 plans February and opens index 0.
  const Case cases[] = {
      {11, 12, false, 3, -1}, {12, 12, true, 3, 3}, {1, 12, false, 3, 0},  {2, 12, false, 0, -1},  {4, 12, false, 0, 1},
      {5, 13, true, 1, -1},   {7, 12, false, 1, 2}, {8, 12, false, 2, -1}, {10, 12, false, 2, -1},
  };
  for (const Case& c : cases) {
    dm->Month = c.month;
    dm->Age = c.age;
    // Closed first so that Open shows the planner afresh with this case's month and age.
    planner->gameObject().SetActive(false);
    Open();
    planner->TabMenu("배우기");
    EXPECT_EQ(Shown(older), c.olderShown) << c.month;
    planner->TabMenu("일하기");
    EXPECT_TRUE(Shown(same)) << c.month;
    planner->TabMenu("자유시간");
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Shown(seasons[i]), i == c.season) << c.month << " free " << i;
      EXPECT_EQ(Shown(travel[i]), i == c.season) << c.month << " travel " << i;
      if (i == c.season) {
        EXPECT_TRUE(Tappable(seasons[i]));
        EXPECT_TRUE(Tappable(travel[i]));
      }
    }
    planner->TabMenu("행사");
    // Event rows stay visible outside their month; they lose the tap and show Textbox instead.
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(Shown(events[i]));
      EXPECT_EQ(Tappable(events[i]), i == c.eventOpen) << c.month << " event " << i;
      EXPECT_EQ(CellOf(events[i])->Textbox->activeSelf(), i != c.eventOpen) << c.month << " event " << i;
    }
    EXPECT_TRUE(Tappable(plainEvent));
    EXPECT_EQ(planner->possibleFestival_ShowImage->gameObject().activeSelf(),
              c.month == 1 || c.month == 4 || c.month == 7 || c.month == 12)
        << c.month;
  }
}

// A counter that reaches no level row shows the first level row, its name and its price.
TEST_F(Planner, ACellWhoseCounterReachesNoLevelShowsTheFirstLevel) {
  Row learn = MakeRow("배우기", "L", 0, {MakeLevel(5, -120, "first"), MakeLevel(10, -240, "second")});
  dm->BalanceScheduleDatas = {learn};
  Open();
  planner->TabMenu("배우기");
  Cell_If* cell = CellOf(learn);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->slot_scheduleData, learn->ScheduleManageData[0]);
  EXPECT_EQ(cell->Class->text(), "first");
  EXPECT_EQ(cell->Gold->text(), Cell_If::PriceText("배우기", -120));
}

TEST_F(Planner, AMonthPlannedByTapsIsHandedOverWithItsPlan) {
  Row learn = MakeRow("배우기", "L", 0, {MakeLevel(0, -250)});
  Row work = MakeRow("일하기", "W", 0, {MakeLevel(0, 150)});
  dm->BalanceScheduleDatas = {learn, work};
  dm->SubtractMainGoldBonusLearningPercent = 15;
  dm->AddMainGoldBonusWorkPercent = 30;
  Open();
  EXPECT_EQ(planner->ScheduleWeek[0].week->Month->text(), "4");
  ASSERT_TRUE(world.Click(CellPath(learn)));
  planner->TabMenu("일하기");
  world.Frames(1);
  ASSERT_TRUE(world.Click(CellPath(work)));
  EXPECT_EQ(planner->ScheduleWeek[0].week->Gold->text(), "-212G");
  EXPECT_EQ(planner->ScheduleWeek[1].week->Gold->text(), "+195G");
  // Two of three periods are filled; the start box waits for the third, which also hides the menu.
  EXPECT_FALSE(planner->FullScheduleBox->activeSelf());
  ASSERT_TRUE(world.Click(CellPath(work)));
  world.Frames(1);
  EXPECT_TRUE(planner->FullScheduleBox->activeSelf());
  EXPECT_FALSE(planner->Menu->activeSelf());

  // Emptying the middle box: the next choice fills it again, the others stay.
  ASSERT_TRUE(world.Click("Canvas/Schedule/Week1/Box/Cancel"));
  EXPECT_FALSE(planner->FullScheduleBox->activeSelf());
  // Cancel clears the slot in place; the later choice stays in slot 2 and does not move down.
  EXPECT_EQ(dm->WorkScheduleScheduleList[1].BalanceScheduleData, nullptr);
  world.Frames(1);
  planner->TabMenu("배우기");
  world.Frames(1);
  ASSERT_TRUE(world.Click(CellPath(learn)));
  world.Frames(1);
  const std::vector<Row> want = {learn, learn, work};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dm->WorkScheduleScheduleList[i].BalanceScheduleData, want[i]) << i;
    EXPECT_EQ(dm->WorkScheduleSaveLastScheduleList[i].BalanceScheduleData, want[i]) << i;
  }
  ASSERT_TRUE(world.Click("Canvas/Schedule/FullScheduleBox/Start"));
  EXPECT_FALSE(planner->gameObject().activeSelf());
  // No period panels in this scene: the home scene played the three periods through to the month end.
  EXPECT_EQ(main->Playint, 3);
}

TEST_F(Planner, OpeningDiscardsAHalfMadePlan) {
  Row learn = MakeRow("배우기", "L");
  dm->BalanceScheduleDatas = {learn};
  dm->Month = 12;
  dm->LocalizingDictionary["22"] = "January early";
  Open();
  ASSERT_TRUE(world.Click(CellPath(learn)));
  planner->Back();
  Open();
  EXPECT_EQ(dm->WorkScheduleScheduleList[0].BalanceScheduleData, nullptr);
  EXPECT_EQ(dm->WorkScheduleSaveLastScheduleList[0].BalanceScheduleData, nullptr);
  EXPECT_FALSE(planner->ScheduleWeek[0].Week_BoxObject->activeSelf());
  EXPECT_EQ(planner->ScheduleWeek[0].week->Month->text(), "1");
  EXPECT_EQ(planner->ScheduleWeek[0].week->Notbox->text(), "January early\n");
  // The text ids fit three to a month: January's first period is 22, so December's third is 22 +
  // 11 * 3 + 2 = 57. An id without text and a month past 12 both give an empty string.
  EXPECT_EQ(Week_If::Boxtxt(12, 2), "");  // "57" has no text here
  EXPECT_EQ(Week_If::Boxtxt(13, 0), "");
}

TEST_F(Planner, SpeedUpStatesAndTheirTimes) {
  Row learn = MakeRow("배우기", "L");
  dm->BalanceScheduleDatas = {learn};
  for (auto [id, word] :
       {std::pair{"95", "d"}, {"96", "h"}, {"97", "m"}, {"98", "s"}, {"65684", "owned"}, {"65212", "Boost"}})
    dm->LocalizingDictionary[id] = word;
  Open();
  for (int i = 0; i < 3; ++i) planner->Schedule(learn, nullptr);
  auto& time = *planner->BootText[1];
  auto& bar = *planner->BoosterStatusImage;

  dm->_isUseSpeedBuffx3 = true;
  struct Case {
    long long t;
    const char* full;     // after Full_Schedule
    const char* refresh;  // after a refresh step
    float bar;
  };
  // The bar measures against one hour up to and including 3600 seconds and against six hours above
  // that: 3601 / 21600 is about 0.17. From an hour on, Full_Schedule leaves out the seconds and
  // RefreshBoost shows them. The order of the cases counts: 90000 seconds leave the bar untouched,
  // so the last one expects what 3601 put there.
  const Case cases[] = {
      {3599, "59m59s", "59m59s", 3599 / 3600.0f},
      {3600, "00d01h00m", "00d01h00m00s", 1.0f},
      {3601, "00d01h00m", "00d01h00m01s", 3601 / 21600.0f},
      {90000, "01d01h00m", "01d01h00m00s", 3601 / 21600.0f},  // above a day the bar keeps its value
  };
  for (const Case& c : cases) {
    dm->Cash_Ani = c.t;
    planner->Full_Schedule();
    EXPECT_EQ(time.text(), c.full) << c.t;
    // The label does not follow the field name: the x3 flag is shown as X5 and the x2 flag as X3.
    EXPECT_EQ(planner->BoosterStatus_Text->text(), "Boost (X5)");
    planner->RefreshBoost();
    EXPECT_EQ(time.text(), c.refresh) << c.t;
    EXPECT_NEAR(bar.fillAmount, c.bar, 1e-6) << c.t;
  }

  // The reverse package comes first, whatever runs.
  dm->PlayerBuyReversePackage = true;
  planner->Full_Schedule();
  planner->RefreshBoost();
  // The x3 flag and its 90000 seconds are still set, yet the package replaces the time and fills
  // the bar.
  EXPECT_EQ(time.text(), "owned");
  EXPECT_EQ(bar.fillAmount, 1.0f);
  EXPECT_TRUE(planner->FullScheduleBox_BoostStatusBox->activeSelf());

  dm->PlayerBuyReversePackage = false;
  dm->_isUseSpeedBuffx3 = false;
  dm->_isUseSpeedBuffx2 = true;
  dm->AD_Ani = 300;
  planner->Full_Schedule();
  EXPECT_EQ(planner->BoosterStatus_Text->text(), "Boost (X3)");
  dm->AD_Ani = 300;  // the restarted count-down may have taken its first second
  planner->RefreshBoost();
  EXPECT_EQ(time.text(), "05m00s");
  // This boost is measured against ten minutes: 300 / 600 = 0.5.
  EXPECT_NEAR(bar.fillAmount, 0.5f, 1e-6);

  dm->_isUseSpeedBuffx2 = false;
  planner->Full_Schedule();
  EXPECT_TRUE(planner->FullScheduleBox_BoostBuyBox->activeSelf());
  EXPECT_FALSE(planner->FullScheduleBox_BoostStatusBox->activeSelf());
  EXPECT_EQ(time.text(), "");
  EXPECT_EQ(bar.fillAmount, 0.0f);
}

// AD of the start box: the watched video buys the server's double speed, which the box then shows.
TEST_F(Planner, TheAdButtonSpeedsUpTheMonth) {
  Row learn = MakeRow("배우기", "L");
  dm->BalanceScheduleDatas = {learn};
  dm->LocalizingDictionary["65212"] = "Boost";
  world.canvas->CreateChild("Ads").AddComponent<RewardedAdManager>();
  ServerAPIController::SetBaseUrl("https://game.test");
  Open();
  for (int i = 0; i < 3; ++i) planner->Schedule(learn, nullptr);
  planner->Full_Schedule();
  world.Frames(1);
  ASSERT_TRUE(world.Click("Canvas/Schedule/FullScheduleBox/BoostBuyBox/AD")) << world.Dump();
  ASSERT_FALSE(world.http().requests.empty());
  EXPECT_EQ(world.http().requests.back().url, "https://game.test/v1/shop/BUFF");
  EXPECT_EQ(world.http().requests.back().form, (std::vector<std::pair<std::string, std::string>>{{"buffType", "AD_Speed"}}));
  // The reply switches the boost on, not the end of the video: its time comes back as USER_AD_ANI.
  world.http().QueueResponse(tavix::test::OkReply({{"USER_AD_ANI", 1800}, {"Point", 0}, {"Cash", 0}}));
  world.http().Deliver();
  world.Frames(1);
  EXPECT_TRUE(dm->_isUseSpeedBuffx2);
  EXPECT_EQ(planner->BoosterStatus_Text->text(), "Boost (X3)");
  EXPECT_TRUE(planner->FullScheduleBox_BoostStatusBox->activeSelf());
  ServerAPIController::serverUrl.clear();
}

TEST_F(Planner, LongPressShowsThePreviewAfterHalfASecond) {
  Row learn = MakeRow("배우기", "L");
  learn->ScheduleManageData[0]->SchedulePlayerStat = {
      std::make_shared<DataManager::ScheduleCoreData>(DataManager::ScheduleCoreData{"Int", 2, 1})};
  dm->BalanceScheduleDatas = {learn};
  Open();
  Cell_If* cell = CellOf(learn);
  cell->OnPointerDown();
  // The press ends at 0.4 seconds and 0.7 have passed at the check, so a timer that ignored the
  // release would have opened the popup.
  world.Advance(0.4);
  cell->OnPointerUp();
  world.Advance(0.3);
  EXPECT_FALSE(planner->scheduleInfoPopup->activeSelf());
  cell->OnPointerDown();
  world.Advance(0.6);
  EXPECT_TRUE(planner->scheduleInfoPopup->activeSelf());
  cell->OnPointerUp();
  EXPECT_FALSE(planner->scheduleInfoPopup->activeSelf());
}

}  // namespace
