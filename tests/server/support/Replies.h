#pragma once
// A canned answer of the game server, as the HTTP client hands it over.
#include <string>

#include "platform/Http.h"

inline pf::HttpResponse Reply(std::string body, int status = 200, const char* statusText = "OK") {
  pf::HttpResponse response;
  response.hasResponse = true;
  response.status = status;
  response.statusText = statusText;
  response.body = std::move(body);
  return response;
}
