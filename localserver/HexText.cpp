/*
 * Turns bytes into hex text, two digits for each byte; RandomHex fills a buffer from OpenSSL's
 * generator and encodes it the same way.
 */
#include "localserver/HexText.h"

#include <stdexcept>
#include <vector>

#include <openssl/rand.h>

namespace localserver {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High four bits first: 0x3a gives "3", then "a".
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0f];
  }
  return text;
}

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) throw std::runtime_error("random generator failed");
  return Hex(buffer.data(), buffer.size());
}

}  // namespace localserver
