// Drawing rules of the window back end, checked on the pixels of an offscreen window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/Log.h"
#include "platform/Placeholder.h"
#include "platform_sdl/support/SdlWorld.h"

namespace {

// One folder per test process: CTest runs the cases of this file in parallel processes.
std::filesystem::path ResourceFolder() {
  // The path is the same for each call within a process. The draw cases cannot see the fixture, so
  // they call this to write a sprite where the fixture's world looks for it.
  return std::filesystem::path(TAVIX_BINARY_DIR) / ("platform_sdl_draw_resources-" + std::to_string(::getpid()));
}

using pf::Color;
using pf::GameObject;
using pf::Rect;
using pf::Vec2;

// The channels are plain ints, so that Near can subtract them without wrapping below zero.
struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};
// Takes the channels from a 0xAARRGGBB value and drops the alpha: 0xFF00FF80 becomes (0,255,128).
Rgb Split(std::uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)}; }
std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }
// Each channel may be off by the tolerance on its own, which leaves room for the renderer's
// rounding when colours are blended or tinted.
bool Near(Rgb a, Rgb b, int tolerance = 4) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
Rgb Of(Color c, float k = 1) {
  return {int(c.r * k * 255 + 0.5f), int(c.g * k * 255 + 0.5f), int(c.b * k * 255 + 0.5f)};
}

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// A widget by its lower-left corner and size, in canvas units.
GameObject& Box(GameObject& parent, const char* name, Rect r, Color c) {
  auto& o = parent.CreateChild(name);
  auto& t = o.transform();
  // With anchors and pivot in the lower-left corner, the position is counted from the parent's
  // lower-left corner. A box inside another box is therefore placed relative to that box, not to
  // the canvas.
  t.anchorMin = t.anchorMax = t.pivot = {0, 0};
  t.sizeDelta = {r.w, r.h};
  t.SetAnchoredPosition({r.x, r.y});
  o.AddComponent<pf::Image>().color = c;
  return o;
}

// Gives each test a fresh world on SDL's offscreen driver with one canvas. A test that needs other
// settings calls Start again, which replaces both, so no reference into the old canvas may be kept
// across the call.
class OffscreenFixture : public ::testing::Test {
 protected:
  std::filesystem::path resources;
  std::unique_ptr<pf::testing::SdlWorld> world;
  GameObject* canvas = nullptr;

  void SetUp() override {
    // The driver is picked when SDL's video part starts, so this must come before Start.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    resources = ResourceFolder();
    std::filesystem::create_directories(resources / "sprites");
    Start({});
  }
  void Start(pf::sdl::SdlSettings settings) {
    // The old world is let go before the new one is built, so two backends never exist side by
    // side. The driver, the folder and the hidden flag are then forced, whatever the caller
    // passed.
    world.reset();
    settings.renderDriver = "software";
    settings.resourceFolder = resources;
    settings.hidden = true;
    try {
      world = std::make_unique<pf::testing::SdlWorld>(settings);
    } catch (const std::exception& e) {
      // The skip only leaves Start, with world null and canvas not set anew. From SetUp that is
      // enough to keep the body from running, but a test that calls Start itself must check world
      // before it goes on.
      GTEST_SKIP() << "SDL has no offscreen video driver here: " << e.what();
    }
    canvas = &world->CreateCanvas();
  }
  void TearDown() override { world.reset(); }

