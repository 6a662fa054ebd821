// The tutorial's steps: the table, what a press of the speech box or of a step's own control
// does, the hiding around the two chests, the refused purchase, and the attendance at its end.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/records/TableRecords.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "shop/DailyRewardManager.h"
#include "shop/ShopPopup.h"
#include "story/Tutorial.h"
#include "support/GameWorld.h"

namespace {

// Walks an instantiated Tutorial through its steps by clicking canvas paths, then reads back the
// step index, the shown text, the active state and the recorded requests. The fixture builds the
// world, the two relic rows and the attendance window before the tutorial, then shows the tutorial
// by hand. GoTo carries a test to its starting step, choosing for each step between the speech box
// and the step's own control. Requests stay recorded until Deliver settles them, so a test decides
// when, or whether, a purchase gets its answer.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.UseServer();
    ServerManager::Instance();  // made first: it loads the built-in texts
    world.Texts({{"65639", "hello"}, {"65659", "a present for {0}"}, {"65663", "free relic"}});
    dm->SisterName = "Ria";
    for (int id : {999, 9999}) {
      auto row = std::make_shared<TableRecordTypes::RelicClass>();
      row->PackageID = id;
      row->Count = 1;
      dm->relicDatas.push_back(row);
    }
    attendance = DailyRewardManager::Build(*world.canvas).GetComponent<DailyRewardManager>();
    tutorial = world.resources().Instantiate<Tutorial>(Tutorial::kPath, *world.canvas, "Tutorial");
    ASSERT_TRUE(tutorial);
    EXPECT_FALSE(tutorial->gameObject().activeSelf()) << "hidden until the server allows it";
    tutorial->gameObject().SetActive(true);
    world.Frames(1);
  }
  // Settles the requests a test left open while the world still stands, and gives their callbacks
  // two frames to run. The address is static and would outlast the fixture, so it goes last.
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
    ServerAPIController::serverUrl.clear();
  }
  bool Next() { return world.Click("Canvas/Tutorial/Conversation"); }
  // The path follows the current step, so at step 21 this presses "Tutorial_21". Two calls in a
  // row may therefore press two different controls.
  bool Own() { return world.Click("Canvas/Tutorial/_ Tutorial/Tutorial_" + std::to_string(tutorial->conversation)); }
  // Moves forward only; a step already reached makes it do nothing. The loop relies on each press
  // raising the step. A failed ASSERT leaves this helper but not the calling test.
  void GoTo(int step) {
    while (tutorial->conversation < step) {
      const bool pressed = tutorial->TutorialClasses[tutorial->conversation].customAction ? Own() : Next();
      ASSERT_TRUE(pressed) << "at step " << tutorial->conversation;
      world.Frames(1);
    }
  }
  int Requests(std::string_view operation) {
    int n = 0;
    for (const auto& r : world.http().requests)
      if (r.url.ends_with(operation)) ++n;
    return n;
  }

  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  DailyRewardManager* attendance = nullptr;
  Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, TheStepsFollowTheirTable) {
  ASSERT_EQ(tutorial->TutorialClasses.size(), 40u);
  EXPECT_EQ(tutorial->conversation, 0);
  EXPECT_EQ(tutorial->tutorialText->text(), "hello");
  struct Row {
    int step;
    bool size, colour, action;
  };
  for (const Row r : {Row{0, true, true, false}, Row{5, false, false, false}, Row{19, true, true, false},
                      Row{21, true, true, true}, Row{25, false, false, true}, Row{27, false, false, false},
                      Row{28, true, false, true}, Row{33, false, false, true}, Row{36, false, false, true},
                      Row{39, false, false, false}}) {
    SCOPED_TRACE(r.step);
    const auto& step = tutorial->TutorialClasses[r.step];
    EXPECT_EQ(step._isScaleEffect, r.size);
    EXPECT_EQ(step._isColorEffect, r.colour);
    EXPECT_EQ(static_cast<bool>(step.customAction), r.action);
    EXPECT_EQ(step.tutorialObject->name, "Tutorial_" + std::to_string(r.step));
  }
  EXPECT_EQ(tutorial->TutorialClasses[20].tutorialHelpText, "a present for Ria");
  // Only the shown step's overlay is there.
  EXPECT_TRUE(tutorial->TutorialClasses[0].tutorialObject->activeSelf());
  EXPECT_FALSE(tutorial->TutorialClasses[1].tutorialObject->activeSelf());
}

