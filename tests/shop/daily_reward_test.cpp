// The daily attendance popups with the server's replies given: the scene start's free then paid
// request, what the calendar and the result line show, the replies that close a popup without
// showing it, and the item dialog of a cell.
#include "shop/DailyRewardManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ExtensionMethods.h"
#include "core/SpriteManager.h"
#include "home/GameManger.h"
#include "home/MainManager.h"
#include "home/support/HomeSceneWorld.h"
#include "support/Replies.h"
#include "items/InventoryPopup.h"
#include "server/ServerAPIController.h"

namespace {

using json = nlohmann::json;

using tavix::test::OkReply;

// Builds one day as the server sends it. Without items the day carries an empty array, not null.
json Day(int day, int gold, int point, int ruby, json items = json::array()) {
  return {{"Day", day}, {"Gold", gold}, {"Point", point}, {"Ruby", ruby}, {"Items", std::move(items)}};
}

// A reply of `periodKey` and `daysKey` whose first `received` days are taken; the days are sent
// out of order, as nothing promises their order.
json Reply(const std::string& periodKey, const std::string& daysKey, int received, bool already = false) {
  // Sent as 4, 2, 1, 3, 5, so a calendar that trusted the order would fill its first cell with day
  // 4.
  json days = json::array({Day(4, 0, 0, 0, json::array({{{"Id", 201}, {"Count", 2}}})), Day(2, 500, 0, 10),
                           Day(1, 300, 0, 0), Day(3, 0, 0, 0, json::array({{{"Id", 2003}, {"Count", 6}}})),
                           Day(5, 0, 40, 0)});
  json listBase = json::array();
  // The flags are in day order, unlike the days: with received = 2 the entries are true, true,
  // false, false, false.
  for (int i = 0; i < 5; ++i) listBase.push_back({{"isReceived", i < received}});
  return {{periodKey, {{"lastReceivedDate", "2026-03-01T09:00:00"}, {"endDate", "2026-03-28"}, {"listBase", listBase}}},
          {"alreadyTodayReward", already},
          {daysKey, days},
          {"Gold", 1800},
          {"Cash", 60},
          {"error_result", ""}};
}

// The home scene sends the attendance requests itself. A test calls Enter, then Answer once for
// the free popup and, when that reply had no error, once more for the paid one. Texts, items and
// sprites are registered in the constructor, before the scene is entered, so the popups find them
// when they are filled.
class Attendance : public ::testing::Test {
 protected:
  Attendance() {
    ServerAPIController::SetBaseUrl("https://game.test");
    for (auto [id, text] : {std::pair{"65309", "Attendance"},
                            {"65356", "Premium attendance"},
                            {"65373", "{0} days to go"},
                            {"65372", "{0} days left"},
                            {"65351", "{0} 골드"},
                            {"65352", "{0} 루비"},
                            {"65353", "{0} 포인트"},
                            {"65354", "{0}시간"},
                            {"65355", "{0}개"},
                            {"65280", "{0}일차 보상으로 {1}을(를) 받았습니다"},
                            {"30114", "OK"},
                            {"80201", "Bread"},
                            {"90201", "Fresh bread"},
                            {"82003", "Haste"}})
      dm->LocalizingDictionary[id] = text;
    // Item 201 has a description and 2003 has none. The name is a text id that is looked up in the
    // dictionary above.
    for (auto [id, name] : {std::pair{201, "80201"}, {2003, "82003"}}) {
      auto item = std::make_shared<ServerBaseItemClass>();
      item->Id = id;
      item->name = name;
      item->context = id == 201 ? "90201" : "";
      item->IconID = "Icon_" + std::to_string(id);
      dm->serverBaseItemClasses.Add(id, item);
    }
    SpriteManager* sprites = SpriteManager::instance();
    // The atlases hold just the sprites the cells are expected to use, so the checks can compare
    // names.
    sprites->Information_Atlas = std::make_shared<pf::SpriteAtlas>("Information_Atlas");
    for (const char* name : {"Icon_Gold", "Icon_Point", "Icon_Cash"}) sprites->Information_Atlas->Add({name, 64, 64});
    sprites->Icon_Atlas = std::make_shared<pf::SpriteAtlas>("Icon_Atlas");
    for (const char* name : {"Icon_201", "Icon_2003"}) sprites->Icon_Atlas->Add({name, 64, 64});
    // The home scene as the game enters it: with its attendance.
    home.world.scenes().AddScene(std::string(GameManger::kSceneName), &BuildHomeScene);
    ServerManager::Instance()->_isCompleteFirstTalk = true;
  }

