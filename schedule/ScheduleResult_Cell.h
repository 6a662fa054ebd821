#pragma once
// One row of a statistic's change: its title, current value, the change with its sign and a
// gauge that moves by the change. Callers build rows from the template (kPath) and call
// SetValue on every row they show.
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

class ScheduleResult_Cell : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/ScheduleResult_Cell";
  // The row (520 x 90) under `parent`, named "ScheduleResult_Cell".
  static pf::GameObject& Build(pf::GameObject& parent);

  // Bonus: a relic bonus contributed to the change.
  enum class _statEnum { Normal = 0, Bonus = 1 };

  pf::Ref<pf::Text> STAT_TITLE_TEXT;
  pf::Ref<pf::Image> STAT_IMAGE;
  pf::Ref<pf::Text> STAT_VALUE;
  pf::Ref<pf::Text> UPGRADE_STAT_VALUE;

  // `key` names the statistic whose current value is shown; the gauge moves from its place in
  // the current hundred by `upgradeStatValue` over `time` seconds.
  void SetValue(std::string_view key, std::string statTitleText, int upgradeStatValue, float time, _statEnum statEnum);

  // The gauge's start for value `v` (0 to 100, before dividing).
  static int GaugeBase(int v, int maxAbilityCount);
};
