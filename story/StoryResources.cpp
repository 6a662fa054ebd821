#include "story/StoryResources.h"

#include <string>

#include "platform/Engine.h"
#include "story/EndingManager.h"
#include "story/Prologue.h"

void RegisterStoryResources(pf::Engine& engine) {
  engine.scenes().AddScene(std::string(Prologue::kSceneName), &Prologue::BuildScene);
  engine.scenes().AddScene(std::string(EndingManager::kSceneName), &EndingManager::BuildScene);
}
