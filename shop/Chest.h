#pragma once
// The chest opening as far as the chest request calls it: which presentation to play, and the
// tutorial's purchase type. The presentation itself comes with the chest screen.
#include <string>

#include "platform/GameObject.h"
#include "server/ScreenListeners.h"

class Chest : public pf::Component, public ChestListener {
 public:
  // Read by the presentation: the tutorial's purchase type, or empty.
  std::string isTutorialTitle;
  // The kind of the presentation last asked for ("1" to "5"); it shows DataManager::getGachaClasses.
  std::string openedKind;

  void Start() override;
  void OpenBox(const std::string& kind) override;
  void SetTutorialTitle(const std::string& purchaseType) override { isTutorialTitle = purchaseType; }
};