  GameManger& Enter() {
    GameManger& manager = home.Enter();
    // Added just when the scene brought none, followed by a frame for it to start.
    if (!MainManager::instance()) {
      world.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
      world.Frames(1);
    }
    return manager;
  }
  // Answers the oldest request still open with `reply`.
  void Answer(const pf::HttpResponse& reply) {
    world.http().QueueResponse(reply);
    world.http().Deliver();
    // These frames let the popup work through the reply, which may send the paid request.
    world.Frames(2);
  }
  // Other requests of the home scene are left out, and the address is cut after its last slash, so
  // a request ending in /attendance/DAILY_REWARD is listed as "DAILY_REWARD".
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const auto& r : world.http().requests)
      if (r.url.find("/attendance/") != std::string::npos) urls.push_back(r.url.substr(r.url.rfind('/') + 1));
    return urls;
  }
  // Being active isn't enough: while its request runs, a popup is active but parked far to the
  // left.
  static bool InSight(const DailyRewardPopup& popup) {
    return popup.gameObject().activeInHierarchy() && popup.transform().localPosition.x == 0;
  }
  // An unset reference gives a marker text, so the comparison fails with a readable message
  // instead of dereferencing null.
  static std::string Text(const pf::Ref<pf::Text>& text) { return text ? text->text() : "<none>"; }
  static const Cell_DailyReward::SlotClass& Slot(const DailyRewardPopup& popup, int i) {
    return popup.CellDailyRewards.at(i)->slotData;
  }
  static std::string Icon(const Cell_DailyReward::SlotClass& slot) {
    return slot.SlotIcon && slot.SlotIcon->sprite ? slot.SlotIcon->sprite->name : "<none>";
  }

  tavix::test::HomeSceneWorld home;
  // References into home, which must be declared before them.
  tavix::test::GameWorld& world = home.world;
  DataManager* dm = home.dm;
};

