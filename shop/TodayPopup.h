#pragma once
// Today's-offer popup as far as the purchase requests call it: the purchase-complete banner.
// Its offer cell comes with the popup screen itself.
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "server/ScreenListeners.h"

class TodayPopup : public pf::Component, public TodayPopupListener {
 public:
  pf::Ref<pf::GameObject> completeBG;
  static constexpr double kBannerSeconds = 0.07 + 0.7;

  void Start() override;
  bool IsShown() const override;
  void Buy_Complete() override;

 private:
  pf::Routine ShowBanner();
};
