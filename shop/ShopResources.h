#pragma once
// Everything shop/ puts into an engine: the pre-adventure buff screen by path.
namespace pf {
class Engine;
}

void RegisterShopResources(pf::Engine& engine);
