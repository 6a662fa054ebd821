#include "items/ItemsResources.h"

#include "items/InventoryPopup.h"
#include "items/Inventory_.h"
#include "platform/Engine.h"

void RegisterItemsResources(pf::Engine& engine) {
  // A stand-in inventory until its own screen is built.
  engine.resources().AddPrefab(Inventory_::kPath, Inventory_::Build);
  // The item dialog every screen shows an item in.
  engine.resources().AddPrefab(InventoryPopup::kPath, InventoryPopup::Build);
}
