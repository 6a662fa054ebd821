#pragma once
// Blank texts as the phone's runtime reads them: empty, or only Unicode white space (tab to
// carriage return, the space, U+0085, the no-break space, the full-width space and the other
// spaces of the White_Space property). A text that is not valid UTF-8 is never blank.
#include <optional>
#include <string>
#include <string_view>

namespace unicode {

bool IsWhiteSpace(char32_t c);
bool IsBlank(std::string_view utf8);
// None counts as blank too.
inline bool IsNoneOrBlank(const std::optional<std::string>& utf8) { return !utf8 || IsBlank(*utf8); }

}  // namespace unicode
