/*
 * Derives one set of key material per process and uses it to encipher data and to keep
 * preferences. A write appends the value's hash, enciphers both, and stores the Base64 text under
 * a salted hash of the key; a read goes the opposite way and ends in the caller's default when a
 * step fails. One call_once guards the derivation, so Configure has to come before anything else
 * that needs the keys. One mutex guards the preference caches, while each cipher call works on its
 * own context.
 */
#include "core/Crypto.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// Part of the stored format: another count derives other keys, and existing names and values could
// no longer be read.
constexpr int kIterations = 1000;
constexpr std::size_t kSaltBytes = 16;  // blockSize / 8
constexpr std::size_t kKeyBytes = Crypto::keySize / 8;
constexpr std::size_t kIvBytes = Crypto::blockSize / 8;
constexpr std::size_t kHashLen = Crypto::hashLen;
// Preferences are a few dozen keys; the bound only stops a key that changes every frame from
// growing the caches without end.
constexpr std::size_t kCacheLimit = 1024;

// Callers check ready before using the rest. It is set last, after both derivations succeeded;
// until then the text is empty and the arrays are zero.
struct KeyMaterial {
  bool ready = false;
  std::string saltForKey;
  std::array<std::uint8_t, kKeyBytes> keys{};
  std::array<std::uint8_t, kIvBytes> iv{};
};

// Written once inside the call_once below, read-only afterwards (worker threads included).
// Function-local so that a use during static initialisation finds them constructed.
KeyMaterial& Material() {
  static KeyMaterial material;
  return material;
}
// Configure and Keyed share this flag, so whichever runs first decides the key material for the
// whole process.
std::once_flag& MaterialOnce() {
  static std::once_flag once;
  return once;
}

// The name passphrase gives 16 bytes, kept as 24 Base64 characters that salt the names. The data
// passphrase gives 48 bytes: the first 32 are the key, the next 16 the initialisation vector.
// Writes without a lock, so it must run inside the call_once.
void Derive(const CipherSettings& settings) {
  KeyMaterial& material = Material();
  auto nameBytes = Crypto::DeriveBytes(settings.namePassphrase, settings.salt, kIterations, kSaltBytes);
  auto dataBytes = Crypto::DeriveBytes(settings.dataPassphrase, settings.salt, kIterations, kKeyBytes + kIvBytes);
  if (!nameBytes.empty() && !dataBytes.empty()) {
    material.saltForKey = Crypto::ToBase64(nameBytes);
    std::copy_n(dataBytes.begin(), kKeyBytes, material.keys.begin());
    std::copy_n(dataBytes.begin() + kKeyBytes, kIvBytes, material.iv.begin());
    material.ready = true;
  } else {
    pf::debuglog::Write(pf::LogLevel::Error, "Crypto: key derivation failed");
  }
  // Wipes the temporary copies; what is needed later now lives in the material. After a failure
  // the vectors are empty and this does nothing.
  OPENSSL_cleanse(nameBytes.data(), nameBytes.size());
  OPENSSL_cleanse(dataBytes.data(), dataBytes.size());
}

// A failed load or derivation also uses up the one run, so there is no second try and ready stays
// false. Threads that arrive during the derivation wait for it to finish.
const KeyMaterial& Keyed() {
  std::call_once(MaterialOnce(), [] {
    auto loaded = BuiltInCipherSettings();
    if (!loaded) {
      pf::debuglog::Write(pf::LogLevel::Error, "Crypto: " + loaded.error);
      return;
    }
    Derive(*loaded.settings);
    loaded.settings->Clear();
  });
  return Material();
}

// Fetched once: the implicit fetch behind EVP_aes_256_cbc() costs a lookup on every init.
const EVP_CIPHER* Aes() {
  // Falls back to the built-in cipher when the fetch fails. The fetched object is kept for the
  // life of the process and not freed.
  static const EVP_CIPHER* cipher = [] {
    const EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    return c ? c : EVP_aes_256_cbc();
  }();
  return cipher;
}

const EVP_MD* Md5() {
  static const EVP_MD* md = [] {
    const EVP_MD* m = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return m ? m : EVP_md5();
  }();
  return md;
}

