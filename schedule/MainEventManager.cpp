#include "schedule/MainEventManager.h"

#include "home/GameManger.h"
#include "platform/Log.h"

void MainEventManager::EventCheck(const std::array<DataManager::StartActionClass, 3>& getLastStartScheduleList) {
  for (const auto& entry : getLastStartScheduleList) {
    if (!entry.BalanceScheduleData) {
      pf::debuglog::Write(pf::LogLevel::Error, kIncompletePlan);
      return;
    }
  }
  if (GameManger* home = GameManger::instance()) home->checkMonthStatData();
}
