#pragma once
// A desktop settings file: one JSON object, read whole. Stands for the values a phone build
// gets from its cloud console or its build settings.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pf {

class SettingsFile {
 public:
  // Never throws: a missing, unreadable or malformed file gives an empty object and an error
  // text that names the file and what is wrong with it.
  static SettingsFile Load(const std::filesystem::path& path);

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& Path() const { return path_; }

  bool Has(std::string_view key) const { return values_.contains(key); }
  // The member's text; none when it is missing or not a JSON string.
  std::optional<std::string> Text(std::string_view key) const;
  const nlohmann::json& Values() const { return values_; }

 private:
  std::filesystem::path path_;
  nlohmann::json values_ = nlohmann::json::object();
  std::string error_;
};

}  // namespace pf
