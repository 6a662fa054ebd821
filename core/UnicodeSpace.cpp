#include "core/UnicodeSpace.h"

namespace unicode {

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsBlank(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
    // Four-byte characters lie beyond every white space: a valid one ends the test as well.
    if (length == 0 || i + length > utf8.size()) return false;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next >> 6) != 0x2) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms would let a hidden space through.
    if ((length == 2 && c < 0x80) || (length == 3 && c < 0x800)) return false;
    if (!IsWhiteSpace(c)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace unicode
