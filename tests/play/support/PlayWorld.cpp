/*
 * Plays the game without a screen against a test server of its own, and records or disturbs the
 * traffic between them. A Device owns the temporary folder, the server and the saved preferences,
 * so it can outlast several PlayWorlds and carry state from one run to the next. PlayWorld copies
 * the preferences in, Boot wires the services and loads the first scene, and Frame then drives the
 * engine and releases late answers. Requests go from the game through PlayTransport to the real
 * client, unless a scheduled fault answers in its place.
 */
#include "play/support/PlayWorld.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "app/GameScenes.h"
#include "core/CoreResources.h"
#include "core/Crypto.h"
#include "core/ExtensionMethods.h"
#include "core/G.h"
#include "core/SpriteManager.h"
#include "home/HomeResources.h"
#include "localserver/SqliteConnection.h"
#include "server/RemoteConfigController.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "server/ServerResources.h"

namespace play {

namespace {

constexpr const char* kEditorDeviceId = "0123456789abcdef0123456789abcdef";

// The server's day speeds at zero: a period's days pass in as few frames as the panels allow.
constexpr const char* kFastConfig =
    R"({"SCHEDULE_NORMAL_SPEED":0.0,"SCHEDULE_X2_SPEED":0.0,"SCHEDULE_X3_SPEED":0.0,)"
    R"("ADMOB_SHOWING_PERCENT":0,"ADD_MAIN_GOLD_WORK_BONUS_PERCENT":0,)"
    R"("SUBTRACT_MAIN_GOLD_LEARNING_BONUS_PERCENT":0,"ADD_ADVENTURE_GOLD_BONUS_PERCENT":0,)"
    R"("GAME_SCHEDULE_DROP":[],"ADVENTURE_SCREEN":[],"SUPPORT_EMAIL":"support@example.invalid"})";

// Keeps everything from "/v1/" on, query included: host:port/v1/a?b=1 gives /v1/a?b=1. A URL
// without that part comes back whole.
std::string PathOf(const std::string& url) {
  const auto v1 = url.find("/v1/");
  return v1 == std::string::npos ? url : url.substr(v1);
}

// The envelope of a server that failed inside: code 500 and no data.
std::string ErrorEnvelope(const std::string& path) {
  return R"({"code":500,"message":"Internal Server Error","originalUrl":")" + path +
         R"(","utcTimeString":"2024-01-31T12:00:00.000Z","utcTime":1706702400000})";
}

}  // namespace

const char* FaultName(FaultKind kind) {
  switch (kind) {
    case FaultKind::ErrorAnswer: return "error answer";
    case FaultKind::Dropped: return "dropped connection";
    case FaultKind::Late: return "late answer";
  }
  return "?";
}

// ---- the transport ----

void PlayTransport::Send(pf::HttpRequest request, Completion done) {
  // Numbers start at 1, so a fault scheduled under 1 hits the first request this transport sees.
  Sent record;
  record.number = static_cast<int>(sent.size()) + 1;
  record.path = PathOf(request.url);
  record.body = request.body;
  std::optional<Fault> fault;
  if (auto it = schedule.find(record.number); it != schedule.end()) fault = it->second;
  if (fault) record.fault = fault->kind;
  sent.push_back(record);
  // The callbacks carry an index and not a reference, because later sends append to the list and
  // may move its elements.
  const std::size_t index = sent.size() - 1;
  // Goes down again in Answer, so an answer held back as late still counts as in flight.
  ++inFlight_;

  // These two kinds never reach the inner client, so the server does not see the request. A
  // dropped connection is a default response; an error answer has HTTP status 200 and carries its
  // 500 in the body.
  if (fault && fault->kind != FaultKind::Late) {
    pf::HttpResponse response;
    if (fault->kind == FaultKind::ErrorAnswer) {
      response.status = 200;
      response.body = ErrorEnvelope(record.path);
    }
    // Posted and not called here, so the caller's completion does not run inside its own Send.
    engine_.Post([this, index, done = std::move(done), response]() mutable { Answer(index, done, response); });
    return;
  }
  const double late = fault ? fault->lateSeconds : 0;
  // Counts only requests handed to the inner client, whose replies Boot's poster counts in
  // answered. Faked answers touch neither number.
  ++sentOn_;
  inner_.Send(std::move(request), [this, index, late, done = std::move(done)](pf::HttpResponse response) mutable {
    if (late > 0) {
      // The delay starts when the real answer arrives, not at the send: 3 seconds late on an
      // answer arriving at 10.0 holds it until the first Poll at 13.0 or after. The server has
      // already handled the request by then.
      held_.push_back({engine_.time().realtimeSinceStartup + late, std::move(done), std::move(response), index});
      return;
    }
    Answer(index, done, std::move(response));
  });
}

