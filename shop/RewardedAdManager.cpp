#include "shop/RewardedAdManager.h"

#include <utility>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "items/HomeLinks.h"
#include "shop/Roulette.h"
#include "shop/ShopScreenSlot.h"

void RewardedAdManager::Start() { PutIntoSlot(&ScreenListeners::rewardedAd, *this); }

void RewardedAdManager::Init() {
  DataManager* dm = DataManager::instance();
  userId = dm ? dm->PlayerId : std::string();
  if (ExtensionMethods::IsDev) integrationValidated = true;
}

void RewardedAdManager::ShowRewardedVideo(const std::string& name, std::function<void()> onGranted) {
  videoName = name;
  completeAction = std::move(onGranted);
  DataManager* dm = DataManager::instance();
  if ((dm && dm->IAPCheck) || !videoReady) {
    Grant();
    return;
  }
  videoShowing = true;
}

void RewardedAdManager::ShowRewardedVideo(const std::string& name, std::function<void()> onGranted,
                                          std::function<void()> onNotGranted) {
  notGrantedAction = std::move(onNotGranted);
  ShowRewardedVideo(name, std::move(onGranted));
}

void RewardedAdManager::OnVideoClosed() {
  if (!videoShowing) return;
  videoShowing = false;
  completeAction = nullptr;
  if (auto action = std::exchange(notGrantedAction, nullptr)) action();
}

void RewardedAdManager::OnVideoWatched() {
  if (!videoShowing) return;
  videoShowing = false;
  Grant();
}

void RewardedAdManager::Grant() {
  notGrantedAction = nullptr;
  if (videoName == "LeaningGold") {
    // The learning period's missing gold: the caller's action, once.
    videoName.clear();
    if (auto action = std::exchange(completeAction, nullptr)) action();
    return;
  }
  if (videoName == "HP_MP" || videoName == "SpeedUp" || videoName == "Damage" || videoName == "Hide") {
    // The buff screen's boosts.
    const std::string name = std::exchange(videoName, {});
    if (BuffScreenListener* buffs = ServerManager::Instance()->screens.buffScreen.Get()) buffs->PurchaseCompleteBuff(name);
    return;
  }
  if (videoName == "Bomb" || videoName == "Elixir") {
    // The items come from the server, which then completes the slot.
    const std::string name = std::exchange(videoName, {});
    ServerManager* server = ServerManager::Instance();
    server->StartCoroutine(server->BuyBuff("AD_" + name, name));
    return;
  }
  if (videoName == "AniSpeed") {
    // The planner's speed-up: the server starts the double speed.
    ServerManager* server = ServerManager::Instance();
    server->StartCoroutine(server->BuyBuff("AD_Speed", "AniSpeedx2"));
  } else if (videoName == "Bomb" || videoName == "Elixir") {
    // The pre-adventure items: the server gives them and sends the inventory back.
    ServerManager* server = ServerManager::Instance();
    server->StartCoroutine(server->BuyBuff("AD_" + videoName, videoName));
  } else if (videoName == "BonusRoulette") {
    // The town's wheel: one more spin.
    videoName.clear();
    if (Roulette* roulette = Roulette::instance()) roulette->AdsBonusSetting();
  } else if (videoName == "FreeRuby") {
    if (auto action = completeAction) action();
  } else if (videoName == "Gold") {
    // The reward of the home scene's offer: granted here and saved at once.
    if (DataManager* dm = DataManager::instance()) dm->Gold += 500;
    ServerManager* server = ServerManager::Instance();
    server->StartCoroutine(server->SavePlayerData());
    if (MenuLink* menu = MenuLink::Find()) menu->Menubtn(5);
  }
}
