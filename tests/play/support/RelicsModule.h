#pragma once
// The relic workshop of the scripted player: a careful first life buys the furniture set package
// through the desktop's store, opens the free chest and a point chest, buys a ruby-priced item,
// then on the relic screen buys a relic slot, mounts the whole first furniture set and reinforces
// one of its pieces.
#include <memory>

#include "play/support/Player.h"

namespace play {

std::unique_ptr<StepModule> MakeRelicWorkshopModule();

}  // namespace play
