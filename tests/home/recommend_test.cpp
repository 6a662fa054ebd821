// The friend-invitation screen's rules with the server's replies given: the order and state of
// the reward rows, what their slots show, the share link, and the menu after the screen closes.
#include "home/Recommend.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "home/BtnManager.h"
#include "home/support/HomeSceneWorld.h"
#include "support/Replies.h"
#include "server/ServerAPIController.h"

namespace {

using json = nlohmann::json;

constexpr const char* kPanel = "Canvas/Recommend/Panel/";
constexpr const char* kRows = "Canvas/Recommend/Panel/List/Viewport/Content/";

using tavix::test::OkReply;

json Reward(int count, int gold = 0, int point = 0, int ruby = 0, json items = json::array()) {
  return {{"RequireInviteCount", count}, {"Gold", gold}, {"Point", point}, {"Ruby", ruby}, {"Items", items}};
}

class Invitations : public ::testing::Test {
 protected:
  Invitations() {
    ServerAPIController::SetBaseUrl("https://game.test");
    for (auto [id, text] : {std::pair{"65633", "{0} invited"},
                            {"65634", "For {0}"},
                            {"65635", "Not yet"},
                            {"65636", "Received"},
                            {"65637", "Claim"},
                            {"65681", "Come and play"},
                            {"65682", "Raise {0} with me"},
                            {"65631", "Share"},
                            {"65632", "Invite friends"}})
      dm->LocalizingDictionary[id] = text;
    dm->PlayerId = "P 1&2";
    dm->SisterName = "Mina";
    world.engine().services().inviteLinks = &links;
    ServerManager::Instance()->_isCompleteFirstTalk = true;  // no opening talk over the screen
    home.Enter();
    world.http().Deliver();  // the scene's own start-up requests
    world.Frames(1);
  }

  // Shows the screen as the menu does and answers its load.
  void ShowWith(const pf::HttpResponse& reply) {
    world.Find("Canvas/Recommend")->SetActive(true);
    world.Frames(1);
    ASSERT_EQ(world.http().requests.back().url, "https://game.test/v1/invite/GET_USER_INVITE_INFO");
    world.http().QueueResponse(reply);
    world.http().Deliver();
    world.Frames(2);
  }
  std::string Text(const std::string& path) {
    pf::GameObject* o = world.Find(path);
    return o ? o->GetComponent<pf::Text>()->text() : "<missing " + path + ">";
  }
  std::string Row(int i, const std::string& part) { return Text(kRows + ("Row" + std::to_string(i)) + "/" + part); }
  bool Shown(const std::string& path) {
    pf::GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
  }

  tavix::test::HomeSceneWorld home;
  tavix::test::GameWorld& world = home.world;
  DataManager* dm = home.dm;
  pf::RecordingInviteLinks links;
};

TEST_F(Invitations, RowsComeInOrderOfTheirCountAndShowWhetherTheyCanBeClaimed) {
  const json invited =
      json::array({{{"PLAYER_ID", "a"}}, {{"PLAYER_ID", "b"}}, {{"PLAYER_ID", "c"}}, {{"PLAYER_ID", "d"}}});
  ShowWith(OkReply({{"INVITE_USER_INFO", invited},
               {"INVITE_ALREADY_RECEIVED_REWARD_LIST", json::array({{{"RECEIVED_DATE", "x"}, {"INVITE_COUNT", 10}}})},
               {"SERVER_INVITE_REWARD", json::array({Reward(10), Reward(3), Reward(5)})}}));
  EXPECT_EQ(Text(std::string(kPanel) + "Count"), "4 invited");
  EXPECT_EQ(Text(std::string(kPanel) + "NameBar"), "Invite friends");
  struct Expect {
    const char* title;
    const char* label;
    bool claimable;
  };
  // 10 was claimed already, whatever the count.
  const Expect rows[] = {{"For 3", "Claim", true}, {"For 5", "Not yet", false}, {"For 10", "Received", false}};
  auto* screen = Recommend::instance();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Row(i, "Title"), rows[i].title) << i;
    EXPECT_EQ(Row(i, "Receive/Text"), rows[i].label) << i;
    EXPECT_EQ(screen->_CellRecommends[i]->CommendReceiveButton->interactable(), rows[i].claimable) << i;
  }
  EXPECT_FALSE(Shown(std::string(kRows) + "Row3"));
}

