#pragma once
// Everything schedule/ puts into an engine: its panel templates by path.
namespace pf {
class Engine;
}

void RegisterScheduleResources(pf::Engine& engine);
