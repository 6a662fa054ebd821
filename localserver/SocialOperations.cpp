/*
 * Records progress the client reports: merged statistics, visit and talk dates, an event flag, a
 * one-time tutorial offer and a log of endings. RegisterSocialOperations adds two tables and binds
 * five handlers, which do their work through the transaction of the OperationContext. The visit
 * and talk handlers validate the body first, then require a player_state row, then read the stored
 * JSON, merge it and write it back. The event and tutorial handlers take no body and start with
 * the same state check. The ending handler skips that check and appends a row.
 */
#include "localserver/SocialOperations.h"

#include <chrono>
#include <limits>

#include "localserver/OperationContext.h"
#include "localserver/PlayerStore.h"
#include "localserver/RequestError.h"

namespace localserver {

namespace {

constexpr std::size_t kMaxDateBytes = 32;
constexpr std::size_t kMaxNameBytes = 256;

// A body that is not an object also ends in this RequestError, because find on such a value
// returns end. The returned reference points into the context's parsed body, so it must not
// outlive it.
const nlohmann::json& ObjectMember(OperationContext& context, const char* key) {
  const auto& body = context.Json();
  auto it = body.find(key);
  if (it == body.end() || !it->is_object()) throw RequestError(std::string(key) + " must be an object");
  return *it;
}

// The stored record with the sent values of its own keys; keys it does not have are ignored, and
// every value must be a 32-bit integer.
nlohmann::ordered_json Merge(const std::string& storedText, const nlohmann::json& sent, const char* key) {
  // The ordered type keeps the stored key order when the record is written back. For example,
  // stored {"a":1,"b":2} with sent {"b":5,"c":9} gives {"a":1,"b":5}.
  auto stored = nlohmann::ordered_json::parse(storedText);
  for (auto& [name, value] : stored.items()) {
    auto it = sent.find(name);
    if (it == sent.end()) continue;
    // The comparison is made in 64 bits, so 2147483648 is refused instead of being narrowed. A
    // number written as 3.0 is refused too, because it parses as a float.
    if (!it->is_number_integer() || it->get<std::int64_t>() < std::numeric_limits<int>::min() ||
        it->get<std::int64_t>() > std::numeric_limits<int>::max())
      throw RequestError(std::string(key) + "." + name + " must be an integer");
    value = *it;
  }
  return stored;
}

// Bounds the length in bytes and does not check that the text is a date. A null passes through and
// later stores NULL in the date column.
std::optional<std::string> DateText(OperationContext& context, const char* key) {
  auto date = context.TextOrNull(key);
  if (date && date->size() > kMaxDateBytes) throw RequestError(std::string(key) + " is too long");
  return date;
}

// Chooses between two constant SQL texts, so no column name is ever built into a statement at run
// time.
enum class Record { Stat, NpcNum };

std::string StoredRecord(Transaction& tx, const std::string& playerId, Record record) {
  auto s = tx.Prepare(record == Record::Stat ? "SELECT player_stat FROM player_state WHERE player_id = ?1"
                                             : "SELECT player_npc_num FROM player_state WHERE player_id = ?1");
  s.BindText(1, playerId);
  // Without a row the result is an empty object, and Merge then has no keys to fill and returns it
  // empty.
  return s.Step() ? s.ColumnText(0) : std::string("{}");
}

// The statistics after the visit, the visit counters and the visit's month.
OperationResult SavePlayerSocial(OperationContext& context) {
  const auto& stat = ObjectMember(context, "playerStat");
  const auto& npcNum = ObjectMember(context, "playerNpcNum");
  const auto date = DateText(context, "playerLastSocialDate");
  auto& tx = context.Tx();
  // Without this check the updates below would match no player_state row and the call would still
  // report success.
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  // Both merges finish before the first UPDATE, so a bad value in either record throws while
  // nothing has been written.
  const auto newStat = Merge(StoredRecord(tx, context.PlayerId(), Record::Stat), stat, "playerStat");
  const auto newNpc = Merge(StoredRecord(tx, context.PlayerId(), Record::NpcNum), npcNum, "playerNpcNum");
  tx.Prepare("UPDATE player_state SET player_stat = ?2, player_npc_num = ?3, play_social = 1 WHERE player_id = ?1")
      .BindText(1, context.PlayerId())
      .BindText(2, newStat.dump())
      .BindText(3, newNpc.dump())
      .Run();
  // The date lives in the player table, whose key column is id, not player_id.
  tx.Prepare("UPDATE player SET last_social_date = ?2 WHERE id = ?1")
      .BindText(1, context.PlayerId())
      .BindOptionalText(2, date)
      .Run();
  return OperationResult::Ok();
}

// Works like SavePlayerSocial, but leaves the npc record alone and sets the talk flag and talk
// date instead.
OperationResult SavePlayerTalk(OperationContext& context) {
  const auto& stat = ObjectMember(context, "playerStat");
  const auto date = DateText(context, "playerLastTalkDate");
  auto& tx = context.Tx();
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  const auto newStat = Merge(StoredRecord(tx, context.PlayerId(), Record::Stat), stat, "playerStat");
  tx.Prepare("UPDATE player_state SET player_stat = ?2, play_talk = 1 WHERE player_id = ?1")
      .BindText(1, context.PlayerId())
      .BindText(2, newStat.dump())
      .Run();
  tx.Prepare("UPDATE player SET last_talk_date = ?2 WHERE id = ?1")
      .BindText(1, context.PlayerId())
      .BindOptionalText(2, date)
      .Run();
  return OperationResult::Ok();
}

// Repeating the call is harmless, since it sets the same flag to 1 again.
OperationResult SaveEventComplete(OperationContext& context) {
  auto& tx = context.Tx();
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  tx.Prepare("UPDATE player_state SET event_talk_complete = 1 WHERE player_id = ?1")
      .BindText(1, context.PlayerId())
      .Run();
  return OperationResult::Ok();
}

// The tutorial is offered once per player: the first ask says yes, every later one no.
OperationResult TutorialCompleteCheck(OperationContext& context) {
  auto& tx = context.Tx();
  // A player without state is turned away before the offer is recorded, so the first ask after the
  // state exists still gets yes.
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  // The mere presence of a row means the offer was made. The lookup has to come before the INSERT,
  // which would break the primary key on a second ask.
  auto offered = tx.Prepare("SELECT 1 FROM player_tutorial WHERE player_id = ?1");
  offered.BindText(1, context.PlayerId());
  if (offered.Step()) return OperationResult::Ok({{"TUTORIAL_POSSIBLE", false}});
  tx.Prepare("INSERT INTO player_tutorial (player_id) VALUES (?1)").BindText(1, context.PlayerId()).Run();
  return OperationResult::Ok({{"TUTORIAL_POSSIBLE", true}});
}

// Every accepted call adds a row, so an ending sent twice is logged twice.
OperationResult EndingLogSend(OperationContext& context) {
  const std::string& name = context.Text("localizingEndingName");
  const std::string& number = context.Text("endingNum");
  if (name.size() > kMaxNameBytes || number.size() > kMaxNameBytes) throw RequestError("ending name is too long");
  nlohmann::json record = nlohmann::json::object();
  // Gathers the three objects into one JSON text. If one is missing or not an object, ObjectMember
  // throws before the insert.
  for (const char* key : {"playerStat", "scheduleData", "eventData"}) record[key] = ObjectMember(context, key);
  // Whole seconds since the Unix epoch.
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  context.Tx()
      .Prepare(
          "INSERT INTO ending_log (player_id, created_at, ending_name, ending_num, record)"
          " VALUES (?1, ?2, ?3, ?4, ?5)")
      .BindText(1, context.PlayerId())
      .BindInt(2, now)
      .BindText(3, name)
      .BindText(4, number)
      .BindText(5, record.dump())
      .Run();
  return OperationResult::Ok();
}

}  // namespace

void RegisterSocialOperations(OperationRegistry& registry) {
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_tutorial ("
      " player_id TEXT PRIMARY KEY REFERENCES player (id))");
  // The insert leaves out id, so SQLite assigns it.
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS ending_log ("
      " id INTEGER PRIMARY KEY,"
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " created_at INTEGER NOT NULL,"
      " ending_name TEXT NOT NULL,"
      " ending_num TEXT NOT NULL,"
      " record TEXT NOT NULL)");
  // The handlers that read JSON are registered with BodyKind::Json; the two that only set or check
  // a mark use BodyKind::None.
  registry.Add({"player", "SAVE_PLAYER_SOCIAL", BodyKind::Json, Access::Session, SavePlayerSocial});
  registry.Add({"player", "SAVE_PLAYER_TALK", BodyKind::Json, Access::Session, SavePlayerTalk});
  registry.Add({"player", "SAVE_PLAYER_EVENT_COMPLETE", BodyKind::None, Access::Session, SaveEventComplete});
  registry.Add({"player", "TUTORIAL_COMPLETE_CHECK", BodyKind::None, Access::Session, TutorialCompleteCheck});
  registry.Add({"ending", "SERVER_ENDING_LOG_SEND", BodyKind::Json, Access::Session, EndingLogSend});
}

}  // namespace localserver
