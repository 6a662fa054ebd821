/*
 * Turns a JSON text into a salt and two pass phrases, or into a reason for refusing it. A file and
 * the compiled-in text both end in ParseCipherSettings, so the same checks apply to them. A result
 * holds either settings or an error, and checking stops at the first bad value.
 */
#include "core/CipherSettings.h"

#include <fstream>
#include <sstream>

#include <openssl/crypto.h>
#include <nlohmann/json.hpp>

// The settings file's bytes, in a source generated at build time (core/CMakeLists.txt).
std::string_view BuiltInCipherSettingsText();

namespace {

// Gives -1 for a character that is not hex. Both cases pass, so the salt may be in upper case
// while the pass phrases may not.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsPassphrase(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

CipherSettingsResult Refuse(std::string_view source, const std::string& why) {
  return {std::nullopt, std::string(source) + ": " + why};
}

}  // namespace

void CipherSettings::Clear() {
  // OPENSSL_cleanse, because a compiler may drop a plain overwrite of memory that is not read
  // again. The strings are wiped before clear(), which sets the size the wipe goes by to 0.
  OPENSSL_cleanse(salt.data(), salt.size());
  if (!namePassphrase.empty()) OPENSSL_cleanse(namePassphrase.data(), namePassphrase.size());
  if (!dataPassphrase.empty()) OPENSSL_cleanse(dataPassphrase.data(), dataPassphrase.size());
  namePassphrase.clear();
  dataPassphrase.clear();
}

CipherSettingsResult ParseCipherSettings(std::string_view text, std::string_view source) {
  // Parse errors quote the input, so only say that it failed.
  auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) return Refuse(source, "not a JSON object");

  // The pointer leads into json and is valid only while json lives. Null covers both a missing key
  // and a value that is not a string.
  auto text_of = [&](const char* key) -> const std::string* {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
  };

  CipherSettings settings;
  const std::string* saltHex = text_of("salt_hex");
  if (!saltHex || saltHex->size() != 16) return Refuse(source, "\"salt_hex\" must be 16 hex characters");
  for (std::size_t i = 0; i < settings.salt.size(); ++i) {
    int hi = HexValue((*saltHex)[2 * i]), lo = HexValue((*saltHex)[2 * i + 1]);
    if (hi < 0 || lo < 0) return Refuse(source, "\"salt_hex\" must be 16 hex characters");
    // Two characters make one byte: "1f" gives 1 * 16 + 15 = 31.
    settings.salt[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  for (auto [key, field] : {std::pair{"name_passphrase", &settings.namePassphrase},
                            std::pair{"data_passphrase", &settings.dataPassphrase}}) {
    const std::string* value = text_of(key);
    if (!value || !IsPassphrase(*value)) {
      // When the data pass phrase is the bad one, the name pass phrase has already been copied
      // into settings.
      settings.Clear();
      return Refuse(source, std::string("\"") + key + "\" must be 32 lower-case hex characters");
    }
    *field = *value;
  }
  return {std::move(settings), {}};
}

CipherSettingsResult LoadCipherSettings(const std::filesystem::path& path) {
  const std::string source = "cipher settings " + path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) return Refuse(source, "cannot be read");
  std::stringstream text;
  // An empty file leaves the text empty, which the parser then refuses as not a JSON object.
  text << in.rdbuf();
  return ParseCipherSettings(text.str(), source);
}

CipherSettingsResult BuiltInCipherSettings() {
  return ParseCipherSettings(BuiltInCipherSettingsText(), "built-in cipher settings");
}
