#pragma once
// The reply envelope of every exchange with the game server, and the one function that turns
// a finished request into it. A failed exchange is a value here, never an exception.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Http.h"

struct ServerCommonRsp {
  int code = 0;  // 200: success; otherwise the HTTP status, or 500 with no response at all
  std::string message;
  std::string originalUrl;    // as sent; no operation reads it
  std::string utcTimeString;  // as sent; dates stay texts
  std::int64_t utcTime = 0;
  std::optional<nlohmann::json> data;  // absent on a failed exchange (and when the server sent none)
};

// The message of an exchange that produced no usable reply.
inline constexpr const char* kServerConnectError = "Server Connect Error";

// A status 200 with a non-blank body is parsed; anything else describes the failure in `code`
// and `message`. A 200 whose body is not a JSON object with fields of the right kinds counts as
// no usable response: 500 and "Server Connect Error". Never throws.
ServerCommonRsp ServerData(const pf::HttpRequest& request, const pf::HttpResponse& response);

// Code 200 and data present (an empty object counts).
bool isRspOK(const ServerCommonRsp& rsp);
// The exact opposite of isRspOK.
bool HasErrors(const ServerCommonRsp& rsp);
