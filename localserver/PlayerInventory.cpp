/*
 * Reads and changes a player's money, items, purchase totals, one-time flags and chest counters
 * with SQL on the caller's transaction, so a failed request undoes them together. Money travels as
 * a snapshot: a caller reads the wallet, alters the copy and writes it back, while items and
 * counters are changed directly in their rows. The common reply combines that snapshot with rows
 * read afresh, so it belongs after the writes.
 */
#include "localserver/PlayerInventory.h"

#include <stdexcept>

#include "localserver/PlayerStore.h"

namespace localserver {

namespace {

std::optional<std::string> OptionalText(const SqliteStatement& statement, int column) {
  if (statement.ColumnIsNull(column)) return std::nullopt;
  return statement.ColumnText(column);
}

}  // namespace

// Both primary keys carry logic: the one on player_gacha is the conflict target in
// AdvanceGachaCount, and the one on player_shop_flag makes a repeated insert in TakeFlag do
// nothing.
void PlayerInventory::AddSchema(OperationRegistry& registry) {
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_gacha ("
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " package_id INTEGER NOT NULL,"
      " opened INTEGER NOT NULL,"
      " PRIMARY KEY (player_id, package_id))");
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_shop_flag ("
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " flag TEXT NOT NULL,"
      " PRIMARY KEY (player_id, flag))");
}

// The join drops the row when banned is not 0, so a missing state and a ban both give nullopt and
// callers cannot tell them apart.
std::optional<Wallet> PlayerInventory::ReadWallet(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare(
      "SELECT s.gold, s.point, s.cash, s.slot, s.point_up, s.cash_ani, s.ad_ani, s.today,"
      " s.schedule_success_bonus_percent, s.schedule_success_bonus_cumulative_percent, s.freebox_time,"
      " s.ads_possible_time FROM player_state s JOIN player p ON p.id = s.player_id"
      " WHERE s.player_id = ?1 AND p.banned = 0");
  s.BindText(1, playerId);
  if (!s.Step()) return std::nullopt;
  Wallet w;
  w.gold = s.ColumnInt(0);
  w.point = s.ColumnInt(1);
  w.cash = s.ColumnInt(2);
  w.slot = s.ColumnInt(3);
  w.pointUp = s.ColumnInt(4);
  w.cashAni = s.ColumnInt(5);
  w.adAni = s.ColumnInt(6);
  w.today = s.ColumnInt(7);
  w.scheduleBonus = s.ColumnInt(8);
  w.scheduleBonusCumulative = s.ColumnInt(9);
  w.freeBoxTime = OptionalText(s, 10);
  w.adsPossibleTime = OptionalText(s, 11);
  return w;
}

// Stores absolute values, not differences: after 30 is spent from a snapshot of 100 gold, 70 is
// written whatever the row holds by then, so two snapshots of one player must not be in use at
// once. The today field and the two schedule bonuses are not in the UPDATE, so changes to them in
// the snapshot are not kept.
void PlayerInventory::WriteWallet(Transaction& tx, const std::string& playerId, const Wallet& w) {
  tx.Prepare(
        "UPDATE player_state SET gold = ?2, point = ?3, cash = ?4, slot = ?5, point_up = ?6, cash_ani = ?7,"
        " ad_ani = ?8, freebox_time = ?9, ads_possible_time = ?10 WHERE player_id = ?1")
      .BindText(1, playerId)
      .BindInt(2, w.gold)
      .BindInt(3, w.point)
      .BindInt(4, w.cash)
      .BindInt(5, w.slot)
      .BindInt(6, w.pointUp)
      .BindInt(7, w.cashAni)
      .BindInt(8, w.adAni)
      .BindOptionalText(9, w.freeBoxTime)
      .BindOptionalText(10, w.adsPossibleTime)
      .Run();
  PlayerStore::StampMoneyChange(tx, playerId);
}

// Raises the row with the lowest id if the player has the item, and inserts one only when the
// UPDATE returns no row. The inner SELECT limits the change to a single row: with rows of 2 and 5,
// adding 3 gives 5 and 5, not 5 and 8.
void PlayerInventory::AddItem(Transaction& tx, const std::string& playerId, const CatalogItem& item,
                              std::int64_t count) {
  auto update = tx.Prepare(
      "UPDATE player_inventory SET item_count = item_count + ?3 WHERE id ="
      " (SELECT id FROM player_inventory WHERE player_id = ?1 AND item_id = ?2 ORDER BY id LIMIT 1)"
      " RETURNING id");
  update.BindText(1, playerId).BindInt(2, item.id).BindInt(3, count);
  if (update.Step()) {
    update.Run();
    return;
  }
  // The catalog row is copied here once; later additions raise the count and leave this copy as it
  // is.
  tx.Prepare("INSERT INTO player_inventory (player_id, item_id, item_count, item_json) VALUES (?1, ?2, ?3, ?4)")
      .BindText(1, playerId)
      .BindInt(2, item.id)
      .BindInt(3, count)
      .BindText(4, item.row.dump())
      .Run();
}

void PlayerInventory::RemoveItem(Transaction& tx, const std::string& playerId, std::int64_t itemId,
                                 std::int64_t count) {
  tx.Prepare("UPDATE player_inventory SET item_count = item_count - ?3 WHERE player_id = ?1 AND item_id = ?2")
      .BindText(1, playerId)
      .BindInt(2, itemId)
      .BindInt(3, count)
      .Run();
  // Counts below 0 are deleted too, so taking 5 from a row of 3 removes it without an error; a
  // caller that must refuse this compares HeldCount first.
  tx.Prepare("DELETE FROM player_inventory WHERE player_id = ?1 AND item_id = ?2 AND item_count <= 0")
      .BindText(1, playerId)
      .BindInt(2, itemId)
      .Run();
}

// Adds up the rows of the item. SUM over no rows is NULL, which COALESCE turns into 0.
std::int64_t PlayerInventory::HeldCount(Transaction& tx, const std::string& playerId, std::int64_t itemId) {
  auto s =
      tx.Prepare("SELECT COALESCE(SUM(item_count), 0) FROM player_inventory WHERE player_id = ?1 AND item_id = ?2");
  s.BindText(1, playerId).BindInt(2, itemId);
  return s.Step() ? s.ColumnInt(0) : 0;
}

bool PlayerInventory::IsWorn(Transaction& tx, const std::string& playerId, std::int64_t itemId) {
  auto s = tx.Prepare("SELECT 1 FROM player_equipment WHERE player_id = ?1 AND item_id = ?2");
  s.BindText(1, playerId).BindInt(2, itemId);
  return s.Step();
}

// Keeps a running total per item: buying 2 and later 3 leaves one row with 5.
void PlayerInventory::RecordPurchase(Transaction& tx, const std::string& playerId, std::int64_t itemId,
                                     std::int64_t count) {
  tx.Prepare(
        "INSERT INTO player_purchase_item (player_id, item_id, item_count) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (player_id, item_id) DO UPDATE SET item_count = item_count + excluded.item_count")
      .BindText(1, playerId)
      .BindInt(2, itemId)
      .BindInt(3, count)
      .Run();
}

// A skipped insert returns no row, so Step is true only when the flag was new. If the request then
// fails, the rollback frees the flag again.
bool PlayerInventory::TakeFlag(Transaction& tx, const std::string& playerId, const std::string& flag) {
  auto s = tx.Prepare("INSERT OR IGNORE INTO player_shop_flag (player_id, flag) VALUES (?1, ?2) RETURNING 1");
  s.BindText(1, playerId).BindText(2, flag);
  const bool taken = s.Step();
  if (taken) s.Run();
  return taken;
}

// RETURNING gives the total after the addition, so count is subtracted to get the one before: with
// 7 opened and 3 more, 10 is stored and 7 returned. A chest without a row yet stores 3 and returns
// 0.
std::int64_t PlayerInventory::AdvanceGachaCount(Transaction& tx, const std::string& playerId, std::int64_t packageId,
                                                std::int64_t count) {
  auto s = tx.Prepare(
      "INSERT INTO player_gacha (player_id, package_id, opened) VALUES (?1, ?2, ?3)"
      " ON CONFLICT (player_id, package_id) DO UPDATE SET opened = opened + excluded.opened RETURNING opened");
  s.BindText(1, playerId).BindInt(2, packageId).BindInt(3, count);
  if (!s.Step()) throw std::runtime_error("chest count not written");
  const std::int64_t after = s.ColumnInt(0);
  s.Run();
  return after - count;
}

nlohmann::json PlayerInventory::Inventory(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare(
      "SELECT item_json, item_id, item_count, limit_date, upgrade_count FROM player_inventory"
      " WHERE player_id = ?1 ORDER BY id");
  s.BindText(1, playerId);
  nlohmann::json list = nlohmann::json::array();
  while (s.Step()) {
    // The non-throwing parse yields a discarded value for bad text, which also fails the object
    // test, so one check covers both cases.
    auto item = nlohmann::json::parse(s.ColumnText(0), nullptr, false);
    if (!item.is_object()) throw std::runtime_error("stored inventory item is not an object");
    // The columns replace same-named keys of the stored copy, so an old count in the JSON cannot
    // show through. When limit_date is null, any limitDate in the copy stays.
    item["Id"] = s.ColumnInt(1);
    item["itemCount"] = s.ColumnInt(2);
    if (!s.ColumnIsNull(3)) item["limitDate"] = s.ColumnText(3);
    item["UpgradeCount"] = s.ColumnInt(4);
    list.push_back(std::move(item));
  }
  return list;
}

nlohmann::json PlayerInventory::Equipment(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare("SELECT type, item_id FROM player_equipment WHERE player_id = ?1 ORDER BY id");
  s.BindText(1, playerId);
  nlohmann::json list = nlohmann::json::array();
  while (s.Step()) list.push_back({{"Type", s.ColumnText(0)}, {"itemId", s.ColumnInt(1)}});
  return {{"PlayerEquipmentServerDatas", std::move(list)}};
}

nlohmann::json PlayerInventory::PurchasedItems(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare("SELECT item_id, item_count FROM player_purchase_item WHERE player_id = ?1 ORDER BY rowid");
  s.BindText(1, playerId);
  nlohmann::json list = nlohmann::json::array();
  while (s.Step()) list.push_back({{"ItemId", s.ColumnInt(0)}, {"ItemCount", s.ColumnInt(1)}});
  return {{"PlayerPurchaseDatas", std::move(list)}};
}

// Amounts come from w, but the stamp and the inventory are read from the database here. Call it
// after WriteWallet and the item changes, or the reply pairs new amounts with older rows.
nlohmann::json PlayerInventory::CommonData(Transaction& tx, const std::string& playerId, const Wallet& w) {
  return {{"Gold", w.gold},
          {"MONEY_STAMP", PlayerStore::MoneyStamp(tx, playerId)},
          {"Point", w.point},
          {"Cash", w.cash},
          {"USER_SLOT", w.slot},
          {"USER_POINT_UP", w.pointUp},
          {"USER_CASH_ANI", w.cashAni},
          {"Inventory", Inventory(tx, playerId)},
          {"SCHEDULE_SUCCESS_BONUS_PERCENT", w.scheduleBonus},
          {"SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT", w.scheduleBonusCumulative}};
}

}  // namespace localserver
