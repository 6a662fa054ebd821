// The game's never-sleep and run-in-background settings acting on the real window, on a private
// X server.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/G.h"
#include "platform/DesktopAppServices.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/sdl/SdlBackend.h"
#include "platform_sdl/support/VirtualDisplay.h"

namespace {

// Reads what SDL would act on at this moment: the hint if one is set, or else the environment
// variable of the same name, which SetUp sets to 1. With neither, the answer is false.
bool MinimizesOnFocusLoss() { return SDL_GetHintBoolean(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, SDL_FALSE); }

struct Counter : pf::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

struct DesktopSettingsFixture : ::testing::Test {
  std::unique_ptr<pf::testing::VirtualDisplay> display;
  std::unique_ptr<pf::sdl::SdlBackend> backend;
  std::unique_ptr<pf::DesktopAppServices> app;
  std::filesystem::path dataFolder;

  void SetUp() override {
    display = std::make_unique<pf::testing::VirtualDisplay>();
    // A skip here means the test body does not run, but TearDown still does, with app and backend
    // null. Resetting them is then harmless.
    if (!display->ok()) GTEST_SKIP() << "no X server for the window tests: " << display->failure();
    // SDL reads both variables when its video part starts, so they are set before the backend is
    // made.
    setenv("DISPLAY", display->name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A player's environment that asks SDL to minimize full-screen windows on focus loss.
    setenv("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "1", 1);
    pf::sdl::SdlSettings settings;
    settings.resourceFolder = std::filesystem::path(TAVIX_BINARY_DIR) / "no-resources";
    settings.hidden = true;
    backend = std::make_unique<pf::sdl::SdlBackend>(settings);
    // The process number keeps test processes that run side by side out of each other's folder.
    dataFolder = std::filesystem::temp_directory_path() / ("tavix-desktop-" + std::to_string(::getpid()));
    app = std::make_unique<pf::DesktopAppServices>(dataFolder);
  }
  // Taken down in the reverse order of making: the app holds a pointer to the backend, and the
  // backend's window lives on the private display.
  void TearDown() override {
    app.reset();
    backend.reset();
    display.reset();
    unsetenv("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS");
    std::filesystem::remove_all(dataFolder);
  }
};

TEST_F(DesktopSettingsFixture, NeverSleepHoldsTheScreenSaverOffOnlyWhileAsked) {
  // SDL by itself turns the screen saver off when video starts, so this also shows that the
  // backend leaves it on.
  EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "the screen sleeps as usual until the game asks otherwise";
  app->SetWindow(backend.get());
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  app->SetNeverSleep(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  app->SetNeverSleep(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

// The test window is hidden and never really loses the focus here. What is checked is the hint
// that SDL consults when a full-screen window does.
TEST_F(DesktopSettingsFixture, RunInBackgroundKeepsAFullScreenWindowUpOnFocusLoss) {
  app->SetWindow(backend.get());
  EXPECT_TRUE(MinimizesOnFocusLoss());
  app->SetRunInBackground(true);
  EXPECT_FALSE(MinimizesOnFocusLoss()) << "the game's setting wins over the environment";
  app->SetRunInBackground(false);
  EXPECT_TRUE(MinimizesOnFocusLoss());
}

TEST_F(DesktopSettingsFixture, SettingsMadeBeforeTheWindowIsAttachedReachIt) {
  app->SetNeverSleep(true);
  app->SetRunInBackground(true);
  // Without a window the request is only remembered, and SDL's state is still untouched. SetWindow
  // then has to apply both settings.
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  app->SetWindow(backend.get());
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  EXPECT_FALSE(MinimizesOnFocusLoss());
}

// The global object made at load asks for both; the frame loop then goes on with the window
// unfocused.
TEST_F(DesktopSettingsFixture, TheGameAtLoadKeepsTheScreenAwakeAndRunsUnfocused) {
  app->SetWindow(backend.get());
  pf::MemoryPreferenceStore prefs;
  pf::FixedClock clock;
  pf::Engine engine(*backend, pf::Services{app.get(), &prefs, &clock, nullptr});
  engine.scenes().AddScene("Test", [](pf::Scene&) {});
  engine.scenes().LoadScene("Test");
  engine.scenes().ApplyPending();
  engine.OnBoot(&G::Initialize);
  auto& counter = engine.scenes().GetActiveScene().Create("Counter").AddComponent<Counter>();
  engine.Run(1);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  EXPECT_FALSE(MinimizesOnFocusLoss());

  // No real focus change is needed: the event is put in SDL's queue under the real window's id,
  // and the next Run takes it out like one from the system.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(backend->window());
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  // Counted after the event is queued but before it is handled, so a loop that paused on losing
  // the focus would fall short of three updates.
  const int before = counter.updates;
  engine.Run(3);
  EXPECT_EQ(counter.updates, before + 3);
}

}  // namespace
