/*
 * Keeps the server's settings as text rows, with one built-in list of keys and starting values
 * behind seeding, fallback and key checks. A new setting therefore needs an entry in that list.
 * Set does not consult it and writes whatever key it is given, leaving that check to the caller.
 */
#include "localserver/ServerConfig.h"

#include <algorithm>

namespace localserver {

const char* ServerConfig::Schema() {
  return "CREATE TABLE IF NOT EXISTS server_config ("
         " key TEXT PRIMARY KEY,"
         " value TEXT NOT NULL)";
}

const std::vector<std::pair<std::string, std::string>>& ServerConfig::Defaults() {
  // Program versions as low as they go, so no build of the game is told to update.
  static const std::vector<std::pair<std::string, std::string>> defaults = {
      {BalanceVersion, "1"},
      {ProgramVersion, "0.0.1"},
      {ProgramVersionIos, "0.0.1"},
      {ServerAvailable, "TRUE"},
      {ArchivePath, "build/data/BALANCE_DATA.zip"},
      {SampleDataPath, "data"},
      {StoreReceiptKey, ""},
      {WorkEnding, ""},
      {LaboratoryDraw, ""},
      {RouletteDraw, ""},
  };
  return defaults;
}

bool ServerConfig::IsKnownKey(std::string_view key) {
  const auto& defaults = Defaults();
  return std::any_of(defaults.begin(), defaults.end(), [key](const auto& entry) { return entry.first == key; });
}

void ServerConfig::SeedDefaults(Transaction& tx) {
  for (const auto& [key, value] : Defaults()) {
    // The primary key makes OR IGNORE skip a key that already has a row, so running this again
    // leaves an edited value alone.
    tx.Prepare("INSERT OR IGNORE INTO server_config (key, value) VALUES (?1, ?2)")
        .BindText(1, key)
        .BindText(2, value)
        .Run();
  }
}

std::string ServerConfig::Get(Transaction& tx, const std::string& key) {
  auto statement = tx.Prepare("SELECT value FROM server_config WHERE key = ?1");
  statement.BindText(1, key);
  // A stored empty text counts as an answer and is returned; the default is used only when there
  // is no row.
  if (statement.Step()) return statement.ColumnText(0);
  for (const auto& [defaultKey, value] : Defaults()) {
    if (defaultKey == key) return value;
  }
  // An unknown key gives the same empty text as a setting stored empty; IsKnownKey tells them
  // apart.
  return {};
}

void ServerConfig::Set(Transaction& tx, const std::string& key, const std::string& value) {
  tx.Prepare(
        "INSERT INTO server_config (key, value) VALUES (?1, ?2)"
        " ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .BindText(1, key)
      .BindText(2, value)
      .Run();
}

}  // namespace localserver
