#include "platform_sdl/support/SdlWorld.h"

namespace pf::testing {

SdlWorld::SdlWorld(sdl::SdlSettings settings) {
  backend_ = std::make_unique<sdl::SdlBackend>(std::move(settings));
  Services services{&app_, &prefs_, &clock_, nullptr};
  engine_ = std::make_unique<Engine>(*backend_, services);
  engine_->scenes().AddScene("Test", [](Scene&) {});
  engine_->scenes().LoadScene("Test");
  engine_->scenes().ApplyPending();
}

// The engine goes first: its teardown stops sounds through the back end.
SdlWorld::~SdlWorld() {
  engine_.reset();
  backend_.reset();
}

GameObject& SdlWorld::CreateCanvas(const char* name, int sortingOrder) {
  GameObject& canvas = engine_->scenes().GetActiveScene().Create(name);
  canvas.tag = "Canvas";  // where popups are shown
  canvas.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return canvas;
}

void SdlWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Step(16'667);
}

}  // namespace pf::testing
