#pragma once
// The enciphered preference store and the cipher of the game-data tables. Preference names are
// stored as a salted hash, values enciphered together with a hash that spots changed values.
// The format is shared with earlier installs and the server's archive, so it stays as it is.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/CipherSettings.h"
#include "platform/PreferenceStore.h"

class Crypto {
 public:
  static constexpr int keySize = 256;    // bits of the cipher key
  static constexpr int blockSize = 128;  // bits of a block and of the initialisation vector
  static constexpr int hashLen = 32;     // characters of a hash text

  // Derives the key material from `settings`. Only the first derivation counts (explicit or the
  // lazy one at first use, which takes BuiltInCipherSettings()); returns whether these
  // settings are the ones in use.
  static bool Configure(const CipherSettings& settings);
  // False when no usable settings could be had; then every read gives its default.
  static bool IsReady();

  // The text storage underneath; not owned. It is the running engine's preference service
  // (each engine its own); outside any engine, the store set here. Reads and writes happen on
  // the main thread.
  static void SetStore(pf::PreferenceStore* store);

  // MD5 of the UTF-8 bytes as 32 lower-case hex characters.
  static std::string MakeHash(std::string_view text);

  // AES-256-CBC with PKCS#7. Safe to call from worker threads once the key material exists.
  static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> bytes);
  static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> bytes);
  // Base64 text of the cipher of the text, and back. nullopt: not Base64 or does not decipher.
  static std::string Encrypt(std::string_view input);
  static std::optional<std::string> Decrypt(std::string_view input);

  static void SetInt(std::string_view key, int value);
  static void SetLong(std::string_view key, std::int64_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static int GetInt(std::string_view key, int defaultValue);
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
  static float GetFloat(std::string_view key, float defaultValue);
  static std::string GetString(std::string_view key, std::string defaultValue);

  // Class-wide derived values (empty before the key material exists).
  static const std::string& saltForKey();
  static std::span<const std::uint8_t> keys();
  static std::span<const std::uint8_t> iv();

  // The name a key is stored under: MakeHash(key + saltForKey).
  static std::string StoredName(std::string_view key);
  // The text of a float as stored: at most 7 significant digits, "." whatever the locale.
  static std::string FloatText(float value);

  // Building blocks, also checked against their published vectors.
  static std::vector<std::uint8_t> DeriveBytes(std::string_view password, std::span<const std::uint8_t> salt,
                                               int iterations, std::size_t length);
  static std::optional<std::vector<std::uint8_t>> AesCbc(bool encrypt, std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> bytes);
  static std::string ToBase64(std::span<const std::uint8_t> bytes);
  // Strict RFC 4648 alphabet and padding; white space is skipped as other readers of these
  // files do. nullopt for anything else.
  static std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);

 private:
  static std::optional<std::string> ReadStored(std::string_view key);
  static void WriteStored(std::string_view key, std::string_view value);
};
