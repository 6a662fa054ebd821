#pragma once
// The objects of the home scene that a month is played through, added to the menu the home
// scene's builder made: the planner, the learn/work panel, the talks and the story-event check on
// "GameManager", and the festival panel. The event check is a type parameter so a test can put a recording one in its
// place.
#include "home/BtnManager.h"
#include "home/GameManger.h"
#include "platform/Scene.h"
#include "schedule/Event_Talk.h"
#include "schedule/LWprefab.h"
#include "schedule/MainEventManager.h"
#include "schedule/Schedule_.h"
#include "schedule/Social_.h"
#include "schedule/Talk_.h"
#include "town/Festival_.h"

template <class Events = MainEventManager>
void BuildMonthCycleObjects(pf::Scene& scene) {
  pf::GameObject* canvas = scene.FindRoot("Canvas");
  pf::GameObject* host = scene.FindRoot(GameManger::kObjectName);
  if (!canvas || !host) return;
  BtnManager* hub = nullptr;
  for (pf::GameObject* child : canvas->CopyChildren())
    if (child->activeSelf() && (hub = child->GetComponent<BtnManager>())) break;
  if (!hub) hub = &BtnManager::Build(*canvas);
  Schedule_::Build(*hub->Menu);
  Social_::Build(*hub->Menu);
  Talk_::Build(*hub->Menu);
  GameManger* home = host->GetComponent<GameManger>();
  if (home && home->LWork) {
    if (!home->LWork->template GetComponent<LWprefab>()) home->LWork->template AddComponent<LWprefab>();
  } else {
    LWprefab& panel = LWprefab::Build(*hub->Menu);
    if (home) home->LWork = &panel.gameObject();
  }
  Event_Talk::Build(*hub->Menu);
  hub->festivalPanel = &Festival_::Build(*hub->Menu);
  host->AddComponent<Events>();
}
