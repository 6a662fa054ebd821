#pragma once
// The window's screen capture: the frame is drawn again and written as a PNG once the current
// frame's work is done (through the engine's main queue).
#include <filesystem>

#include "platform/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/ScreenCapture.h"

namespace pf::sdl {

class SdlScreenCapture : public ScreenCapture {
 public:
  SdlScreenCapture(SdlBackend& window, Engine& engine) : window_(window), engine_(engine) {}
  void toFile(const std::filesystem::path& png, Done done) override {
    engine_.Post([this, png, done = std::move(done)] {
      const bool written = window_.SaveScreenshot(engine_, png);
      if (done) done(written);
    });
  }

 private:
  SdlBackend& window_;
  Engine& engine_;
};

}  // namespace pf::sdl
