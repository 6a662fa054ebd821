#pragma once
// The screens that the server client tells about the outcome of a request. The server client
// may not know the screens themselves (they live in the feature folders), so each screen
// implements the narrow interface below and puts itself into its slot of
// ServerManager::screens while it exists; an empty slot is a screen that is not there.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/records/SharedRecords.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

// One screen's place. A component puts itself in with its life, so a screen that goes away
// without taking itself out is never called.
template <class T>
class ListenerSlot {
 public:
  // A listener without a life (a test's fake) stays until it is replaced or cleared.
  void Set(T* listener) {
    listener_ = listener;
    life_.reset();
    tracked_ = false;
  }
  void Set(T* listener, std::weak_ptr<const void> life) {
    listener_ = listener;
    life_ = std::move(life);
    tracked_ = true;
  }
  // Takes out only this listener: a newer screen in the slot stays.
  void Clear(const T* listener) {
    if (listener_ == listener) Set(nullptr);
  }
  T* Get() const { return tracked_ && life_.expired() ? nullptr : listener_; }

 private:
  T* listener_ = nullptr;
  std::weak_ptr<const void> life_;
  bool tracked_ = false;
};

// The home controller's double-speed count-down (MainManager), restarted from DataManager::AD_Ani.
class SpeedBuffListener {
 public:
  virtual ~SpeedBuffListener() = default;
  virtual void useSpeedBuffx2() = 0;
};

// The home scene's manager (GameManger); it exists only in the home scene.
class HomeSceneListener {
 public:
  virtual ~HomeSceneListener() = default;
  virtual void setPossiblePlayerMailReceivedStatus(bool possible) = 0;
  // The free chest's count-down from DataManager::NEXT_FREEBOX_TIME.
  virtual void RefreshFreeBoxTime() = 0;
};

// The menu hub (BtnManager): its own countdown to the next free-ruby video.
class MenuHubListener {
 public:
  virtual ~MenuHubListener() = default;
  virtual void RefreshFreeAdsRubyTime() = 0;
  // Gives the menu back after a screen closes (and removes the named template instance).
  virtual void Setable(std::string_view name) = 0;
};

// The cash shop (CashShop).
class CashShopListener {
 public:
  virtual ~CashShopListener() = default;
  // The hub's cash-shop screen is active.
  virtual bool IsShown() const = 0;
  // Starts the purchase-complete banner.
  virtual void Buy_Complete() = 0;
  virtual void RefreshFreeAdsRubyTime() = 0;
  virtual void RefreshFreeBox() = 0;
  virtual void ExistsAllCostumeCheck() = 0;
  virtual void PackageTab_Package_Setting() = 0;
  // Hides the result backdrop Result_BG (before a failed chest's dialog).
  virtual void HideResult_BG() = 0;
  // After a real-money grant: the ruby packs, free rubies and packages drawn again; the monthly
  // and the weekly package's cells.
  virtual void ToTalRefresh() = 0;
  virtual void BuyMonthlyPackageCheck() = 0;
  virtual void BuyDailyPackageCheck() = 0;
};

// The premium offer popup (Premium_popup, GameManger::Premium_popup).
class PremiumPopupListener {
 public:
  virtual ~PremiumPopupListener() = default;
  virtual bool IsShown() const = 0;
  // The purchase-complete banner, after which the popup closes.
  virtual void Buy_Complete() = 0;
};

// The paid attendance popup (CashDailyRewardManager), opened after the monthly package.
class PaidAttendanceListener {
 public:
  virtual ~PaidAttendanceListener() = default;
  virtual void OpenPaidAttendance() = 0;
};

// The tutorial's conversations (Tutorial): the chest opening hands back to it.
class TutorialConversationListener {
 public:
  virtual ~TutorialConversationListener() = default;
  virtual void Conversation(int index, bool ruleIgnoreStart) = 0;
};

// Today's-offer popup (TodayPopup, GameManger::Today_popup).
class TodayPopupListener {
 public:
  virtual ~TodayPopupListener() = default;
  virtual bool IsShown() const = 0;
  virtual void Buy_Complete() = 0;
};

