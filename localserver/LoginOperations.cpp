/*
 * Logs a player in by device or by platform account and answers with the player id and a new
 * session token. Both handlers follow one path: check loginType, deviceOS and the account id,
 * gather the optional details, let PlayerStore::Login supply the player id, then issue the session
 * in LoggedIn. Any bad field throws RequestError before the stores are called, so a refused login
 * writes nothing.
 */
#include "localserver/LoginOperations.h"

#include <optional>
#include <string>

#include "localserver/OperationContext.h"
#include "localserver/PlayerStore.h"
#include "localserver/RequestError.h"
#include "localserver/SessionStore.h"
#include "localserver/TextRules.h"

namespace localserver {

namespace {

constexpr std::size_t kMaxIdBytes = 128;
constexpr std::size_t kMaxTextBytes = 320;

// The comparison is exact, case included. loginType is separate from deviceOS, so a platform login
// with loginType ANDROID may still report IOS as its device.
void RequireLoginType(const OperationContext& context, const char* expected) {
  if (context.Text("loginType") != expected) {
    throw RequestError(std::string("loginType must be ") + expected);
  }
}

std::string DeviceOs(const OperationContext& context) {
  const std::string& os = context.Text("deviceOS");
  if (os != "ANDROID" && os != "IOS" && os != "WINDOWS") {
    throw RequestError("deviceOS must be ANDROID, IOS or WINDOWS");
  }
  return os;
}

std::string AccountId(const OperationContext& context) {
  const std::string& id = context.Text("loginUniqId");
  if (TextRules::IsBlank(id)) throw RequestError("loginUniqId must not be blank");
  // The limit counts bytes, not characters: 128 ASCII letters just fit, but only 42 characters of
  // three bytes each.
  if (id.size() > kMaxIdBytes) throw RequestError("loginUniqId is too long");
  return id;
}

// A value the context reports as absent stays unset and is no error; a present one may have up to
// 320 bytes.
std::optional<std::string> OptionalText(const OperationContext& context, const char* key) {
  auto text = context.TextOrNull(key);
  if (text && text->size() > kMaxTextBytes) throw RequestError(std::string(key) + " is too long");
  return text;
}

OperationResult LoggedIn(OperationContext& context, const std::string& playerId) {
  // The session is issued in the same transaction as the login, so a failure here leaves neither a
  // new player nor a token behind.
  const std::string token = SessionStore::Issue(context.Tx(), playerId);
  return OperationResult::Ok({{"playerId", playerId}, {"sessionToken", token}});
}

OperationResult DeviceAuthentication(OperationContext& context) {
  RequireLoginType(context, "GUEST");
  LoginDetails details;
  details.deviceOs = DeviceOs(context);
  const std::string id = AccountId(context);
  details.migrationUserId = OptionalText(context, "gsMigrationUserId");
  return LoggedIn(context, PlayerStore::Login(context.Tx(), LoginKind::Device, id, details));
}

// The platform's auth code never reaches us, so the account id is taken on trust: a stand-in
// for the local run, not a check of the account.
OperationResult PlatformConnect(OperationContext& context) {
  RequireLoginType(context, "ANDROID");
  LoginDetails details;
  details.deviceOs = DeviceOs(context);
  const std::string id = AccountId(context);
  details.displayName = OptionalText(context, "googleDisplayName");
  // The display name is optional to OptionalText but required here. The presence test must come
  // first, since it guards the dereference.
  if (!details.displayName || TextRules::IsBlank(*details.displayName)) {
    throw RequestError("googleDisplayName must not be blank");
  }
  details.email = OptionalText(context, "googleEmail");
  return LoggedIn(context, PlayerStore::Login(context.Tx(), LoginKind::Platform, id, details));
}

}  // namespace

void RegisterLoginOperations(OperationRegistry& registry) {
  // Public access makes Answer skip the session lookup, so context.PlayerId() is empty in these
  // handlers and the id has to come from PlayerStore::Login.
  registry.Add({"player", "DeviceAuthenticationRequest", BodyKind::Json, Access::Public, DeviceAuthentication});
  registry.Add({"player", "GooglePlayConnectRequest", BodyKind::Json, Access::Public, PlatformConnect});
}

}  // namespace localserver
