#include "shop/CashShop.h"

#include <chrono>

#include "core/DataManager.h"
#include "platform/Engine.h"
#include "shop/ShopScreenSlot.h"

void CashShop::Start() { PutIntoSlot(&ScreenListeners::cashShop, *this); }

bool CashShop::IsShown() const { return gameObject().activeInHierarchy(); }

void CashShop::Buy_Complete() { StartCoroutine(ShowBanner()); }

pf::Routine CashShop::ShowBanner() {
  HideResult_BG();
  if (pf::GameObject* complete = completeBG.Get()) complete->SetActive(true);
  co_await pf::WaitForSecondsRealtime(kBannerSeconds);
  if (pf::GameObject* complete = completeBG.Get()) complete->SetActive(false);
}

void CashShop::HideResult_BG() {
  if (pf::GameObject* backdrop = Result_BG.Get()) backdrop->SetActive(false);
}

void CashShop::RefreshFreeAdsRubyTime() {
  countdown_.Stop();
  countdown_ = StartCoroutine(FreeAdsRubyCountdown());
}

pf::Routine CashShop::FreeAdsRubyCountdown() {
  freeAdsRubyReady = false;
  DataManager* dm = DataManager::instance();
  if (dm && dm->NEXT_ADS_FREE_RUBY_TIME) {
    const auto next = *dm->NEXT_ADS_FREE_RUBY_TIME;
    // Universal time on both sides, so the device's zone plays no part.
    co_await pf::WaitUntilTrue([next] { return pf::Engine::Current().clock().UtcNow() >= next; });
  }
  freeAdsRubyReady = true;
}
