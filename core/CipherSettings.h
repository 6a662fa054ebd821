#pragma once
// Key material of the preference store and the data cipher. The values are build settings kept
// in a JSON file outside the sources, compiled into the game; they must match the ones the
// game-data archive and the players' stored preferences were made with.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct CipherSettings {
  std::array<std::uint8_t, 8> salt{};
  std::string namePassphrase;  // 32 lower-case hex characters, used as text
  std::string dataPassphrase;  // same form

  // Wipes the pass phrases so a copy that is done with leaves nothing behind.
  void Clear();
};

// The settings file, or why it was refused. The reason never quotes the file's content.
struct CipherSettingsResult {
  std::optional<CipherSettings> settings;
  std::string error;
  explicit operator bool() const { return settings.has_value(); }
};

// Reads the settings text {"salt_hex": 16 hex characters, "name_passphrase": ...,
// "data_passphrase": ...}; `source` names it in the error.
CipherSettingsResult ParseCipherSettings(std::string_view text, std::string_view source = "cipher settings");
// The same from a file (the data packer's choice of settings).
CipherSettingsResult LoadCipherSettings(const std::filesystem::path& path);

// The settings compiled in from the file chosen with the build option TAVIX_CIPHER_SETTINGS;
// no file is read at run time.
CipherSettingsResult BuiltInCipherSettings();
