// The start-up chain of a returning player, from the title scene to the home scene, with the game
// data already on the device, against the local server on loopback: login, version check,
// server status, the load of the 27 tables, the player data and the home's first frames. The
// waits of the chain (fades, fixed pauses) pass on the engine's clock, frame by frame. Target: under
// 300 ms of wall time and of CPU time (the "wall_ms" and "cpu_ms" counters, printed at the end).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameScenes.h"
#include "core/CoreResources.h"
#include "core/Crypto.h"
#include "core/ExtensionMethods.h"
#include "home/HomeResources.h"
#include "localserver/LocalServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/services/CloudEvents.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/HeadlessWorld.h"
#include "server/ArchiveUnpacker.h"
#include "server/BalanceDataSetting.h"
#include "server/RemoteConfigController.h"
#include "server/ServerAPIController.h"
#include "server/ServerResources.h"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

// Used both to create the player and as the game's editor device id, so the login in the benchmark
// finds the player made in Setup. The two uses must stay equal.
constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

// A local server with a player who has names and a game state, the shipped tables on the
// device, and the settings file that points the game at the server.
struct Setup {
  // The order matters: the folder is emptied before the database is opened in it, the port is read
  // after Start, and CreatePlayer needs the finished url. The process id in the folder name keeps
  // two runs at the same time apart.
  Setup() {
    folder = fs::temp_directory_path() / ("tavix-startup-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    const fs::path archive = fs::path(TAVIX_BINARY_DIR) / "data" / "BALANCE_DATA.zip";
    localserver::LocalServer::Options options;
    options.dbPath = (folder / "bench.db").string();
    options.config = {{"archivePath", archive.string()}};
    server = std::make_unique<localserver::LocalServer>(options);
    server->Start();
    url = "http://127.0.0.1:" + std::to_string(server->Port());
    // If the unpacking fails, CreatePlayer is not called and ok stays false.
    ok = ArchiveUnpacker().Unpack(archive, folder / "data" / "TavixData").Ok() && CreatePlayer();
    std::ofstream(folder / "settings.json") << nlohmann::json{{"LocalServerUrl", url}}.dump();
  }
  // The server goes first because its database lies in the folder. The error_code overload keeps a
  // failed removal from throwing out of the destructor.
  ~Setup() {
    server.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Logs in as a guest, takes the session token from the reply and sends it as a header with the
  // three calls that fill in the player. They run in this order, and the chain stops at the first
  // one that gets no reply.
  bool CreatePlayer() {
    httplib::Client client(url);
    const nlohmann::json login = {
        {"loginType", "GUEST"}, {"deviceOS", "WINDOWS"}, {"loginUniqId", kDeviceId}, {"gsMigrationUserId", ""}};
    auto reply = client.Post("/v1/player/DeviceAuthenticationRequest", login.dump(), "application/json");
    if (!reply) return false;
    const auto token = nlohmann::json::parse(reply->body, nullptr, false)["data"]["sessionToken"];
    if (!token.is_string()) return false;
    const httplib::Headers session = {{"X-Session-Token", token.get<std::string>()}};
    const nlohmann::json init = {{"deviceUniqueIdentifier", kDeviceId}};
    return client.Post("/v1/player/INIT_PLAYER_DATA", session, init.dump(), "application/json") &&
           client.Post("/v1/player/SAVE_PLAYER_GENDER", session, httplib::Params{{"gender", "WOMAN"}}) &&
           client.Post("/v1/player/SAVE_PLAYER_NAME", session,
                       httplib::Params{{"playerName", "준석"}, {"sisterName", "민아"}});
  }

  fs::path folder;
  std::unique_ptr<localserver::LocalServer> server;
  std::string url;
  bool ok = false;
};

// Counts the CPU time of the whole process, all threads together, so it can exceed the wall time.
// For example, 1 s and 500,000,000 ns give 1.5.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Setup is static, so the server and player are made once and shared by all iterations, while each
// iteration builds a new world. Building and tearing down that world falls inside the measured
// time, as the clocks are read again only after the inner block closes.
void BM_TitleToHome(benchmark::State& state) {
  static Setup setup;
  if (!setup.ok) {
    state.SkipWithError("the local server, the player or the tables could not be set up");
    return;
  }
  double wallTotal = 0, cpuTotal = 0;
  for (auto _ : state) {
    const auto wallStart = Steady::now();
    const double cpuStart = CpuSeconds();
    bool reached = false;
    {
      pf::testing::HeadlessWorld world;
      world.app().persistentDataPath = setup.folder / "data";
      world.app().systemLanguage = "Korean";
      // Both preferences have to be there before the title scene loads, so that the chain starts
      // as for a returning player and not as a first run.
      Crypto::SetString(BalanceDataSetting::VersionKey, "1");
      Crypto::SetString("AUTO_LOGIN_TYPE", "DEVICE");
      // Completions are handed to the engine's queue, so the game's code runs them on the engine's
      // side and not on the thread that received the answer.
      const pf::MainPoster post = [e = &world.engine()](std::function<void()> fn) { e->Post(std::move(fn)); };
      auto curl = std::make_unique<pf::CurlHttpClient>(post);
      world.engine().services().http = curl.get();
      pf::DesktopRemoteConfig remoteConfig(setup.folder / "settings.json", post);
      pf::DesktopGameServices games(post);
      pf::PushMessaging push;
      pf::DynamicLinks links;
      CloudServices cloud;
      cloud.remoteConfig = &remoteConfig;
      cloud.push = &push;
      cloud.links = &links;
      cloud.gameServices = &games;
      cloud.editorDeviceId = kDeviceId;
      RegisterCoreResources(world.engine());
      RegisterServerResources(world.engine());
      RegisterHomeResources(world.engine());
      RegisterGameScenes(world.engine(), {cloud});
      world.scenes().LoadScene("TitleScene");
      // Without this limit a failed login would leave the loop waiting forever for a scene that
      // never comes.
      const auto giveUp = Steady::now() + std::chrono::seconds(10);
      while (!reached && Steady::now() < giveUp) {
        world.Frames(1);
        reached = world.scenes().GetActiveScene().name() == "mainScene";
        // Answers come from other threads: a frame's worth of waiting without spinning.
        if (!reached) std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      world.Frames(2);  // the home's first frames
      // The engine's pointer is cleared before the client is destroyed, so no frame can reach a
      // deleted client. The two frames after that let completions already queued run while the
      // services declared above still exist.
      world.engine().services().http = nullptr;
      curl.reset();
      world.Frames(2);
      // These are static and outlive the world; left as they are, the next iteration would start
      // with the previous one's server address and state.
      ServerAPIController::serverUrl.clear();
      RemoteConfigController::Clear();
      ExtensionMethods::_isAction = false;
    }
    // Tested after the block, so the cleanup has run in either case.
    if (!reached) {
      state.SkipWithError("the home scene was not reached");
      return;
    }
    wallTotal += std::chrono::duration<double>(Steady::now() - wallStart).count();
    cpuTotal += CpuSeconds() - cpuStart;
  }
  // An average per iteration: 2.5 s in total over 10 iterations gives 2.5 * 1000 / 10 = 250 ms.
  state.counters["wall_ms"] = benchmark::Counter(wallTotal * 1e3 / double(state.iterations()));
  state.counters["cpu_ms"] = benchmark::Counter(cpuTotal * 1e3 / double(state.iterations()));
}

// The fixed count keeps the library from choosing its own number of these long iterations.
BENCHMARK(BM_TitleToHome)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Picks the two counters out of the finished runs for the closing line, then passes the runs on
  // to the base class, which prints the usual table.
  struct Reporter : benchmark::ConsoleReporter {
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const auto& run : runs) {
        // A run that ended in SkipWithError has no counters to read, so both figures keep their 0.
        if (run.error_occurred) continue;
        if (auto it = run.counters.find("wall_ms"); it != run.counters.end()) wallMs = it->second;
        if (auto it = run.counters.find("cpu_ms"); it != run.counters.end()) cpuMs = it->second;
      }
      ConsoleReporter::ReportRuns(runs);
    }
    double wallMs = 0, cpuMs = 0;
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A wall time of 0 means that no run succeeded, and no line is printed. Both figures must be
  // below 300: 250 ms wall with 310 ms CPU gets the marker, and so does exactly 300. The marker is
  // the only effect, since the exit code stays 0.
  if (reporter.wallMs > 0) {
    const bool within = reporter.wallMs < 300 && reporter.cpuMs < 300;
    std::printf("title to home: %.1f ms wall, %.1f ms CPU (target under 300 ms each)%s\n", reporter.wallMs,
                reporter.cpuMs, within ? "" : "  <-- over the target");
  }
  benchmark::Shutdown();
  return 0;
}
