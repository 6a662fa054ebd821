// Rich-text runs and the letterbox: the pure parts of drawing and pointer mapping.
#include <gtest/gtest.h>

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/RichText.h"

namespace {

using pf::Color;
using pf::sdl::RichText;
using pf::sdl::TextRun;

const Color kBase{0.5f, 0.5f, 0.5f, 1};

struct RunCase {
  const char* text;
  bool richText;
  std::vector<TextRun> runs;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.text; }

class RichTextRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(RichTextRuns, SplitIntoColouredRuns) {
  EXPECT_EQ(RichText::Parse(GetParam().text, kBase, false, GetParam().richText), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextRuns,
    ::testing::Values(
        RunCase{"plain", true, {{"plain", kBase, false}}}, RunCase{"", true, {}},
        RunCase{"<color=#FF0000>red</color> rest", true, {{"red", {1, 0, 0, 1}, false}, {" rest", kBase, false}}},
        RunCase{"<color=#00FF0080>half</color>", true, {{"half", {0, 1, 0, 128 / 255.f}, false}}},
        // Nested colours come back to the outer one, not to the base.
        RunCase{"<color=#FF0000>a<color=#0000FF>b</color>c</color>",
                true,
                {{"a", {1, 0, 0, 1}, false}, {"b", {0, 0, 1, 1}, false}, {"c", {1, 0, 0, 1}, false}}},
        RunCase{"x<b>bold</b>y", true, {{"x", kBase, false}, {"bold", kBase, true}, {"y", kBase, false}}},
        // Tags that are not drawn vanish as StripTags makes them vanish; an unreadable colour
        // keeps the current one.
        RunCase{"<i>it</i><size=40>big</size>", true, {{"itbig", kBase, false}}},
        RunCase{"<color=reddish>n</color>", true, {{"n", kBase, false}}},
        // Colour names as rich text knows them.
        RunCase{"<color=red>-5</color> <color=green>+1</color>",
                true,
                {{"-5", {1, 0, 0, 1}, false}, {" ", kBase, false}, {"+1", {0, 128 / 255.f, 0, 1}, false}}},
        RunCase{"a < b > c", true, {{"a < b > c", kBase, false}}},
        RunCase{"</color>stray", true, {{"stray", kBase, false}}},
        RunCase{"<color=#FF0000>x</color>", false, {{"<color=#FF0000>x</color>", kBase, false}}}));

struct BoxCase {
  int w, h;
  float scale;
  pf::Rect viewport;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class LetterboxShapes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxShapes, TheCanvasFitsCentredAndPointsMapBothWays) {
  const BoxCase& c = GetParam();
  pf::sdl::Letterbox box(c.w, c.h);
  EXPECT_FLOAT_EQ(box.scale(), c.scale);
  EXPECT_EQ(box.viewport(), c.viewport);
  // The canvas's lower-left corner is the viewport's bottom-left pixel corner (y flips).
  pf::Vec2 lowerLeft = box.ToPixels(pf::Vec2{0, 0});
  EXPECT_FLOAT_EQ(lowerLeft.x, c.viewport.x);
  EXPECT_FLOAT_EQ(lowerLeft.y, c.viewport.y + c.viewport.h);
  for (pf::Vec2 p : {pf::Vec2{0, 0}, pf::Vec2{1080, 1920}, pf::Vec2{270, 1500}}) {
    pf::Vec2 back = box.ToCanvas(box.ToPixels(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  pf::Rect r = box.ToPixels(pf::Rect{0, 1820, 100, 100});  // the canvas's top-left corner
  EXPECT_FLOAT_EQ(r.x, c.viewport.x);
  EXPECT_FLOAT_EQ(r.y, c.viewport.y);
  EXPECT_FLOAT_EQ(r.w, 100 * c.scale);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxShapes,
                         ::testing::Values(BoxCase{540, 960, 0.5f, {0, 0, 540, 960}},
                                           BoxCase{1080, 1920, 1, {0, 0, 1080, 1920}},
                                           BoxCase{1000, 960, 0.5f, {230, 0, 540, 960}},    // bars at the sides
                                           BoxCase{540, 1160, 0.5f, {0, 100, 540, 960}}));  // bars above and below

TEST(Letterbox, AnEmptyWindowMapsEverythingToTheOrigin) {
  pf::sdl::Letterbox box(0, 0);
  EXPECT_EQ(box.scale(), 0);
  EXPECT_EQ(box.ToCanvas({10, 10}), (pf::Vec2{0, 0}));
}

}  // namespace
