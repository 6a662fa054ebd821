#pragma once
// Count-downs to a moment the server gives in universal time (the free chest, the free-ruby
// video, a mail's expiry). The server's times are universal, so the device's clock is read in
// universal time too: against local time every count-down would be off by the time zone.
#include <chrono>
#include <optional>
#include <string>

namespace pf {
class Clock;
}

namespace UtcCountdown {

using TimePoint = std::chrono::system_clock::time_point;

// Time left until `endUtc` by the clock's universal time; negative once it has passed.
std::chrono::seconds Remaining(const TimePoint& endUtc, const pf::Clock& clock);
// The same by the running engine's clock.
std::chrono::seconds Remaining(const TimePoint& endUtc);
// True when there is no end time, or it has come.
bool HasPassed(const std::optional<TimePoint>& endUtc, const pf::Clock& clock);
bool HasPassed(const std::optional<TimePoint>& endUtc);

// The free-ruby video's wait as text 65325 with the hours and minutes parts, two digits each
// (the days are left out); none when less than a second is left.
std::optional<std::string> FreeRubyWaitText(std::chrono::seconds left);

}  // namespace UtcCountdown
