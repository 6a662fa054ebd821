#pragma once
// Story events of the month end, on the home scene's object "GameManager". This build is the
// stand-in of the check: no story event is offered yet, so a complete month goes straight on to
// the month's relic event and checks; an incomplete plan is logged and ends the month end there.
#include <array>

#include "core/DataManager.h"
#include "core/Singleton.h"

class MainEventManager : public Singleton<MainEventManager> {
 public:
  using Singleton<MainEventManager>::instance;
  static constexpr const char* kIncompletePlan = "경고! 스케쥴 데이터 3개를 전부 가져오지 못했습니다.";

  // Reads the three entries before it returns, so the caller may empty them afterwards.
  virtual void EventCheck(const std::array<DataManager::StartActionClass, 3>& getLastStartScheduleList);
};
