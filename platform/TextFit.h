#pragma once
// The one rule for a label whose text does not fit its box, used by every screen: the text is
// shrunk, down to a minimum size; what still does not fit is wrapped over the lines the box
// holds; what does not fit even so is cut with an ellipsis. A box tall enough for two lines
// holds a paragraph: its text wraps at every size tried. The renderer draws what the rule
// gives, and the screens' fit check fails on a label the rule had to cut.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace pf {

class Text;

// Sizes of plain text (no tags) in pixels at a pixel size.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual int Width(std::string_view utf8, int pixelSize, bool bold) = 0;
  virtual int LineHeight(int pixelSize) = 0;
};

struct TextFit {
  int pixelSize = 0;
  int lines = 1;
  bool wrapped = false;  // more than one line where the box is one line high, or a paragraph
  bool cut = false;      // ended with an ellipsis: part of the text is not shown
  // Set when cut: the plain lines that are drawn, the last ending in the ellipsis.
  std::string shown;
  friend bool operator==(const TextFit&, const TextFit&) = default;
};

namespace ui {

// Canvas units: smaller text is not read on a phone. A label may ask for a smaller minimum.
inline constexpr int kMinFontSize = 24;
inline constexpr std::string_view kEllipsis = "\u2026";

// The size a label shrinks to at most: its own minimum, else the kit's, never above its size.
int MinFontSizeOf(const Text& label);

// How `label` is drawn in a box of `box` pixels, `pixelsPerUnit` pixels to a canvas unit. A box
// without a height takes as many lines as the text needs. A text in no box (0 wide) is left as
// it is.
TextFit FitText(const Text& label, Vec2 box, float pixelsPerUnit, TextMeasure& measure);

// The lines of a plain text wrapped at `wrapWidth` pixels: breaks at spaces, between CJK
// characters and at line breaks; a word wider than a line keeps a line of its own; no line
// starts with the spaces of a wrap. `wrapWidth` 0 breaks only at line breaks.
std::vector<std::string> BreakLines(std::string_view utf8, int wrapWidth,
                                    const std::function<int(std::string_view)>& width);

}  // namespace ui
}  // namespace pf
