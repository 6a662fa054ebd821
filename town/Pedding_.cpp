/*
 * Builds the peddler's panel, fills it with the month's goods and carries a purchase through to
 * the lowered count. OnEnable copies the calendar and calls Setting, which makes the cells only
 * when the list on hand does not fit the month. A click on a cell leads to ShowItemPopup, whose
 * confirmation sends the request to the server; Buy_Complete, reached through the listener set in
 * Awake, then updates that cell. The stock left is kept in the cells themselves, so it lasts as
 * long as they do.
 */
#include "town/Pedding_.h"

#include <string>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "items/HomeLinks.h"
#include "platform/Log.h"
#include "server/ServerManager.h"
#include "shop/ShopKit.h"
#include "shop/ShopPopup.h"
#include "town/Cell_P.h"

namespace {
using namespace window_look;
constexpr pf::Color kBanner{0.95f, 0.70f, 0.25f, 1};
}  // namespace

pf::GameObject& Pedding_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Pedding", ui::Fill());
  ui::AddImage(root, kDim);
  auto& peddler = root.AddComponent<Pedding_>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1600}), kPanel).gameObject();
  peddler.Title = &ui::Label(panel, "Title", ui::At({0, 720}, {700, 100}), {48, kInk, true});
  peddler.text = &ui::Label(panel, "Text", ui::At({0, 590}, {880, 140}), {34, kInk});
  ui::ButtonNode back = ui::Button(panel, "BackBtn", ui::At({420, 720}, {110, 110}), kButton, {44, kLight, true}, "X");
  peddler.BackBtn = &back.button;
  ui::OnClick(back.button, &peddler, &Pedding_::Back);
  ui::ScrollList list = ui::Scroll(panel, "List", ui::At({0, -120}, {960, 1260}), 0);
  auto& layout = list.content.AddComponent<pf::VerticalLayoutGroup>();
  layout.spacing = 15;
  peddler.content = &list.content;
  pf::GameObject& done = ui::Image(root, "Complete_BG", ui::Fill(), pf::Color{0, 0, 0, 0.3f}).gameObject();
  peddler.Complete_BG = &done;
  // The banner hangs under Complete_BG, so switching that node off hides both. Buy_Complete hands
  // the two to the shared banner routine.
  peddler.Complete = &ui::Image(done, "Complete", ui::At({shop_kit::kBannerRestX, 0}, {900, 200}), kBanner).gameObject();
  peddler.CompleteText = &ui::Label(*peddler.Complete, "Text", ui::Fill(), {48, kLight, true});
  done.SetActive(false);
  // The dimmer behind the purchase popup, lifted when the purchase is through.
  pf::GameObject& dim = ui::Image(root, "BG", ui::Fill(), pf::Color{0, 0, 0, 0.2f}).gameObject();
  peddler.BG = &dim;
  dim.SetActive(false);
  root.SetActive(false);
  return root;
}

void Pedding_::Awake() {
  Singleton<Pedding_>::Awake();
  server_ = ServerManager::Instance();
  // The class has two bases, and the cast picks the listener one, the type through which
  // Buy_Complete is called.
  server_->screens.peddler.Set(static_cast<PeddlerListener*>(this), Life());
}

void Pedding_::OnDestroy() {
  // Uses the ref kept in Awake instead of asking for the server again, and skips the clearing if
  // the server is already gone.
  if (ServerManager* server = server_.Get()) server->screens.peddler.Clear(this);
}

void Pedding_::OnEnable() {
  if (DataManager* dm = DataManager::instance()) {
    // Must be set before Setting, which matches rows against these members and not against the
    // DataManager's own date.
    Year = dm->Year;
    Month = dm->Month;
  }
  Setting();
  if (Title) Title->SetText(Localized("30140"));
  if (text) text->SetText(Localized("74"));
  if (CompleteText) CompleteText->SetText(Localized("16"));
}