// The single exit for real, faked and late answers. The record is filled and the observer called
// before the completion, which takes the response by move and may send further requests.
void PlayTransport::Answer(std::size_t index, Completion& done, pf::HttpResponse response) {
  --inFlight_;
  sent[index].answer = response.body;
  if (observer) observer(sent[index], response);
  done(std::move(response));
}

void PlayTransport::Poll() {
  const double now = engine_.time().realtimeSinceStartup;
  // The index stays put after an erase because the next entry slides into its place. With now at 7
  // and entries due at 5, 9 and 6, the first goes, 9 is passed over, and 6 goes.
  for (std::size_t i = 0; i < held_.size();) {
    if (held_[i].at > now) {
      ++i;
      continue;
    }
    // Taken out of the list before it is answered, so the completion never runs while its entry is
    // still held.
    Held h = std::move(held_[i]);
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
    Answer(h.index, h.done, std::move(h.response));
  }
}

int PlayTransport::Count(std::string_view path) const {
  int n = 0;
  // The match is exact, so a path recorded with a query string counts only when asked for with
  // that query.
  for (const auto& s : sent) n += s.path == path;
  return n;
}

// ---- the storage ----

// The count goes down once the game's callback (which posts to the main queue) has run.
void PlayStorage::GetMetadata(const std::string& objectName, MetadataDone done) {
  // Raised before the call, so even an immediate answer finds itself counted.
  ++pending_;
  inner_.GetMetadata(objectName, [this, done = std::move(done)](pf::StorageMetadataResult result) {
    done(std::move(result));
    --pending_;
  });
}

void PlayStorage::GetFile(const std::string& objectName, std::filesystem::path destination, Progress progress,
                          DownloadDone done) {
  ++pending_;
  inner_.GetFile(objectName, std::move(destination), std::move(progress),
                 [this, done = std::move(done)](pf::StorageDownloadResult result) {
                   done(std::move(result));
                   --pending_;
                 });
}

// ---- the device ----

