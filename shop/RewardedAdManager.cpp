#include "shop/RewardedAdManager.h"

#include <utility>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "shop/ShopScreenSlot.h"

namespace {
constexpr int kRewardedGold = 500;
}  // namespace

void RewardedAdManager::Awake() {
  Singleton<RewardedAdManager>::Awake();
  service_ = &pf::Engine::Current().ads();
  // Only a watched video and a failed interstitial do anything; the other reports are not needed.
  // The listeners go with this object.
  const pf::Ref<pf::Object> self(this);
  service_->rewarded.AddListener(self, [this] { Reward(); });
  service_->videoClosedUnrewarded.AddListener(self, [this] { OnClosedUnrewarded(); });
  service_->interstitialShowFailed.AddListener(self, [this] { OnInterstitialShowFailed(); });
}

void RewardedAdManager::Start() { PutIntoSlot(&ScreenListeners::rewardedAd, *this); }

void RewardedAdManager::Init() {
  DataManager* dm = DataManager::instance();
  service_->SetUserId(dm ? dm->PlayerId : std::string());
  if (ExtensionMethods::IsDev) service_->ValidateIntegration();
}

void RewardedAdManager::ShowRewardedVideo(const std::string& name, std::function<void()> customCallback) {
  ShowRewardedVideo(name, std::move(customCallback), nullptr);
}

void RewardedAdManager::ShowRewardedVideo(const std::string& name, std::function<void()> customCallback,
                                          std::function<void()> onNotGranted) {
  adName = name;
  showRewardCustomCallback = std::move(customCallback);
  notGrantedCallback_ = std::move(onNotGranted);
  DataManager* dm = DataManager::instance();
  if ((dm && dm->IAPCheck) || !service_->IsRewardedVideoAvailable()) {
    Reward();
    return;
  }
  service_->ShowRewardedVideo();
}

void RewardedAdManager::OnClosedUnrewarded() {
  // Nothing is granted and adName stays; only the caller that must go on hears of it.
  if (auto action = std::exchange(notGrantedCallback_, nullptr)) action();
}

void RewardedAdManager::OnInterstitialShowFailed() { ShowRewardedVideo("", [] {}); }

void RewardedAdManager::Reward() {
  notGrantedCallback_ = nullptr;
  if (adName.empty()) return;
  // Taken out first: a grant that asks for another video starts from idle.
  const std::string name = std::exchange(adName, {});
  const std::function<void()> callback = std::exchange(showRewardCustomCallback, [] {});
  ServerManager* server = ServerManager::Instance();
  if (name == "HP_MP" || name == "SpeedUp" || name == "Damage" || name == "Hide") {
    if (BuffScreenListener* buffs = server->screens.buffScreen.Get()) buffs->PurchaseCompleteBuff(name);
  } else if (name == "Bomb" || name == "Elixir") {
    // The server gives the items and then completes the slot.
    server->StartCoroutine(server->BuyBuff("AD_" + name, name));
  } else if (name == "AniSpeed") {
    server->StartCoroutine(server->BuyBuff("AD_Speed", "AniSpeedx2"));
  } else if (name == "Gold") {
    // Added here and saved at once; the month end saves the gold anyway.
    if (DataManager* dm = DataManager::instance()) dm->Gold += kRewardedGold;
    server->StartCoroutine(server->SavePlayerData());
    if (MenuLink* menu = MenuLink::Find()) menu->Menubtn(5);
  } else if (name == "FreeRuby" || name == "LeaningGold") {
    if (callback) callback();
  } else if (name == "BonusRoulette") {
    if (RouletteListener* roulette = server->screens.roulette.Get()) roulette->AdsBonusSetting();
  }
}
