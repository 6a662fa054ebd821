#pragma once
// What the two period panels share: how many days a period has, how long one day is shown, and
// the steps that start and end a period.

class MonthLink;

namespace PeriodDays {

// 10 days, except the third period (index 2), which takes the rest of the month: 11 in a
// 31-day month, 8 in a 28-day month.
int DaysOf(int periodIndex, int lastDay);
// Seconds of real time one day stays on screen, by the running speed-up (the server's setting).
double DayWaitSeconds();

// A panel's first step of play: marks it started and takes the period the month plays now.
// False, with nothing to play, when it has started already, outside a month, or when the day's
// list has no such period.
bool BeginPeriod(bool& started, int& playIndex);
// A panel's first step at its end: marks it free again; the month it ends in, or nullptr outside one.
MonthLink* EndingMonth(bool& started);
// The last step: the period just played leaves the day's list and the month goes on to the next.
void PassPeriod(MonthLink& month, int playIndex);

}  // namespace PeriodDays
