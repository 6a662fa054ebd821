// The month relic event: only a worn month relic of the month just played starts it; its bonus
// lands when it starts (floored at 0, never capped); taps go through six steps, ignored while a
// line is typed; the last step hands over to the illness check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "home/GameManger.h"
#include "home/support/CountingMainManager.h"
#include "home/support/HomeSceneWorld.h"

namespace {

using tavix::test::HomeSceneWorld;

// Gives the player a relic, starts the event through checkMonthStatData and follows it in the home
// scene's event window. Relic builds the item together with its record, Typed waits for a line to
// finish and Tap moves on to the next step. A counting main manager stands in for the real one, so
// the hand-over to the illness check shows as a number. Two tests call EventText with a step
// number instead, to look at one step without playing those before it.
struct MonthRelicEvent : ::testing::Test {
  HomeSceneWorld home;
  DataManager* dm = home.dm;
  GameManger* manager = nullptr;
  tavix::test::CountingMainManager* main = nullptr;

  void SetUp() override {
    // Created before the scene is entered, so that it is already in place when the home scene
    // starts.
    main = &home.world.scenes().GetActiveScene().Create("MainManager").AddComponent<tavix::test::CountingMainManager>();
    manager = &home.Enter();
    auto& texts = dm->LocalizingDictionary;
    texts["200"] = "Look!";
    texts["901"] = "A relic of March";
    texts["902"] = "Before";
    texts["903"] = "Grew by num, num in all";
    // Each "num" in this text is replaced by the relic's bonus, so a bonus of 30 gives "Grew by
    // 30, 30 in all".
    texts["904"] = "After";
    texts["905"] = "An upgraded relic";
  }

