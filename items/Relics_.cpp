#include "items/Relics_.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "server/ServerManager.h"

void Relics_::Awake() {
  server_ = ServerManager::Instance();
  server_->itemScreens.relicsUpgrade.Set(this);
  server_->screens.relics.Set(this);
}

void Relics_::OnDestroy() {
  if (ServerManager* server = server_.Get()) {
    server->itemScreens.relicsUpgrade.Clear(this);
    server->screens.relics.Clear(this);
  }
}

void Relics_::upgradeCompleteEvent(int itemId, const std::shared_ptr<ServerSpecialItem>& special) {
  DataManager* dm = DataManager::instance();
  if (!dm || !special) return;
  auto& inventory = dm->PlayerInventoryItemClass;
  auto owned = std::ranges::find_if(inventory, [&](const auto& item) { return item && item->Id == itemId; });
  if (owned == inventory.end()) return;
  (*owned)->serverSpecialItem = special;
  resultItemId = itemId;
  if (special->nowUpgradeLevel == 1) {
    resultText = (*owned)->context;
  } else {
    for (const auto& row : dm->ServerSpecialItemUpgrades)
      if (row && row->Id == itemId && row->itemLevel == special->nowUpgradeLevel)
        resultText = ExtensionMethods::GetLocalizingText(row->summaryId).value_or("");
  }
  ++redraws;  // the item's cell
  if (special->Group == 1 || special->Group == 2) dm->Release_Furniture(itemId, true, true);
}

void Relics_::R_Setting() {
  ++redraws;
  No_First = true;
}

void Relics_::UnMountEquipItem(const std::shared_ptr<ServerBaseItemClass>& nowdata) {
  DataManager* dm = DataManager::instance();
  if (!dm || !nowdata) return;
  dm->Release_Furniture(nowdata->Id, false, true);
  ++redraws;
}