TEST_F(TutorialTest, AnActionStepGoesOnOnlyByItsOwnControl) {
  GoTo(21);
  ASSERT_EQ(tutorial->conversation, 21);
  // Click reports that the box could be pressed, not that the step moved; the step is compared
  // separately.
  EXPECT_TRUE(Next()) << "the speech box is there";
  world.Frames(1);
  EXPECT_EQ(tutorial->conversation, 21) << "and does nothing";
  EXPECT_TRUE(Own());
  EXPECT_EQ(tutorial->conversation, 22);
}

TEST_F(TutorialTest, TheOfferIsBoughtTheTutorialHidesAndTheChestBringsItBack) {
  GoTo(24);
  EXPECT_EQ(tutorial->tutorialText->text(), "free relic");
  ASSERT_TRUE(Own());  // the offer
  ASSERT_TRUE(pf::FindFirst<ShopPopup>());
  ASSERT_TRUE(Own());  // accepted
  EXPECT_EQ(tutorial->conversation, 26);
  ASSERT_EQ(Requests("GET_GACHA_EVENT"), 1);
  EXPECT_NE(world.http().requests.back().body.find("TUTORIAL_SPECIAL_ITEM"), std::string::npos);
  // 1.9 s and then 0.2 s more bracket the 2 s mark, at 2.1 s. The purchase is still undelivered,
  // so the hiding does not wait for the reply.
  world.Advance(1.9);
  EXPECT_TRUE(tutorial->gameObject().activeSelf());
  world.Advance(0.2);
  EXPECT_FALSE(tutorial->gameObject().activeSelf()) << "hidden 2 s after";
  // The chest's end hands back.
  tutorial->gameObject().SetActive(true);
  tutorial->Conversation(27, true);
  // Re-entering must reuse the table: adding its steps a second time would raise the count above
  // 40.
  EXPECT_EQ(tutorial->TutorialClasses.size(), 40u) << "kept";
  EXPECT_EQ(tutorial->conversation, 27);
}

TEST_F(TutorialTest, AChestEndingWithinTheTwoSecondsKeepsTheTutorialShown) {
  GoTo(24);
  ASSERT_TRUE(Own());  // the offer
  ASSERT_TRUE(Own());  // accepted
  world.Advance(0.5);
  tutorial->Conversation(27, true);  // the chest's end, quickly
  // 0.5 s and 2 s make 2.5 s since the offer was accepted, past the moment the hide was due, so a
  // hide still pending would show here.
  world.Advance(2);
  EXPECT_TRUE(tutorial->gameObject().activeSelf()) << "the offer's hide came after the chest";
  EXPECT_EQ(tutorial->conversation, 27);
}

TEST_F(TutorialTest, ARefusedTutorialPurchaseOffersItAgain) {
  GoTo(24);
  ASSERT_TRUE(Own());
  ASSERT_TRUE(Own());
  world.Advance(2.1);
  ASSERT_FALSE(tutorial->gameObject().activeSelf());
  world.http().Deliver();  // no reply: no chest opens
  world.Frames(3);
  EXPECT_TRUE(tutorial->gameObject().activeSelf());
  EXPECT_EQ(tutorial->conversation, 24);
}

TEST_F(TutorialTest, AfterTheLastStepOnlyTheFreeAttendanceOpens) {
  // Jumps straight to the last of the 40 steps, index 39.
  tutorial->Conversation(39, false);
  EXPECT_FALSE(tutorial->tutorialNextText->gameObject().activeSelf());
  // Drops what was recorded so far, so the counts below cover only what the press sends.
  world.http().requests.clear();
  ASSERT_TRUE(Next());
  world.Frames(1);
  EXPECT_FALSE(tutorial->gameObject().activeSelf());
  // The match is on the URL's end, and the slash matters: without it a CASH_DAILY_REWARD request
  // would be counted too.
  EXPECT_EQ(Requests("/DAILY_REWARD"), 1);
  EXPECT_EQ(Requests("CASH_DAILY_REWARD"), 0);
}

}  // namespace
