#include "story/StoryResources.h"

#include <string>

#include "platform/Engine.h"
#include "story/Prologue.h"

void RegisterStoryResources(pf::Engine& engine) {
  engine.scenes().AddScene(std::string(Prologue::kSceneName), &Prologue::BuildScene);
}
