#pragma once
// The player's money, buff times and items as the shop and the saves change them, inside the
// request's transaction, and the common keys their replies carry.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "localserver/OperationRegistry.h"
#include "localserver/ShopCatalog.h"
#include "localserver/Transaction.h"

namespace localserver {

struct Wallet {
  std::int64_t gold = 0, point = 0, cash = 0, slot = 0;
  std::int64_t pointUp = 0, cashAni = 0, adAni = 0;
  std::int64_t today = 0, scheduleBonus = 0, scheduleBonusCumulative = 0;
  std::optional<std::string> freeBoxTime, adsPossibleTime;  // "YYYY-MM-DDTHH:MM:SSZ"
};

class PlayerInventory {
 public:
  static void AddSchema(OperationRegistry& registry);

  // None before INIT_PLAYER_DATA, or for a banned player.
  static std::optional<Wallet> ReadWallet(Transaction& tx, const std::string& playerId);
  static void WriteWallet(Transaction& tx, const std::string& playerId, const Wallet& wallet);

  static void AddItem(Transaction& tx, const std::string& playerId, const CatalogItem& item, std::int64_t count);
  // The row goes when its count reaches 0.
  static void RemoveItem(Transaction& tx, const std::string& playerId, std::int64_t itemId, std::int64_t count);
  static std::int64_t HeldCount(Transaction& tx, const std::string& playerId, std::int64_t itemId);
  static bool IsWorn(Transaction& tx, const std::string& playerId, std::int64_t itemId);
  static void RecordPurchase(Transaction& tx, const std::string& playerId, std::int64_t itemId, std::int64_t count);
  // True the first time only.
  static bool TakeFlag(Transaction& tx, const std::string& playerId, const std::string& flag);
  // The chest's count of prizes drawn before, then raised by count.
  static std::int64_t AdvanceGachaCount(Transaction& tx, const std::string& playerId, std::int64_t packageId,
                                        std::int64_t count);

  static nlohmann::json Inventory(Transaction& tx, const std::string& playerId);
  static nlohmann::json Equipment(Transaction& tx, const std::string& playerId);       // {"PlayerEquipmentServerDatas"}
  static nlohmann::json PurchasedItems(Transaction& tx, const std::string& playerId);  // {"PlayerPurchaseDatas"}
  // "Gold", "Point", "Cash", "USER_SLOT", "USER_POINT_UP", "USER_CASH_ANI", "Inventory" and the
  // two schedule bonuses: every key the client's common refresh reads (a missing one reads 0).
  static nlohmann::json CommonData(Transaction& tx, const std::string& playerId, const Wallet& wallet);
};

}  // namespace localserver
