#include "adventure/ActionManager.h"

#include <string>

#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "platform/UiBuild.h"
#include "schedule/PeriodDays.h"

namespace ui = pf::ui;

void ActionManager::BuildScene(pf::Scene& scene) {
  pf::ui::MainCamera(scene);
  auto& canvas = pf::ui::RootCanvas(scene);
  pf::GameObject& field = ui::Node(canvas, "Field", ui::Fill());
  ui::AddImage(field, pf::Color{0.20f, 0.35f, 0.22f, 1});
  auto& manager = scene.Create("ActionManager").AddComponent<ActionManager>();
  manager.dayText = &ui::Label(field, "Day", ui::At({0, 0}, {1000, 120}), {56, {1, 1, 1, 1}, true});
}

void ActionManager::Start() { StartCoroutine(PlayAndReturn(), pf::StopWhen::Destroyed); }

pf::Routine ActionManager::PlayAndReturn() {
  DataManager* dm = DataManager::instance();
  const int days = dm ? dm->AdventureDay : 0;
  for (int day = 0; day < days; ++day) {
    if (DataManager* state = DataManager::instance()) {
      state->DayUpdate();
      if (dayText) dayText->SetText(state->M_name + " " + std::to_string(state->Day));
    }
    co_await pf::WaitForSecondsRealtime(PeriodDays::DayWaitSeconds());
  }
  if (DataManager* state = DataManager::instance()) {
    state->_BonusSpeedPercent = state->_BonusAtkPercent = state->_BonusMagicAtkPercent = 0;
    state->_BonusMaxHPPercent = state->_BonusMaxMPPercent = state->_BonusHiddingPercent = 0;
    state->_BonusEscapePercent = state->_BonusDropGoldPercent = state->_BonusDropItemPercent = 0;
  }
  pf::SceneManager& scenes = pf::Engine::Current().scenes();
  pf::AsyncOperation load = scenes.LoadSceneAsync(MonthLink::kHomeScene, pf::LoadSceneMode::Additive);
  // Checked once a frame; a plain loop, since GCC 12 may destroy a co_await temporary twice.
  while (!load.IsDone()) co_await pf::WaitNextFrame();
  scenes.SetActiveScene(MonthLink::kHomeScene);
  if (MonthLink* main = MonthLink::Find()) main->ReturnAnimationCheck();
  scenes.UnloadSceneAsync(kSceneName);
  if (auto* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::Main, 0.05f);
}
