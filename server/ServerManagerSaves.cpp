#include "server/ServerManager.h"

// The saves of the player's state.
#include <algorithm>
#include <array>
#include <string_view>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Reflect.h"
#include "server/ServerAPIController.h"

namespace {

// Which stat block of an owned item holds the bonus it gives while equipped.
const ItemStatClass* EquipmentBonus(const ServerBaseItemClass& item) {
  static constexpr std::array<std::string_view, 3> kBasic = {"WEAPON", "COSTUME", "ARMOR"};
  static constexpr std::array<std::string_view, 11> kSpecial = {
      "TABLE", "HANGER", "WALLPAPER", "SPECIAL_ABILITY", "FIREPLACE", "CARPET",
      "CABINET", "BED", "DOOR", "CHANDELIER", "FLOWERPOT"};
  auto among = [&](const auto& kinds) { return std::ranges::find(kinds, item.ItemType) != kinds.end(); };
  if (among(kBasic)) return item.serverBasicItem ? item.serverBasicItem->StatClass.get() : nullptr;
  if (among(kSpecial)) return item.serverSpecialItem ? item.serverSpecialItem->StatClass.get() : nullptr;
  return nullptr;
}

}  // namespace

std::shared_ptr<StatRecordTypes::PlayerStatClass> ServerManager::getOriginalStat() {
  DataManager* dm = DataManager::instance();
  if (!dm) return std::make_shared<StatRecordTypes::PlayerStatClass>();
  auto stat = dm->PlayerStat->Clone();
  auto& equipment = dm->PlayerEquipment;
  auto& inventory = dm->PlayerInventoryItemClass;
  for (auto entry = equipment.begin(); entry != equipment.end();) {
    auto owned = inventory.end();
    if (*entry) {
      const int itemId = (*entry)->itemId;
      owned = std::ranges::find_if(inventory, [&](const auto& item) { return item && item->Id == itemId; });
    }
    // An item no longer owned cannot stay equipped.
    if (owned == inventory.end()) {
      entry = equipment.erase(entry);
      continue;
    }
    if (const ItemStatClass* bonus = EquipmentBonus(**owned)) {
      reflect::ForEachField(*bonus, [&](std::string_view name, const StatData& bound) {
        // A bound of 0 is a statistic the block does not give: it takes nothing, not even the floor.
        if (bound.MAX_VALUE == 0) return;
        if (int* value = stat->Find(name)) *value = std::max(0, *value - bound.MAX_VALUE);
      });
    }
    ++entry;
  }
  return stat;
}

pf::HttpRequest ServerManager::EquipmentSaveRequest() {
  nlohmann::ordered_json body;
  DataManager* dm = DataManager::instance();
  if (dm) {
    // Taken before getOriginalStat prunes the list: an entry it drops is still sent.
    nlohmann::ordered_json equipped;
    equipped["PlayerEquipmentServerDatas"] = reflect::Write(dm->PlayerEquipment);
    body["Cloth"] = dm->ClothId;
    body["PLAYER_STAT"] = reflect::Write(*getOriginalStat());
    body["PLAYER_EQUIPMENT_DATA"] = std::move(equipped);
  }
  return JsonRequest(ServerAPIController::SAVE_PLAYER_EQUIPMENT_DATA(), body);
}

pf::Routine ServerManager::SavePlayerEquipmentData() {
  // A routine of its own so that the body is read when it starts, not when it is made (a chain
  // makes its links ahead of running them). Named: GCC 12 may destroy co_await temporaries twice.
  auto saving = RunFramed(ServerOperationFrames::SavePlayerEquipmentData, EquipmentSaveRequest(),
                          [this](const FramedReply& reply) {
                            static const nlohmann::json none;
                            // The server spells the key so.
                            const auto* saved =
                                ExtensionMethods::GetGSData(*reply.rsp.data, "PlayerEquipemntInventoryData");
                            const auto* list =
                                saved ? ExtensionMethods::GetGSData(*saved, "PlayerEquipmentServerDatas") : nullptr;
                            setPlayerEquipmentInventoryData(list ? *list : none);
                            if (playerEquipmentDataSetting) playerEquipmentDataSetting();
                          });
  co_await std::move(saving);
}
