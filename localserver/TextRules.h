#pragma once
// Checks of the texts players send: names stored and shown to them later.
#include <string>
#include <string_view>

namespace localserver {

class TextRules {
 public:
  static constexpr std::size_t MaxNameCodePoints = 20;

  // Empty when the name can be stored, else why not: it must be UTF-8, hold something other
  // than white space (full-width and no-break spaces count as white space), hold no control
  // character or line break, and have at most MaxNameCodePoints characters. Braces and
  // markup are allowed: the client guards its formatting.
  static std::string NameProblem(std::string_view name);
  // Only Unicode white space, or nothing.
  static bool IsBlank(std::string_view text);
};

}  // namespace localserver
