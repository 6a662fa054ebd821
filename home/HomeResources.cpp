#include "home/HomeResources.h"

#include <string>

#include "home/GameManger.h"
#include "platform/Engine.h"

void RegisterHomeResources(pf::Engine& engine) {
  engine.scenes().AddScene(std::string(GameManger::kSceneName), &GameManger::BuildScene);
}
