// The kit's rule for a label that does not fit its box: shrink to the minimum size, then wrap,
// then cut with an ellipsis; a paragraph box wraps first. Measured with a font of fixed-width
// characters: each is half the pixel size wide, a line 1.25 sizes high.
#include "platform/TextFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::TextFit;

struct FixedFont : pf::TextMeasure {
  static int Characters(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  }
  int Width(std::string_view s, int size, bool) override { return Characters(s) * size / 2; }
  int LineHeight(int size) override { return size * 5 / 4; }
};

struct FitCase {
  const char* what;
  std::string text;
  int fontSize;
  pf::Vec2 box;
  TextFit expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class LabelFit : public ::testing::TestWithParam<FitCase> {
 protected:
  pf::testing::HeadlessWorld world;
};

TEST_P(LabelFit, FollowsTheKitsRule) {
  const FitCase& c = GetParam();
  auto& label = world.CreateCanvas().CreateChild("Label").AddComponent<pf::Text>();
  label.fontSize = c.fontSize;
  label.SetText(c.text);
  FixedFont font;
  EXPECT_EQ(pf::ui::FitText(label, c.box, 1, font), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelFit,
    ::testing::Values(
        FitCase{"fits as it is", "Housekeeping", 40, {300, 60}, {40, 1, false, false, ""}},
        // 12 characters at 40 are 240 wide: 200 takes size 33.
        FitCase{"shrinks on one line", "Housekeeping", 40, {200, 60}, {33, 1, false, false, ""}},
        // At the minimum 24 the text is 264 wide: it wraps onto two lines of 24 (60 high).
        FitCase{"wraps at the minimum", "Winter hot-spring trip", 40, {200, 60}, {24, 2, true, false, ""}},
        // A paragraph box (two lines of 40) wraps at its own size first.
        FitCase{"a paragraph wraps first", "one two three four", 40, {200, 120}, {40, 2, true, false, ""}},
        FitCase{"a text in no box is left alone", "anything at all", 40, {0, 0}, {40, 1, false, false, ""}},
        // Eight CJK characters of 12 at the minimum fit 100; the one line holds 8 with the cut.
        FitCase{"breaks between CJK characters and cuts",
                "가나다라마바사아자차카타",
                40,
                {100, 30},
                {24, 1, false, true, "가나다라마바사\u2026"}}));

}  // namespace
