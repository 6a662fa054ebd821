#include "schedule/PeriodDays.h"

#include "core/DataManager.h"

namespace PeriodDays {

int DaysOf(int periodIndex, int lastDay) {
  if (periodIndex != 2) return 10;
  if (lastDay == 31) return 11;
  if (lastDay == 28) return 8;
  return 10;
}

double DayWaitSeconds() {
  DataManager* dm = DataManager::instance();
  if (!dm) return 0;
  if (dm->_developUseBuff) return 999;
  if (dm->_isUseSpeedBuffx3 || dm->PlayerBuyReversePackage) return dm->boostX3SpeedTime;
  if (dm->_isUseSpeedBuffx2) return dm->boostX2SpeedTime;
  return dm->normalSpeedTime;
}

}  // namespace PeriodDays
