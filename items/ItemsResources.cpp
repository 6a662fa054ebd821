/*
 * Registers the Build function of each listed screen, cell and dialog under its kPath, so that it
 * can be made by path later; the calls pass the functions without running them. Relics_ also
 * registers its skeleton, which needs the engine itself.
 */
#include "items/ItemsResources.h"

#include "items/Illustrated_.h"
#include "items/InventoryPopup.h"
#include "items/Inventory_.h"
#include "items/ItemCollection.h"
#include "items/PMInventorySlot.h"
#include "items/RelicsPopup.h"
#include "items/Relics_.h"
#include "platform/Engine.h"

void RegisterItemsResources(pf::Engine& engine) {
  pf::Resources& resources = engine.resources();
  resources.AddPrefab(Inventory_::kPath, Inventory_::Build);
  resources.AddPrefab(PMInventorySlot::kPath, PMInventorySlot::Build);
  resources.AddPrefab(InventoryPopup::kPath, InventoryPopup::Build);
  resources.AddPrefab(ItemCollection::kPath, ItemCollection::Build);
  resources.AddPrefab(Illustrated_::kPath, Illustrated_::Build);
  resources.AddPrefab(Relics_::kPath, Relics_::Build);
  resources.AddPrefab(RelicsPopup::kPath, RelicsPopup::Build);
  Relics_::RegisterSkeleton(engine);
}
