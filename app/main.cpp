// The game's entry point: builds the engine, registers the scenes and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/DataManager.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"

namespace {

struct Options {
  int frames = -1;  // -1: until the game quits
  std::filesystem::path dataPath = std::filesystem::temp_directory_path() / "tavix";
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--frames" && i + 1 < argc) o.frames = std::atoi(argv[++i]);
    else if (a == "--data" && i + 1 < argc) o.dataPath = argv[++i];
    else if (a == "--help") {
      std::puts("usage: tavix [--frames N] [--data DIR]");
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
  pf::HeadlessBackend backend;
  pf::FakeAppServices app;
  app.persistentDataPath = options.dataPath;
  pf::SystemClock clock;
  pf::FilePreferenceStore prefs(options.dataPath / "preferences.json");
  pf::Services services{&app, &prefs, &clock, nullptr};
  pf::Engine engine(backend, services, static_cast<std::uint64_t>(std::time(nullptr)));
  RegisterScenes(engine.scenes());
  engine.scenes().LoadScene("BootScene");
  engine.Run(options.frames);
  std::printf("tavix: %lld frames, active scene '%s', game state %s\n",
              static_cast<long long>(engine.time().frameCount), engine.scenes().GetActiveScene().name().c_str(),
              DataManager::instance() ? "ready" : "missing");
  return DataManager::instance() ? 0 : 1;
}
