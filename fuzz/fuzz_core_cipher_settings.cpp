// The cipher settings text is a build input that may be edited by hand: any text must give
// settings of the documented form or a reason that never quotes the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CipherSettings.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsLowerHex(const std::string& text, std::size_t size) {
  if (text.size() != size) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CipherSettingsResult result = ParseCipherSettings(text, "fuzz");
  if (!result) {
    static const std::string kReasons[] = {
        "fuzz: not a JSON object",
        "fuzz: \"salt_hex\" must be 16 hex characters",
        "fuzz: \"name_passphrase\" must be 32 lower-case hex characters",
        "fuzz: \"data_passphrase\" must be 32 lower-case hex characters",
    };
    bool known = false;
    for (const auto& reason : kReasons) known = known || result.error == reason;
    Check(known);
    return 0;
  }
  const CipherSettings& settings = *result.settings;
  Check(IsLowerHex(settings.namePassphrase, 32) && IsLowerHex(settings.dataPassphrase, 32));

  // What was read writes back to the same settings.
  static const char* const kDigits = "0123456789abcdef";
  std::string salt;
  for (auto byte : settings.salt) salt += {kDigits[byte >> 4], kDigits[byte & 15]};
  const nlohmann::json again{
      {"salt_hex", salt}, {"name_passphrase", settings.namePassphrase}, {"data_passphrase", settings.dataPassphrase}};
  const CipherSettingsResult reread = ParseCipherSettings(again.dump(), "fuzz");
  Check(reread && reread.settings->salt == settings.salt &&
        reread.settings->namePassphrase == settings.namePassphrase &&
        reread.settings->dataPassphrase == settings.dataPassphrase);
  return 0;
}
