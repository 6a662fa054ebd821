// The town stand-ins: the peddler shows once per peddler month.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "town/Out_.h"
#include "town/Pedding_.h"

namespace {

TEST(TownStandIns, ThePeddlerShowsOnlyWhileItsMonthFlagIsSetAndClearsIt) {
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  auto& peddler = world.canvas->CreateChild("Pedding").AddComponent<Pedding_>();
  EXPECT_EQ(ServerManager::Instance()->screens.peddler.Get(), &peddler);
  world.dm->FirstPedding = true;
  peddler.Setting();
  EXPECT_TRUE(peddler.shown);
  EXPECT_FALSE(world.dm->FirstPedding);
  peddler.Back();
  peddler.Setting();
  EXPECT_FALSE(peddler.shown);
}

TEST(TownStandIns, TheStreetShopTakesItselfOutOfItsSlotWhenItGoes) {
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  pf::GameObject& town = world.canvas->CreateChild("Out");
  auto& shop = town.AddComponent<Out_>();
  ServerManager* server = ServerManager::Instance();
  EXPECT_EQ(server->screens.streetShop.Get(), &shop);
  town.Destroy();
  world.Frames(1);
  EXPECT_EQ(server->screens.streetShop.Get(), nullptr);
}

}  // namespace
