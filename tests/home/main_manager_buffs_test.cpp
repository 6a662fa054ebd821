// The timed buffs: a buff whose gate flag is clear clears what depends on it; one whose flag is
// set counts its time down, one step per second of real time, until it ends.
#include "home/MainManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/DataManager.h"
#include "support/GameWorld.h"

namespace {

// A title scene with a MainManager but no buffs started; each test sets flags and times in the
// DataManager and then calls the manager. Flag 30 is the gate of the point buff, 20 that of the
// package, and 50 marks the two combined.
struct TimedBuffGate : ::testing::Test {
  tavix::test::GameWorld w{{.scene = "TitleScene"}};
  DataManager* dm = w.dm;
  MainManager* main = nullptr;
  void SetUp() override {
    main = &w.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
    w.Frames(1);
  }
};

// The gate, flag 30, is never set here, so the call has to clear flag 50, while flag 20 belongs to
// another count-down and must be left alone.
TEST_F(TimedBuffGate, PointUpWithItsGateClearEndsTheCombinedBuff) {
  dm->_isUsePointUpBuff20 = true;
  dm->_isUsePointUpBuff50 = true;
  main->usePointUPBuff();
  EXPECT_FALSE(dm->_isUsePointUpBuff30);
  EXPECT_FALSE(dm->_isUsePointUpBuff50);
  EXPECT_TRUE(dm->_isUsePointUpBuff20) << "the package runs on";
}

TEST_F(TimedBuffGate, ABuffWithItsGateSetKeepsItsFlags) {
  dm->_isUsePointUpBuff20 = dm->_isUsePointUpBuff30 = dm->_isUsePointUpBuff50 = true;
  dm->_isUseSpeedBuffx3 = true;
  // Needed because a call takes its first step at once: with a time of 0 that step would end the
  // buff and clear the flags checked below.
  dm->Point_up = dm->Cash_Ani = 60;  // time left to count down
  main->usePointUPBuff();
  main->useSpeedBuffx3();
  EXPECT_TRUE(dm->_isUsePointUpBuff30);
  EXPECT_TRUE(dm->_isUsePointUpBuff50);
  EXPECT_TRUE(dm->_isUseSpeedBuffx3);
  dm->_isUseSpeedBuffx3 = false;
  main->useSpeedBuffx3();
  EXPECT_FALSE(dm->_isUseSpeedBuffx3);
}

}  // namespace

