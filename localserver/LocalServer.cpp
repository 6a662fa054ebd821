#include "localserver/LocalServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <stdexcept>

#include "localserver/AttendanceOperations.h"
#include "localserver/EndingOperations.h"
#include "localserver/Envelope.h"
#include "localserver/HttpServer.h"
#include "localserver/InviteOperations.h"
#include "localserver/ItemOperations.h"
#include "localserver/MailOperations.h"
#include "localserver/OperationContext.h"
#include "localserver/PlayerOperations.h"
#include "localserver/RequestError.h"
#include "localserver/SaveOperations.h"
#include "localserver/ServerConfig.h"
#include "localserver/ServerOperations.h"
#include "localserver/SessionStore.h"
#include "localserver/ShopOperations.h"
#include "localserver/SocialOperations.h"
#include "localserver/StorageRoutes.h"
#include "localserver/StoreOperations.h"
#include "localserver/TownOperations.h"
#include "localserver/Transaction.h"

namespace localserver {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kJsonType = "application/json; charset=utf-8";

// Texts for the failures found before an operation runs.
const char* StatusText(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Error";
  }
}

// The status for a request whose reading stopped at one of its limits, or 0.
int FaultStatus(const RequestStream* stream) {
  if (stream == nullptr) return 0;
  switch (stream->RequestFault()) {
    case RequestStream::Fault::None:
      return 0;
    case RequestStream::Fault::Timeout:
      return 408;
    case RequestStream::Fault::HeaderTooLarge:
      return 431;
    case RequestStream::Fault::BodyTooLarge:
      return 413;
  }
  return 0;
}

// The rest of the request was not read: this reply ends the connection.
void EndConnection(httplib::Response& response) {
  if (auto* stream = RequestStream::Current()) stream->CloseAfterReply();
  response.set_header("Connection", "close");
}

struct Body {
  std::string text;
  int refusal = 0;  // the status to refuse the request with, when it could not be read
};

// httplib decodes chunked and content-coded bodies as it hands them over; the limit is kept on
// the decoded bytes, and reading stops at the first byte past it.
Body ReadBody(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader,
              std::size_t limit) {
  Body body;
  bool overLimit = false;
  bool read = false;
  if (request.is_multipart_form_data()) {
    // No operation reads multipart fields; the parts are only read past.
    std::size_t seen = 0;
    read = reader([](const httplib::MultipartFormData&) { return true; },
                  [&](const char*, std::size_t length) {
                    seen += length;
                    overLimit = seen > limit;
                    return !overLimit;
                  });
  } else {
    read = reader([&](const char* data, std::size_t length) {
      overLimit = length > limit - body.text.size();
      if (!overLimit) body.text.append(data, length);
      return !overLimit;
    });
  }
  if (read) return body;

  const RequestStream* stream = RequestStream::Current();
  const int fault = FaultStatus(stream);
  // httplib answers a declared length over the limit with 413.
  if (overLimit || response.status == 413) {
    body.refusal = 413;
  } else if (fault != 0) {
    body.refusal = fault;
  } else {
    body.refusal = 400;
  }
  // A declared length over the limit is read past whole; anything else leaves the connection
  // somewhere inside the body.
  if (overLimit || fault != 0 || response.status != 413) EndConnection(response);
  return body;
}

}  // namespace

LocalServer::LocalServer(Options options) : options_(std::move(options)) {
  RegisterServerOperations(registry_);
  RegisterPlayerOperations(registry_);
  RegisterItemOperations(registry_);
  RegisterMailOperations(registry_);
  RegisterInviteOperations(registry_);
  RegisterSocialOperations(registry_);
  RegisterSaveOperations(registry_);
  RegisterShopOperations(registry_);
  RegisterAttendanceOperations(registry_);
  RegisterEndingOperations(registry_);
  RegisterTownOperations(registry_);
  RegisterStoreOperations(registry_, std::make_shared<const std::string>(StoreOperations::NewRunKey()));
}

LocalServer::~LocalServer() { Stop(); }

