#include "core/UtcCountdown.h"

#include "platform/Engine.h"
#include "platform/Services.h"

namespace UtcCountdown {

std::chrono::seconds Remaining(const TimePoint& endUtc, const pf::Clock& clock) {
  // Cut towards zero: a span that ended 86399.9 s ago is still within its last day.
  return std::chrono::duration_cast<std::chrono::seconds>(endUtc - clock.UtcNow());
}

std::chrono::seconds Remaining(const TimePoint& endUtc) { return Remaining(endUtc, pf::Engine::Current().clock()); }

bool HasPassed(const std::optional<TimePoint>& endUtc, const pf::Clock& clock) {
  return !endUtc || *endUtc <= clock.UtcNow();
}

bool HasPassed(const std::optional<TimePoint>& endUtc) { return HasPassed(endUtc, pf::Engine::Current().clock()); }

}  // namespace UtcCountdown
