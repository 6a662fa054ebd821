#pragma once
// A month played by the home scene's own panels: the run as it enters "mainScene" with its month
// cycle built, and the planner rows the tests plan with.
#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "home/GameManger.h"
#include "home/HomeMonthCycle.h"
#include "home/MainManager.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"

namespace tavix::test {

// A planner row with one level, reached at once: its price (negative: the player pays), the
// statistics it changes and the figure's animation on a good day.
inline std::shared_ptr<DataManager::balanceScheduleData> PlannerRow(
    const char* kind, const char* english, const char* name, int money = 0,
    std::vector<std::shared_ptr<DataManager::ScheduleCoreData>> stats = {},
    const char* successAnimation = "learn_success") {
  auto row = std::make_shared<DataManager::balanceScheduleData>();
  row->ScheduleType = kind;
  row->ScheduleEnglishName = english;
  row->ScheduleName = name;
  row->IconImg = english;
  row->ScheduleSuccessAnimationName = successAnimation;
  row->ScheduleFailAnimationName = "learn_fail";
  row->ScheduleSkeletonData = "schedule_1";
  auto level = std::make_shared<DataManager::ScheduleManageData>();
  level->REQUIRE_COUNT = 0;
  level->LEARNING_MONEY = money;
  level->SchedulePlayerStat = std::move(stats);
  auto counter = std::make_shared<DataManager::ScheduleClassData>();
  counter->Class_NAME = english;
  counter->Num = 1;
  level->scheduleClasse = {counter};
  row->ScheduleManageData = {level};
  return row;
}

// The run up to the home scene's load, as the title leaves it: the game state and the music
// outlive every scene, the title's controller is there, the server has an address, the first-day
// introduction is over (nothing over the panels), and "mainScene" is the home scene with its
// month cycle. The caller sets the calendar and loads the scene.
inline MainManager& PrepareMonthRun(GameWorld& w) {
  w.scenes().DontDestroyOnLoad(w.dm->gameObject());
  w.scenes().DontDestroyOnLoad(w.sound->gameObject());
  MainManager& main = w.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
  ServerAPIController::SetBaseUrl("https://game.test");
  ServerManager::Instance()->_isCompleteFirstTalk = true;
  w.scenes().AddScene(std::string(GameManger::kSceneName), [](pf::Scene& scene) {
    GameManger::BuildScene(scene);
    BuildHomeMonthCycle(scene);
  });
  return main;
}

}  // namespace tavix::test
