#include "support/GameWorld.h"

#include "adventure/AdventureResources.h"
#include "core/CoreResources.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "home/HomeResources.h"
#include "items/ItemsResources.h"
#include "schedule/ScheduleResources.h"
#include "server/ServerAPIController.h"
#include "server/ServerResources.h"
#include "shop/ShopResources.h"
#include "story/StoryResources.h"
#include "town/TownResources.h"

namespace tavix::test {

namespace {

// What the game keeps process-wide (the busy flag, the server address, the invitation's ids):
// each test starts and ends with none of it, whatever ran before.
void ResetProcessState() {
  ExtensionMethods::_isAction = false;
  ServerAPIController::serverUrl.clear();
  DataManager::InviteUserId.clear();
  DataManager::RecommendUserId.clear();
}

}  // namespace

GameWorld::GameWorld(GameWorldOptions options) : HeadlessWorld(options.seed, options.frameMicros) {
  ResetProcessState();
  NewScene(options.scene);
  RegisterCoreResources(engine());
  RegisterServerResources(engine());
  RegisterHomeResources(engine());
  RegisterItemsResources(engine());
  RegisterShopResources(engine());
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

GameWorld::~GameWorld() { ResetProcessState(); }

void GameWorld::Texts(std::initializer_list<std::pair<std::string_view, std::string_view>> texts) {
  for (const auto& [id, text] : texts) dm->LocalizingDictionary[std::string(id)] = std::string(text);
}

void GameWorld::UseServer(std::string_view baseUrl) { ServerAPIController::SetBaseUrl(baseUrl); }

}  // namespace tavix::test
