/*
 * Reads a whole JSON settings file into memory, checking its size, the read and the shape in turn;
 * the first check that fails leaves an error text and the empty object.
 */
#include "platform/services/SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pf {

namespace {
// A settings file is a few lines; anything this large is not one.
constexpr std::uintmax_t kMaxBytes = 1 << 20;
}  // namespace

SettingsFile SettingsFile::Load(const std::filesystem::path& path) {
  SettingsFile file;
  file.path_ = path;
  const std::string name = path.string();
  std::error_code ec;
  // With an error_code the call reports a missing file through ec instead of throwing.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    file.error_ = "cannot read settings file " + name + ": " + ec.message();
    return file;
  }
  if (size > kMaxBytes) {
    file.error_ = "settings file " + name + " is larger than 1 MiB";
    return file;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    file.error_ = "cannot read settings file " + name + ": " + std::strerror(errno);
    return file;
  }
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded()) {
    file.error_ = "settings file " + name + " is not valid JSON";
    return file;
  }
  if (!parsed.is_object()) {
    file.error_ = "settings file " + name + " must hold one JSON object";
    return file;
  }
  // Stored only after the checks, so lookups on a failed load find nothing.
  file.values_ = std::move(parsed);
  return file;
}

std::optional<std::string> SettingsFile::Text(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace pf
