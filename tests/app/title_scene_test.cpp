/*
 * Boots the headless game through to the title scene, writes to the game state found there, loads
 * a bare scene and checks that the same object comes back with its values. The three resource
 * registrations come before the game scenes, and the storage permission is granted before the
 * first load.
 */
#include <gtest/gtest.h>

#include "app/GameScenes.h"
#include "core/CoreResources.h"
#include "core/DataManager.h"
#include "home/HomeResources.h"
#include "platform/testing/HeadlessWorld.h"
#include "server/ServerResources.h"

namespace {

using pf::testing::HeadlessWorld;

// The game state the title scene makes is the one every later scene finds, with what was put
// into it meanwhile.
TEST(TitleScene, TheGameStateSurvivesTheNextLoadWithItsFields) {
  HeadlessWorld w;
  RegisterCoreResources(w.engine());
  RegisterServerResources(w.engine());
  RegisterHomeResources(w.engine());
  RegisterGameScenes(w.engine(), {});
  w.scenes().AddScene("NextScene", [](pf::Scene& scene) { scene.Create("Canvas"); });
  w.app().grantedPermissions = {"android.permission.READ_EXTERNAL_STORAGE"};
  // Looks the name up afresh at each poll, so RunUntil notices the moment the scene changes.
  auto active = [&] { return w.scenes().GetActiveScene().name(); };

  w.scenes().LoadScene("BootScene");
  ASSERT_TRUE(w.RunUntil([&] { return active() == "TitleScene"; }, 1)) << "the boot goes on to the title";
  ASSERT_NE(w.Find("Canvas/Title"), nullptr);
  DataManager* title = DataManager::instance();
  ASSERT_NE(title, nullptr);
  title->Gold = 1234;
  title->PlayerName = "kept";

  w.scenes().LoadScene("NextScene");
  ASSERT_TRUE(w.RunUntil([&] { return active() == "NextScene"; }, 1));
  w.Frames(1);
  EXPECT_EQ(w.Find("Canvas/Title"), nullptr) << "the title screen goes with its scene";
  DataManager* later = DataManager::instance();
  ASSERT_NE(later, nullptr) << "the game state went with the title scene";
  // Comparing the pointers rules out a new object that was merely filled with the same values.
  EXPECT_EQ(later, title);
  EXPECT_EQ(later->Gold, 1234);
  EXPECT_EQ(later->PlayerName, "kept");
  EXPECT_EQ(later->Dw_name[0], "MON") << "what the title builder filled in stays too";
  EXPECT_FALSE(later->LocalizingDictionary.empty());
}

}  // namespace
