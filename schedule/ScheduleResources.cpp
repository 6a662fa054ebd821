#include "schedule/ScheduleResources.h"

#include <string>

#include "platform/Engine.h"
#include "schedule/VRest.h"

void RegisterScheduleResources(pf::Engine& engine) {
  engine.resources().AddPrefab(std::string(VRest::kPath), VRest::Build);
}
