#pragma once
// Everything shop/ puts into an engine: its screens by path and the chests' skeleton.
namespace pf {
class Engine;
}

void RegisterShopResources(pf::Engine& engine);
