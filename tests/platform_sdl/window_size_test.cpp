// The first window's size: the largest 9:16 window the screen's usable area holds, and a size
// the player chose, kept between runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/SdlBackend.h"

namespace {

namespace fs = std::filesystem;
using pf::sdl::WindowSize;

TEST(WindowSize, TheFirstWindowFitsTheUsableAreaAtNineBySixteen) {
  struct Case {
    WindowSize usable;
    int frameWidth, frameHeight;
    WindowSize expected;
  };
  for (const Case& c : {
           Case{{1280, 800}, 0, 0, {450, 800}},     // a laptop: the height decides
           Case{{1280, 760}, 0, 40, {405, 720}},    // a panel and a title bar
           Case{{1920, 1040}, 0, 0, {585, 1040}},
           Case{{400, 1000}, 0, 0, {400, 711}},     // a narrow screen: the width decides
           Case{{1080, 1920}, 0, 0, {1080, 1920}},  // a portrait screen of the canvas's own shape
       }) {
    SCOPED_TRACE(std::to_string(c.usable.width) + "x" + std::to_string(c.usable.height));
    WindowSize fit = pf::sdl::FitPortrait(c.usable, c.frameWidth, c.frameHeight);
    EXPECT_EQ(fit, c.expected);
    EXPECT_LE(fit.width + c.frameWidth, c.usable.width);
    EXPECT_LE(fit.height + c.frameHeight, c.usable.height);
  }
}

TEST(WindowSize, AChosenSizeIsKeptAndABadFileIsIgnored) {
  const fs::path dir = fs::temp_directory_path() / ("tavix-window-size-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path file = dir / "game" / "window-size";
  EXPECT_FALSE(pf::sdl::ReadWindowSize(file)) << "nothing kept yet";
  ASSERT_TRUE(pf::sdl::WriteWindowSize(file, {600, 1000}));
  EXPECT_EQ(pf::sdl::ReadWindowSize(file), (WindowSize{600, 1000}));

  for (const char* bad : {"", "600", "600 x", "-5 900", "600 1000 7", "10 10", "99999 99999"}) {
    SCOPED_TRACE(bad);
    std::ofstream(file, std::ios::trunc) << bad;
    EXPECT_FALSE(pf::sdl::ReadWindowSize(file));
  }
  fs::remove_all(dir);
}

}  // namespace
