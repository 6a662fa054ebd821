#pragma once
// The adventure scene ("battleScene") and its manager. This build is the stand-in that keeps the
// adventure's contract with the home scene: the period's days pass, and the way back home hands
// the month on (bonuses cleared, the home scene loaded beside this one and made active, the
// month resumed, this scene unloaded, the home music).
#include <string_view>

#include "core/Singleton.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

class ActionManager : public Singleton<ActionManager> {
 public:
  using Singleton<ActionManager>::instance;
  static constexpr std::string_view kSceneName = "battleScene";

  static void BuildScene(pf::Scene& scene);
  void Start() override;
  // What the stand-in field shows: the adventure's day.
  pf::Ref<pf::Text> dayText;

 private:
  pf::Routine PlayAndReturn();
};
