#pragma once
// The learn/work panel of the home scene: plays a learning, work or event period day by day.
// This build is the stand-in that keeps the panel's contract with the month cycle: the calendar
// moves one day when the period is set up and one day for every further day, and at the end the
// period's plan entry is emptied and the next period is played.
#include "core/DataManager.h"
#include "platform/GameObject.h"

class LWprefab : public pf::Component {
 public:
  // The index of the period on the panel (MainManager::Playint when it was set up).
  int Playindex = 0;

  // The panel, hidden, under `parent`.
  static LWprefab& Build(pf::GameObject& parent);

  // Starts the period of `entry`; the index comes from MainManager::Playint.
  virtual void LearnSetting(const DataManager::StartActionClass& entry, int unusedIndex = 0);
  // The period is over: its entry is emptied and the next period starts; after the third the
  // panel resets and hides.
  virtual void EndSetting();

 private:
  double DayStep();
  int daysPlayed_ = 0;
};
