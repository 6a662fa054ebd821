// The shop's screens the purchase requests call: each answers in its slot only while it exists,
// the buff screen adds its bonuses, and the rewarded-ad wrapper grants by the video's name.
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "home/BtnManager.h"
#include "schedule/Schedule_.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "shop/Buff_.h"
#include "shop/CashShop.h"
#include "shop/RewardedAdManager.h"
#include "support/GameWorld.h"

namespace {

class ShopScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    ServerAPIController::SetBaseUrl("https://game.test");
  }
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
    ServerAPIController::serverUrl.clear();
  }

  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
};

// A screen puts itself into its slot when it starts and is never called once it is gone.
TEST_F(ShopScreensTest, AScreenIsInItsSlotOnlyWhileItExists) {
  auto& shopObject = world.canvas->CreateChild("CashShop");
  auto& shop = shopObject.AddComponent<CashShop>();
  EXPECT_EQ(server->screens.cashShop.Get(), nullptr) << "not before its start";
  world.Frames(1);
  EXPECT_EQ(server->screens.cashShop.Get(), &shop);
  EXPECT_TRUE(shop.IsShown());
  shopObject.SetActive(false);
  EXPECT_FALSE(shop.IsShown());
  shopObject.Destroy();
  world.Frames(1);
  EXPECT_EQ(server->screens.cashShop.Get(), nullptr);
}

TEST_F(ShopScreensTest, ABoughtBuffAddsItsAdventureBonus) {
  auto& buffs = world.canvas->CreateChild("Buff").AddComponent<Buff_>();
  struct Case {
    const char* name;
    int DataManager::*field;
    int bonus;
  };
  const Case cases[] = {
      {"HP_MP", &DataManager::_BonusMaxHPPercent, 50},     {"HP_MP", &DataManager::_BonusMaxMPPercent, 50},
      {"SpeedUp", &DataManager::_BonusSpeedPercent, 100},  {"Damage", &DataManager::_BonusAtkPercent, 20},
      {"Damage", &DataManager::_BonusMagicAtkPercent, 20}, {"Hide", &DataManager::_BonusHiddingPercent, 50},
      {"Bomb", &DataManager::_BonusSpeedPercent, 0},       {"Elixir", &DataManager::_BonusAtkPercent, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm->*c.field = 5;
    buffs.PurchaseCompleteBuff(c.name);
    EXPECT_EQ(dm->*c.field, 5 + c.bonus);
  }
}

}  // namespace