Device::Device() {
  static std::atomic<int> devices{0};
  // The process id separates test processes running side by side, and the counter separates
  // devices within one. A leftover folder of the same name is emptied first.
  folder_ = fs::temp_directory_path() / ("tavix-play-" + std::to_string(::getpid()) + "-" + std::to_string(++devices));
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "data");
  // The archive this build asks the storage for (a development build has its own).
  const fs::path archive = fs::path(TAVIX_BINARY_DIR) / "data" / ServerManager::ArchiveObjectName();
  server_ = std::make_unique<localserver::test::TestServer>(
      localserver::test::Setup::Config(
          {{"archivePath", archive.string()}, {"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}}));
  localserver::SqliteConnection db(server_->DbPath().string());
  // The config is pasted between single quotes in the SQL, so it must not contain a single quote
  // itself.
  db.Execute(std::string("INSERT OR REPLACE INTO server_document (key, value) VALUES ('GAME_CONFIG', '") +
             kFastConfig + "')");
  // Written after the server exists because the address needs its port; Boot hands this file to
  // the remote config.
  std::ofstream(folder_ / "settings.json") << R"({"LocalServerUrl":")" << ServerUrl() << "\"}";
}

Device::~Device() {
  // The database reader closes before the server goes, and the folder is removed last. The error
  // code keeps a failed removal from throwing out of the destructor.
  reader_.reset();
  server_.reset();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string Device::ServerUrl() const { return ServerAPIController::LocalServerUrl(server_->Port()); }

std::optional<nlohmann::json> Device::StoredState() const {
  // Opened on first use and kept for later calls.
  if (!reader_) reader_ = std::make_unique<localserver::SqliteConnection>(server_->DbPath().string());
  auto s = reader_->Prepare(
      "SELECT s.age, s.year, s.month, s.day, s.gold, s.cloth, s.point, s.cash, s.player_stat, s.player_data,"
      " s.player_class, s.player_travelill, s.battle_data, s.main_event_data, p.player_name, p.sister_name"
      " FROM player_state s JOIN player p ON p.id = s.player_id");
  // No player with a state yet gives nullopt. Only the first row is read, so the result assumes
  // one player per device.
  if (!s.Step()) return std::nullopt;
  // Text that is not valid JSON becomes a discarded value instead of an exception.
  auto parsed = [&](int column) { return nlohmann::json::parse(s.ColumnText(column), nullptr, false); };
  // Column numbers follow the order of the SELECT, so a column added in its middle shifts all
  // those after it.
  nlohmann::json state = {{"AGE", s.ColumnInt(0)},       {"YEAR", s.ColumnInt(1)},  {"MONTH", s.ColumnInt(2)},
                          {"DAY", s.ColumnInt(3)},       {"GOLD", s.ColumnInt(4)},  {"CLOTH", s.ColumnInt(5)},
                          {"POINT", s.ColumnInt(6)},     {"CASH", s.ColumnInt(7)},
                          {"jsonStatString", parsed(8)}, {"jsonDataString", parsed(9)},
                          {"jsonClassString", parsed(10)}, {"jsonTravelString", parsed(11)},
                          {"jsonBattleDataString", parsed(12)}, {"jsonMainEventDataString", parsed(13)}};
  state["PLAYER_NAME"] = s.ColumnIsNull(14) ? "" : s.ColumnText(14);
  state["SISTER_NAME"] = s.ColumnIsNull(15) ? "" : s.ColumnText(15);
  return state;
}

// ---- the game on it ----

PlayWorld::PlayWorld(Device& device, std::uint64_t seed) : device_(device) {
  // This flag is static and outlives a world, so it is reset on both entry and exit.
  ExtensionMethods::_isAction = false;
  world_ = std::make_unique<pf::testing::HeadlessWorld>(seed);
  for (const auto& [key, value] : device_.prefs) world_->prefs().Set(key, value);
  auto& app = world_->app();
  app.persistentDataPath = device_.Folder() / "data";
  app.systemLanguage = "English";
  app.grantedPermissions = {"android.permission.READ_EXTERNAL_STORAGE"};
  pf::Engine& engine = world_->engine();
  SpriteManager::AddPlaceholderAtlases(engine.resources());  // as the app does
  RegisterCoreResources(engine);
  RegisterServerResources(engine);
  RegisterHomeResources(engine);
  world_->scenes().AddScene("PlayOver", [](pf::Scene&) {});
}

PlayWorld::~PlayWorld() {
  // What the phone keeps of this run.
  device_.prefs.clear();
  // The old map was cleared first, so a key the game deleted during the run does not come back in
  // the next one.
  for (const auto& [key, value] : world_->prefs().All()) device_.prefs[key] = value;
  // Transfers still running are cancelled and answered, then the scenes go before the services.
  world_->engine().services().http = nullptr;
  // The client goes before the transport because its last callbacks still use the transport. The
  // frames that follow run what was queued; they bypass Poll, so late answers still held are
  // dropped with the transport.
  curl_.reset();
  world_->Frames(2);
  world_->scenes().LoadScene("PlayOver");
  world_->Frames(1);
  transport_.reset();
  ServerAPIController::serverUrl.clear();
  RemoteConfigController::Clear();
  ExtensionMethods::_isAction = false;
}

void PlayWorld::Boot() {
  pf::Engine& engine = world_->engine();
  const pf::MainPoster post = [e = &engine](std::function<void()> fn) { e->Post(std::move(fn)); };
  // The client's replies are counted as they are queued, so the player can wait for them.
  const pf::MainPoster postReply = [e = &engine, this](std::function<void()> fn) {
    // Queued first, then counted, so whoever sees the higher count knows the reply is already in
    // the queue.
    e->Post(std::move(fn));
    ++transport_->answered;
  };
  // The poster looks up transport_ only when a reply comes, which lets the client be built first
  // and the transport wrap it.
  curl_ = std::make_unique<pf::CurlHttpClient>(postReply);
  transport_ = std::make_unique<PlayTransport>(*curl_, engine);
  engine.services().http = transport_.get();
  config_ = std::make_unique<pf::DesktopRemoteConfig>(device_.Folder() / "settings.json", post);
  storage_ = std::make_unique<PlayStorage>(device_.ServerUrl() + "/storage");
  games_ = std::make_unique<pf::DesktopGameServices>(post);
  CloudServices cloud;
  cloud.remoteConfig = config_.get();
  cloud.storage = storage_.get();
  cloud.push = &push_;
  cloud.links = &links_;
  cloud.gameServices = games_.get();
  std::string storeError;
  store_ = std::make_unique<pf::FakePurchaseStore>(
      pf::FakePurchaseStore::LoadProducts(fs::path(TAVIX_SOURCE_DIR) / "data/store/products.json", storeError),
      [] { return ServerAPIController::StoreOrder(); });
  // A product list that fails to load stops the boot before any scene is registered.
  if (!storeError.empty()) throw std::runtime_error(storeError);
  cloud.store = store_.get();
  cloud.editorDeviceId = kEditorDeviceId;
  RegisterGameScenes(engine, {cloud});
  world_->scenes().LoadScene("BootScene");
  world_->Frames(1);
}

void PlayWorld::Frame() {
  world_->Frames(1);
  // Late answers are released after the engine's frame. The check allows frames before Boot, when
  // there is no transport.
  if (transport_) transport_->Poll();
}

}  // namespace play