  // Takes a point in canvas units and lets the letterbox turn it into a pixel, so the probes do
  // not depend on the size of the window. The point has to fall inside the picture.
  Rgb At(const pf::sdl::SdlBackend::Pixels& shot, Vec2 canvasPoint) {
    Vec2 px = world->backend().letterbox().ToPixels(canvasPoint);
    return Split(shot.At(int(px.x), int(px.y)));
  }
  // Bounding box (pixels) of everything that is not black.
  SDL_Rect Ink(const pf::sdl::SdlBackend::Pixels& shot, int minChannel = 60) {
    // The box starts inside out, with its right and lower edges at -1, so the first bright pixel
    // sets all four sides. If none is found x1 is still -1 and the result is an empty rectangle.
    int x0 = shot.width, y0 = shot.height, x1 = -1, y1 = -1;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        Rgb c = Split(shot.At(x, y));
        // A pixel counts as ink by its strongest channel, so pure red or blue counts as much as
        // white, while the faintest edges of letters are left out.
        if (std::max({c.r, c.g, c.b}) < minChannel) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    // Both ends belong to the box, hence the added one: ink from x 10 to 14 is 5 pixels wide.
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
};

// One drawing rule: how to build the scene, where to look, in canvas units, and the colour
// expected there. The rule's sentence is also the source of the test's name, so no two cases may
// share it.
struct DrawCase {
  const char* rule;
  std::function<void(GameObject& canvas, pf::testing::SdlWorld& world)> build;
  Vec2 probe;
  Rgb expected;
};

// GoogleTest finds this by the argument's type and prints the sentence in its messages, where it
// would otherwise show the raw bytes of the struct.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.rule; }

class DrawRules : public OffscreenFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawRules, ThePixelUnderTheProbeFollowsTheRule) {
  const DrawCase& c = GetParam();
  c.build(*canvas, *world);
  // The case builds its scene first, and one frame is then enough to have it on the picture that
  // Capture takes.
  world->Frames(1);
  auto shot = world->Capture();
  Rgb got = At(shot, c.probe);
  EXPECT_TRUE(Near(got, c.expected)) << c.rule << ": got " << got << ", want " << c.expected;
}

// Writes an 8x8 picture, the same size that SpriteNamed gives its sprites.
void WriteSolidPng(const std::filesystem::path& file, Rgb c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255));
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

// A red frame over the box 100,100 400x400: a sliced image without its centre.
void RedFrame(GameObject& canvas) {
  // The two cases that use it look at x 300, in the middle that is left out, and at x 103, just 3
  // units inside the left edge.
  auto* frame = Box(canvas, "Frame", {100, 100, 400, 400}, kRed).GetComponent<pf::Image>();
  frame->type = pf::Image::Type::Sliced;
  frame->fillCenter = false;
}

// Makes a sprite of a name and a size only. Whether there is a picture for it depends on a file of
// that name in the sprites folder.
std::shared_ptr<const pf::Sprite> SpriteNamed(const char* name) {
  return std::make_shared<const pf::Sprite>(pf::Sprite{name, 8, 8});
}