TEST_F(Attendance, TheFreeCalendarComesFirstThenThePaidOneIsAsked) {
  GameManger& manager = Enter();
  // Checked before the reference below is bound to the popup.
  ASSERT_TRUE(manager.dailyRewardPopup);
  DailyRewardManager& free = *manager.dailyRewardPopup;
  // While the request runs: active, out of sight, busy, and the back key does not close it.
  EXPECT_EQ(Urls(), (std::vector<std::string>{"DAILY_REWARD"}));
  EXPECT_TRUE(free.gameObject().activeInHierarchy());
  EXPECT_EQ(free.transform().localPosition.x, -99999);
  EXPECT_TRUE(ExtensionMethods::_isAction);
  // Closing now would leave the running request to answer into a closed popup.
  home.PressBack();
  EXPECT_TRUE(free.gameObject().activeInHierarchy());

  // Days 1 and 2 count as received, which makes day 2 today's.
  Answer(OkReply(Reply("DAILY_REWARD", "BASE_DAILY_REWARD", 2)));
  EXPECT_EQ(Urls(), (std::vector<std::string>{"DAILY_REWARD", "CASH_DAILY_REWARD"}))
      << "the paid request follows a reply without error";
  EXPECT_TRUE(InSight(free));
  EXPECT_EQ(Text(free.NameBarText), "Attendance");
  EXPECT_EQ(Text(free.OkBtnText), "OK");
  // From the last received date, 1 March, to the end date, 28 March.
  EXPECT_EQ(Text(free.ResetDayText), "27 days to go");
  EXPECT_EQ(dm->Gold, 1800) << "today's grant is applied";
  EXPECT_EQ(dm->Cash, 60);

  struct CellCase {
    int cell, day;
    const char* icon;
    const char* text;
    bool stamped;
  };
  // The cells are in day order whatever order the reply had. Day 2 has 500 gold and 10 rubies, but
  // its cell has room for one reward. Item 2003 with count 6 reads "6H", while item 201 with count
  // 2 reads "+2".
  const CellCase cells[] = {{0, 1, "Icon_Gold", "+300", true},
                            {1, 2, "Icon_Cash", "+10", true},  // the rubies replace the gold
                            {2, 3, "Icon_2003", "6H", false},  // counted in hours
                            {3, 4, "Icon_201", "+2", false},
                            {4, 5, "Icon_Point", "+40", false}};
  for (const CellCase& c : cells) {
    SCOPED_TRACE(c.cell);
    const auto& slot = Slot(free, c.cell);
    EXPECT_EQ(slot.T_Day, c.day);
    EXPECT_EQ(Icon(slot), c.icon);
    EXPECT_EQ(Text(slot.itemText), c.text);
    EXPECT_EQ(slot.Check->gameObject().activeSelf(), c.stamped);
    EXPECT_EQ(slot.CheckBG->gameObject().activeSelf(), c.stamped);
  }
  // Five days were sent, so the sixth cell has nothing to show.
  EXPECT_FALSE(free.CellDailyRewards[5]->gameObject().activeSelf()) << "a cell with no day stays empty";
  // Today is the last received day, 2: both of its rewards are named, the particle fitted.
  EXPECT_EQ(Text(free.TodayRewardResultText), "2일차 보상으로 500 골드10 루비를 받았습니다");
  EXPECT_LT(free.TodayRewardResultText->color.a, 0.1f) << "fading in";
  // The stamp starts enlarged and has shrunk to its normal size within a second.
  EXPECT_GT(Slot(free, 1).Check->transform().localScale.x, 1) << "today's stamp lands";
  world.Advance(1.0);
  EXPECT_EQ(Slot(free, 1).Check->transform().localScale.x, 1);
  EXPECT_GT(free.TodayRewardResultText->color.a, 0.9f);
  // The alpha is high after one second and low again after two, so the line pulses instead of
  // staying lit.
  world.Advance(1.0);
  EXPECT_LT(free.TodayRewardResultText->color.a, 0.1f) << "and back, without end";

  CashDailyRewardManager& paid = *manager.CashDailyRewardPopup;
  // With four days received, today is day 4: item 201 twice, which gives "Bread-2개".
  Answer(OkReply(Reply("CASH_DAILY_REWARD", "CASH_BASE_DAILY_REWARD", 4)));
  EXPECT_TRUE(InSight(paid));
  EXPECT_EQ(Text(paid.NameBarText), "Premium attendance");
  // The same 27 days as in the free popup, but through the paid popup's own text.
  EXPECT_EQ(Text(paid.ResetDayText), "27 days left");
  EXPECT_EQ(Text(paid.TodayRewardResultText), "4일차 보상으로 Bread-2개를 받았습니다");
  EXPECT_FALSE(ExtensionMethods::_isAction);

  // The paid popup was made last and draws over the free one; each closes on its own.
  home.PressBack();
  EXPECT_FALSE(paid.gameObject().activeSelf());
  EXPECT_TRUE(free.gameObject().activeSelf());
  free.OkBtn();
  EXPECT_FALSE(free.gameObject().activeSelf());
}

