/*
 * Checks how coroutines start, wait, nest, stop and release their locals. Runner's routines write
 * to a log while the tests move a headless world on by frames or seconds and compare what was
 * logged. A started routine runs at once up to its first wait, so some entries are there before
 * any frame. Most routines belong to a component and share the fate of its object; others are
 * given straight to the scheduler and have no owner.
 */
#include <gtest/gtest.h>

#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

struct Runner : pf::Component {
  std::vector<std::string> log;
  bool ownCleaned = false;
  bool* cleanedFlag = &ownCleaned;  // may point outside, to be read after the runner is gone
  // Lives in the routine's frame, so the flag is set both when the routine finishes and when it is
  // destroyed while still waiting.
  struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
  };
  pf::Routine WaitThenLog(double seconds, bool realtime) {
    Guard guard{cleanedFlag};
    auto wait = realtime ? pf::WaitForSecondsRealtime(seconds) : pf::WaitForSeconds(seconds);
    co_await wait;
    log.push_back("after");
  }
  pf::Routine Inner() {
    log.push_back("inner start");
    co_await pf::WaitNextFrame();
    log.push_back("inner end");
  }
  pf::Routine Outer() {
    log.push_back("outer start");
    pf::Routine inner = Inner();
    co_await std::move(inner);
    log.push_back("outer end");
  }
  // Awaits a routine that ends without waiting, to show that this alone costs no frame.
  pf::Routine Immediate() {
    pf::Routine nothing = Nothing();
    co_await std::move(nothing);
    log.push_back("went on");
  }
  // The co_return is what makes this a coroutine; without it the function would have to return a
  // Routine itself.
  pf::Routine Nothing() { co_return; }
  // Hiding the owner does not interrupt the code that is running. The routine goes on to its next
  // wait and is not resumed from there.
  pf::Routine HideSelf() {
    gameObject().SetActive(false);
    co_await pf::WaitNextFrame();
    log.push_back("ran after hiding");
  }
  pf::Routine EndOfFrame() {
    co_await pf::WaitForEndOfFrame();
    log.push_back("end of frame");
  }
};

struct RoutineFixture : ::testing::Test {
  HeadlessWorld w;
  pf::GameObject* parent = nullptr;
  pf::GameObject* owner = nullptr;
  Runner* runner = nullptr;
  bool cleaned = false;
  void SetUp() override {
    w.NewScene("Test");
    parent = &w.scenes().GetActiveScene().Create("Parent");
    owner = &parent->CreateChild("Owner");
    runner = &owner->AddComponent<Runner>();
    // Points the guard at the fixture's flag, which can still be read after the owner and its
    // runner have been destroyed.
    runner->cleanedFlag = &cleaned;
  }
};

TEST_F(RoutineFixture, AWaitResumesInTheFirstFrameAtOrAfterItsEnd) {
  runner->StartCoroutine(runner->WaitThenLog(0.1, false));
  // 0.1 s at 16.667 ms frames: the 6th frame reaches 100.002 ms.
  w.Frames(5);
  EXPECT_TRUE(runner->log.empty());
  w.Frames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"after"}));
}

TEST_F(RoutineFixture, AZeroWaitResumesInTheNextFrame) {
  runner->StartCoroutine(runner->WaitThenLog(0, true));
  // Even a wait of zero suspends the routine, so nothing is logged inside the StartCoroutine call.
  EXPECT_TRUE(runner->log.empty());
  w.Frames(1);
  EXPECT_EQ(runner->log.size(), 1u);
}

TEST_F(RoutineFixture, NestedRoutinesRunInOrderAndHandBackInTheSameFrame) {
  runner->StartCoroutine(runner->Outer());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"outer start", "inner start"}));
  // One frame ends the inner wait and also brings the outer routine to its end; handing back takes
  // no further frame.
  w.Frames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
  runner->log.clear();
  runner->StartCoroutine(runner->Immediate());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"went on"}));
}

TEST_F(RoutineFixture, EndOfFrameWaitsResumeInTheSameFrame) {
  runner->StartCoroutine(runner->EndOfFrame());
  w.Frames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"end of frame"}));
}

