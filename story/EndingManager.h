#pragma once
// The ending scene ("endingScene") and its manager on "* EndingManager". This build is the
// stand-in that keeps the ending's contract with the home scene: it is asked for an ending,
// optionally a special work ending by id ("41" running away, "42" illness), and shows which.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Task.h"
#include "platform/Ui.h"

class EndingManager : public pf::Component {
 public:
  static constexpr std::string_view kSceneName = "endingScene";
  static constexpr std::string_view kObjectName = "* EndingManager";

  pf::Ref<pf::Text> endingText;
  // Every ending asked for, in order (none: the regular one).
  std::vector<std::optional<int>> shownEndings;

  static void BuildScene(pf::Scene& scene);
  // Plays the ending; with `workId` the work ending whose name is that id.
  virtual pf::Task<> ShowDevEnding(std::optional<int> workId = std::nullopt);
};
