// The town scene: its header and quick slots from the game state, the three places, and the
// way home with the music the sister's health calls for.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "town/GoOutManager.h"

namespace {

// A x3 buff in use decides the slot even when its time is over: the second case is grey although
// x2 has 30 left. Time left on a buff that is not in use does not count either, as the fourth case
// shows.
TEST(TownSlots, TheSpeedSlotFollowsTheBuffInUseAndItsTimeLeft) {
  struct Case {
    bool x3;
    long long cashAni;
    bool x2;
    long long adAni;
    std::string_view sprite;
  };
  const Case cases[] = {
      {true, 30, true, 30, "Play_Speedx3"}, {true, 0, true, 30, "Play_Gray"}, {false, 0, true, 30, "Play_Speedx2"},
      {false, 30, true, 0, "Play_Gray"},    {false, 30, false, 30, ""},  // no buff in use: the slot keeps its picture
  };
  for (const Case& c : cases) EXPECT_EQ(GoOutManager::SpeedSlotSprite(c.x3, c.cashAni, c.x2, c.adAni), c.sprite);
}

// The two bonuses add up: 20 for the monthly package and 30 for the point-up time make 50.
TEST(TownSlots, ThePointSlotFollowsTheMonthlyPackageAndThePointUpTime) {
  EXPECT_EQ(GoOutManager::PointSlotSprite(1, 60), "Buff_50");
  EXPECT_EQ(GoOutManager::PointSlotSprite(0, 60), "Buff_30");
  EXPECT_EQ(GoOutManager::PointSlotSprite(1, 0), "Buff_20");
  EXPECT_EQ(GoOutManager::PointSlotSprite(0, 0), "Buff_Gray");
}

TEST(TownSlots, HomeIsSickOnceStressAndMaladyReachTwoThirdsOfHealth) {
  struct Case {
    int stress, malady, health;
    bool sick;
  };
  // The rule amounts to (stress + malady) × 3 ≥ health × 2. For 20 against 30 that is 60 ≥ 60,
  // sick; against 31 it is 60 against 62, not sick. Dividing first in whole numbers would turn two
  // thirds of 31 into 20 and get this wrong. With health 0 both sides are 0, which counts as sick.
  const Case cases[] = {{0, 0, 0, true},     {10, 10, 30, true},  {10, 10, 31, false},
                        {1, 0, 2, false},    {1, 1, 3, true},     {0, 0, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(GoOutManager::GoesHomeSick(c.stress, c.malady, c.health), c.sick) << c.stress << " " << c.malady << " " << c.health;
}

// The game state is filled in while the home scene is up, and only then is the town loaded, so the
// town finds it ready when it starts.
class TownScene : public ::testing::Test {
 protected:
  void SetUp() override {
    dm->SisterName = "Ria";
    dm->Year = 1226;
    dm->Day = 14;
    dm->Age = 12;
    dm->M_name = "MAR";
    dm->D_name = "TUE";
    dm->Gold_s = "1.2K";
    dm->Point_s = "30";
    dm->Ruby_s = "5";
    auto sword = std::make_shared<ServerBaseItemClass>();
    sword->Id = 101;
    sword->ItemType = "WEAPON";
    sword->IconID = "Icon_Weapon_101";
    dm->PlayerInventoryItemClass.push_back(sword);
    // The equipment record names only a type and an id. The picture comes from the owned item with
    // that id, so sword and record have to agree on 101.
    auto mount = std::make_shared<DataManager::PlayerEquipmentServerData>();
    mount->Type = "WEAPON";
    mount->itemId = 101;
    auto lost = std::make_shared<DataManager::PlayerEquipmentServerData>();
    lost->Type = "ARMOR";
    lost->itemId = 151;  // no longer owned: the armour slot keeps its picture
    dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas = {mount, lost};
    atlas = std::make_shared<pf::SpriteAtlas>();
    for (const char* name : {"Icon_Weapon_101", "Buff_Gray"}) atlas->Add(pf::Sprite{name});
    // The server client is there from the title on (its start plays the title music).
    ServerManager::Instance();
    // A frame runs before the town is loaded, so that the server client's start, with its music,
    // is over by then.
    world.Frames(1);
    // The game state and the sound live through the scene loads, as in the game.
    world.scenes().DontDestroyOnLoad(dm->gameObject());
    world.scenes().DontDestroyOnLoad(world.sound->gameObject());
    world.scenes().LoadScene(GoOutManager::kSceneName);
    world.Frames(2);
    town = GoOutManager::instance();
    ASSERT_NE(town, nullptr);
  }
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  std::shared_ptr<pf::SpriteAtlas> atlas;
  GoOutManager* town = nullptr;
};

TEST_F(TownScene, TheHeaderAndTheQuickSlotsShowTheGameState) {
  // The town was loaded without this atlas, so the header and slots are filled again once it is
  // set.
  town->Icon_Atlas = atlas;
  town->SettingInformation();
  EXPECT_EQ(town->sisterNameText->text(), "Ria");
  EXPECT_EQ(town->yearText->text(), "1226");
  EXPECT_EQ(town->DayText->text(), "14");
  EXPECT_EQ(town->ageText->text(), "Age 12");
  EXPECT_EQ(town->monthNameText->text(), "MAR");
  EXPECT_EQ(town->goldText->text(), "1.2K");
  EXPECT_EQ(town->QuickSlot[1]->sprite, atlas->GetSprite("Icon_Weapon_101"));
  // Item 151 is not in the inventory, so no picture was assigned and the slot is still empty.
  EXPECT_EQ(town->QuickSlot[0]->sprite, nullptr);
  EXPECT_EQ(town->QuickSlot[3]->sprite, atlas->GetSprite("Buff_Gray"));
}

TEST_F(TownScene, APlaceOpensItsPopupOnTheBackKeyStackAndClosesAgain) {
  ASSERT_TRUE(world.Click("Canvas/Town/Laboratory"));
  EXPECT_TRUE(town->LaboratoryPopup->activeSelf());
  ASSERT_FALSE(dm->_loadSetActiveObject.empty());
  // The popup has to be the last entry, since that is the one opened most recently.
  EXPECT_EQ(dm->_loadSetActiveObject.back().first.Get(), town->LaboratoryPopup.Get());
  ASSERT_TRUE(world.Click("Canvas/LaboratoryPopup/Panel/BackBtn"));
  EXPECT_FALSE(town->LaboratoryPopup->activeSelf());
}

TEST_F(TownScene, GoingHomeWithNoHealthLeftPlaysTheSickTune) {
  // Zero stress and malady still reach two thirds of zero health, so this is the smallest state
  // that counts as sick.
  dm->PlayerStat->Health = 0;
  dm->PlayerStat->Stress = 0;
  dm->PlayerStat->Malady = 0;
  ASSERT_TRUE(world.Click("Canvas/Town/Home"));
  world.Frames(2);
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "mainScene");
  ASSERT_NE(world.sound, nullptr);
  // The sound object was kept through both scene loads, so this is the same source that played
  // before the town opened.
  EXPECT_EQ(world.sound->backgroundAudioSource->clip, world.sound->MainSickSound);
}

}  // namespace