INSTANTIATE_TEST_SUITE_P(
    Window, DrawRules,
    ::testing::Values(
        DrawCase{"the screen is cleared black", [](GameObject&, auto&) {}, {540, 960}, {0, 0, 0}},
        DrawCase{"a later sibling draws over an earlier one",
                 [](GameObject& c, auto&) {
                   // The boxes overlap from 300 to 500 both ways, and the probe at 400 lies in
                   // that square, where only the order of drawing decides.
                   Box(c, "Under", {100, 100, 400, 400}, kRed);
                   Box(c, "Over", {300, 300, 400, 400}, kBlue);
                 },
                 {400, 400},
                 {0, 0, 255}},
        DrawCase{"a canvas of higher sorting order draws over a later one",
                 [](GameObject& c, pf::testing::SdlWorld& w) {
                   // The canvas with the higher order is made first and the lower one after it, so
                   // drawing by age alone would leave red on top.
                   auto& top = w.CreateCanvas("Top", 5);
                   Box(top, "High", {100, 100, 400, 400}, kGreen);
                   auto& low = w.CreateCanvas("Low", 1);
                   Box(low, "LowBox", {100, 100, 400, 400}, kRed);
                   Box(c, "Base", {100, 100, 400, 400}, kBlue);
                 },
                 {300, 300},
                 {0, 255, 0}},
        DrawCase{"colour alpha and group alpha multiply",
                 [](GameObject& c, auto&) {
                   auto& group = c.CreateChild("Group");
                   // Stretched over the canvas, the group has the same lower-left corner, so the
                   // box inside it keeps its canvas coordinates and the probe meets it.
                   group.transform().StretchToParent();
                   group.AddComponent<pf::CanvasGroup>().alpha = 0.5f;
                   // White at half alpha inside a group at half alpha covers a quarter: 255 times
                   // 0.25 is 63.75, so about 64 on black.
                   Box(group, "Half", {100, 100, 400, 400}, {1, 1, 1, 0.5f});
                 },
                 {300, 300},
                 {64, 64, 64}},
        DrawCase{"an inactive object draws nothing",
                 [](GameObject& c, auto&) {
                   Box(c, "Hidden", {100, 100, 400, 400}, kRed).SetActive(false);
                 },
                 {300, 300},
                 {0, 0, 0}},
        DrawCase{"a disabled graphic draws nothing",
                 [](GameObject& c, auto&) {
                   // Only the image is switched off here, while its object stays active, unlike
                   // the case before.
                   Box(c, "Off", {100, 100, 400, 400}, kRed).GetComponent<pf::Image>()->SetEnabled(false);
                 },
                 {300, 300},
                 {0, 0, 0}},
        DrawCase{
            "a button that cannot be clicked is dimmed",
            [](GameObject& c, auto&) {
              Box(c, "Locked", {100, 100, 400, 400}, {1, 1, 1, 1}).AddComponent<pf::Button>().SetInteractable(false);
            },
            {300, 300},
            Of({1, 1, 1, 1}, 0.55f * 0.75f)},
        DrawCase{"a group that is not interactable dims its buttons",
                 [](GameObject& c, auto&) {
                   auto& group = c.CreateChild("Group");
                   group.transform().StretchToParent();
                   // The button's own setting is left alone, so the dimming can only come from the
                   // group, and the result must equal that of a button locked by itself.
                   group.AddComponent<pf::CanvasGroup>().interactable = false;
                   Box(group, "Locked", {100, 100, 400, 400}, {1, 1, 1, 1}).AddComponent<pf::Button>();
                 },
                 {300, 300},
                 Of({1, 1, 1, 1}, 0.55f * 0.75f)},
        DrawCase{"a filled image shows only its filled part",
                 [](GameObject& c, auto&) {
                   auto* img = Box(c, "Gauge", {100, 100, 800, 100}, kGreen).GetComponent<pf::Image>();
                   img->type = pf::Image::Type::Filled;
                   // A quarter of 800 is 200 units, so a fill from the left edge at 100 ends at
                   // 300. The probe at 400 is inside the box but past the fill.
                   img->fillAmount = 0.25f;
                 },
                 {400, 150},
                 {0, 0, 0}},
        DrawCase{"a scroll view hides content outside its viewport",
                 [](GameObject& c, auto&) {
                   auto& view = Box(c, "View", {100, 100, 400, 400}, {0, 0, 0, 0});
                   view.AddComponent<pf::ScrollRect>();
                   // The item's place counts from the view's corner, so on the canvas it spans y
                   // 400 to 800 while the view ends at 500. The probe at y 600 is on the item but
                   // outside the view.
                   Box(view, "Item", {0, 300, 400, 400}, kRed);  // reaches 200 above the view
                 },
                 {300, 600},
                 {0, 0, 0}},
        DrawCase{"content inside the scroll view is drawn",
                 [](GameObject& c, auto&) {
                   auto& view = Box(c, "View", {100, 100, 400, 400}, {0, 0, 0, 0});
                   view.AddComponent<pf::ScrollRect>();
                   // The same scene as before, but the probe at y 450 lies between 400 and 500,
                   // where the item and the view overlap.
                   Box(view, "Item", {0, 300, 400, 400}, kRed);
                 },
                 {300, 450},
                 {255, 0, 0}},
        DrawCase{"an image without a size gets a default box around its position",
                 [](GameObject& c, auto&) {
                   auto& o = c.CreateChild("NoSize");
                   o.transform().SetAnchoredPosition({-300, 0});  // 240, 960 on the canvas
                   o.AddComponent<pf::Image>().color = kBlue;
                 },
                 {240 + 90, 960 + 30},
                 {0, 0, 255}},
        DrawCase{"a sprite with an image file is drawn from the file, tinted",
                 [](GameObject& c, auto&) {
                   // The file is written while the scene is built, before the first frame could
                   // ask for the sprite. The tint multiplies each channel, so a blue of 255 at 0.5
                   // comes out near 128.
                   WriteSolidPng(ResourceFolder() / "sprites/magenta.png", {255, 0, 255});
                   auto* img = Box(c, "Art", {100, 100, 400, 400}, {1, 1, 0.5f, 1}).GetComponent<pf::Image>();
                   img->sprite = SpriteNamed("magenta");
                 },
                 {300, 300},
                 {255, 0, 128}},
        DrawCase{"a sprite with no file is a tinted placeholder box",
                 [](GameObject& c, auto&) {
                   auto* img = Box(c, "Art", {100, 100, 400, 400}, {0.2f, 0.4f, 0.8f, 1}).GetComponent<pf::Image>();
                   // No such file is ever written. The box keeps the image's colour at 0.85 of its
                   // strength, here (43,87,173).
                   img->sprite = SpriteNamed("no_such_sprite_file");
                 },
                 {300, 300},
                 Of({0.2f, 0.4f, 0.8f, 1}, 0.85f)},
        DrawCase{"an image standing for art it has no sprite of is a placeholder box",
                 [](GameObject& c, auto&) {
                   // This image has no sprite at all, only the name of the art it stands for, and
                   // must look the same as one whose file is missing.
                   pf::ui::StandsFor(*Box(c, "Art", {100, 100, 400, 400}, {0.2f, 0.4f, 0.8f, 1}).GetComponent<pf::Image>(),
                                     "Portrait");
                 },
                 {300, 300},
                 Of({0.2f, 0.4f, 0.8f, 1}, 0.85f)},
        DrawCase{"a sliced image without its centre leaves the middle in sight",
                 [](GameObject& c, auto&) {
                   // The blue box lies below the frame at the same place, so a filled centre would
                   // turn the probe red.
                   Box(c, "Under", {100, 100, 400, 400}, kBlue);
                   RedFrame(c);
                 },
                 {300, 300},
                 {0, 0, 255}},
        DrawCase{"a sliced image without its centre draws its border",
                 [](GameObject& c, auto&) { RedFrame(c); },
                 {103, 300},
                 {255, 0, 0}},
        DrawCase{"an image with no sprite and no alpha draws nothing",
                 [](GameObject& c, auto&) {
                   Box(c, "Blocker", {100, 100, 400, 400}, {1, 1, 1, 0});
                 },
                 {300, 300},
                 {0, 0, 0}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) {
      // GoogleTest takes only letters, digits and underscores in a test name, so the sentence is
      // joined in capitals: "an inactive object draws nothing" becomes
      // AnInactiveObjectDrawsNothing. Rules that differ only in spaces or punctuation would
      // collide.
      std::string name;
      bool upper = true;
      for (const char* p = info.param.rule; *p; ++p) {
        // The cast matters because isalnum and toupper are undefined for negative values, which a
        // plain char can hold.
        if (!std::isalnum(static_cast<unsigned char>(*p))) {
          upper = true;
          continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
        upper = false;
      }
      return name;
    });

pf::Text& Label(GameObject& parent, const char* name, Rect r, const std::string& text, int size, Color c = {1, 1, 1, 1},
                pf::TextAnchor align = pf::TextAnchor::MiddleCenter) {
  auto& o = parent.CreateChild(name);
  auto& t = o.transform();
  // Placed like Box, from the parent's lower-left corner, so that labels and boxes share one set
  // of coordinates.
  t.anchorMin = t.anchorMax = t.pivot = {0, 0};
  t.sizeDelta = {r.w, r.h};
  t.SetAnchoredPosition({r.x, r.y});
  auto& label = o.AddComponent<pf::Text>();
  label.SetText(text);
  label.fontSize = size;
  label.color = c;
  label.alignment = align;
  return label;
}

TEST_F(OffscreenFixture, AnUnchangedTextIsNotLaidOutAgain) {
  auto& label = Label(*canvas, "Gold", {100, 100, 800, 200}, "1,000 골드", 48);
  world->Frames(1);
  // A reference to the live cache, so buildCount is read afresh each time. The number stored next
  // is the state after the label's first layout.
  const auto& texts = world->backend().texts();
  auto built = texts.buildCount();
  world->Frames(5);
  label.SetText("1,000 골드");  // the same text: no change
  label.color.a = 0.4f;         // a fade changes only how the texture is drawn
  world->Frames(2);
  EXPECT_EQ(texts.buildCount(), built);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes pile up on one label, so each starts from what the one before left behind. The
  // order counts for the width, which is cut to 150 when the text is already at size 60.
  for (const Change& c : {Change{"text", [&] { label.SetText("2,000 골드"); }},
                          Change{"colour",
                                 [&] {
                                   label.color = {1, 0.8f, 0, 1};
                                 }},
                          Change{"size", [&] { label.fontSize = 60; }},
                          // Too narrow for the text on one line at its size.
                          Change{"box width", [&] { label.transform().sizeDelta.x = 150; }},
                          Change{"weight", [&] { label.bold = true; }}}) {
    c.apply();
    world->Frames(3);
    // Three frames have passed but exactly one more layout is allowed: the first frame rebuilds
    // and the other two must reuse it. The expected count goes up by one with each change.
    EXPECT_EQ(texts.buildCount(), ++built) << "one new layout after a change of " << c.what;
  }
}

TEST_F(OffscreenFixture, RichTextColoursLandOnTheirOwnWords) {
  // The two words use the two ways of writing a colour, with and without alpha, and the second is
  // nested in a bold tag. The broad letters at a large size leave plenty of solid pixels.
  Label(*canvas, "Both", {40, 800, 1000, 300}, "<color=#FF0000>MMMM</color> <b><color=#0000FFFF>MMMM</color></b>", 120);
  world->Frames(1);
  auto shot = world->Capture();
  // The edges start at the far ends, so the first pixel of each colour replaces them.
  int red = 0, blue = 0, redRight = -1, blueLeft = shot.width;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      Rgb c = Split(shot.At(x, y));
      // Only nearly pure red or blue counts, so the blended pixels at the edges of the letters are
      // ignored.
      if (c.r > 150 && c.g < 60 && c.b < 60) ++red, redRight = std::max(redRight, x);
      if (c.b > 150 && c.r < 60 && c.g < 60) ++blue, blueLeft = std::min(blueLeft, x);
    }
  EXPECT_GT(red, 200);
  EXPECT_GT(blue, 200);
  EXPECT_LT(redRight, blueLeft) << "the red word comes first, the blue one after it";
}

struct AlignCase {
  pf::TextAnchor anchor;
  int column, row;  // 0, 1, 2: left / centre / right, top / middle / bottom
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << "anchor " << static_cast<int>(c.anchor); }

class TextAlignment : public OffscreenFixture, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, ALongTextWrapsInsideItsRectAndSitsWhereItsAlignmentSays) {
  const Rect rect{300, 600, 400, 700};
  // The text has no spaces, so it can only fit the width if lines may break between two
  // characters.
  Label(*canvas, "Long", rect, "가나다라마바사아자차카타파하", 60, {1, 1, 1, 1}, GetParam().anchor);
  world->Frames(1);
  auto shot = world->Capture();
  SDL_Rect ink = Ink(shot);
  // The label's box in pixels, with y at its upper edge, so it can be compared directly with the
  // ink found on the picture.
  Rect px = world->backend().letterbox().ToPixels(rect);
  const float scale = world->backend().letterbox().scale();
  EXPECT_LE(ink.w, px.w + 1) << "wrapped to the rect's width";
  // The ink must be taller than twice the font size, 120 canvas units, which a single line of size
  // 60 does not reach.
  EXPECT_GT(ink.h, 2 * 60 * scale) << "on three lines";
  const float slack = 12;  // the font's own margins around the glyphs
  // Each alignment is checked at the side it holds on to: the left edge, the middle or the right
  // edge. The other side is free, as the last line may be shorter.
  switch (GetParam().column) {
    case 0:
      EXPECT_NEAR(ink.x, px.x, slack);
      break;
    case 1:
      // Divided by 2.f because the ink's width is an int and would otherwise lose its half pixel.
      EXPECT_NEAR(ink.x + ink.w / 2.f, px.x + px.w / 2, slack);
      break;
    case 2:
      EXPECT_NEAR(ink.x + ink.w, px.x + px.w, slack);
      break;
  }
  switch (GetParam().row) {
    case 0:
      EXPECT_NEAR(ink.y, px.y, slack);
      break;
    case 1:
      EXPECT_NEAR(ink.y + ink.h / 2.f, px.y + px.h / 2, slack);
      break;
    case 2:
      EXPECT_NEAR(ink.y + ink.h, px.y + px.h, slack);
      break;
  }
}

