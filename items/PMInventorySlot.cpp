/*
 * Builds one cell's nodes and stores references to them in the component; the icon's sprite, the
 * texts and slotItemData are left for whoever fills the cell.
 */
#include "items/PMInventorySlot.h"

#include "core/ScreenKit.h"

namespace {
using namespace window_look;
constexpr pf::Color kEquip{0.85f, 0.25f, 0.25f, 1};
}  // namespace

pf::GameObject& PMInventorySlot::Build(pf::GameObject& parent) {
  ui::ButtonNode cell = ui::Button(parent, "PMInventorySlot", ui::At({0, 0}, {220, 280}), kCellPaper, {20, kInk});
  pf::GameObject& root = cell.gameObject();
  auto& slot = root.AddComponent<PMInventorySlot>();
  slot.slotObject = &root;
  slot.button = &cell.button;
  slot.slotIcon = &ui::Image(root, "Icon", ui::At({0, 40}, {160, 160}), ui::ImageLook{kLight, nullptr, false});
  slot.slotTitle = &ui::Label(root, "Title", ui::At({0, -75}, {210, 50}), {24, kInk, true});
  slot.slotContext = &ui::Label(root, "Count", ui::At({0, -115}, {210, 40}), {22, kInk});
  pf::GameObject& equip = ui::Image(root, "Equip", ui::At({-75, 105}, {60, 60}), kEquip).gameObject();
  ui::Label(equip, "E", ui::Fill(), {30, kLight, true}, "E");
  slot.Equip = &equip;
  // The marker starts hidden, and its letter is a child of it, so switching Equip alone shows or
  // hides both.
  equip.SetActive(false);
  return root;
}
