// The rewarded-ad and offer-wall wrappers against the recording ad and offer-wall services: what
// each reward name grants and when, the failed interstitial, and the offer wall's placements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "home/BtnManager.h"
#include "schedule/Schedule_.h"
#include "server/ServerManager.h"
#include "shop/OfferWallManager.h"
#include "shop/RewardedAdManager.h"
#include "support/GameWorld.h"

namespace {

struct FakeBuffs : BuffScreenListener {
  void PurchaseCompleteBuff(const std::string& name) override { completed.push_back(name); }
  std::vector<std::string> completed;
};
struct FakeRoulette : RouletteListener {
  void AdsBonusSetting() override { ++bonus; }
  int bonus = 0;
};

class RewardedAdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.UseServer();
    server = ServerManager::Instance();
    ads = &world.canvas->CreateChild("Ads").AddComponent<RewardedAdManager>();
    world.Frames(1);
    server->screens.buffScreen.Set(&buffs);
    server->screens.roulette.Set(&roulette);
  }
  void TearDown() override {
    server->screens.buffScreen.Set(nullptr);
    server->screens.roulette.Set(nullptr);
    world.http().Deliver();
    world.Frames(2);
  }
  std::string LastUrl() { return world.http().requests.empty() ? "" : world.http().requests.back().url; }

  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  RewardedAdManager* ads = nullptr;
  FakeBuffs buffs;
  FakeRoulette roulette;
};

// Every name to its grant; a name of no reward, or a blank one, grants nothing and sends nothing.
TEST_F(RewardedAdTest, EachNameGrantsItsOwnReward) {
  EXPECT_EQ(server->screens.rewardedAd.Get(), ads);
  struct Case {
    const char* name;
    const char* buff;        // completed on the buff screen, or none
    const char* buffType;    // the BUFF request's type, or none
    bool callback;           // the caller's callback runs
    int rouletteBonus;
  };
  const Case cases[] = {
      {"HP_MP", "HP_MP", nullptr, false, 0},     {"SpeedUp", "SpeedUp", nullptr, false, 0},
      {"Damage", "Damage", nullptr, false, 0},   {"Hide", "Hide", nullptr, false, 0},
      {"Bomb", nullptr, "AD_Bomb", false, 0},    {"Elixir", nullptr, "AD_Elixir", false, 0},
      {"AniSpeed", nullptr, "AD_Speed", false, 0}, {"FreeRuby", nullptr, nullptr, true, 0},
      {"LeaningGold", nullptr, nullptr, true, 0}, {"BonusRoulette", nullptr, nullptr, false, 1},
      {"Unknown", nullptr, nullptr, false, 0},   {"", nullptr, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buffs.completed.clear();
    roulette.bonus = 0;
    world.http().requests.clear();
    int called = 0;
    ads->ShowRewardedVideo(c.name, [&] { ++called; });
    world.Frames(1);
    EXPECT_EQ(called, c.callback ? 1 : 0);
    EXPECT_EQ(buffs.completed, c.buff ? std::vector<std::string>{c.buff} : std::vector<std::string>{});
    EXPECT_EQ(roulette.bonus, c.rouletteBonus);
    if (c.buffType) {
      ASSERT_EQ(world.http().requests.size(), 1u);
      EXPECT_EQ(LastUrl(), "https://game.test/v1/shop/BUFF");
      EXPECT_EQ(world.http().requests[0].form,
                (std::vector<std::pair<std::string, std::string>>{{"buffType", c.buffType}}));
      world.http().Deliver();
      world.Frames(2);
    } else {
      EXPECT_TRUE(world.http().requests.empty());
    }
    EXPECT_EQ(ads->adName, "") << "back to idle";
  }
  EXPECT_EQ(world.ads().videosShown, 0) << "no video is ever ready here";
}

// A ready video plays first and grants only when the service reports it watched; a paying player
// skips it. An early close grants nothing, keeps the name and tells the caller that must go on.
TEST_F(RewardedAdTest, AReadyVideoGrantsOnlyOnceWatched) {
  world.ads().videoAvailable = true;
  int granted = 0, notGranted = 0;
  ads->ShowRewardedVideo("LeaningGold", [&] { ++granted; }, [&] { ++notGranted; });
  EXPECT_EQ(world.ads().videosShown, 1);
  EXPECT_EQ(granted, 0);
  world.ads().CloseEarly();
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(notGranted, 1);
  EXPECT_EQ(ads->adName, "LeaningGold") << "an early close leaves the name set";

  // A later request replaces the stored one; the reward follows it.
  int first = 0, second = 0;
  ads->ShowRewardedVideo("FreeRuby", [&] { ++first; });
  ads->ShowRewardedVideo("LeaningGold", [&] { ++second; });
  world.ads().Watch();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  world.ads().Watch();
  EXPECT_EQ(second, 1) << "one grant per request";

  dm->IAPCheck = true;
  ads->ShowRewardedVideo("FreeRuby", [&] { ++granted; });
  EXPECT_EQ(granted, 1) << "a paying player is granted at once";
  EXPECT_EQ(world.ads().videosShown, 3);
}

// "FreeRuby" with no callback grants nothing and still resets the wrapper.
TEST_F(RewardedAdTest, FreeRubyWithoutCallbackResets) {
  ads->ShowRewardedVideo("FreeRuby", nullptr);
  EXPECT_EQ(ads->adName, "");
  ASSERT_TRUE(ads->showRewardCustomCallback);
  ads->showRewardCustomCallback();  // the no-op of an idle wrapper
}

// A failed interstitial asks for a video without reward: nothing shows when none is ready, a
// ready one plays and its end grants nothing.
TEST_F(RewardedAdTest, AFailedInterstitialBecomesAVideoWithoutReward) {
  world.ads().interstitialFails = true;
  world.engine().ads().ShowInterstitial();
  EXPECT_EQ(world.ads().videosShown, 0);
  EXPECT_EQ(ads->adName, "");

  world.ads().videoAvailable = true;
  world.engine().ads().ShowInterstitial();
  EXPECT_EQ(world.ads().videosShown, 1);
  world.ads().Watch();
  EXPECT_TRUE(buffs.completed.empty());
  EXPECT_TRUE(world.http().requests.empty());
}

// "Gold" adds 500 on the client, saves, and opens the planner.
TEST_F(RewardedAdTest, GoldAddsSavesAndOpensThePlanner) {
  dm->Gold = 100;
  BtnManager& hub = BtnManager::Build(*world.canvas);
  hub.adminMenu = false;
  Schedule_& planner = Schedule_::Build(*hub.Menu);
  world.Frames(1);
  ASSERT_FALSE(planner.gameObject().activeSelf());
  ads->ShowRewardedVideo("Gold", nullptr);
  EXPECT_EQ(dm->Gold, 600);
  EXPECT_TRUE(planner.gameObject().activeSelf());
  ASSERT_FALSE(world.http().requests.empty());
  EXPECT_EQ(LastUrl(), "https://game.test/v1/player/SAVE_PLAYER_DATA");
}

TEST_F(RewardedAdTest, InitNamesThePlayer) {
  dm->PlayerId = "p-42";
  ads->Init();
  EXPECT_EQ(world.ads().userId, "p-42");
}

class OfferWallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wall = &world.canvas->CreateChild("Ads").AddComponent<OfferWallManager>();
    world.Frames(1);
  }
  tavix::test::GameWorld world;
  OfferWallManager* wall = nullptr;
  pf::RecordingOfferWallService& service() { return world.offerWall(); }
};

