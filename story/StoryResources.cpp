#include "story/StoryResources.h"

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "story/EndingManager.h"
#include "story/Prologue.h"
#include "story/Tutorial.h"

void RegisterStoryResources(pf::Engine& engine) {
  engine.scenes().AddScene(std::string(Prologue::kSceneName), &Prologue::BuildScene);
  engine.scenes().AddScene(std::string(EndingManager::kSceneName), &EndingManager::BuildScene);
  engine.resources().AddPrefab(Tutorial::kPath, Tutorial::Build);
  // The prologue's pictures by name; the window draws a file of that name when there is one.
  auto atlas = std::make_shared<pf::SpriteAtlas>(std::string(Prologue::kAtlasName));
  for (const char* name : {"prologue_WorldMap", "prologue_slaughter", "prologue_Bellaa", "prologue_ruins", "prologue_child"})
    atlas->Add({name, 1800, 1200});
  engine.resources().AddAtlas(std::string(Prologue::kAtlasName), atlas);
}
