/*
 * Checks how a stat change is applied and how its result is shown. ApplyStatChange draws from a
 * range that includes both ends, adds the draw to the named stat between 0 and the ceiling, and
 * returns the draw. ScheduleResult_Cell takes a change, reads the current value from the player's
 * stats in DataManager and moves a gauge by it. Seeds and world time are set by the tests, so
 * results repeat.
 */
#include "schedule/StatChange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "schedule/ScheduleResult_Cell.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using tavix::test::LogCapture;

TEST(StatChange, AddsTheDrawAndClampsTheSumButReturnsTheDraw) {
  struct Case {
    int start, lo, hi, max, wantStat;
  };
  // A range of one value makes the draw known.
  const Case cases[] = {
      {10, 5, 5, 2000, 15},      // plain addition
      {3, -5, -5, 2000, 0},      // floored at 0
      {1998, 7, 7, 2000, 2000},  // capped at the ceiling
      {100, 0, 0, 100, 100},
  };
  for (const Case& c : cases) {
    DataManager::PlayerStatClass stat;
    stat.Stress = c.start;
    pf::Random random(7);
    const auto drawn = ApplyStatChange(stat, "Stress", c.lo, c.hi, c.max, random);
    ASSERT_TRUE(drawn.has_value());
    // The return value is the draw and not the movement of the stat: 3 with -5 stops at 0 but
    // still returns -5.
    EXPECT_EQ(*drawn, c.lo) << c.start;
    EXPECT_EQ(stat.Stress, c.wantStat) << c.start;
  }
}

TEST(StatChange, DrawsBothEndsOfTheRange) {
  pf::Random random(3);
  bool sawLo = false, sawHi = false;
  // With 400 draws from three values, missing an end is practically impossible, and the fixed seed
  // makes the run repeatable.
  for (int i = 0; i < 400; ++i) {
    DataManager::PlayerStatClass stat;
    const int drawn = *ApplyStatChange(stat, "Int", 1, 3, 2000, random);
    ASSERT_GE(drawn, 1);
    ASSERT_LE(drawn, 3);
    sawLo |= drawn == 1;
    sawHi |= drawn == 3;
  }
  EXPECT_TRUE(sawLo);
  EXPECT_TRUE(sawHi);
}

TEST(StatChange, AnUnknownNameIsLoggedAndSkipped) {
  LogCapture log;
  DataManager::PlayerStatClass stat;
  pf::Random random(1);
  const auto before = random;
  // Stat names are case-sensitive: Stress exists, stress does not.
  EXPECT_FALSE(ApplyStatChange(stat, "stress", 1, 5, 2000, random).has_value());
  EXPECT_EQ(stat.Stress, 0);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "서버에 잘못된 값이 저장되어 있습니다. 서버에 stress이라는 스텟이 있는지 확인하세요.");
  pf::Random copy = before;
  EXPECT_EQ(random.Next(), copy.Next()) << "an unknown row draws nothing";
}

class ResultRow : public ::testing::Test {
 protected:
  ScheduleResult_Cell& Row() {
    auto* row = world.resources().Instantiate<ScheduleResult_Cell>(ScheduleResult_Cell::kPath, *world.canvas);
    EXPECT_NE(row, nullptr);
    return *row;
  }
  tavix::test::GameWorld world;
};

TEST_F(ResultRow, GaugeStartsInTheCurrentHundredAndMovesByTheChange) {
  struct Case {
    int value, change, maxAbility;
    float from, to;
    std::string shown;
  };
  // The gauge shows the place within the current hundred: 250 starts at 0.5 and a change of 10
  // moves it to 0.6. It does not roll over, so 99 + 3 stops at 1, and 3 - 5 stops at 0. A value of
  // 1000 is full under a ceiling of 100 but starts an empty hundred under 9999.
  const Case cases[] = {
      {99, 3, 100, 0.99f, 1.0f, "+3"},  {100, 10, 100, 0.0f, 0.10f, "+10"}, {150, 0, 100, 0.5f, 0.5f, "+0"},
      {1000, 5, 100, 1.0f, 1.0f, "+5"}, {1000, 5, 9999, 0.0f, 0.05f, "+5"}, {250, 10, 2000, 0.5f, 0.6f, "+10"},
      {3, -5, 2000, 0.03f, 0.0f, "-5"}, {1500, 1, 9999, 0.0f, 0.01f, "+1"},
  };
  for (const Case& c : cases) {
    world.dm->MaxAbilityCount = c.maxAbility;
    world.dm->PlayerStat->Int = c.value;
    ScheduleResult_Cell& row = Row();
    row.SetValue("Int", "Intelligence", c.change, 3.0f, ScheduleResult_Cell::_statEnum::Normal);
    // The number stays at the stored value; the change is shown beside it and not added.
    EXPECT_EQ(row.STAT_VALUE->text(), std::to_string(c.value));
    EXPECT_EQ(row.UPGRADE_STAT_VALUE->text(), c.shown);
    EXPECT_EQ(row.STAT_TITLE_TEXT->text(), "Intelligence");
    EXPECT_NEAR(row.STAT_IMAGE->fillAmount, c.from, 1e-5) << c.value << "/" << c.maxAbility;
    world.Advance(3.1);
    EXPECT_NEAR(row.STAT_IMAGE->fillAmount, c.to, 1e-5) << c.value << "/" << c.maxAbility;
  }
}

TEST_F(ResultRow, BonusChangeIsGreenNormalWhite) {
  world.dm->PlayerStat->Health = 10;
  ScheduleResult_Cell& row = Row();
  row.SetValue("Health", "Health", 2, 1.0f, ScheduleResult_Cell::_statEnum::Bonus);
  EXPECT_EQ(row.UPGRADE_STAT_VALUE->color, (pf::Color{0, 1, 0, 1}));
  // The same row is used again, so the green of the first call has to be reset.
  row.SetValue("Health", "Health", 2, 1.0f, ScheduleResult_Cell::_statEnum::Normal);
  EXPECT_EQ(row.UPGRADE_STAT_VALUE->color, (pf::Color{1, 1, 1, 1}));
}

}  // namespace
