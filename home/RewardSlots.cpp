/*
 * Turns a reward's currency amounts and items into at most as many slots as a row has, then writes
 * them onto the row's widgets. RewardSlots does the choosing and touches no widget;
 * ShowRewardSlots clears the row, asks it for the plain texts and copies the result across by
 * index. Pictures and item records come from the SpriteManager and DataManager singletons, and a
 * missing singleton costs the picture or the record, not the slot.
 */
#include "home/RewardSlots.h"

#include <array>

#include "core/DataManager.h"
#include "core/SpriteManager.h"
#include "items/InventoryPopup.h"
#include "platform/UiBuild.h"

namespace {

pf::SpriteRef Sprite(const std::shared_ptr<pf::SpriteAtlas>& atlas, std::string_view name) {
  return atlas ? atlas->GetSprite(name) : nullptr;
}

}  // namespace

// Gold 1500, point 0, ruby 20 and two items with slotCount 3 give gold, ruby and the first item;
// the second item is dropped.
std::vector<RewardSlot> RewardSlots(int gold, int point, int ruby, const std::vector<RewardItem>& items,
                                    std::size_t slotCount, const RewardTexts& texts) {
  std::vector<RewardSlot> slots;
  SpriteManager* sprites = SpriteManager::instance();
  const std::array<int, 3> amounts = {gold, point, ruby};
  static constexpr std::array<std::string_view, 3> kIcons = {"Icon_Gold", "Icon_Point", "Icon_Cash"};
  for (int kind = 0; kind < 3 && slots.size() < slotCount; ++kind) {
    if (amounts[kind] == 0) continue;
    slots.push_back({sprites ? Sprite(sprites->Information_Atlas, kIcons[kind]) : nullptr,
                     texts.currency(kind, amounts[kind]), nullptr});
  }
  DataManager* dm = DataManager::instance();
  for (const RewardItem& entry : items) {
    if (slots.size() >= slotCount) break;
    // An id the catalogue lacks still takes a slot, without icon or record, so texts.item must
    // accept a null item.
    auto item = dm ? dm->serverBaseItemClasses.Find(entry.id) : nullptr;
    pf::SpriteRef icon = item && sprites ? Sprite(sprites->Icon_Atlas, item->IconID) : nullptr;
    slots.push_back({std::move(icon), texts.item(item.get(), entry.count), item});
  }
  return slots;
}

RewardTexts PlainRewardTexts() {
  return {[](int, int amount) { return DataManager::ChangeGold(amount); },
          [](const ServerBaseItemClass*, int count) { return std::to_string(count); }};
}

void ShowRewardSlots(std::vector<RewardSlotView>& slots, int gold, int point, int ruby,
                     const std::vector<RewardItem>& items) {
  // A row can be filled again, so the old listeners go first; otherwise a press would also open
  // the item of an earlier filling.
  for (RewardSlotView& slot : slots) {
    if (!slot.itemSlotObject) continue;
    slot.itemSlotObject->gameObject().SetActive(false);
    slot.itemSlotObject->onClick.RemoveAllListeners();
  }
  const auto filled = RewardSlots(gold, point, ruby, items, slots.size(), PlainRewardTexts());
  // slots.size() was the limit passed above, so i stays inside slots.
  for (std::size_t i = 0; i < filled.size(); ++i) {
    RewardSlotView& slot = slots[i];
    if (slot.itemSlotObject) slot.itemSlotObject->gameObject().SetActive(true);
    if (slot.itemIcon) slot.itemIcon->sprite = filled[i].icon;
    if (slot.itemText) slot.itemText->SetText(filled[i].text);
    // An item slot shows the item in the item dialog when pressed.
    if (slot.itemSlotObject && filled[i].item)
      pf::ui::Listen(slot.itemSlotObject->onClick, slot.itemSlotObject.Get(),
                     [item = filled[i].item] { InventoryPopup::ShowItem(*item); });
  }
}
