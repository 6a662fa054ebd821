// Two worlds in one process keep their own skeleton data, analytics and preferences: what one
// world's frame registers, logs or stores never shows in the other.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/Crypto.h"
#include "core/support/TestCipher.h"
#include "platform/Analytics.h"
#include "platform/Skeleton.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

// Uses the process-wide entry points from inside its own world's frame, as game code does.
struct WorldUser : pf::Component {
  std::string name;
  int levelToStore = 0;
  bool foundSkeleton = false;
  int levelRead = -1;
  void Update() override {
    foundSkeleton = pf::Engine::Current().skeletons().Find("Spine/sister") != nullptr;
    pf::Analytics::Current().LogEvent("PLAY_" + name, "percent", 100);
    if (levelToStore) Crypto::SetInt("LEVEL", std::exchange(levelToStore, 0));
    levelRead = Crypto::GetInt("LEVEL", 0);
  }
};

TEST(TwoWorlds, KeepTheirOwnSkeletonsAnalyticsAndPreferences) {
  Crypto::Configure(TestSettings());
  ASSERT_TRUE(Crypto::IsReady());
  struct Side {
    HeadlessWorld world;
    pf::RecordingAnalytics analytics;
    WorldUser* user = nullptr;
    // Built right after its world, while that world's engine is the current one.
    Side(const char* name, int level) {
      world.engine().services().analytics = &analytics;
      world.NewScene(name);
      user = &world.scenes().GetActiveScene().Create("User").AddComponent<WorldUser>();
      user->name = name;
      user->levelToStore = level;
    }
  };
  Side a("A", 3);
  a.world.engine().skeletons().Add({"Spine/sister", {{"idle", 2}}});
  Side b("B", 5);

  a.world.Frames(1);
  b.world.Frames(1);
  a.world.Frames(1);

  EXPECT_TRUE(a.user->foundSkeleton);
  EXPECT_FALSE(b.user->foundSkeleton) << "registered in the other world";
  ASSERT_EQ(a.analytics.events.size(), 2u);
  EXPECT_EQ(a.analytics.events[0].name, "PLAY_A");
  EXPECT_EQ(a.analytics.events[1].name, "PLAY_A");
  ASSERT_EQ(b.analytics.events.size(), 1u);
  EXPECT_EQ(b.analytics.events[0].name, "PLAY_B");
  EXPECT_EQ(a.user->levelRead, 3) << "the other world's write went to its own preferences";
  EXPECT_EQ(b.user->levelRead, 5);
  EXPECT_TRUE(a.world.prefs().Get(Crypto::StoredName("LEVEL")).has_value());
  EXPECT_NE(a.world.prefs().Get(Crypto::StoredName("LEVEL")), b.world.prefs().Get(Crypto::StoredName("LEVEL")));
}

}  // namespace
