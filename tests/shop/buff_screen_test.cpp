#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "platform/Resources.h"
#include "shop/Buff_.h"
#include "shop/RewardedAdManager.h"
#include "support/GameWorld.h"

namespace {

struct BuffScreen : ::testing::Test {
  tavix::test::GameWorld world;
  DataManager* dm = world.dm;
  Buff_* Open() {
    // The ad wrapper: no video is ready on a desktop, so a reward comes at once.
    world.scenes().GetActiveScene().Create("RewardedAdManager").AddComponent<RewardedAdManager>();
    Buff_* buff = world.resources().Instantiate<Buff_>(Buff_::kPath, *world.canvas, "Buff");
    world.Frames(1);
    return buff;
  }
  void Own(const char* package) {
    auto p = std::make_shared<DataManager::PlayerPurchaseIapDataClass>();
    p->packageName = package;
    dm->_PlayerPurchaseIapData.push_back(p);
  }
};

TEST_F(BuffScreen, AVideoBoostTakesItsSlotAndAddsItsPercentages) {
  Buff_* buff = Open();
  ASSERT_TRUE(buff);
  // No video is ready on a desktop: the reward comes at once.
  ASSERT_TRUE(world.Click("Canvas/Buff/Panel/SpeedUp/Ad"));
  EXPECT_EQ(dm->_BonusSpeedPercent, 100);
  EXPECT_TRUE(buff->Taken("SpeedUp"));
  EXPECT_FALSE(world.Click("Canvas/Buff/Panel/SpeedUp/Ad"));  // taken once per screen
  ASSERT_TRUE(world.Click("Canvas/Buff/Panel/HP_MP/Ad"));
  EXPECT_EQ(dm->_BonusMaxHPPercent, 50);
  EXPECT_EQ(dm->_BonusMaxMPPercent, 50);
}

TEST_F(BuffScreen, AnOwnedPackageAppliesOnceAtTheStart) {
  Own("adventure_explorer_package");
  Buff_* buff = Open();
  ASSERT_TRUE(buff);
  EXPECT_TRUE(buff->Taken("adventure_explorer_package"));
  EXPECT_EQ(dm->_BonusSpeedPercent, 50);
  EXPECT_EQ(dm->_BonusMaxHPPercent, 20);
  EXPECT_EQ(dm->_BonusEscapePercent, 20);
  buff->IAP_BUFF_REFRESH();  // a grant while the screen is open adds nothing twice
  EXPECT_EQ(dm->_BonusSpeedPercent, 50);
  ASSERT_TRUE(world.Click("Canvas/Buff/Panel/SpeedUp/Ad"));
  EXPECT_EQ(dm->_BonusSpeedPercent, 150);
}

TEST_F(BuffScreen, PackagesAndBoostsAddUp) {
  Own("adventure_combat_package");
  Own("adventure_explorer_package");
  Own("adventure_rich_package");
  Buff_* buff = Open();
  buff->PurchaseCompleteBuff("HP_MP");
  EXPECT_EQ(dm->_BonusMaxHPPercent, 90);
  EXPECT_EQ(dm->_BonusAtkPercent, 20);
  EXPECT_EQ(dm->_BonusDropGoldPercent, 20);
  EXPECT_EQ(dm->_BonusDropItemPercent, 20);
}

}  // namespace
