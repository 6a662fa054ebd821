/*
 * Builds the widgets of a package cell and fills its content slots from a configuration. Build
 * lays out the parts and creates the slots in _ItemClasses; ItemSetting later deals them out in
 * order, currencies first and items after. It has to follow Build, since without slots it can show
 * nothing but the description. Each fill starts by clearing the slots, so one cell can serve
 * different packages in turn.
 */
#include "shop/Cashshop_PackageCell.h"

#include <algorithm>

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "items/InventoryPopup.h"
#include "shop/ShopKit.h"

namespace {
using namespace window_look;
constexpr pf::Color kReference{0.30f, 0.45f, 0.75f, 1};

// Turns the icon on again after Clear has hidden it. Each part is optional, so a slot with missing
// widgets still takes the rest.
void ShowIcon(Cashshop_PackageCell::ItemClass& slot, pf::SpriteRef sprite, std::string count, std::string line) {
  if (slot.ItemIcon) {
    slot.ItemIcon->sprite = std::move(sprite);
    slot.ItemIcon->gameObject().SetActive(true);
  }
  if (slot.ItemCount) slot.ItemCount->SetText(std::move(count));
  if (slot.MathItemContext) slot.MathItemContext->SetText(std::move(line));
}

// The listeners go as well, or a reused slot would open the item of the package shown before.
void Clear(Cashshop_PackageCell::ItemClass& slot) {
  if (slot.ItemIcon) slot.ItemIcon->gameObject().SetActive(false);
  if (slot.ItemIconBtn) slot.ItemIconBtn->onClick.RemoveAllListeners();
  if (slot.MathItemContext) slot.MathItemContext->SetText("");
}

}  // namespace

pf::GameObject& Cashshop_PackageCell::Build(pf::GameObject& parent) {
  // Placed as the list's layout places it, so its children keep their places.
  const ui::Place place = ui::At({0, 0}, {0, 380}).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1});
  pf::GameObject& root = ui::Image(parent, "PackageCell", place, kCellPaper).gameObject();
  auto& cell = root.AddComponent<Cashshop_PackageCell>();
  cell.RubySlotObject = &root;
  cell.PackageIcon = &ui::Image(root, "PackageIcon", ui::At({-370, 20}, {180, 180}), ui::ImageLook{kLight, nullptr, false});
  cell.PackageImageLabel = &ui::Image(root, "PackageImageLabel", ui::At({-400, 150}, {150, 50}), ui::ImageLook{kLight, nullptr, false});
  cell.PackageLabelText = &ui::Label(root, "PackageLabel", ui::At({-400, 150}, {160, 50}), {28, kLight, true});
  cell.PackageNameText = &ui::Label(root, "PackageName", ui::At({60, 150}, {560, 50}), {32, kInk, true});
  cell.ReferencePanel = &ui::Image(root, "ReferencePanel", ui::At({380, 150}, {180, 50}), ui::ImageLook{kReference, nullptr, false});
  cell.ReferenceText = &ui::Label(cell.ReferencePanel->gameObject(), "ReferenceText", ui::Fill(), {24, kLight, true});
  cell.PackageContext = &ui::Label(root, "PackageContext", ui::At({120, 30}, {680, 180}), {26, kInk});
  for (int i = 0; i < kSlots; ++i) {
    // Four columns 186 apart in two rows: slot 0 is at x -186 and y 85, slot 3 at x 372, and slot
    // 5 in the second row at x 0 and y -25.
    const float x = -186.0f + 186.0f * static_cast<float>(i % 4);
    const float y = i < 4 ? 85.0f : -25.0f;
    ItemClass slot;
    ui::ButtonNode icon = ui::Button(root, "Slot" + std::to_string(i), ui::At({x, y}, {60, 60}), kLight, {24, kInk, true});
    // The icon is the image on the button's own object, so hiding it takes the button away too.
    slot.ItemIcon = icon.gameObject().GetComponent<pf::Image>();
    slot.ItemIconBtn = &icon.button;
    slot.ItemCount = &icon.label;
    // Moves the number towards the lower right of the 60 by 60 icon, where it covers less of the
    // picture.
    slot.ItemCount->gameObject().transform().localPosition = {22, -22, 0};
    // The line is 184 wide in a column step of 186, which keeps neighbouring lines from touching.
    slot.MathItemContext = &ui::Label(root, "Line" + std::to_string(i), ui::At({x, y - 52}, {184, 38}), {24, kInk});
    // The order of adding is the order in which ItemSetting fills the slots.
    cell._ItemClasses.push_back(slot);
  }
  ui::ButtonNode buy = ui::Button(root, "Buy", ui::At({300, -140}, {320, 64}), kOrangeButton, {28, kLight, true});
  cell.BuyButton = &buy.button;
  cell.PriceText = &buy.label;
  return root;
}

