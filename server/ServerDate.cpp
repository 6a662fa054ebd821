/*
 * Reads a date text from left to right with a small cursor, then checks the values and turns them
 * into universal time. The date is required; time, fraction and zone are optional and must come in
 * that order. A wrong or leftover character gives none, as does a date that is not in the
 * calendar.
 */
#include "server/ServerDate.h"

#include <cctype>

namespace {

struct Cursor {
  std::string_view s;
  std::size_t i = 0;
  bool Done() const { return i >= s.size(); }
  // The end reads as '\0', so Eat and the sign test need no bounds check of their own.
  char Peek() const { return Done() ? '\0' : s[i]; }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++i;
    return true;
  }
  // Takes exactly `count` digits. On failure the cursor stays behind those already read, which
  // does no harm because Parse then gives up.
  bool Digits(int count, int& out) {
    out = 0;
    for (int k = 0; k < count; ++k) {
      if (Done() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
      out = out * 10 + (s[i++] - '0');
    }
    return true;
  }
};

}  // namespace

std::optional<ServerDate::TimePoint> ServerDate::Parse(std::string_view text, std::chrono::minutes localOffset) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  Cursor c{text};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!c.Digits(4, year) || !(c.Eat('-') || c.Eat('/')) || !c.Digits(2, month) || !(c.Eat('-') || c.Eat('/')) ||
      !c.Digits(2, day)) {
    return std::nullopt;
  }
  std::chrono::microseconds fraction{0};
  if (c.Eat('T') || c.Eat(' ')) {
    if (!c.Digits(2, hour) || !c.Eat(':') || !c.Digits(2, minute)) return std::nullopt;
    if (c.Eat(':') && !c.Digits(2, second)) return std::nullopt;
    if (c.Eat('.')) {
      long long micros = 0;
      int n = 0;
      while (!c.Done() && std::isdigit(static_cast<unsigned char>(c.Peek()))) {
        // Digits after the sixth are read but dropped, and the loop below pads short ones: ".5"
        // becomes 500000 microseconds.
        if (n < 6) micros = micros * 10 + (c.s[c.i] - '0');
        ++c.i;
        ++n;
      }
      if (n == 0) return std::nullopt;
      for (; n < 6; ++n) micros *= 10;
      fraction = std::chrono::microseconds(micros);
    }
  }
  std::chrono::minutes offset = localOffset;
  if (c.Eat('Z')) {
    offset = std::chrono::minutes(0);
  } else if (c.Peek() == '+' || c.Peek() == '-') {
    const int sign = c.Peek() == '-' ? -1 : 1;
    ++c.i;
    int oh = 0, om = 0;
    if (!c.Digits(2, oh)) return std::nullopt;
    c.Eat(':');
    if (!c.Digits(2, om)) return std::nullopt;
    // Minutes ahead of universal time, subtracted below: "+09:00" and "+0900" both give 540, so
    // 12:00 becomes 03:00.
    offset = std::chrono::minutes(sign * (oh * 60 + om));
  }
  if (!c.Done()) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                        std::chrono::day(unsigned(day))};
  // ok() knows month lengths and leap years: 2023-02-29 gives none.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // Microseconds cover the years 0000 to 9999; the clock's nanoseconds end in 2262.
  const auto utc = std::chrono::sys_days(ymd) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                   std::chrono::seconds(second) + fraction - offset;
  // Both limits are rounded inward to whole microseconds, so a value between them fits the clock's
  // finer unit when cast.
  constexpr auto kLatest = std::chrono::floor<std::chrono::microseconds>(TimePoint::max());
  constexpr auto kEarliest = std::chrono::ceil<std::chrono::microseconds>(TimePoint::min());
  if (utc > kLatest) return TimePoint::max();
  if (utc < kEarliest) return TimePoint::min();
  return std::chrono::time_point_cast<TimePoint::duration>(utc);
}
