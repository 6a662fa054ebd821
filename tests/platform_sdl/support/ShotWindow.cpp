/*
 * Starts the private display, then opens the hidden window on it; if the display fails, window_
 * stays null and Save returns false.
 */
#include "platform_sdl/support/ShotWindow.h"

#include <cstdlib>

#include "platform/sdl/SdlBackend.h"

namespace pf::testing {

ShotWindow::ShotWindow(const std::string& language) {
  if (!display_.ok()) return;
  // SDL reads both variables when its video starts, so they are set before the back end exists.
  setenv("DISPLAY", display_.name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  sdl::SdlSettings settings;
  settings.language = language;
  settings.resourceFolder = std::filesystem::path(TAVIX_SOURCE_DIR) / "resources";
  settings.hidden = true;
  window_ = std::make_unique<sdl::SdlBackend>(settings);
}

ShotWindow::~ShotWindow() = default;

bool ShotWindow::Save(Engine& engine, const std::filesystem::path& png) {
  return window_ && window_->SaveScreenshot(engine, png);
}

}  // namespace pf::testing
