#pragma once
// The errands every life runs once, whatever its seed: a purchase and a sale in each of the
// three street shops, a walk through the town's places, a purchase from the peddler in its
// month; in the new life, the album and the collection book, where a reached picture's capture
// is shared. The module opens and closes its own screens; the moments it leaves to the others
// (the dialogs, the town's places) are theirs as ever.
#include <memory>

#include "play/support/Player.h"

namespace play {

std::unique_ptr<StepModule> ErrandsModule();

}  // namespace play
