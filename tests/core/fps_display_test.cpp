/*
 * Checks that the frame-rate label is drawn last in a full-width band at the top of the screen,
 * and that it goes away with its component or its host object. The fixture builds a world on a
 * fake clock, with a canvas and one image for the label to cover. Each test adds the display under
 * the canvas and runs a frame before it reads the label.
 */
#include "core/FPSDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "platform/testing/HeadlessWorld.h"

namespace pf {
// gtest finds this by argument-dependent lookup, so it has to live in pf beside Rect; elsewhere a
// failure would not print these four numbers.
void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")"; }
}  // namespace pf

namespace {

using pf::testing::HeadlessWorld;

// Compares addresses, so another label with the same text does not count.
bool Drawn(const pf::GameObject& o) {
  auto order = pf::ui::DrawOrder();
  return std::find(order.begin(), order.end(), &o) != order.end();
}

// 10 ms frames on the fake clock.
struct FpsOverlay : ::testing::Test {
  HeadlessWorld w{1, 10'000};
  pf::GameObject* canvas = nullptr;
  void SetUp() override {
    w.NewScene("Test");
    canvas = &w.CreateCanvas();
    canvas->CreateChild("Button").AddComponent<pf::Image>();
  }
};

TEST_F(FpsOverlay, TheLabelIsDrawnEveryFrameInTheTopBandOverEverything) {
  // Placed somewhere in the tree, moved and scaled: the band stays where the screen's top is.
  pf::GameObject& host = canvas->CreateChild("Fps");
  host.transform().localPosition = {-200, 300, 0};
  host.transform().localScale = {0.5f, 2, 1};
  auto& fps = host.AddComponent<FPSDisplay>();
  canvas->CreateChild("Popup").AddComponent<pf::Image>();  // made later, would be drawn later
  w.Frames(1);

  pf::Text* text = fps.text();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "1.0 ms (1000 fps)") << "a tenth of the way to the 10 ms frame";
  EXPECT_EQ(text->fontSize, 38) << "2% of the 1920-high screen";
  EXPECT_EQ(text->color, (pf::Color{1, 0.92156863f, 0.015686275f, 1}));
  EXPECT_EQ(text->alignment, pf::TextAnchor::UpperLeft);
  // The host's offset and scale must not reach the band. y is the bottom edge: 1920 - 38 = 1882.
  const pf::Rect band = text->transform().WorldRect();
  EXPECT_NEAR(band.x, 0, 1e-3f);
  EXPECT_NEAR(band.y, 1920 - 38, 1e-3f);
  EXPECT_NEAR(band.w, 1080, 1e-3f);
  EXPECT_NEAR(band.h, 38, 1e-3f) << band.x << ", " << band.y << ", " << band.w << ", " << band.h;

  auto order = pf::ui::DrawOrder();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), &text->gameObject()) << "drawn over every other widget";
  // The point lies inside the band, whose y runs from 1882 to 1920.
  EXPECT_TRUE(pf::ui::Raycast({540, 1900}).empty()) << "it takes no touches";

  // Each frame closes a tenth of the gap, so after 201 frames 10 * 0.9^201 ms is left, far below
  // the printed digit.
  w.Frames(200);
  EXPECT_EQ(text->text(), "10.0 ms (100 fps)");
}

TEST_F(FpsOverlay, HidesWithItsComponentAndItsObject) {
  pf::GameObject& host = canvas->CreateChild("Fps");
  auto& fps = host.AddComponent<FPSDisplay>();
  w.Frames(1);
  // One label is followed through all the switches, so enabling the component again has to bring
  // back the same object.
  pf::GameObject& label = fps.text()->gameObject();
  ASSERT_TRUE(Drawn(label));
  fps.SetEnabled(false);
  w.Frames(1);
  EXPECT_FALSE(Drawn(label));
  fps.SetEnabled(true);
  w.Frames(1);
  EXPECT_TRUE(Drawn(label));
  host.SetActive(false);
  w.Frames(1);
  EXPECT_FALSE(Drawn(label));
}

}  // namespace
