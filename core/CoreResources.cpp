#include "core/CoreResources.h"

#include <string>

#include "core/CorePopups.h"
#include "platform/Engine.h"

void RegisterCorePopups(pf::Resources& resources) {
  resources.AddPrefab(std::string(CommonPopupScript::kPath), CommonPopupScript::Build);
  resources.AddPrefab(std::string(CommonPopupScript::kPMCallbackPath), CommonPopupScript::BuildPMCallback);
  resources.AddPrefab(std::string(AutoHidePopUp::kPath), AutoHidePopUp::Build);
  resources.AddPrefab(std::string(AutoHideItemPopUp::kPath), AutoHideItemPopUp::Build);
  resources.AddPrefab(std::string(LoadingScript::kPath), LoadingScript::Build);
  resources.AddPrefab(std::string(LoadingScript::kMapPath), LoadingScript::BuildMapLoading);
}

void RegisterCoreResources(pf::Engine& engine) { RegisterCorePopups(engine.resources()); }
