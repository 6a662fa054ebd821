#pragma once
// Proof of login: a random token issued to a player at login and sent back by the client in
// "X-Session-Token" with every request. Only a SHA-256 digest of the token is stored, so a
// copy of the database file lets nobody act as a player.
#include <optional>
#include <string>
#include <string_view>

#include "localserver/Transaction.h"

namespace localserver {

class SessionStore {
 public:
  static constexpr const char* HeaderName = "X-Session-Token";
  static const char* Schema();

  // 32 bytes from the system's CSPRNG as 64 hex digits. Throws std::runtime_error when the
  // generator fails.
  static std::string Issue(Transaction& tx, const std::string& playerId);
  // The player the token was issued to, or none.
  static std::optional<std::string> FindPlayer(Transaction& tx, std::string_view token);
};

}  // namespace localserver
