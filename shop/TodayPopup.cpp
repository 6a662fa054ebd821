/*
 * Builds today's offer and leads a tap on one of its cells to a purchase. Awake puts the popup
 * into the server client's slot and has TodaySetting turn the day's table row into cells. A tap
 * goes to ShowItemPopup_Point, which moves on to ShowItemPopup_Cash when points are short;
 * whichever balance suffices ends in ShowPurchase, whose confirmation starts the server request.
 * Buy_Complete, a listener call, then plays the banner and hides the popup. Callbacks that run
 * later hold pf::Ref handles and test them first, since the popup or cell may be gone by then.
 */
#include "shop/TodayPopup.h"

#include <string>
#include <utility>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "platform/Log.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/ShopKit.h"
#include "shop/ShopPopup.h"
#include "shop/ShopScreenSlot.h"

namespace {

using namespace window_look;


void PopupSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

}  // namespace

// Lays out an empty cell. Texts, picture, price and the click action come from TodaySetting, so a
// cell built elsewhere does nothing when tapped.
pf::GameObject& Cell_Cash::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Image(parent, "Cell_Cash", ui::At({0, 0}, {800, 200}), kCellPaper).gameObject();
  auto& cell = root.AddComponent<Cell_Cash>();
  cell.slotObject = &root;
  cell.slotIcon = &ui::Image(root, "Icon", ui::At({-310, 0}, {150, 150}), ui::ImageLook{kSlotPaper, nullptr, false});
  cell.slotTitle = &ui::Label(root, "Title", ui::At({0, 50}, {400, 60}), {34, kInk, true});
  cell.slotContext = &ui::Label(root, "Context", ui::At({0, -30}, {400, 90}), {26, kInk});
  ui::ButtonNode buy = ui::Button(root, "Btn", ui::At({300, 0}, {170, 110}), kOrangeButton, {32, kLight, true});
  cell.Btn = &buy.button;
  cell.slotGold = &buy.label;
  return root;
}

pf::GameObject& TodayPopup::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Today_popup", ui::Fill());
  ui::AddImage(root, kDim);
  auto& popup = root.AddComponent<TodayPopup>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {900, 1300}), kPanel).gameObject();
  popup.NameBar = &ui::Label(panel, "NameBar", ui::At({0, 570}, {760, 90}), {46, kInk, true});
  popup.content = &ui::Node(panel, "content", ui::At({0, 0}, {860, 1000}));
  ui::ButtonNode back = ui::Button(panel, "BackBtn", ui::At({380, 570}, {100, 90}), kButton, {36, kLight, true}, "X");
  popup.BackBtn = &back.button;
  ui::OnClick(back.button, &popup, &TodayPopup::Back);
  pf::GameObject& completeBg = ui::Image(root, "Complete_BG", ui::Fill(), kDim).gameObject();
  popup.Complete_BG = &completeBg;
  popup.Complete = &ui::Image(completeBg, "Complete", ui::At({shop_kit::kBannerRestX, 0}, {900, 200}), kBar).gameObject();
  popup.Complete_Text = &ui::Label(*popup.Complete, "Complete_Text", ui::Fill(), {48, kLight, true});
  // The banner's backdrop fills the whole popup, so it stays off until a purchase completes.
  completeBg.SetActive(false);
  root.SetActive(false);
  return root;
}

void TodayPopup::Awake() {
  Singleton<TodayPopup>::Awake();
  // The purchase request finds the popup from its first showing on.
  PutIntoSlot(&ScreenListeners::todayPopup, *this);
  if (NameBar) NameBar->SetText(Localized("43196"));
  if (Complete_Text) Complete_Text->SetText(Localized("16"));
  DataManager* dm = DataManager::instance();
  // The fallback day 0 is not looked up, because TodaySetting returns at once without a
  // DataManager.
  TodaySetting(dm ? dm->today : 0);
}

void TodayPopup::Start() {}

// False also while a parent is hidden, even if the popup itself is switched on.
bool TodayPopup::IsShown() const { return gameObject().activeInHierarchy(); }

