// The cash shop's package tab: which packages are offered, their labels, limits and contents.
#include <algorithm>

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "platform/Tween.h"
#include "shop/CashShop.h"
#include "shop/Cashshop_PackageCell.h"
#include "shop/ShopKit.h"

namespace {

// Gives an empty sprite when the manager or its activity atlas is not there, so callers can assign
// the result without a check.
pf::SpriteRef ActivitySprite(std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->Activity_Atlas ? sprites->Activity_Atlas->GetSprite(name) : pf::SpriteRef{};
}

// Shows a package's label either as a ready-made picture or as red text. A blank label, spaces and
// line breaks included, only empties the text.
void SetLabel(Cashshop_PackageCell& cell, const std::string& label) {
  if (label.find_first_not_of(" \t\r\n") == std::string::npos) {
    if (cell.PackageLabelText) cell.PackageLabelText->SetText("");
    return;
  }
  static constexpr std::pair<std::string_view, std::string_view> kImageLabels[] = {
      {"BEST", "ui_text_best"}, {"HOT", "ui_text_hot"}, {"WELCOME", "ui_text_welcome"}, {"NEW", "ui_text_new"}};
  // The words are looked for anywhere in the label, in capitals, and the array's order decides
  // between several: "NEW HOT" fails on BEST, matches HOT and gets ui_text_hot. A label with such
  // a word never turns into text, even in a cell without the picture.
  for (const auto& [word, sprite] : kImageLabels) {
    if (label.find(word) == std::string::npos) continue;
    if (cell.PackageImageLabel) {
      cell.PackageImageLabel->gameObject().SetActive(true);
      cell.PackageImageLabel->sprite = ActivitySprite(sprite);
    }
    return;
  }
  if (!cell.PackageLabelText) return;
  pf::Text& text = *cell.PackageLabelText;
  text.color = pf::Color{1, 1, 1, 1};
  text.SetText(label);
  pf::tween::Scale(text.gameObject().transform(), pf::Vec3{1.2f, 1.2f, 1.2f}, 0.5)
      .SetEase(pf::Ease::Linear)
      .SetLoops(-1, pf::LoopType::Yoyo);
  text.color = pf::Color{1, 0, 0, 1};
}

// Only entries that the item table knows as COSTUME count; other contents never hide a package.
// One owned costume is enough, even when the package holds several.
bool OwnsAny(const DataManager& dm, const TableRecordTypes::IAPConfigData& config) {
  for (const auto& entry : config.ItemData) {
    const auto item = dm.serverBaseItemClasses.Find(entry.Id);
    if (!item || item->ItemType != "COSTUME") continue;
    for (const auto& owned : dm.PlayerInventoryItemClass)
      if (owned && owned->Id == entry.Id) return true;
  }
  return false;
}

// The pointer belongs to the data manager's list, so use it at once and don't keep it. Null means
// the player has no record of this package, which the caller counts as zero purchases.
const DataManager::PlayerPurchaseIapDataClass* PurchaseRecord(const DataManager& dm, std::string_view packageName) {
  for (const auto& record : dm._PlayerPurchaseIapData)
    if (record && record->packageName == packageName) return record.get();
  return nullptr;
}

}  // namespace

