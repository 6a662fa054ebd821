/*
 * Lays out a list cell that its owner fills and whose action button the owner puts to use. Build
 * creates the nodes and keeps references to them; Fill binds an item, and a tap on the icon looks
 * that item up again by its id to open the dialog.
 */
#include "town/Cell_P.h"

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "items/InventoryPopup.h"
#include "shop/ShopKit.h"

namespace {
using namespace window_look;
constexpr pf::Color kIconBack{0.80f, 0.74f, 0.66f, 1};
}  // namespace

pf::GameObject& Cell_P::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Image(parent, "Cell_P", ui::At({0, 0}, {900, 200}), kCellPaper).gameObject();
  auto& cell = root.AddComponent<Cell_P>();
  cell.slotObject = &root;
  ui::ButtonNode icon = ui::Button(root, "Icon", ui::At({-350, 0}, {160, 160}), kIconBack, {20, kInk});
  cell.slotIconBtn = &icon.button;
  cell.slotIcon = &ui::Image(icon.gameObject(), "Picture", ui::At({0, 0}, {140, 140}), ui::ImageLook{kLight, nullptr, false});
  cell.slotTitle = &ui::Label(root, "Title", ui::At({-40, 55}, {420, 60}), {34, kInk, true, pf::TextAnchor::MiddleLeft});
  cell.slotContext = &ui::Label(root, "Context", ui::At({-40, -25}, {420, 90}), {24, kInk, false, pf::TextAnchor::MiddleLeft});
  cell.slotCountext = &ui::Label(root, "Count", ui::At({210, 55}, {120, 60}), {30, kInk, true});
  ui::ButtonNode action = ui::Button(root, "ActionBtn", ui::At({340, -20}, {190, 110}), kGreenButton, {30, kLight, true});
  cell.slotBuyBtn = &action.button;
  // The price field is the button's own caption, so writing slotGold changes what the button
  // reads.
  cell.slotGold = &action.label;
  // The icon shows the item in the item dialog with a lone OK.
  ui::OnClick(icon.button, &cell, [&cell] {
    // A cell without item data ignores the tap, and so does one whose id is not found in the
    // table.
    if (!cell.slotItemData) return;
    DataManager* dm = DataManager::instance();
    if (auto item = dm ? dm->serverBaseItemClasses.Find(cell.itemId) : nullptr) InventoryPopup::ShowItem(*item);
  });
  return root;
}

// Type and remaining are left as they were too, so a reused cell carries them over from its last
// item.
void Cell_P::Fill(const ServerBaseItemClass& item) {
  itemId = item.Id;
  slotItemData = item.serverBasicItem;
  if (slotTitle) slotTitle->SetText(Localized(item.name));
  if (slotContext) slotContext->SetText(Localized(item.context));
  if (slotIcon) slotIcon->sprite = shop_kit::IconSprite(item.IconID);
}

// Changes the label only; remaining is a separate number.
void Cell_P::SetCount(int count) {
  if (slotCountext) slotCountext->SetText(std::to_string(count));
}
