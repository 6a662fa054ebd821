#pragma once
// The server's answer as the game's tests give it to the recording HTTP client: a code-200
// envelope around the data.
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

}  // namespace tavix::test
