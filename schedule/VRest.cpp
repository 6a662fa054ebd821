#include "schedule/VRest.h"

#include "home/MainManager.h"
#include "platform/Routine.h"
#include "platform/UiBuild.h"
#include "schedule/PeriodDays.h"

namespace ui = pf::ui;

pf::GameObject& VRest::Build(pf::GameObject& parent) {
  pf::GameObject& panel = ui::Node(parent, "VR_prefab", ui::Fill());
  ui::AddImage(panel, pf::Color{0.86f, 0.93f, 0.96f, 1});
  panel.AddComponent<VRest>();
  return panel;
}

void VRest::StartSetting(const DataManager::StartActionClass&) {
  MainManager* main = MainManager::instance();
  DataManager* dm = DataManager::instance();
  if (!main || !dm) return;
  Playindex = main->Playint;
  const int days = PeriodDays::DaysOf(Playindex, dm->Lastday);
  pf::Chain(*this).Repeat(days, [this] { return DayStep(); }).Then([this] { EndSetting(); }).Run();
}

double VRest::DayStep() {
  if (DataManager* dm = DataManager::instance()) dm->DayUpdate();
  return PeriodDays::DayWaitSeconds();
}

void VRest::EndSetting() {
  DataManager* dm = DataManager::instance();
  MainManager* main = MainManager::instance();
  if (!dm || !main) return;
  MainManager::SetSisterSortingOrder(0);
  const int index = Playindex;
  if (index >= 0 && index < static_cast<int>(dm->WorkScheduleScheduleList.size()))
    dm->WorkScheduleScheduleList[index] = DataManager::StartActionClass{};
  main->PlayAnim(index + 1);
  gameObject().Destroy();
}