void Cashshop_PackageCell::ItemSetting(const TableRecordTypes::IAPConfigData& config) {
  for (ItemClass& slot : _ItemClasses) Clear(slot);
  std::size_t used = 0;
  // Hands out the next free slot, or null once all are used. Every caller has to test the result.
  auto next = [&]() -> ItemClass* { return used < _ItemClasses.size() ? &_ItemClasses[used++] : nullptr; };
  const auto currency = [&](int amount, std::string_view sprite, std::string_view lineId) {
    // An amount of 0 takes no slot and later contents move up: with no gold, 100 points and 50
    // rubies, the points get slot 0, the rubies slot 1 and the first item slot 2.
    if (amount == 0) return;
    const std::string shown = DataManager::ChangeGold(amount);
    if (ItemClass* slot = next())
      ShowIcon(*slot, shop_kit::InformationSprite(sprite), shown, CompositeFormat::Format(Localized(lineId), shown));
  };
  currency(config.Gold, "Icon_Gold", "65351");
  currency(config.Point, "Icon_Point", "65353");
  currency(config.Ruby, "Icon_Cash", "65352");
  // Has to be read before the items are dealt, as they raise the same counter.
  const bool anyCurrency = used > 0;

  DataManager* dm = DataManager::instance();
  for (const auto& entry : config.ItemData) {
    ItemClass* slot = next();
    // With all three currencies present, five of the eight slots are left, so a sixth item would
    // end the loop here.
    if (!slot) break;  // beyond the last slot: not shown
    // An id the table does not know still takes its slot, without picture, name or listener; a
    // count of 3 then reads "X3".
    std::shared_ptr<ServerBaseItemClass> item = dm ? dm->serverBaseItemClasses.Find(entry.Id) : nullptr;
    const std::string name = item ? Localized(item->name) : std::string();
    ShowIcon(*slot, item ? shop_kit::IconSprite(item->IconID) : pf::SpriteRef{},
             CompositeFormat::Format("{0}", entry.Count), CompositeFormat::Format("{0}X{1}", name, entry.Count));
    // The listener shares ownership of the item, so a later tap does not depend on the table still
    // holding it.
    if (slot->ItemIconBtn && item) ui::OnClick(*slot->ItemIconBtn, this, [item] { InventoryPopup::ShowItem(*item); });
  }

  std::string explanation;
  if (dm)
    for (const auto& row : dm->CashShopList)
      if (row && row->PackageName == config.PACKAGE_NAME) explanation = row->Explanation;
  if (PackageContext) {
    PackageContext->SetText(explanation);
    // The description replaces the slots only when the package has neither currencies nor items.
    // The next block makes the exception for long lists.
    PackageContext->gameObject().SetActive(!anyCurrency && config.ItemData.empty());
  }
  // Only items count towards this limit. Seven items keep their slots, while eight clear them all,
  // any currencies already placed included.
  if (config.ItemData.size() >= kTextOnlyItems) {
    // Too many to list: the description says it all.
    for (ItemClass& slot : _ItemClasses) Clear(slot);
    if (PackageContext) PackageContext->gameObject().SetActive(true);
  }
}
