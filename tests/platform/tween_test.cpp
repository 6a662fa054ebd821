/*
 * Starts tweens on one box, advances the world's time by hand and checks the values at chosen
 * moments and at the end. The tests cover the start value, delays, loops, killing, ownership, and
 * the order in which a sequence runs its parts. Times are picked a little before or after a
 * boundary, so a check does not depend on landing exactly on it.
 */
#include <gtest/gtest.h>

#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

struct TweenFixture : ::testing::Test {
  HeadlessWorld w;
  pf::GameObject* box = nullptr;
  void SetUp() override {
    w.NewScene("Test");
    box = &w.CreateCanvas().CreateChild("Box");
  }
};

TEST_F(TweenFixture, AMoveReachesItsEndAndCallsBackOnce) {
  int done = 0;
  pf::tween::MoveLocalY(box->transform(), 100, 1.0).OnComplete([&] { ++done; });
  w.Advance(0.5);
  float mid = box->transform().localPosition.y;
  // A linear move would stand at about 50 after half its time; the default one is already further.
  EXPECT_GT(mid, 50) << "the default ease slows down towards the end";
  EXPECT_LT(mid, 100);
  w.Advance(0.6);
  EXPECT_FLOAT_EQ(box->transform().localPosition.y, 100);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, DelayAndRelativeEndsCountFromTheValueAtTheStart) {
  box->transform().localPosition.x = 10;
  // Starts at 0.3, so at 0.25 the value can still be changed. The end is worked out from the value
  // at the start, 20 + 5 = 25, and not from the 10 that stood there when the tween was made.
  pf::tween::MoveLocalX(box->transform(), 5, 0.2).SetDelay(0.3).SetRelative().SetEase(pf::Ease::Linear);
  w.Advance(0.25);
  box->transform().localPosition.x = 20;  // moved before the tween starts
  w.Advance(1);
  EXPECT_FLOAT_EQ(box->transform().localPosition.x, 25);
}

TEST_F(TweenFixture, YoyoLoopsComeBackAndEndlessLoopsKeepGoing) {
  // Two loops of 0.5 each: the first goes from 1 to 2, the second back from 2 to 1, so all is over
  // at 1.0 and the checks fall at 0.5 and 1.1.
  pf::tween::Scale(box->transform(), 2.f, 0.5).SetLoops(2, pf::LoopType::Yoyo).SetEase(pf::Ease::Linear);
  w.Advance(0.5);
  EXPECT_NEAR(box->transform().localScale.x, 2, 0.05);
  w.Advance(0.6);
  EXPECT_FLOAT_EQ(box->transform().localScale.x, 1);
  auto spin = pf::tween::RotateLocal(box->transform(), {0, 0, -360}, 1)
                  .SetLoops(pf::kLoopForever, pf::LoopType::Incremental)
                  .SetRelative()
                  .SetEase(pf::Ease::Linear);
  // Two and a half turns of -360 make -900: each turn adds to the one before, and the angle is not
  // wrapped into a single turn.
  w.Advance(2.5);
  EXPECT_TRUE(spin.IsActive());
  EXPECT_NEAR(box->transform().localEulerAngles.z, -900, 10);
}

