// A whole month played through the stand-in periods and the adventure scene, from the planner's
// start button to the month end with its saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "adventure/ActionManager.h"
#include "core/ExtensionMethods.h"
#include "home/support/MonthWorld.h"
#include "platform/Scene.h"

namespace {

using tavix::test::monthLog;
using tavix::test::MonthWorld;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What the month end asks for once the last period is over (a content sister); the menu is
// switched back from the rest panel when the last period was played on one.
std::vector<std::string> MonthEndCalls(const char* setable = "Setable()") {
  return {setable, "Refresh_MonthlyData", "Refresh_MonthlyData", "EventCheck", "Interstitial", "GetNowWorkingStatus"};
}
const std::vector<std::string> kMonthEnd = MonthEndCalls();

std::vector<std::string> Then(std::vector<std::string> calls, const std::vector<std::string>& more) {
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

struct MonthCase {
  const char* name;
  std::vector<std::string> kinds;
  std::vector<std::string> calls;  // up to the adventure's buff screen, or all of them
  bool adventure = false;
  std::vector<std::string> afterAdventure = {};
};

void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.name; }

class WholeMonth : public ::testing::TestWithParam<MonthCase> {};

TEST_P(WholeMonth, PlaysThreePeriodsThenTheMonthEndInOrder) {
  const MonthCase& c = GetParam();
  MonthWorld m;
  m.Plan(c.kinds);
  ASSERT_TRUE(m.Start());
  EXPECT_TRUE(ExtensionMethods::_isAction) << "busy from the start button on";
  if (c.adventure) {
    ASSERT_TRUE(m.RunUntilLogged("Menubtn(9)"));
    EXPECT_THAT(monthLog, ElementsAreArray(c.calls));
    // The buff screen's start button.
    m.main->Battle();
    const int adventureDays = m.dm->AdventureDay;
    EXPECT_EQ(adventureDays, m.main->Playint == 2 ? 11 : 10) << "March has 31 days";
    if (m.main->Playint == 2) {
      auto gained = std::make_shared<DataManager::PlayerPurchaseItem>();
      gained->ItemId = 7;
      gained->ItemCount = 2;
      m.dm->playerBattleGetItem->PurchaseItem.push_back(gained);
    }
    // The field's clock runs a real minute a day: the player goes home at once from the field's
    // menu, and the days left pass then.
    ASSERT_TRUE(m.w.RunUntil([] { return ActionManager::instance() != nullptr; }, 5));
    m.w.Frames(2);
    ActionManager::instance()->GotoMainScene();
    ASSERT_TRUE(m.RunUntilLogged("Interstitial"));
    m.w.Frames(1);
    EXPECT_THAT(monthLog, ElementsAreArray(Then(c.calls, c.afterAdventure)));
  } else {
    ASSERT_TRUE(m.RunUntilLogged("Interstitial"));
    m.w.Frames(1);
    EXPECT_THAT(monthLog, ElementsAreArray(c.calls));
  }
  EXPECT_FALSE(ExtensionMethods::_isAction);
  EXPECT_EQ(m.dm->Month, 3) << "the three periods cover the 31 days of March";
  EXPECT_EQ(m.dm->Day, 31);
  for (const auto& entry : m.dm->WorkScheduleScheduleList) EXPECT_FALSE(entry.BalanceScheduleData);
  for (const auto& entry : m.dm->WorkScheduleSaveLastScheduleList) EXPECT_FALSE(entry.BalanceScheduleData);
  EXPECT_EQ(pf::FindObject("Work"), nullptr);

  m.AnswerAll(tavix::test::OkReply());
  if (c.kinds.back() == "모험") {
    EXPECT_THAT(m.Operations(), ElementsAre("USE_ITEM_EVENT", "SAVE_PLAYER_DATA", "SAVE_PLAYER_EQUIPMENT_DATA"));
    EXPECT_TRUE(m.dm->playerBattleGetItem->PurchaseItem.empty());
  } else {
    EXPECT_THAT(m.Operations(), ElementsAre("SAVE_PLAYER_DATA", "SAVE_PLAYER_EQUIPMENT_DATA"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plans, WholeMonth,
    ::testing::Values(
        MonthCase{"LearningOnly",
                  {"배우기", "일하기", "행사"},
                  Then({"Setable(Schedule)", "Refresh_MonthlyData", "BBGSet", "BBGSet", "BBGSet"}, kMonthEnd)},
        MonthCase{"AdventureFirst",
                  {"모험", "배우기", "요양"},
                  {"Setable(Schedule)", "Refresh_MonthlyData", "Menubtn(9)"},
                  true,
                  // The home scene's start refreshes the status panel when it is back.
                  Then({"Setable(Buff)", "Refresh_MonthlyData", "GetNowWorkingStatus", "BBGSet", "BBGSet"},
                       MonthEndCalls("Setable(Work)"))},
        MonthCase{"AdventureLast",
                  {"배우기", "자유시간", "모험"},
                  {"Setable(Schedule)", "Refresh_MonthlyData", "BBGSet", "BBGSet", "Menubtn(9)"},
                  true,
                  Then({"Setable(Buff)", "Refresh_MonthlyData", "GetNowWorkingStatus"}, kMonthEnd)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonthEnd, TheSaveChainGoesOnPastFailedLinksSilently) {
  MonthWorld m;
  for (int id : {3, 4}) {
    auto gained = std::make_shared<DataManager::PlayerPurchaseItem>();
    gained->ItemId = id;
    gained->ItemCount = 1;
    m.dm->playerBattleGetItem->PurchaseItem.push_back(gained);
  }
  m.Plan({"배우기", "배우기", "배우기"});
  ASSERT_TRUE(m.Start());
  ASSERT_TRUE(m.RunUntilLogged("GetNowWorkingStatus"));
  // Every link fails: no connection for the reports, an error reply for the saves.
  pf::HttpResponse none;
  for (int i = 0; i < 2; ++i) {
    m.w.http().QueueResponse(none);
    m.w.http().Deliver();
    m.w.Frames(2);
  }
  m.AnswerAll(tavix::test::FailedReply());
  EXPECT_THAT(m.Operations(),
              ElementsAre("USE_ITEM_EVENT", "USE_ITEM_EVENT", "SAVE_PLAYER_DATA", "SAVE_PLAYER_EQUIPMENT_DATA"));
  EXPECT_TRUE(m.dm->playerBattleGetItem->PurchaseItem.empty()) << "reported once, whatever the outcome";
  EXPECT_TRUE(m.ServerDialogs().empty()) << "a failed save shows nothing";
}

TEST(MonthEnd, APeriodOfAKindThatDoesNotPlayIsSkippedSoTheMonthEnds) {
  MonthWorld m;
  m.Plan({"자유여행", "배우기", "배우기"});
  ASSERT_TRUE(m.Start());
  ASSERT_TRUE(m.RunUntilLogged("GetNowWorkingStatus", 60));
  EXPECT_FALSE(ExtensionMethods::_isAction) << "the back key works again";
  EXPECT_EQ(m.dm->Month, 3);
  EXPECT_EQ(m.dm->Day, 31) << "the skipped period's days pass too, so the month ends on its last day";
}

TEST(MonthEnd, AfterARelicMonthTheStoryEventCheckIsLeftOutOnce) {
  MonthWorld m;
  m.main->checkMonth = true;
  m.Plan({"배우기", "배우기", "배우기"});
  // The plan kept for the event check stays as it is when the check is left out.
  ASSERT_TRUE(m.Start());
  ASSERT_TRUE(m.RunUntilLogged("GetNowWorkingStatus"));
  EXPECT_EQ(std::ranges::count(monthLog, "EventCheck"), 0);
  EXPECT_TRUE(m.dm->WorkScheduleSaveLastScheduleList[0].BalanceScheduleData);
}

TEST(MonthEnd, DecemberAnnouncesTheNextAgesSchedulesInTableOrder) {
  MonthWorld m;
  m.dm->Month = 11;
  m.dm->Day = 30;
  m.dm->LocalizingDictionary["65321"] = "New at the next age: {0}";
  const char* names[] = {"Riding", "Poetry", "Fencing"};
  const int ages[] = {14, 13, 14};
  for (int i = 0; i < 3; ++i) {
    auto row = std::make_shared<DataManager::balanceScheduleData>();
    row->ScheduleAge = ages[i];
    row->ScheduleEnglishName = std::string("name") + std::to_string(i);
    m.dm->LocalizingDictionary[row->ScheduleEnglishName] = names[i];
    m.dm->BalanceScheduleDatas.push_back(row);
  }
  m.w.Frames(1);
  m.Plan({"배우기", "배우기", "배우기"});
  ASSERT_TRUE(m.Start());
  ASSERT_TRUE(m.RunUntilLogged("GetNowWorkingStatus"));
  pf::GameObject* dialog = m.w.Find("Canvas/AndroidCommonPopup");
  ASSERT_NE(dialog, nullptr);
  auto texts = dialog->GetComponentsInChildren<pf::Text>(true);
  EXPECT_TRUE(
      std::ranges::any_of(texts, [](pf::Text* t) { return t->text() == "New at the next age: Riding,Fencing"; }));
}

}  // namespace
