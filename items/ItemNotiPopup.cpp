/*
 * Build makes the button and stores its id; Awake resolves that id against the catalogue and wires
 * the icon and the tap.
 */
#include "items/ItemNotiPopup.h"

#include <string>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "items/InventoryPopup.h"

namespace {
}  // namespace

ItemNotiPopup& ItemNotiPopup::Build(pf::GameObject& parent, std::string_view name, int itemId) {
  // The scope spans the whole build because Awake reads ItemId, itemBtn and ItemIcon, which are
  // set only after the component is added.
  pf::ConstructionScope scope;
  pf::Image& back = ui::Image(parent, std::string(name), ui::At({0, 0}, {140, 140}), window_look::kSlotPaper);
  auto& button = back.gameObject().AddComponent<ItemNotiPopup>();
  button.itemBtn = &back.gameObject().AddComponent<pf::Button>();
  button.ItemIcon = &ui::Image(back.gameObject(), "ItemIcon", ui::At({0, 0}, {120, 120}),
                               ui::ImageLook{window_look::kLight, nullptr, false});
  button.ItemId = itemId;
  return button;
}

void ItemNotiPopup::Awake() {
  DataManager* dm = DataManager::instance();
  auto item = dm ? dm->serverBaseItemClasses.Find(ItemId) : nullptr;
  // An id the catalogue lacks leaves the button in place without icon or action.
  if (!item || !itemBtn) return;
  SpriteManager* sprites = SpriteManager::instance();
  if (ItemIcon && sprites && sprites->Icon_Atlas) ItemIcon->sprite = sprites->Icon_Atlas->GetSprite(item->IconID);
  itemBtn->onClick.RemoveAllListeners();
  ui::OnClick(*itemBtn, this, [item] { InventoryPopup::ShowItem(*item); });
}
