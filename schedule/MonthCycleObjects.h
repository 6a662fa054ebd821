#pragma once
// The objects of the home scene that a month is played through, added under the home menu
// `menu`: the planner, the visit and talk screens, the learn/work panel (the scene's own when
// `learnWork` holds one, else made and put there), the talks, and the story-event check on
// `host`. The event check is a type parameter so a test can put a recording one in its place.
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "schedule/Event_Talk.h"
#include "schedule/LWprefab.h"
#include "schedule/MainEventManager.h"
#include "schedule/Schedule_.h"
#include "schedule/Social_.h"
#include "schedule/Talk_.h"

template <class Events = MainEventManager>
void BuildMonthCycleObjects(pf::GameObject& menu, pf::Ref<pf::GameObject>& learnWork, pf::GameObject& host) {
  Schedule_::Build(menu);
  Social_::Build(menu);
  Talk_::Build(menu);
  if (learnWork) {
    if (!learnWork->GetComponent<LWprefab>()) learnWork->AddComponent<LWprefab>();
  } else {
    learnWork = &LWprefab::Build(menu).gameObject();
  }
  Event_Talk::Build(menu);
  host.AddComponent<Events>();
}
