#include "adventure/AdventureResources.h"

#include <string>

#include "adventure/ActionManager.h"
#include "adventure/FieldMaps.h"
#include "adventure/PlayerControllerScript.h"
#include "platform/Engine.h"

void RegisterAdventureResources(pf::Engine& engine) {
  FieldMaps::Register(engine.resources());
  PlayerControllerScript::RegisterSkeleton(engine);
  engine.scenes().AddScene(std::string(ActionManager::kSceneName), &ActionManager::BuildScene);
}
