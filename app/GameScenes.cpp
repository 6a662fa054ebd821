#include "app/GameScenes.h"

#include "adventure/AdventureResources.h"
#include "core/CameraSafeArea.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "home/MainManager.h"
#include "items/ItemsResources.h"
#include "platform/Engine.h"
#include "platform/UiBuild.h"
#include "schedule/ScheduleResources.h"
#include "server/AndroidPermissionsUsage.h"
#include "server/ServerManager.h"
#include "server/TitleScreen.h"
#include "shop/OfferWallManager.h"
#include "shop/RewardedAdManager.h"
#include "shop/ShopResources.h"
#include "story/StoryResources.h"
#include "town/TownResources.h"

namespace {

const char* const kWeekdays[7] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

void BuildTitleScene(pf::SceneManager& scenes, const GameScenesOptions& options, pf::Scene& scene) {
  auto& host = scene.Create("DataManager");
  auto& game = host.AddComponent<DataManager>();
  for (int i = 0; i < 7; ++i) game.Dw_name[i] = kWeekdays[i];
  for (int i = 0; i < 12; ++i) game.Md_name[i] = kMonths[i];
  // The game state is carried through every later scene.
  scenes.DontDestroyOnLoad(host);
  auto& home = scene.Create("MainManager").AddComponent<MainManager>();

  pf::ui::MainCamera(scene).AddComponent<CameraSafeArea>();
  SoundManager::CreateHost(scene);
  SpriteManager::Create(scene);

  // The shop's wrappers, readied by the first successful login and kept for the run.
  auto& ads = scene.Create("AdManagers");
  ads.AddComponent<OfferWallManager>();
  ads.AddComponent<RewardedAdManager>();
  scenes.DontDestroyOnLoad(ads);

  auto& canvas = pf::ui::RootCanvas(scene);
  ServerManager& server = TitleScreen::Build(scene, canvas, options.cloud);
  server.offerWallInit = [] {
    if (auto* offerWall = OfferWallManager::instance()) offerWall->Init();
  };
  server.rewardedAdInit = [] {
    if (auto* rewardedAds = RewardedAdManager::instance()) rewardedAds->Init();
  };
  home.ListenTo(server);
  // The player-data load and the replies with timed buffs restart the home controller's two.
  server.restartTimedBuffs = [] {
    if (auto* home = MainManager::instance()) {
      home->useSpeedBuffx3();
      home->usePointUPBuff();
    }
  };
}

}  // namespace

void RegisterGameScenes(pf::Engine& engine, const GameScenesOptions& options) {
  pf::SceneManager& scenes = engine.scenes();
  scenes.AddScene(std::string(AndroidPermissionsUsage::kSceneName), &AndroidPermissionsUsage::BuildScene);
  scenes.AddScene(std::string(BlackScene::kSceneName), &BlackScene::BuildScene);
  scenes.AddScene(std::string(TitleScreen::kSceneName),
                  [&scenes, options](pf::Scene& scene) { BuildTitleScene(scenes, options, scene); });
  // The prologue, which the player-data load opens for a new player, and the ending scene.
  RegisterItemsResources(engine);
  RegisterShopResources(engine);
  RegisterStoryResources(engine);
  // The month's period panels and the adventure scene.
  RegisterScheduleResources(engine);
  RegisterAdventureResources(engine);
  // The festival panel's contest animations.
  RegisterTownResources(engine);
}
