// Server date texts to universal time: the forms the server writes, and dates past the clock's
// range, which must still read as far future or past instead of wrapping around.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "server/ServerDate.h"

namespace {

using namespace std::chrono;
using TimePoint = ServerDate::TimePoint;

constexpr minutes kSeoul{540};

TimePoint At(year_month_day date, seconds time = seconds(0)) { return sys_days(date) + time; }

TEST(ServerDate, ReadsTheServerFormsAsUniversalTime) {
  const TimePoint noon = At(2024y / 1 / 31, hours(12));
  const struct {
    const char* text;
    std::optional<TimePoint> expected;
  } cases[] = {
      {"2024-01-31T21:00:00", noon},  // no zone: the device's local time
      {"2024-01-31T12:00:00Z", noon},
      {"2024-01-31T14:30:00+02:30", noon},
      {"2024-01-31 21:00", noon},
      {" 2024/01/31T12:00:00.5Z ", noon + milliseconds(500)},
      {"2024-02-01", At(2024y / 1 / 31, hours(15))},
      {"2024-02-30", std::nullopt},
      {"2024-01-31T24:00:00", std::nullopt},
      {"2024-01-31T12:00:00Zjunk", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerDate::Parse(c.text, kSeoul), c.expected) << c.text;
}

TEST(ServerDate, DatesBeyondTheClockRangeClampInsteadOfOverflowing) {
  const TimePoint lastSecond = At(2262y / 4 / 11, hours(23) + minutes(47) + seconds(16));
  const struct {
    const char* text;
    TimePoint expected;
  } cases[] = {
      {"9999-12-31", TimePoint::max()},  // the usual "never expires"
      {"9999-12-31T23:59:59.999999Z", TimePoint::max()},
      {"2262-04-11T23:47:17Z", TimePoint::max()},
      {"2262-04-12T08:47:16+09:00", lastSecond},  // the last whole second the clock holds
      {"0000-01-01", TimePoint::min()},
      {"1677-09-21T00:12:43Z", TimePoint::min()},
      {"1677-09-21T00:12:44Z", At(1677y / 9 / 21, minutes(12) + seconds(44))},
  };
  for (const auto& c : cases) {
    const auto parsed = ServerDate::Parse(c.text, kSeoul);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
  // What callers do with an expiry date: compare it with now.
  EXPECT_GT(*ServerDate::Parse("9999-12-31", kSeoul), system_clock::now());
}

}  // namespace
