/*
 * Drives MainManager in a simulated title scene, through a held back key and through its review
 * prompt. Panels are registered with ExtensionMethods::setBackGameObject; the key closes them from
 * the latest to the first, and with none open it toggles the quit dialog. The registry is shared
 * through the DataManager, which also holds the age and month that the prompt looks at. Simulated
 * time moves by Advance and Frames, so the pace of the key can be checked exactly.
 */
#include "home/MainManager.h"

#include <gtest/gtest.h>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "platform/Analytics.h"
#include "support/GameWorld.h"

namespace {

using tavix::test::GameWorld;

struct BackKey : ::testing::Test {
  GameWorld w{{.scene = "TitleScene"}};
  DataManager* dm = w.dm;
  void SetUp() override {
    w.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
    w.Frames(2);
  }
  // The order of the calls is the order of the windows: the panel made last is the top one and
  // closes first.
  pf::GameObject& Panel(const char* name) {
    auto& panel = pf::FindWithTag("Canvas")->CreateChild(name);
    ExtensionMethods::setBackGameObject(panel, true, [] {});
    return panel;
  }
  // The frame after the release lets the manager see the key up before the next Hold presses it
  // again.
  void Hold(double seconds) {
    w.engine().input().SetBackHeld(true);
    w.Advance(seconds);
    w.engine().input().SetBackHeld(false);
    w.Frames(1);
  }
};

// C closes at about 0 s, B at about 0.5 s within the second hold, and A at about 1 s within the
// third. Releasing the key does not bring the next press forward; otherwise the second hold would
// have room for both B and A.
TEST_F(BackKey, AHeldKeyClosesOneWindowEveryHalfSecondTopMostFirst) {
  auto& a = Panel("A");
  auto& b = Panel("B");
  auto& c = Panel("C");
  Hold(0.1);
  EXPECT_FALSE(c.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  Hold(0.6);
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(a.activeSelf()) << "one press per half second, even while held";
  Hold(0.6);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(dm->_loadSetActiveObject.empty());
}

TEST_F(BackKey, NothingHappensWhileTheGameIsBusy) {
  auto& a = Panel("A");
  ExtensionMethods::_isAction = true;
  Hold(1);
  EXPECT_TRUE(a.activeSelf());
}

// A hold of 0.1 s has room for one press, so that press has to pass over the hidden B and close A.
// The empty registry shows that B's entry went as well.
TEST_F(BackKey, AWindowHiddenByOtherCodeIsSkippedAndDropped) {
  auto& a = Panel("A");
  auto& b = Panel("B");
  b.SetActive(false);
  Hold(0.1);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(dm->_loadSetActiveObject.empty());
}

TEST_F(BackKey, WithNothingOpenThePressesToggleTheQuitDialog) {
  auto* manager = MainManager::instance();
  ASSERT_NE(manager, nullptr);
  Hold(0.1);
  ASSERT_TRUE(manager->closeCommonPopup);
  EXPECT_TRUE(manager->closeCommonPopup->activeSelf());
  pf::Ref<pf::GameObject> first = manager->closeCommonPopup;  // a handle: the address may be reused
  // Longer than the half second between presses, so the next short hold counts as a new one.
  w.Advance(0.6);
  Hold(0.1);
  EXPECT_FALSE(manager->closeCommonPopup) << "closed through the registry: hidden, then destroyed";
  w.Advance(0.6);
  Hold(0.1);
  ASSERT_TRUE(manager->closeCommonPopup);
  EXPECT_FALSE(first) << "a new dialog, the first one destroyed";
  EXPECT_TRUE(w.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  EXPECT_TRUE(w.app().quitRequested);
}

// One row of the table: the player's age and month, the stored REVIEW_PAGE_OPEN value, and whether
// the dialog is expected.
struct ReviewCase {
  int age, month, stored;
  bool shown;
};

class ReviewPrompt : public BackKey, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewPrompt, ShowsOnceAtAgeTwelveMonthThree) {
  const ReviewCase& c = GetParam();
  dm->Age = c.age;
  dm->Month = c.month;
  Crypto::SetInt("REVIEW_PAGE_OPEN", c.stored);
  MainManager::instance()->ReviewPrompt();
  w.Frames(1);
  EXPECT_EQ(w.Find("Canvas/AndroidCommonPopup") != nullptr, c.shown);
}

// The first row is the one that shows the dialog; each of the others changes a single value of it,
// so a failure points to the condition that broke.
INSTANTIATE_TEST_SUITE_P(Table, ReviewPrompt,
                         ::testing::Values(ReviewCase{12, 3, 0, true}, ReviewCase{12, 3, 1, false},
                                           ReviewCase{12, 4, 0, false}, ReviewCase{13, 3, 0, false}));

TEST_F(BackKey, ReviewOkOpensTheStoreAndQuitsAfterItsLastSteps) {
  dm->Age = 12;
  dm->Month = 3;
  Crypto::SetInt("REVIEW_PAGE_OPEN", 0);
  MainManager::instance()->ReviewPrompt();
  w.Frames(1);
  ASSERT_TRUE(w.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  ASSERT_EQ(w.app().openedUrls.size(), 1u);
  EXPECT_EQ(w.app().openedUrls[0], MainManager::instance()->storePageUrl);
  EXPECT_TRUE(w.app().quitRequested);
  // The quit waits for the frame's end, so the handler's steps after it still ran.
  auto* analytics = dynamic_cast<pf::RecordingAnalytics*>(&w.engine().analytics());
  ASSERT_NE(analytics, nullptr);
  ASSERT_FALSE(analytics->events.empty());
  EXPECT_EQ(analytics->events.back().name, "REVIEW_PAGE_OPEN");
  EXPECT_EQ(analytics->events.back().parameter, "percent");
  EXPECT_EQ(analytics->events.back().value, 100);
  EXPECT_EQ(Crypto::GetInt("REVIEW_PAGE_OPEN", 0), 1);
  EXPECT_TRUE(w.engine().quitting());
}

// With the flag left at 0 the prompt can come again, as the table's first row shows.
TEST_F(BackKey, ReviewCancelStoresNothing) {
  dm->Age = 12;
  dm->Month = 3;
  Crypto::SetInt("REVIEW_PAGE_OPEN", 0);
  MainManager::instance()->ReviewPrompt();
  w.Frames(1);
  ASSERT_TRUE(w.Click("Canvas/AndroidCommonPopup/Panel/Cancel"));
  EXPECT_EQ(Crypto::GetInt("REVIEW_PAGE_OPEN", 0), 0);
  EXPECT_FALSE(w.app().quitRequested);
}

}  // namespace
