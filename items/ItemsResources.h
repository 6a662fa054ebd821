#pragma once
// The items folder's screens: the inventory and its cells, the item dialog, the item album and
// the collection book.
namespace pf {
class Engine;
}

void RegisterItemsResources(pf::Engine& engine);
