// The cash shop's ruby tab (packs and free rubies) and its ruby-priced items.
#include <algorithm>
#include <cmath>

#include "core/CompositeFormat.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "core/UtcCountdown.h"
#include "platform/Engine.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/Cashshop_RubyCell.h"
#include "shop/OfferWallManager.h"
#include "shop/ShopKit.h"
#include "shop/ShopPopup.h"

namespace {

// Takes a long long so that sums and doubled amounts larger than an int can be passed in.
std::string Cg(long long amount) { return DataManager::ChangeGold(static_cast<double>(amount)); }

void Set(const pf::Ref<pf::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

pf::SpriteRef ActivitySprite(std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->Activity_Atlas ? sprites->Activity_Atlas->GetSprite(name) : pf::SpriteRef{};
}

void PopupButtonSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

// The first entry with the name wins. Null stands both for an unknown package and for a data
// manager that is not there, so callers need just one check.
std::shared_ptr<TableRecordTypes::IAPConfigData> ConfigOf(std::string_view packageName) {
  DataManager* dm = DataManager::instance();
  if (!dm) return nullptr;
  for (const auto& entry : dm->IapConfigList)
    if (entry && entry->PACKAGE_NAME == packageName) return entry;
  return nullptr;
}

// Searches rows of every type, Ruby, Package and Item alike, since BuyProduct and BuyCash both
// find their row by this key. A name used twice would give the earlier row.
std::shared_ptr<TableRecordTypes::CashShopData> RowOf(std::string_view packageName) {
  DataManager* dm = DataManager::instance();
  if (!dm) return nullptr;
  for (const auto& row : dm->CashShopList)
    if (row && row->PackageName == packageName) return row;
  return nullptr;
}

// The request runs as a coroutine of the server manager, not of the shop.
void StartVideoRequest() {
  ServerManager* server = ServerManager::Instance();
  server->StartCoroutine(server->AdsFreeRubyTime("VIEW"));
}

}  // namespace

int CashShop::PackBonus(int ruby, int bonusPercent) {
  // Single precision as the store's tables were made, halves to the even neighbour.
  const float bonus = static_cast<float>(ruby * bonusPercent) * 0.01f;
  return static_cast<int>(std::nearbyint(bonus));
}

// Collects the Ruby rows, keeps those the store knows, orders them by price and fills the cells
// from the cheapest up.
void CashShop::RubyTab_Ruby_Setting() {
  Set(_RubyShopClasses.NameBarText, Localized("3"));
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  std::vector<std::shared_ptr<CashShopData>> rows;
  for (const auto& row : dm->CashShopList)
    if (row && row->Type == "Ruby") rows.push_back(row);
  // Names are compared as text, so "pack_10" comes before "pack_2". This order decides which rows
  // survive the cut on the next line; the price order is made later.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->PackageName < b->PackageName; });
  if (rows.size() > _RubyShopClasses.RubyClasses.size()) rows.resize(_RubyShopClasses.RubyClasses.size());
  IAPManager* store = IAPManager::Instance();
  std::vector<std::pair<std::shared_ptr<CashShopData>, IAPManager::iapInfoList>> priced;
  for (const auto& row : rows) {
    const IAPManager::iapInfoList* product = store->Find(row->PackageName);
    // A row the store does not know is left out before the cells are dealt, so later packs move up
    // and no gap appears.
    if (!product) continue;
    row->IapPrice = product->localizedPrice;
    priced.emplace_back(row, *product);
  }
  // Each row in this list had its price written just above, which the comparison relies on when it
  // reads through IapPrice. Equal prices keep their name order.
  std::stable_sort(priced.begin(), priced.end(), [](const auto& a, const auto& b) { return *a.first->IapPrice < *b.first->IapPrice; });

  for (std::size_t i = 0; i < priced.size(); ++i) {
    Cashshop_RubyCell* cell = _RubyShopClasses.RubyClasses[i].Get();
    const auto& [row, product] = priced[i];
    const auto config = ConfigOf(row->PackageName);
    if (!cell || !config) continue;  // the cell keeps what it had
    cell->IapConfigData = config;
    const int ruby = config->Ruby;
    // IAPCheck chooses between the regular offer with its percentage and the doubled first
    // purchase. Both branches set the panel, the name, the contents and the total, so nothing of
    // the other look stays in a refilled cell.
    if (dm->IAPCheck) {
      const int bonus = PackBonus(ruby, config->BONUS_PERCENT);
      if (config->BONUS_PERCENT != 0) {
        if (cell->BonusPanel) {
          cell->BonusPanel->gameObject().SetActive(true);
          cell->BonusPanel->sprite = ActivitySprite("panel_iap_10percent+");
        }
        Set(cell->PackageNameText, CompositeFormat::Format("{0}% BONUS!", config->BONUS_PERCENT));
        // 500 rubies at 10 percent show 500 and 50 here and 550 as the total below.
        Set(cell->ConfigText, Cg(ruby) + "+" + Cg(bonus));
      } else {
        // With no percentage the bonus is 0, so the sums below come to the plain ruby amount.
        if (cell->BonusPanel) cell->BonusPanel->gameObject().SetActive(false);
        Set(cell->PackageNameText, CompositeFormat::Format(Localized("65352"), Cg(bonus + ruby)));
        Set(cell->ConfigText, Cg(ruby));
      }
      Set(cell->TotalRewardText, Cg(bonus + ruby) + " RUBY");
    } else {
      // A first purchase is doubled.
      if (cell->BonusPanel) {
        cell->BonusPanel->gameObject().SetActive(true);
        cell->BonusPanel->sprite = ActivitySprite("panel_iap_firstiap");
      }
      Set(cell->PackageNameText, Localized("65688"));
      Set(cell->ConfigText, " " + Cg(ruby) + "+" + Cg(ruby));
      // Widened before the doubling, so a large pack cannot overflow an int.
      Set(cell->TotalRewardText, Cg(static_cast<long long>(ruby) * 2) + " RUBY");
    }
    if (cell->TotalRewardText) cell->TotalRewardText->gameObject().SetActive(true);
    if (cell->BuyButton) {
      cell->BuyButton->onClick.RemoveAllListeners();
      // Both values are copied into the listener, because the list they come from ends with this
      // call.
      ui::OnClick(*cell->BuyButton, this, [this, name = row->PackageName, product = product] {
        PopupButtonSound();
        BuyProduct(name, product);
      });
    }
    Set(cell->PriceText, IAPManager::PriceText(&product));
    if (cell->Icon) cell->Icon->sprite = shop_kit::IconSprite(row->Icon);
  }
}

// The common end of the ruby and package buttons. Ruby packs go straight to the store, while other
// types first ask through a popup whose buy button makes the same store call.
void CashShop::BuyProduct(const std::string& packageName, const IAPManager::iapInfoList& product) {
  const auto row = RowOf(packageName);
  const auto config = ConfigOf(packageName);
  // An unknown name ends here without a popup or a purchase. The configuration is tested only
  // after the ruby branch, which does not need it.
  if (!row) return;
  if (row->Type == "Ruby") {
    IAPManager::Instance()->BuyProductID(packageName);
    return;
  }
  if (!config) return;  // never a half-filled popup
  ShopPopup* popup = ShopPopup::Show();
  if (!popup) return;
  // The page hands the id to the store and does nothing more: the grant is the server's.
  popup->SetIAP(*row, *config, IAPManager::PriceText(&product), row->Explanation, "",
                [packageName] { IAPManager::Instance()->BuyProductID(packageName); }, Localized("30115"), [] {},
                true, true);
}

// Resets the free cells and then gives them fixed roles by position: 0 is the offer wall, 1 the
// video, 2 the invitation. The video countdown counts on index 1 as well, so a new order has to be
// made in all these places.
void CashShop::RubyTab_FreeRuby_Setting() {
  Set(_FreeRubyClass.NameBarText, Localized("65403"));
  for (const auto& ref : _FreeRubyClass.RubyClasses) {
    Cashshop_RubyCell* cell = ref.Get();
    if (!cell) continue;
    if (cell->BonusPanel) cell->BonusPanel->gameObject().SetActive(false);
    Set(cell->TotalRewardText, "");
    if (cell->TotalRewardText) cell->TotalRewardText->gameObject().SetActive(false);
    // Done before the size check and for each cell, so calling this again never leaves two
    // listeners on one button.
    if (cell->BuyButton) cell->BuyButton->onClick.RemoveAllListeners();
  }
  if (_FreeRubyClass.RubyClasses.size() < 3) return;
  Cashshop_RubyCell* wall = _FreeRubyClass.RubyClasses[0].Get();
  Cashshop_RubyCell* video = _FreeRubyClass.RubyClasses[1].Get();
  Cashshop_RubyCell* invite = _FreeRubyClass.RubyClasses[2].Get();
  // The wall and the video share their texts; only their listeners differ.
  for (Cashshop_RubyCell* cell : {wall, video}) {
    if (!cell) continue;
    Set(cell->PackageNameText, Localized("65403"));
    Set(cell->ConfigText, "");
    Set(cell->PriceText, Localized("65628"));
  }
  if (video && video->BuyButton) ui::OnClick(*video->BuyButton, this, &StartVideoRequest);
  if (wall && wall->BuyButton)
    ui::OnClick(*wall->BuyButton, this, [] {
      if (OfferWallManager* offerWall = OfferWallManager::instance()) offerWall->RequestOfferWall();
    });
  if (invite) {
    Set(invite->PackageNameText, Localized("65629"));
    Set(invite->ConfigText, "");
    Set(invite->PriceText, Localized("65630"));
    if (invite->BuyButton)
      ui::OnClick(*invite->BuyButton, this, [this] {
        if (!_RecommendPopup) return;
        // The callback holds its own reference to the popup and tests it when it runs, since the
        // popup may be gone by then.
        ExtensionMethods::setBackGameObject(*_RecommendPopup, true, [popup = _RecommendPopup] {
          if (popup) popup->SetActive(false);
        });
      });
  }
}

void CashShop::RefreshFreeAdsRubyTime() {
  // The old countdown is stopped before a new one starts. Otherwise each refresh would add another
  // loop writing to the same cell.
  checkNextAdsFreeRubyCoroutine.Stop();
  // Real time, and stopped with the shop.
  checkNextAdsFreeRubyCoroutine = StartCoroutine(checkNextPossibleTime(), pf::StopWhen::Destroyed);
}

// Undoes what the countdown did to the video cell: it puts the price text back, enables the button
// and sets a single listener.
void CashShop::SetVideoCellReady() {
  if (_FreeRubyClass.RubyClasses.size() < 2) return;
  Cashshop_RubyCell* cell = _FreeRubyClass.RubyClasses[1].Get();
  if (!cell) return;
  Set(cell->PackageNameText, Localized("65403"));
  Set(cell->ConfigText, "");
  Set(cell->PriceText, Localized("65628"));
  if (cell->BuyButton) {
    cell->BuyButton->SetInteractable(true);
    cell->BuyButton->onClick.RemoveAllListeners();
    ui::OnClick(*cell->BuyButton, this, &StartVideoRequest);
  }
}

// Once a second, writes the remaining wait into the video cell and keeps its button disabled. When
// no wait is left, the loop ends and the cell is made ready.
pf::Routine CashShop::checkNextPossibleTime() {
  for (;;) {
    // The manager and the time are read again on each pass, so a new time takes effect within
    // about a second without a restart.
    DataManager* dm = DataManager::instance();
    // Without a known time the cell keeps what the free-ruby setting gave it.
    if (!dm || !dm->NEXT_ADS_FREE_RUBY_TIME) co_return;
    const auto wait = UtcCountdown::FreeRubyWaitText(UtcCountdown::Remaining(*dm->NEXT_ADS_FREE_RUBY_TIME));
    if (!wait) break;
    if (_FreeRubyClass.RubyClasses.size() >= 2)
      if (Cashshop_RubyCell* cell = _FreeRubyClass.RubyClasses[1].Get()) {
        if (cell->BuyButton) cell->BuyButton->SetInteractable(false);
        Set(cell->PriceText, *wait);
      }
    co_await pf::WaitForSecondsRealtime(1);
  }
  SetVideoCellReady();
}

// ---- the ruby-priced items ----

void CashShop::ItemTab_ItemSetting() {
  Set(cashShopItemNameBar[0], Localized("30177"));
  Set(cashShopItemNameBar[1], Localized("30007"));
  // All cells are hidden and lose their listeners first, so those beyond the last Item row stay
  // hidden.
  for (const auto& ref : _CashShopItemClasses) {
    if (!ref) continue;
    ref->gameObject().SetActive(false);
    if (ref->BuyButton) ref->BuyButton->onClick.RemoveAllListeners();
  }
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  std::size_t i = 0;
  for (const auto& row : dm->CashShopList) {
    if (!row || row->Type != "Item") continue;
    if (i >= _CashShopItemClasses.size()) break;
    // The index moves on even when the cell is missing, so that row is skipped and the next one
    // keeps its own place. Rows keep the table's order here, with no sorting.
    Cashshop_ItemCell* cell = _CashShopItemClasses[i++].Get();
    if (!cell) continue;
    cell->gameObject().SetActive(true);
    Set(cell->ItemTitleText, row->Name);
    if (cell->Icon) cell->Icon->sprite = shop_kit::IconSprite(row->Icon);
    Set(cell->PriceText, std::to_string(row->Ruby));
    // The speed-up item counts its hours.
    Set(cell->ItemCountText, row->ItemId == 2001 ? row->Count + "H" : "");
    if (cell->BuyButton)
      ui::OnClick(*cell->BuyButton, this, [this, key = row->PackageName] {
        PopupButtonSound();
        BuyCash(key);
      });
  }
}

// Compares the price with the rubies held, then asks through the popup. Nothing is sent to the
// server until the player confirms.
void CashShop::BuyCash(const std::string& key) {
  DataManager* dm = DataManager::instance();
  const auto row = RowOf(key);
  if (!dm || !row) return;
  // Having exactly the price is enough: 100 rubies buy an item for 100, while 99 open the dialog
  // that can lead to tab 0.
  if (dm->Cash < row->Ruby) {
    // The dialog may outlive the shop, so it holds a reference that is tested before use instead
    // of a bare this.
    shop_kit::ShowRubyShortDialog([self = pf::Ref<CashShop>(this)] {
      if (self) self->Tab(0);
    });
    return;
  }
  ShopPopup* popup = ShopPopup::Show();
  if (!popup) return;
  // Runs when the popup's buy button is used, after this method has returned. It therefore shares
  // ownership of the row and copies the key.
  auto buy = [row, key] {
    if (SoundManager* sound = SoundManager::instance()) sound->cashItemBuyPurchaseSound();
    ServerManager* server = ServerManager::Instance();
    server->StartCoroutine(server->PurchaseCash(row->ItemType, row->ItemType, key, "Cash", row->ItemId));
    // Only keys that contain "Slot" are reported to analytics; for other items the work is done
    // here.
    if (key.find("Slot") == std::string::npos) return;
    pf::Analytics& analytics = pf::Engine::Current().analytics();
    // Once per device, and every time.
    if (Crypto::GetInt("BUY_SLOT", 0) == 0) {
      analytics.LogEvent("BUY_SLOT", "percent", 100);
      Crypto::SetInt("BUY_SLOT", 1);
    }
    analytics.LogEvent("BUY_SLOT_REPEAT", "percent", 100);
  };
  popup->SetRubyItem(row->Name, row->Explanation, row->Icon, row->Count, "", std::to_string(row->Ruby), key, "",
                     std::move(buy), Localized("30115"), [] {}, true, true);
}
