/*
 * Finds or creates the player row of a login, keeps that player's saved game state in SQLite, and
 * builds the JSON of the player-data reply. Login turns a login into a player id, Find turns the
 * id into a PlayerRow, and PlayerData takes that row and gathers the lists, the state and the
 * server-wide documents around it. Identity, names and gender live in the player table and
 * progress in player_state, so a player can exist without a state until CreateState runs. All
 * reads and writes go through the caller's Transaction, and nothing here commits it.
 */
#include "localserver/PlayerStore.h"


#include <array>
#include <chrono>
#include <stdexcept>

#include "localserver/HexText.h"
#include "localserver/PlayerRecords.h"
#include "localserver/StoreOperations.h"

namespace localserver {

namespace {

// Whole seconds of the wall clock; the cast cuts fractions off, so 1.9 s counts as 1.
std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Not guessable, so one player's id tells nothing about another's.
std::string NewPlayerId() {
  // The primary key on player.id refuses a repeated value, so two logins cannot end up sharing one
  // row.
  return "P" + RandomHex(10);
}

// These texts are stored in player.login_kind and are half of the unique login key. Changing one
// would leave the existing rows unfound, and the next login would create a second player.
const char* KindText(LoginKind kind) { return kind == LoginKind::Device ? "DEVICE" : "PLATFORM"; }

// Keeps NULL apart from empty text: NULL gives nullopt, a stored "" gives an optional holding "".
// PlayerData relies on this to decide whether a name key is sent.
std::optional<std::string> OptionalText(const SqliteStatement& statement, int column) {
  if (statement.ColumnIsNull(column)) return std::nullopt;
  return statement.ColumnText(column);
}

// Stored records are the JSON text the server wrote; a damaged one is a server fault.
nlohmann::json Record(const SqliteStatement& statement, int column) {
  // The last argument turns parse exceptions off, so malformed text comes back as a discarded
  // value and is caught by the next check. That check throws a plain runtime_error, not a
  // RequestError, because the client's request is not what is wrong.
  auto value = nlohmann::json::parse(statement.ColumnText(column), nullptr, false);
  if (value.is_discarded()) throw std::runtime_error("stored player record is not JSON");
  return value;
}

// The fallback stands in only for a missing row. A row whose text is damaged throws instead of
// quietly giving the default.
nlohmann::json Document(Transaction& tx, const char* key, const nlohmann::ordered_json& fallback) {
  auto statement = tx.Prepare("SELECT value FROM server_document WHERE key = ?1");
  statement.BindText(1, key);
  // The round trip through text turns ordered_json into json, which sorts object keys:
  // {"b":1,"a":2} comes out with "a" first.
  if (!statement.Step()) return nlohmann::json::parse(fallback.dump());
  return Record(statement, 0);
}

// The table has no integer key of its own, so the implicit rowid gives the order, normally that in
// which the endings were first added. Declaring the table WITHOUT ROWID would break this query.
nlohmann::json Endings(Transaction& tx, const std::string& playerId) {
  auto statement =
      tx.Prepare("SELECT ending_name, ending_count FROM player_ending WHERE player_id = ?1 ORDER BY rowid");
  statement.BindText(1, playerId);
  // A default-constructed json is null. Starting from an array makes a player without rows get []
  // in the reply; the other list helpers do the same.
  nlohmann::json list = nlohmann::json::array();
  while (statement.Step()) {
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, so
    // a row ("A", 2) is added as {"EndingCount":2,"EndingName":"A"}.
    list.push_back({{"EndingName", statement.ColumnText(0)}, {"EndingCount", statement.ColumnInt(1)}});
  }
  return {{"PlayerEndingDatas", std::move(list)}};
}

// Each item starts as the stored item_json and is then overlaid with the row's columns, so a
// column wins over a member of the same name: item_json {"itemCount":9} with item_count 2 is sent
// with 2.
nlohmann::json Inventory(Transaction& tx, const std::string& playerId) {
  auto statement = tx.Prepare(
      "SELECT item_json, item_id, item_count, limit_date, upgrade_count FROM player_inventory"
      " WHERE player_id = ?1 ORDER BY id");
  statement.BindText(1, playerId);
  nlohmann::json list = nlohmann::json::array();
  while (statement.Step()) {
    nlohmann::json item = Record(statement, 0);
    // Indexing a JSON null by key would silently turn it into an object, so a stored "null" would
    // pass as an item without this check.
    if (!item.is_object()) throw std::runtime_error("stored inventory item is not an object");
    // The reply's "Id" is the item_id column; the row's own id only sets the order of the list.
    item["Id"] = statement.ColumnInt(1);
    item["itemCount"] = statement.ColumnInt(2);
    // NULL adds no key, so the item has a "limitDate" only if item_json brought one.
    if (!statement.ColumnIsNull(3)) item["limitDate"] = statement.ColumnText(3);
    item["UpgradeCount"] = statement.ColumnInt(4);
    list.push_back(std::move(item));
  }
  return list;
}

nlohmann::json Equipment(Transaction& tx, const std::string& playerId) {
  auto statement = tx.Prepare("SELECT type, item_id FROM player_equipment WHERE player_id = ?1 ORDER BY id");
  statement.BindText(1, playerId);
  nlohmann::json list = nlohmann::json::array();
  while (statement.Step()) {
    list.push_back({{"Type", statement.ColumnText(0)}, {"itemId", statement.ColumnInt(1)}});
  }
  return {{"PlayerEquipmentServerDatas", std::move(list)}};
}

// The table's key is player plus item, so an item id appears at most once in this list.
nlohmann::json PurchasedItems(Transaction& tx, const std::string& playerId) {
  auto statement =
      tx.Prepare("SELECT item_id, item_count FROM player_purchase_item WHERE player_id = ?1 ORDER BY rowid");
  statement.BindText(1, playerId);
  nlohmann::json list = nlohmann::json::array();
  while (statement.Step()) {
    list.push_back({{"ItemId", statement.ColumnInt(0)}, {"ItemCount", statement.ColumnInt(1)}});
  }
  return {{"PlayerPurchaseDatas", std::move(list)}};
}

// Returns the bare array, unlike the ending, equipment and purchased-item helpers, which wrap
// theirs in an object. The member names also begin in lower case here, so the row building cannot
// simply be shared with PurchasedItems.
nlohmann::json PackagePurchases(Transaction& tx, const std::string& playerId) {
  auto statement = tx.Prepare(
      "SELECT package_name, purchase_count FROM player_package_purchase WHERE player_id = ?1"
      " ORDER BY rowid");
  statement.BindText(1, playerId);
  nlohmann::json list = nlohmann::json::array();
  while (statement.Step()) {
    list.push_back({{"packageName", statement.ColumnText(0)}, {"purchaseCount", statement.ColumnInt(1)}});
  }
  return list;
}

// Adds the game state; false when INIT_PLAYER_DATA has not run yet.
bool AddState(Transaction& tx, const std::string& playerId, nlohmann::json& data) {
  // The reads below take the columns strictly in this order through one running index, so a column
  // added or moved here needs its read at the same place. The thirteen integers are 0 to 12, iap
  // 13, today 14, the five records 15 to 19, weekly_package 20, and event_talk_complete ends the
  // list at 31.
  auto s = tx.Prepare(
      "SELECT age, year, month, day, gold, point, cash, ad_ani, cash_ani, point_up,"
      " monthly_package, slot, cloth, iap, today, player_stat, player_data, player_class,"
      " player_npc_num, player_travelill, weekly_package, schedule_success_bonus_percent,"
      " schedule_success_bonus_cumulative_percent, buy_reverse_package, buy_maintain_package,"
      " main_event_data, battle_data, freebox_time, ads_possible_time, play_social, play_talk,"
      " event_talk_complete FROM player_state WHERE player_id = ?1");
  s.BindText(1, playerId);
  // Leaves before the first write, so without a state the caller's object is unchanged.
  if (!s.Step()) return false;
  const char* integers[] = {"USER_AGE",
                            "USER_YEAR",
                            "USER_MONTH",
                            "USER_DAY",
                            "USER_GOLD",
                            "USER_POINT",
                            "USER_CASH",
                            "USER_AD_ANI",
                            "USER_CASH_ANI",
                            "USER_POINT_UP",
                            "USER_MONTHLY_PACKAGE",
                            "USER_SLOT",
                            "USER_CHACLOTH"};
  int column = 0;
  // Array order is column order; the loop ends with the index at 13, the iap column.
  for (const char* key : integers) data[key] = s.ColumnInt(column++);
  // SQLite stores flags as integers. The comparison makes the reply carry true or false instead of
  // 1 or 0.
  data["PLAYER_IAP"] = s.ColumnInt(column++) != 0;
  data["Today"] = s.ColumnInt(column++);
  // One damaged record throws out of the whole reply; no partial state is returned.
  for (const char* key : {"PLAYER_STAT", "PLAYER_DATA", "PLAYER_CLASS", "PLAYER_NPC_NUM", "PLAYER_TRAVELILL"}) {
    data[key] = Record(s, column++);
  }
  // Runs a statement of its own while s stays on its row, and leaves the column index alone.
  data["PLAYER_PURCHASE_DATA"] = PackagePurchases(tx, playerId);
  // The client reads only whether this key is there.
  if (s.ColumnInt(column++) != 0) data["USER_WEEKLY_PACKAGE"] = true;
  // The weekly flag's condition moves the index on whether or not the key was added, so this reads
  // column 21 in both cases.
  data["SCHEDULE_SUCCESS_BONUS_PERCENT"] = s.ColumnInt(column++);
  data["SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT"] = s.ColumnInt(column++);
  data["BUY_REVERSE_PACKAGE"] = s.ColumnInt(column++) != 0;
  data["BUY_MAINTAIN_PACKAGE"] = s.ColumnInt(column++) != 0;
  data["PLAYER_MAIN_EVENT_DATA"] = Record(s, column++);
  data["PLAYER_BATTLE_DATA"] = Record(s, column++);
  // A blank time leaves the client's own value.
  data["PLAYER_FREEBOX_TIME"] = OptionalText(s, column++).value_or("");
  // NULL and stored empty text both reach the client as "".
  data["ADS_POSSIBLE_TIME"] = OptionalText(s, column++).value_or("");
  data["PLAY_SOCIAL"] = s.ColumnInt(column++) != 0;
  data["PLAY_TALK"] = s.ColumnInt(column++) != 0;
  data["USER_EVENT_TALK_COMPLETE"] = s.ColumnInt(column++) != 0;
  return true;
}

}  // namespace

// IF NOT EXISTS lets these statements run again over an existing database without touching its
// rows. It also means that a column added to the text here does not appear in a table that already
// exists.
void PlayerStore::AddSchema(OperationRegistry& registry) {
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player ("
      " id TEXT PRIMARY KEY,"
      " login_kind TEXT NOT NULL,"
      " login_id TEXT NOT NULL,"
      " device_os TEXT NOT NULL,"
      " migration_user_id TEXT,"
      " display_name TEXT,"
      " email TEXT,"
      " created_at INTEGER NOT NULL,"
      " last_login_at INTEGER NOT NULL,"
      " banned INTEGER NOT NULL DEFAULT 0,"
      " player_name TEXT,"
      " sister_name TEXT,"
      " gender TEXT,"
      " fcm_token TEXT,"
      " device_unique_identifier TEXT,"
      " language_code TEXT,"
      " recommend_user_id TEXT,"
      " last_social_date TEXT,"
      " last_talk_date TEXT,"
      " UNIQUE (login_kind, login_id))");
  // player_id is the primary key, so a player has at most one state. Columns that are NOT NULL
  // without a default must be supplied by the INSERT in CreateState; the rest start at 0 or NULL
  // there.
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_state ("
      " player_id TEXT PRIMARY KEY REFERENCES player (id),"
      " age INTEGER NOT NULL,"
      " year INTEGER NOT NULL,"
      " month INTEGER NOT NULL,"
      " day INTEGER NOT NULL,"
      " gold INTEGER NOT NULL,"
      " point INTEGER NOT NULL,"
      " cash INTEGER NOT NULL,"
      " ad_ani INTEGER NOT NULL DEFAULT 0,"
      " cash_ani INTEGER NOT NULL DEFAULT 0,"
      " point_up INTEGER NOT NULL DEFAULT 0,"
      " monthly_package INTEGER NOT NULL DEFAULT 0,"
      " slot INTEGER NOT NULL,"
      " cloth INTEGER NOT NULL,"
      " iap INTEGER NOT NULL DEFAULT 0,"
      " today INTEGER NOT NULL,"
      " weekly_package INTEGER NOT NULL DEFAULT 0,"
      " schedule_success_bonus_percent INTEGER NOT NULL DEFAULT 0,"
      " schedule_success_bonus_cumulative_percent INTEGER NOT NULL DEFAULT 0,"
      " buy_reverse_package INTEGER NOT NULL DEFAULT 0,"
      " buy_maintain_package INTEGER NOT NULL DEFAULT 0,"
      " freebox_time TEXT,"
      " ads_possible_time TEXT,"
      " play_social INTEGER NOT NULL DEFAULT 0,"
      " play_talk INTEGER NOT NULL DEFAULT 0,"
      " event_talk_complete INTEGER NOT NULL DEFAULT 0,"
      " player_stat TEXT NOT NULL,"
      " player_data TEXT NOT NULL,"
      " player_class TEXT NOT NULL,"
      " player_npc_num TEXT NOT NULL,"
      " player_travelill TEXT NOT NULL,"
      " main_event_data TEXT NOT NULL,"
      " battle_data TEXT NOT NULL)");
  // item_json: the catalogue members the reply repeats ("ItemType", "name", ...).
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_inventory ("
      " id INTEGER PRIMARY KEY,"
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " item_id INTEGER NOT NULL,"
      " item_count INTEGER NOT NULL,"
      " limit_date TEXT,"
      " upgrade_count INTEGER NOT NULL DEFAULT 0,"
      " item_json TEXT NOT NULL DEFAULT '{}')");
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_equipment ("
      " id INTEGER PRIMARY KEY,"
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " type TEXT NOT NULL,"
      " item_id INTEGER NOT NULL)");
  // This table and the next two are keyed by player plus name or item, so a repeat has to raise
  // the count of the existing row; a second insert is refused.
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_ending ("
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " ending_name TEXT NOT NULL,"
      " ending_count INTEGER NOT NULL,"
      " PRIMARY KEY (player_id, ending_name))");
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_purchase_item ("
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " item_id INTEGER NOT NULL,"
      " item_count INTEGER NOT NULL,"
      " PRIMARY KEY (player_id, item_id))");
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_package_purchase ("
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " package_name TEXT NOT NULL,"
      " purchase_count INTEGER NOT NULL,"
      " PRIMARY KEY (player_id, package_name))");
  // Server-wide JSON values ("GAME_CONFIG", "BANNER_DATA", "IAP_CONFIG_DATA", "NOTICE_DATA");
  // a missing row gives the built-in value.
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_money_stamp ("
      " player_id TEXT PRIMARY KEY REFERENCES player (id),"
      " stamp INTEGER NOT NULL)");
  // The value must be JSON text, since Document throws on anything else: a bare word fails, the
  // same word in double quotes passes.
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS server_document ("
      " key TEXT PRIMARY KEY,"
      " value TEXT NOT NULL)");
}

std::string PlayerStore::Login(Transaction& tx, LoginKind kind, const std::string& loginId,
                               const LoginDetails& details) {
  // Taken once, so a new player's created_at and last_login_at are the same number.
  const auto now = NowSeconds();
  // Kind and id are matched together: the id "7" as a device login and "7" as a platform login are
  // two players.
  auto find = tx.Prepare("SELECT id FROM player WHERE login_kind = ?1 AND login_id = ?2");
  find.BindText(1, KindText(kind)).BindText(2, loginId);
  if (find.Step()) {
    std::string id = find.ColumnText(0);
    // Sets all the login details, not just those present this time, so a display name missing from
    // this login does not keep its earlier value. The id, created_at and the chosen names stay.
    tx.Prepare(
          "UPDATE player SET device_os = ?2, migration_user_id = ?3, display_name = ?4,"
          " email = ?5, last_login_at = ?6 WHERE id = ?1")
        .BindText(1, id)
        .BindText(2, details.deviceOs)
        .BindOptionalText(3, details.migrationUserId)
        .BindOptionalText(4, details.displayName)
        .BindOptionalText(5, details.email)
        .BindInt(6, now)
        .Run();
    return id;
  }
  // A new row has no names, no gender and no player_state; until CreateState runs, HasState is
  // false and PlayerData leaves the game state out.
  std::string id = NewPlayerId();
  tx.Prepare(
        "INSERT INTO player (id, login_kind, login_id, device_os, migration_user_id,"
        " display_name, email, created_at, last_login_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)")
      .BindText(1, id)
      .BindText(2, KindText(kind))
      .BindText(3, loginId)
      .BindText(4, details.deviceOs)
      .BindOptionalText(5, details.migrationUserId)
      .BindOptionalText(6, details.displayName)
      .BindOptionalText(7, details.email)
      .BindInt(8, now)
      .Run();
  return id;
}

// An unknown id gives nullopt, while a banned player is returned with the flag set, so callers can
// tell the two apart.
std::optional<PlayerRow> PlayerStore::Find(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare(
      "SELECT banned, player_name, sister_name, gender, language_code, recommend_user_id,"
      " last_social_date, last_talk_date FROM player WHERE id = ?1");
  s.BindText(1, playerId);
  if (!s.Step()) return std::nullopt;
  PlayerRow row;
  row.id = playerId;
  row.banned = s.ColumnInt(0) != 0;
  // The indexes follow the SELECT list above, where banned is column 0.
  row.playerName = OptionalText(s, 1);
  row.sisterName = OptionalText(s, 2);
  row.gender = OptionalText(s, 3);
  row.languageCode = OptionalText(s, 4);
  row.recommendUserId = OptionalText(s, 5);
  row.lastSocialDate = OptionalText(s, 6);
  row.lastTalkDate = OptionalText(s, 7);
  return row;
}

// Tests only that the row exists and parses none of its records, so damaged JSON does not make it
// fail.
bool PlayerStore::HasState(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare("SELECT 1 FROM player_state WHERE player_id = ?1");
  s.BindText(1, playerId);
  return s.Step();
}

// A player without a row counts as 0, which fits the first stamp being 1.
std::int64_t PlayerStore::MoneyStamp(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare("SELECT stamp FROM player_money_stamp WHERE player_id = ?1");
  s.BindText(1, playerId);
  return s.Step() ? s.ColumnInt(0) : 0;
}

// The first call inserts 1 and later ones add to it, so three calls give 1, 2, 3. In the update,
// the bare name stamp means the stored value; excluded.stamp would be the offered 1 and stick at
// 2. The money itself is not changed here: the caller does that in the same transaction, so that
// gold and count are kept or rolled back together.
void PlayerStore::StampMoneyChange(Transaction& tx, const std::string& playerId) {
  tx.Prepare(
        "INSERT INTO player_money_stamp (player_id, stamp) VALUES (?1, 1)"
        " ON CONFLICT (player_id) DO UPDATE SET stamp = stamp + 1")
      .BindText(1, playerId)
      .Run();
}

// The old state has to go first, because the primary key would refuse a second row for the player.
// Deleting it also returns the columns the INSERT omits, such as iap and play_talk, to their
// defaults. The money stamp is not reset: a count of 3 stays 3 in the new life, so a save from the
// earlier one cannot carry a higher number.
void PlayerStore::CreateState(Transaction& tx, const std::string& playerId, const std::string& deviceUniqueIdentifier) {
  tx.Prepare("DELETE FROM player_state WHERE player_id = ?1").BindText(1, playerId).Run();
  tx.Prepare("DELETE FROM player_inventory WHERE player_id = ?1").BindText(1, playerId).Run();
  tx.Prepare("DELETE FROM player_equipment WHERE player_id = ?1").BindText(1, playerId).Run();
  tx.Prepare(
        "INSERT INTO player_state (player_id, age, year, month, day, gold, point, cash, slot,"
        " cloth, today, player_stat, player_data, player_class, player_npc_num,"
        " player_travelill, main_event_data, battle_data)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)")
      .BindText(1, playerId)
      .BindInt(2, StartingValues::Age)
      .BindInt(3, StartingValues::Year)
      .BindInt(4, StartingValues::Month)
      .BindInt(5, StartingValues::Day)
      .BindInt(6, StartingValues::Gold)
      .BindInt(7, StartingValues::Point)
      .BindInt(8, StartingValues::Cash)
      .BindInt(9, StartingValues::Slot)
      .BindInt(10, StartingValues::Cloth)
      .BindInt(11, StartingValues::Today)
      .BindText(12, PlayerRecords::StartStat().dump())
      .BindText(13, PlayerRecords::StartPlay().dump())
      .BindText(14, PlayerRecords::StartClass().dump())
      .BindText(15, PlayerRecords::StartNpcNum().dump())
      .BindText(16, PlayerRecords::StartTravel().dump())
      .BindText(17, PlayerRecords::StartMainEvents().dump())
      .BindText(18, PlayerRecords::StartBattle().dump())
      .Run();
  // The identifier belongs to the player row, so it needs its own UPDATE. An id without a player
  // row matches nothing and changes nothing, as in the setters below.
  tx.Prepare("UPDATE player SET device_unique_identifier = ?2 WHERE id = ?1")
      .BindText(1, playerId)
      .BindText(2, deviceUniqueIdentifier)
      .Run();
}

// Stores the text as given. An empty string is still a value, and PlayerData then sends the key
// with "".
void PlayerStore::SetGender(Transaction& tx, const std::string& playerId, const std::string& gender) {
  tx.Prepare("UPDATE player SET gender = ?2 WHERE id = ?1").BindText(1, playerId).BindText(2, gender).Run();
}

// Writes both names at once; to change one, the caller has to pass the current value of the other.
void PlayerStore::SetNames(Transaction& tx, const std::string& playerId, const std::string& playerName,
                           const std::string& sisterName) {
  tx.Prepare("UPDATE player SET player_name = ?2, sister_name = ?3 WHERE id = ?1")
      .BindText(1, playerId)
      .BindText(2, playerName)
      .BindText(3, sisterName)
      .Run();
}

// Find does not select this column, so the token is in neither PlayerRow nor the player-data
// reply.
void PlayerStore::SetPushToken(Transaction& tx, const std::string& playerId, const std::string& token) {
  tx.Prepare("UPDATE player SET fcm_token = ?2 WHERE id = ?1").BindText(1, playerId).BindText(2, token).Run();
}

// The ban, names, gender, language and dates come from the row as Find read it, while the lists
// and the state are queried now. After SetNames, a row loaded earlier still gives the old names,
// so call Find again first.
nlohmann::json PlayerStore::PlayerData(Transaction& tx, const PlayerRow& player) {
  if (player.banned) return {{"PLAYER_BAN", true}};
  nlohmann::json data = nlohmann::json::object();
  data["PLAYER_BAN"] = false;
  data["PLAYER_ENDINGILL"] = Endings(tx, player.id);
  data["playerInventory"] = Inventory(tx, player.id);
  data["PLAYER_EQUIPMENT_ITEM_DATA"] = Equipment(tx, player.id);
  data["PLAYER_PURCHASEITEM_DATA"] = PurchasedItems(tx, player.id);
  // These four keys are always sent, with "" standing for NULL.
  data["PLAYER_LAST_SOCIAL_DATE"] = player.lastSocialDate.value_or("");
  data["PLAYER_LAST_TALK_DATE"] = player.lastTalkDate.value_or("");
  data["PLAYER_RECOMMEND_DATA"] = player.recommendUserId.value_or("");
  data["SYSTEM_LANGUAGE_CODE"] = player.languageCode.value_or("");
  // These three are left out when NULL: a player with a gender but no names gets only
  // "PLAYER_GENDER".
  if (player.playerName) data["PLAYER_NAME"] = *player.playerName;
  if (player.sisterName) data["SISTER_NAME"] = *player.sisterName;
  if (player.gender) data["PLAYER_GENDER"] = *player.gender;
  // The stamp goes out only along with the gold it describes, and both are read in the same
  // transaction so that they match.
  if (AddState(tx, player.id, data)) data["MONEY_STAMP"] = MoneyStamp(tx, player.id);
  // The documents from here on are server-wide and are sent even to a player without a state.
  data["GAME_CONFIG"] = Document(tx, "GAME_CONFIG", PlayerRecords::DefaultGameConfig());
  for (const char* key : {"BANNER_DATA", "NOTICE_DATA"}) {
    data[key] = Document(tx, key, nlohmann::ordered_json::array());
  }
  data["IAP_CONFIG_DATA"] = StoreOperations::IapConfig(tx);
  return data;
}

// Uses the same helper as PlayerData, so an item has the same form in both replies. A banned
// player gets [] without a query.
nlohmann::json PlayerStore::InventoryData(Transaction& tx, const PlayerRow& player) {
  return player.banned ? nlohmann::json::array() : Inventory(tx, player.id);
}

}  // namespace localserver
