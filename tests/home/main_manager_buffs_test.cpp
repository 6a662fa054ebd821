// The gate of the two timed buffs the player-data load restarts: a buff whose gate flag is clear
// clears what depends on it; one whose flag is set keeps its flags for its count-down.
#include "home/MainManager.h"

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "support/GameWorld.h"

namespace {

struct TimedBuffGate : ::testing::Test {
  tavix::test::GameWorld w{{.scene = "TitleScene"}};
  DataManager* dm = w.dm;
  MainManager* main = nullptr;
  void SetUp() override {
    main = &w.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
    w.Frames(1);
  }
};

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
