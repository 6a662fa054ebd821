/*
 * Fills the {index,width:picture} items of a text with arguments. TryFormat scans the text, has
 * FormatArg turn each argument into a string, and pads it to the width. Numbers first become a
 * Number, a string of decimal digits with a scale; Round works on those digits, and Fixed or
 * General writes them out. A malformed item, an index without an argument or a picture a number
 * cannot use makes TryFormat return nothing, and Format then gives back the text as it was.
 */
#include "core/CompositeFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A number as decimal digits: value = 0.digits x 10^scale, no leading or trailing zeros
// (zero has no digits).
struct Number {
  bool negative = false;
  std::string digits;
  int scale = 0;
};

// Restores the form the other helpers rely on. Trailing zeros of the fraction carry no value, but
// each leading zero removed lowers the scale by one: digits "00120" with scale 3 become "12" with
// scale 1, both 1.2.
void Trim(Number& n) {
  while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
  std::size_t lead = 0;
  while (lead < n.digits.size() && n.digits[lead] == '0') ++lead;
  n.digits.erase(0, lead);
  n.scale -= static_cast<int>(lead);
  if (n.digits.empty()) n.scale = 0;
}

Number FromWhole(bool negative, std::uint64_t magnitude) {
  Number n;
  n.negative = negative;
  if (magnitude != 0) {
    n.digits = std::to_string(magnitude);
    // The scale is the digit count before trimming, so 1200 becomes "12" with scale 4.
    n.scale = static_cast<int>(n.digits.size());
  }
  Trim(n);
  return n;
}

// The value cut to `precision` significant digits first, as the runtime does before it formats.
template <class F>
Number FromFloating(F value, int precision) {
  Number n;
  n.negative = std::signbit(value);
  // Returned without a sign, so negative zero prints as "0".
  if (value == 0) {
    n.negative = false;
    return n;
  }
  char buf[64];
  // One digit stands before the point, so precision - 1 decimals give precision significant
  // digits. With precision 7, 1234.5 is written 1.234500e+03, which ends as digits "12345" and
  // scale 4.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1);
  if (ec != std::errc()) return n;
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') n.digits += c;
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so a '+' is stepped over.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  // The scientific form has its point after the first digit and Number has it before, hence one
  // more.
  n.scale = exponent + 1;
  Trim(n);
  return n;
}

// Keeps the digits up to `decimals` places after the point, a half rounding away from zero.
void Round(Number& n, int decimals) {
  // The number of leading digits that survive. 2.675 is "2675" with scale 1; two decimals keep 3
  // digits, the next one is '5', and the result is 2.68.
  const int keep = n.scale + decimals;
  // Here even the first digit lies below the place that decides the rounding: 0.04 with no
  // decimals has scale -1, so keep is -1 and the result is zero. A keep of 0 goes on, since 0.5
  // must still become 1.
  if (keep < 0) {
    n = Number{};
    return;
  }
  if (static_cast<std::size_t>(keep) >= n.digits.size()) return;
  const bool up = n.digits[static_cast<std::size_t>(keep)] >= '5';
  n.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && n.digits[static_cast<std::size_t>(i)] == '9') n.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++n.digits[static_cast<std::size_t>(i)];
    } else {
      // The carry ran through every kept digit, or none was kept. 9.96 to one decimal keeps "99",
      // which turns to "00" and then "100" with scale 2, that is 10.
      n.digits.insert(n.digits.begin(), '1');
      ++n.scale;
    }
  }
  Trim(n);
  if (n.digits.empty()) n.negative = false;  // no "-0"
}

// Places outside the stored digits on either side read as '0', which gives back the zeros that
// Trim removed.
char DigitAt(const Number& n, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < n.digits.size() ? n.digits[static_cast<std::size_t>(index)]
                                                                         : '0';
}

