/*
 * Tells the engine how to make the town's screens: the festival's skeletons, then the prefabs,
 * then the go-out scene. No builder is called here; each prefab's Build function is handed over
 * under its class's kPath, so a new town prefab needs its own line here.
 */
#include "town/TownResources.h"

#include <string>

#include "platform/Engine.h"
#include "town/Cell_P.h"
#include "town/Festival_.h"
#include "town/GoOutManager.h"
#include "town/Astrologer.h"
#include "town/NewOutShopPop.h"
#include "town/Out_Laboratory.h"
#include "town/Out_SafeBox.h"
#include "town/Out_.h"
#include "town/Pedding_.h"

void RegisterTownResources(pf::Engine& engine) {
  Festival_::RegisterSkeletons(engine);
  pf::Resources& resources = engine.resources();
  resources.AddPrefab(Out_::kPath, Out_::Build);
  resources.AddPrefab(Cell_P::kPath, Cell_P::Build);
  resources.AddPrefab(NewOutShopPop::kPath, NewOutShopPop::Build);
  resources.AddPrefab(Pedding_::kPath, Pedding_::Build);
  resources.AddPrefab(Out_Laboratory::kPath, Out_Laboratory::Build);
  resources.AddPrefab(Out_SafeBox::kPath, Out_SafeBox::Build);
  resources.AddPrefab(Astrologer::kPath, Astrologer::Build);
  engine.scenes().AddScene(std::string(GoOutManager::kSceneName), &GoOutManager::BuildScene);
}
