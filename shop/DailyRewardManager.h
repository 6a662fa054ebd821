#pragma once
// The daily attendance popups of the home scene: the free one every player has and the paid one
// of the monthly package. The server keeps the calendar and grants today's reward with the same
// request that fetches it; a popup comes into sight only when today's reward is new, and waits
// out of sight (but active) while its request runs.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Task.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"
#include "server/ServerOperationFrames.h"

// One day of the calendar.
class Cell_DailyReward : public pf::Component {
 public:
  struct SlotClass {
    pf::Ref<pf::Button> slotBtn;
    pf::Ref<pf::Image> SlotIcon;
    pf::Ref<pf::Text> itemText;
    pf::Ref<pf::Image> CheckBG, Check;  // the received stamp
    int T_Day = 0;                      // the day this cell shows
  };
  SlotClass slotData;

  static pf::GameObject& Build(pf::GameObject& parent, int index);
};

// What the two popups share; each differs only in its texts, its request and its reply's keys.
class DailyRewardPopup : public pf::Component {
 public:
  struct itemClass {
    int Id = 0;
    int Count = 0;
  };
  struct dailyRewardClass {
    bool _isReceived = false;
    int Day = 0;
    int Gold = 0, Point = 0, Ruby = 0;
    std::vector<itemClass> Items;
  };
  struct Kind {
    std::string_view titleId;
    const OperationFrame* frame;
    std::string_view periodKey;    // the period object in the reply
    std::string_view daysKey;      // the array of days in the reply
    std::string_view daysLeftId;   // the days-left text
  };
  static constexpr int kCellCount = 35;  // five weeks of seven: a month's calendar fits
  static constexpr int kHoursItemId = 2003;

  pf::Ref<pf::Text> NameBarText, ResetDayText, TodayRewardResultText, OkBtnText;
  std::vector<pf::Ref<Cell_DailyReward>> CellDailyRewards;
  std::vector<dailyRewardClass> _dailyRewardClasses;

  void Start() override;
  void OkBtn();

  // The whole days from one date text to another ("yyyy-MM-dd..."); none when either is no date.
  static std::optional<long long> DaysBetween(std::string_view from, std::string_view to);
  // The days of a reply sorted by day, then marked from its "listBase".
  static std::vector<dailyRewardClass> Days(const nlohmann::json& days, const nlohmann::json& listBase);
  // Today's reward as the result line names it: gold, rubies, points, then the first item.
  static std::string RewardWords(const dailyRewardClass& day);

 protected:
  explicit DailyRewardPopup(const Kind& kind) : kind_(kind) {}
  // The tree both popups have, with the component T on its root.
  template <class T>
  static pf::GameObject& BuildPopup(pf::GameObject& parent, std::string name);
  // Before the request: registered for the back key, active but out of sight.
  void BeginRequest();
  // What the reply shows; the completion action runs first.
  void ShowReply(const nlohmann::json& data, const std::function<void()>& completeAction);
  void Hide();

 private:
  void FillCells();
  void ShowTodayReward(const nlohmann::json& data);
  const Kind& kind_;
};

class DailyRewardManager : public DailyRewardPopup {
 public:
  static constexpr std::string_view kName = "dailyRewardPopup";
  static const Kind kKind;
  DailyRewardManager() : DailyRewardPopup(kKind) {}
  static pf::GameObject& Build(pf::GameObject& parent);

  // Asks for today's attendance and shows it; `completeAction` runs once a reply has come
  // without error, before anything of it is shown.
  void Setting(std::function<void()> completeAction = nullptr);
};

class CashDailyRewardManager : public DailyRewardPopup, public PaidAttendanceListener {
 public:
  static constexpr std::string_view kName = "CashDailyRewardPopup";
  static const Kind kKind;
  CashDailyRewardManager() : DailyRewardPopup(kKind) {}
  static pf::GameObject& Build(pf::GameObject& parent);

  // The same without a completion action; callers do not wait for it.
  pf::Task<> Setting();
  // Puts itself where the server client opens it after a monthly package.
  void Start() override;
  void OpenPaidAttendance() override { Setting(); }
};