// The integer part with at least `minDigits` digits, and the first `decimals` digits after the
// point (of which trailing zeros beyond `minDecimals` are dropped).
std::string Fixed(const Number& n, int minDigits, int decimals, int minDecimals, bool group) {
  std::string whole;
  // A value below 1 has a scale of 0 or less and adds nothing here, so its leading zero comes from
  // minDigits alone: 0.5 is "0.5" with picture "0.0" but ".5" with "#.0".
  for (int i = 0; i < n.scale; ++i) whole += DigitAt(n, i);
  if (static_cast<int>(whole.size()) < minDigits)
    whole.insert(0, static_cast<std::size_t>(minDigits) - whole.size(), '0');
  if (group) {
    // Goes from the right so that the positions still to come do not shift: 1234567 gets a comma
    // at 4, then at 1, and reads 1,234,567.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
      whole.insert(static_cast<std::size_t>(at), 1, ',');
  }
  std::string fraction;
  for (int i = 0; i < decimals; ++i) fraction += DigitAt(n, n.scale + i);
  while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') fraction.pop_back();
  std::string out = n.negative ? "-" : "";
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

// The general form: plain digits, or d.dddE+XX for very large and very small values.
std::string General(const Number& n, int precision) {
  if (n.digits.empty()) return "0";
  std::string out = n.negative ? "-" : "";
  // 0.0001 has scale -3 and stays plain, while 0.00001 has scale -4 and becomes 1E-05.
  const bool scientific = n.scale > precision || n.scale < -3;
  const int point = scientific ? 1 : n.scale;
  if (point > 0) {
    for (int i = 0; i < point; ++i) out += DigitAt(n, i);
  } else {
    out += '0';
  }
  const int rest = static_cast<int>(n.digits.size()) - std::max(point, 0);
  if (rest > 0) {
    out += '.';
    // Zeros between the point and the first digit: scale -3 adds three, so digit "1" reads 0.0001.
    for (int i = point; i < 0; ++i) out += '0';
    out.append(n.digits, static_cast<std::size_t>(std::max(point, 0)), std::string::npos);
  }
  if (scientific) {
    const int exponent = n.scale - 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += buf;
  }
  return out;
}

struct Pattern {
  int minDigits = 0;
  int decimals = 0;
  int minDecimals = 0;
};

// "0", "00", "#0.0#", "0.": digit places only.
std::optional<Pattern> ParsePattern(std::string_view picture) {
  // Before the point a '#' counts only once a '0' has been seen; after it every place counts as a
  // decimal, and the last '0' sets how many are kept even when zero. "#0.0#" gives minDigits 1,
  // decimals 2 and minDecimals 1, so 3 prints as 3.0 and 3.456 as 3.46.
  Pattern p;
  bool afterPoint = false;
  for (char c : picture) {
    if (c == '.') {
      if (afterPoint) return std::nullopt;
      afterPoint = true;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++p.decimals;
        if (c == '0') p.minDecimals = p.decimals;
      } else if (c == '0' || p.minDigits > 0) {
        ++p.minDigits;
      }
    } else {
      return std::nullopt;
    }
  }
  return p;
}

// Matches the letter in either case, alone or with a count of up to two characters. "N" takes
// defaultCount and "N0" asks for no decimals.
bool IsStandard(std::string_view picture, char letter, int& count, int defaultCount) {
  if (picture.empty() || (picture[0] != letter && picture[0] != letter - 'A' + 'a')) return false;
  if (picture.size() == 1) {
    count = defaultCount;
    return true;
  }
  if (picture.size() > 3) return false;
  int n = 0;
  auto [ptr, ec] = std::from_chars(picture.data() + 1, picture.data() + picture.size(), n);
  if (ec != std::errc() || ptr != picture.data() + picture.size()) return false;
  count = n;
  return true;
}

// An empty picture means the general form. With "N", 1234.5 prints as 1,234.50.
std::optional<std::string> FormatNumber(Number n, std::string_view picture, int precision) {
  if (picture.empty() || picture == "G" || picture == "g") return General(n, precision);
  int decimals = 0;
  if (IsStandard(picture, 'N', decimals, 2)) {
    Round(n, decimals);
    return Fixed(n, 1, decimals, decimals, true);
  }
  if (auto pattern = ParsePattern(picture)) {
    Round(n, pattern->decimals);
    return Fixed(n, pattern->minDigits, pattern->decimals, pattern->minDecimals, false);
  }
  return std::nullopt;
}

template <class F>
std::optional<std::string> FormatFloating(F value, std::string_view picture, int precision) {
  // NaN and the infinities have no digits to lay out, so they skip the picture.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return FormatNumber(FromFloating(value, precision), picture, precision);
}

std::optional<std::string> FormatArg(const CompositeFormat::Arg& arg, std::string_view picture) {
  struct Visitor {
    std::string_view picture;
    std::optional<std::string> operator()(std::int64_t v) const {
      // Negated as unsigned, because the magnitude of the smallest int64 does not fit in an int64.
      const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
      // A 64-bit whole number has at most 20 digits, so with precision 20 it never turns to the E
      // form.
      return FormatNumber(FromWhole(v < 0, magnitude), picture, 20);
    }
    std::optional<std::string> operator()(std::uint64_t v) const {
      return FormatNumber(FromWhole(false, v), picture, 20);
    }
    // 15 digits for a double and 7 for a float hide binary noise: 0.1 + 0.2 as a double prints as
    // 0.3.
    std::optional<std::string> operator()(double v) const { return FormatFloating(v, picture, 15); }
    std::optional<std::string> operator()(float v) const { return FormatFloating(v, picture, 7); }
    // Bools and strings ignore the picture.
    std::optional<std::string> operator()(bool v) const { return v ? "True" : "False"; }
    std::optional<std::string> operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{picture}, arg.value());
}