  // The item and the caller share the returned record, so a test can still change its bonuses or
  // level before the event starts. By default it adds 30 to Int.
  std::shared_ptr<ServerSpecialItem> Relic(int month, bool worn, int id = 70) {
    auto item = home.Own(id, "SPECIAL_SCHEDULE_MONTH", "icon_relic");
    item->_isEquip = worn;
    auto record = std::make_shared<ServerSpecialItem>();
    record->Id = id;
    record->Month = month;
    record->SystemContext = "901";
    record->BeforeContext = "902";
    record->MiddleContext = "903";
    record->AfterContext = "904";
    record->StatClass->Int.MAX_VALUE = 30;
    item->serverSpecialItem = record;
    return record;
  }
  std::string Line() { return manager->Event_Text->text(); }
  // Lets the line finish typing (0.02 s a character).
  void Typed() { home.world.Advance(1.5); }
  // True only if the tap reached the button; once the window is closed it gives false.
  bool Tap() { return home.world.Click("Canvas/Event/BtnBg"); }
};

TEST_F(MonthRelicEvent, OnlyAWornRelicOfThisMonthStartsTheEvent) {
  struct Case {
    const char* rule;
    int month;
    bool worn, record, starts;
  };
  const Case cases[] = {{"worn, this month", 3, true, true, true},
                        {"not worn", 3, false, true, false},
                        {"another month", 4, true, true, false},
                        {"worn, without a record", 3, true, false, false}};
  for (const Case& c : cases) {
    dm->PlayerInventoryItemClass.clear();
    manager->Event->SetActive(false);
    main->illnessChecks = 0;
    // Set to the opposite of the expected value, so a check that leaves checkMonth alone fails in
    // every row.
    main->checkMonth = !c.starts;
    Relic(c.month, c.worn);
    // Drops the record after Relic has made it, leaving a worn item with nothing to say about its
    // month.
    if (!c.record) dm->PlayerInventoryItemClass.back()->serverSpecialItem.reset();
    dm->Month = 3;
    manager->checkMonthStatData();
    EXPECT_EQ(manager->Event->activeSelf(), c.starts) << c.rule;
    // When no event starts, the illness check runs at once; otherwise it must wait for the last
    // step.
    EXPECT_EQ(main->illnessChecks, c.starts ? 0 : 1) << c.rule;
    EXPECT_EQ(main->checkMonth, c.starts) << c.rule;
    // Lets a line still being typed finish before the next row resets the window.
    Typed();
  }
}

// The numbers are read straight after the start, with no tap in between. Int goes from 1990 to
// 2040, Stress from 10 by way of -20 to 0, and Luck stays at 5 because only MAX_VALUE counts.
TEST_F(MonthRelicEvent, TheBonusLandsAtTheStartFlooredAtZeroAndNotCapped) {
  auto record = Relic(3, true);
  record->StatClass->Int.MAX_VALUE = 50;
  record->StatClass->Stress.MAX_VALUE = -30;
  record->StatClass->Luck.MIN_VALUE = 40;      // not used
  record->StatClass->Health_B.MAX_VALUE = 99;  // no statistic of that name
  dm->PlayerStat->Int = 1990;
  dm->PlayerStat->Stress = 10;
  dm->PlayerStat->Luck = 5;
  dm->Month = 3;
  manager->checkMonthStatData();
  EXPECT_EQ(dm->PlayerStat->Int, 2040) << "past MaxAbilityCount " << dm->MaxAbilityCount;
  EXPECT_EQ(dm->PlayerStat->Stress, 0);
  EXPECT_EQ(dm->PlayerStat->Luck, 5);
}

TEST_F(MonthRelicEvent, TapsLeadThroughTheStepsAndAreIgnoredWhileALineIsTyped) {
  Relic(3, true);
  dm->Month = 3;
  dm->Age = 15;
  manager->checkMonthStatData();
  EXPECT_TRUE(manager->WBG->activeSelf());
  EXPECT_EQ(manager->ItemIcon->sprite->name, "icon_relic");
  EXPECT_EQ(Line(), "A") << "the first character at once";
  // This tap does land on the button, yet the icon, which the next step would hide, is still there
  // a frame later.
  ASSERT_TRUE(Tap());
  home.world.Frames(1);
  EXPECT_TRUE(manager->ItemIcon->gameObject().activeSelf()) << "a tap while typing does nothing";
  Typed();
  EXPECT_EQ(Line(), "A relic of March");
  // By the time the line is typed, the icon has reached full size and is fully opaque.
  EXPECT_FLOAT_EQ(manager->ItemIcon->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(manager->ItemIcon->color.a, 1);

  // The opening line and these four make five steps; the sixth is the tap after the loop, which
  // closes the window.
  const std::vector<std::string> lines = {"Look!", "Before", "Grew by 30, 30 in all", "After"};
  for (const std::string& line : lines) {
    ASSERT_TRUE(Tap());
    Typed();
    EXPECT_EQ(Line(), line);
    if (line == "Look!") {
      EXPECT_FALSE(manager->ItemIcon->gameObject().activeSelf());
      EXPECT_EQ(manager->Event_Char->sprite->name, "Event_Stand_15");
    }
    if (line == "Before") {
      EXPECT_TRUE(manager->Effect->gameObject().activeSelf()) << "white, held for a second";
      // Typed has already let 1.5 s pass since the tap; 0.6 s more makes 2.1 s, just past the end
      // of the flash.
      home.world.Advance(0.6);
      EXPECT_FALSE(manager->Effect->gameObject().activeSelf()) << "the flash is over after 2 s";
    }
  }
  EXPECT_EQ(main->illnessChecks, 0);
  ASSERT_TRUE(Tap());
  home.world.Frames(1);
  EXPECT_FALSE(manager->Event->activeSelf());
  EXPECT_FALSE(manager->WBG->activeSelf());
  EXPECT_EQ(main->illnessChecks, 1);
  // With the window closed the tap finds no button, so the illness check cannot be started a
  // second time.
  EXPECT_FALSE(Tap()) << "the window is closed";
  EXPECT_EQ(main->illnessChecks, 1);
}

TEST_F(MonthRelicEvent, AnUpgradedRelicOpensWithItsUpgradeLine) {
  auto record = Relic(3, true);
  auto upgrade = std::make_shared<ServerSpecialItemUpgrade>();
  // The upgrade is matched to the relic by id, and 70 is the id Relic uses by default. Level 0
  // keeps the record's own opening line although an upgrade exists; level 2 takes the upgrade's.
  upgrade->Id = 70;
  upgrade->SystemContext = "905";
  dm->ServerSpecialItemUpgrades.push_back(upgrade);
  for (int level : {0, 2}) {
    record->nowUpgradeLevel = level;
    manager->EventText(*record, 0);
    Typed();
    EXPECT_EQ(Line(), level ? "An upgraded relic" : "A relic of March");
  }
}

TEST_F(MonthRelicEvent, ThePortraitFollowsTheAge) {
  auto record = Relic(3, true);
  // Ages between two portraits use the younger one: 16 shows the portrait of 15, and 12 that of
  // 11.
  const std::pair<int, const char*> cases[] = {{17, "Event_Stand_17"},
                                               {16, "Event_Stand_15"},
                                               {15, "Event_Stand_15"},
                                               {13, "Event_Stand_13"},
                                               {12, "Event_Stand_11"}};
  for (auto [age, portrait] : cases) {
    dm->Age = age;
    manager->EventText(*record, 1);
    Typed();
    EXPECT_EQ(manager->Event_Char->sprite->name, portrait) << age;
  }
}

TEST(MonthRelicNumber, IsTheLastNonZeroBonusOfAStatistic) {
  ItemStatClass block;
  EXPECT_EQ(GameManger::stat(block), 0);
  block.Int.MAX_VALUE = 20;
  EXPECT_EQ(GameManger::stat(block), 20);
  // The later bonus replaces the earlier one: the result is 7, not 20 and not their sum of 27.
  block.Malady.MAX_VALUE = 7;   // later in the block's order
  block.Mana_B.MAX_VALUE = 99;  // no statistic: not counted
  EXPECT_EQ(GameManger::stat(block), 7);
}

}  // namespace
