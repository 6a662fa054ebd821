#pragma once
// The server's answer as the game's tests give it to the recording HTTP client: a code-200
// envelope around the data; and a request's form as the tests compare it.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Http.h"

namespace tavix::test {

inline pf::HttpResponse OkReply(const nlohmann::json& data = nlohmann::json::object()) {
  pf::HttpResponse response;
  response.hasResponse = true;
  response.status = 200;
  response.statusText = "OK";
  response.body = nlohmann::json{{"code", 200}, {"message", "OK"}, {"data", data}}.dump();
  return response;
}

// A request's form as "key=value&...".
inline std::string FormOf(const pf::HttpRequest& request) {
  std::string text;
  for (const auto& [key, value] : request.form) text += (text.empty() ? "" : "&") + key + "=" + value;
  return text;
}

}  // namespace tavix::test