// Width the way the runtime counts it: UTF-16 units.
std::size_t Units(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) {
    // Counts the first byte of each character and skips the bytes that continue it. Characters of
    // four bytes lie beyond U+FFFF and take two UTF-16 units, so they count twice.
    if ((c & 0xC0) != 0x80) ++n;
    if (c >= 0xF0) ++n;  // a pair
  }
  return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string> CompositeFormat::TryFormat(std::string_view format, std::span<const Arg> args) {
  constexpr int kLimit = 1'000'000;  // the runtime's bound on an index and a width
  std::string out;
  out.reserve(format.size() + 16);
  const std::size_t len = format.size();
  std::size_t pos = 0;
  while (true) {
    // Literal text up to the next item.
    while (pos < len) {
      const char c = format[pos++];
      if (c == '}') {
        if (pos < len && format[pos] == '}') {
          ++pos;
        } else {
          return std::nullopt;
        }
      } else if (c == '{') {
        if (pos < len && format[pos] == '{') {
          ++pos;
        } else {
          // Steps back onto the '{', so that pos == len after the loop can only mean the end of
          // the text. A lone '{' as the last character is then refused below.
          --pos;
          break;
        }
      }
      out += c;
    }
    if (pos == len) break;

    ++pos;  // the '{'
    if (pos == len || !IsDigit(format[pos])) return std::nullopt;
    int index = 0;
    // The end is checked after each step, so format[pos] is always readable afterwards. Stopping
    // at kLimit also keeps index far from overflowing an int.
    do {
      index = index * 10 + (format[pos++] - '0');
      if (pos == len) return std::nullopt;
    } while (IsDigit(format[pos]) && index < kLimit);
    if (index >= static_cast<int>(args.size())) return std::nullopt;
    while (format[pos] == ' ')
      if (++pos == len) return std::nullopt;

    bool left = false;
    int width = 0;
    // A minus sign puts the padding on the right: "abc" in {0,6} gets three spaces before it, in
    // {0,-6} three after it.
    if (format[pos] == ',') {
      do {
        if (++pos == len) return std::nullopt;
      } while (format[pos] == ' ');
      if (format[pos] == '-') {
        left = true;
        if (++pos == len) return std::nullopt;
      }
      if (!IsDigit(format[pos])) return std::nullopt;
      do {
        width = width * 10 + (format[pos++] - '0');
        if (pos == len) return std::nullopt;
      } while (IsDigit(format[pos]) && width < kLimit);
      if (width >= kLimit) return std::nullopt;
    }
    while (format[pos] == ' ')
      if (++pos == len) return std::nullopt;

    std::string picture;
    if (format[pos] == ':') {
      ++pos;
      // A doubled brace adds one brace to the picture. A single '}' ends it and is stepped back to
      // for the check that follows.
      while (true) {
        if (pos == len) return std::nullopt;
        const char c = format[pos++];
        if (c == '{') {
          if (pos < len && format[pos] == '{') ++pos;
          else return std::nullopt;
        } else if (c == '}') {
          if (pos < len && format[pos] == '}') {
            ++pos;
          } else {
            --pos;
            break;
          }
        }
        picture += c;
      }
    }
    if (format[pos] != '}') return std::nullopt;
    ++pos;

    auto text = FormatArg(args[static_cast<std::size_t>(index)], picture);
    if (!text) return std::nullopt;
    const std::size_t units = Units(*text);
    // Compared before subtracting, as the unsigned difference would wrap around. A text longer
    // than the width is not cut.
    const std::size_t pad = static_cast<std::size_t>(width) > units ? static_cast<std::size_t>(width) - units : 0;
    if (!left) out.append(pad, ' ');
    out += *text;
    if (left) out.append(pad, ' ');
  }
  return out;
}

// In the fallback nothing is filled in and doubled braces stay doubled.
std::string CompositeFormat::Format(std::string_view format, std::span<const Arg> args) {
  auto filled = TryFormat(format, args);
  return filled ? std::move(*filled) : std::string(format);
}