TEST_F(OfferWallTest, InitNamesThePlayerAndPreloadsThePlacementsInOrder) {
  world.dm->PlayerId = "p-7";
  wall->Init();
  EXPECT_EQ(service().userId, "p-7");
  EXPECT_EQ(service().calls, (std::vector<std::string>{
                                 "SetUserId", "RequestCurrencyBalance", "CreatePlacement VIDEO", "RequestContent VIDEO",
                                 "CreatePlacement ADS_FREERUBY", "RequestContent ADS_FREERUBY",
                                 "CreatePlacement REWARD", "RequestContent REWARD"}));
}

// Shown when its content is there; asked for again when connected; else nothing.
TEST_F(OfferWallTest, TheOfferWallIsShownOrAskedForAgain) {
  struct Case {
    const char* name;
    bool connected, content;
    const char* call;  // or none
  };
  const Case cases[] = {
      {"before any content, connected", true, false, "RequestContent REWARD"},
      {"not connected", false, false, nullptr},
      {"content there", false, true, "ShowContent REWARD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service().calls.clear();
    service().connected = c.connected;
    service().withContent.clear();
    if (c.content) service().withContent.insert("REWARD");
    wall->RequestOfferWall();
    EXPECT_EQ(service().calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
  }
}

// Dismissing asks for new content at once; action requests are completed; nothing is heard
// while the wrapper is disabled.
TEST_F(OfferWallTest, TheServiceReportsAreAnswered) {
  service().contentDismissed.Invoke("REWARD");
  service().rewardRequest.Invoke("REWARD", "Ruby", 20);
  service().purchaseRequest.Invoke("REWARD", "pack");
  EXPECT_EQ(service().calls, (std::vector<std::string>{"RequestContent REWARD", "CompleteActionRequest REWARD",
                                                       "CompleteActionRequest REWARD"}));
  service().calls.clear();
  wall->gameObject().SetActive(false);
  service().contentDismissed.Invoke("REWARD");
  EXPECT_TRUE(service().calls.empty());
}

}  // namespace
