/*
 * Serves the player's start-up data, the new game state and the profile fields. The handlers share
 * one order: check the submitted fields, look up the session's player, then write. Bad fields are
 * thus refused before the database is touched, and a vanished player gets 401. A ban gives 403
 * wherever a state or profile value would be stored, while loading the data still answers a banned
 * player.
 */
#include "localserver/PlayerOperations.h"

#include <string>

#include "localserver/LoginOperations.h"
#include "localserver/EndingOperations.h"
#include "localserver/OperationContext.h"
#include "localserver/PlayerStore.h"
#include "localserver/RequestError.h"
#include "localserver/TextRules.h"

namespace localserver {

namespace {

constexpr std::size_t kMaxTokenBytes = 4096;
constexpr std::size_t kMaxDeviceIdBytes = 256;

// A session outlives its player only when the database was edited by hand.
std::optional<PlayerRow> SessionPlayer(OperationContext& context) {
  return PlayerStore::Find(context.Tx(), context.PlayerId());
}

OperationResult NoPlayer() { return OperationResult::Failure(401, "Unauthorized"); }
OperationResult Banned() { return OperationResult::Failure(403, "Forbidden: the player is banned"); }

OperationResult GetPlayerData(OperationContext& context) {
  // The field must be present even when it is empty; only a missing one is refused.
  const std::string& token = context.FormField("FCMToken");
  if (token.size() > kMaxTokenBytes) throw RequestError("FCMToken is too long");
  const auto player = SessionPlayer(context);
  if (!player) return NoPlayer();
  // The client sends the empty text when it has no token; keep the last real one.
  if (!player->banned && !token.empty()) {
    PlayerStore::SetPushToken(context.Tx(), player->id, token);
  }
  // The client has the new life now.
  BeginLoadedLife(context.Tx(), player->id);
  return OperationResult::Ok(PlayerStore::PlayerData(context.Tx(), *player));
}

OperationResult InitPlayerData(OperationContext& context) {
  const std::string& deviceId = context.Text("deviceUniqueIdentifier");
  if (deviceId.size() > kMaxDeviceIdBytes) throw RequestError("deviceUniqueIdentifier is too long");
  const auto player = SessionPlayer(context);
  if (!player) return NoPlayer();
  if (player->banned) return Banned();
  // A player who quit in the prologue starts it again; one who has named everyone is playing,
  // and a new start would throw the game away.
  const bool named = player->playerName && !TextRules::IsBlank(*player->playerName) && player->sisterName &&
                     !TextRules::IsBlank(*player->sisterName);
  // Both conditions are needed to refuse: names without a state, or a state with one name still
  // blank, go on to CreateState. A player who has a playerName but no sisterName can therefore
  // start over, while one with both names and a state gets 409.
  if (named && PlayerStore::HasState(context.Tx(), player->id)) {
    return OperationResult::Failure(409, "Conflict: the player data exists");
  }
  PlayerStore::CreateState(context.Tx(), player->id, deviceId);
  return OperationResult::Ok();
}

OperationResult SavePlayerGender(OperationContext& context) {
  const std::string& gender = context.FormField("gender");
  // The comparison is case-sensitive, so a lower-case value is refused.
  if (gender != "MAN" && gender != "WOMAN") throw RequestError("gender must be MAN or WOMAN");
  const auto player = SessionPlayer(context);
  if (!player) return NoPlayer();
  if (player->banned) return Banned();
  PlayerStore::SetGender(context.Tx(), player->id, gender);
  return OperationResult::Ok();
}

// An empty problem text means the name is accepted; otherwise the text is joined to the field name
// to form the error message.
void CheckName(const std::string& field, const std::string& name) {
  const std::string problem = TextRules::NameProblem(name);
  if (!problem.empty()) throw RequestError(field + " " + problem);
}

OperationResult SavePlayerName(OperationContext& context) {
  const std::string& playerName = context.FormField("playerName");
  const std::string& sisterName = context.FormField("sisterName");
  // Both names are checked before either is stored, so a bad sisterName leaves the old pair
  // unchanged.
  CheckName("playerName", playerName);
  CheckName("sisterName", sisterName);
  const auto player = SessionPlayer(context);
  if (!player) return NoPlayer();
  if (player->banned) return Banned();
  PlayerStore::SetNames(context.Tx(), player->id, playerName, sisterName);
  return OperationResult::Ok();
}

// The device's language as the client reports it; GET_PLAYER_DATA gives it back.
OperationResult SetPlayerLanguage(OperationContext& context) {
  const std::string& code = context.FormField("systemLanguageCode");
  if (code != "kr" && code != "us" && code != "jp" && code != "ch")
    throw RequestError("systemLanguageCode must be kr, us, jp or ch");
  const auto player = SessionPlayer(context);
  if (!player) return NoPlayer();
  if (player->banned) return Banned();
  context.Tx()
      .Prepare("UPDATE player SET language_code = ?2 WHERE id = ?1")
      .BindText(1, player->id)
      .BindText(2, code)
      .Run();
  return OperationResult::Ok();
}

}  // namespace

// The body kind has to match the reader the handler uses: INIT_PLAYER_DATA reads with Text and
// needs Json, while the others read with FormField and need Form. Add throws on a path taken
// twice, so calling this again on the same registry fails.
void RegisterPlayerOperations(OperationRegistry& registry) {
  PlayerStore::AddSchema(registry);
  RegisterLoginOperations(registry);
  registry.Add({"player", "GET_PLAYER_DATA", BodyKind::Form, Access::Session, GetPlayerData});
  registry.Add({"player", "INIT_PLAYER_DATA", BodyKind::Json, Access::Session, InitPlayerData});
  registry.Add({"player", "SAVE_PLAYER_GENDER", BodyKind::Form, Access::Session, SavePlayerGender});
  registry.Add({"player", "SAVE_PLAYER_NAME", BodyKind::Form, Access::Session, SavePlayerName});
  registry.Add({"player", "SET_PLAYER_LANGUAGE", BodyKind::Form, Access::Session, SetPlayerLanguage});
}

}  // namespace localserver
