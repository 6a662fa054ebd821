#pragma once
// The step modules of the scripted player, one per screen or moment of the game, tried in
// order each frame: the first that recognises its screen takes the step. A subsystem that lands
// (the adventure field, the battle, the town, the shop, the inventory, the endings, the
// tutorial) adds its module here; see README.md in this folder.
#include <memory>
#include <vector>

#include "play/support/Player.h"

namespace play {

std::vector<std::unique_ptr<StepModule>> DefaultModules();

}  // namespace play
