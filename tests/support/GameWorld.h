#pragma once
// A headless world set up as the game runs it, for the tests of the game's folders: every
// folder's windows and resources, the game state (DataManager), the sound manager with every
// clip of its table, a canvas, and the busy flag cleared. Crypto reads and writes the world's
// own preferences (the engine's). What the game keeps process-wide is reset as the world is
// made and again as it goes, so no test sees another's. The engine's own tests use
// pf::testing::HeadlessWorld.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/testing/HeadlessWorld.h"

class DataManager;
class SoundManager;

namespace tavix::test {

struct GameWorldOptions {
  std::string scene = "Test";  // the scene loaded, and current
  std::int64_t frameMicros = 16'667;
  std::uint64_t seed = 1;
  bool gameState = true;  // a DataManager
  bool sound = true;      // a SoundManager, and every clip of its table
  bool canvas = true;     // a root canvas tagged "Canvas"
};

class GameWorld : public pf::testing::HeadlessWorld {
 public:
  // Builds the world and runs one frame, so every manager has had its Start.
  explicit GameWorld(GameWorldOptions options = {});
  ~GameWorld();

  // Puts texts into the game state's dictionary, as the game-data load would: {id, text}, ...
  void Texts(std::initializer_list<std::pair<std::string_view, std::string_view>> texts);
  // The server client's address for the test (requests are recorded, not sent).
  void UseServer(std::string_view baseUrl = "https://game.test");

  DataManager* dm = nullptr;
  SoundManager* sound = nullptr;
  pf::GameObject* canvas = nullptr;
};

}  // namespace tavix::test
