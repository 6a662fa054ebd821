#pragma once
// Splits a text with rich-text tags into runs of one colour and weight. Colour tags nest;
// tags the renderer does not draw (italics, size) are dropped as Text::StripTags drops them.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace pf::sdl {

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText {
 public:
  static std::vector<TextRun> Parse(const std::string& utf8, Color base, bool bold, bool richText);
  // "#RRGGBB" or "#RRGGBBAA"; false for anything else.
  static bool ParseHexColor(std::string_view hex, Color& out);
  // A hex colour or one of rich text's colour names ("red", "green", ...); false for anything else.
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace pf::sdl