namespace {

// The four count-downs over time: one second of real time per step.
struct BuffKind {
  const char* name;
  std::function<void(MainManager&)> start;
  // Returns a reference so that one function serves both to set the flag and to read it. The
  // lambdas below spell out bool& for this reason; without it they would return a copy, which does
  // not fit this type.
  std::function<bool&(DataManager&)> gate;
  std::function<long long(const DataManager&)> time;
  std::function<void(DataManager&, long long)> setTime;
};

// One row for each count-down, so the timeline tests run unchanged on all four. The package keeps
// its time in an int, and the casts in its row bridge that to the long long used by the tests.
const BuffKind kBuffs[] = {
    {"SpeedX2", [](MainManager& m) { m.useSpeedBuffx2(); }, [](DataManager& d) -> bool& { return d._isUseSpeedBuffx2; },
     [](const DataManager& d) { return d.AD_Ani; }, [](DataManager& d, long long t) { d.AD_Ani = t; }},
    {"SpeedX3", [](MainManager& m) { m.useSpeedBuffx3(); }, [](DataManager& d) -> bool& { return d._isUseSpeedBuffx3; },
     [](const DataManager& d) { return d.Cash_Ani; }, [](DataManager& d, long long t) { d.Cash_Ani = t; }},
    {"PointUp", [](MainManager& m) { m.usePointUPBuff(); },
     [](DataManager& d) -> bool& { return d._isUsePointUpBuff30; }, [](const DataManager& d) { return d.Point_up; },
     [](DataManager& d, long long t) { d.Point_up = t; }},
    {"Package", [](MainManager& m) { m.usePackageBuff(); },
     [](DataManager& d) -> bool& { return d._isUsePointUpBuff20; },
     [](const DataManager& d) { return static_cast<long long>(d.Monthly_Package); },
     [](DataManager& d, long long t) { d.Monthly_Package = static_cast<int>(t); }},
};

// GoogleTest finds this by the argument's type and prints the name in its messages, instead of the
// raw bytes of the struct.
void PrintTo(const BuffKind& b, std::ostream* os) { *os << b.name; }

struct BuffTimeline : TimedBuffGate, ::testing::WithParamInterface<BuffKind> {
  // The time is written before the call, since the call already takes the first step from it.
  void Start(long long seconds) {
    GetParam().setTime(*dm, seconds);
    CallWithGate(true);
  }
  void CallWithGate(bool gate) {
    GetParam().gate(*dm) = gate;
    GetParam().start(*main);
  }
  long long Time() const { return GetParam().time(*dm); }
  bool Gate() const { return GetParam().gate(*dm); }
};

// A time of 3 keeps the buff on for three seconds: the steps at 0, 1 and 2 s leave 2, 1 and 0, and
// the step at 3 s finds 0 and clears the gate. The extra 0.05 s keeps the checks clear of the
// moment a step is due.
TEST_P(BuffTimeline, CountsDownOncePerSecondAndEndsAtZero) {
  Start(3);
  EXPECT_EQ(Time(), 2) << "the first step is taken at once";
  EXPECT_TRUE(Gate());
  w.Advance(1.05);
  EXPECT_EQ(Time(), 1);
  w.Advance(1);
  EXPECT_EQ(Time(), 0);
  EXPECT_TRUE(Gate()) << "still on until the step that finds 0";
  w.Advance(1);
  EXPECT_FALSE(Gate());
}

// Starting with 10 leaves 9, and two steps in 2.5 s leave 7. The restart leaves 99, then three
// steps give 96 and nine more give 87. A surviving old count-down would take further seconds off
// the same field.
TEST_P(BuffTimeline, ARestartCountsFromTheNewTimeAndTheOldCountDownStops) {
  Start(10);
  w.Advance(2.5);
  EXPECT_EQ(Time(), 7);
  Start(100);
  EXPECT_EQ(Time(), 99);
  w.Advance(3.05);
  EXPECT_EQ(Time(), 96) << "one count-down only";
  // Past the end of the old count-down (7 s after the restart): it has not ended this one.
  w.Advance(9);
  EXPECT_EQ(Time(), 87);
  EXPECT_TRUE(Gate());
}

// The first step finds 0 and ends the buff without counting on to -1.
TEST_P(BuffTimeline, StartedWithZeroItEndsAtOnce) {
  Start(0);
  EXPECT_FALSE(Gate());
  EXPECT_EQ(Time(), 0);
}

TEST_P(BuffTimeline, CalledWithItsGateClearItStopsTheRunningCountDown) {
  Start(10);
  CallWithGate(false);
  // The time is read after the second call, so the test asks that it stands still from then on and
  // leaves open what that call itself does to it.
  const long long left = Time();
  w.Advance(3);
  EXPECT_EQ(Time(), left);
  EXPECT_FALSE(Gate());
}

TEST_P(BuffTimeline, ThePastIsNotCountedBelowZero) {
  Start(-5);
  EXPECT_FALSE(Gate());
  EXPECT_EQ(Time(), -5) << "left as the server gave it";
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Buffs, BuffTimeline, ::testing::ValuesIn(kBuffs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedBuffGate, TheCombinedBuffEndsWithWhicheverOfItsTwoEndsFirst) {
  dm->Monthly_Package = 10;
  dm->_isUsePointUpBuff20 = true;
  main->usePackageBuff();
  // The point buff drops from 2 to 1 at once, reaches 0 after one second and ends after two. The
  // package goes from 10 to 9 at once and to 7 over the same two seconds. Flag 50 is never set by
  // the test: it has to come on from the calls themselves and go off with the point buff.
  dm->Point_up = 2;
  dm->_isUsePointUpBuff30 = true;
  main->usePointUPBuff();
  EXPECT_TRUE(dm->_isUsePointUpBuff50) << "both run";
  w.Advance(2.05);
  EXPECT_FALSE(dm->_isUsePointUpBuff30);
  EXPECT_FALSE(dm->_isUsePointUpBuff50);
  EXPECT_TRUE(dm->_isUsePointUpBuff20) << "the package runs on";
  EXPECT_EQ(dm->Monthly_Package, 7);
}

}  // namespace
