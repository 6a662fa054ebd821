#pragma once
// A hidden window on a private X server (Xvfb) that draws an engine's screens into PNG files:
// the pictures the tests and the play write to look at.
#include <filesystem>
#include <memory>
#include <string>

#include "platform_sdl/support/VirtualDisplay.h"

namespace pf {
class Engine;
namespace sdl {
class SdlBackend;
}
}  // namespace pf

namespace pf::testing {

class ShotWindow {
 public:
  // Texts are drawn with the fonts of that language.
  explicit ShotWindow(const std::string& language);
  ~ShotWindow();
  ShotWindow(const ShotWindow&) = delete;
  ShotWindow& operator=(const ShotWindow&) = delete;

  bool ok() const { return window_ != nullptr; }
  const std::string& failure() const { return display_.failure(); }
  // Draws what the engine shows now into that file.
  bool Save(Engine& engine, const std::filesystem::path& png);

 private:
  VirtualDisplay display_;
  std::unique_ptr<sdl::SdlBackend> window_;
};

}  // namespace pf::testing
