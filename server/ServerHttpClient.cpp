/*
 * Puts the current time-out and session token on a request, then hands it to the transport found
 * at that moment, or posts a failed response when there is none.
 */
#include "server/ServerHttpClient.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"

namespace {

// HTTP header names ignore case, so "x-session-token" must match too; names of different length
// are unequal.
bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

ServerHttpClient::ServerHttpClient(std::function<pf::HttpClient*()> transport) : transport_(std::move(transport)) {}

void ServerHttpClient::Send(pf::HttpRequest request, Completion done) {
  request.timeoutSeconds = timeoutSeconds_;
  // The token is ours to set: a builder cannot send a second or a forged one.
  std::erase_if(request.headers, [](const auto& h) { return SameName(h.first, kSessionHeader); });
  // Added after the erase above, so a request carries at most one token header.
  if (!sessionToken_.empty()) request.headers.emplace_back(kSessionHeader, sessionToken_);
  pf::HttpClient* transport = transport_ ? transport_() : nullptr;
  if (!transport) {
    pf::HttpResponse none;
    none.error = "no HTTP client";
    // Completions never run inside Send.
    pf::Engine::Current().Post([done = std::move(done), none = std::move(none)]() mutable { done(std::move(none)); });
    return;
  }
  transport->Send(std::move(request), std::move(done));
}