// The chest opening presentation (Chest).
class ChestListener {
 public:
  virtual ~ChestListener() = default;
  // kind "1" to "5"; shows DataManager::getGachaClasses.
  virtual void OpenBox(const std::string& kind) = 0;
  // Chest::isTutorialTitle.
  virtual void SetTutorialTitle(const std::string& purchaseType) = 0;
};

// The relic screen (Relics_).
class RelicsListener {
 public:
  virtual ~RelicsListener() = default;
  virtual bool IsShown() const = 0;
  virtual void R_Setting() = 0;
  virtual void UnMountEquipItem(const std::shared_ptr<ServerBaseItemClass>& nowdata) = 0;
};

// The month planner (Schedule_).
class ScheduleListener {
 public:
  virtual ~ScheduleListener() = default;
  virtual bool IsShown() const = 0;
  virtual void Full_Schedule() = 0;
};

// The pre-adventure buff screen (Buff_).
class BuffScreenListener {
 public:
  virtual ~BuffScreenListener() = default;
  virtual void PurchaseCompleteBuff(const std::string& name) = 0;
  // Completes every adventure package the player owns (after a store grant).
  virtual void IAP_BUFF_REFRESH() {}
};

// The town's street shop (Out_). The cell is the bought or sold item's list cell.
class StreetShopListener {
 public:
  virtual ~StreetShopListener() = default;
  // Starts its own task (not awaited): the purchase result and the cell's stock.
  virtual void Buy_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& type) = 0;
  // Starts its own routine: the sale banner, the cell updated or removed.
  virtual void Sale_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& type) = 0;
  // Hides Buy_Sale_BG, the dimmer behind the buy and sell popups.
  virtual void HideBuy_Sale_BG() = 0;
};

// The peddler (Pedding_).
class PeddlerListener {
 public:
  virtual ~PeddlerListener() = default;
  // Starts its own task: the purchase banner and the cell's count.
  virtual void Buy_Complete(pf::Ref<pf::GameObject> cell, int count) = 0;
};

// The rewarded-ad wrapper (RewardedAdManager).
class RewardedAdListener {
 public:
  virtual ~RewardedAdListener() = default;
  // Grants at once, or after a watched video; granting "FreeRuby" runs onGranted.
  virtual void ShowRewardedVideo(const std::string& videoName, std::function<void()> onGranted) = 0;
  // The same, with `onNotGranted` run when the video is closed before its end or fails: the
  // service itself reports only grants, and a caller that must go on either way needs both.
  virtual void ShowRewardedVideo(const std::string& videoName, std::function<void()> onGranted,
                                 std::function<void()> onNotGranted) {
    (void)onNotGranted;
    ShowRewardedVideo(videoName, std::move(onGranted));
  }
};

// The town's roulette (Roulette): the bonus spin that a watched video earns.
class RouletteListener {
 public:
  virtual ~RouletteListener() = default;
  virtual void AdsBonusSetting() = 0;
};

struct ScreenListeners {
  ListenerSlot<SpeedBuffListener> speedBuff;
  ListenerSlot<HomeSceneListener> homeScene;
  ListenerSlot<MenuHubListener> menuHub;
  ListenerSlot<CashShopListener> cashShop;
  ListenerSlot<TodayPopupListener> todayPopup;
  ListenerSlot<PremiumPopupListener> premiumPopup;
  ListenerSlot<PaidAttendanceListener> paidAttendance;
  ListenerSlot<TutorialConversationListener> tutorialConversation;
  ListenerSlot<ChestListener> chest;
  ListenerSlot<RelicsListener> relics;
  ListenerSlot<ScheduleListener> schedule;
  ListenerSlot<BuffScreenListener> buffScreen;
  ListenerSlot<StreetShopListener> streetShop;
  ListenerSlot<PeddlerListener> peddler;
  ListenerSlot<RewardedAdListener> rewardedAd;
  ListenerSlot<RouletteListener> roulette;
};
