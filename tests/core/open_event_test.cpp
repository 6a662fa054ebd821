/*
 * Checks which tweens stop when a menu plays its opening punch: those that change its transform,
 * and neither fades and colours nor tweens of other objects. The first test goes through
 * setOpenEvent with four tweens under way. The second tests the rule beneath it, starting one
 * tween of each kind and counting what KillAll stops for a transform and for a whole object. A new
 * kind of transform tween is covered only once it has a row there.
 */
#include <gtest/gtest.h>

#include "core/ExtensionMethods.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

// The open pop stops only what moves the transform: the menu's own fade, its image's colour and
// a tween of another object run to their ends.
TEST(OpenEvent, StopsTheTransformsTweensAndLeavesTheFadesRunning) {
  HeadlessWorld w;
  w.NewScene("Home");
  pf::GameObject& menu = w.CreateCanvas().CreateChild("Menu");
  auto& group = menu.AddComponent<pf::CanvasGroup>();
  auto& image = menu.AddComponent<pf::Image>();
  group.alpha = 0;
  image.color = {1, 1, 1, 1};
  pf::GameObject& other = w.Find("Canvas")->CreateChild("Other");
  pf::tween::Fade(group, 1, 1).SetEase(pf::Ease::Linear);
  pf::tween::ColorTo(image, {0, 0, 0, 1}, 1).SetEase(pf::Ease::Linear);
  pf::tween::MoveLocalY(menu.transform(), 100, 1).SetEase(pf::Ease::Linear);
  pf::tween::MoveLocalX(other.transform(), 50, 1).SetEase(pf::Ease::Linear);
  // Halfway through all four one-second tweens, so each still has something to lose when the menu
  // opens.
  w.Advance(0.5);
  // A stopped move keeps this value; one that went on would end at 100.
  const float stoppedAt = menu.transform().localPosition.y;
  ASSERT_GT(stoppedAt, 0);

  // The punch is a transform tween too, so the old ones have to be stopped before it starts, or it
  // would be stopped with them.
  ExtensionMethods::setOpenEvent(menu);
  // Brings the clock to 1.1 s, past the end of the one-second tweens.
  w.Advance(0.6);
  EXPECT_EQ(menu.transform().localPosition.y, stoppedAt) << "the move stopped where it was";
  EXPECT_EQ(menu.transform().localScale, (pf::Vec3{1, 1, 1})) << "the punch has settled";
  EXPECT_EQ(group.alpha, 1) << "the fade went on to its end";
  EXPECT_EQ(image.color, (pf::Color{0, 0, 0, 1}));
  EXPECT_EQ(other.transform().localPosition.x, 50);
}

// Which tweens count as the transform's: every maker that moves a transform value, and none of
// the graphic ones.
TEST(OpenEvent, TheTransformKillFindsEveryTransformTweenAndNoOther) {
  HeadlessWorld w;
  w.NewScene("Home");
  pf::GameObject& canvas = w.CreateCanvas();
  using Maker = void (*)(pf::GameObject&);
  // Lambdas without captures convert to plain function pointers, which lets each row carry its own
  // maker.
  const std::pair<const char*, Maker> transformTweens[] = {
      {"MoveLocal",
       [](pf::GameObject& o) {
         pf::tween::MoveLocal(o.transform(), {1, 1, 0}, 1);
       }},
      {"MoveLocalX", [](pf::GameObject& o) { pf::tween::MoveLocalX(o.transform(), 1, 1); }},
      {"MoveLocalY", [](pf::GameObject& o) { pf::tween::MoveLocalY(o.transform(), 1, 1); }},
      {"Move",
       [](pf::GameObject& o) {
         pf::tween::Move(o.transform(), {1, 1, 0}, 1);
       }},
      {"MoveAnchored",
       [](pf::GameObject& o) {
         pf::tween::MoveAnchored(o.transform(), {1, 1}, 1);
       }},
      {"Scale", [](pf::GameObject& o) { pf::tween::Scale(o.transform(), 2.f, 1); }},
      {"RotateLocal",
       [](pf::GameObject& o) {
         pf::tween::RotateLocal(o.transform(), {0, 0, 90}, 1);
       }},
      {"Pivot",
       [](pf::GameObject& o) {
         pf::tween::Pivot(o.transform(), {0, 0}, 1);
       }},
      {"SizeDelta",
       [](pf::GameObject& o) {
         pf::tween::SizeDelta(o.transform(), {9, 9}, 1);
       }},
      {"PunchPosition",
       [](pf::GameObject& o) {
         pf::tween::PunchPosition(o.transform(), {1, 1, 1}, 1);
       }},
      {"PunchScale",
       [](pf::GameObject& o) {
         pf::tween::PunchScale(o.transform(), {1, 1, 1}, 1);
       }},
      {"PunchRotation",
       [](pf::GameObject& o) {
         pf::tween::PunchRotation(o.transform(), {1, 1, 1}, 1);
       }},
      {"ShakeAnchored",
       [](pf::GameObject& o) {
         pf::tween::ShakeAnchored(o.transform(), {1, 1}, 1);
       }},
  };
  for (auto [name, make] : transformTweens) {
    // A fresh object for each row, so the count belongs to one maker.
    pf::GameObject& o = canvas.CreateChild(name);
    make(o);
    // The count is the number of tweens stopped. The second call covers the whole object, so it
    // would also find a tween tied to something other than the transform.
    EXPECT_EQ(pf::tween::KillAll(o.transform()), 1) << name;
    EXPECT_EQ(pf::tween::KillAll(o), 0) << name << " is already gone";
  }
  pf::GameObject& o = canvas.CreateChild("Graphics");
  auto& text = o.AddComponent<pf::Text>();
  pf::tween::Fade(text, 0, 1);
  pf::tween::ColorTo(text, {0, 0, 0, 1}, 1);
  pf::tween::TypeText(text, "hello", 1);
  pf::tween::Fade(o.AddComponent<pf::CanvasGroup>(), 0, 1);
  // Asked first, while all four still run: a match here would also lower the count below. The
  // second call shows that killing by object reaches the tweens of its components.
  EXPECT_EQ(pf::tween::KillAll(o.transform()), 0);
  EXPECT_EQ(pf::tween::KillAll(o), 4);
}

}  // namespace