struct StopCase {
  const char* what;
  pf::StopWhen when;
  bool stops;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class RoutineStops : public RoutineFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, ByTheOwnersFateAndTheRule) {
  const StopCase& c = GetParam();
  auto handle = runner->StartCoroutine(runner->WaitThenLog(0.05, true), c.when);
  std::string what = c.what;
  if (what == "hide self") owner->SetActive(false);
  if (what == "hide parent") parent->SetActive(false);
  if (what == "destroy") owner->Destroy();
  if (what == "destroy parent") parent->Destroy();
  // Ten frames are about 167 ms, well past the 50 ms wait, so a routine that was not stopped has
  // time to finish.
  w.Frames(10);
  // The runner may be gone in these cases, so only the fixture's flag, the handle and the
  // scheduler are read.
  if (c.stops) {
    EXPECT_TRUE(cleaned) << "the stopped frame's locals were destroyed";
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(w.engine().scheduler().Count(), 0u);
  }
  // Only the cases that hide an object get here, so the runner still exists and its log can be
  // read.
  if (!c.stops) {
    EXPECT_EQ(runner->log, (std::vector<std::string>{"after"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineStops,
                         ::testing::Values(StopCase{"hide self", pf::StopWhen::HiddenOrDestroyed, true},
                                           StopCase{"hide parent", pf::StopWhen::HiddenOrDestroyed, true},
                                           StopCase{"destroy", pf::StopWhen::HiddenOrDestroyed, true},
                                           StopCase{"destroy parent", pf::StopWhen::HiddenOrDestroyed, true},
                                           StopCase{"hide self", pf::StopWhen::Destroyed, false},
                                           StopCase{"hide parent", pf::StopWhen::Destroyed, false},
                                           StopCase{"destroy", pf::StopWhen::Destroyed, true},
                                           StopCase{"destroy parent", pf::StopWhen::Destroyed, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           // Test names may not hold spaces. The suffix tells apart the rows that
                           // share an action, such as "hide self" under both rules.
                           std::string name = info.param.what;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name +
                                  (info.param.when == pf::StopWhen::Destroyed ? "_untilDestroyed" : "_untilHidden");
                         });

TEST_F(RoutineFixture, ARoutineThatHidesItsOwnerStopsAtItsNextWait) {
  runner->StartCoroutine(runner->HideSelf());
  w.Frames(3);
  EXPECT_TRUE(runner->log.empty());
  EXPECT_EQ(w.engine().scheduler().Count(), 0u);
}

TEST_F(RoutineFixture, RoutinesCannotStartOnAnInactiveObject) {
  owner->SetActive(false);
  auto handle = runner->StartCoroutine(runner->WaitThenLog(0, true));
  EXPECT_FALSE(handle.running());
  // Showing the object again must not bring the refused routine back to life.
  owner->SetActive(true);
  w.Frames(2);
  EXPECT_TRUE(runner->log.empty());
  EXPECT_EQ(w.engine().scheduler().Count(), 0u);
}

TEST_F(RoutineFixture, StopEndsARoutineWithoutRunningItsRest) {
  auto handle = runner->StartCoroutine(runner->Outer());
  // The outer routine is waiting on the inner one here. Stopping it ends both, so neither "inner
  // end" nor "outer end" appears.
  handle.Stop();
  w.Frames(2);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"outer start", "inner start"}));
}

TEST_F(RoutineFixture, AChainRunsItsStepsInOrderWithTheWaitsTheyReturn) {
  std::vector<std::string> log;
  int repeats = 0;
  // The first step and the first tick run inside Run. The number a tick returns is the wait after
  // it, in seconds.
  pf::Chain(*runner)
      .Then([&] { log.push_back("first"); })
      .Repeat(3,
              [&] {
                log.push_back("tick " + std::to_string(++repeats));
                return 0.1;
              })
      .Then([&] { log.push_back("last"); })
      .Run();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "tick 1"}));
  // Three waits of 0.1 s come to 0.3 s, so this covers even a wait after the last tick.
  w.Advance(0.35);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "tick 1", "tick 2", "tick 3", "last"}));
}

TEST_F(RoutineFixture, AChainStopsWhenItsOwnerIsHidden) {
  int ticks = 0;
  pf::Chain(*runner)
      .Repeat(5,
              [&] {
                ++ticks;
                return 0.1;
              })
      .Run();
  // Ticks come at 0 and 0.1 s, so two have run when the owner is hidden. The second that follows
  // would be enough for the other three.
  w.Advance(0.15);
  owner->SetActive(false);
  w.Advance(1);
  EXPECT_EQ(ticks, 2);
}

TEST(Scheduler, RoutinesWithoutAnOwnerRunUntilStopped) {
  HeadlessWorld w;
  w.NewScene("Test");
  auto& o = w.scenes().GetActiveScene().Create("X");
  auto& runner = o.AddComponent<Runner>();
  // Started on the scheduler instead of the component, so hiding the object does not end it,
  // although the routine uses that object's runner.
  auto handle = w.engine().scheduler().Run(runner.WaitThenLog(0.5, false));
  o.SetActive(false);  // the scheduler's routine is not tied to this object
  w.Advance(0.6);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"after"}));
  EXPECT_FALSE(handle.running());
}

}  // namespace

namespace {
struct Flag {
  bool* set;
  ~Flag() { *set = true; }
};
// The condition never becomes true, so the flag can only be set by destroying the suspended frame.
pf::Routine WaitForever(bool* cleaned) {
  Flag flag{cleaned};
  auto never = pf::WaitUntilTrue([] { return false; });
  co_await never;
}
}  // namespace

// A routine nobody owns still has its frame (and its locals) destroyed with the engine.
TEST(RoutineTeardown, AnUnownedWaitingRoutineIsDestroyedWithTheEngine) {
  // Declared outside the block because the routine's local writes to it while the world is being
  // destroyed.
  bool cleaned = false;
  {
    HeadlessWorld w;
    w.engine().scheduler().Run(WaitForever(&cleaned));
    w.Frames(2);
    EXPECT_FALSE(cleaned);
  }
  EXPECT_TRUE(cleaned);
}
