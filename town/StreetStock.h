#pragma once
// What the street shops read of the game state: a goods row by its item id, the stock left of it
// after the player's purchases, and what the player owns and wears.
#include <algorithm>
#include <memory>

#include "core/DataManager.h"

namespace street_stock {

inline std::shared_ptr<TableRecordTypes::ShopData> Row(const DataManager& dm, int itemId) {
  for (const auto& row : dm.NormalShop)
    if (row && row->ItemId == itemId) return row;
  return nullptr;
}

// How many the player has bought of that item (0 without a record).
inline int Bought(const DataManager& dm, int itemId) {
  if (!dm.playerPurchaseItem) return 0;
  for (const auto& record : dm.playerPurchaseItem->PurchaseItem)
    if (record && record->ItemId == itemId) return record->ItemCount;
  return 0;
}

inline int Left(const DataManager& dm, const TableRecordTypes::ShopData& row) {
  return row.Count - Bought(dm, row.ItemId);
}

inline std::shared_ptr<ServerBaseItemClass> Owned(const DataManager& dm, int itemId) {
  for (const auto& item : dm.PlayerInventoryItemClass)
    if (item && item->Id == itemId) return item;
  return nullptr;
}

inline bool Equipped(const DataManager& dm, int itemId) {
  return std::ranges::any_of(dm.PlayerEquipment, [itemId](const auto& e) { return e && e->itemId == itemId; });
}

}  // namespace street_stock
