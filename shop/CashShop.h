#pragma once
// The cash shop as far as the purchase requests call it. The tabs, cells and chest slots come
// with the shop screen itself; this keeps the contract those requests rely on.
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "server/ScreenListeners.h"

class CashShop : public pf::Component, public CashShopListener {
 public:
  // Until the shop's own tabs come: its frame, a title and a close button over the home.
  static pf::GameObject& Build(pf::GameObject& parent);
  // The result backdrop behind a chest's presentation, and the purchase-complete backdrop.
  pf::Ref<pf::GameObject> Result_BG;
  pf::Ref<pf::GameObject> completeBG;
  static constexpr double kBannerSeconds = 0.07 + 0.7;
  // The free-ruby countdown has reached DataManager::NEXT_ADS_FREE_RUBY_TIME (none: at once).
  bool freeAdsRubyReady = false;

  void Start() override;
  // Leaves the shop: hides it and gives the menu back.
  void Back();

  bool IsShown() const override;
  void Buy_Complete() override;
  void RefreshFreeAdsRubyTime() override;
  // The first chest slot, the costume chest and the package tab are drawn by the shop screen.
  void RefreshFreeBox() override {}
  void ExistsAllCostumeCheck() override {}
  void PackageTab_Package_Setting() override {}
  void HideResult_BG() override;

 private:
  pf::Routine ShowBanner();
  pf::Routine FreeAdsRubyCountdown();
  pf::RoutineHandle countdown_;
};
