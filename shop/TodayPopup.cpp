#include "shop/TodayPopup.h"

#include "shop/ShopScreenSlot.h"

void TodayPopup::Start() { PutIntoSlot(&ScreenListeners::todayPopup, *this); }

bool TodayPopup::IsShown() const { return gameObject().activeInHierarchy(); }

void TodayPopup::Buy_Complete() { StartCoroutine(ShowBanner()); }

pf::Routine TodayPopup::ShowBanner() {
  if (pf::GameObject* complete = completeBG.Get()) complete->SetActive(true);
  co_await pf::WaitForSecondsRealtime(kBannerSeconds);
  if (pf::GameObject* complete = completeBG.Get()) complete->SetActive(false);
}
