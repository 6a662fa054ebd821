/*
 * Turns a server end time into whole seconds left, a passed-or-not answer and a wait text; the
 * overloads without a clock forward with the running engine's clock.
 */
#include "core/UtcCountdown.h"

#include "core/CompositeFormat.h"
#include "core/ExtensionMethods.h"
#include "platform/Engine.h"
#include "platform/Services.h"

namespace UtcCountdown {

std::chrono::seconds Remaining(const TimePoint& endUtc, const pf::Clock& clock) {
  // Cut towards zero: a span that ended 86399.9 s ago is still within its last day.
  return std::chrono::duration_cast<std::chrono::seconds>(endUtc - clock.UtcNow());
}

std::chrono::seconds Remaining(const TimePoint& endUtc) { return Remaining(endUtc, pf::Engine::Current().clock()); }

bool HasPassed(const std::optional<TimePoint>& endUtc, const pf::Clock& clock) {
  // Compared at full precision: half a second before the end, Remaining already gives 0 but this
  // is still false.
  return !endUtc || *endUtc <= clock.UtcNow();
}

bool HasPassed(const std::optional<TimePoint>& endUtc) { return HasPassed(endUtc, pf::Engine::Current().clock()); }

std::optional<std::string> FreeRubyWaitText(std::chrono::seconds left) {
  if (left < std::chrono::seconds(1)) return std::nullopt;
  const auto twoDigits = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  // The remainder drops whole days: 90061 s (25 h 1 min 1 s) gives "01" and "01".
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(left).count() % 24;
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count() % 60;
  return CompositeFormat::Format(ExtensionMethods::GetLocalizingText("65325").value_or(""), twoDigits(hours), twoDigits(minutes));
}

}  // namespace UtcCountdown
