#include "story/EndingManager.h"

#include <string>

#include "core/DataManager.h"
#include "platform/UiBuild.h"

namespace ui = pf::ui;

void EndingManager::BuildScene(pf::Scene& scene) {
  pf::ui::MainCamera(scene);
  auto& canvas = pf::ui::RootCanvas(scene);
  pf::GameObject& root = ui::Node(canvas, "Ending", ui::Fill());
  ui::AddImage(root, pf::Color{0.08f, 0.06f, 0.10f, 1});
  auto& manager = scene.Create(std::string(kObjectName)).AddComponent<EndingManager>();
  manager.endingText = &ui::Label(root, "Title", ui::At({0, 0}, {1000, 200}), {56, pf::Color{1, 1, 1, 1}, true});
}

pf::Task<> EndingManager::ShowDevEnding(std::optional<int> workId) {
  shownEndings.push_back(workId);
  std::string title;
  if (workId) {
    if (DataManager* dm = DataManager::instance()) {
      for (const auto& row : dm->WorkEndingClasses)
        if (row && row->endingName == std::to_string(*workId)) title = row->endingKoreanName;
    }
    if (title.empty()) title = std::to_string(*workId);
  }
  if (endingText) endingText->SetText(title);
  co_return;
}
