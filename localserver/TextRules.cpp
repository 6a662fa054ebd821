#include "localserver/TextRules.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace localserver {

namespace {

// The code points of valid UTF-8 (no overlong forms, no surrogates), or none.
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xe0) == 0xc0) {
      extra = 1;
      cp = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      extra = 2;
      cp = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3f);
    }
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return std::nullopt;
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

bool IsControlOrBreak(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029; }

}  // namespace

bool TextRules::IsBlank(std::string_view text) {
  const auto points = Decode(text);
  if (!points) return false;
  for (char32_t c : *points) {
    if (!IsWhiteSpace(c)) return false;
  }
  return true;
}

std::string TextRules::NameProblem(std::string_view name) {
  const auto points = Decode(name);
  if (!points) return "must be UTF-8 text";
  bool blank = true;
  for (char32_t c : *points) {
    if (IsControlOrBreak(c)) return "must not hold control characters or line breaks";
    if (!IsWhiteSpace(c)) blank = false;
  }
  if (blank) return "must not be blank";
  if (points->size() > MaxNameCodePoints) {
    return "must have at most " + std::to_string(MaxNameCodePoints) + " characters";
  }
  return {};
}

}  // namespace localserver
