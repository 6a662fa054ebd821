/*
 * Drives routines that wait for tasks, and checks who survives when one side goes first. A Request
 * suspends on a Reply until the test calls Arrive, then sets its flag and returns 42 or throws;
 * the Screen's routines await that task and write what they see to the fixture's log. Frames are
 * stepped by hand, so each test decides whether the reply, the screen's end or the engine's end
 * comes first. The later tests put the same question to task frames, delayed calls and sequences
 * whose owner dies early.
 */
#include <coroutine>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Task.h"
#include "platform/Tween.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

// A reply that arrives when the test says so, like a server answer.
struct Reply {
  std::coroutine_handle<> waiting;
  struct Awaiter {
    Reply& reply;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { reply.waiting = h; }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() { return Awaiter{*this}; }
  // The handle is taken out of `waiting` before the resume, so a coroutine that awaits this reply
  // again while it runs can store its new handle without having it wiped. Something must be
  // waiting: resuming an empty handle is undefined behaviour.
  void Arrive() { std::exchange(waiting, {}).resume(); }
};

// Runs up to the wait as soon as it is called, which is why a test can call Arrive on the next
// line. It keeps references to `reply` and `finished`, so both must outlive the task. The flag is
// set before the throw: it says that the request ran on, not that it succeeded.
pf::Task<int> Request(Reply& reply, bool& finished, bool fail = false) {
  co_await reply;
  finished = true;
  if (fail) throw std::runtime_error("no answer");
  co_return 42;
}

// A screen waiting for a reply in a routine of its own.
struct Screen : pf::Component {
  std::vector<std::string>* log = nullptr;  // the test's, so it outlives the screen
  pf::Routine Wait(pf::Task<int> task) {
    log->push_back("asked");
    int value = co_await task;
    log->push_back("got " + std::to_string(value));
  }
  pf::Routine WaitCatching(pf::Task<int> task) {
    try {
      co_await task;
      log->push_back("got");
    } catch (const std::runtime_error& e) {
      log->push_back(std::string("failed: ") + e.what());
    }
  }
};

struct ScreenWait : ::testing::Test {
  // Declared before the world, so it is destroyed after it and the screen's pointer stays good
  // during the teardown.
  std::vector<std::string> log;
  HeadlessWorld w;
  Screen* screen = nullptr;
  Reply reply;
  bool finished = false;
  void SetUp() override {
    w.NewScene("Test");
    screen = &w.CreateCanvas().CreateChild("Screen").AddComponent<Screen>();
    screen->log = &log;
  }
};

TEST_F(ScreenWait, ARoutineAwaitingATaskGetsItsValue) {
  screen->StartCoroutine(screen->Wait(Request(reply, finished)));
  w.Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"asked"}));
  // The task completes inside this call, outside any frame; the routine's log is checked after one
  // more frame.
  reply.Arrive();
  w.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"asked", "got 42"}));
}

TEST_F(ScreenWait, AFinishedTaskGivesItsValueAtOnce) {
  pf::Task<int> task = Request(reply, finished);
  // The reply comes before anyone awaits the task, so the routine finds it already finished and
  // runs through to its second entry inside StartCoroutine, with no call to Frames.
  reply.Arrive();
  screen->StartCoroutine(screen->Wait(task));
  EXPECT_EQ(log, (std::vector<std::string>{"asked", "got 42"})) << "no frame is lost";
}

TEST_F(ScreenWait, AFailedTaskThrowsInTheRoutineThatCanCatchIt) {
  screen->StartCoroutine(screen->WaitCatching(Request(reply, finished, true)));
  reply.Arrive();
  w.Frames(1);
  // WaitCatching logs nothing before its wait, so the caught error is the only entry.
  EXPECT_EQ(log, (std::vector<std::string>{"failed: no answer"}));
}