// Adds one cell per offered item below content. It removes no earlier cells, so a second call
// would lay a second set over the first.
void TodayPopup::TodaySetting(int day) {
  DataManager* dm = DataManager::instance();
  if (!dm || !content) return;
  std::shared_ptr<TableRecordTypes::VornalData> row;
  // There is no break, so when several rows carry the same day the last one in the list wins.
  for (const auto& candidate : dm->VornalList)
    if (candidate && candidate->Today == day) row = candidate;
  if (!row) {
    pf::debuglog::Write(pf::LogLevel::Warning, "TodayPopup: no offer for day " + std::to_string(day));
    return;
  }
  // Both i and y advance only for items that are really offered, so a skipped entry leaves no gap
  // in the names, the indexes or the column.
  int i = 0;
  float y = 380;
  for (const auto& entry : row->ItemClasses) {
    auto item = dm->serverBaseItemClasses.Find(entry.ItemId);
    if (!item || !item->serverSpecialItem) {
      pf::debuglog::Write(pf::LogLevel::Warning,
                          "TodayPopup: item " + std::to_string(entry.ItemId) + " has no special record; not offered");
      continue;
    }
    Cell_Cash& cell = ui::Row<Cell_Cash>(*content, "Cell_Cash" + std::to_string(i));
    cell.transform().localPosition = {0, y, 0};
    // Cells are 200 high, so a step of 230 leaves 30 between them: the first three sit at 380, 150
    // and -80.
    y -= 230;
    const int count = entry.Count;
    const int price = entry.Point;  // the same number in rubies
    if (cell.Btn) {
      // An item with no count left is still shown with its price, but its button is disabled and
      // gets no action.
      if (count <= 0) cell.Btn->SetInteractable(false);
      else
        ui::OnClick(*cell.Btn, this, [this, target = pf::Ref<Cell_Cash>(&cell), count, price] {
          PopupSound();
          ShowItemPopup_Point(target, count, price);
        });
    }
    cell.slotSpecialData = item->serverSpecialItem;
    cell.index = i++;
    cell.itemId = item->Id;
    if (cell.slotTitle) cell.slotTitle->SetText(Localized(item->name));
    if (cell.slotIcon) cell.slotIcon->sprite = shop_kit::IconSprite(item->IconID);
    if (cell.slotContext) cell.slotContext->SetText(Localized(item->context));
    if (cell.slotGold) cell.slotGold->SetText(std::to_string(entry.Point));
  }
}

// Opens the confirmation for one cell once the balance has been checked; currency is "Point" or
// "Cash" and goes unchanged to both the popup and the server. The special record's Id finds the
// base item again for its name, icon and description.
void TodayPopup::ShowPurchase(const Cell_Cash& cell, int price, const std::string& currency) {
  DataManager* dm = DataManager::instance();
  if (!dm || !cell.slotSpecialData) return;
  auto item = dm->serverBaseItemClasses.Find(cell.slotSpecialData->Id);
  if (!item) return;
  ShopPopup* popup = ShopPopup::Show();
  if (!popup) return;
  // Copied out because the OK action runs later and must not depend on the cell still existing.
  const int id = cell.slotSpecialData->Id;
  popup->SetCashPopup(Localized(item->name), shop_kit::IconSprite(item->IconID), cell.slotSpecialData,
                      Localized(item->context), cell.slotSpecialData->Type, "", std::to_string(price), "", currency,
                      [id, currency] {
                        ServerManager* server = ServerManager::Instance();
                        // The request runs on the ServerManager, not on this popup, so it is not
                        // tied to the popup's life.
                        server->StartCoroutine(server->PurchaseCash("VORNAL", "Today", "", currency, id));
                      },
                      Localized("30115"), [] {}, true, true);
}

void TodayPopup::ShowItemPopup_Point(pf::Ref<Cell_Cash> targetObject, int Count, int Gold) {
  DataManager* dm = DataManager::instance();
  if (!dm || !targetObject) return;
  // A balance equal to the price is enough: at a price of 300, 299 points bring up the offer to
  // pay in rubies and 300 go straight to the confirmation.
  if (dm->Point < Gold) {
    if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
      dialog->SetPopup(Localized("167"), Localized("65156"), Localized("30114"),
                       [self = pf::Ref<TodayPopup>(this), targetObject, Count, Gold] {
                         PopupSound();
                         // The same number is now asked in rubies, and the ruby balance gets its
                         // own check there.
                         if (self) self->ShowItemPopup_Cash(targetObject, Count, Gold);
                       },
                       Localized("30115"), [] {}, true, false);
    return;
  }
  ShowPurchase(*targetObject, Gold, "Point");
}

void TodayPopup::ShowItemPopup_Cash(pf::Ref<Cell_Cash> targetObject, int /*Count*/, int Gold) {
  DataManager* dm = DataManager::instance();
  if (!dm || !targetObject) return;
  if (dm->Cash < Gold) {
    shop_kit::ShowRubyShortDialog([self = pf::Ref<TodayPopup>(this)] {
      if (!self) return;
      // Without a linked cash shop the popup still closes below; the player just isn't taken
      // anywhere.
      if (self->Cash_Shop) {
        pf::Ref<pf::GameObject> shopObject = self->Cash_Shop;
        // The shop is opened first and its tab chosen after. The back action keeps its own handle
        // to the shop and looks the component up again when it runs.
        ExtensionMethods::setBackGameObject(*shopObject, true, [shopObject] {
          if (CashShop* shop = shopObject ? shopObject->GetComponent<CashShop>() : nullptr) shop->Back();
        });
        if (CashShop* shop = shopObject->GetComponent<CashShop>()) shop->Tab(0);
      }
      self->gameObject().SetActive(false);
    });
    return;
  }
  ShowPurchase(*targetObject, Gold, "Cash");
}

void TodayPopup::Buy_Complete() {
  // The popup hides itself only in the callback given to the banner routine, so it stays up while
  // the banner plays.
  StartCoroutine(shop_kit::PurchaseBanner(Complete_BG, Complete, [self = pf::Ref<TodayPopup>(this)] {
    if (self) self->gameObject().SetActive(false);
  }));
}

void TodayPopup::Back() { gameObject().SetActive(false); }
