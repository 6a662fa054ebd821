#pragma once
// The home scene as the game enters it: a game world whose game state and sprite atlases survive
// the load of "mainScene", with the scene's links to other folders replaced by recorders. The
// attendance is left out: its request, unanswered here, would hold the busy flag and the back
// key (its own tests answer it).
#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/SpriteManager.h"
#include "home/GameManger.h"
#include "home/HomeResources.h"
#include "platform/Resources.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"

namespace tavix::test {

class HomeSceneWorld {
 public:
  explicit HomeSceneWorld(GameWorldOptions options = {.scene = "TitleScene"}) : world(options) {
    world.scenes().AddScene(std::string(GameManger::kSceneName), [](pf::Scene& scene) {
      BuildHomeScene(scene);
      WithoutAttendance(scene);
    });
    DataManager::InviteUserId.clear();
    DataManager::RecommendUserId.clear();
    for (const char* name : {"Icon_Atlas", "NPC_Atlas"}) {
      auto atlas = std::make_shared<pf::SpriteAtlas>(name);
      for (const char* sprite :
           {"Play_Speedx3", "Play_Speedx2", "Play_Gray", "Buff_50", "Buff_30", "Buff_20", "Buff_Gray", "Event_Stand_11",
            "Event_Stand_13", "Event_Stand_15", "Event_Stand_17", "icon_sword", "icon_mail", "icon_relic"})
        atlas->Add({sprite, 64, 64});
      world.resources().AddAtlas(name, atlas);
    }
    SpriteManager& sprites = SpriteManager::Create(world.scenes().GetActiveScene());
    world.scenes().DontDestroyOnLoad(sprites.gameObject());
    world.scenes().DontDestroyOnLoad(dm->gameObject());
    dm->Year = 1220;
    dm->Month = 3;
    dm->Day = 1;
    dm->Age = 14;
    dm->SisterName = "Mina";
    dm->MaxAbilityCount = 2000;
    dm->environmentPlayerLanguage = "kr";
    auto& s = *dm->PlayerStat;
    s.Health = 300;
    s.Morality = 100;
    s.Character = 100;
    // The server client starts the text dictionary afresh when it is made: first it, then texts.
    ServerManager::Instance();
    dm->LocalizingDictionary["65680"] = "FREE";
    dm->LocalizingDictionary["65325"] = "{0}:{1}";
  }
  ~HomeSceneWorld() {
    // The server client's availability poll may be waiting on its request: answer it, so no
    // request is left open when the world goes.
    world.http().Deliver();
    world.Frames(1);
    DataManager::InviteUserId.clear();
    DataManager::RecommendUserId.clear();
  }

  // A press of the back key, and a rest longer than the half second it repeats no faster than.
  void PressBack() {
    world.engine().input().SetBackHeld(true);
    world.Advance(0.1);
    world.engine().input().SetBackHeld(false);
    world.Advance(0.6);
  }

  // The home scene without its attendance popups, so its start shows none.
  static void WithoutAttendance(pf::Scene& scene) {
    pf::GameObject* host = scene.FindRoot(GameManger::kObjectName);
    if (GameManger* manager = host ? host->GetComponent<GameManger>() : nullptr) {
      manager->dailyRewardPopup = nullptr;
      manager->CashDailyRewardPopup = nullptr;
    }
  }

  // Loads the home scene and runs its start.
  GameManger& Enter() {
    world.scenes().LoadScene(GameManger::kSceneName);
    world.Frames(2);
    return *GameManger::instance();
  }

  // An owned item, added to the inventory.
  std::shared_ptr<ServerBaseItemClass> Own(int id, std::string type, std::string icon = "") {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = std::move(type);
    item->IconID = std::move(icon);
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    item->serverBasicItem->Id = id;
    dm->PlayerInventoryItemClass.push_back(item);
    return item;
  }
  // A mount as the server lists it.
  void ListMount(int id, std::string type) {
    auto record = std::make_shared<DataManager::PlayerEquipmentServerData>();
    record->itemId = id;
    record->Type = std::move(type);
    dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.push_back(record);
  }

  GameWorld world;
  DataManager* dm = world.dm;
};

}  // namespace tavix::test