TEST_F(TweenFixture, KillCanCompleteOrAbandon) {
  int done = 0;
  auto a = pf::tween::MoveLocalX(box->transform(), 50, 1).OnComplete([&] { ++done; });
  w.Frames(2);
  // Killing with true jumps to the end value and calls OnComplete.
  a.Kill(true);
  EXPECT_FLOAT_EQ(box->transform().localPosition.x, 50);
  EXPECT_EQ(done, 1);
  auto b = pf::tween::MoveLocalX(box->transform(), 0, 1).OnComplete([&] { ++done; });
  w.Frames(2);
  // Without the flag the box stays where it is, somewhere between 50 and 0, and the callback is
  // not called, so `done` keeps its 1.
  b.Kill();
  w.Advance(2);
  EXPECT_GT(box->transform().localPosition.x, 0);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenFixture, TweensDieWithTheirObjectAndKillAllFindsThem) {
  int done = 0;
  pf::tween::MoveLocalX(box->transform(), 50, 1).OnComplete([&] { ++done; });
  pf::tween::Scale(box->transform(), 3.f, 1);
  // Returns how many it killed, here the move and the scale. They do not complete, so `done` stays
  // 0.
  EXPECT_EQ(pf::tween::KillAll(*box), 2);
  // Started after KillAll, so that this one is ended by the object's destruction.
  pf::tween::MoveLocalX(box->transform(), 50, 1).OnComplete([&] { ++done; });
  box->Destroy();
  w.Advance(2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(w.engine().tweens().Count(), 0u);
}

TEST_F(TweenFixture, PunchSettlesBackOnTheStart) {
  pf::tween::PunchScale(box->transform(), {0.05f, 0.05f, 0.05f}, 0.5, 10, 1);
  w.Advance(0.1);
  EXPECT_NE(box->transform().localScale.x, 1);
  w.Advance(0.5);
  EXPECT_FLOAT_EQ(box->transform().localScale.x, 1);
}

TEST_F(TweenFixture, AShakeMovesAStepAtATimeAndSettlesBackOnTheStart) {
  box->transform().SetAnchoredPosition({10, 20});
  pf::tween::ShakeAnchored(box->transform(), {30, 30}, 1.0, 4);
  std::vector<pf::Vec2> seen;
  for (int i = 0; i < 50; ++i) {
    w.Frames(1);
    pf::Vec2 p = box->transform().anchoredPosition();
    // Notes a position only when it differs from the last one, so an offset held over many frames
    // counts once.
    if (seen.empty() || !(seen.back() == p)) seen.push_back(p);
  }
  EXPECT_GE(seen.size(), 3u) << "it moves";
  EXPECT_LE(seen.size(), 5u) << "four new offsets a second, not one every frame";
  w.Advance(0.5);
  EXPECT_EQ(box->transform().anchoredPosition(), (pf::Vec2{10, 20}));
}

TEST_F(TweenFixture, FadesAndTypedTextReachTheirEnds) {
  auto& text = box->AddComponent<pf::Text>();
  pf::tween::Fade(text, 0, 0.5);
  pf::tween::TypeText(text, "<color=#ff0000>가나</color>다😀", 1.0);
  // Tags are not typed letter by letter. After about a quarter of the time the whole opening tag
  // stands with one letter, and the closing tag comes only once both coloured letters are out.
  w.Advance(0.26);
  EXPECT_EQ(text.text(), "<color=#ff0000>가");
  w.Advance(0.5);
  EXPECT_EQ(text.text(), "<color=#ff0000>가나</color>다") << "a surrogate pair only shows whole";
  w.Advance(0.5);
  EXPECT_EQ(text.text(), "<color=#ff0000>가나</color>다😀");
  EXPECT_FLOAT_EQ(text.color.a, 0);
}

TEST_F(TweenFixture, SequencesRunAppendedTweensAfterEachOtherAndCallBack) {
  std::vector<std::string> log;
  // The x move runs from 0 to 0.5, "moved" follows, the pause lasts until 0.7, and the y move runs
  // from 0.7 to 1.2, then "done". The checks below fall at 0.25, 0.75 and 1.45.
  pf::Sequence(*box)
      .Append(pf::tween::MoveLocalX(box->transform(), 100, 0.5).SetEase(pf::Ease::Linear))
      .AppendCallback([&] { log.push_back("moved"); })
      .AppendInterval(0.2)
      .Append(pf::tween::MoveLocalY(box->transform(), 100, 0.5))
      .Play()
      .OnComplete([&] { log.push_back("done"); });
  w.Advance(0.25);
  EXPECT_NEAR(box->transform().localPosition.x, 50, 2);
  EXPECT_FLOAT_EQ(box->transform().localPosition.y, 0);
  w.Advance(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"moved"}));
  w.Advance(0.7);
  EXPECT_FLOAT_EQ(box->transform().localPosition.y, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"moved", "done"}));
}

struct Waiter : pf::Component {
  bool after = false;
  // Takes the tween by value, so the handle is kept in the routine's own frame for as long as it
  // waits.
  pf::Routine WaitTween(pf::Tween t) {
    co_await t;
    after = true;
  }
};

TEST_F(TweenFixture, ARoutineCanAwaitATween) {
  auto& waiter = box->AddComponent<Waiter>();
  waiter.StartCoroutine(waiter.WaitTween(pf::tween::MoveLocalX(box->transform(), 1, 0.3)));
  // At 0.2 the move of 0.3 is still running; the next advance brings the time to 0.4, past its
  // end.
  w.Advance(0.2);
  EXPECT_FALSE(waiter.after);
  w.Advance(0.2);
  EXPECT_TRUE(waiter.after);
}

}  // namespace
