#pragma once
// The game's scenes by name: the boot scene, which asks for the storage permission and goes on
// to the title scene; the second start scene, which goes there at once; and the title scene,
// which makes the objects that live for the whole run (the game state, the main manager, the
// server client, the platform sign-in, the shop's ad wrappers) and the title screen.
#include "server/CloudServices.h"

namespace pf {
class Engine;
}

struct GameScenesOptions {
  CloudServices cloud;  // the platform's services the server client uses
};

void RegisterGameScenes(pf::Engine& engine, const GameScenesOptions& options);