// The screen goes while its request is out: the routine never resumes, the request completes.
TEST_F(ScreenWait, AScreenDestroyedWhileTheTaskRunsIsNeverResumedAndTheTaskStillEnds) {
  std::vector<std::string> errors;
  auto previous = pf::debuglog::SetSink([&](pf::LogLevel level, std::string_view m) {
    if (level == pf::LogLevel::Error) errors.emplace_back(m);
  });
  // Kept in a local so that its result can still be read once the screen and its routine are gone.
  pf::Task<int> task = Request(reply, finished);
  screen->StartCoroutine(screen->Wait(task));
  screen->gameObject().Destroy();
  w.Frames(1);
  ASSERT_EQ(w.Find("Canvas/Screen"), nullptr);

  reply.Arrive();
  w.Frames(2);
  pf::debuglog::SetSink(previous);
  EXPECT_EQ(log, (std::vector<std::string>{"asked"})) << "nothing after the wait ran";
  EXPECT_TRUE(finished) << "the request ran on";
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), 42);
  EXPECT_TRUE(errors.empty());
  // The dead screen's routine must not stay behind in the scheduler either.
  EXPECT_EQ(w.engine().scheduler().Count(), 0u);
}

// A reply that never comes, and a hop back the engine never runs: both tasks go with the engine,
// their locals destroyed, and a finished task leaves nothing recorded.
TEST(TaskFrames, TasksStillWaitingAreFreedWithTheEngine) {
  // Lives inside a coroutine, so its destructor shows the moment that coroutine's frame is
  // destroyed.
  struct Flag {
    bool* set;
    ~Flag() { *set = true; }
  };
  bool replyLocalGone = false, hopLocalGone = false, finished = false;
  // Declared outside the block because the waiting coroutine refers to it until the engine frees
  // its frame.
  Reply never;
  {
    HeadlessWorld w;
    // Takes what it needs as parameters, which are kept in the coroutine's frame. Captures would
    // stay in the lambda object, and that is destroyed before the world declared above it.
    auto waitsForReply = [](Reply& reply, bool* gone) -> pf::Task<> {
      Flag flag{gone};
      co_await reply;
    };
    auto hopsBack = [](bool* gone) -> pf::Task<> {
      Flag flag{gone};
      co_await pf::ToMain();
      co_await pf::ToMain();
    };
    pf::Task<> a = waitsForReply(never, &replyLocalGone);
    pf::Task<> b = hopsBack(&hopLocalGone);
    Reply answered;
    pf::Task<int> c = Request(answered, finished);
    answered.Arrive();
    // The two are `a` and `b`, still suspended; `c` ended inside Arrive.
    EXPECT_EQ(w.engine().taskFrames()->size(), 2u) << "a finished task is no longer recorded";
    EXPECT_FALSE(replyLocalGone);
  }
  EXPECT_TRUE(replyLocalGone);
  EXPECT_TRUE(hopLocalGone);
  EXPECT_TRUE(finished);
}

// Delayed calls and sequences belong to an object, as tweens do.
struct OwnedTweens : ::testing::Test {
  HeadlessWorld w;
  pf::GameObject* owner = nullptr;
  pf::GameObject* box = nullptr;
  void SetUp() override {
    w.NewScene("Test");
    owner = &w.CreateCanvas().CreateChild("Screen");
    // Stands at the root of the scene, not under the owner, so destroying the owner leaves it
    // alive.
    box = &w.scenes().GetActiveScene().Create("Box");
  }
};

TEST_F(OwnedTweens, ADelayedCallWhoseOwnerDiedNeverFires) {
  int fired = 0, kept = 0;
  pf::tween::DelayedCall(*owner, 0.5, [&] { ++fired; });
  pf::tween::DelayedCall(*box, 0.5, [&] { ++kept; });
  w.Advance(0.2);
  owner->Destroy();
  w.Advance(1);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(kept, 1) << "the call of a living owner fires";
}

TEST_F(OwnedTweens, ASequenceDiesWithItsOwnerNotWithTheObjectsItMoves) {
  std::vector<std::string> log;
  pf::Sequence(*owner)
      .Append(pf::tween::MoveLocalX(box->transform(), 100, 0.5).SetEase(pf::Ease::Linear))
      .AppendCallback([&] { log.push_back("moved"); })
      .Append(pf::tween::MoveLocalY(box->transform(), 100, 0.5))
      .Play()
      .OnComplete([&] { log.push_back("done"); });
  // Halfway through the linear first move x is near 50. Had the sequence run on, x would reach 100
  // and both callbacks would have logged.
  w.Advance(0.25);
  owner->Destroy();
  w.Advance(2);
  EXPECT_TRUE(log.empty());
  EXPECT_LT(box->transform().localPosition.x, 60) << "its tweens stopped where they were";
  EXPECT_FLOAT_EQ(box->transform().localPosition.y, 0);
}

}  // namespace
