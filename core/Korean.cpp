/*
 * Replaces particle markers in UTF-8 text in one left-to-right pass. Replace looks for a marker,
 * decodes the character that ends just before it, and appends the form that suits that character's
 * final consonant. Text between markers is copied byte for byte, so only the character before a
 * marker is ever decoded. All calls share one Josa, whose tables are filled on first use and only
 * read afterwards.
 */
#include "core/Korean.h"

#include <optional>

namespace {

constexpr char32_t kFirstSyllable = 0xAC00;
constexpr char32_t kLastSyllable = 0xD7A3;
// Syllables are laid out in runs of 28, one per final consonant, so (c - 0xAC00) % 28 is the
// final's index and 0 means none.
constexpr char32_t kRieul = 8;  // final consonant index of ㄹ

// The code point that ends right before `end`, or none when those bytes are no valid UTF-8.
std::optional<char32_t> CodePointBefore(std::string_view text, std::size_t end) {
  std::size_t start = end;
  int continuation = 0;
  // Steps back over continuation bytes to the lead byte. For "이" (EC 9D B4) it passes two, and the
  // lead EC then gives length 3.
  while (start > 0 && continuation < 4 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
    --start;
    ++continuation;
  }
  if (start == 0) return std::nullopt;
  --start;
  const auto lead = static_cast<unsigned char>(text[start]);
  int length;
  char32_t cp;
  if (lead < 0x80) length = 1, cp = lead;
  else if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07;
  else return std::nullopt;
  // A lead byte that promises more or fewer bytes than were passed means broken UTF-8.
  if (length != continuation + 1) return std::nullopt;
  for (std::size_t i = start + 1; i < end; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return cp;
}

bool IsSyllable(char32_t c) { return c >= kFirstSyllable && c <= kLastSyllable; }

}  // namespace

Korean::Josa::Josa()
    : josaRegex{"이(가)", "와(과)", "을(를)", "은(는)", "아(야)", "이(여)", "으(로)", "이(라)"},
      josaPatternPaird{
          {"이(가)", {"이", "가"}}, {"와(과)", {"과", "와"}},   {"을(를)", {"을", "를"}},   {"은(는)", {"은", "는"}},
          {"아(야)", {"아", "야"}}, {"이(여)", {"이여", "여"}}, {"으(로)", {"으로", "로"}}, {"이(라)", {"이", "라"}},
      } {}

bool Korean::Josa::HasJong(char32_t inChar) { return IsSyllable(inChar) && (inChar - kFirstSyllable) % 28 != 0; }

// "글" is U+AE00: offset 512, and 512 % 28 = 8, so it has a final but counts as false here, giving
// "글로" rather than "글으로".
bool Korean::Josa::HasJongExceptRieul(char32_t inChar) {
  return HasJong(inChar) && (inChar - kFirstSyllable) % 28 != kRieul;
}

std::string Korean::Josa::Replace(std::string_view src) const {
  std::string out;
  out.reserve(src.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < src.size()) {
    // Every marker is one syllable (three bytes) followed by "(".
    if (i + 3 >= src.size() || src[i + 3] != '(') {
      ++i;
      continue;
    }
    const std::string* marker = nullptr;
    for (const auto& m : josaRegex) {
      if (src.substr(i).starts_with(m)) {
        marker = &m;
        break;
      }
    }
    if (!marker) {
      ++i;
      continue;
    }
    // The lookup is used unchecked, so every entry of josaRegex must also be a key of
    // josaPatternPaird.
    const JosaPair& pair = josaPatternPaird.find(*marker)->second;
    // The choice looks at the input before the marker, not at what was already replaced.
    bool first = true;
    if (i > 0) {
      auto before = CodePointBefore(src, i);
      // Undecodable bytes, Latin letters and digits all count as having no final consonant and
      // take the second form.
      first = before && (*marker == "으(로)" ? HasJongExceptRieul(*before) : HasJong(*before));
    }
    out.append(src.substr(copied, i - copied));
    out.append(first ? pair.josa1 : pair.josa2);
    i += marker->size();
    copied = i;
  }
  out.append(src.substr(copied));
  return out;
}

const Korean::Josa& Korean::Instance() {
  static const Josa josa;
  return josa;
}

std::string Korean::ReplaceJosa(std::string_view src) { return Instance().Replace(src); }
