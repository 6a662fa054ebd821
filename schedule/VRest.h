#pragma once
// The rest panel: plays a free-time, travel or rest period day by day. A fresh copy is made for
// each such period (named "Work", under the home menu) and destroys itself at the period's end.
// This build is the stand-in that keeps the panel's contract with the month cycle: the calendar
// moves one day when the period is set up and one day for every further day, then the period's
// plan entry is emptied, the next period is played and the panel goes.
#include <string_view>

#include "core/DataManager.h"
#include "platform/GameObject.h"

class VRest : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/VR_prefab";
  static pf::GameObject& Build(pf::GameObject& parent);

  int Playindex = 0;

  // Starts the period of `entry`; the index comes from MainManager::Playint.
  virtual void StartSetting(const DataManager::StartActionClass& entry);
  // The sister's model back to its usual draw order, the entry emptied, the next period played,
  // and only then the panel destroyed (the month end still finds it by name).
  virtual void EndSetting();

 private:
  double DayStep();
};
