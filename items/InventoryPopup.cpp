/*
 * Builds and fills the dialog that presents one item with its picture and a preview of its effect.
 * SetPopup takes the caller's texts, icon and callbacks; the title, message and buttons go through
 * the common dialog, while the icon and preview line are handled here. The preview takes two
 * steps: StatCheck picks the statistics that count and PreviewLine turns them into coloured text.
 * A popup opened for the main inventory also raises popShow there, which that screen later has to
 * lower.
 */
#include "items/InventoryPopup.h"

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/Reflect.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "items/Inventory_.h"
#include "platform/Scene.h"

namespace {

using namespace window_look;

constexpr pf::Color kCancel{0.6f, 0.6f, 0.6f, 1};

}  // namespace

pf::GameObject& InventoryPopup::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Inventorypop", ui::Fill());
  ui::AddImage(root, kDim);  // dims the scene behind and takes its touches
  auto& dialog = root.AddComponent<InventoryPopup>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {860, 900}), kPanel).gameObject();
  dialog.popupObject = &panel;
  dialog.title = &ui::Label(panel, "Title", ui::At({-120, 360}, {560, 80}), {46, kInk, true});
  // Siblings made later are drawn over earlier ones, so the paper has to be built before the icon
  // that lies on it.
  ui::Image(panel, "IconBack", ui::At({0, 190}, {220, 220}), kSlotPaper);
  dialog.Icon = &ui::Image(panel, "Icon", ui::At({0, 190}, {180, 180}), ui::ImageLook{kLight, nullptr, false});
  dialog.stat = &ui::Label(panel, "Stat", ui::At({0, 30}, {780, 70}), {32, kInk});
  dialog.message = &ui::Label(panel, "Message", ui::At({0, -130}, {780, 220}), {34, kInk});
  dialog.BuildButtons(panel, -360, kOrangeButton, kCancel);
  return root;
}

void InventoryPopup::SetPopup(OptionalText title, pf::SpriteRef image, const std::shared_ptr<ServerBasicItem>& stat,
                              OptionalText message, OptionalText okText, std::function<void()> okCallback,
                              OptionalText cancel, std::function<void()> cancelCallback, bool autoDestoryObeject,
                              bool alignAutoCenter, bool isMainInventory) {
  // Inventory_ watches this flag together with its own reference to the dialog, so a caller that
  // keeps no such reference, like ShowItem, passes false.
  if (isMainInventory) {
    for (Inventory_* inventory : pf::FindAll<Inventory_>()) inventory->popShow = true;
  }
  this->alignAutoCenter = alignAutoCenter;
  autoDestoryObject = autoDestoryObeject;
  SetText(std::move(title), std::move(image), stat, std::move(message));
  SetButton(std::move(okText), std::move(okCallback), std::move(cancel), std::move(cancelCallback));
}

std::vector<InventoryPopup::PreviewEntry> InventoryPopup::StatCheck(const std::shared_ptr<ServerBasicItem>& stat) {
  // An item without a basic record or statistics gives an empty list, and so an empty preview
  // line.
  if (!stat || !stat->StatClass) return {};
  return StatCheck(*stat->StatClass);
}

std::vector<InventoryPopup::PreviewEntry> InventoryPopup::StatCheck(const ItemStatClass& stats) {
  std::vector<PreviewEntry> entries;
  DataManager* dm = DataManager::instance();
  if (!dm || !dm->PlayerStat) return entries;
  // Walks the record's fields by name, so the preview depends on PlayerStat using the same names
  // as the item's record.
  reflect::ForEachField(stats, [&](std::string_view name, const StatData& bound) {
    // Only what the sister has: the adventure's "_B" effects bear no statistic of hers.
    if (!dm->PlayerStat->Find(name)) return;
    if (bound.MAX_VALUE == 0) return;
    entries.push_back({std::string(name), bound.MAX_VALUE, bound.MIN_VALUE});
  });
  return entries;
}

std::string InventoryPopup::PreviewLine(const std::vector<PreviewEntry>& entries) {
  std::string line;
  for (const PreviewEntry& entry : entries) {
    // A negative number brings its own minus sign, so just the gain format adds one: 5 gives +5 in
    // green, -3 gives -3 in red. The space at the end keeps neighbouring entries apart.
    const char* format = entry.MAX_VALUE < 0 ? "{0} <color=red>{1}</color> " : "{0} <color=#00ff30>+{1}</color> ";
    line += CompositeFormat::Format(format, Localized(entry.STAT_NAME), entry.MAX_VALUE);
  }
  return line;
}

void InventoryPopup::SetText(OptionalText title, pf::SpriteRef icon, const std::shared_ptr<ServerBasicItem>& stat,
                             OptionalText message) {
  CommonPopupScript::SetText(std::move(title), std::move(message));
  if (Icon) Icon->sprite = std::move(icon);
  if (this->stat) this->stat->SetText(PreviewLine(StatCheck(stat)));
}

InventoryPopup* InventoryPopup::ShowItem(const ServerBaseItemClass& item) {
  auto* dialog = PopupManagerScript::Show<InventoryPopup>(true, false);
  if (!dialog) return nullptr;
  SpriteManager* sprites = SpriteManager::instance();
  // Without the sprite manager or its atlas the dialog still opens, with an empty icon.
  pf::SpriteRef icon =
      sprites && sprites->Icon_Atlas ? sprites->Icon_Atlas->GetSprite(item.IconID) : pf::SpriteRef{};
  dialog->SetPopup(Localized(item.name), std::move(icon), item.serverBasicItem, Localized(item.context),
                   Localized("30114"), [] {}, std::nullopt, nullptr, true, true, false);
  return dialog;
}
