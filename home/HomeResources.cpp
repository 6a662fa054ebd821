#include "home/HomeResources.h"

#include <string>

#include "home/GameManger.h"
#include "home/MonthCycleObjects.h"
#include "home/SisterSkeletons.h"
#include "platform/Engine.h"

void RegisterHomeResources(pf::Engine& engine) {
  engine.scenes().AddScene(std::string(GameManger::kSceneName), [](pf::Scene& scene) {
    GameManger::BuildScene(scene);
    BuildMonthCycleObjects(scene);
  });
  RegisterSisterSkeletons(engine);
}