// Gives nullopt both for missing keys and for a failed cipher run; callers cannot tell the two
// apart.
std::optional<std::vector<std::uint8_t>> Cipher(bool encrypt, std::span<const std::uint8_t> in) {
  const KeyMaterial& m = Keyed();
  if (!m.ready) return std::nullopt;
  return Crypto::AesCbc(encrypt, m.keys, m.iv, in);
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
// Unlike std::isspace, it does not depend on the locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Decimal text with surrounding white space and one leading sign, nothing else.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  text = Trim(text);
  // from_chars accepts no plus sign, so one is dropped here: "+5" reads as 5. "+-5" keeps its plus
  // and fails, as does a lone "+".
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    // The general format also takes exponents, so the "1.234568E+07" written by FloatText can be
    // read back.
    r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  } else {
    r = std::from_chars(text.data(), text.data() + text.size(), value);
  }
  // The number must fit the type and use up the whole text: "12abc" fails, and so does
  // "3000000000" as an int.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// A stored value read as a number, or the caller's default when it is missing or not one.
template <class T>
T NumberOr(const std::optional<std::string>& text, T defaultValue) {
  return (text ? ParseNumber<T>(*text) : std::nullopt).value_or(defaultValue);
}

// Maps a character code to its six-bit value, "A" to 0 and "/" to 63. Everything else, "="
// included, is -1, and DecodeBase64 relies on that sign to spot bad input.
constexpr std::array<signed char, 256> kBase64Values = [] {
  std::array<signed char, 256> t{};
  t.fill(-1);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
  }
  return t;
}();

// Accepts no white space; FromBase64 deals with that. Empty text decodes to an empty list, not to
// a failure.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pads = 0;
  while (pads < text.size() && pads < 3 && text[text.size() - 1 - pads] == '=') ++pads;
  if (pads > 2) return std::nullopt;

  // Sizes without the padding: "TQ==" has a body of 2 and gives 1 byte, "TWE=" a body of 3 and
  // gives 2, "QUJDTQ==" a body of 6 with one whole group and gives 4.
  const std::size_t body = text.size() - pads;
  const std::size_t whole = body / 4;
  std::vector<std::uint8_t> out(body * 3 / 4);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::uint8_t* o = out.data();
  int bad = 0;
  for (std::size_t g = 0; g < whole; ++g) {
    const int a = kBase64Values[in[4 * g]], b = kBase64Values[in[4 * g + 1]], c = kBase64Values[in[4 * g + 2]],
              d = kBase64Values[in[4 * g + 3]];
    // A -1 anywhere leaves the sign bit set in bad, so one test after the loop replaces a branch
    // per group. Bytes written from a bad group are dropped with the whole result.
    bad |= a | b | c | d;
    // Four six-bit values make 24 bits: "TWFu" is 19, 22, 5 and 46, together 0x4D616E, the bytes
    // of "Man". Converting to unsigned first keeps the shift of a -1 well defined.
    const auto acc = static_cast<std::uint32_t>(a) << 18 | static_cast<std::uint32_t>(b) << 12 |
                     static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
    o[3 * g] = static_cast<std::uint8_t>(acc >> 16);
    o[3 * g + 1] = static_cast<std::uint8_t>(acc >> 8);
    o[3 * g + 2] = static_cast<std::uint8_t>(acc);
  }
  if (bad < 0) return std::nullopt;
  // The last group: its unused bits must be zero, or two texts would decode alike.
  if (pads > 0) {
    // The length is a multiple of four, so one or two pads leave three or two characters here and
    // both reads below stay inside the text.
    const std::size_t i = 4 * whole;
    const int a = kBase64Values[in[i]], b = kBase64Values[in[i + 1]];
    const int c = pads == 1 ? kBase64Values[in[i + 2]] : 0;
    if ((a | b | c) < 0) return std::nullopt;
    const auto acc = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6);
    // "TQ==" gives 0x4D0000 and passes; "TR==" gives 0x4D1000, with a bit set below the one byte
    // it yields, and is refused.
    if (acc & (pads == 2 ? 0xFFFFu : 0xFFu)) return std::nullopt;
    o[3 * whole] = static_cast<std::uint8_t>(acc >> 16);
    if (pads == 1) o[3 * whole + 1] = static_cast<std::uint8_t>(acc >> 8);
  }
  return out;
}

