#pragma once
// The inventory operations (USE_ITEM_EVENT, SPECIAL_ITEM_REINFORCE) and the pieces of their
// replies that the mail and coupon operations share.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "localserver/OperationRegistry.h"
#include "localserver/Transaction.h"

namespace localserver {

class ItemStore {
 public:
  // The keys the client's money-and-inventory refresh reads: "Gold", "Point", "Cash",
  // "USER_SLOT", "USER_POINT_UP", "USER_CASH_ANI", the two schedule bonuses and "Inventory".
  // False when the player has no game state yet.
  static bool AddCommonData(Transaction& tx, const std::string& playerId, nlohmann::json& data);
  // The held count of an item (0 when none is held).
  static std::int64_t Held(Transaction& tx, const std::string& playerId, std::int64_t itemId);
  // Changes the held count; a count that reaches 0 removes the item. The caller has checked that
  // a loss is held.
  static void Change(Transaction& tx, const std::string& playerId, std::int64_t itemId, std::int64_t delta);
  // Adds to the three balances.
  static void AddMoney(Transaction& tx, const std::string& playerId, std::int64_t gold, std::int64_t point,
                       std::int64_t cash);
};

void RegisterItemOperations(OperationRegistry& registry);

}  // namespace localserver
