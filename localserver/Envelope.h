#pragma once
// The reply body every answer uses, the one the client reads when the HTTP status is 200:
// {"code","message","originalUrl","utcTimeString","utcTime","data"}. Failures carry no data.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace localserver {

class Envelope {
 public:
  static std::string Success(std::string_view url, const nlohmann::json& data);
  static std::string Failure(int code, std::string_view message, std::string_view url);

 private:
  static std::string Build(int code, std::string_view message, std::string_view url, const nlohmann::json* data);
};

}  // namespace localserver
