/*
 * Keeps one random id per data folder: LoadOrCreate returns the first line of the id file when it
 * passes IsValid, and otherwise draws a new id and tries to store it. The editor's id comes from
 * the settings instead and is never drawn or written here, but has to pass the same IsValid check.
 */
#include "platform/services/DeviceId.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/Log.h"

namespace pf {

namespace {

std::string NewId() {
  std::array<unsigned char, 16> bytes{};
  std::size_t filled = 0;
  // getrandom may be interrupted by a signal or return fewer bytes than asked, so the loop goes on
  // from where the last call stopped.
  while (filled < bytes.size()) {
    const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "no random source for the device id");
    }
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string id;
  id.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    // High half first: the byte 0x3f becomes "3f", and 16 bytes give the 32 digits IsValid asks
    // for.
    id += digits[b >> 4];
    id += digits[b & 0x0f];
  }
  return id;
}

bool Keep(const std::filesystem::path& folder, const std::string& id) {
  std::error_code ec;
  // The error is not looked at here: without the folder the open below fails and the stream check
  // returns false.
  std::filesystem::create_directories(folder, ec);
  const auto file = folder / DeviceId::FileName;
  const auto temp = folder / (std::string(DeviceId::FileName) + ".tmp");
  {
    // The stream lives in its own block, so the file is closed before it is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << id << "\n";
    out.flush();
    if (!out) return false;
  }
  // Renamed into place, so a crash while writing never leaves half an id behind.
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace

bool DeviceId::IsValid(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& dataFolder) {
  const auto file = dataFolder / FileName;
  std::string kept;
  // getline drops the newline Keep wrote. A line ending in a carriage return would have 33
  // characters, fail IsValid and be replaced.
  if (std::ifstream in(file); in && std::getline(in, kept) && IsValid(kept)) return kept;
  std::string id = NewId();
  if (!Keep(dataFolder, id)) {
    debuglog::Write(LogLevel::Warning,
                    "cannot keep the device id in " + file.string() + "; the next start will be a new device");
  }
  return id;
}

std::optional<std::string> DeviceId::EditorId(const SettingsFile& settings, std::string& error) {
  error.clear();
  if (!settings.Ok()) {
    error = settings.Error();
    return std::nullopt;
  }
  const auto id = settings.Text(EditorSettingKey);
  if (!id) {
    error = std::string("settings file ") + settings.Path().string() + " has no text \"" + EditorSettingKey + "\"";
    return std::nullopt;
  }
  if (!IsValid(*id)) {
    error = std::string("\"") + EditorSettingKey + "\" in " + settings.Path().string() +
            " must be 32 lower-case hex digits";
    return std::nullopt;
  }
  return id;
}

}  // namespace pf
