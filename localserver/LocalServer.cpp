#include "localserver/LocalServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <stdexcept>

#include "localserver/Envelope.h"
#include "localserver/OperationContext.h"
#include "localserver/RequestError.h"
#include "localserver/ServerConfig.h"
#include "localserver/ServerOperations.h"
#include "localserver/SessionStore.h"
#include "localserver/Transaction.h"

namespace localserver {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kJsonType = "application/json; charset=utf-8";

// Texts for the failures httplib detects before a handler runs.
const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    default: return "Error";
  }
}

}  // namespace

LocalServer::LocalServer(Options options) : options_(std::move(options)) {
  RegisterServerOperations(registry_);
}

LocalServer::~LocalServer() { Stop(); }

OperationRegistry& LocalServer::Registry() {
  if (started_) throw std::logic_error("operations must be registered before Start");
  return registry_;
}

void LocalServer::CreateSchema() {
  auto connection = pool_->Acquire();
  Transaction tx(*connection);
  connection->Execute(SessionStore::Schema());
  connection->Execute(ServerConfig::Schema());
  for (const auto& sql : registry_.Schema()) connection->Execute(sql);
  ServerConfig::SeedDefaults(tx);
  for (const auto& [key, value] : options_.config) {
    if (!ServerConfig::IsKnownKey(key)) throw std::invalid_argument("unknown config key " + key);
    ServerConfig::Set(tx, key, value);
  }
  tx.Commit();
}

void LocalServer::Start() {
  if (started_) throw std::logic_error("server already started");
  started_ = true;
  pool_ = std::make_unique<ConnectionPool>(options_.dbPath);
  CreateSchema();

  server_ = std::make_unique<httplib::Server>();
  const std::size_t threads = options_.threadCount > 0 ? options_.threadCount : 1;
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_->set_payload_max_length(options_.payloadLimit);
  server_->set_keep_alive_max_count(1000);
  // Replies go out in more than one write; without this, delayed ACKs add ~40 ms to each.
  server_->set_tcp_nodelay(true);

  // Every answer is HTTP 200 with the envelope: the client reads the body only then, and our
  // codes and messages should reach it.
  server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
    response.status = 200;
    response.set_content(Answer(request), kJsonType);
  });
  server_->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request& request, httplib::Response& response) {
        const int status = response.status;
        response.status = 200;
        response.set_content(Envelope::Failure(status, StatusText(status), request.path),
                             kJsonType);
        return httplib::Server::HandlerResponse::Handled;
      }));
  server_->set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
        response.status = 200;
        response.set_content(Envelope::Failure(500, "Internal Server Error", request.path),
                             kJsonType);
      });

  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(kHost);
    if (port_ < 0) throw std::runtime_error("cannot bind a free port on 127.0.0.1");
  } else {
    if (!server_->bind_to_port(kHost, options_.port)) {
      throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(options_.port));
    }
    port_ = options_.port;
  }
  loopEnded_ = false;
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    loopEnded_ = true;
  });
  // A stop() that comes before the accept loop runs would be lost; wait for the loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("server thread did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void LocalServer::Stop() {
  if (!server_) return;
  if (thread_.joinable()) {
    // stop() is ignored until the accept loop runs; repeat it in case Start gave up waiting.
    while (!loopEnded_) {
      server_->stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
  }
  server_.reset();
}

std::string LocalServer::IssueSession(const std::string& playerId) {
  if (!pool_) throw std::logic_error("server not started");
  auto connection = pool_->Acquire();
  Transaction tx(*connection);
  std::string token = SessionStore::Issue(tx, playerId);
  tx.Commit();
  return token;
}

std::string LocalServer::Answer(const httplib::Request& request) {
  const Operation* operation = registry_.Find(request.path);
  if (operation == nullptr) return Envelope::Failure(404, "Not Found", request.path);

  // Parsed before the transaction so a slow parse never holds the write lock.
  nlohmann::json json = nlohmann::json::object();
  std::map<std::string, std::string> form;
  std::string bodyError;
  if (operation->body == BodyKind::Json) {
    json = nlohmann::json::parse(request.body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      json = nlohmann::json::object();
      bodyError = "body must be a JSON object";
    }
  } else if (operation->body == BodyKind::Form) {
    // httplib has decoded the URL-encoded body into params; the first of repeated fields wins.
    for (const auto& [name, value] : request.params) form.emplace(name, value);
  }

  try {
    auto connection = pool_->Acquire();
    Transaction tx(*connection);
    std::string playerId;
    if (operation->access == Access::Session) {
      auto player =
          SessionStore::FindPlayer(tx, request.get_header_value(SessionStore::HeaderName));
      if (!player) return Envelope::Failure(401, "Unauthorized", request.path);
      playerId = std::move(*player);
    }
    if (!bodyError.empty()) {
      return Envelope::Failure(400, "Bad Request: " + bodyError, request.path);
    }
    OperationContext context(tx, json, form, std::move(playerId));
    OperationResult result = operation->handler(context);
    if (result.code != 200) return Envelope::Failure(result.code, result.message, request.path);
    tx.Commit();
    return Envelope::Success(request.path, result.data);
  } catch (const RequestError& error) {
    return Envelope::Failure(400, std::string("Bad Request: ") + error.what(), request.path);
  } catch (const std::exception& error) {
    std::cerr << "localserver: " << request.path << ": " << error.what() << std::endl;
    return Envelope::Failure(500, "Internal Server Error", request.path);
  }
}

}  // namespace localserver
