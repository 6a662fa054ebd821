/*
 * Builds the loading screen in one of two looks, then serves its text and animations. Both public
 * builders pass a LoadingLook to BuildLoading, which creates the background, two frame animations
 * and a label under one root and stores references to them in the component. SetLoadingText and
 * OnEnable work through those references and skip empty ones.
 */
#include "core/LoadingScript.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/ScreenKit.h"
#include "platform/UiBuild.h"

namespace {

// The builders fill this by position, so changing the field order means changing both initializer
// lists.
struct LoadingLook {
  std::string rootName;
  pf::Color background;
  std::string characterFrames;
  int characterFrameCount;
  std::string markFrames;
  int markFrameCount;
};

// Sprite names are the prefix plus an index from 0: "loading_dots_" with count 3 gives
// loading_dots_0 to loading_dots_2. A count of 0 gives an empty list.
std::vector<pf::SpriteRef> Frames(const std::string& prefix, int count, int width, int height) {
  std::vector<pf::SpriteRef> frames;
  for (int i = 0; i < count; ++i)
    frames.push_back(std::make_shared<const pf::Sprite>(pf::Sprite{prefix + std::to_string(i), width, height}));
  return frames;
}

// The image starts on the first frame, so it has a picture before the loop runs; with no frames it
// has no sprite. front() has to be read before the list is moved into the sequence.
Animation_seq& AddFrames(pf::GameObject& o, std::vector<pf::SpriteRef> frames, float waitNextFrame) {
  auto& image = ui::AddImage(
      o, {.sprite = frames.empty() ? nullptr : frames.front(), .raycastTarget = false, .preserveAspect = true});
  auto& seq = o.AddComponent<Animation_seq>();
  seq.frames = std::move(frames);
  seq.image = &image;
  seq.waitNextFrame = waitNextFrame;
  return seq;
}

pf::GameObject& BuildLoading(pf::GameObject& parent, const LoadingLook& look) {
  pf::GameObject& root = ui::Node(parent, look.rootName, ui::Fill());
  ui::AddImage(root, look.background);  // nothing behind is touched while loading
  auto& loading = root.AddComponent<LoadingScript>();
  pf::GameObject& content = ui::Node(root, "Loading", ui::At({0, 0}, {1080, 900}));
  loading.loading = &content;
  loading.img[0] = &AddFrames(ui::Node(content, "Character", ui::At({0, 150}, {420, 420})),
                              Frames(look.characterFrames, look.characterFrameCount, 420, 420), 0.1f);
  loading.img[1] = &AddFrames(ui::Node(content, "Mark", ui::At({0, -140}, {240, 60})),
                              Frames(look.markFrames, look.markFrameCount, 240, 60), 0.3f);
  loading.loadingText = &ui::Label(content, "LoadingText", ui::At({0, -250}, {960, 90}), {44, {1, 1, 1, 1}});
  return root;
}

}  // namespace

pf::GameObject& LoadingScript::Build(pf::GameObject& parent) {
  return BuildLoading(parent, {"AndroidLoading", {0, 0, 0, 1}, "loading_character_", 8, "loading_dots_", 3});
}

pf::GameObject& LoadingScript::BuildMapLoading(pf::GameObject& parent) {
  return BuildLoading(parent, {"mapLoadingObject", {0.05f, 0.08f, 0.12f, 1}, "map_loading_", 6, "loading_dots_", 3});
}

// No text clears the label instead of leaving the previous line in place.
void LoadingScript::SetLoadingText(std::optional<std::string> displayText) {
  if (loadingText) loadingText->SetText(displayText.value_or(std::string()));
}

void LoadingScript::OnEnable() {
  for (auto& animation : img)
    if (animation) animation->LoopAnimationStart();
}
