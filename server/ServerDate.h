#pragma once
// Date texts of server replies ("2024-01-31T12:00:00", "...Z", "...+09:00", a date alone, a
// space for the "T", fractions of a second) to universal time. A text without a zone is the
// device's local time.
#include <chrono>
#include <optional>
#include <string_view>

class ServerDate {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  // Dates TimePoint cannot hold (from April 2262 on, such as the "never expires" 9999-12-31, and
  // before September 1677) read as TimePoint::max() or min(), so they still compare as far
  // future or past.
  static std::optional<TimePoint> Parse(std::string_view text, std::chrono::minutes localOffset);
};
