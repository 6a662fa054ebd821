// The game's entry point: builds the engine, registers the scenes and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/DataManager.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#ifdef TAVIX_HAVE_WINDOW
#include "platform/sdl/SdlBackend.h"
#endif

namespace {

struct Options {
  int frames = -1;  // -1: until the game quits
  std::filesystem::path dataPath = std::filesystem::temp_directory_path() / "tavix";
  bool headless = false;
  std::filesystem::path screenshot;  // written after the last frame
  std::filesystem::path resources = "resources";
};

// An X server or a Wayland session; SDL_VIDEODRIVER (offscreen, dummy) needs neither.
bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || (session && std::string_view(session) == "wayland") ||
         set("SDL_VIDEODRIVER");
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--frames" && i + 1 < argc) o.frames = std::atoi(argv[++i]);
    else if (a == "--data" && i + 1 < argc) o.dataPath = argv[++i];
    else if (a == "--headless") o.headless = true;
    else if (a == "--screenshot" && i + 1 < argc) o.screenshot = argv[++i];
    else if (a == "--resources" && i + 1 < argc) o.resources = argv[++i];
    else if (a == "--help") {
      std::puts("usage: tavix [--headless] [--frames N] [--screenshot FILE.png] [--resources DIR] [--data DIR]");
      std::exit(0);
    }
  }
  return o;
}

// The boot scene loads the title scene, which carries the game state for the whole run.
void RegisterScenes(pf::SceneManager& scenes) {
  scenes.AddScene("BootScene", [&scenes](pf::Scene&) { scenes.LoadScene("TitleScene"); });
  scenes.AddScene("TitleScene", [&scenes](pf::Scene& scene) {
    auto& host = scene.Create("DataManager");
    host.AddComponent<DataManager>();
    scenes.DontDestroyOnLoad(host);
  });
}

}  // namespace

int main(int argc, char** argv) {
  Options options = Parse(argc, argv);
  std::filesystem::create_directories(options.dataPath);
  // Declared before the engine: the engine's teardown still stops sounds through it.
  std::unique_ptr<pf::Backend> backendHolder;
#ifdef TAVIX_HAVE_WINDOW
  pf::sdl::SdlBackend* window = nullptr;
  if (!options.headless) {
    if (!HasDisplay()) {
      std::fputs("tavix: no display found ($DISPLAY and $WAYLAND_DISPLAY are unset). Run it under a virtual X "
                 "server, e.g. `xvfb-run -a ./run.sh`, or pass --headless.\n",
                 stderr);
      return 2;
    }
    pf::sdl::SdlSettings settings;
    settings.resourceFolder = options.resources;
    try {
      auto sdl = std::make_unique<pf::sdl::SdlBackend>(settings);
      window = sdl.get();
      backendHolder = std::move(sdl);
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "tavix: %s. Run it under a virtual X server (`xvfb-run -a ./run.sh`) or pass --headless.\n",
                   e.what());
      return 2;
    }
    if (!options.screenshot.empty() && options.frames < 0) options.frames = 60;
  }
#else
  if (!options.headless) std::fputs("tavix: built without the window (TAVIX_WINDOW=OFF); running headless\n", stderr);
#endif
  if (!options.screenshot.empty() && !backendHolder) {
    std::fputs("tavix: --screenshot needs the window back end\n", stderr);
    return 2;
  }
  if (!backendHolder) backendHolder = std::make_unique<pf::HeadlessBackend>();
  pf::Backend& backend = *backendHolder;
  pf::FakeAppServices app;
  app.persistentDataPath = options.dataPath;
  pf::SystemClock clock;
  pf::FilePreferenceStore prefs(options.dataPath / "preferences.json");
  pf::Services services{&app, &prefs, &clock, nullptr};
  pf::Engine engine(backend, services, static_cast<std::uint64_t>(std::time(nullptr)));
  RegisterScenes(engine.scenes());
  engine.scenes().LoadScene("BootScene");
  engine.Run(options.frames);
#ifdef TAVIX_HAVE_WINDOW
  if (window && !options.screenshot.empty() && !window->SaveScreenshot(engine, options.screenshot)) return 1;
#endif
  std::printf("tavix: %lld frames, active scene '%s', game state %s\n",
              static_cast<long long>(engine.time().frameCount), engine.scenes().GetActiveScene().name().c_str(),
              DataManager::instance() ? "ready" : "missing");
  return DataManager::instance() ? 0 : 1;
}