OperationRegistry& LocalServer::Registry() {
  if (opened_) throw std::logic_error("operations must be registered before Open or Start");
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

void LocalServer::Open() {
  if (opened_) throw std::logic_error("server already opened");
  opened_ = true;
  pool_ = std::make_unique<ConnectionPool>(options_.dbPath);
  CreateSchema();

  HttpServer::Rules rules;
  rules.limits.headerBytes = options_.headerLimit;
  rules.limits.headerCount = options_.headerCountLimit;
  // Room for chunk framing on top of the decoded limit; the exact limit is kept by ReadBody.
  rules.limits.bodyBytes = 2 * options_.payloadLimit + (64 << 10);
  rules.requestTimeout = options_.requestTimeout;
  rules.idleTimeout = options_.idleTimeout;
  server_ = std::make_unique<HttpServer>(rules);
  const std::size_t threads = options_.threadCount > 0 ? options_.threadCount : 1;
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_->set_payload_max_length(options_.payloadLimit);
  // Replies go out in more than one write; without this, delayed ACKs add ~40 ms to each.
  server_->set_tcp_nodelay(true);

  // Every answer is HTTP 200 with the envelope: the client reads the body only then, and our
  // codes and messages should reach it. The body is read here rather than by httplib, which
  // would keep a chunked or unsized body whole whatever its size.
  server_->Post(
      ".*", [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
        const Body body = ReadBody(request, response, reader, options_.payloadLimit);
        response.status = 200;
        response.set_content(body.refusal != 0 ? Envelope::Failure(body.refusal, StatusText(body.refusal), request.path)
                                               : Answer(request, body.text),
                             kJsonType);
      });
  StorageRoutes::Register(*server_, *pool_);
  server_->set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& request, httplib::Response& response) {
        if (StorageRoutes::Owns(request.path)) return httplib::Server::HandlerResponse::Unhandled;
        int status = response.status;
        if (const int fault = FaultStatus(RequestStream::Current()); fault != 0) {
          status = fault;
          EndConnection(response);
        }
        response.status = 200;
        response.set_content(Envelope::Failure(status, StatusText(status), request.path), kJsonType);
        return httplib::Server::HandlerResponse::Handled;
      }));
  server_->set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
    EndConnection(response);
    response.status = 200;
    response.set_content(Envelope::Failure(500, "Internal Server Error", request.path), kJsonType);
  });
}

void LocalServer::Start() {
  if (started_) throw std::logic_error("server already started");
  if (!opened_) Open();
  started_ = true;

  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(kHost);
    if (port_ < 0) throw std::runtime_error("cannot bind a free port on 127.0.0.1");
  } else {
    if (!server_->bind_to_port(kHost, options_.port)) {
      throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(options_.port));
    }
    port_ = options_.port;
  }
  server_->WidenBacklog();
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

std::string LocalServer::ServeBytes(std::string_view input) {
  if (!server_) throw std::logic_error("server not opened");
  return server_->ServeBytes(input);
}

std::string LocalServer::Answer(const httplib::Request& request, const std::string& body) {
  const Operation* operation = registry_.Find(request.path);
  if (operation == nullptr) return Envelope::Failure(404, "Not Found", request.path);

  // Parsed before the transaction so a slow parse never holds the write lock.
  nlohmann::json json = nlohmann::json::object();
  std::map<std::string, std::string> form;
  std::string bodyError;
  if (operation->body == BodyKind::Json) {
    json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      json = nlohmann::json::object();
      bodyError = "body must be a JSON object";
    }
  } else if (operation->body == BodyKind::Form) {
    // The query's fields, then the URL-encoded body's; the first of repeated fields wins.
    httplib::Params fields = request.params;
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
      httplib::detail::parse_query_text(body, fields);
    }
    for (const auto& [name, value] : fields) form.emplace(name, value);
  }

  try {
    auto connection = pool_->Acquire();
    Transaction tx(*connection);
    std::string playerId;
    if (operation->access == Access::Session) {
      auto player = SessionStore::FindPlayer(tx, request.get_header_value(SessionStore::HeaderName));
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
