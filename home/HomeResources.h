#pragma once
// Everything home/ puts into an engine: its windows by path and its scenes.
namespace pf {
class Engine;
}

void RegisterHomeResources(pf::Engine& engine);
