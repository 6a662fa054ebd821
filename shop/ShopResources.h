#pragma once
// The shop's screens and the chests' skeleton.
namespace pf {
class Engine;
}

void RegisterShopResources(pf::Engine& engine);
