// The relic stand-in as the reinforcement request calls it.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "items/Relics_.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"

namespace {

class RelicsStandIn : public ::testing::Test {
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

TEST_F(RelicsStandIn, AReinforcementResultIsStoredShownAndASetRelicMountedAgain) {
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
