#pragma once
// The player records the client sends and receives, by their field names in declaration
// order, and the values a new player starts with. The starting values are this server's
// choice (the client does not name them); README.md lists them.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace localserver {

struct StartingValues {
  static constexpr std::int64_t Age = 10;
  static constexpr std::int64_t Year = 1225;
  static constexpr std::int64_t Month = 1;
  // The first schedule day's calendar step makes it day 1.
  static constexpr std::int64_t Day = 0;
  static constexpr std::int64_t Gold = 1000;
  static constexpr std::int64_t Point = 0;
  static constexpr std::int64_t Cash = 0;
  static constexpr std::int64_t Slot = 1;
  static constexpr std::int64_t Cloth = 300;  // the default clothes
  static constexpr std::int64_t Today = 1;
};

class PlayerRecords {
 public:
  // "PLAYER_STAT" of a new player: 31 statistics.
  static nlohmann::ordered_json StartStat();
  // "PLAYER_DATA", "PLAYER_CLASS", "PLAYER_NPC_NUM": every counter 0.
  static nlohmann::ordered_json StartPlay();
  static nlohmann::ordered_json StartClass();
  static nlohmann::ordered_json StartNpcNum();
  // "PLAYER_TRAVELILL": no picture unlocked.
  static nlohmann::ordered_json StartTravel();
  static nlohmann::ordered_json StartMainEvents();  // {"eventClasses":[]}
  static nlohmann::ordered_json StartBattle();      // {"battleMapClasses":[]}

  // The server's game configuration when none is stored ("GAME_CONFIG").
  static nlohmann::ordered_json DefaultGameConfig();
};

}  // namespace localserver
