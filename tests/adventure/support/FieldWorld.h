#pragma once
// The adventure scene as the home scene opens it: the game world with the game state kept
// across loads, a calendar on 1 January 1226, the adventure's days set, then "battleScene" loaded
// in place of the test scene. The home scene is replaced by a stand-in that records what the way
// back finds when it hands the month over.
#include <functional>
#include <string>
#include <vector>

#include "adventure/ActionManager.h"
#include "platform/InputDevice.h"
#include "support/GameWorld.h"

namespace tavix::test {

struct HomeVisit {
  std::string activeScene;
  bool battleSceneLoaded = false;
  int day = 0;
  std::vector<int> percentages;
  bool loadingShown = false;
};

class FieldWorld : public GameWorld {
 public:
  // `setUp` fills the game state before the field is first entered.
  explicit FieldWorld(int adventureDays = 10, const std::function<void(FieldWorld&)>& setUp = nullptr);
  ~FieldWorld();

  // Loads "battleScene" anew (a later adventure) and runs until its manager has started.
  void EnterField(int adventureDays);
  ActionManager& field() const { return *ActionManager::instance(); }
  std::string ClockText() const;
  // Days the calendar moved since the field was first entered.
  int DaysPassed() const;
  // Walks with `direction` on the injected device for `seconds`.
  void Walk(pf::Vec2 direction, double seconds);

  pf::FixedInputDevice stick;
  std::vector<HomeVisit> homeVisits;
};

}  // namespace tavix::test
