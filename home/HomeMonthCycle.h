#pragma once
// The month's objects (schedule/MonthCycleObjects.h) in the home scene: under the menu hub's
// menu (a hub is made when the scene has none), with the learn/work panel and the story-event
// check on "GameManager", and the festival panel.
#include "home/BtnManager.h"
#include "home/GameManger.h"
#include "platform/Scene.h"
#include "schedule/MonthCycleObjects.h"
#include "town/Festival_.h"

template <class Events = MainEventManager>
void BuildHomeMonthCycle(pf::Scene& scene) {
  pf::GameObject* canvas = scene.FindRoot("Canvas");
  pf::GameObject* host = scene.FindRoot(GameManger::kObjectName);
  if (!canvas || !host) return;
  BtnManager* hub = nullptr;
  for (pf::GameObject* child : canvas->CopyChildren())
    if (child->activeSelf() && (hub = child->GetComponent<BtnManager>())) break;
  if (!hub) hub = &BtnManager::Build(*canvas);
  GameManger* home = host->GetComponent<GameManger>();
  pf::Ref<pf::GameObject> none;
  BuildMonthCycleObjects<Events>(*hub->Menu, home ? home->LWork : none, *host);
  hub->festivalPanel = &Festival_::Build(*hub->Menu);
}
