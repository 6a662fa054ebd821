#include "server/ServerManager.h"

// The saves of the player's state.
#include <algorithm>
#include <array>
#include <limits>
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
      "TABLE",   "HANGER", "WALLPAPER", "SPECIAL_ABILITY", "FIREPLACE", "CARPET",
      "CABINET", "BED",    "DOOR",      "CHANDELIER",      "FLOWERPOT"};
  auto among = [&](const auto& kinds) { return std::ranges::find(kinds, item.ItemType) != kinds.end(); };
  if (among(kBasic)) return item.serverBasicItem ? item.serverBasicItem->StatClass.get() : nullptr;
  if (among(kSpecial)) return item.serverSpecialItem ? item.serverSpecialItem->StatClass.get() : nullptr;
  return nullptr;
}

}  // namespace

std::shared_ptr<StatRecordTypes::PlayerStatClass> ServerManager::getOriginalStat() {
  DataManager* dm = DataManager::instance();
  if (!dm) return std::make_shared<StatRecordTypes::PlayerStatClass>();
  auto stat = dm->PlayerStat ? dm->PlayerStat->Clone() : std::make_shared<StatRecordTypes::PlayerStatClass>();
  const auto& names = StatRecordTypes::PlayerStatClass::Names();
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
    // Each item's bonus is taken off on its own, and the statistic floored at 0 after each.
    if (const ItemStatClass* bonus = EquipmentBonus(**owned)) {
      reflect::ForEachField(*bonus, [&](std::string_view name, const StatData& bound) {
        // The adventure effects (Health_B ...) are no statistics and take nothing.
        if (std::ranges::find(names, name) == names.end()) return;
        int* value = stat->Find(name);
        const long long original = static_cast<long long>(*value) - bound.MAX_VALUE;
        *value = static_cast<int>(std::clamp<long long>(original, 0, std::numeric_limits<int>::max()));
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
  auto saving = RunFramed(
      ServerOperationFrames::SavePlayerEquipmentData, EquipmentSaveRequest(), [this](const FramedReply& reply) {
        static const nlohmann::json none;
        // The server spells the key so.
        const auto* saved = ExtensionMethods::GetGSData(*reply.rsp.data, "PlayerEquipemntInventoryData");
        const auto* list = saved ? ExtensionMethods::GetGSData(*saved, "PlayerEquipmentServerDatas") : nullptr;
        setPlayerEquipmentInventoryData(list ? *list : none);
        if (playerEquipmentDataSetting) playerEquipmentDataSetting();
      });
  co_await std::move(saving);
}

void ServerManager::QueueEquipmentSave() {
  ++queuedEquipmentSaves_;
  if (!equipmentSaves_.running()) equipmentSaves_ = StartCoroutine(RunEquipmentSaves());
}

pf::Routine ServerManager::RunEquipmentSaves() {
  while (queuedEquipmentSaves_ > 0) {
    --queuedEquipmentSaves_;
    auto saving = SavePlayerEquipmentData();
    co_await std::move(saving);
  }
}

// ---- the player-data save ----

namespace {

template <class T>
nlohmann::ordered_json RecordOf(const std::shared_ptr<T>& record) {
  return reflect::Write(record ? *record : T{});
}

}  // namespace

nlohmann::ordered_json ServerManager::PlayerDataSaveBody() {
  nlohmann::ordered_json body;
  DataManager* dm = DataManager::instance();
  if (!dm) return body;
  body["AGE"] = dm->Age;
  body["YEAR"] = dm->Year;
  body["MONTH"] = dm->Month;
  body["DAY"] = dm->Day;
  body["GOLD"] = dm->Gold;
  body["CLOTH"] = dm->ClothId;
  // A text, not a boolean: the server reads it so.
  body["EQUIPMENT"] = "false";
  // The six records travel as objects, whatever their key names say.
  body["jsonStatString"] = reflect::Write(*getOriginalStat());
  body["jsonDataString"] = RecordOf(dm->PlayerPlay);
  body["jsonClassString"] = RecordOf(dm->PlayerClass);
  body["jsonTravelString"] = RecordOf(dm->PlayerTravel);
  body["jsonBattleDataString"] = RecordOf(dm->battleMapData);
  body["jsonMainEventDataString"] = RecordOf(dm->eventData);
  // The server's money changes this gold already holds; with an older count the server keeps its own.
  body["MONEY_STAMP"] = moneyStamp_;
  return body;
}

void ServerManager::ApplyPlayerDataSaveReply(const nlohmann::json& data) {
  using EM = ExtensionMethods;
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  dm->Point_up = EM::GetLong(data, "USER_POINT_UP");
  dm->Cash_Ani = EM::GetLong(data, "USER_CASH_ANI");
  // Flags are only ever set here; the count-downs clear them.
  if (dm->Cash_Ani >= 1) dm->_isUseSpeedBuffx3 = true;
  if (dm->Point_up >= 1) dm->_isUsePointUpBuff30 = true;
  if (dm->_isUsePointUpBuff20 && dm->_isUsePointUpBuff30) dm->_isUsePointUpBuff50 = true;
  if (restartTimedBuffs) restartTimedBuffs();

  static const nlohmann::json noConfig = nlohmann::json::object();
  const nlohmann::json* found = EM::GetGSData(data, "GAME_CONFIG");
  const nlohmann::json& config = found && found->is_object() ? *found : noConfig;
  dm->normalSpeedTime = EM::GetFloat(config, "SCHEDULE_NORMAL_SPEED");
  dm->boostX2SpeedTime = EM::GetFloat(config, "SCHEDULE_X2_SPEED");
  dm->boostX3SpeedTime = EM::GetFloat(config, "SCHEDULE_X3_SPEED");
  dm->AddMainGoldBonusWorkPercent = EM::GetInt(config, "ADD_MAIN_GOLD_WORK_BONUS_PERCENT");
  dm->SubtractMainGoldBonusLearningPercent = EM::GetInt(config, "SUBTRACT_MAIN_GOLD_LEARNING_BONUS_PERCENT");
  dm->AddAdventureGoldBonusPercent = EM::GetInt(config, "ADD_ADVENTURE_GOLD_BONUS_PERCENT");
  const nlohmann::json* percent = EM::GetGSData(config, "ADMOB_SHOWING_PERCENT");
  dm->adMobShowingPercent = percent && percent->is_number_integer() ? EM::GetInt(config, "ADMOB_SHOWING_PERCENT") : 100;
  dm->SCHEDULE_SUCCESS_BONUS_PERCENT = EM::GetInt(data, "SCHEDULE_SUCCESS_BONUS_PERCENT");
  dm->SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT = EM::GetInt(data, "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT");
  dm->_adventureScreenResolution.clear();
  if (const nlohmann::json* screens = EM::GetGSData(config, "ADVENTURE_SCREEN"); screens && screens->is_array()) {
    // One zoom per width: a second entry of a width is left out, as at the load.
    for (const auto& screen : *screens)
      dm->_adventureScreenResolution.try_emplace(EM::GetInt(screen, "Width"), EM::GetFloat(screen, "Zoom"));
  }
  dm->_scheduleDropItemClasses.clear();
  if (const nlohmann::json* drops = EM::GetGSData(config, "GAME_SCHEDULE_DROP"); drops && drops->is_array()) {
    for (const auto& element : *drops) {
      auto drop = std::make_shared<DataManager::GameDropItemClass>();
      std::string error;
      if (reflect::FromJson(element, *drop, error)) dm->_scheduleDropItemClasses.push_back(std::move(drop));
    }
  }
  // Only the home scene has a mailbox to mark.
  if (HomeSceneListener* home = screens.homeScene.Get()) {
    const nlohmann::json* mail = EM::GetGSData(data, "playerMailData");
    home->setPossiblePlayerMailReceivedStatus(mail && mail->is_array() && !mail->empty());
  }
  dm->PlayerBuyReversePackage = EM::GetBoolean(data, "BUY_REVERSE_PACKAGE");
  dm->PlayerBuyMaintainPackage = EM::GetBoolean(data, "BUY_MAINTAIN_PACKAGE");
}

pf::Routine ServerManager::SavePlayerData() {
  pf::Ref<ServerManager> self(this);
  OutCount out(*this, &ServerManager::playerDataSavesOut_);
  // The body is read when the replies of the money requests out have been applied (and a chain
  // makes its links ahead of running them).
  if (moneyRequestsOut_ > 0) {
    auto moneyDone = pf::WaitUntilTrue([self] { return !self || self->moneyRequestsOut_ == 0; });
    co_await std::move(moneyDone);
  }
  if (!self) co_return;
  auto saving = RunFramed(ServerOperationFrames::SavePlayerData,
                          JsonRequest(ServerAPIController::SAVE_PLAYER_DATA(), PlayerDataSaveBody()),
                          [this](const FramedReply& reply) { ApplyPlayerDataSaveReply(*reply.rsp.data); });
  co_await std::move(saving);
}
