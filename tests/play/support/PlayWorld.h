#pragma once
// One player's phone against the local server, headless: the device (its data folder, its
// stored preferences and the server's database) outlives the game on it, so the game can be
// closed and started again on the same state. The game reaches the server through a transport
// that records every request, can make one fail or arrive late on a schedule, and tells the
// play when a request has been answered.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/Http.h"
#include "platform/services/CloudEvents.h"
#include "platform/services/GameServices.h"
#include "platform/services/HttpCloudStorage.h"
#include "platform/services/PurchaseStore.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/HeadlessWorld.h"

namespace play {

namespace fs = std::filesystem;

// What a scheduled fault does to one request.
enum class FaultKind {
  ErrorAnswer,  // the server answers with an error envelope
  Dropped,      // the connection drops: no answer at all
  Late,         // the real answer, held back for some game seconds
};
const char* FaultName(FaultKind kind);

struct Fault {
  FaultKind kind;
  double lateSeconds = 0;  // for Late
};

// Forwards to the real client. Each request is numbered from 1 in the order sent; a fault
// scheduled for a number is applied to that request only.
class PlayTransport : public pf::HttpClient {
 public:
  struct Sent {
    int number = 0;
    std::string path;  // "/v1/player/SAVE_PLAYER_DATA"
    std::string body;
    std::optional<FaultKind> fault;
    std::string answer;  // the body the game was given
  };
  // Called on the main thread with the request and its answer, before the game sees it.
  using Observer = std::function<void(const Sent&, const pf::HttpResponse&)>;

  PlayTransport(pf::HttpClient& inner, pf::Engine& engine) : inner_(inner), engine_(engine) {}
  void Send(pf::HttpRequest request, Completion done) override;
  // Late answers whose time has come are handed on; called once a frame.
  void Poll();

  int InFlight() const { return inFlight_; }
  // Answers sent on to the server whose reply has not reached the main queue yet.
  bool AnswersOnTheWay() const { return answered.load() < sentOn_; }
  // Counted by the client's poster once a reply is queued for the main thread.
  std::atomic<int> answered{0};
  int Count(std::string_view path) const;

  std::vector<Sent> sent;
  std::map<int, Fault> schedule;  // request number to its fault
  Observer observer;

 private:
  struct Held {
    double at;
    Completion done;
    pf::HttpResponse response;
    std::size_t index;
  };
  void Answer(std::size_t index, Completion& done, pf::HttpResponse response);
  pf::HttpClient& inner_;
  pf::Engine& engine_;
  int inFlight_ = 0;
  int sentOn_ = 0;
  std::vector<Held> held_;
};

// The storage the archive comes from, counting the requests whose answer has not been handed to
// the game yet: the player waits for them as for the server's, so a slow machine plays the same.
class PlayStorage : public pf::CloudStorage {
 public:
  explicit PlayStorage(std::string bucketUrl) : inner_(std::move(bucketUrl)) {}
  void GetMetadata(const std::string& objectName, MetadataDone done) override;
  void GetFile(const std::string& objectName, std::filesystem::path destination, Progress progress,
               DownloadDone done) override;
  bool AnswersOnTheWay() const { return pending_.load() > 0; }

 private:
  std::atomic<int> pending_{0};
  pf::HttpCloudStorage inner_;  // last: its thread ends before the count goes
};

// The phone and the server: what survives a restart of the game.
class Device {
 public:
  Device();
  ~Device();
  localserver::test::TestServer& Server() { return *server_; }
  const fs::path& Folder() const { return folder_; }
  std::string ServerUrl() const;
  // The rows the server keeps of the one player on it (empty before the first login).
  std::optional<nlohmann::json> StoredState() const;
  std::map<std::string, std::string, std::less<>> prefs;  // the phone's preference store

 private:
  fs::path folder_;
  std::unique_ptr<localserver::test::TestServer> server_;
  // Kept for the checks after every save: opening the file reads its schema again.
  mutable std::unique_ptr<localserver::SqliteConnection> reader_;
};

// The game running on the device.
class PlayWorld {
 public:
  PlayWorld(Device& device, std::uint64_t seed);
  ~PlayWorld();

  // Loads the boot scene, as the phone opens the app.
  void Boot();
  // One frame, with the answers of the server that came meanwhile.
  void Frame();

  pf::testing::HeadlessWorld& world() { return *world_; }
  PlayTransport& transport() { return *transport_; }
  // A reply of the server or the storage is on its way to the main queue.
  bool AnswersOnTheWay() const { return transport_->AnswersOnTheWay() || storage_->AnswersOnTheWay(); }
  Device& device() { return device_; }

 private:
  Device& device_;
  std::unique_ptr<pf::testing::HeadlessWorld> world_;
  // Declared after the world, so they go first.
  std::unique_ptr<pf::CurlHttpClient> curl_;
  std::unique_ptr<PlayTransport> transport_;
  std::unique_ptr<pf::DesktopRemoteConfig> config_;
  std::unique_ptr<PlayStorage> storage_;
  std::unique_ptr<pf::DesktopGameServices> games_;
  pf::PushMessaging push_;
  pf::DynamicLinks links_;
  std::unique_ptr<pf::FakePurchaseStore> store_;  // the desktop's store, as the app has it
};

}  // namespace play
