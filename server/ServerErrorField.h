#pragma once
// The error fields that some operations read inside a reply's data even when its code is 200.
// Only a JSON text counts; a number or a boolean under the key is no error text.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class ServerErrorField {
 public:
  static constexpr std::string_view Error = "Error";                // shop purchases, buffs, coupon
  static constexpr std::string_view result = "result";              // item use and reinforcement, fortune-teller
  static constexpr std::string_view error_result = "error_result";  // invitations, paid attendance
  static constexpr std::string_view result_error = "result_error";  // fortune-teller, laboratory

  // Missing, empty or only white space (Unicode: a full-width or no-break space too).
  static bool IsBlank(const std::optional<std::string>& text);
  // The key's text when it is not blank: the reply failed. The common test.
  static std::optional<std::string> NonBlank(const nlohmann::json& data, std::string_view key);
  // The key's text when it is not empty, white space included: the reinforcement's stricter test.
  static std::optional<std::string> NonEmpty(const nlohmann::json& data, std::string_view key);
};
