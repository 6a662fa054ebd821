// The home scene's small scripts: the tap ripple and drag trail, the sister's emoji wheel on the
// ray test, the one-shot effect's end and the scroll view's axes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Animation_seq.h"
#include "home/GameManger.h"
#include "home/HomeTouchScripts.h"
#include "platform/Physics.h"
#include "platform/UiBuild.h"
#include "support/GameWorld.h"

namespace ui = pf::ui;

namespace {

using tavix::test::GameWorld;

// Drives the touch layer with queued pointer events at 0.05 s a frame, so the tests can place
// presses and releases to the frame and check when the ripple and the trail hide. The ripple and
// trail are separate objects that the effect reaches through its two links, and both start hidden.
// SetUp makes those links before it runs the first frame.
struct TouchEffect : ::testing::Test {
  GameWorld w{{.frameMicros = 50'000}};
  ZendriTouchEffect* effect = nullptr;

  void SetUp() override {
    pf::GameObject& layer = ui::Image(*w.canvas, "TouchLayer", ui::Fill(), pf::Color{1, 1, 1, 0.01f}).gameObject();
    layer.AddComponent<pf::PointerEvents>();
    effect = &layer.AddComponent<ZendriTouchEffect>();
    pf::GameObject& ripple =
        ui::Image(*w.canvas, "Ripple", ui::At({0, 0}, {80, 80}), ui::ImageLook{{}, nullptr, false}).gameObject();
    auto& animation = ripple.AddComponent<Animation_seq>();
    animation.image = ripple.GetComponent<pf::Image>();
    animation.frames = {std::make_shared<pf::Sprite>(pf::Sprite{"r1", 8, 8}),
                        std::make_shared<pf::Sprite>(pf::Sprite{"r2", 8, 8}),
                        std::make_shared<pf::Sprite>(pf::Sprite{"r3", 8, 8})};
    animation.waitNextFrame = 0.1f;  // the run lasts 0.3 s
    ripple.SetActive(false);
    pf::GameObject& trail = ui::Node(*w.canvas, "Trail", ui::At({0, 0}, {40, 40}));
    trail.SetActive(false);
    effect->touchEffect = &ripple;
    effect->touchSideEffect = &trail;
    w.Frames(1);
  }
  pf::Vec2 At(const pf::Ref<pf::GameObject>& o) { return o->transform().position().xy(); }
  // Down and up get a frame each, so one call takes 0.1 s and a second call's press lands 0.1 s
  // after the first.
  void Press(pf::Vec2 p) {
    w.engine().input().QueuePointer({pf::PointerEvent::Kind::Down, p});
    w.Frames(1);
    w.engine().input().QueuePointer({pf::PointerEvent::Kind::Up, p});
    w.Frames(1);
  }
};

TEST_F(TouchEffect, ASecondPressMovesTheRippleWithoutRestartingIt) {
  // SetUp never assigns this field: the effect has found the animation through its touchEffect
  // link by the end of the first frame.
  ASSERT_EQ(effect->touchAnimationSeqComponent.Get(), effect->touchEffect->GetComponent<Animation_seq>());
  Press({200, 300});
  EXPECT_TRUE(effect->touchEffect->activeSelf());
  EXPECT_EQ(At(effect->touchEffect), (pf::Vec2{200, 300}));
  EXPECT_EQ(At(effect->touchSideEffect), (pf::Vec2{200, 300}));
  Press({600, 900});  // 0.1 s later
  EXPECT_EQ(At(effect->touchEffect), (pf::Vec2{600, 900}));
  // Only x and y follow the pointer; the ripple's local depth must not change with the move.
  EXPECT_EQ(effect->touchEffect->transform().localPosition.z, 0);
  // The first run ends 0.3 s after the first press; a restart would end 0.1 s later.
  w.Advance(0.2);
  // Counted from before the first press, this is 0.4 s: the first press was handled at 0.05 s, so
  // its run ends near 0.35 s, while one restarted by the second press would last until about 0.45
  // s.
  EXPECT_FALSE(effect->touchEffect->activeSelf());
  EXPECT_FALSE(effect->touchSideEffect->activeSelf());
}

TEST_F(TouchEffect, TheTrailFollowsADragAndHidesAQuarterSecondAfterItsEnd) {
  auto& input = w.engine().input();
  input.QueuePointer({pf::PointerEvent::Kind::Down, {100, 100}});
  w.Frames(1);
  input.QueuePointer({pf::PointerEvent::Kind::Move, {200, 100}});
  w.Frames(1);
  EXPECT_TRUE(effect->_isDrag);
  EXPECT_TRUE(effect->touchSideEffect->activeSelf());
  EXPECT_EQ(At(effect->touchSideEffect), (pf::Vec2{200, 100}));
  input.QueuePointer({pf::PointerEvent::Kind::Up, {200, 100}});
  w.Frames(1);
  // A new drag within the quarter second: the first end still hides the trail on time.
  input.QueuePointer({pf::PointerEvent::Kind::Down, {300, 300}});
  w.Frames(1);
  // The frame of the new press (0.05 s) and this 0.2 s add up to the quarter second since the
  // release.
  w.Advance(0.2);
  EXPECT_FALSE(effect->touchSideEffect->activeSelf());
  EXPECT_FALSE(effect->_isDrag);
  // The pointer has been down since (300, 300), so this move starts a drag of its own and must
  // bring back the trail that the earlier release has hidden.
  input.QueuePointer({pf::PointerEvent::Kind::Move, {400, 300}});
  w.Frames(1);
  EXPECT_TRUE(effect->touchSideEffect->activeSelf());
  EXPECT_TRUE(effect->_isDrag);
  input.QueuePointer({pf::PointerEvent::Kind::Up, {400, 300}});
  w.Frames(1);
}

// Sets up a sister with the real skeleton data and a hidden wheel of five buttons, joined by the
// script that casts rays through the tagged camera. A test presses, lets the wheel grow and
// releases, then reads the sister's animation record.
struct EmojiWheel : ::testing::Test {
  GameWorld w;
  CharacterTouchRaycastAnimation* wheel = nullptr;
  pf::SkeletonAnimation* sister = nullptr;

  void SetUp() override {
    auto& camera = w.scenes().GetActiveScene().Create("Main Camera");
    camera.tag = "MainCamera";
    auto& cam = camera.AddComponent<pf::Camera>();

    pf::GameObject& body = ui::Node(*w.canvas, "char", ui::At({0, 0}, {300, 600}));
    body.AddComponent<pf::BoxCollider>();
    sister = &body.AddComponent<pf::SkeletonAnimation>();
    // The shipped model, so a reaction it cannot play shows here.
    sister->skeletonDataAsset = w.engine().skeletons().Find(GameManger::ModelDataPath("11"));
    // Stops here when the model is not found, since Initialize and the reactions rely on its data.
    ASSERT_TRUE(sister->skeletonDataAsset);
    sister->Initialize(false);

    pf::GameObject& emojis = ui::Node(*w.canvas, "Wheel", ui::At({0, 0}, {400, 400}));
    for (int i = 1; i <= 5; ++i) {
      const std::string name = i == 5 ? "emoji_other" : "emoji" + std::to_string(i);
      // The buttons stand 100 apart, from x = -100 to x = 300, all 150 above the wheel's centre.
      // The release points in the reaction test use the same formula, so the two must change
      // together.
      ui::Node(emojis, name, ui::At({-200.0f + 100.0f * i, 150}, {80, 80})).AddComponent<pf::BoxCollider>();
    }
    emojis.SetActive(false);

    auto& host = w.scenes().GetActiveScene().Create("Touch");
    wheel = &host.AddComponent<CharacterTouchRaycastAnimation>();
    wheel->MainCamera = &cam;
    wheel->actionImage = &emojis;
    wheel->skeletonAnimation = sister;
    w.Frames(1);
  }
  pf::Vec2 Centre() const { return w.canvas->transform().position().xy(); }
  // Presses at `down` and releases at `up`.
  void Gesture(pf::Vec2 down, pf::Vec2 up) {
    auto& input = w.engine().input();
    input.QueuePointer({pf::PointerEvent::Kind::Down, down});
    w.Frames(1);
    // The buttons are children of the wheel and scale with it: at half size the first would stand
    // at (-50, 75) instead of (-100, 150), and a release aimed at its full-size place could miss
    // it.
    w.Advance(0.2);  // the wheel has grown
    if (!(up == down)) {
      input.QueuePointer({pf::PointerEvent::Kind::Move, up});
      w.Frames(1);
    }
    input.QueuePointer({pf::PointerEvent::Kind::Up, up});
    w.Frames(1);
  }
  // A looping animation is marked with "*", so the tests can tell the closing idle loop from a
  // reaction played once.
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const auto& p : sister->played()) names.push_back(p.animation + (p.loop ? "*" : ""));
    return names;
  }
};

TEST_F(EmojiWheel, PressingTheSisterOpensTheWheelThatGrows) {
  auto& input = w.engine().input();
  // Off the sister's centre on purpose: a wheel that opened at her position instead of the
  // pointer's would fail the position check.
  const pf::Vec2 p = Centre() + pf::Vec2{20, -30};
  input.QueuePointer({pf::PointerEvent::Kind::Down, p});
  w.Frames(1);
  ASSERT_TRUE(wheel->actionImage->activeSelf());
  EXPECT_EQ(wheel->actionImage->transform().position().xy(), p);
  EXPECT_LT(wheel->actionImage->transform().localScale.x, 1);
  w.Advance(0.2);
  EXPECT_FLOAT_EQ(wheel->actionImage->transform().localScale.x, 1);
  EXPECT_EQ(wheel->hitObj->name, "char");
  input.QueuePointer({pf::PointerEvent::Kind::Up, p});
  w.Frames(1);
  EXPECT_FALSE(wheel->actionImage->activeSelf());
  EXPECT_TRUE(Played().empty());
}

TEST_F(EmojiWheel, APressElsewhereShowsNoWheel) {
  // Her node is 300 by 600 around the centre, so it reaches 150 sideways and 300 up; this point
  // lies well outside it.
  Gesture(Centre() + pf::Vec2{450, 800}, Centre() + pf::Vec2{450, 800});
  EXPECT_FALSE(wheel->actionImage->activeSelf());
  EXPECT_FALSE(wheel->hitObj);
}

TEST_F(EmojiWheel, ReleasingOverAnEmojiQueuesItsReaction) {
  const struct {
    int button;
    std::vector<std::string> played;
  } cases[] = {
      {1, {"02_affirm", "01_idle*"}},
      {2, {"03_negative", "01_idle*"}},
      {3, {"04_discontent_start", "04_discontent_middle", "04_discontent_end", "01_idle*"}},
      {4, {"06_confidence_start", "06_confidence_middle", "06_confidence_end", "01_idle*"}},
      {5, {}},  // contains "emoji" but is none of the four: the track is only cleared
  };
  for (const auto& c : cases) {
    // Starting from the idle loop makes the fifth case meaningful: an empty current name then
    // shows that the release cleared the track. This call is itself recorded, so the count is
    // taken after it.
    sister->SetAnimation(0, "01_idle", true);
    const std::size_t before = sister->played().size();
    // The wheel opens at the press; its buttons sit above that point.
    const pf::Vec2 press = Centre();
    // Button 3, for example, is at -200 + 300 = 100 to the right and 150 up. The first three
    // points also lie within the sister's own node, so the release must find the button rather
    // than her.
    const pf::Vec2 release = press + pf::Vec2{-200.0f + 100.0f * c.button, 150};
    Gesture(press, release);
    std::vector<std::string> played = Played();
    played.erase(played.begin(), played.begin() + static_cast<long>(before));
    EXPECT_EQ(played, c.played) << c.button;
    if (c.played.empty()) EXPECT_EQ(sister->CurrentAnimationName(0), "") << c.button;
    else EXPECT_EQ(sister->CurrentAnimationName(0), c.played.front()) << c.button;
    EXPECT_FALSE(wheel->actionImage->activeSelf()) << c.button;
  }
}

TEST(DestroyParticle, TheEffectGoesTwoSecondsAfterItIsMade) {
  GameWorld w{{.frameMicros = 50'000}};
  // The reference turns false once the object is destroyed. The checks at 1.9 s and 2.1 s bracket
  // the two seconds with more than a frame to spare on both sides.
  pf::Ref<pf::GameObject> effect = &w.canvas->CreateChild("Burst");
  effect->AddComponent<DestroyParticle>();
  w.Advance(1.9);
  EXPECT_TRUE(effect);
  w.Advance(0.2);
  EXPECT_FALSE(effect);
}

TEST(NewBehaviourScript, AScrollViewScrollsOnlyAlongAnAxisItsContentExceeds) {
  const struct {
    // The view is 400 high: content of exactly 400 fits and must not scroll, while 401 exceeds it
    // by one and must.
    float length;
    bool vertical;
  } cases[] = {{400, false}, {401, true}, {100, false}};
  for (const auto& c : cases) {
    GameWorld w;
    ui::ScrollList list = ui::Scroll(*w.canvas, "List", ui::At({0, 0}, {600, 400}), c.length);
    // Switched on beforehand, so that finding it off below proves the script did it.
    list.scroll.horizontal = true;
    list.scroll.gameObject().AddComponent<NewBehaviourScript>();
    w.Frames(3);
    EXPECT_EQ(list.scroll.vertical, c.vertical) << c.length;
    EXPECT_FALSE(list.scroll.horizontal) << c.length;  // as wide as its view
  }
}

}  // namespace
