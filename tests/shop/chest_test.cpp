// The chest opening's timeline in real time: touches turn the cards one by one, each accepted
// only 0.5 s after the last reveal, the end touch makes it vanish, and a tutorial chest of kind
// "1" hands back to the tutorial.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataManager.h"
#include "server/ServerManager.h"
#include "shop/Chest.h"
#include "story/Tutorial.h"
#include "support/GameWorld.h"

namespace {

class ChestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shop = &world.canvas->CreateChild("Shop");
    chest = &Chest::Build(*shop);
    tutorialObject = &world.canvas->CreateChild("Tutorial");
    tutorial = &tutorialObject->AddComponent<Tutorial>();
    world.Frames(1);
  }
  void Results(int n) {
    dm->getGachaClasses.clear();
    for (int i = 0; i < n; ++i) {
      auto result = std::make_shared<GetGACHAClass>();
      result->Id = 1000 + i;
      result->IconID = "Icon_" + std::to_string(i);
      dm->getGachaClasses.push_back(result);
    }
  }
  bool Touch() { return world.Click("Canvas/Shop/Chest/btn"); }
  bool Open() const { return chest->BG->activeSelf(); }
  bool Ready() const { return chest->btn->gameObject().activeInHierarchy() && chest->btn->interactable(); }

  tavix::test::GameWorld world;
  DataManager* dm = world.dm;
  pf::GameObject* shop = nullptr;  // the cash shop the chest opens in
  Chest* chest = nullptr;
  pf::GameObject* tutorialObject = nullptr;
  Tutorial* tutorial = nullptr;
};

TEST_F(ChestTest, OneResultTurnsOnTheFirstTouchAndEndsOnTheNext) {
  Results(1);
  chest->OpenBox("1");
  EXPECT_TRUE(Open());
  EXPECT_EQ(chest->play->CurrentAnimationName(), "1_1pop_up");
  ASSERT_TRUE(Touch());
  EXPECT_FALSE(chest->btn->interactable());
  EXPECT_EQ(chest->play->CurrentAnimationName(), "1_5card_turn");
  world.Advance(0.25);
  EXPECT_FALSE(chest->Icon->gameObject().activeSelf());
  world.Advance(0.05);
  EXPECT_TRUE(chest->Icon->gameObject().activeSelf()) << "revealed after 0.275 s";
  EXPECT_TRUE(Ready()) << "the last result takes the end touch at once";
  EXPECT_EQ(chest->num, 0);
  ASSERT_TRUE(Touch());
  EXPECT_EQ(chest->play->CurrentAnimationName(), "1_7card_venish");
  world.Advance(0.6);
  EXPECT_TRUE(Open());
  world.Advance(0.1);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(chest->play->gameObject().activeSelf());
}

TEST_F(ChestTest, TenResultsEachWaitHalfASecondAfterTheirReveal) {
  Results(10);
  chest->OpenBox("3");
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(Touch());
    world.Advance(0.3);
    EXPECT_TRUE(chest->Icon->gameObject().activeSelf());
    if (i < 9) {
      EXPECT_EQ(chest->num, i + 1);
      EXPECT_FALSE(Ready()) << "touches wait 0.5 s after a reveal";
      Touch();
      world.Advance(0.3);
      EXPECT_EQ(chest->num, i + 1) << "an early touch does nothing";
      world.Advance(0.25);
    }
  }
  EXPECT_EQ(chest->num, 0);
  ASSERT_TRUE(Touch());  // the eleventh ends it
  world.Advance(0.7);
  EXPECT_FALSE(Open());
  EXPECT_EQ(chest->num, 0);
}

TEST_F(ChestTest, OnlyTheFirstChestKindHandsBackToTheTutorial) {
  const struct {
    const char* kind;
    const char* title;
    int conversation;  // -1: no hand-back
    int results;
  } cases[] = {
      {"1", "TUTORIAL_SPECIAL_ITEM", 27, 1},
      {"1", "TUTORIAL_SPECIAL_FURNITURE", 31, 1},
      {"2", "TUTORIAL_SPECIAL_ITEM", -1, 1},
      {"1", "", -1, 1},
      {"1", "TUTORIAL_SPECIAL_ITEM", 27, 0},  // no results: it ends at once, still handing back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.title + " " + std::to_string(c.results));
    tutorial->conversation = -1;
    tutorial->ruleIgnoreStart = false;
    chest->SetTutorialTitle(c.title);
    Results(c.results);
    chest->OpenBox(c.kind);
    if (c.results > 0) {
      ASSERT_TRUE(Touch());
      world.Advance(0.3);
      ASSERT_TRUE(Touch());
      world.Advance(0.7);
    }
    EXPECT_FALSE(Open());
    EXPECT_EQ(tutorial->conversation, c.conversation);
    if (c.conversation > 0) {
      EXPECT_TRUE(tutorial->ruleIgnoreStart);
      EXPECT_TRUE(chest->isTutorialTitle.empty());
    } else {
      EXPECT_EQ(chest->isTutorialTitle, c.title);
    }
  }
}

// Closing the shop stops the opening's waits with it: shown again, the shop has no half-open
// chest on top with its touch disabled, and the next chest opens as usual.
TEST_F(ChestTest, AnOpeningCutOffByClosingTheShopIsPutAwayWhenTheShopShowsAgain) {
  const struct {
    const char* title;
    int closeAfterTouches;  // touches taken before the shop closes
    int conversation;       // -1: no hand-back
  } cases[] = {
      {"", 0, -1},                      // the closed card waiting for its first touch
      {"", 1, -1},                      // a card turning
      {"", 2, -1},                      // vanishing
      {"TUTORIAL_SPECIAL_ITEM", 1, 27},  // the tutorial's chest still hands back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " after " + std::to_string(c.closeAfterTouches) + " touches");
    tutorial->conversation = -1;
    chest->SetTutorialTitle(c.title);
    Results(2);
    chest->OpenBox("1");
    for (int t = 0; t < c.closeAfterTouches; ++t) {
      ASSERT_TRUE(Touch());
      world.Advance(t == 0 ? 0.1 : 0.3);
      if (t == 0 && c.closeAfterTouches > 1) world.Advance(0.7);  // the second card's turn is due
    }
    shop->SetActive(false);
    world.Advance(2);
    shop->SetActive(true);
    world.Frames(1);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(chest->btn->gameObject().activeSelf());
    EXPECT_FALSE(chest->Icon->gameObject().activeSelf());
    EXPECT_FALSE(chest->Opening());
    EXPECT_EQ(chest->num, 0);
    EXPECT_EQ(tutorial->conversation, c.conversation);
    chest->SetTutorialTitle("");
    chest->OpenBox("2");
    EXPECT_TRUE(Ready()) << "the next opening takes its touch";
    for (double wait : {0.85, 0.3, 0.7}) {  // two cards, then the end touch
      ASSERT_TRUE(Touch());
      world.Advance(wait);
    }
    EXPECT_FALSE(Open());
  }
}

}  // namespace
