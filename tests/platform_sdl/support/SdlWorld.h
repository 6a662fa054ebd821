#pragma once
// An engine over the window back end, for tests: build a canvas, step frames, capture pixels.
#include <cstdint>
#include <memory>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/sdl/SdlBackend.h"

namespace pf::testing {

class SdlWorld {
 public:
  explicit SdlWorld(sdl::SdlSettings settings);
  ~SdlWorld();

  Engine& engine() { return *engine_; }
  sdl::SdlBackend& backend() { return *backend_; }
  // A root object with a Canvas, tagged "Canvas", in the active scene.
  GameObject& CreateCanvas(const char* name = "Canvas", int sortingOrder = 0);
  void Frames(int n = 1);
  sdl::SdlBackend::Pixels Capture() { return backend_->Capture(*engine_); }

 private:
  FakeAppServices app_;
  FixedClock clock_;
  MemoryPreferenceStore prefs_;
  std::unique_ptr<sdl::SdlBackend> backend_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace pf::testing
