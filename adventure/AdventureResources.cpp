#include "adventure/AdventureResources.h"

#include <string>

#include "adventure/ActionManager.h"
#include "platform/Engine.h"

void RegisterAdventureResources(pf::Engine& engine) {
  engine.scenes().AddScene(std::string(ActionManager::kSceneName), &ActionManager::BuildScene);
}
