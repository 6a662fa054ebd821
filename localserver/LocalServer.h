#pragma once
// The local stand-in of the game's REST server: answers POST "/v1/<area>/<OPERATION>" on
// 127.0.0.1 from a SQLite file, on its own thread, so tests and the local run talk real HTTP.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "localserver/ConnectionPool.h"
#include "localserver/OperationRegistry.h"

namespace httplib {
struct Request;
}  // namespace httplib

namespace localserver {

class HttpServer;

class LocalServer {
 public:
  struct Options {
    std::string dbPath;  // created when missing
    int port = 0;        // 0 picks a free port
    // Connections served at once. Well above the clients a test or a player runs, so that a few
    // slow or idle ones, each cut off by the time-outs below, never leave the others waiting.
    std::size_t threadCount = 64;
    std::size_t payloadLimit = 1 << 20;  // body bytes, however the body is sent or coded
    std::size_t headerLimit = 32 << 10;  // the request line and headers together
    std::size_t headerCountLimit = 64;
    std::chrono::milliseconds requestTimeout{5000};  // from a request's first byte to its last
    std::chrono::milliseconds idleTimeout{5000};     // for a request to begin on a connection
    std::map<std::string, std::string> config;       // server_config values to store at start
  };

  // Registers the built-in operations; nothing is opened until Start.
  explicit LocalServer(Options options);
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;
  ~LocalServer();

  // Add operations here before Open or Start. Throws std::logic_error afterwards.
  OperationRegistry& Registry();

  // Opens the database and creates the tables, without listening. Throws std::runtime_error
  // (SqliteError for the database) when that fails, and std::invalid_argument for an unknown
  // config key.
  void Open();
  // Opens, when not yet done, and starts listening; returns when connections are accepted.
  // Throws as Open does, and std::runtime_error when the port cannot be bound.
  void Start();
  // Stops accepting, waits for the requests in flight and joins the thread. Idempotent.
  void Stop();
  int Port() const { return port_; }

  // A new session for the player, in its own transaction (for the logins and for tests).
  std::string IssueSession(const std::string& playerId);

  // The reply bytes for raw request bytes, as one connection would be answered, with no socket
  // (for the fuzzer). Needs Open or Start.
  std::string ServeBytes(std::string_view input);

 private:
  std::string Answer(const httplib::Request& request, const std::string& body);
  void CreateSchema();

  Options options_;
  OperationRegistry registry_;
  std::unique_ptr<ConnectionPool> pool_;
  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
  std::atomic<bool> loopEnded_{false};
  int port_ = 0;
  bool opened_ = false;
  bool started_ = false;
};

}  // namespace localserver
