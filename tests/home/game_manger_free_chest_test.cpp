// The free chest's count-down on the home scene: the next free time is held in universal time,
// so the count-down reads the clock in universal time and a device in any zone shows the same
// time left; none, or a time that has come, opens the chest.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/DataManager.h"
#include "home/GameManger.h"
#include "home/support/HomeSceneWorld.h"
#include "server/ServerDate.h"

namespace {

using namespace std::chrono_literals;
using tavix::test::HomeSceneWorld;

struct FreeChest : ::testing::Test {
  HomeSceneWorld home{{.scene = "TitleScene", .frameMicros = 100'000}};
  DataManager* dm = home.dm;
  pf::FixedClock& clock = home.world.clock();

  // The next free time as the player-data load stores it from the server's text.
  void ServerSays(const std::string& text) { dm->NEXT_FREEBOX_TIME = ServerDate::Parse(text, clock.offset); }
  std::string Shown() { return GameManger::instance()->FreeBoxTimeText->text(); }
};

TEST_F(FreeChest, NoTimeOrATimeThatHasComeOpensTheChest) {
  for (bool hasTime : {false, true}) {
    dm->NEXT_FREEBOX_TIME.reset();
    if (hasTime) dm->NEXT_FREEBOX_TIME = clock.UtcNow() - 1s;
    dm->POSSIBLE_FREEBOX = false;
    home.Enter();
    EXPECT_EQ(Shown(), "FREE") << hasTime;
    EXPECT_TRUE(dm->POSSIBLE_FREEBOX) << hasTime;
  }
}

TEST_F(FreeChest, ShowsTheHoursWithoutTheDaysAndTheMinutes) {
  dm->NEXT_FREEBOX_TIME = clock.UtcNow() + 24h + 2h + 5min + 30s;
  home.Enter();
  EXPECT_EQ(Shown(), "02:05");
  EXPECT_FALSE(dm->POSSIBLE_FREEBOX);
}

TEST_F(FreeChest, ADeviceInAnyZoneShowsTheSameTimeLeft) {
  for (auto offset : {540min, -300min, 0min}) {
    clock.offset = offset;
    clock.now = *ServerDate::Parse("2027-01-15T10:30:00Z", 0min);
    for (const char* text : {"2027-01-15T12:00:30Z", "2027-01-15T21:00:30+09:00"}) {
      ServerSays(text);
      home.Enter();
      EXPECT_EQ(Shown(), "01:30") << text << " at offset " << offset.count();
    }
  }
}

TEST_F(FreeChest, AServerTimeWithoutAZoneIsTheDevicesOwnWallClock) {
  for (auto offset : {540min, -300min}) {
    clock.offset = offset;
    // 10:30 on the device's wall clock.
    clock.now = *ServerDate::Parse("2027-01-15T10:30:00Z", 0min) - offset;
    ServerSays("2027-01-15T12:00:30");
    home.Enter();
    EXPECT_EQ(Shown(), "01:30") << offset.count();
  }
}

TEST_F(FreeChest, CountsDownEveryMinuteUntilTheChestOpens) {
  dm->NEXT_FREEBOX_TIME = clock.UtcNow() + 90s;
  GameManger& manager = home.Enter();
  EXPECT_EQ(Shown(), "00:01");
  home.world.Advance(61);
  EXPECT_EQ(Shown(), "00:00");
  EXPECT_FALSE(dm->POSSIBLE_FREEBOX);
  home.world.Advance(60);
  EXPECT_EQ(Shown(), "FREE");
  EXPECT_TRUE(dm->POSSIBLE_FREEBOX);

  // A chest opened: the gacha reply brings the next time and restarts the timer.
  dm->NEXT_FREEBOX_TIME = clock.UtcNow() + 2h + 30s;
  manager.RefreshFreeBoxTime();
  EXPECT_FALSE(dm->POSSIBLE_FREEBOX);
  EXPECT_EQ(Shown(), "02:00");
}

}  // namespace
