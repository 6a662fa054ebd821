#include "schedule/LWprefab.h"

#include "home/MainManager.h"
#include "platform/Routine.h"
#include "platform/UiBuild.h"
#include "schedule/PeriodDays.h"

namespace ui = pf::ui;

LWprefab& LWprefab::Build(pf::GameObject& parent) {
  pf::GameObject& panel = ui::Node(parent, "LWork", ui::Fill());
  ui::AddImage(panel, pf::Color{0.96f, 0.93f, 0.86f, 1});
  auto& lw = panel.AddComponent<LWprefab>();
  panel.SetActive(false);
  return lw;
}

void LWprefab::LearnSetting(const DataManager::StartActionClass&, int) {
  MainManager* main = MainManager::instance();
  DataManager* dm = DataManager::instance();
  if (!main || !dm) return;
  Playindex = main->Playint;
  daysPlayed_ = 0;
  const int days = PeriodDays::DaysOf(Playindex, dm->Lastday);
  pf::Chain(*this).Repeat(days, [this] { return DayStep(); }).Then([this] { EndSetting(); }).Run();
}

double LWprefab::DayStep() {
  // The first day passes as the period is set up; each further day after the last one's wait.
  if (DataManager* dm = DataManager::instance()) dm->DayUpdate();
  ++daysPlayed_;
  return PeriodDays::DayWaitSeconds();
}

void LWprefab::EndSetting() {
  DataManager* dm = DataManager::instance();
  MainManager* main = MainManager::instance();
  if (!dm || !main) return;
  const int index = Playindex;
  if (index >= 0 && index < static_cast<int>(dm->WorkScheduleScheduleList.size()))
    dm->WorkScheduleScheduleList[index] = DataManager::StartActionClass{};
  main->PlayAnim(index + 1);
  if (index == 2) {
    Playindex = 0;
    gameObject().SetActive(false);
  }
}
