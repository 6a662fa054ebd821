#pragma once
// The settings this build was configured with, read from its CMake cache, so that a test can
// check that a build option reaches the code.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>

// The value of a cache entry ("NAME:TYPE=VALUE"), or none when the build has no such entry.
inline std::optional<std::string> BuildSetting(const std::string& name) {
  std::ifstream cache(std::string(TAVIX_BINARY_DIR) + "/CMakeCache.txt");
  std::string line;
  while (std::getline(cache, line)) {
    if (line.rfind(name + ":", 0) != 0) continue;
    if (auto eq = line.find('='); eq != std::string::npos) return line.substr(eq + 1);
  }
  return std::nullopt;
}

// An option read the way CMake's if() reads it: ON, YES, TRUE, Y or a non-zero number.
inline bool BuildSwitch(const std::string& name) {
  std::string value = BuildSetting(name).value_or("");
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::toupper(c); });
  if (value == "ON" || value == "YES" || value == "TRUE" || value == "Y") return true;
  return !value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }) &&
         value.find_first_not_of('0') != std::string::npos;
}
