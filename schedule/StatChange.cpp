/*
 * Adds a random draw to one named statistic and keeps the result in range, or logs an unknown name
 * and changes nothing.
 */
#include "schedule/StatChange.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/Services.h"

void LogUnknownStatName(std::string_view name) {
  pf::debuglog::Write(pf::LogLevel::Warning, "서버에 잘못된 값이 저장되어 있습니다. 서버에 " + std::string(name) +
                                                 "이라는 스텟이 있는지 확인하세요.");
}

std::optional<int> ApplyStatChange(DataManager::PlayerStatClass& stat, std::string_view statName, int minValue,
                                   int maxValue, int maxAbility, pf::Random& random) {
  int* field = stat.Find(statName);
  if (!field) {
    LogUnknownStatName(statName);
    return std::nullopt;
  }
  // A negative `maxAbility` is raised to 0 below, since std::clamp needs its bounds in order.
  const int drawn = random.RangeInclusive(minValue, maxValue);
  // Summed in 64 bits: a large row value must not wrap before the clamp.
  const long long sum = static_cast<long long>(*field) + drawn;
  *field = static_cast<int>(std::clamp<long long>(sum, 0, std::max(0, maxAbility)));
  // With 95 in the field, a draw of 10 and a maximum of 100, the field becomes 100 and 10 is
  // returned.
  return drawn;
}
