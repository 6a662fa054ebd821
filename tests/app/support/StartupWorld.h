#pragma once
// The game's start-up as a player's device runs it, headless, against the local server on
// loopback: the game's scenes and resources, the platform's desktop services (the remote
// configuration from a settings file, the cloud storage on the server's storage route, a
// signed-out platform account) and a transport that records what the game sends and can make
// requests fail. Each test gets its own data folder, preferences and server database.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameScenes.h"
#include "core/CommonPopupScript.h"
#include "core/CoreResources.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "home/HomeResources.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/services/CloudEvents.h"
#include "platform/services/CloudStorage.h"
#include "platform/services/GameServices.h"
#include "platform/services/HttpCloudStorage.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/HeadlessWorld.h"
#include "server/BalanceDataSetting.h"
#include "server/RemoteConfigController.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "server/ServerResources.h"

namespace startup::test {

namespace fs = std::filesystem;

// Under the name this build downloads (a development build has its own).
inline const fs::path kShippedArchive = fs::path(TAVIX_BINARY_DIR) / "data" / ServerManager::ArchiveObjectName();
inline constexpr const char* kEditorDeviceId = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kPermission = "android.permission.READ_EXTERNAL_STORAGE";

// Forwards to the real client; records each request when it is sent (game time, on the main
// thread) and fails the first requests of a path as a dropped connection would.
class Transport : public pf::HttpClient {
 public:
  struct Sent {
    std::string path;  // "/v1/player/DeviceAuthenticationRequest"
    std::string body;
    double at = 0;  // real time of the game, in seconds
  };
  Transport(pf::HttpClient& inner, pf::Engine& engine) : inner_(inner), engine_(engine) {}

  void Send(pf::HttpRequest request, Completion done) override {
    const auto v1 = request.url.find("/v1/");
    const std::string path = v1 == std::string::npos ? request.url : request.url.substr(v1);
    sent.push_back({path, request.body, engine_.time().realtimeSinceStartup});
    if (auto failing = failures.find(path); failing != failures.end() && failing->second > 0) {
      --failing->second;
      engine_.Post([done = std::move(done)] { done(pf::HttpResponse{}); });
      return;
    }
    inner_.Send(std::move(request), std::move(done));
  }
  int Count(std::string_view path) const {
    int n = 0;
    for (const auto& s : sent) n += s.path == path;
    return n;
  }
  std::vector<const Sent*> Of(std::string_view path) const {
    std::vector<const Sent*> out;
    for (const auto& s : sent)
      if (s.path == path) out.push_back(&s);
    return out;
  }

  std::vector<Sent> sent;
  std::map<std::string, int, std::less<>> failures;  // path to how many of its next sends fail