// Heterogeneous lookup so a read needs no std::string of the key.
struct TextHash {
  using is_transparent = void;
  // The standard gives a string and a view of the same text equal hashes, so a lookup by view
  // finds an entry stored under a std::string.
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

// Reading a preference costs two digests and a decipher; the result depends only on the stored
// text, so it is remembered by that text.
struct PreferenceCache {
  // Guards both maps and the unbound pointer.
  std::mutex mutex;
  pf::PreferenceStore* unbound = nullptr;  // the store outside any engine (tools, benchmarks)
  TextMap<std::string> names;
  // From stored text to checked value. A nullopt is remembered too, so a text that failed its
  // check is not deciphered again.
  TextMap<std::optional<std::string>> values;

  template <class V>
  static void Put(TextMap<V>& map, std::string_view key, V value) {
    // A full map is emptied as a whole, which ends iterators and references into it. The new entry
    // goes in afterwards, so a lookup right after Put finds it.
    if (map.size() >= kCacheLimit) map.clear();
    map.insert_or_assign(std::string(key), std::move(value));
  }
};

PreferenceCache& Prefs() {
  static PreferenceCache cache;
  return cache;
}

// The running engine's preferences, so two engines in one process keep their own; the caches
// hold only what follows from the key material and are shared.
pf::PreferenceStore* BoundStore(const PreferenceCache& cache) {
  // The caller holds the cache's mutex, as unbound is read here. While an engine runs, its store
  // is used even if null; the unbound one does not step in.
  return pf::Engine::HasCurrent() ? pf::Engine::Current().services().prefs : cache.unbound;
}

// The stored text V of a plain deciphered value V + MakeHash(V), if the hash holds.
std::optional<std::string> Validate(std::optional<std::string> plain) {
  // The hash takes the last 32 characters, so anything shorter cannot be valid. Exactly 32
  // characters is a valid empty value.
  if (!plain || plain->size() < kHashLen) return std::nullopt;
  const std::size_t textLen = plain->size() - kHashLen;
  std::string_view text(plain->data(), textLen);
  // MakeHash gives an empty text when the digest fails, which cannot equal 32 characters, so that
  // case is refused as well.
  if (Crypto::MakeHash(text) != std::string_view(*plain).substr(textLen)) return std::nullopt;
  plain->resize(textLen);
  return plain;
}

}  // namespace

// The flag is set inside the call_once, so a later call returns false even when it passes the same
// settings as the first.
bool Crypto::Configure(const CipherSettings& settings) {
  bool used = false;
  std::call_once(MaterialOnce(), [&] {
    Derive(settings);
    used = true;
  });
  return used && Material().ready;
}

// Not a mere query: it sets off the derivation if none has run, after which Configure comes too
// late.
bool Crypto::IsReady() { return Keyed().ready; }

// The caches stay as they are when the store changes, because names follow from the key material
// and values from the stored text, whichever store it came from.
void Crypto::SetStore(pf::PreferenceStore* store) {
  std::lock_guard lock(Prefs().mutex);
  if (pf::Engine::HasCurrent()) pf::Engine::Current().services().prefs = store;
  else Prefs().unbound = store;
}

std::string Crypto::MakeHash(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &len, Md5(), nullptr) != 1) {
    ERR_clear_error();
    return std::string();
  }
  static constexpr char hex[] = "0123456789abcdef";
  // Two characters per byte, high half first: the 16 bytes of MD5 give the 32 characters that
  // hashLen promises, and a byte 0x4D becomes "4d".
  std::string out(2 * len, '\0');
  for (unsigned int i = 0; i < len; ++i) {
    out[2 * i] = hex[digest[i] >> 4];
    out[2 * i + 1] = hex[digest[i] & 15];
  }
  return out;
}

// An empty result means failure. Padding makes every successful cipher text at least one block
// long, even for empty input.
std::vector<std::uint8_t> Crypto::Encrypt(std::span<const std::uint8_t> bytes) {
  auto out = Cipher(true, bytes);
  return out ? std::move(*out) : std::vector<std::uint8_t>();
}

// Returns an optional because here an empty list is a proper result, the plain form of a lone
// padding block.
std::optional<std::vector<std::uint8_t>> Crypto::Decrypt(std::span<const std::uint8_t> bytes) {
  return Cipher(false, bytes);
}

