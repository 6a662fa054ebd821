#include "support/GameWorld.h"

#include "adventure/AdventureResources.h"
#include "core/CoreResources.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "home/HomeResources.h"
#include "schedule/ScheduleResources.h"
#include "server/ServerResources.h"
#include "story/StoryResources.h"
#include "town/TownResources.h"

namespace tavix::test {

GameWorld::GameWorld(GameWorldOptions options) : HeadlessWorld(options.seed, options.frameMicros) {
  // A test that ended inside a request must not leave the next one busy.
  ExtensionMethods::_isAction = false;
  NewScene(options.scene);
  RegisterCoreResources(engine());
  RegisterServerResources(engine());
  RegisterHomeResources(engine());
  RegisterStoryResources(engine());
  RegisterScheduleResources(engine());
  RegisterAdventureResources(engine());
  RegisterTownResources(engine());
  pf::Scene& scene = scenes().GetActiveScene();
  if (options.gameState) dm = &scene.Create("DataManager").AddComponent<DataManager>();
  if (options.sound) {
    // Sound files are not part of the tests; every clip the manager knows exists.
    for (const auto& slot : SoundManager::ClipTable())
      if (!resources().Clip(slot.resourceName)) resources().AddClip({std::string(slot.resourceName), 1});
    sound = &SoundManager::CreateHost(scene);
  }
  if (options.canvas) canvas = &CreateCanvas();
  Frames(1);
}

GameWorld::~GameWorld() { ExtensionMethods::_isAction = false; }

}  // namespace tavix::test