// Four of the anchors are enough to reach each column and each row at least once.
INSTANTIATE_TEST_SUITE_P(Window, TextAlignment,
                         ::testing::Values(AlignCase{pf::TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{pf::TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{pf::TextAnchor::LowerRight, 2, 2},
                                           AlignCase{pf::TextAnchor::MiddleLeft, 0, 1}));

TEST_F(OffscreenFixture, APlaceholderShowsOnlyWhileItsFieldIsEmpty) {
  // The field's own box is fully transparent, so any ink on the picture comes from the hint.
  auto& field = Box(*canvas, "Name", {100, 900, 800, 120}, {0, 0, 0, 0}).AddComponent<pf::InputField>();
  field.placeholder = &Label(field.gameObject(), "Hint", {0, 0, 800, 120}, "이름을 입력하세요", 48);
  world->Frames(1);
  // Without this the last check would prove nothing, since an empty picture is also what a hint
  // that never shows would give.
  EXPECT_GT(Ink(world->Capture()).w, 0);
  field.SetText("아린");  // no text component: only the placeholder could show
  world->Frames(1);
  EXPECT_EQ(Ink(world->Capture()).w, 0);
}

TEST_F(OffscreenFixture, WithoutAFontEverythingButTextIsDrawnAndTheLogSaysSoOnce) {
  std::vector<std::string> lines;
  // The sink is swapped before the new world starts, so that a line written while it starts is
  // caught too. It refers to the local list, so the old sink has to be put back on each way out of
  // the test.
  auto old = pf::debuglog::SetSink([&](pf::LogLevel, std::string_view m) { lines.emplace_back(m); });
  pf::sdl::SdlSettings settings;
  settings.fontPath = "/nonexistent/tavix-missing-font.ttc";
  Start(settings);
  // A skip inside Start does not end this test, so a missing world is handled here, with the sink
  // restored first.
  if (!world) {
    pf::debuglog::SetSink(old);
    return;
  }
  Box(*canvas, "Panel", {100, 100, 400, 400}, kGreen);
  // Two labels of different size and weight are used, so that the message may come only once for
  // several texts and not once for each.
  Label(*canvas, "Title", {100, 1000, 800, 200}, "제목", 60);
  Label(*canvas, "Body", {100, 1300, 800, 200}, "본문", 40).bold = true;
  auto* art = Box(*canvas, "Art", {600, 100, 300, 300}, kBlue).GetComponent<pf::Image>();
  // A sprite without a picture file is added as well, so the placeholder drawing also has to cope
  // without a font.
  art->sprite = SpriteNamed("missing_font_case_sprite");
  world->Frames(3);
  auto shot = world->Capture();
  pf::debuglog::SetSink(old);
  EXPECT_TRUE(Near(At(shot, {300, 300}), {0, 255, 0}));
  // A lower limit than usual, so that even faint traces of letters would be found.
  SDL_Rect ink = Ink(shot, 30);
  // This rectangle spans both boxes, whose upper edge is at y 500. The labels begin at 1000 and
  // 1300, so any letter drawn would put ink above it. One pixel is allowed for rounding.
  Rect boxes = world->backend().letterbox().ToPixels(Rect{100, 100, 800, 400});
  EXPECT_GE(ink.y, int(boxes.y) - 1) << "nothing drawn above the two boxes: the texts left no ink";
  int fontLines = 0;
  // Only lines that name the font file are counted. The sprite's name is written with underscores,
  // so a line about it does not match.
  for (auto& l : lines) fontLines += l.find("tavix-missing-font") != std::string::npos;
  EXPECT_EQ(fontLines, 1);
}

}  // namespace
