#include "home/MainManager.h"

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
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
  pf::GameObject& Panel(const char* name) {
    auto& panel = pf::FindWithTag("Canvas")->CreateChild(name);
    ExtensionMethods::setBackGameObject(panel, true, [] {});
    return panel;
  }
  void Hold(double seconds) {
    w.engine().input().SetBackHeld(true);
    w.Advance(seconds);
    w.engine().input().SetBackHeld(false);
    w.Frames(1);
  }
};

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
  pf::GameObject* first = manager->closeCommonPopup.Get();
  w.Advance(0.6);
  Hold(0.1);
  EXPECT_FALSE(manager->closeCommonPopup) << "closed through the registry: hidden, then destroyed";
  w.Advance(0.6);
  Hold(0.1);
  ASSERT_TRUE(manager->closeCommonPopup);
  EXPECT_NE(manager->closeCommonPopup.Get(), first) << "a new dialog";
  EXPECT_TRUE(w.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  EXPECT_TRUE(w.app().quitRequested);
}

}  // namespace
