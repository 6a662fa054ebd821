#pragma once
// What the two period panels share: how many days a period has and how long one day is shown.

namespace PeriodDays {

// 10 days, except the third period (index 2), which takes the rest of the month: 11 in a
// 31-day month, 8 in a 28-day month.
int DaysOf(int periodIndex, int lastDay);
// Seconds of real time one day stays on screen, by the running speed-up (the server's setting).
double DayWaitSeconds();

}  // namespace PeriodDays
