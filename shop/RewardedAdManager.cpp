#include "shop/RewardedAdManager.h"

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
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

void RewardedAdManager::OnVideoWatched() {
  if (!videoShowing) return;
  videoShowing = false;
  Grant();
}

void RewardedAdManager::Grant() {
  if (videoName == "FreeRuby") {
    if (auto action = completeAction) action();
  } else if (videoName == "Gold") {
    // The reward of the home scene's offer: granted here and saved at once.
    if (DataManager* dm = DataManager::instance()) dm->Gold += 500;
    ServerManager* server = ServerManager::Instance();
    server->StartCoroutine(server->SavePlayerData());
    if (openPlanner) openPlanner();
  }
}
