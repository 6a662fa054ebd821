// The attendance popups against the local server on loopback: the first request of the day
// shows day 1 granted and stamped, a second one the same day stays unseen, and the paid popup
// stays unseen for a player without the monthly package.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "server/ServerManager.h"
#include "shop/DailyRewardManager.h"
#include "support/LocalServerWorld.h"
#include "support/PumpUntil.h"

namespace {

using nlohmann::json;

// The popups talk to a real server over loopback. SetUp logs in a guest, hands the token to the
// client, creates the player's data and notes the starting gold, and only then builds the popups.
// A fatal failure in any of these steps keeps the test body from running.
class AttendanceFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string token = local.GuestLogin();
    ASSERT_FALSE(token.empty());
    ServerManager::Instance()->SetSessionToken(token);
    const httplib::Headers headers{{"X-Session-Token", token}};
    ASSERT_EQ(local.PostJson("/v1/player/INIT_PLAYER_DATA", R"({"deviceUniqueIdentifier":"d"})", headers).status, 200);
    auto client = local.NewClient();
    auto player = client->Post("/v1/player/GET_PLAYER_DATA", headers, httplib::Params{{"FCMToken", ""}});
    ASSERT_TRUE(player);
    // A missing balance becomes -1, which the sums below would then start from.
    startGold = json::parse(player->body)["data"].value("USER_GOLD", -1);
    free = DailyRewardManager::Build(*world.canvas).GetComponent<DailyRewardManager>();
    paid = CashDailyRewardManager::Build(*world.canvas).GetComponent<CashDailyRewardManager>();
  }
  // The replies arrive in real time, so the wait is limited by wall-clock seconds instead of a
  // fixed number of frames.
  bool Pump(const std::function<bool()>& done, double wallSeconds = 10) {
    return tavix::test::PumpUntil(world, done, wallSeconds, 0.05);
  }

  tavix::test::LocalServerWorld net;
  // The references point into net, which therefore has to be declared first.
  localserver::test::TestServer& local = net.local;
  tavix::test::GameWorld& world = net.world;
  DataManager* dm = world.dm;
  DailyRewardManager* free = nullptr;
  CashDailyRewardManager* paid = nullptr;
  int startGold = -1;
};

TEST_F(AttendanceFlow, DayOneIsGrantedOnceAndThePaidOneNeedsThePackage) {
  bool paidAsked = false;
  // The callback chains the paid request to the free one, as the scene start does.
  free->Setting([&] {
    paidAsked = true;
    paid->Setting();
  });
  // Both conditions are needed: paidAsked turns true as the paid request starts, and the busy flag
  // clears when it has ended.
  ASSERT_TRUE(Pump([&] { return paidAsked && !ExtensionMethods::_isAction; }));
  world.Frames(2);
  EXPECT_TRUE(free->gameObject().activeSelf());
  EXPECT_EQ(free->transform().localPosition.x, 0);
  ASSERT_FALSE(free->_dailyRewardClasses.empty());
  const auto& day1 = free->_dailyRewardClasses.front();
  EXPECT_EQ(day1.Day, 1);
  EXPECT_TRUE(day1._isReceived);
  EXPECT_FALSE(free->_dailyRewardClasses[1]._isReceived);
  EXPECT_TRUE(free->CellDailyRewards[0]->slotData.Check->gameObject().activeSelf());
  EXPECT_EQ(dm->Gold, startGold + day1.Gold) << "the reply's balances are applied";
  EXPECT_FALSE(paid->gameObject().activeSelf()) << "no monthly package: refused, unseen";

  free->OkBtn();
  free->Setting();
  ASSERT_TRUE(Pump([&] { return !ExtensionMethods::_isAction; }));
  world.Frames(2);
  EXPECT_FALSE(free->gameObject().activeSelf()) << "today's reward was taken";
  // The same sum as before, so the second request granted nothing.
  EXPECT_EQ(dm->Gold, startGold + day1.Gold);
}

}  // namespace