TEST_F(Attendance, RepliesThatCloseThePopupUnseen) {
  struct Case {
    const char* name;
    pf::HttpResponse free;
    bool paidAsked;
    const char* daysText;
  };
  // A default response stands for a request without an answer: no days are shown and the paid
  // request isn't sent. A reward already taken is still a proper reply, so the days text is filled
  // and the paid request follows, although the popup closes.
  const Case cases[] = {
      {"no reply", pf::HttpResponse{}, false, ""},
      {"already taken today", OkReply(Reply("DAILY_REWARD", "BASE_DAILY_REWARD", 2, true)), true, "27 days to go"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case enters the scene again, so the requests of the one before must not be counted.
    world.http().requests.clear();
    GameManger& manager = Enter();
    DailyRewardManager& free = *manager.dailyRewardPopup;
    // Placed there to show that the reply for a reward already taken empties the line.
    free.TodayRewardResultText->SetText("stale");
    Answer(c.free);
    EXPECT_FALSE(free.gameObject().activeSelf());
    EXPECT_EQ(Text(free.ResetDayText), c.daysText);
    EXPECT_EQ(Urls().size(), c.paidAsked ? 2u : 1u) << "the paid request only after a reply without error";
    if (c.paidAsked) {
      EXPECT_EQ(Text(free.TodayRewardResultText), "");
      // The paid request has to be answered too, or the busy flag checked below would still be
      // set.
      Answer(OkReply(Reply("CASH_DAILY_REWARD", "CASH_BASE_DAILY_REWARD", 1)));
    }
    EXPECT_FALSE(ExtensionMethods::_isAction);
  }

  // The paid popup closes on a refusal in "error_result" too.
  GameManger& manager = Enter();
  Answer(OkReply(Reply("DAILY_REWARD", "BASE_DAILY_REWARD", 1)));
  // A reply that is otherwise complete, so the error text alone is what closes the popup.
  json refusal = Reply("CASH_DAILY_REWARD", "CASH_BASE_DAILY_REWARD", 1);
  refusal["error_result"] = "NO_MONTHLY_PACKAGE";
  Answer(OkReply(refusal));
  EXPECT_FALSE(manager.CashDailyRewardPopup->gameObject().activeSelf());
  // The refusal concerns the paid popup; the free one stays on screen.
  EXPECT_TRUE(InSight(*manager.dailyRewardPopup));
}

TEST_F(Attendance, ASecondShowingShowsOnlyItsOwnDaysAndACellOpensItsItem) {
  GameManger& manager = Enter();
  DailyRewardManager& free = *manager.dailyRewardPopup;
  // Three days are stamped first, so stamps left over from this reply would be visible after the
  // shorter one.
  Answer(OkReply(Reply("DAILY_REWARD", "BASE_DAILY_REWARD", 3)));
  Answer(OkReply(Reply("CASH_DAILY_REWARD", "CASH_BASE_DAILY_REWARD", 1)));
  manager.CashDailyRewardPopup->OkBtn();  // it lies over the free one

  json shorter = Reply("DAILY_REWARD", "BASE_DAILY_REWARD", 1);
  shorter["BASE_DAILY_REWARD"] = json::array({Day(1, 0, 0, 0, json::array({{{"Id", 201}, {"Count", 1}}}))});
  // Asks again without leaving the scene, which reuses the same popup and its cells.
  free.Setting();
  Answer(OkReply(shorter));
  // The days are replaced, not appended to the five from before.
  ASSERT_EQ(free._dailyRewardClasses.size(), 1u);
  EXPECT_EQ(Icon(Slot(free, 0)), "Icon_201");
  // activeInHierarchy is also false when the cell around the stamp is switched off, which is
  // enough for the player not to see it.
  EXPECT_FALSE(Slot(free, 1).Check->gameObject().activeInHierarchy()) << "day 2 of the first reply is gone";
  EXPECT_FALSE(free.CellDailyRewards[1]->gameObject().activeSelf());

  // The dialog takes its title, description and icon from item 201, the reward of this cell.
  ASSERT_TRUE(world.Click(Slot(free, 0).slotBtn->gameObject()));
  world.Frames(1);
  auto dialogs = pf::FindAll<InventoryPopup>();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(Text(dialogs[0]->title), "Bread");
  EXPECT_EQ(Text(dialogs[0]->message), "Fresh bread");
  EXPECT_EQ(dialogs[0]->Icon->sprite->name, "Icon_201");
  // The dialog just informs, so its close button is hidden and OK dismisses it.
  EXPECT_FALSE(dialogs[0]->closeGameObject->activeSelf());
  dialogs[0]->OnOKButton();
  world.Frames(1);
  EXPECT_TRUE(pf::FindAll<InventoryPopup>().empty());
}

// The date is read from fixed positions and the time after it is ignored: 1 March 23:59:59 to 1
// April 00:00:00 is 31 days, not 30. An end before the start gives a negative count. No value
// comes back for an empty text, months and days without leading zeros, a day that doesn't exist
// such as 30 February, or a letter among the digits.
TEST(AttendanceDates, WholeDaysBetweenTheDatesAtTheirFixedPlaces) {
  struct Case {
    const char* from;
    const char* to;
    std::optional<long long> days;
  };
  const Case cases[] = {{"2026-03-01", "2026-03-28", 27},
                        {"2026-03-01T23:59:59Z", "2026-04-01T00:00:00Z", 31},
                        {"2024-02-28", "2024-03-01", 2},  // a leap year
                        {"2026-03-28", "2026-03-01", -27},
                        {"", "2026-03-01", std::nullopt},
                        {"2026-3-1", "2026-03-28", std::nullopt},
                        {"2026-02-30", "2026-03-28", std::nullopt},
                        {"2026-03-01", "20x6-03-28", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(DailyRewardPopup::DaysBetween(c.from, c.to), c.days) << c.from << " " << c.to;
}

}  // namespace
