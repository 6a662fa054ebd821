/*
 * Predicts a player's work ending and, when the client reports an ending, records it, pays its
 * points and starts the next life. For the prediction, SavedState gathers the saved columns and
 * the inventory into one JSON object, and WorkEndingOf compares it with the rows of the sample
 * data. For the report, a reply stored in player_life is sent again while its replayable flag is
 * 1; otherwise the writes go through the request's transaction, ending with the new reply.
 * BeginLoadedLife clears that flag, so the next report counts as a new ending.
 */
#include "localserver/EndingOperations.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

#include "localserver/OperationContext.h"
#include "localserver/PlayerStore.h"
#include "localserver/RequestError.h"
#include "localserver/ServerConfig.h"

namespace localserver {

namespace {

// Counted in bytes, so a character of several UTF-8 bytes uses up more than one of them.
constexpr std::size_t kMaxEndingNameBytes = 16;
// Points an ending pays: the first time, and again after that.
constexpr std::int64_t kFirstEndingReward = 1000;
constexpr std::int64_t kRepeatedEndingReward = 300;
constexpr std::int64_t kMonthlyPackageBonus = 500;
constexpr std::int64_t kMaintainedPackageBonus = 300;

// The sample data's work endings, read once per folder.
std::shared_ptr<const nlohmann::json> WorkEndings(const std::string& folder) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const nlohmann::json>> byFolder;
  // Held during the read and the parse as well, so requests arriving together load a folder's file
  // once.
  std::lock_guard lock(mutex);
  if (auto found = byFolder.find(folder); found != byFolder.end()) return found->second;
  const auto file = std::filesystem::path(folder) / "WORK_ENDING_DATA.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // With exceptions turned off, broken JSON gives a discarded value, which the array check below
  // rejects. A failed load is not cached, so the next call reads the file again.
  auto rows = std::make_shared<nlohmann::json>(nlohmann::json::parse(in, nullptr, false));
  if (!rows->is_array()) throw std::runtime_error(file.string() + " is not a JSON array");
  byFolder.emplace(folder, rows);
  return rows;
}

// A missing key and a value that is not an integer both read as 0. Use Bound where absent and zero
// must differ.
std::int64_t IntOf(const nlohmann::json& object, const std::string& key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// Gives a reference into the object, or to one shared empty array, so callers can loop without
// checking for the key. The object must outlive the reference.
const nlohmann::json& ArrayOf(const nlohmann::json& object, const char* key) {
  static const nlohmann::json empty = nlohmann::json::array();
  const auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : empty;
}

bool HasEvent(const nlohmann::json& events, std::int64_t id) {
  for (const auto& e : events)
    if (e.is_object() && IntOf(e, "eventId") == id) return true;
  return false;
}

// An event counts as cleared when its id is listed under one of the battle maps or among the main
// events; nothing else in the entry is looked at.
bool Cleared(const nlohmann::json& state, std::int64_t id) {
  for (const auto& map : ArrayOf(state["battle"], "battleMapClasses"))
    if (map.is_object() && HasEvent(ArrayOf(map, "battleEventClasses"), id)) return true;
  return HasEvent(ArrayOf(state["events"], "eventClasses"), id);
}

// One inventory row has to cover the whole count, as rows with the same id are not added up: if 3
// are needed, a row of 2 and a row of 1 do not satisfy it.
bool Owned(const nlohmann::json& state, const nlohmann::json& item) {
  const auto id = IntOf(item, "itemId");
  const auto count = IntOf(item, "itemCount");
  for (const auto& owned : state["inventory"])
    if (IntOf(owned, "itemId") == id && IntOf(owned, "itemCount") >= count) return true;
  return false;
}

// True for an empty list, which is why WorkEndingOf checks for emptiness first in its item pass.
bool AllOwned(const nlohmann::json& state, const nlohmann::json& items) {
  for (const auto& item : items)
    if (!Owned(state, item)) return false;
  return true;
}

// Keeps a missing bound apart from a bound of 0, which is a real limit.
std::optional<std::int64_t> Bound(const nlohmann::json& pair, const char* key) {
  const auto it = pair.find(key);
  if (it == pair.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

// What a qualifying row is ranked by: its number of conditions, then its required events, then how
// far the stats lie from their bounds.
struct Counted {
  std::string name;
  int required = 0;
  std::size_t events = 0;
  std::int64_t distance = 0;
};

// R and P of the game's rule; none when a stage fails or P differs from R.
std::optional<Counted> Count(const nlohmann::json& row, const nlohmann::json& state) {
  Counted c{row.value("endingName", ""), 0, 0, 0};
  int met = 0;
  const auto gold = IntOf(state, "gold");
  const auto requireGold = IntOf(row, "requireGold");
  // Zero sets no condition, a positive value is a minimum and a negative one a ceiling: 3000 needs
  // at least 3000 gold, while -3000 needs less than 3000.
  if (requireGold != 0) {
    ++c.required;
    ++met;
    if (requireGold > 0 ? gold < requireGold : gold >= -requireGold) return std::nullopt;
  }
  for (const auto& condition : ArrayOf(row, "RequireEndingClasses")) {
    const auto& counters = state["class"];
    const std::string name = condition.value("SCHEDULE_NAME", "");
    // A schedule the player has no counter for fails the row; it is not taken as a count of 0.
    if (!counters.contains(name)) return std::nullopt;
    const auto count = IntOf(counters, name);
    const auto& pair = condition.contains("REQUIRE_SCHEDULE_COUNT") ? condition["REQUIRE_SCHEDULE_COUNT"]
                                                                    : nlohmann::json::object();
    const auto upper = Bound(pair, "UPPER_VALUE");
    const auto lower = Bound(pair, "LOWER_VALUE");
    // LOWER_VALUE is the highest count allowed and UPPER_VALUE the lowest, and UPPER_VALUE is
    // tested only when LOWER_VALUE is absent. A LOWER_VALUE of 5 rejects 6; an UPPER_VALUE of 10
    // alone rejects 9.
    if (lower ? count > *lower : upper && count < *upper) return std::nullopt;
  }
  // The schedule list adds one condition however many entries it has, even none, and so does the
  // event list below. Each row that passes both therefore has R of at least 2.
  ++c.required;
  ++met;
  const auto& events = ArrayOf(row, "requireClearEventId");
  for (const auto& id : events)
    if (!id.is_number_integer() || !Cleared(state, id.get<std::int64_t>())) return std::nullopt;
  ++c.required;
  ++met;
  c.events = events.size();
  // Required items can fail the row but do not add to R, so they have no weight in the ranking.
  if (!AllOwned(state, ArrayOf(row, "RequireEndingItemListClasses"))) return std::nullopt;
  if (const auto it = row.find("requireStatClass"); it != row.end() && it->is_object()) {
    for (const auto& [name, pair] : it->items()) {
      if (name == "TestType_1" || !pair.is_object()) continue;
      const auto s = IntOf(state["stat"], name);
      const auto upper = Bound(pair, "UPPER_VALUE");
      const auto lower = Bound(pair, "LOWER_VALUE");
      // A stat adds one to R even with two bounds, while each bound it meets adds one to P. With
      // UPPER_VALUE 50 and LOWER_VALUE 20, a stat of 60 or of 10 adds one to both, and 30 leaves P
      // one short.
      if (upper || lower) ++c.required;
      if (upper && s >= *upper) ++met;
      if (lower && s <= *lower) ++met;
      // The distance is summed over all bounded stats: 60 against an UPPER_VALUE of 50 adds 10.
      if (upper) c.distance += std::llabs(*upper - s);
      if (lower) c.distance += std::llabs(s - *lower);
    }
  }
  // The earlier stages return as soon as they fail, so only the stats can make P and R differ
  // here.
  if (met != c.required || met == 0) return std::nullopt;
  return c;
}

// Text that does not parse becomes an empty object, so the lookups find nothing in it and the
// request still gets an answer.
nlohmann::json ParsedColumn(const std::string& text) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json::object() : parsed;
}

// What the rule reads of the saved player.
std::optional<nlohmann::json> SavedState(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare(
      "SELECT gold, player_stat, player_class, battle_data, main_event_data FROM player_state WHERE player_id = ?1");
  s.BindText(1, playerId);
  if (!s.Step()) return std::nullopt;
  // The rule reads these keys with operator[] on const JSON, which requires the key to exist. Keep
  // all six set, even when a column was unreadable.
  nlohmann::json state = {{"gold", s.ColumnInt(0)},
                          {"stat", ParsedColumn(s.ColumnText(1))},
                          {"class", ParsedColumn(s.ColumnText(2))},
                          {"battle", ParsedColumn(s.ColumnText(3))},
                          {"events", ParsedColumn(s.ColumnText(4))},
                          {"inventory", nlohmann::json::array()}};
  auto items = tx.Prepare("SELECT item_id, item_count FROM player_inventory WHERE player_id = ?1");
  items.BindText(1, playerId);
  while (items.Step()) state["inventory"].push_back({{"itemId", items.ColumnInt(0)}, {"itemCount", items.ColumnInt(1)}});
  return state;
}

OperationResult GetEndingData(OperationContext& context) {
  if (context.FormField("getEndingFrom") != "WorkEnding") throw RequestError("getEndingFrom must be WorkEnding");
  auto& tx = context.Tx();
  const auto state = SavedState(tx, context.PlayerId());
  if (!state) return OperationResult::NoState();
  std::string ending = ServerConfig::Get(tx, ServerConfig::WorkEnding);
  // An ending set in the configuration wins over the prediction, and the sample data is then not
  // read at all.
  if (ending.empty()) ending = WorkEndingOf(*WorkEndings(ServerConfig::Get(tx, ServerConfig::SampleDataPath)), *state);
  return OperationResult::Ok({{"WorkEnding", ending}});
}

bool IsEndingName(const nlohmann::json& workEndings, const std::string& name) {
  for (const auto& row : workEndings)
    if (row.is_object() && row.value("endingName", "") == name) return true;
  return false;
}

OperationResult ReincarnatePlayerData(OperationContext& context) {
  const std::string& name = context.FormField("reincarnateEndingName");
  if (name.empty() || name.size() > kMaxEndingNameBytes) throw RequestError("reincarnateEndingName is not an ending");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  const auto player = PlayerStore::Find(tx, playerId);
  // A banned player gets the same answer as one without a saved state.
  if (!player || player->banned || !PlayerStore::HasState(tx, playerId)) return OperationResult::NoState();

  // The life already ended and its reply went missing: the same reply, nothing applied again.
  auto last = tx.Prepare("SELECT reply FROM player_life WHERE player_id = ?1 AND replayable = 1");
  last.BindText(1, playerId);
  // This comes before the name is looked up in the sample data, so a repeat gets the stored reply
  // whichever ending it names.
  if (last.Step()) return OperationResult::Ok(nlohmann::json::parse(last.ColumnText(0)));

  if (!IsEndingName(*WorkEndings(ServerConfig::Get(tx, ServerConfig::SampleDataPath)), name))
    throw RequestError("reincarnateEndingName is not an ending");

  // Must be read before the insert below, which would make even a first ending look like a
  // repeated one.
  auto before = tx.Prepare("SELECT ending_count FROM player_ending WHERE player_id = ?1 AND ending_name = ?2");
  before.BindText(1, playerId).BindText(2, name);
  const bool already = before.Step() && before.ColumnInt(0) > 0;
  tx.Prepare(
        "INSERT INTO player_ending (player_id, ending_name, ending_count) VALUES (?1, ?2, 1)"
        " ON CONFLICT (player_id, ending_name) DO UPDATE SET ending_count = ending_count + 1")
      .BindText(1, playerId)
      .BindText(2, name)
      .Run();

  // What the new life keeps: money of the shop, relic slots, purchases and packages.
  auto kept = tx.Prepare(
      "SELECT point, cash, slot, iap, monthly_package, weekly_package, buy_reverse_package, buy_maintain_package,"
      " ad_ani, cash_ani, point_up, freebox_time, ads_possible_time FROM player_state WHERE player_id = ?1");
  kept.BindText(1, playerId);
  kept.Step();
  const std::int64_t base = already ? kRepeatedEndingReward : kFirstEndingReward;
  const std::int64_t monthly = kept.ColumnInt(4) > 0 ? kMonthlyPackageBonus : 0;
  const std::int64_t maintained = kept.ColumnInt(7) != 0 ? kMaintainedPackageBonus : 0;
  // A first ending with both packages adds 1000 + 500 + 300 = 1800 points, a repeated one 300 +
  // 500 + 300 = 1100.
  const std::int64_t point = kept.ColumnInt(0) + base + monthly + maintained;
  // Copied out before CreateState sets up the new life; the UPDATE after it writes the values
  // back. The points are left out because their new total is already worked out above.
  struct Kept {
    std::int64_t cash, slot, iap, monthly, weekly, reverse, maintain, adAni, cashAni, pointUp;
    std::string freebox, ads;
  } k{kept.ColumnInt(1), kept.ColumnInt(2), kept.ColumnInt(3), kept.ColumnInt(4), kept.ColumnInt(5),
      kept.ColumnInt(6), kept.ColumnInt(7), kept.ColumnInt(8), kept.ColumnInt(9), kept.ColumnInt(10),
      kept.ColumnText(11), kept.ColumnText(12)};

  auto device = tx.Prepare("SELECT device_unique_identifier FROM player WHERE id = ?1");
  device.BindText(1, playerId);
  const std::string deviceId = device.Step() ? device.ColumnText(0) : std::string();
  PlayerStore::CreateState(tx, playerId, deviceId);
  tx.Prepare(
        "UPDATE player_state SET point = ?2, cash = ?3, slot = ?4, iap = ?5, monthly_package = ?6,"
        " weekly_package = ?7, buy_reverse_package = ?8, buy_maintain_package = ?9, ad_ani = ?10,"
        " cash_ani = ?11, point_up = ?12, freebox_time = ?13, ads_possible_time = ?14 WHERE player_id = ?1")
      .BindText(1, playerId)
      .BindInt(2, point)
      .BindInt(3, k.cash)
      .BindInt(4, k.slot)
      .BindInt(5, k.iap)
      .BindInt(6, k.monthly)
      .BindInt(7, k.weekly)
      .BindInt(8, k.reverse)
      .BindInt(9, k.maintain)
      .BindInt(10, k.adAni)
      .BindInt(11, k.cashAni)
      .BindInt(12, k.pointUp)
      .BindText(13, k.freebox)
      .BindText(14, k.ads)
      .Run();

  // Reports the base reward and the bonuses separately, not the new point total.
  nlohmann::json reply = {{"ENDING_GOODS_RESULT", base},
                          {"ENDING_GAME_EVENT_RESULT", 0},
                          {"ENDING_BOOSTER_RESULT", 0},
                          {"ENDING_MONTHLY_PACKAGE_BOOSTER_RESULT", monthly},
                          {"ENDING_MAINTAIN_PACKAGE_BOOSTER_RESULT", maintained},
                          {"ALREADY_ENDING_SHOWING", already}};
  // There is one row per player, so a new ending replaces the reply of the previous life and makes
  // it replayable again.
  tx.Prepare(
        "INSERT INTO player_life (player_id, replayable, reply) VALUES (?1, 1, ?2)"
        " ON CONFLICT (player_id) DO UPDATE SET replayable = 1, reply = ?2")
      .BindText(1, playerId)
      .BindText(2, reply.dump())
      .Run();
  return OperationResult::Ok(std::move(reply));
}

}  // namespace

// Works in two passes. The first row in table order whose item list is not empty and fully owned
// wins outright, without a look at its gold, schedules, events or stats. Only if there is none are
// the rows that pass Count ranked against each other.
std::string WorkEndingOf(const nlohmann::json& workEndings, const nlohmann::json& state) {
  std::optional<Counted> best;
  std::string fallback;
  for (const auto& row : workEndings) {
    if (!row.is_object()) continue;
    const std::string name = row.value("endingName", "");
    // These two endings are never predicted, in this pass or the next.
    if (name == "41" || name == "42") continue;
    const auto& items = ArrayOf(row, "RequireEndingItemListClasses");
    if (!items.empty() && AllOwned(state, items)) return name;
  }
  for (const auto& row : workEndings) {
    if (!row.is_object()) continue;
    const std::string name = row.value("endingName", "");
    if (name == "41" || name == "42") continue;
    const auto counted = Count(row, state);
    if (!counted) continue;
    // Tuples compare from left to right, and the largest wins. The distance is set to 0 for rows
    // with events, so it decides only between rows without them: (4, 0, 30) beats (4, 0, 12), and
    // (4, 1, 0) beats both.
    auto key = [](const Counted& c) { return std::tuple(c.required, c.events, c.events ? 0 : c.distance); };
    if (!best || key(*counted) > key(*best)) best = counted;
  }
  return best ? best->name : "43";
}

// Changes nothing for a player who has no stored reply yet.
void BeginLoadedLife(Transaction& tx, const std::string& playerId) {
  tx.Prepare("UPDATE player_life SET replayable = 0 WHERE player_id = ?1").BindText(1, playerId).Run();
}

void RegisterEndingOperations(OperationRegistry& registry) {
  // The primary key on player_id is what the ON CONFLICT clause in ReincarnatePlayerData relies
  // on.
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_life ("
      " player_id TEXT PRIMARY KEY REFERENCES player (id),"
      " replayable INTEGER NOT NULL,"
      " reply TEXT NOT NULL)");
  registry.Add({"player", "GET_ENDING_DATA", BodyKind::Form, Access::Session, GetEndingData});
  registry.Add({"ending", "REINCARNATE_PLAYER_DATA", BodyKind::Form, Access::Session, ReincarnatePlayerData});
}

}  // namespace localserver
