/*
 * Hands the adventure's field maps, the player controller's skeleton and the field scene to the
 * engine; the scene goes in as a builder function under its name, not as a built scene.
 */
#include "adventure/AdventureResources.h"

#include <string>

#include "adventure/ActionManager.h"
#include "adventure/FieldMaps.h"
#include "adventure/MapManager.h"
#include "adventure/PlayerControllerScript.h"
#include "core/ExtensionMethods.h"
#include "platform/Engine.h"

void RegisterAdventureResources(pf::Engine& engine) {
  FieldMaps::Register(engine.resources());
  PlayerControllerScript::RegisterSkeleton(engine);
  engine.scenes().AddScene(std::string(ActionManager::kSceneName), &ActionManager::BuildScene);
  // The map test tool comes with the development build only.
  if (ExtensionMethods::IsDev) MapManager::Register(engine);
}
