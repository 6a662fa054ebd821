#include "shop/CashShop.h"

#include <chrono>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "platform/Engine.h"
#include "shop/ShopScreenSlot.h"

pf::GameObject& CashShop::Build(pf::GameObject& parent) {
  using namespace window_look;
  pf::GameObject& root = ui::Node(parent, "CashShop", ui::Fill());
  ui::AddImage(root, kDim);
  auto& shop = root.AddComponent<CashShop>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {960, 1500}), kPanel).gameObject();
  pf::GameObject& bar = ui::Image(panel, "TitleBar", ui::At({0, 680}, {960, 140}), kBar).gameObject();
  ui::Label(bar, "Title", ui::At({0, 0}, {700, 110}), {52, kLight, true}, "Shop");
  ui::ButtonNode close = ui::Button(bar, "Close", ui::At({400, 0}, {120, 110}), kButton, {52, kLight, true}, "X");
  ui::OnClick(close.button, &shop, &CashShop::Back);
  root.SetActive(false);
  return root;
}

void CashShop::Back() {
  gameObject().SetActive(false);
  if (MenuHubListener* hub = ServerManager::Instance()->screens.menuHub.Get()) hub->Setable("");
}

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