// Hides each cell first and then turns on those whose row passes the checks, so an early exit
// leaves an empty tab rather than old offers.
void CashShop::PackageTab_Package_Setting() {
  for (const auto& cell : PackageClass)
    if (cell) cell->gameObject().SetActive(false);
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  std::vector<std::shared_ptr<CashShopData>> rows;
  for (const auto& row : dm->CashShopList)
    if (row && row->Type == "Package") rows.push_back(row);
  // The lowest IDs come first and keep table order when equal. Cutting the list afterwards drops
  // the highest IDs and keeps the index into PackageClass in range.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
  if (rows.size() > PackageClass.size()) rows.resize(PackageClass.size());
  IAPManager* store = IAPManager::Instance();

  for (std::size_t i = 0; i < rows.size(); ++i) {
    Cashshop_PackageCell* cell = PackageClass[i].Get();
    const auto& row = rows[i];
    std::shared_ptr<TableRecordTypes::IAPConfigData> config;
    // The loop has no break, so with duplicate names the last configuration wins.
    for (const auto& entry : dm->IapConfigList)
      if (entry && entry->PACKAGE_NAME == row->PackageName) config = entry;
    const IAPManager::iapInfoList* found = store->Find(row->PackageName);
    if (!cell || !config || !found) continue;  // a hole in the list
    // A copy, because the button's listener carries the product on after this call has ended.
    const IAPManager::iapInfoList product = *found;
    row->IapPrice = product.localizedPrice;

    cell->gameObject().SetActive(true);
    cell->IapConfigData = config;
    if (cell->PackageNameText) cell->PackageNameText->SetText(row->Name);
    if (cell->PackageIcon) cell->PackageIcon->sprite = shop_kit::IconSprite(row->Icon);
    if (cell->ReferencePanel) cell->ReferencePanel->gameObject().SetActive(false);
    if (cell->ReferenceText) cell->ReferenceText->SetText("");
    if (cell->BuyButton) cell->BuyButton->onClick.RemoveAllListeners();
    if (cell->PriceText) cell->PriceText->SetText(IAPManager::PriceText(&product));
    // SetLabel only ever turns this picture on, so a reused cell has to lose its old one before
    // that call.
    if (cell->PackageImageLabel) cell->PackageImageLabel->gameObject().SetActive(false);
    SetLabel(*cell, row->ItemLabel);
    cell->ItemSetting(*config);

    // A costume already owned makes the package pointless.
    if (OwnsAny(*dm, *config)) {
      if (cell->BuyButton) cell->BuyButton->SetInteractable(false);
      cell->gameObject().SetActive(false);
      continue;
    }
    const DataManager::PlayerPurchaseIapDataClass* record = PurchaseRecord(*dm, row->PackageName);
    const int count = record ? record->purchaseCount : 0;
    // A limit of -1 means no limit. With a limit of 3, one purchase leaves the cell open and shows
    // 2 as the number remaining; the third purchase hides it.
    const int limit = config->POSSIBLE_BUY_COUNT;
    if (limit != -1 && count >= limit) {
      if (cell->BuyButton) cell->BuyButton->SetInteractable(false);
      cell->gameObject().SetActive(false);
      continue;
    }
    // The growth package follows the start package (a record of it is enough).
    if (config->PACKAGE_NAME == "growth_package" && !PurchaseRecord(*dm, "start_package")) {
      cell->gameObject().SetActive(false);
      continue;
    }
    if (cell->BuyButton) cell->BuyButton->SetInteractable(true);
    if (limit != -1) {
      if (cell->ReferencePanel) cell->ReferencePanel->gameObject().SetActive(true);
      if (cell->ReferenceText) cell->ReferenceText->SetText(CompositeFormat::Format(Localized("65677"), limit - count));
    }
    // The old listeners were removed further up, so filling the tab again does not make one tap
    // buy twice.
    if (cell->BuyButton)
      ui::OnClick(*cell->BuyButton, this, [this, name = config->PACKAGE_NAME, product] { BuyProduct(name, product); });
  }
  // These come after the loop because they find their cells by the IapConfigData set there, and
  // because they must have the last word over the SetInteractable(true) above.
  BuyMonthlyPackageCheck();
  BuyDailyPackageCheck();
}

namespace {
// Cells without a configuration are passed over, and the search ends at the first cell with the
// package. If no cell carries it, nothing changes.
void EnableWhileNotRunning(const std::vector<pf::Ref<Cashshop_PackageCell>>& cells, std::string_view packageName,
                           bool running) {
  for (const auto& cell : cells) {
    if (!cell || !cell->IapConfigData || cell->IapConfigData->PACKAGE_NAME != packageName) continue;
    if (cell->BuyButton) cell->BuyButton->SetInteractable(!running);
    return;
  }
}
}  // namespace

// Without a data manager the package counts as not running, which leaves the button enabled.
void CashShop::BuyMonthlyPackageCheck() {
  DataManager* dm = DataManager::instance();
  EnableWhileNotRunning(PackageClass, "inapp_get_monthly", dm && dm->BuyMonthly);
}

// Works on the package inapp_get_weekly and the BuyWeekly flag, whatever the method's name
// suggests.
void CashShop::BuyDailyPackageCheck() {
  DataManager* dm = DataManager::instance();
  EnableWhileNotRunning(PackageClass, "inapp_get_weekly", dm && dm->BuyWeekly);
}
