/*
 * Registers the builders of the schedule panels with the engine, so that each template can be
 * found by its path.
 */
#include "schedule/ScheduleResources.h"

#include <string>

#include "platform/Engine.h"
#include "schedule/LWprefab.h"
#include "schedule/ScheduleResult_Cell.h"
#include "schedule/VRest.h"

void RegisterScheduleResources(pf::Engine& engine) {
  engine.resources().AddPrefab(VRest::kPath, VRest::Build);
  LWprefab::RegisterSkeletons(engine);
  engine.resources().AddPrefab(ScheduleResult_Cell::kPath, ScheduleResult_Cell::Build);
}
