#pragma once
// The month planner ("Schedule" under the home menu). This build is the stand-in that keeps the
// planner's contract with the month cycle: a chosen period goes into the same index of both
// plan arrays, the start box shows once all three are filled, and its start button starts the
// month.
#include <memory>

#include "core/DataManager.h"
#include "core/Singleton.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

class Schedule_ : public Singleton<Schedule_>, public ScheduleListener {
 public:
  using Singleton<Schedule_>::instance;

  pf::Ref<pf::GameObject> scheduleInfoPopup;
  pf::Ref<pf::GameObject> startBox;

  // "Schedule" under `parent`, hidden, in the server client's planner slot.
  static Schedule_& Build(pf::GameObject& parent);

  // The player chose `row` for period `index` (0 to 2).
  void Choose(int index, std::shared_ptr<DataManager::balanceScheduleData> row);
  // The start box once every period is chosen (restarting the double-speed count-down when
  // that buff runs), else the planner's menu.
  void Full_Schedule() override;
  // The planner is on screen (the server client redraws its start box after a purchase).
  bool IsShown() const override;
  // The start button: busy, planner hidden, month end registered, period 0 played.
  virtual void StartClick();
  virtual void Back();
};
