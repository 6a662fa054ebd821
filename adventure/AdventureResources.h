#pragma once
// Everything adventure/ puts into an engine: its scenes.
namespace pf {
class Engine;
}

void RegisterAdventureResources(pf::Engine& engine);
