#pragma once
// One served endpoint "/v1/<area>/<name>": how its body is read, whether it needs a logged-in
// player, and the handler that runs inside the request's transaction.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace localserver {

class OperationContext;

// How the request body is read before the handler runs.
enum class BodyKind {
  None,  // ignored
  Json,  // must be one JSON object, else code 400
  Form,  // URL-encoded form fields
};

enum class Access {
  Public,   // server-level operations and the logins
  Session,  // needs a valid "X-Session-Token"; the default, so a forgotten flag refuses
};

struct OperationResult {
  int code = 200;
  std::string message = "OK";
  nlohmann::json data = nlohmann::json::object();

  static OperationResult Ok(nlohmann::json data = nlohmann::json::object()) { return {200, "OK", std::move(data)}; }
  // Any code other than 200 rolls the request's transaction back; the reply carries no data.
  static OperationResult Failure(int code, std::string message) { return {code, std::move(message), nullptr}; }
  // Asked before INIT_PLAYER_DATA has made the player's game state.
  static OperationResult NoState() { return Failure(409, "Conflict: no game state"); }
};

using OperationHandler = std::function<OperationResult(OperationContext&)>;

struct Operation {
  std::string area;  // "server", "player", "shop", ...
  std::string name;  // the last path segment, e.g. "LOG_SYSTEM"
  BodyKind body = BodyKind::None;
  Access access = Access::Session;
  OperationHandler handler;
};

}  // namespace localserver
