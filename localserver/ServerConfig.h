#pragma once
// Server-wide settings the server-level operations report (versions, the open/closed switch),
// kept in the table server_config so a run can be set up by editing the database or the
// command line.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localserver/Transaction.h"

namespace localserver {

class ServerConfig {
 public:
  static constexpr const char* BalanceVersion = "balanceVersion";
  static constexpr const char* ProgramVersion = "programVersion";
  static constexpr const char* ProgramVersionIos = "programVersion_IOS";
  static constexpr const char* ServerAvailable = "SERVER_AVAILABLE_CHECK";
  static constexpr const char* ArchivePath = "archivePath";        // the storage route's archive
  static constexpr const char* SampleDataPath = "sampleDataPath";  // the shop's item and offer tables
  // The store stand-in's receipt signing key; empty: a random key for each run.
  static constexpr const char* StoreReceiptKey = "storeReceiptKey";
  static constexpr const char* WorkEnding = "workEnding";          // "": GET_ENDING_DATA applies the rule
  // The town's draws: "" draws at random, a number in range is drawn every time.
  static constexpr const char* LaboratoryDraw = "laboratoryDraw";  // 1 to 100
  static constexpr const char* RouletteDraw = "rouletteDraw";      // a slot, 0 to 7

  static const char* Schema();
  // Every key with the value a new database starts with.
  static const std::vector<std::pair<std::string, std::string>>& Defaults();
  static bool IsKnownKey(std::string_view key);

  // Adds the missing keys with their defaults; keeps values already stored.
  static void SeedDefaults(Transaction& tx);
  // The stored value, or the default when the row was deleted.
  static std::string Get(Transaction& tx, const std::string& key);
  static void Set(Transaction& tx, const std::string& key, const std::string& value);
};

}  // namespace localserver
