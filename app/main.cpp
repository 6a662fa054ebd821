// The game's entry point: builds the engine, registers each folder's resources and the scenes,
// and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "adventure/MapManager.h"
#include "app/GameScenes.h"
#include "core/CoreResources.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/G.h"
#include "core/SpriteManager.h"
#include "home/HomeResources.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopAppServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "platform/services/CloudEvents.h"
#include "platform/services/DeviceId.h"
#include "platform/services/GameServices.h"
#include "platform/services/HttpCloudStorage.h"
#include "platform/services/LogAnalytics.h"
#include "platform/services/PurchaseStore.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/SettingsFile.h"
#include "server/ServerAPIController.h"
#include "server/ServerResources.h"
#ifdef TAVIX_HAVE_WINDOW
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlScreenCapture.h"
#endif

namespace {

struct Options {
  int frames = -1;  // -1: until the game quits
  std::filesystem::path dataPath = std::filesystem::temp_directory_path() / "tavix";
  bool headless = false;
  std::filesystem::path screenshot;  // written after the last frame
  std::filesystem::path resources = "resources";
  // The desktop's stand-in of the cloud console and the build settings (JSON): the four server
  // addresses, "StorageBucketUrl", "EditorDeviceId", the store's product list
  // "StoreProductsPath" (default "data/store/products.json") and an optional "PushToken"; empty:
  // "settings.json" in the data folder.
  std::filesystem::path settings;
  std::string link;      // an invitation link the game receives at start
  bool offline = false;  // report no network connection, to try the offline dialogs
  bool mapTool = false;  // the development build opens the map test tool instead of the game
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
    else if (a == "--settings" && i + 1 < argc) o.settings = argv[++i];
    else if (a == "--link" && i + 1 < argc) o.link = argv[++i];
    else if (a == "--offline") o.offline = true;
    else if (a == "--map-tool" && ExtensionMethods::IsDev) o.mapTool = true;
    else if (a == "--help") {
      std::printf(
          "usage: tavix [--headless] [--frames N] [--screenshot FILE.png] [--resources DIR] [--data DIR]\n"
          "             [--settings FILE.json] [--link URL] [--offline]%s\n",
          ExtensionMethods::IsDev ? " [--map-tool]" : "");
      std::exit(0);
    }
  }
  if (o.settings.empty()) o.settings = o.dataPath / "settings.json";
  return o;
}

void Warn(const std::string& text) { pf::debuglog::Write(pf::LogLevel::Warning, "tavix: " + text); }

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
      std::fputs(
          "tavix: no display found ($DISPLAY and $WAYLAND_DISPLAY are unset). Run it under a virtual X "
          "server, e.g. `xvfb-run -a ./run.sh`, or pass --headless.\n",
          stderr);
      return 2;
    }
    pf::sdl::SdlSettings settings;
    settings.resourceFolder = options.resources;
    // As large as the screen holds, or as the player left it last time.
    settings.width = settings.height = 0;
    settings.sizeFile = options.dataPath / "window-size";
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
  app.SetOffline(options.offline);
#ifdef TAVIX_HAVE_WINDOW
  app.SetWindow(window);
#endif
  pf::SystemClock clock;
  pf::FilePreferenceStore prefs(options.dataPath / "preferences.json");
  Crypto::SetStore(&prefs);
  pf::Services services{&app, &prefs, &clock, nullptr};
  pf::Engine engine(backend, services, static_cast<std::uint64_t>(std::time(nullptr)));
  // Completions come back through the engine's main queue; the client goes before the engine.
  auto http = std::make_unique<pf::CurlHttpClient>([&engine](std::function<void()> fn) { engine.Post(std::move(fn)); });
  engine.services().http = http.get();
  pf::LogAnalytics analytics;
  engine.services().analytics = &analytics;
#ifdef TAVIX_HAVE_WINDOW
  std::unique_ptr<pf::sdl::SdlScreenCapture> capture;
  if (window) {
    capture = std::make_unique<pf::sdl::SdlScreenCapture>(*window, engine);
    engine.services().capture = capture.get();
  }
#endif

  // The cloud and platform services, declared after the engine so they go before it.
  const pf::MainPoster post = [&engine](std::function<void()> fn) { engine.Post(std::move(fn)); };
  const pf::SettingsFile settings = pf::SettingsFile::Load(options.settings);
  if (!settings.Ok()) Warn(settings.Error());
  pf::DesktopRemoteConfig remoteConfig(options.settings, post);
  const std::string bucket = settings.Text("StorageBucketUrl").value_or("");
  if (bucket.empty() && settings.Ok()) Warn(options.settings.string() + " has no \"StorageBucketUrl\"");
  pf::HttpCloudStorage storage(bucket);
  pf::PushMessaging push;
  pf::DynamicLinks links;
  pf::DesktopGameServices gameServices(post);
  // The desktop's store: its list from the data folder, its purchases paid by the local server's
  // store stand-in at the game server's address.
  std::string storeError;
  pf::FakePurchaseStore store(
      pf::FakePurchaseStore::LoadProducts(settings.Text("StoreProductsPath").value_or("data/store/products.json"),
                                          storeError),
      [] { return ServerAPIController::StoreOrder(); });
  if (!storeError.empty()) Warn(storeError + "; nothing can be bought for real money");
  CloudServices cloud{&remoteConfig, &storage, &push, &links, &gameServices, &store, std::nullopt};
  std::string editorIdError;
  cloud.editorDeviceId = pf::DeviceId::EditorId(settings, editorIdError);
  if (!cloud.editorDeviceId) Warn(editorIdError + "; the device login uses this machine's id");
  // Held until the server client listens, as the phone's services keep them.
  if (auto token = settings.Text("PushToken")) push.TokenReceived.Raise({*token});
  if (!options.link.empty()) links.DynamicLinkReceived.Raise({options.link});

  engine.SetWorkerThreads(2);
  engine.OnBoot(&G::Initialize);
  SpriteManager::AddPlaceholderAtlases(engine.resources());
  RegisterCoreResources(engine);
  RegisterServerResources(engine);
  RegisterHomeResources(engine);
  RegisterGameScenes(engine, {cloud});
  engine.scenes().LoadScene(options.mapTool ? MapManager::kMenuScene : std::string_view("BootScene"));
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
  engine.services().analytics = nullptr;
  http.reset();
  return state || options.mapTool ? 0 : 1;
}
