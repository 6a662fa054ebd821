#pragma once
// The players and their saved state in SQLite: who logged in how, the names and gender, the
// game state that INIT_PLAYER_DATA creates, and the lists of the player-data reply. Every call
// runs inside the request's transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "localserver/OperationRegistry.h"
#include "localserver/Transaction.h"

namespace localserver {

enum class LoginKind { Device, Platform };

struct LoginDetails {
  std::string deviceOs;
  std::optional<std::string> migrationUserId;  // device login
  std::optional<std::string> displayName;      // platform login
  std::optional<std::string> email;            // platform login
};

struct PlayerRow {
  std::string id;
  bool banned = false;
  std::optional<std::string> playerName, sisterName, gender;
  std::optional<std::string> languageCode, recommendUserId, lastSocialDate, lastTalkDate;
};

class PlayerStore {
 public:
  static void AddSchema(OperationRegistry& registry);

  // The player of this login, created on its first login; the details are refreshed.
  static std::string Login(Transaction& tx, LoginKind kind, const std::string& loginId, const LoginDetails& details);
  static std::optional<PlayerRow> Find(Transaction& tx, const std::string& playerId);
  // Whether INIT_PLAYER_DATA has created the game state.
  static bool HasState(Transaction& tx, const std::string& playerId);

  // The game state of a new life at the starting values, with an empty inventory and nothing
  // worn; endings and purchases are kept.
  static void CreateState(Transaction& tx, const std::string& playerId, const std::string& deviceUniqueIdentifier);
  static void SetGender(Transaction& tx, const std::string& playerId, const std::string& gender);
  static void SetNames(Transaction& tx, const std::string& playerId, const std::string& playerName,
                       const std::string& sisterName);
  static void SetPushToken(Transaction& tx, const std::string& playerId, const std::string& token);

  // The count of the money changes the server made itself (purchases, mail, coupons,
  // attendance). Its replies carry it as "MONEY_STAMP"; a save that brings an older one keeps
  // the server's gold.
  static std::int64_t MoneyStamp(Transaction& tx, const std::string& playerId);
  static void StampMoneyChange(Transaction& tx, const std::string& playerId);

  // The data of the GET_PLAYER_DATA reply: the keys every player gets, and the game state
  // once it exists. A banned player gets only {"PLAYER_BAN": true}.
  static nlohmann::json PlayerData(Transaction& tx, const PlayerRow& player);
  // Its "playerInventory" alone (empty for a banned player), without the rest of the record.
  static nlohmann::json InventoryData(Transaction& tx, const PlayerRow& player);
};

}  // namespace localserver
