#pragma once
// A local server on a free port over a fresh database file in its own temporary folder,
// removed afterwards; plus a keep-alive client and readers of the stored rows.
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "localserver/LocalServer.h"

namespace localserver::test {

struct LogRow {
  std::string type;
  std::optional<std::string> message;
};

// One answer as the client sees it: the HTTP status and, when the body is JSON, the envelope.
struct Reply {
  int status = 0;
  nlohmann::json envelope;  // discarded when the body was not JSON
};

// What a test adds to a plain server: stored settings, operations of its own, and other limits.
struct Setup {
  std::map<std::string, std::string> config;
  std::function<void(OperationRegistry&)> operations;
  std::function<void(LocalServer::Options&)> options;

  static Setup Config(std::map<std::string, std::string> values) { return Setup{std::move(values), {}, {}}; }
  static Setup Operations(std::function<void(OperationRegistry&)> add) { return Setup{{}, std::move(add), {}}; }
  static Setup Options(std::function<void(LocalServer::Options&)> change) { return Setup{{}, {}, std::move(change)}; }
};

class TestServer {
 public:
  explicit TestServer(const Setup& setup = {});
  ~TestServer();

  LocalServer& Server() { return *server_; }
  int Port() const { return server_->Port(); }
  const std::filesystem::path& DbPath() const { return dbPath_; }
  std::unique_ptr<httplib::Client> NewClient() const;

  // Stops this server and starts another on the same database file.
  void Restart(const Setup& setup = {});

  Reply PostJson(const std::string& path, const std::string& body, const httplib::Headers& headers = {});
  Reply PostEmpty(const std::string& path, const httplib::Headers& headers = {});
  Reply PostForm(const std::string& path, const httplib::Params& fields);
  // A guest log-in of `deviceId`: its session token, or empty (with a test failure) when refused.
  std::string GuestLogin(const std::string& deviceId = "0123456789abcdef0123456789abcdef");

  std::vector<LogRow> LogRows() const;
  std::vector<std::pair<std::string, std::string>> SessionRows() const;

 private:
  void StartServer(const Setup& setup);
  std::filesystem::path folder_;
  std::filesystem::path dbPath_;
  std::unique_ptr<LocalServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

Reply ToReply(const httplib::Result& result);

}  // namespace localserver::test
