#pragma once
// The device's unique identifier on a desktop: 32 lower-case hex digits drawn once from the
// system's CSPRNG and kept in "device-id" in the data folder, so the device login finds the
// same player on every start.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/SettingsFile.h"

namespace pf {

class DeviceId {
 public:
  static constexpr const char* FileName = "device-id";
  // The settings key of the editor's fixed id (a setting, so no id is built into the program).
  static constexpr const char* EditorSettingKey = "EditorDeviceId";

  // Reads the kept id; a missing or damaged file gets a new id, written atomically. When the
  // id cannot be kept the new one is still returned (and a warning logged), so the run goes
  // on as a device whose id changes. Throws std::runtime_error only when the system has no
  // random source.
  static std::string LoadOrCreate(const std::filesystem::path& dataFolder);

  // 32 lower-case hex digits.
  static bool IsValid(std::string_view id);

  // The editor's fixed id from the settings; none, with `error` set, when the key is missing
  // or not a valid id.
  static std::optional<std::string> EditorId(const SettingsFile& settings, std::string& error);
};

}  // namespace pf
