#include "server/ServerManager.h"

// The item requests: eating, reporting gains and losses, a story event's rewards and costs, and
// the reinforcement of a relic.
#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Log.h"
#include "server/ItemListeners.h"
#include "server/ServerAPIController.h"

namespace {

void Warn(const std::string& message) { pf::debuglog::Write(pf::LogLevel::Warning, "ServerManager: " + message); }

std::shared_ptr<ServerBaseItemClass> OwnedItem(DataManager& dm, int itemId) {
  auto& inventory = dm.PlayerInventoryItemClass;
  auto owned = std::ranges::find_if(inventory, [&](const auto& item) { return item && item->Id == itemId; });
  return owned == inventory.end() ? nullptr : *owned;
}

}  // namespace

pf::HttpRequest ServerManager::UseItemRequest(int itemId, int itemCount) {
  nlohmann::ordered_json body;
  body["itemId"] = itemId;
  body["itemCount"] = itemCount;
  return JsonRequest(ServerAPIController::USE_ITEM_EVENT(), body);
}

pf::HttpRequest ServerManager::ReinforceRequest(int upgradeTargetItemId) {
  nlohmann::ordered_json body;
  body["upgradeTargetItemId"] = upgradeTargetItemId;
  return JsonRequest(ServerAPIController::SPECIAL_ITEM_REINFORCE(), body);
}

pf::Routine ServerManager::USE_FOOD(int id, std::shared_ptr<ServerBasicItem> targetObjectItemData,
                                    std::shared_ptr<ServerBaseItemClass> targetItem) {
  auto eating = RunFramed(ServerOperationFrames::USE_FOOD, UseItemRequest(id, -1),
                          [this, id, targetObjectItemData, targetItem](const FramedReply& reply) {
                            // A "result" text: the server kept the effect back, the counts still come.
                            if (!reply.skipLocalEffect) {
                              if (auto* inventory = itemScreens.inventory.Get())
                                inventory->USE_FOOD(targetObjectItemData, targetItem);
                            }
                            CommonDataRefresh(*reply.rsp.data);
                            if (auto* inventory = itemScreens.inventory.Get()) {
                              inventory->ServerDataReSetting();
                              inventory->TabConvert("Item");
                            }
                            if (playerEquipmentDataSetting) playerEquipmentDataSetting();
                            if (auto* status = itemScreens.playerStatus.Get()) status->GetNowWorkingStatus();
                            if (id == 175) {
                              if (auto* ending = itemScreens.ending.Get()) ending->ShowEnding();
                            }
                          });
  co_await std::move(eating);
}

pf::Routine ServerManager::getItemCoroutine(int id, int count) {
  return RunFramed(ServerOperationFrames::getItemCoroutine, UseItemRequest(id, count), nullptr);
}

pf::Routine ServerManager::giveItemFunction(ItemEntries targetEvent) {
  for (const itemClass& entry : targetEvent) {
    DataManager* dm = DataManager::instance();
    if (!dm) co_return;
    if (!entry.itemId || !entry.itemCount) {
      Warn("an event item to give has no id or count");
      continue;
    }
    const int itemId = *entry.itemId;
    const int count = *entry.itemCount;
    if (auto owned = OwnedItem(*dm, itemId)) {
      owned->itemCount += count;
    } else if (auto catalogue = dm->serverBaseItemClasses.Find(itemId)) {
      // The catalogue's own record joins the inventory (the adventure inventory counts on the
      // sharing); both hold it, so a reload of the tables leaves it whole. Its count is whatever an
      // earlier gift left, so it starts again at this one.
      catalogue->itemCount = count;
      dm->PlayerInventoryItemClass.push_back(std::move(catalogue));
    } else {
      Warn("no catalogue item " + std::to_string(itemId) + " to give");
      continue;
    }
    auto reporting = getItemCoroutine(itemId, count);
    co_await std::move(reporting);
  }
}

pf::Routine ServerManager::takeItemFunction(ItemEntries targetEvent) {
  for (const itemClass& entry : targetEvent) {
    DataManager* dm = DataManager::instance();
    if (!dm) co_return;
    if (!entry.itemId || !entry.itemCount) {
      Warn("an event item to take has no id or count");
      continue;
    }
    const int itemId = *entry.itemId;
    auto owned = OwnedItem(*dm, itemId);
    if (!owned) {
      Warn("item " + std::to_string(itemId) + " to take is not held");
      continue;
    }
    const int held = std::max(owned->itemCount, 0);
    // 9999 is all; asking for more than is held takes what is held, so no count goes negative.
    const int taken = *entry.itemCount == 9999 ? held : std::clamp(*entry.itemCount, 0, held);
    owned->itemCount -= taken;
    auto reporting = getItemCoroutine(itemId, -taken);
    co_await std::move(reporting);
  }
}

pf::Routine ServerManager::SpecialItemUpgrade(int itemId) {
  return RunFramed(ServerOperationFrames::SpecialItemUpgrade, ReinforceRequest(itemId),
                   [this, itemId](const FramedReply& reply) {
                     DataManager* dm = DataManager::instance();
                     if (!dm) return;
                     const auto& data = *reply.rsp.data;
                     dm->Gold = ExtensionMethods::GetInt(data, "Gold");
                     dm->Point = ExtensionMethods::GetInt(data, "Point");
                     dm->Cash = ExtensionMethods::GetInt(data, "Cash");
                     auto owned = OwnedItem(*dm, itemId);
                     if (!owned || !owned->serverSpecialItem) {
                       Warn("reinforced item " + std::to_string(itemId) + " is not held");
                       return;
                     }
                     auto& special = owned->serverSpecialItem;
                     const int level = special->nowUpgradeLevel + 1;
                     auto row = std::ranges::find_if(dm->ServerSpecialItemUpgrades, [&](const auto& upgrade) {
                       return upgrade && upgrade->Id == itemId && upgrade->itemLevel == level;
                     });
                     if (row == dm->ServerSpecialItemUpgrades.end()) {
                       Warn("no level " + std::to_string(level) + " of item " + std::to_string(itemId));
                       return;
                     }
                     const ServerSpecialItemUpgrade& next = **row;
                     special->nowUpgradeLevel = level;
                     owned->itemCount -= next.itemUpgradeQuantity;
                     special->Resource = next.Resource;
                     special->ScheduleEnglishName = next.ScheduleEnglishName;
                     special->ScheduleAbilityCount = next.ScheduleAbilityCount;
                     special->scheduleName = next.scheduleName ? *next.scheduleName : std::vector<std::string>{};
                     special->Gold = next.Gold;
                     special->Month = next.Month;
                     special->Type = next.Type;
                     special->Probability = next.Probability;
                     special->scheduleTriggerPercent = next.scheduleTriggerPercent;
                     special->StatClass = next.StatClass;
                     if (next.AbilityPercentNum) special->Ability = *next.AbilityPercentNum;
                     if (auto* relics = itemScreens.relicsUpgrade.Get()) relics->upgradeCompleteEvent(itemId, special);
                   });
}
