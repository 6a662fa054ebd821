/*
 * Checks a whole save body before touching the database, then writes it to the player's tables and
 * answers with what the server holds. Both handlers take the same path: read and check the
 * members, ask HasState whether this player can be saved, then update through the request's
 * transaction. The records stay references into the body held by the context and are dumped to
 * text as they are bound. SavePlayerData also compares money stamps to decide whether the body's
 * gold may replace the stored gold.
 */
#include "localserver/SaveOperations.h"

#include <cstdint>
#include <string>

#include "localserver/OperationContext.h"
#include "localserver/PlayerInventory.h"
#include "localserver/PlayerRecords.h"
#include "localserver/PlayerStore.h"
#include "localserver/RequestError.h"

namespace localserver {

namespace {

using nlohmann::json;

// Returns a reference into the context's body, so the result is good only as long as that body. A
// missing key, null, text or an array is refused with the same message, and so is a body that is
// not an object, since find then gives end(). An empty object passes.
const json& ObjectMember(const OperationContext& context, const char* key) {
  const json& body = context.Json();
  const auto it = body.find(key);
  if (it == body.end() || !it->is_object()) throw RequestError(std::string(key) + " must be an object");
  return *it;
}

// Every member of the statistics record is a whole number.
const json& StatRecord(const OperationContext& context, const char* key) {
  // The object check comes first, because items() below relies on it. A value of 5 passes; 5.0,
  // "5" and null are refused, with the member named in the message as key.name.
  const json& stat = ObjectMember(context, key);
  for (const auto& [name, value] : stat.items())
    if (!value.is_number_integer()) throw RequestError(std::string(key) + "." + name + " must be an integer");
  return stat;
}

// Both ends belong to the range: for DAY, 0 to 31, the values 0 and 31 pass and 32 is refused.
std::int64_t Ranged(const OperationContext& context, const char* key, std::int64_t low, std::int64_t high) {
  const std::int64_t value = context.Integer(key);
  if (value < low || value > high) throw RequestError(std::string(key) + " out of range");
  return value;
}

// The join makes a banned player look the same as one without a state row: both give false, and
// the handlers answer NoState before writing anything.
bool HasState(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare(
      "SELECT 1 FROM player_state s JOIN player p ON p.id = s.player_id WHERE s.player_id = ?1 AND p.banned = 0");
  s.BindText(1, playerId);
  return s.Step();
}

// Falls back to the built-in configuration when no row is stored; dump and parse turn that default
// into this file's json type. A stored text that does not parse is the server's fault, so it
// throws runtime_error and not RequestError.
json GameConfig(Transaction& tx) {
  auto s = tx.Prepare("SELECT value FROM server_document WHERE key = 'GAME_CONFIG'");
  if (!s.Step()) return json::parse(PlayerRecords::DefaultGameConfig().dump());
  auto value = json::parse(s.ColumnText(0), nullptr, false);
  if (value.is_discarded()) throw std::runtime_error("stored GAME_CONFIG is not JSON");
  return value;
}

// The money changes the body has seen; a body without one has seen none.
std::int64_t BodyMoneyStamp(const OperationContext& context) {
  // The caller compares with >=, so a body without the stamp still sets the gold while the
  // player's stored stamp is 0, and stops doing so once that stamp is 1.
  if (!context.Json().contains("MONEY_STAMP")) return 0;
  return Ranged(context, "MONEY_STAMP", 0, INT64_MAX);
}

// Reads and checks all members before the first write, so a body with one bad member changes
// nothing.
OperationResult SavePlayerData(OperationContext& context) {
  const std::int64_t age = Ranged(context, "AGE", 0, 1000);
  const std::int64_t year = Ranged(context, "YEAR", 0, 100000);
  const std::int64_t month = Ranged(context, "MONTH", 1, 12);
  const std::int64_t day = Ranged(context, "DAY", 0, 31);
  // Negative gold is refused, and the upper end is 2147483647, the largest signed 32-bit number.
  const std::int64_t gold = Ranged(context, "GOLD", 0, INT32_MAX);
  const std::int64_t cloth = context.Integer("CLOTH");
  const std::int64_t moneyStamp = BodyMoneyStamp(context);
  // The result is dropped: this operation stores no EQUIPMENT, and the worn items are written by
  // SavePlayerEquipmentData.
  context.Text("EQUIPMENT");
  const json& stat = StatRecord(context, "jsonStatString");
  const json& play = ObjectMember(context, "jsonDataString");
  const json& classes = ObjectMember(context, "jsonClassString");
  const json& travel = ObjectMember(context, "jsonTravelString");
  const json& battle = ObjectMember(context, "jsonBattleDataString");
  const json& events = ObjectMember(context, "jsonMainEventDataString");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  // Has to come before the updates: an UPDATE for a missing row changes nothing and reports no
  // error, and the SELECT at the end counts on the row being there.
  if (!HasState(tx, playerId)) return OperationResult::NoState();
  // A body built before the reply of a purchase, a mail or an attendance would give that change
  // back: the server's own gold stands then, and the rest of the save is kept.
  const bool goldIsCurrent = moneyStamp >= PlayerStore::MoneyStamp(tx, playerId);
  // The month's visit and talk are spent per month: a save in another month frees them again.
  tx.Prepare(
        "UPDATE player_state SET play_social = 0, play_talk = 0 WHERE player_id = ?1 AND (year != ?2 OR month != ?3)")
      .BindText(1, playerId)
      .BindInt(2, year)
      .BindInt(3, month)
      .Run();
  // Has to follow the reset above, which compares the body's year and month with those still
  // stored; run first, this update would make them equal and the reset would find nothing to
  // clear. ?14 chooses the gold: with a stored stamp of 5, a body stamped 4 leaves the gold column
  // as it is while the other columns are written, and a body stamped 5 sets it.
  tx.Prepare(
        "UPDATE player_state SET age = ?2, year = ?3, month = ?4, day = ?5, gold = CASE WHEN ?14 THEN ?6 ELSE gold END,"
        " cloth = ?7,"
        " player_stat = ?8, player_data = ?9, player_class = ?10, player_travelill = ?11, battle_data = ?12,"
        " main_event_data = ?13 WHERE player_id = ?1")
      .BindText(1, playerId)
      .BindInt(2, age)
      .BindInt(3, year)
      .BindInt(4, month)
      .BindInt(5, day)
      .BindInt(6, gold)
      .BindInt(7, cloth)
      .BindText(8, stat.dump())
      .BindText(9, play.dump())
      .BindText(10, classes.dump())
      .BindText(11, travel.dump())
      .BindText(12, battle.dump())
      .BindText(13, events.dump())
      .BindInt(14, goldIsCurrent ? 1 : 0)
      .Run();

  // The save above writes none of these columns, so the reply carries the server's own values for
  // them.
  auto s = tx.Prepare(
      "SELECT point_up, cash_ani, schedule_success_bonus_percent, schedule_success_bonus_cumulative_percent,"
      " buy_reverse_package, buy_maintain_package FROM player_state WHERE player_id = ?1");
  s.BindText(1, playerId);
  s.Step();
  // The column numbers follow the order of the SELECT list, so a column added there must go at the
  // end or the numbers here must move with it.
  return OperationResult::Ok({{"USER_POINT_UP", s.ColumnInt(0)},
                              {"USER_CASH_ANI", s.ColumnInt(1)},
                              {"GAME_CONFIG", GameConfig(tx)},
                              {"SCHEDULE_SUCCESS_BONUS_PERCENT", s.ColumnInt(2)},
                              {"SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT", s.ColumnInt(3)},
                              // This server keeps no mail.
                              {"playerMailData", json::array()},
                              {"BUY_REVERSE_PACKAGE", s.ColumnInt(4) != 0},
                              {"BUY_MAINTAIN_PACKAGE", s.ColumnInt(5) != 0}});
}

// Replaces the whole set of worn items instead of merging it: what the list leaves out is taken
// off, and an empty array takes off everything.
OperationResult SavePlayerEquipmentData(OperationContext& context) {
  const std::int64_t cloth = context.Integer("Cloth");
  const json& stat = StatRecord(context, "PLAYER_STAT");
  const json& equipped = ObjectMember(context, "PLAYER_EQUIPMENT_DATA");
  const auto list = equipped.find("PlayerEquipmentServerDatas");
  if (list == equipped.end() || !list->is_array())
    throw RequestError("PLAYER_EQUIPMENT_DATA.PlayerEquipmentServerDatas must be an array");
  // The list is checked to its end before the old rows are deleted. The order inside the condition
  // matters too: operator[] on a const json needs an existing key, so contains must be asked
  // first.
  for (const auto& entry : *list) {
    if (!entry.is_object() || !entry.contains("Type") || !entry["Type"].is_string() || !entry.contains("itemId") ||
        !entry["itemId"].is_number_integer())
      throw RequestError("an equipment entry needs Type (text) and itemId (integer)");
  }
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  if (!HasState(tx, playerId)) return OperationResult::NoState();
  tx.Prepare("UPDATE player_state SET cloth = ?2, player_stat = ?3 WHERE player_id = ?1")
      .BindText(1, playerId)
      .BindInt(2, cloth)
      .BindText(3, stat.dump())
      .Run();
  // Clears the old set first, so the rows left afterwards are just those inserted below.
  tx.Prepare("DELETE FROM player_equipment WHERE player_id = ?1").BindText(1, playerId).Run();
  for (const auto& entry : *list) {
    const auto itemId = entry["itemId"].get<std::int64_t>();
    // Only what the player holds can be worn; the client may still send an item it has just lost.
    if (PlayerInventory::HeldCount(tx, playerId, itemId) <= 0) continue;
    tx.Prepare("INSERT INTO player_equipment (player_id, type, item_id) VALUES (?1, ?2, ?3)")
        .BindText(1, playerId)
        .BindText(2, entry["Type"].get<std::string>())
        .BindInt(3, itemId)
        .Run();
  }
  // The key is spelled so by the client.
  return OperationResult::Ok({{"PlayerEquipemntInventoryData", PlayerInventory::Equipment(tx, playerId)}});
}

}  // namespace

// Both need Access::Session and a JSON body, as the handlers use context.PlayerId() and
// context.Json() without testing either.
void RegisterSaveOperations(OperationRegistry& registry) {
  registry.Add({"player", "SAVE_PLAYER_DATA", BodyKind::Json, Access::Session, SavePlayerData});
  registry.Add({"player", "SAVE_PLAYER_EQUIPMENT_DATA", BodyKind::Json, Access::Session, SavePlayerEquipmentData});
}

}  // namespace localserver
