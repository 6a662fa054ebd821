/*
 * Ties the path of each shared window to the builder its class supplies. RegisterCoreResources
 * merely passes on the engine's resource table, so the engine must have its resources before the
 * call.
 */
#include "core/CoreResources.h"

#include <string>

#include "core/CorePopups.h"
#include "platform/Engine.h"

void RegisterCorePopups(pf::Resources& resources) {
  resources.AddPrefab(CommonPopupScript::kPath, CommonPopupScript::Build);
  resources.AddPrefab(CommonPopupScript::kPMCallbackPath, CommonPopupScript::BuildPMCallback);
  resources.AddPrefab(AutoHidePopUp::kPath, AutoHidePopUp::Build);
  resources.AddPrefab(AutoHideItemPopUp::kPath, AutoHideItemPopUp::Build);
  resources.AddPrefab(LoadingScript::kPath, LoadingScript::Build);
  resources.AddPrefab(LoadingScript::kMapPath, LoadingScript::BuildMapLoading);
}

void RegisterCoreResources(pf::Engine& engine) { RegisterCorePopups(engine.resources()); }
