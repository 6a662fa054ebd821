#pragma once
// Everything items/ puts into an engine: the inventory screen and the item dialog by path.
namespace pf {
class Engine;
}

void RegisterItemsResources(pf::Engine& engine);
