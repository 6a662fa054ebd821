/*
 * Holds the arithmetic and bookkeeping for playing one period of a month. BeginPeriod finds the
 * period to play, DaysOf and DayWaitSeconds pace it, and EndingMonth followed by PassPeriod closes
 * it and moves the month on.
 */
#include "schedule/PeriodDays.h"

#include "core/DataManager.h"
#include "items/HomeLinks.h"

namespace PeriodDays {

int DaysOf(int periodIndex, int lastDay) {
  if (periodIndex != 2) return 10;
  if (lastDay == 31) return 11;
  if (lastDay == 28) return 8;
  return 10;
}

double DayWaitSeconds() {
  DataManager* dm = DataManager::instance();
  // The order decides when several speed-ups are active: triple speed or the purchased package
  // wins over double speed.
  if (!dm) return 0;
  if (dm->_developUseBuff) return 999;
  if (dm->_isUseSpeedBuffx3 || dm->PlayerBuyReversePackage) return dm->boostX3SpeedTime;
  if (dm->_isUseSpeedBuffx2) return dm->boostX2SpeedTime;
  return dm->normalSpeedTime;
}

bool BeginPeriod(bool& started, int& playIndex) {
  if (started) return false;
  DataManager* dm = DataManager::instance();
  MonthLink* main = MonthLink::Find();
  if (!dm || !main) return false;
  // Set before the index is checked, so a false result for an out-of-range period still leaves the
  // panel marked as started.
  started = true;
  playIndex = main->PlayingPeriod();
  return playIndex >= 0 && playIndex < static_cast<int>(dm->WorkScheduleScheduleList.size());
}

MonthLink* EndingMonth(bool& started) {
  MonthLink* main = MonthLink::Find();
  if (!DataManager::instance() || !main) return nullptr;
  started = false;
  return main;
}

void PassPeriod(MonthLink& month, int playIndex) {
  // Relies on EndingMonth having returned a month, which it does only while the DataManager
  // exists.
  DataManager& dm = *DataManager::instance();
  // The entry is emptied, not erased, so the later periods keep their indexes.
  if (playIndex >= 0 && playIndex < static_cast<int>(dm.WorkScheduleScheduleList.size()))
    dm.WorkScheduleScheduleList[playIndex] = DataManager::StartActionClass{};
  month.PlayAnim(playIndex + 1);
}

}  // namespace PeriodDays