// Builds the cells anew only for a new month or when the flag asks for it, because building resets
// the stock: if 2 of 5 were bought, the kept cell says 3, while a new one would say 5 again.
void Pedding_::Setting() {
  DataManager* dm = DataManager::instance();
  if (!dm || !content) return;
  // The flag alone is set again only as the year turns: a later peddler month of the same year
  // would sell the last month's goods, so a list built for another month is built again.
  if (!dm->FirstPedding && builtYear_ == Year && builtMonth_ == Month) return;
  std::shared_ptr<TableRecordTypes::PeddlingData> row;
  // Runs on after the first match only to warn about further rows for the same month; those are
  // not sold.
  for (const auto& candidate : dm->Peddlings)
    if (candidate && candidate->Year == Year && candidate->Month == Month) {
      if (row) pf::debuglog::Write(pf::LogLevel::Warning, "Pedding_: more than one peddling row this month; the first is sold");
      else row = candidate;
    }
  for (const auto& child : content->children()) child->Destroy();
  // Noted before the row is tested, so a month without a row also counts as built: its list stays
  // empty and is not searched for again at each opening.
  builtYear_ = Year;
  builtMonth_ = Month;
  dm->FirstPedding = false;
  if (!row) {
    pf::debuglog::Write(pf::LogLevel::Warning,
                        "Pedding_: no peddling row for " + std::to_string(Year) + "/" + std::to_string(Month));
    return;
  }
  // Counts the cells made, not the goods, so an item missing from the catalogue leaves no gap in
  // the names.
  int i = 0;
  for (const auto& product : row->Goodses) {
    auto item = dm->serverBaseItemClasses.Find(product.Id);
    if (!item) {
      pf::debuglog::Write(pf::LogLevel::Warning, "Pedding_: goods item " + std::to_string(product.Id) + " is not in the catalogue");
      continue;
    }
    Cell_P& cell = ui::Row<Cell_P>(*content, "Cell_P" + std::to_string(i++));
    cell.Fill(*item);
    cell.remaining = product.ItemCount;
    if (cell.slotBuyBtn) {
      cell.slotBuyBtn->SetInteractable(product.ItemCount > 0);
      // The handler keeps a ref it can test, as the cell may be destroyed by a later build, and
      // reads remaining at the click. After one sale from a stock of 3 the next click therefore
      // passes 2.
      ui::OnClick(*cell.slotBuyBtn, this, [this, ref = pf::Ref<Cell_P>(&cell)] {
        if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
        if (ref) ShowItemPopup(ref, ref->remaining);
      });
    }
    if (cell.slotGold) cell.slotGold->SetText(std::to_string(item->Gold));
    cell.SetCount(product.ItemCount);
  }
}

void Pedding_::ShowItemPopup(pf::Ref<Cell_P> targetObject, int Count) {
  DataManager* dm = DataManager::instance();
  if (!dm || !targetObject) return;
  auto item = dm->serverBaseItemClasses.Find(targetObject->itemId);
  if (!item) return;
  // Checks the price of a single unit, since one is bought at a time; gold equal to the price is
  // enough.
  if (dm->Gold < item->Gold) {
    if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
      dialog->SetPopup(Localized("167"), Localized("65214"), Localized("30114"), nullptr, std::nullopt, nullptr, true,
                       true);
    return;
  }
  ShopPopup* popup = ShopPopup::Show();
  if (!popup) return;
  const int id = item->Id;
  pf::Ref<pf::GameObject> cell(&targetObject->gameObject());
  popup->SetPopup(Localized(item->name), shop_kit::IconSprite(item->IconID), targetObject->slotItemData,
                  Localized(item->context), item->ItemType, "", std::to_string(item->Gold), "",
                  [id, cell, Count] {
                    // Runs only when the player confirms, so it holds its own copies of the id,
                    // the cell ref and the count. Count is the stock before this purchase, which
                    // is what Buy_Complete subtracts from.
                    ServerManager* server = ServerManager::Instance();
                    server->BUY_ITEM(id, 1, "Gold", "Pedding", "Buy", "", cell, Count);
                  },
                  Localized("30115"), [] {}, true, true);
}

void Pedding_::Buy_Complete(pf::Ref<pf::GameObject> cell, int count) {
  if (BG) BG->SetActive(false);
  // Started before the cell is looked at, so the purchase is announced even if the cell no longer
  // exists.
  StartCoroutine(shop_kit::PurchaseBanner(Complete_BG, Complete), pf::StopWhen::Destroyed);
  Cell_P* target = cell ? cell->GetComponent<Cell_P>() : nullptr;
  if (!target) return;
  // Takes off the one unit just sold: 3 becomes 2, while 1 becomes 0 and turns the button off. A
  // count of 0 would give -1 and is raised to 0.
  target->remaining = count - 1;
  if (target->remaining <= 0) {
    target->remaining = 0;
    if (target->slotBuyBtn) target->slotBuyBtn->SetInteractable(false);
  }
  target->SetCount(target->remaining);
}

// Only hides the panel. The cells and their counts stay, ready for the next opening in the same
// month.
void Pedding_::Back() {
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
  gameObject().SetActive(false);
}