TEST_F(Invitations, WithoutTheListOfFriendsNoneCountAndOnlyANothingRewardCanBeClaimed) {
  ShowWith(OkReply({{"SERVER_INVITE_REWARD", json::array({Reward(1), Reward(0)})}}));
  EXPECT_EQ(Text(std::string(kPanel) + "Count"), "0 invited");
  EXPECT_EQ(Row(0, "Receive/Text"), "Claim") << "0 needed";
  EXPECT_EQ(Row(1, "Receive/Text"), "Not yet");
}

TEST_F(Invitations, SlotsTakeTheMoneyThatIsThereThenItemsUntilTheyRunOut) {
  for (int id : {201, 202, 203}) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    dm->serverBaseItemClasses.Add(id, item);
  }
  const json items =
      json::array({{{"Id", 201}, {"Count", 2}}, {{"Id", 202}, {"Count", 3}}, {{"Id", 203}, {"Count", 4}}});
  ShowWith(OkReply({{"SERVER_INVITE_REWARD", json::array({Reward(1, 0, 500, 10, items)})}}));
  const std::string shown[] = {"500", "10", "2", "3"};
  for (int i = 0; i < Cell_Recommend::kSlotCount; ++i)
    EXPECT_EQ(Row(0, "Item" + std::to_string(i) + "/Text"), shown[i]);
}

TEST_F(Invitations, AFailedLoadLeavesTheRowsHiddenAndSaysNothing) {
  pf::HttpResponse none;
  ShowWith(none);
  EXPECT_FALSE(Shown(std::string(kRows) + "Row0"));
  EXPECT_EQ(world.Find("Canvas/AndroidCommonPopup"), nullptr);
}

TEST_F(Invitations, ShareHandsTheShortLinkToTheShareSheetAndAFailedLinkSharesNothing) {
  ShowWith(OkReply({}));
  ASSERT_TRUE(world.Click(std::string(kPanel) + "Share"));
  ASSERT_EQ(links.requests.size(), 1u);
  const auto& link = links.requests[0];
  EXPECT_EQ(link.target, Recommend::linkSettings.storePage + "?invitedby=P%201%262");
  EXPECT_EQ(link.androidFallback, link.target);
  EXPECT_EQ(link.androidMinimumVersion, 21);
  EXPECT_EQ(link.previewTitle, "Come and play");
  EXPECT_EQ(link.previewDescription, "Raise Mina with me");
  links.Complete(std::nullopt);
  world.Frames(2);
  EXPECT_TRUE(links.shared.empty());

  ASSERT_TRUE(world.Click(std::string(kPanel) + "Share")) << "can be pressed again";
  world.Frames(1);
  EXPECT_TRUE(links.shared.empty()) << "not before the link is there";
  links.Complete("https://tavix.page.example.invalid/abc");
  world.Frames(1);
  ASSERT_EQ(links.shared.size(), 1u);
  EXPECT_EQ(links.shared[0].subject, "Raise Mina with me");
  EXPECT_EQ(links.shared[0].text, "https://tavix.page.example.invalid/abc");
}

TEST_F(Invitations, ClosingTheScreenGivesTheMenuBack) {
  BtnManager* menu = BtnManager::instance();
  menu->BBGSet();  // the menu given over to a screen
  menu->Setdisable();
  ASSERT_FALSE(menu->_menuBtnClasses.empty());
  pf::Button* entry = menu->_menuBtnClasses[0].MenuBtn.Get();
  ASSERT_FALSE(entry->interactable());
  ShowWith(OkReply({}));
  ASSERT_TRUE(world.Click(std::string(kPanel) + "Close"));
  EXPECT_FALSE(world.Find("Canvas/Recommend")->activeSelf());
  EXPECT_FALSE(menu->BBG->activeSelf());
  EXPECT_TRUE(entry->interactable()) << "the menu is enabled again";
}

}  // namespace
