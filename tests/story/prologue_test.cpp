// The prologue stand-in: its naming panel, shown once the busy flag of the prologue is cleared,
// hands the names and the gender to the server client once, however often OK is pressed.
#include "story/Prologue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "server/support/Replies.h"
#include "platform/Scene.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class PrologueScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    ServerAPIController::SetBaseUrl("https://game.test");
    world.scenes().DontDestroyOnLoad(world.dm->gameObject());
    world.scenes().LoadScene(Prologue::kSceneName);
    world.Frames(2);
  }
  void TearDown() override { ServerAPIController::serverUrl.clear(); }
  static pf::HttpResponse Coded(int code) {
    return Reply(R"({"code":)" + std::to_string(code) + R"(,"message":"m","data":{}})");
  }

  tavix::test::GameWorld world{{.scene = "TitleScene"}};
  ServerManager* server = nullptr;
};

TEST_F(PrologueScreen, AsksOnceTheConversationIsOverAndSendsTheChoiceOnce) {
  pf::GameObject* names = world.Find("Canvas/Prologue/Names");
  ASSERT_NE(names, nullptr) << world.Dump();
  EXPECT_TRUE(names->activeSelf());
  EXPECT_FALSE(ExtensionMethods::_isAction) << "the conversation has cleared the prologue's busy flag";

  ASSERT_TRUE(world.Type("Canvas/Prologue/Names/PlayerName", "Jun"));
  ASSERT_TRUE(world.Type("Canvas/Prologue/Names/SisterName", "Mina"));
  ASSERT_TRUE(world.Click("Canvas/Prologue/Names/Man"));
  ASSERT_TRUE(world.Click("Canvas/Prologue/Names/Woman"));
  ASSERT_TRUE(world.Click("Canvas/Prologue/Names/OK"));
  world.Frames(1);
  ASSERT_EQ(world.http().requests.size(), 1u);
  EXPECT_EQ(world.http().requests[0].form, (Fields{{"gender", "WOMAN"}})) << "the last choice counts";
  EXPECT_FALSE(world.Click("Canvas/Prologue/Names/OK")) << "locked while the choice is saved";

  // The names could not be saved: while the server client waits to try again, OK is free but
  // sends nothing.
  world.http().QueueResponse(Coded(200));
  world.http().QueueResponse(Coded(500));
  world.http().Deliver();
  world.Frames(1);
  world.http().Deliver();
  world.Frames(1);
  ASSERT_EQ(world.http().requests.size(), 2u);
  ASSERT_TRUE(world.Click("Canvas/Prologue/Names/OK"));
  world.Frames(2);
  EXPECT_EQ(world.http().requests.size(), 2u);
}

// Names the server refuses show its message and are typed again; the next OK sends the new ones.
TEST_F(PrologueScreen, RefusedNamesShowTheServersMessageAndCanBeTypedAgain) {
  std::vector<ServerDialog> dialogs;
  server->showDialog = [&](const ServerDialog& d) { dialogs.push_back(d); };
  ASSERT_TRUE(world.Type("Canvas/Prologue/Names/PlayerName", "Jun"));
  ASSERT_TRUE(world.Type("Canvas/Prologue/Names/SisterName", "Mina"));
  ASSERT_TRUE(world.Click("Canvas/Prologue/Names/Man"));
  ASSERT_TRUE(world.Click("Canvas/Prologue/Names/OK"));
  world.Frames(1);
  world.http().QueueResponse(Coded(200));
  world.http().QueueResponse(Reply(R"({"code":400,"message":"That name is taken","data":{}})"));
  world.http().Deliver();
  world.Frames(1);
  world.http().Deliver();
  world.Frames(1);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].messageText, "That name is taken");
  world.Advance(5);
  ASSERT_EQ(world.http().requests.size(), 2u) << "a refused name is not sent again by itself";

  ASSERT_TRUE(world.Type("Canvas/Prologue/Names/PlayerName", "Joon"));
  ASSERT_TRUE(world.Click("Canvas/Prologue/Names/OK"));
  world.Frames(1);
  world.http().QueueResponse(Coded(200));
  world.http().Deliver();
  world.Frames(1);
  ASSERT_EQ(world.http().requests.size(), 4u);
  EXPECT_EQ(world.http().requests[3].form, (Fields{{"playerName", "Joon"}, {"sisterName", "Mina"}}));
}

}  // namespace

namespace {

TEST_F(PrologueScreen, RefusesAMissingNameOrGenderWithItsReasonAndSendsNothing) {
  EXPECT_EQ(world.engine().pointer().focused(), world.Find("Canvas/Prologue/Names/PlayerName")->GetComponent<pf::InputField>())
      << "the first name takes the typing at once";
  pf::Text* reason = world.Find("Canvas/Prologue/Names/Reason")->GetComponent<pf::Text>();
  const std::string& language = server->localizingLanguage;
  struct Case {
    const char* player;
    const char* sister;
    bool chooseGender;
    std::string_view reason;
  };
  for (const Case& c : {Case{"", "Mina", true, Prologue::EmptyNameReason(language)},
                        Case{"Jun", "   ", true, Prologue::EmptyNameReason(language)},
                        Case{"Jun", "Mina", false, Prologue::NoGenderReason(language)}}) {
    SCOPED_TRACE(std::string(c.player) + "/" + c.sister);
    world.Find("Canvas/Prologue/Names/PlayerName")->GetComponent<pf::InputField>()->SetText(c.player);
    world.Find("Canvas/Prologue/Names/SisterName")->GetComponent<pf::InputField>()->SetText(c.sister);
    auto* prologue = pf::FindFirst<Prologue>(true);
    prologue->gender.clear();
    if (c.chooseGender) ASSERT_TRUE(world.Click("Canvas/Prologue/Names/Woman"));
    ASSERT_TRUE(world.Click("Canvas/Prologue/Names/OK"));
    world.Frames(1);
    EXPECT_EQ(reason->text(), c.reason);
    EXPECT_TRUE(world.http().requests.empty());
  }
  for (const char* language : {"kr", "us", "jp", "ch"}) {
    EXPECT_FALSE(Prologue::EmptyNameReason(language).empty());
    EXPECT_FALSE(Prologue::NoGenderReason(language).empty());
  }
}

}  // namespace