 private:
  pf::HttpClient& inner_;
  pf::Engine& engine_;
};

inline constexpr const char* kLogin = "/v1/player/DeviceAuthenticationRequest";
inline constexpr const char* kVersion = "/v1/server/GET_VERSION_DATA";
inline constexpr const char* kStatus = "/v1/server/GET_SERVER_STATUS";

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    // A parameterised test's name holds a slash ("Name/0"): the folder stays one level deep, so
    // the tear-down removes all of it.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    folder = fs::temp_directory_path() / ("tavix-startup-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    ExtensionMethods::_isAction = false;
    world.app().persistentDataPath = folder / "data";
    world.app().systemLanguage = "English";
    world.app().grantedPermissions = {kPermission};
    RegisterCoreResources(world.engine());
    RegisterServerResources(world.engine());
    RegisterHomeResources(world.engine());
    world.scenes().AddScene("Empty", [](pf::Scene&) {});
  }
  ~StartupTest() override {
    ServerAPIController::serverUrl.clear();
    RemoteConfigController::Clear();
    ExtensionMethods::_isAction = false;
    DataManager::InviteUserId.clear();
  }
  void TearDown() override {
    // Transfers still running are cancelled and their answers delivered, so every request's
    // task ends before the world does; then the world's objects go before the services.
    world.engine().services().http = nullptr;
    curl.reset();
    storage.reset();
    if (fakeStorage) fakeStorage->RunPending();
    world.Frames(10);
    world.scenes().LoadScene("Empty");
    world.Frames(1);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // The local server with these settings (the shipped archive unless told otherwise).
  void StartServer(std::map<std::string, std::string> config = {}) {
    config.try_emplace("archivePath", kShippedArchive.string());
    local = std::make_unique<localserver::test::TestServer>(localserver::test::Setup::Config(std::move(config)));
  }
  std::string ServerUrl() const { return ServerAPIController::LocalServerUrl(local->Port()); }
  void WriteSettings(const nlohmann::json& settings) { std::ofstream(SettingsPath()) << settings.dump(); }
  fs::path SettingsPath() const { return folder / "settings.json"; }

  // The game's scenes over the desktop services; LocalServerUrl names the local server unless
  // the test wrote a settings file of its own.
  void Boot(std::string_view firstScene = "TitleScene") {
    ASSERT_TRUE(fs::exists(kShippedArchive)) << kShippedArchive << " is missing: build the game_data target";
    if (writeSettings && !fs::exists(SettingsPath()) && local) WriteSettings({{"LocalServerUrl", ServerUrl()}});
    const pf::MainPoster post = [e = &world.engine()](std::function<void()> fn) { e->Post(std::move(fn)); };
    curl = std::make_unique<pf::CurlHttpClient>(post);
    transport = std::make_unique<Transport>(*curl, world.engine());
    transport->failures = failures;
    world.engine().services().http = transport.get();
    desktopConfig = std::make_unique<pf::DesktopRemoteConfig>(SettingsPath(), post);
    if (!storage && local) storage = std::make_unique<pf::HttpCloudStorage>(ServerUrl() + "/storage");
    desktopGames = std::make_unique<pf::DesktopGameServices>(post);
    CloudServices cloud;
    cloud.remoteConfig = fakeConfig ? static_cast<pf::RemoteConfig*>(fakeConfig.get()) : desktopConfig.get();
    cloud.storage = fakeStorage ? static_cast<pf::CloudStorage*>(fakeStorage.get()) : storage.get();
    cloud.push = &push;
    cloud.links = &links;
    cloud.gameServices = desktopGames.get();
    cloud.editorDeviceId = kEditorDeviceId;
    RegisterGameScenes(world.engine(), {cloud});
    world.scenes().LoadScene(firstScene);
    world.Frames(1);
  }

  // Frames until `done`, bounded by wall time: the transfers run on real sockets.
  bool Pump(const std::function<bool()>& done, double wallSeconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world.Frames(1);
      if (fakeConfig) fakeConfig->Deliver();
      if (fakeStorage && !holdStorage) fakeStorage->RunPending();
      if (onFrame) onFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  // Frames for `seconds` of game time while answers keep arriving.
  void PumpFor(double seconds) {
    const double until = world.engine().time().realtimeSinceStartup + seconds;
    Pump([&] { return world.engine().time().realtimeSinceStartup >= until; }, 60);
  }

  ServerManager& Server() { return *ServerManager::Instance(); }
  DataManager* State() { return DataManager::instance(); }
  // The game data is in the game state and the loader has handed over to the player data.
  bool Loaded() {
    DataManager* dm = State();
    auto* server = pf::FindFirst<ServerManager>();
    return dm && dm->MaxAbilityCount == 2000 && server && !server->balanceDataSetting().IsLoading();
  }
  std::vector<CommonPopupScript*> Dialogs() { return pf::FindAll<CommonPopupScript>(); }
  std::optional<std::string> DialogMessage() {
    auto dialogs = Dialogs();
    if (dialogs.empty()) return std::nullopt;
    return dialogs.back()->message->text();
  }
  fs::path DataFolder() const { return folder / "data" / "TavixData"; }
  std::string StoredVersion() { return Crypto::GetString(BalanceDataSetting::VersionKey, "(none)"); }
  bool ButtonShown(const pf::Ref<pf::Button>& button) { return button && button->gameObject().activeInHierarchy(); }

  fs::path folder;
  std::unique_ptr<localserver::test::TestServer> local;
  pf::testing::HeadlessWorld world;
  // Declared after the world, so they go first.
  std::unique_ptr<pf::CurlHttpClient> curl;
  std::unique_ptr<Transport> transport;
  std::unique_ptr<pf::DesktopRemoteConfig> desktopConfig;
  std::unique_ptr<pf::FakeRemoteConfig> fakeConfig;
  std::unique_ptr<pf::HttpCloudStorage> storage;
  std::unique_ptr<pf::FakeCloudStorage> fakeStorage;
  std::unique_ptr<pf::DesktopGameServices> desktopGames;
  pf::PushMessaging push;
  pf::DynamicLinks links;
  std::function<void()> onFrame;
  // The fake storage's answers are held back (a storage that never answers).
  bool holdStorage = false;
  // Boot writes a settings file naming the local server unless there is one or this is off.
  bool writeSettings = true;
  // Given to the transport at Boot: path to how many of its first sends fail.
  std::map<std::string, int, std::less<>> failures;
};

}  // namespace startup::test
