// The player-information screen: the sister's statistics on two tabs, read at every showing,
// and the player's totals from the first showing.
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "home/BtnManager.h"
#include "home/support/HomeSceneWorld.h"
#include "home/userInformation.h"
#include "server/ServerManager.h"

namespace {

using tavix::test::HomeSceneWorld;

// The world has to be declared before `dm`, because `dm` is initialised from `home.dm` and members
// are built in declaration order.
struct Information : ::testing::Test {
  HomeSceneWorld home;
  DataManager* dm = home.dm;
  userInformation* screen = nullptr;

  // The statistics, totals and texts are all set before the screen is instantiated. The totals are
  // read at the first showing and kept, so a value set later would not reach them.
  void SetUp() override {
    ServerManager::Instance()->_isCompleteFirstTalk = true;  // no first talk over the home screen
    home.Enter();
    dm->LocalizingDictionary["Health"] = "HP";
    dm->LocalizingDictionary["Warrior_E"] = "Warrior";
    dm->LocalizingDictionary["30043"] = "times";
    dm->LocalizingDictionary["30045"] = "Lives";
    dm->PlayerStat->Health = 1250;
    dm->PlayerStat->Stress = 0;
    dm->PlayerStat->Warrior_E = 7;
    dm->PlayerPlay->Past_life = 3;
    dm->PlayerPlay->C_Point = 42;
    screen = home.world.resources().Instantiate<userInformation>(userInformation::kPath, *BtnManager::instance()->Menu);
    ASSERT_TRUE(screen);
    screen->transform().SetAsLastSibling();  // the menu's newest screen, over the others
    home.world.Frames(1);
  }
  // The row cells stay in `cellSlotList` when a tab needs fewer of them and are switched off
  // instead, so the active ones are the rows of the open tab.
  std::vector<If_Cell*> ShownRows() {
    std::vector<If_Cell*> rows;
    for (auto& cell : screen->cellSlotList)
      if (cell->gameObject().activeSelf()) rows.push_back(cell.Get());
    return rows;
  }
  std::string Path(const std::string& control) { return screen->gameObject().Path() + "/" + control; }
};

TEST_F(Information, TheMainStatisticsFillTheFirstTabInTheirOrder) {
  auto rows = ShownRows();
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[0]->Name->text(), "HP");
  EXPECT_EQ(rows[0]->Num->text(), "1250");
  // The bar is full at 1000: 1250 would give 1.25 and is expected to stop at 1, while the 7 of the
  // second tab gives 0.007.
  EXPECT_FLOAT_EQ(rows[0]->Bar->fillAmount, 1);
  // Stress comes after the twenty-two others, then Malady.
  std::vector<std::string> main;
  for (const auto& a : screen->_ablityClasses)
    if (a.Type == "NORMAL") main.push_back(a.AbilityName);
  ASSERT_EQ(main.size(), 24u);
  EXPECT_EQ(main[22], "Stress");
  EXPECT_EQ(main[23], "Malady");
  // The list holds both tabs: 24 of type NORMAL and the 6 others that the next test finds on the
  // second tab.
  EXPECT_EQ(screen->_ablityClasses.size(), 30u);
  EXPECT_EQ(rows[22]->Num->text(), "0");
  EXPECT_FLOAT_EQ(rows[22]->Bar->fillAmount, 0);
  EXPECT_EQ(rows[23]->Name->text(), "");  // Malady has no text here: an empty name
  for (const auto& a : screen->_ablityClasses) EXPECT_NE(a.AbilityName, "TestType_1");
}

TEST_F(Information, TheOtherStatisticsAreOnTheSecondTab) {
  ASSERT_TRUE(home.world.Click(Path("Panel/Tab1")));
  auto rows = ShownRows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0]->Name->text(), "Warrior");
  EXPECT_EQ(rows[0]->Num->text(), "7");
  EXPECT_FLOAT_EQ(rows[0]->Bar->fillAmount, 0.007f);
  // The third tab has no statistic rows, so its cells are all off, yet its own object must still
  // become the active one.
  ASSERT_TRUE(home.world.Click(Path("Panel/Tab2")));
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_TRUE(screen->_Information[2].tabObject->activeSelf());
  EXPECT_FALSE(screen->_Information[0].tabObject->activeSelf());
  EXPECT_EQ(screen->_Information[2].tabButton->GetComponent<pf::Image>()->sprite, nullptr);  // no button atlas here
}

TEST_F(Information, ShowingAgainReadsTheStatisticsAndOpensOnTheFirstTabButKeepsTheTotals) {
  EXPECT_EQ(screen->Player_I_Text[0]->text(), "3 times");
  EXPECT_EQ(screen->Player_I_Text[2]->text(), "42");
  EXPECT_EQ(screen->Player_Info_Title[0]->text(), "Lives");
  // Leaving from the second tab gives the later check its meaning: 24 rows after the next showing
  // prove the return to the first tab, as staying would leave 6.
  ASSERT_TRUE(home.world.Click(Path("Panel/Tab1")));
  ASSERT_TRUE(home.world.Click(Path("Panel/Back")));
  EXPECT_FALSE(screen->gameObject().activeSelf());

  dm->PlayerStat->Health = 10;
  dm->PlayerPlay->Past_life = 4;
  // The same screen object is shown again, not a new one. Health follows the change from 1250 to
  // 10, but the total still reads "3 times" although `Past_life` is now 4.
  screen->gameObject().SetActive(true);
  auto rows = ShownRows();
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[0]->Num->text(), "10");
  EXPECT_EQ(screen->Player_I_Text[0]->text(), "3 times");
}

}  // namespace
