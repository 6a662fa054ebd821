/*
 * Issues login tokens and later finds the player behind one by its digest. Issue hands out the
 * plain token and stores the digest; FindPlayer digests what it is given and looks for the same
 * text. Both go through Digest, so changing its algorithm or its hex form would leave the stored
 * sessions unfindable.
 */
#include "localserver/SessionStore.h"

#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <stdexcept>

#include "localserver/HexText.h"

namespace localserver {

namespace {

std::string Digest(std::string_view token) {
  // Fetched once: every request digests its token, and an implicit fetch costs more than the hash.
  static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  // The buffer has room for the largest digest OpenSSL makes; size receives the real length, 32
  // bytes here, which gives 64 hex digits.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (!sha256 || EVP_Digest(token.data(), token.size(), digest.data(), &size, sha256, nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return Hex(digest.data(), size);
}

}  // namespace

const char* SessionStore::Schema() {
  return "CREATE TABLE IF NOT EXISTS session ("
         " token_digest TEXT PRIMARY KEY,"
         " player_id TEXT NOT NULL,"
         " created_at INTEGER NOT NULL)";
}

std::string SessionStore::Issue(Transaction& tx, const std::string& playerId) {
  std::string token = RandomHex(32);
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  tx.Prepare("INSERT INTO session (token_digest, player_id, created_at) VALUES (?1, ?2, ?3)")
      .BindText(1, Digest(token))
      .BindText(2, playerId)
      .BindInt(3, now)
      .Run();
  // This is the one moment the plain token is available, as the row cannot give it back.
  return token;
}

std::optional<std::string> SessionStore::FindPlayer(Transaction& tx, std::string_view token) {
  // An empty token means no login, so it is answered without hashing or a query.
  if (token.empty()) return std::nullopt;
  auto statement = tx.Prepare("SELECT player_id FROM session WHERE token_digest = ?1");
  statement.BindText(1, Digest(token));
  if (!statement.Step()) return std::nullopt;
  return statement.ColumnText(0);
}

}  // namespace localserver
