#pragma once
// What every request to the game server goes through: the session token header and the
// request time-out are added here, then the request goes to the engine's HTTP client.
#include <functional>
#include <string>

#include "platform/Http.h"

class ServerHttpClient : public pf::HttpClient {
 public:
  static constexpr double kDefaultTimeoutSeconds = 30;
  static constexpr const char* kSessionHeader = "X-Session-Token";

  // `transport` is asked at every send, so a client set into the engine later is used.
  explicit ServerHttpClient(std::function<pf::HttpClient*()> transport);

  // With no transport the request completes as "no response" at the next main-queue drain.
  void Send(pf::HttpRequest request, Completion done) override;

  // Proof of login: held in memory only, never stored or logged. Empty: no header.
  void SetSessionToken(std::string token) { sessionToken_ = std::move(token); }
  bool HasSessionToken() const { return !sessionToken_.empty(); }

  // Applies to every request, replacing whatever the builder set.
  void SetTimeout(double seconds) { timeoutSeconds_ = seconds; }
  double Timeout() const { return timeoutSeconds_; }

 private:
  std::function<pf::HttpClient*()> transport_;
  std::string sessionToken_;
  double timeoutSeconds_ = kDefaultTimeoutSeconds;
};
