// The game's entry point: builds the engine, registers the scenes and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/TitleFlow.h"
#include "core/CameraSafeArea.h"
#include "core/CorePopups.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/G.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "home/MainManager.h"
#include "platform/Camera.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopAppServices.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "server/LocalizingTexts.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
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
  std::string server;  // the game server's base address, e.g. http://127.0.0.1:8080
  std::filesystem::path archive = TAVIX_DEFAULT_ARCHIVE;
};

#ifdef TAVIX_HAVE_WINDOW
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
#endif

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--frames" && i + 1 < argc) o.frames = std::atoi(argv[++i]);
    else if (a == "--data" && i + 1 < argc) o.dataPath = argv[++i];
    else if (a == "--headless") o.headless = true;
    else if (a == "--screenshot" && i + 1 < argc) o.screenshot = argv[++i];
    else if (a == "--resources" && i + 1 < argc) o.resources = argv[++i];
    else if (a == "--server" && i + 1 < argc) o.server = argv[++i];
    else if (a == "--archive" && i + 1 < argc) o.archive = argv[++i];
    else if (a == "--help") {
      std::puts("usage: tavix [--headless] [--frames N] [--screenshot FILE.png] [--resources DIR] [--data DIR]\n"
                "             [--server URL] [--archive BALANCE_DATA.zip]");
      std::exit(0);
    }
  }
  return o;
}

const char* const kWeekdays[7] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The boot scene loads the title scene, which carries the game state, the sound and the server
// client for the whole run.
void RegisterScenes(pf::SceneManager& scenes, const Options& options) {
  scenes.AddScene("BootScene", [&scenes](pf::Scene&) { scenes.LoadScene("TitleScene"); });
  scenes.AddScene("TitleScene", [&scenes, &options](pf::Scene& scene) {
    auto& host = scene.Create("DataManager");
    auto& game = host.AddComponent<DataManager>();
    for (int i = 0; i < 7; ++i) game.Dw_name[i] = kWeekdays[i];
    for (int i = 0; i < 12; ++i) game.Md_name[i] = kMonths[i];
    game.LocalizingDictionary = gamedata::DefaultLocalizingTexts("kr");
    scenes.DontDestroyOnLoad(host);
    scene.Create("MainManager").AddComponent<MainManager>();

    auto& camera = scene.Create("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<pf::Camera>();
    camera.AddComponent<CameraSafeArea>();
    SoundManager::CreateHost(scene);
    SpriteManager::Create(scene);

    ServerManager& server = *ServerManager::Instance();
    server.localizingLanguage = "kr";
    if (!options.server.empty()) ServerAPIController::SetBaseUrl(options.server);

    auto& canvas = scene.Create("Canvas");
    canvas.tag = "Canvas";
    canvas.AddComponent<pf::Canvas>();
    TitleFlow::Build(canvas).shippedArchive = options.archive;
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
  pf::DesktopAppServices app(options.dataPath);
  pf::SystemClock clock;
  pf::FilePreferenceStore prefs(options.dataPath / "preferences.json");
  Crypto::SetStore(&prefs);
  pf::Services services{&app, &prefs, &clock, nullptr};
  pf::Engine engine(backend, services, static_cast<std::uint64_t>(std::time(nullptr)));
  // Completions come back through the engine's main queue; the client goes before the engine.
  auto http = std::make_unique<pf::CurlHttpClient>([&engine](std::function<void()> fn) { engine.Post(std::move(fn)); });
  engine.services().http = http.get();
  engine.SetWorkerThreads(2);
  engine.OnBoot(&G::Initialize);
  RegisterCorePopups(engine.resources());
  RegisterScenes(engine.scenes(), options);
  engine.scenes().LoadScene("BootScene");
  engine.Run(options.frames);
#ifdef TAVIX_HAVE_WINDOW
  if (window && !options.screenshot.empty() && !window->SaveScreenshot(engine, options.screenshot)) return 1;
#endif
  DataManager* state = DataManager::instance();
  std::printf("tavix: %lld frames, active scene '%s', game data %s (%zu items, %zu schedules, %zu texts)\n",
              static_cast<long long>(engine.time().frameCount), engine.scenes().GetActiveScene().name().c_str(),
              state && state->MaxAbilityCount > 0 ? "loaded" : "not loaded",
              state ? state->serverBaseItemClasses.size() : 0, state ? state->BalanceScheduleDatas.size() : 0,
              state ? state->LocalizingDictionary.size() : 0);
  engine.SetWorkerThreads(0);
  engine.services().http = nullptr;
  http.reset();
  return state ? 0 : 1;
}