std::string Crypto::Encrypt(std::string_view input) {
  auto out = Cipher(true, {reinterpret_cast<const std::uint8_t*>(input.data()), input.size()});
  return out ? ToBase64(*out) : std::string();
}

std::optional<std::string> Crypto::Decrypt(std::string_view input) {
  auto bytes = FromBase64(input);
  if (!bytes) return std::nullopt;
  auto plain = Cipher(false, *bytes);
  if (!plain) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(plain->data()), plain->size());
}

const std::string& Crypto::saltForKey() { return Keyed().saltForKey; }

// Without key material this is an empty span, not 32 zeros, so AesCbc refuses it by its size.
std::span<const std::uint8_t> Crypto::keys() {
  const KeyMaterial& m = Keyed();
  return m.ready ? std::span<const std::uint8_t>(m.keys) : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> Crypto::iv() {
  const KeyMaterial& m = Keyed();
  return m.ready ? std::span<const std::uint8_t>(m.iv) : std::span<const std::uint8_t>();
}

std::string Crypto::StoredName(std::string_view key) {
  std::string text;
  text.reserve(key.size() + saltForKey().size());
  text.append(key).append(saltForKey());
  return MakeHash(text);
}

// Trailing zeros are dropped and large values get an exponent: 0.5 becomes "0.5" and 12345678
// becomes "1.234568E+07". Digits past the seventh are lost, so a float may not come back bit for
// bit.
std::string Crypto::FloatText(float value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  std::string text(buf, r.ptr);
  // Same exponent spelling as the earlier builds wrote ("1.234568E+07").
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

// PBKDF2 with HMAC-SHA1. An empty list means failure.
std::vector<std::uint8_t> Crypto::DeriveBytes(std::string_view password, std::span<const std::uint8_t> salt,
                                              int iterations, std::size_t length) {
  std::vector<std::uint8_t> out(length);
  // Sizes are checked before the casts, since OpenSSL takes them as int and a larger one would
  // wrap.
  if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX ||
      PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha1(), static_cast<int>(length), out.data()) != 1) {
    ERR_clear_error();
    return {};
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Crypto::AesCbc(bool encrypt, std::span<const std::uint8_t> key,
                                                        std::span<const std::uint8_t> iv,
                                                        std::span<const std::uint8_t> bytes) {
  // OpenSSL gets bare pointers and reads a fixed number of bytes from each, so wrong sizes must
  // stop here. The limit on the input leaves room for the padding block within an int.
  if (key.size() != kKeyBytes || iv.size() != kIvBytes ||
      bytes.size() > static_cast<std::size_t>(INT_MAX) - 2 * kIvBytes) {
    return std::nullopt;
  }
  // One context per call: worker threads decipher tables at the same time.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // Padding adds 1 to 16 bytes, so one spare block is enough: 32 bytes become 48, and so do 33.
  std::vector<std::uint8_t> out(bytes.size() + kIvBytes);
  int head = 0, tail = 0;
  // The steps must run in this order, and the first failure ends the chain. The final step writes
  // behind what the update wrote, hence the offset by head. When deciphering, it is also the step
  // that fails on bad padding.
  const bool ok = ctx && EVP_CipherInit_ex2(ctx.get(), Aes(), key.data(), iv.data(), encrypt ? 1 : 0, nullptr) == 1 &&
                  EVP_CipherUpdate(ctx.get(), out.data(), &head, bytes.data(), static_cast<int>(bytes.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx.get(), out.data() + head, &tail) == 1;
  if (!ok) {
    // Leave no stale entries in this thread's error queue for other OpenSSL users.
    ERR_clear_error();
    return std::nullopt;
  }
  // Cuts the buffer to what was written. Deciphering 48 bytes that held 33 leaves 33.
  out.resize(static_cast<std::size_t>(head + tail));
  return out;
}

std::string Crypto::ToBase64(std::span<const std::uint8_t> bytes) {
  // Four characters for each started group of three bytes, plus one for the zero that
  // EVP_EncodeBlock puts at the end: 16 bytes need 24 + 1. The resize below drops that zero.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::optional<std::vector<std::uint8_t>> Crypto::FromBase64(std::string_view text) {
  if (auto bytes = DecodeBase64(text)) return bytes;
  // White space is rare (a final line break at most), so it is looked for only on failure.
  if (std::none_of(text.begin(), text.end(), IsSpace)) return std::nullopt;
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (!IsSpace(c)) compact.push_back(c);
  }
  // The length and padding rules now apply to the text without its white space, so line breaks in
  // the middle do no harm.
  return DecodeBase64(compact);
}

std::optional<std::string> Crypto::ReadStored(std::string_view key) {
  // Comes before the lock, so a first-time derivation does not run while the cache mutex is held.
  if (!Keyed().ready) return std::nullopt;
  PreferenceCache& cache = Prefs();
  std::lock_guard lock(cache.mutex);
  pf::PreferenceStore* store = BoundStore(cache);
  if (!store) {
    pf::debuglog::WriteOnce(pf::LogLevel::Error, "Crypto.nostore", "Crypto: no preference store");
    return std::nullopt;
  }
  auto name = cache.names.find(key);
  if (name == cache.names.end()) {
    // Hashes the name on first use of the key. The lookup is repeated because Put may have emptied
    // the map and returns no iterator.
    PreferenceCache::Put(cache.names, key, StoredName(key));
    name = cache.names.find(key);
  }
  std::optional<std::string> stored = store->Get(name->second);
  // An empty stored text counts as missing.
  if (!stored || stored->empty()) return std::nullopt;
  if (auto hit = cache.values.find(*stored); hit != cache.values.end()) return hit->second;
  // A text that is not Base64, does not decipher or fails its hash ends up as nullopt here, and is
  // cached as such below.
  auto value = Validate(Decrypt(*stored));
  PreferenceCache::Put(cache.values, *stored, value);
  return value;
}

void Crypto::WriteStored(std::string_view key, std::string_view value) {
  if (!Keyed().ready) {
    pf::debuglog::WriteOnce(pf::LogLevel::Error, "Crypto.nokeys", "Crypto: no key material, preference not stored");
    return;
  }
  PreferenceCache& cache = Prefs();
  std::lock_guard lock(cache.mutex);
  pf::PreferenceStore* store = BoundStore(cache);
  if (!store) {
    pf::debuglog::WriteOnce(pf::LogLevel::Error, "Crypto.nostore", "Crypto: no preference store");
    return;
  }
  std::string plain(value);
  // The layout Validate expects, the value and then its hash. "42" becomes 34 characters, 48 bytes
  // once enciphered and 64 as Base64.
  plain += MakeHash(value);
  std::string stored = Encrypt(plain);
  // Wipes the joined plain text once the cipher text exists.
  OPENSSL_cleanse(plain.data(), plain.size());
  store->Set(StoredName(key), stored);
  // Remembers the value under its new stored text, so the next read needs no deciphering.
  PreferenceCache::Put(cache.values, stored, std::optional<std::string>(value));
}

// Numbers are stored as decimal text with no mark of their type. GetLong can read what SetInt
// wrote, while GetInt gives its default for a long that does not fit an int.
void Crypto::SetInt(std::string_view key, int value) { WriteStored(key, std::to_string(value)); }

void Crypto::SetLong(std::string_view key, std::int64_t value) { WriteStored(key, std::to_string(value)); }

void Crypto::SetFloat(std::string_view key, float value) { WriteStored(key, FloatText(value)); }

void Crypto::SetString(std::string_view key, std::string_view value) { WriteStored(key, value); }

int Crypto::GetInt(std::string_view key, int defaultValue) { return NumberOr<int>(ReadStored(key), defaultValue); }

std::int64_t Crypto::GetLong(std::string_view key, std::int64_t defaultValue) {
  return NumberOr<std::int64_t>(ReadStored(key), defaultValue);
}

float Crypto::GetFloat(std::string_view key, float defaultValue) {
  return NumberOr<float>(ReadStored(key), defaultValue);
}

std::string Crypto::GetString(std::string_view key, std::string defaultValue) {
  auto text = ReadStored(key);
  // A stored empty string also gives the default, so a caller cannot tell it from a missing key.
  if (!text || text->empty()) return defaultValue;
  return std::move(*text);
}
