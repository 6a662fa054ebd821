// The inventory and relic stand-ins as the item requests call them.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "items/Inventory_.h"
#include "items/Relics_.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"

namespace {

class InventoryStandIn : public ::testing::Test {
 protected:
  void SetUp() override { ServerAPIController::SetBaseUrl("https://game.test"); }
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
    ServerAPIController::serverUrl.clear();
  }
  std::shared_ptr<ServerBaseItemClass> Own(int id, const char* type, int count) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = type;
    item->itemCount = count;
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    dm->PlayerInventoryItemClass.push_back(item);
    return item;
  }
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
};

TEST_F(InventoryStandIn, EatingAddsTheItemsStatisticsWithinTheLimitsAndSavesTheEquipment) {
  auto& inventory = world.canvas->CreateChild("Inventory").AddComponent<Inventory_>();
  EXPECT_EQ(ServerManager::Instance()->itemScreens.inventory.Get(), &inventory);
  dm->MaxAbilityCount = 100;
  dm->PlayerStat->Health = 95;
  dm->PlayerStat->Stress = 3;
  dm->PlayerStat->Int = 10;
  auto food = Own(201, "FOOD", 2);
  auto& stat = *food->serverBasicItem->StatClass;
  stat.Health.MAX_VALUE = 10;    // capped at 100
  stat.Stress = {-5, -5};        // floored at 0
  stat.Health_B.MAX_VALUE = 50;  // an adventure effect: no statistic
  stat.Int = {0, 4};             // MIN_VALUE alone counts as given
  inventory.isItemPopupOpen = true;
  inventory.USE_FOOD(food->serverBasicItem, food);
  EXPECT_EQ(dm->PlayerStat->Health, 100);
  EXPECT_EQ(dm->PlayerStat->Stress, 0);
  EXPECT_EQ(dm->PlayerStat->Int, 10);
  EXPECT_FALSE(inventory.isItemPopupOpen);
  ASSERT_EQ(world.http().requests.size(), 1u);
  EXPECT_TRUE(world.http().requests[0].url.ends_with("/SAVE_PLAYER_EQUIPMENT_DATA"));
}

TEST_F(InventoryStandIn, TheItemTabListsFoodAndBuffItemsAndDrawsOnlyThoseHeld) {
  auto& inventory = world.canvas->CreateChild("Inventory").AddComponent<Inventory_>();
  Own(201, "FOOD", 2);
  Own(101, "WEAPON", 1);
  Own(601, "BUFFITEM", 0);
  Own(202, "FOOD", 1);
  inventory.ServerDataReSetting();
  ASSERT_EQ(inventory.itemTabItems.size(), 3u);
  inventory.TabConvert("Item");
  EXPECT_EQ(inventory.shownCells, (std::vector<int>{201, 202}));
}

TEST_F(InventoryStandIn, AReinforcementResultIsStoredShownAndASetRelicMountedAgain) {
  auto& relics = world.canvas->CreateChild("Relics").AddComponent<Relics_>();
  auto relic = Own(1000, "SPECIAL_ABILITY", 3);
  relic->context = "first words";
  auto row = std::make_shared<ServerSpecialItemUpgrade>();
  row->Id = 1000;
  row->itemLevel = 2;
  row->summaryId = "9001";
  dm->ServerSpecialItemUpgrades.push_back(row);
  dm->LocalizingDictionary["9001"] = "level two";
  auto special = std::make_shared<ServerSpecialItem>();
  special->nowUpgradeLevel = 2;
  special->Group = 1;
  relics.upgradeCompleteEvent(1000, special);
  EXPECT_EQ(relic->serverSpecialItem, special);
  EXPECT_EQ(relics.resultText, "level two");
  ASSERT_EQ(dm->PlayerEquipment.size(), 1u) << "mounted again";
  EXPECT_EQ(dm->PlayerEquipment[0]->itemId, 1000);
  special->nowUpgradeLevel = 1;
  relics.upgradeCompleteEvent(1000, special);
  EXPECT_EQ(relics.resultText, "first words");
}

}  // namespace
