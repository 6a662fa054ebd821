#pragma once
// Bytes as lower-case hex digits, and fresh random bytes from the system's CSPRNG as such text:
// session tokens, player ids, order ids and signing keys.
#include <cstddef>
#include <string>

namespace localserver {

std::string Hex(const unsigned char* bytes, std::size_t size);
// Throws std::runtime_error when the generator fails.
std::string RandomHex(std::size_t bytes);

}  // namespace localserver
