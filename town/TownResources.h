#pragma once
// The town folder's resources: the festival's contest animations.
namespace pf {
class Engine;
}

void RegisterTownResources(pf::Engine& engine);
