#include "localserver/Envelope.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace localserver {

namespace {

// Request paths and handler texts may hold bytes that are not UTF-8; replacing them keeps the
// reply valid JSON instead of throwing.
std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string Envelope::Success(std::string_view url, const nlohmann::json& data) { return Build(200, "OK", url, &data); }

std::string Envelope::Failure(int code, std::string_view message, std::string_view url) {
  return Build(code, message, url, nullptr);
}

std::string Envelope::Build(int code, std::string_view message, std::string_view url, const nlohmann::json* data) {
  const auto now = std::chrono::system_clock::now();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));

  // Written by hand to keep the fields in the client's order.
  std::string body = "{\"code\":" + std::to_string(code);
  body += ",\"message\":" + Dump(std::string(message));
  body += ",\"originalUrl\":" + Dump(std::string(url));
  body += ",\"utcTimeString\":" + Dump(std::string(stamp));
  body += ",\"utcTime\":" + std::to_string(millis);
  if (data != nullptr) body += ",\"data\":" + Dump(*data);
  body += "}";
  return body;
}

}  // namespace localserver
