/*
 * Changes and reports what a player owns: two session requests act on the inventory, and the
 * ItemStore helpers read and write item counts and balances in player_inventory and player_state.
 * Each handler checks its input, then that the player has state, then that the change can be paid
 * for, and writes only after that. The reply to a change is built after the writes, so it carries
 * the new balances and items. Nothing here commits: the work joins the caller's Transaction, which
 * LocalServer::Answer commits when the handler returns code 200.
 */
#include "localserver/ItemOperations.h"

#include <cstdlib>
#include <stdexcept>

#include "localserver/OperationContext.h"
#include "localserver/PlayerStore.h"
#include "localserver/RequestError.h"
#include "localserver/ServerConfig.h"
#include "localserver/ShopCatalog.h"

namespace localserver {

namespace {

constexpr std::int64_t kMaxItemId = 1'000'000'000;
constexpr std::int64_t kMaxCountChange = 1'000'000;

// Ids from 1 to 1,000,000,000 pass; 0 and negative ones are refused. The RequestError names the
// key and becomes a 400 reply in Answer, with nothing committed.
std::int64_t ItemId(OperationContext& context, const char* key) {
  const std::int64_t id = context.Integer(key);
  if (id <= 0 || id > kMaxItemId) throw RequestError(std::string(key) + " is out of range");
  return id;
}

// A refused use: the error field the client reads, the unchanged balances and inventory.
OperationResult Refused(OperationContext& context, const char* key, const char* reason) {
  nlohmann::json data = nlohmann::json::object();
  ItemStore::AddCommonData(context.Tx(), context.PlayerId(), data);
  data[key] = reason;
  // A refusal is still an Ok result: for any other code Answer sends only the code and message,
  // and the balances gathered here would be lost.
  return OperationResult::Ok(std::move(data));
}

// A negative count uses items up and a positive one adds them. Zero passes the checks, Change
// returns at once, and the reply is simply the current state.
OperationResult UseItemEvent(OperationContext& context) {
  const std::int64_t itemId = ItemId(context, "itemId");
  const std::int64_t count = context.Integer("itemCount");
  if (std::llabs(count) > kMaxCountChange) throw RequestError("itemCount is out of range");
  if (!PlayerStore::HasState(context.Tx(), context.PlayerId())) return OperationResult::NoState();
  // Change does not check this itself. With 2 held, a count of -3 is refused here (2 < 3); without
  // the test the row would be deleted and the use reported as done.
  if (count < 0 && ItemStore::Held(context.Tx(), context.PlayerId(), itemId) < -count) {
    return Refused(context, "result", "NOT_ENOUGH_ITEM");
  }
  ItemStore::Change(context.Tx(), context.PlayerId(), itemId, count);
  nlohmann::json data = nlohmann::json::object();
  ItemStore::AddCommonData(context.Tx(), context.PlayerId(), data);
  data["result"] = "";
  return OperationResult::Ok(std::move(data));
}

// One level up consumes the level row's copies and costs its points, or its rubies when the
// points fall short; a relic without a next row is at its highest level.
OperationResult SpecialItemReinforce(OperationContext& context) {
  const std::int64_t itemId = ItemId(context, "upgradeTargetItemId");
  auto& tx = context.Tx();
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  auto row = tx.Prepare("SELECT item_count, upgrade_count FROM player_inventory WHERE player_id = ?1 AND item_id = ?2");
  row.BindText(1, context.PlayerId()).BindInt(2, itemId);
  if (!row.Step()) return Refused(context, "result", "NOT_HELD");
  const std::int64_t held = row.ColumnInt(0);
  const std::int64_t level = row.ColumnInt(1);
  // Unlike in Change, a failure to load the catalogue is not caught here: without the level row
  // there is no price to charge, so the whole operation fails.
  const auto catalog = ShopCatalog::Of(ServerConfig::Get(tx, ServerConfig::SampleDataPath));
  // Rows are looked up by the level to be reached: an item at level 2 is priced by row 3.
  const UpgradeLevel* next = catalog->Upgrade(itemId, level + 1);
  if (!next) return Refused(context, "result", "MAX_LEVEL");
  // The item itself must stay held after the consumed ones are gone.
  if (next->quantity < 0 || held <= next->quantity) return Refused(context, "result", "NOT_ENOUGH_ITEM");
  auto money = tx.Prepare("SELECT point, cash FROM player_state WHERE player_id = ?1");
  money.BindText(1, context.PlayerId());
  if (!money.Step()) return OperationResult::NoState();
  const std::int64_t point = money.ColumnInt(0);
  const std::int64_t cash = money.ColumnInt(1);
  std::int64_t pointCost = 0;
  std::int64_t cashCost = 0;
  // Points are tried first and the two currencies are not mixed. With prices of 100 points or 5
  // rubies, a player holding 80 points and 7 rubies pays 5 rubies and keeps the 80 points.
  if (next->buyPoint && point >= *next->buyPoint) {
    pointCost = *next->buyPoint;
  } else if (next->buyCash && cash >= *next->buyCash) {
    cashCost = *next->buyCash;
  } else {
    return Refused(context, "result", next->buyCash ? "NOT_ENOUGH_CASH" : "NOT_ENOUGH_POINT");
  }
  // A negative price passes the comparisons above, and negating it below would add to the balance
  // instead of charging it.
  if (pointCost < 0 || cashCost < 0) return Refused(context, "result", "NOT_FOR_SALE");
  // One statement takes the copies and raises the level, so the two cannot part. The count stays
  // at 1 or more because held is greater than the quantity: 4 held at a quantity of 3 leaves 1,
  // while 3 held was refused.
  tx.Prepare(
        "UPDATE player_inventory SET item_count = item_count - ?3, upgrade_count = upgrade_count + 1"
        " WHERE player_id = ?1 AND item_id = ?2")
      .BindText(1, context.PlayerId())
      .BindInt(2, itemId)
      .BindInt(3, next->quantity)
      .Run();
  // A free level skips this call, since AddMoney stamps a money change even when the amounts are
  // zero.
  if (pointCost > 0 || cashCost > 0) ItemStore::AddMoney(tx, context.PlayerId(), 0, -pointCost, -cashCost);
  nlohmann::json data = nlohmann::json::object();
  ItemStore::AddCommonData(tx, context.PlayerId(), data);
  data["result"] = "";
  return OperationResult::Ok(std::move(data));
}

}  // namespace

// Without a state row it returns false before touching data. The handlers here ignore the result
// because they have already checked HasState.
bool ItemStore::AddCommonData(Transaction& tx, const std::string& playerId, nlohmann::json& data) {
  auto s = tx.Prepare(
      "SELECT gold, point, cash, slot, point_up, cash_ani, schedule_success_bonus_percent,"
      " schedule_success_bonus_cumulative_percent FROM player_state WHERE player_id = ?1");
  s.BindText(1, playerId);
  if (!s.Step()) return false;
  int column = 0;
  // The keys pair with the selected columns by position, so both lists must keep the same order:
  // column 3, slot, becomes "USER_SLOT".
  for (const char* key : {"Gold", "Point", "Cash", "USER_SLOT", "USER_POINT_UP", "USER_CASH_ANI",
                          "SCHEDULE_SUCCESS_BONUS_PERCENT", "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT"}) {
    data[key] = s.ColumnInt(column++);
  }
  data["MONEY_STAMP"] = PlayerStore::MoneyStamp(tx, playerId);
  // The same item entries as the player data's "playerInventory".
  if (auto player = PlayerStore::Find(tx, playerId)) {
    data["Inventory"] = PlayerStore::InventoryData(tx, *player);
  } else {
    data["Inventory"] = nlohmann::json::array();
  }
  return true;
}

std::int64_t ItemStore::Held(Transaction& tx, const std::string& playerId, std::int64_t itemId) {
  auto s = tx.Prepare("SELECT item_count FROM player_inventory WHERE player_id = ?1 AND item_id = ?2");
  s.BindText(1, playerId).BindInt(2, itemId);
  return s.Step() ? s.ColumnInt(0) : 0;
}

void ItemStore::Change(Transaction& tx, const std::string& playerId, std::int64_t itemId, std::int64_t delta) {
  if (delta == 0) return;
  const std::int64_t held = Held(tx, playerId, itemId);
  const std::int64_t next = held + delta;
  // Deleting the row also drops its upgrade_count, so an item gained again later starts from a new
  // row. With 3 held, a delta of -3 ends here and -2 updates the count to 1.
  if (next <= 0) {
    tx.Prepare("DELETE FROM player_inventory WHERE player_id = ?1 AND item_id = ?2")
        .BindText(1, playerId)
        .BindInt(2, itemId)
        .Run();
  } else if (held > 0) {
    tx.Prepare("UPDATE player_inventory SET item_count = ?3 WHERE player_id = ?1 AND item_id = ?2")
        .BindText(1, playerId)
        .BindInt(2, itemId)
        .BindInt(3, next)
        .Run();
  } else {
    // A new row repeats the catalogue members, as a purchase's does: the client sorts and sells
    // what it owns by them ("ItemType"). A server set up without the game data has no catalogue;
    // the gifts of attendance and mail go on without it, as before.
    std::string members = "{}";
    // Only std::runtime_error is absorbed, leaving "{}" as the members, the same as for an id the
    // catalogue does not list. Other exceptions reach the caller.
    try {
      const auto catalog = ShopCatalog::Of(ServerConfig::Get(tx, ServerConfig::SampleDataPath));
      if (const CatalogItem* item = catalog->Item(itemId)) members = item->row.dump();
    } catch (const std::runtime_error&) {
    }
    tx.Prepare("INSERT INTO player_inventory (player_id, item_id, item_count, item_json) VALUES (?1, ?2, ?3, ?4)")
        .BindText(1, playerId)
        .BindInt(2, itemId)
        .BindInt(3, next)
        .BindText(4, members)
        .Run();
  }
}

// The amounts are differences, so a charge is passed as a negative number. No lower bound is kept
// here: the caller must have compared the balance with the cost first, in the same transaction.
void ItemStore::AddMoney(Transaction& tx, const std::string& playerId, std::int64_t gold, std::int64_t point,
                         std::int64_t cash) {
  tx.Prepare("UPDATE player_state SET gold = gold + ?2, point = point + ?3, cash = cash + ?4 WHERE player_id = ?1")
      .BindText(1, playerId)
      .BindInt(2, gold)
      .BindInt(3, point)
      .BindInt(4, cash)
      .Run();
  PlayerStore::StampMoneyChange(tx, playerId);
}

void RegisterItemOperations(OperationRegistry& registry) {
  registry.Add({"inventory", "USE_ITEM_EVENT", BodyKind::Json, Access::Session, UseItemEvent});
  registry.Add({"inventory", "SPECIAL_ITEM_REINFORCE", BodyKind::Json, Access::Session, SpecialItemReinforce});
}

}  // namespace localserver
