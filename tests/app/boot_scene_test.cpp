// The boot scene: the run's settings, the storage permission (granted at start, or refused and
// asked again), the panel texts by system language, and the two start scenes' way to the title.
#include <gtest/gtest.h>

#include <string>

#include "app/GameScenes.h"
#include "core/CoreResources.h"
#include "home/HomeResources.h"
#include "platform/testing/HeadlessWorld.h"
#include "server/AndroidPermissionsUsage.h"
#include "server/ServerAPIController.h"
#include "server/ServerResources.h"

namespace {

using pf::testing::HeadlessWorld;
constexpr const char* kPermission = "android.permission.READ_EXTERNAL_STORAGE";

class BootScene : public ::testing::Test {
 protected:
  BootScene() {
    RegisterCoreResources(w.engine());
    RegisterServerResources(w.engine());
    RegisterHomeResources(w.engine());
    RegisterGameScenes(w.engine(), {});
  }
  ~BootScene() override {
    // A title scene's sign-in runs to its end before the world goes.
    w.Frames(2);
    ServerAPIController::serverUrl.clear();
  }

  std::string Active() { return w.scenes().GetActiveScene().name(); }
  bool Shown(const char* path) {
    pf::GameObject* o = w.Find(path);
    return o && o->activeInHierarchy();
  }
  // The scene is built at the end of the first frame and starts in the second.
  void Start(const char* scene = "BootScene") {
    w.scenes().LoadScene(scene);
    w.Frames(2);
  }

  HeadlessWorld w;
};

TEST_F(BootScene, AGrantedPermissionGoesToTheTitleHalfASecondLaterWithoutThePanel) {
  w.app().grantedPermissions = {kPermission};
  Start();
  EXPECT_EQ(w.app().vSyncCount, 0);
  EXPECT_EQ(w.app().targetFrameRate, 60);
  EXPECT_TRUE(w.app().neverSleep);
  EXPECT_FALSE(Shown("Canvas/canvas_popup"));
  EXPECT_FALSE(Shown("Canvas/canvas_denied"));
  EXPECT_TRUE(Shown("Canvas/loading_popup"));
  w.Advance(0.45);
  EXPECT_EQ(Active(), "BootScene");
  w.Advance(0.1);
  w.Frames(1);
  EXPECT_EQ(Active(), "TitleScene");
  EXPECT_TRUE(w.app().requestedPermissions.empty());
}

// Refused, the request panel comes back (with the hint on the system's settings); pressed again
// the system is asked again, and granting goes on once the application has the focus back.
TEST_F(BootScene, ARefusedPermissionShowsThePanelAgainUntilItIsGranted) {
  w.app().systemLanguage = "English";
  Start();
  ASSERT_TRUE(Shown("Canvas/canvas_popup"));
  EXPECT_FALSE(Shown("Canvas/loading_popup"));
  EXPECT_EQ(w.Find("Canvas/canvas_popup/Panel/Button/Text")->GetComponent<pf::Text>()->text(), "I agree");

  ASSERT_TRUE(w.Click("Canvas/canvas_popup/Panel/Button"));
  w.app().focus = false;  // the system's dialog is open
  w.Advance(0.5);
  ASSERT_EQ(w.app().requestedPermissions.size(), 1u);
  EXPECT_EQ(w.app().requestedPermissions[0], kPermission);
  w.app().focus = true;  // refused
  w.Frames(2);
  EXPECT_TRUE(Shown("Canvas/canvas_popup"));
  ASSERT_TRUE(Shown("Canvas/canvas_denied"));
  EXPECT_EQ(w.Find("Canvas/canvas_denied/Panel/Title")->GetComponent<pf::Text>()->text(), "App authorization denied");
  ASSERT_TRUE(w.Click("Canvas/canvas_denied/Panel/Button"));
  EXPECT_FALSE(Shown("Canvas/canvas_denied"));
  EXPECT_EQ(Active(), "BootScene");

  ASSERT_TRUE(w.Click("Canvas/canvas_popup/Panel/Button"));
  w.app().focus = false;
  w.Advance(0.5);
  EXPECT_EQ(w.app().requestedPermissions.size(), 2u) << "asked again";
  w.app().grantedPermissions = {kPermission};
  w.Advance(1);
  EXPECT_EQ(Active(), "BootScene") << "not before the focus is back";
  w.app().focus = true;
  w.Frames(1);
  EXPECT_FALSE(Shown("Canvas/canvas_popup"));
  EXPECT_TRUE(Shown("Canvas/loading_popup"));
  w.Advance(0.45);
  EXPECT_EQ(Active(), "BootScene");
  w.Advance(0.1);
  w.Frames(1);
  EXPECT_EQ(Active(), "TitleScene");
}

TEST_F(BootScene, ThePanelSpeaksKoreanChineseOrEnglish) {
  const std::pair<const char*, const char*> cases[] = {
      {"Korean", "앱 실행 권한 요청"},
      {"Chinese", "應用程序執行權限邀請"},
      {"ChineseSimplified", "應用程序執行權限邀請"},
      {"Japanese", "Request App Execution Permissions"},
      {"German", "Request App Execution Permissions"},
  };
  for (const auto& [language, title] : cases) {
    SCOPED_TRACE(language);
    HeadlessWorld world;
    RegisterCoreResources(world.engine());
    RegisterGameScenes(world.engine(), {});
    world.app().systemLanguage = language;
    world.scenes().LoadScene("BootScene");
    world.Frames(2);
    EXPECT_EQ(world.Find("Canvas/canvas_popup/Panel/Title")->GetComponent<pf::Text>()->text(), title);
    const auto& texts = AndroidPermissionsUsage::TextsFor(AndroidPermissionsUsage::GetSystemLanguage());
    EXPECT_EQ(world.Find("Canvas/canvas_popup/Panel/Context")->GetComponent<pf::Text>()->text(), texts.context);
    EXPECT_EQ(world.Find("Canvas/canvas_denied/Panel/Button/Text")->GetComponent<pf::Text>()->text(),
              texts.deniedConfirm);
  }
}

TEST_F(BootScene, TheBlackSceneGoesToTheTitleAtOnce) {
  Start("BlackScene");
  w.Frames(1);
  EXPECT_EQ(Active(), "TitleScene");
}

}  // namespace
