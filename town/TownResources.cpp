#include "town/TownResources.h"

#include "platform/Engine.h"
#include "town/Festival_.h"

void RegisterTownResources(pf::Engine& engine) { Festival_::RegisterSkeletons(engine); }
