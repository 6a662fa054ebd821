// The friend-invitation screen against the local server on loopback: friends who came by the
// player's link count, a reached reward is claimed once and arrives in the mailbox, and a claim
// the server refuses says why.
#include "home/Recommend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/Engine.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "support/LocalServerWorld.h"
#include "support/PumpUntil.h"

namespace {

using nlohmann::json;

class InvitationFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    for (auto [id, text] : {std::pair{"65633", "{0} friends"},
                            {"65634", "{0} friends reward"},
                            {"65635", "Not yet"},
                            {"65636", "Received"},
                            {"65637", "Claim"},
                            {"65683", "Sent to your mailbox"},
                            {"167", "Notice"},
                            {"30114", "OK"}})
      dm->LocalizingDictionary[id] = text;

    client = local.NewClient();
    inviterToken = Login("/v1/player/DeviceAuthenticationRequest", "GUEST", "inviter-device");
    inviterId = lastPlayerId;
    server->SetSessionToken(inviterToken);
    Init(inviterToken);
    // Three friends came by the link: each a platform login that reports the inviter.
    for (int i = 0; i < 3; ++i) {
      const std::string account = "account-" + std::to_string(i);
      const std::string friendToken = Login("/v1/player/GooglePlayConnectRequest", "ANDROID", account);
      Init(friendToken);
      auto invite = client->Post("/v1/invite/GAME_INVITE", {{"X-Session-Token", friendToken}},
                                 httplib::Params{{"invitePlayerID", inviterId}, {"playerGoogleID", account}});
      ASSERT_TRUE(invite);
      ASSERT_EQ(json::parse(invite->body)["data"].value("error_result", "?"), "") << invite->body;
    }
    screen = pf::Engine::Current().resources().Instantiate<Recommend>(Recommend::kPath, *world.canvas);
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override { ServerAPIController::serverUrl.clear(); }

  std::string Login(const std::string& path, const char* kind, const std::string& id) {
    json login = {{"loginType", kind}, {"deviceOS", "ANDROID"}, {"loginUniqId", id}};
    if (std::string(kind) == "GUEST") login["gsMigrationUserId"] = "";
    else login.update({{"googleDisplayName", "Friend"}, {"googleEmail", nullptr}});
    const auto reply = local.PostJson(path, login.dump());
    EXPECT_EQ(reply.envelope.value("code", 0), 200) << reply.envelope;
    lastPlayerId = reply.envelope["data"].value("playerId", "");
    return reply.envelope["data"].value("sessionToken", "");
  }
  void Init(const std::string& token) {
    auto r = client->Post("/v1/player/INIT_PLAYER_DATA", {{"X-Session-Token", token}},
                          R"({"deviceUniqueIdentifier":"d"})", "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(json::parse(r->body).value("code", 0), 200) << r->body;
  }
  bool Pump(const std::function<bool()>& done, double wallSeconds = 10) {
    return tavix::test::PumpUntil(world, done, wallSeconds);
  }
  std::string Text(const std::string& path) { return world.Find(path)->GetComponent<pf::Text>()->text(); }
  Cell_Recommend& Row(int i) { return *screen->_CellRecommends[i]; }
  // Shows the screen and waits for its rows.
  void Show() {
    screen->gameObject().SetActive(true);
    ASSERT_TRUE(Pump([&] { return Row(0).gameObject().activeSelf(); })) << world.Dump(true);
  }

  tavix::test::LocalServerWorld net;
  localserver::test::TestServer& local = net.local;
  tavix::test::GameWorld& world = net.world;
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  std::unique_ptr<httplib::Client> client;
  std::string inviterToken, inviterId, lastPlayerId;
  std::vector<ServerDialog> dialogs;
  Recommend* screen = nullptr;
};

TEST_F(InvitationFlow, AReachedRewardIsClaimedOnceAndArrivesInTheMailbox) {
  Show();
  const std::string panel = "Canvas/Recommend/Panel/";
  EXPECT_EQ(Text(panel + "Count"), "3 friends");
  const std::string rows = panel + "List/Viewport/Content/";
  EXPECT_EQ(Text(rows + "Row0/Title"), "1 friends reward");
  EXPECT_EQ(Text(rows + "Row1/Receive/Text"), "Claim");
  EXPECT_EQ(Text(rows + "Row2/Receive/Text"), "Not yet");
  EXPECT_FALSE(Row(2).CommendReceiveButton->interactable());

  ASSERT_TRUE(world.Click(rows + "Row1/Receive"));
  ASSERT_TRUE(Pump([&] { return world.Find("Canvas/AndroidCommonPopup") != nullptr; }));
  EXPECT_EQ(Text("Canvas/AndroidCommonPopup/Panel/Message"), "Sent to your mailbox");
  EXPECT_EQ(Text(rows + "Row1/Receive/Text"), "Received");
  EXPECT_FALSE(Row(1).CommendReceiveButton->interactable());

  // The reward waits in the mailbox.
  const auto mails = local.PostEmpty("/v1/event/GET_TIME_EVENT", {{"X-Session-Token", inviterToken}});
  bool found = false;
  for (const auto& mail : mails.envelope["data"]["playerMailData"])
    if (mail.value("ID", "") == "INVITE_3") {
      found = true;
      EXPECT_EQ(mail.value("Gold", 0), 3000);
    }
  EXPECT_TRUE(found) << mails.envelope;

  for (auto [count, reason] : {std::pair{3, "ALREADY_RECEIVED"}, {4, "NO_SUCH_REWARD"}}) {
    const auto again = local.PostJson("/v1/invite/GET_USER_INVITE_REWARD", json{{"attemptInviteCount", count}}.dump(),
                                      {{"X-Session-Token", inviterToken}});
    EXPECT_EQ(again.envelope["data"].value("error_result", ""), reason) << count;
  }

  // The next showing has it from the server as claimed.
  screen->Back();
  Show();
  ASSERT_TRUE(Pump([&] { return Text(rows + "Row1/Receive/Text") == "Received"; }));
}

TEST_F(InvitationFlow, AClaimTheServerRefusesNamesItsReason) {
  Show();
  screen->ReceivedReward(5, Row(2));
  ASSERT_TRUE(Pump([&] { return !dialogs.empty(); }));
  EXPECT_EQ(dialogs[0].messageId, "65343");
  EXPECT_EQ(dialogs[0].messageArgs, (std::vector<std::string>{"NOT_ENOUGH_INVITES"}));
  EXPECT_EQ(Text("Canvas/Recommend/Panel/List/Viewport/Content/Row2/Receive/Text"), "Not yet");
}

}  // namespace
