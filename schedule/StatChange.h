#pragma once
// The one rule for a statistic change of a schedule day, a visit or a talk: a value drawn from
// the row's range is added to the named statistic and the result kept within 0 and the highest
// value a statistic may have. The caller shows the drawn value, not the clamped difference.
#include <optional>
#include <string_view>

#include "core/DataManager.h"

namespace pf {
class Random;
}

// Logs that a balance row names a statistic or counter the records lack.
void LogUnknownStatName(std::string_view name);

// Draws an int from `minValue` to `maxValue` (both included), adds it to the statistic
// `statName` of `stat` and clamps the sum to 0..`maxAbility`. Returns the drawn value; an
// unknown name is logged, nothing is drawn or changed and the result is empty.
std::optional<int> ApplyStatChange(DataManager::PlayerStatClass& stat, std::string_view statName, int minValue,
                                   int maxValue, int maxAbility, pf::Random& random);
