#include "items/Inventory_.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Reflect.h"
#include "server/ServerManager.h"

void Inventory_::Awake() {
  server_ = ServerManager::Instance();
  server_->itemScreens.inventory.Set(this);
}

void Inventory_::OnDestroy() {
  if (ServerManager* server = server_.Get()) server->itemScreens.inventory.Clear(this);
}

void Inventory_::USE_FOOD(const std::shared_ptr<ServerBasicItem>& targetObjectItemData,
                          const std::shared_ptr<ServerBaseItemClass>& /*targetItem*/) {
  DataManager* dm = DataManager::instance();
  if (dm && targetObjectItemData && targetObjectItemData->StatClass) {
    reflect::ForEachField(*targetObjectItemData->StatClass, [&](std::string_view name, const StatData& bound) {
      if (name.find("_B") != std::string_view::npos) return;
      if (bound.MIN_VALUE == 0 && bound.MAX_VALUE == 0) return;
      if (int* value = dm->PlayerStat->Find(name))
        *value = std::clamp(*value + bound.MAX_VALUE, 0, std::max(dm->MaxAbilityCount, 0));
    });
  }
  if (ServerManager* server = server_.Get()) server->StartCoroutine(server->SavePlayerEquipmentData());
  if (pf::GameObject* backdrop = itemPopupBackdrop.Get()) backdrop->SetActive(false);
  isItemPopupOpen = false;
}

void Inventory_::ServerDataReSetting() {
  itemTabItems.clear();
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  for (const auto& item : dm->PlayerInventoryItemClass)
    if (item && (item->ItemType == "FOOD" || item->ItemType == "BUFFITEM")) itemTabItems.push_back(item);
}

void Inventory_::TabConvert(std::string_view tabName) {
  currentTab = std::string(tabName);
  shownCells.clear();
  if (currentTab != "Item") return;  // the other tabs come with the screen
  for (const auto& item : itemTabItems)
    if (item->itemCount > 0) shownCells.push_back(item->Id);
}
