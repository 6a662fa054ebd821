// Count-downs to a server time: the server's times are universal, so the device is read in
// universal time whatever its time zone.
#include "core/UtcCountdown.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/Services.h"

namespace {

using namespace std::chrono_literals;

TEST(UtcCountdown, CountsInUniversalTimeInEveryTimeZone) {
  for (auto offset : {-300min, 0min, 540min}) {
    pf::FixedClock clock;
    clock.offset = offset;
    const auto end = clock.UtcNow() + 2h + 5min;
    EXPECT_EQ(UtcCountdown::Remaining(end, clock), 2h + 5min) << offset.count();
    EXPECT_FALSE(UtcCountdown::HasPassed(end, clock));
  }
}

TEST(UtcCountdown, APastOrMissingEndHasPassed) {
  pf::FixedClock clock;
  const auto past = clock.UtcNow() - 90s;
  EXPECT_EQ(UtcCountdown::Remaining(past, clock), -90s);
  // Whole seconds are cut towards zero, on both sides of the end.
  EXPECT_EQ(UtcCountdown::Remaining(clock.UtcNow() - 86399s - 999ms, clock), -86399s);
  EXPECT_EQ(UtcCountdown::Remaining(clock.UtcNow() + 59s + 999ms, clock), 59s);
  EXPECT_TRUE(UtcCountdown::HasPassed(past, clock));
  EXPECT_TRUE(UtcCountdown::HasPassed(clock.UtcNow(), clock)) << "the end itself counts as come";
  EXPECT_TRUE(UtcCountdown::HasPassed(std::nullopt, clock));
}

}  // namespace
