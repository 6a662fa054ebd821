#include "localserver/support/TestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "localserver/SqliteConnection.h"

namespace localserver::test {

Reply ToReply(const httplib::Result& result) {
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  reply.envelope = nlohmann::json::parse(result->body, nullptr, false);
  return reply;
}

TestServer::TestServer(const Setup& setup) {
  std::string pattern = (std::filesystem::temp_directory_path() / "localserver-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  dbPath_ = folder_ / "server.db";
  try {
    StartServer(setup);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    throw;
  }
}

TestServer::~TestServer() {
  client_.reset();
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void TestServer::StartServer(const Setup& setup) {
  LocalServer::Options options;
  options.dbPath = dbPath_.string();
  options.config = setup.config;
  if (setup.options) setup.options(options);
  auto server = std::make_unique<LocalServer>(options);
  if (setup.operations) setup.operations(server->Registry());
  server->Start();
  server_ = std::move(server);
  client_ = NewClient();
}

void TestServer::Restart(const Setup& setup) {
  client_.reset();
  server_.reset();
  StartServer(setup);
}

std::unique_ptr<httplib::Client> TestServer::NewClient() const {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  client->set_read_timeout(30, 0);
  client->set_write_timeout(30, 0);
  return client;
}

Reply TestServer::PostJson(const std::string& path, const std::string& body, const httplib::Headers& headers) {
  return ToReply(client_->Post(path, headers, body, "application/json; charset=utf-8"));
}

Reply TestServer::PostEmpty(const std::string& path, const httplib::Headers& headers) {
  return ToReply(client_->Post(path, headers, "", "application/x-www-form-urlencoded"));
}

Reply TestServer::PostForm(const std::string& path, const httplib::Params& fields) {
  return ToReply(client_->Post(path, fields));
}

std::string TestServer::GuestLogin(const std::string& deviceId) {
  const nlohmann::json login = {
      {"loginType", "GUEST"}, {"deviceOS", "WINDOWS"}, {"loginUniqId", deviceId}, {"gsMigrationUserId", ""}};
  const Reply reply = PostJson("/v1/player/DeviceAuthenticationRequest", login.dump());
  std::string token;
  if (reply.envelope.is_object() && reply.envelope.value("code", 0) == 200) {
    const auto data = reply.envelope.find("data");
    if (data != reply.envelope.end() && data->is_object()) token = data->value("sessionToken", std::string());
  }
  if (token.empty()) ADD_FAILURE() << "guest log-in refused: " << reply.envelope;
  return token;
}

std::vector<LogRow> TestServer::LogRows() const {
  SqliteConnection connection(dbPath_.string());
  auto statement = connection.Prepare("SELECT log_type, log_message FROM system_log ORDER BY id");
  std::vector<LogRow> rows;
  while (statement.Step()) {
    LogRow row{statement.ColumnText(0), std::nullopt};
    if (!statement.ColumnIsNull(1)) row.message = statement.ColumnText(1);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::pair<std::string, std::string>> TestServer::SessionRows() const {
  SqliteConnection connection(dbPath_.string());
  auto statement = connection.Prepare("SELECT token_digest, player_id FROM session");
  std::vector<std::pair<std::string, std::string>> rows;
  while (statement.Step()) rows.emplace_back(statement.ColumnText(0), statement.ColumnText(1));
  return rows;
}

}  // namespace localserver::test
