#pragma once
// The local stand-in of the game's REST server: answers POST "/v1/<area>/<OPERATION>" on
// 127.0.0.1 from a SQLite file, on its own thread, so tests and the local run talk real HTTP.
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "localserver/ConnectionPool.h"
#include "localserver/OperationRegistry.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace localserver {

class LocalServer {
 public:
  struct Options {
    std::string dbPath;  // created when missing
    int port = 0;        // 0 picks a free port
    std::size_t threadCount = 16;
    std::size_t payloadLimit = 1 << 20;
    std::map<std::string, std::string> config;  // server_config values to store at start
  };

  // Registers the built-in operations; nothing is opened until Start.
  explicit LocalServer(Options options);
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;
  ~LocalServer();

  // Add operations here before Start. Throws std::logic_error once started.
  OperationRegistry& Registry();

  // Opens the database, creates the tables and starts listening; returns when connections are
  // accepted. Throws std::runtime_error (SqliteError for the database) when that fails, and
  // std::invalid_argument for an unknown config key.
  void Start();
  // Stops accepting, waits for the requests in flight and joins the thread. Idempotent.
  void Stop();
  int Port() const { return port_; }

  // A new session for the player, in its own transaction (for the logins and for tests).
  std::string IssueSession(const std::string& playerId);

 private:
  std::string Answer(const httplib::Request& request);
  void CreateSchema();

  Options options_;
  OperationRegistry registry_;
  std::unique_ptr<ConnectionPool> pool_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> loopEnded_{false};
  int port_ = 0;
  bool started_ = false;
};

}  // namespace localserver
