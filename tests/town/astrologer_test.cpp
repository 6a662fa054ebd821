// The fortune-teller: which payments she offers, the request that pays, the two lines that
// name the endings ahead, and the line and OK that every answer without a prediction ends on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Engine.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "story/EndingManager.h"
#include "support/GameWorld.h"
#include "support/Replies.h"
#include "town/Astrologer.h"

namespace {

using nlohmann::json;

using tavix::test::FormOf;
using EndingClass = EndingRecordTypes::EndingClass;

// Opens the fortune-teller's popup, pays her with a reply the test has chosen and reads the line
// she ends on. The player's rubies and items must be in the game state before Open, and Type runs
// frames until her line is written out. Pay then clicks, answers the recorded request and waits
// for the next line. Which endings she names depends on the three rows made in SetUp and on the
// items a test gives the player.
class FortuneTeller : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server client's start puts in the built-in texts: the test's texts come after it.
    ServerAPIController::SetBaseUrl("https://game.test");
    ServerManager::Instance();
    world.Texts({{"30428", "Pay me"}, {"30430", "I see {0}"}, {"30431", "Go for {0}"}, {"30432", "No stars"},
                 {"47018", "Farmer"}, {"47030", "Storyteller"}, {"47038", "Scholar"}});
    // Ending 43 asks for no item, 46 for item 124 and 48 for item 123, so the items owned decide
    // which names can appear.
    Ending("43", "47018", {});
    Ending("46", "47030", {124});
    Ending("48", "47038", {123});
    teller = world.resources().Instantiate<Astrologer>(Astrologer::kPath, *world.canvas, "AstrologerPopup");
    ASSERT_NE(teller, nullptr);
  }
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
    ExtensionMethods::isAction = false;
    ServerAPIController::serverUrl.clear();
  }
  void Ending(const char* name, const char* textId, std::vector<int> items) {
    auto row = std::make_shared<EndingClass>();
    row->endingName = name;
    row->localizingEndingName = textId;
    for (int id : items) row->RequireEndingItemListClasses->push_back({id, 1});
    world.dm->WorkEndingClasses.push_back(row);
  }
  // Adds a separate entry with a count of one; a second call for the same id does not raise the
  // first entry's count.
  void Own(int id) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->itemCount = 1;
    world.dm->PlayerInventoryItemClass.push_back(item);
  }
  void Open() {
    teller->gameObject().SetActive(true);
    Type();
  }
  // Waits at most 200 frames, about 3.3 s at the world's 16,667 µs a frame, so a line that never
  // ends cannot hang the test; the caller's check of the line then fails instead. The extra frame
  // lets what follows the typing, such as the OK button, take effect.
  void Type() {
    for (int i = 0; i < 200 && teller->Typing(); ++i) world.Frames(1);
    world.Frames(1);
  }
  // The click has to come first, because Deliver answers a request that is already recorded. This
  // pays with rubies, so the caller needs at least 300 of them.
  void Pay(const pf::HttpResponse& reply) {
    ASSERT_TRUE(world.Click("Canvas/AstrologerPopup/Panel/BuyRuby"));
    world.http().QueueResponse(reply);
    world.http().Deliver();
    world.Frames(2);
    Type();
  }
  std::string Line() const { return teller->AstrologerConversationText->text(); }
  bool OkShown() const { return teller->BtnOk->gameObject().activeSelf() && teller->BtnOk->interactable(); }

  tavix::test::GameWorld world;
  Astrologer* teller = nullptr;
};

TEST_F(FortuneTeller, SheOffersThePaymentsThePlayerCanMake) {
  struct Case {
    int rubies;
    bool holdsItem;
    bool ruby, item;
  };
  // 300 and 299 sit on either side of the ruby price. The third case shows that the item button
  // depends on the item alone and not on the rubies.
  const Case cases[] = {{300, false, true, false}, {299, false, false, false}, {299, true, false, true},
                        {5000, false, true, false}};
  for (const Case& c : cases) {
    world.dm->Cash = c.rubies;
    world.dm->PlayerInventoryItemClass.clear();
    if (c.holdsItem) Own(Astrologer::kItemPrice);
    // Closing first makes each Open a real opening, so the buttons are judged again from the new
    // rubies and items.
    teller->gameObject().SetActive(false);
    Open();
    EXPECT_EQ(Line(), "Pay me");
    EXPECT_EQ(teller->buyRubyBtn->interactable(), c.ruby) << c.rubies;
    EXPECT_EQ(teller->buyItemBtn->interactable(), c.item) << c.rubies << " " << c.holdsItem;
    EXPECT_FALSE(teller->BtnOk->gameObject().activeSelf());
  }
  EXPECT_EQ(teller->buyRubyText->text(), "300");
  EXPECT_EQ(teller->buyItemText->text(), "1");
}

TEST_F(FortuneTeller, EachPaymentIsSentByItsKind) {
  world.dm->Cash = 300;
  Own(Astrologer::kItemPrice);
  Open();
  ASSERT_TRUE(world.Click("Canvas/AstrologerPopup/Panel/BuyItem"));
  EXPECT_EQ(world.http().requests.back().url, "https://game.test/v1/out/ASTROLOGER_EVENT");
  EXPECT_EQ(FormOf(world.http().requests.back()), "astrologer_type=ITEM");
  EXPECT_FALSE(teller->BtnBack->gameObject().activeSelf());
  EXPECT_FALSE(teller->buyRubyBtn->gameObject().activeSelf());
  // Settles the item payment without a queued reply before the popup is opened again for the ruby
  // payment.
  world.http().Deliver();
  world.Frames(2);
  teller->gameObject().SetActive(false);
  Open();
  ASSERT_TRUE(world.Click("Canvas/AstrologerPopup/Panel/BuyRuby"));
  EXPECT_EQ(FormOf(world.http().requests.back()), "astrologer_type=RUBY");
}

TEST_F(FortuneTeller, WithoutOwnedEndingItemsSheNamesTheOneChosenEnding) {
  world.dm->Cash = 300;
  Open();
  Pay(tavix::test::OkReply({{"result", true}, {"result_error", ""}, {"Cash", 0}}));
  EXPECT_EQ(Line(), "I see Farmer");
  EXPECT_EQ(world.dm->Cash, 0);  // the server's new balance
  ASSERT_TRUE(OkShown());
  ASSERT_TRUE(world.Click("Canvas/AstrologerPopup/Panel/BtnOk"));
  Type();
  EXPECT_EQ(Line(), "Go for Farmer");
  ASSERT_TRUE(world.Click("Canvas/AstrologerPopup/Panel/BtnOk"));
  EXPECT_FALSE(teller->gameObject().activeSelf());
  // The search includes inactive objects: naming an ending must not create the ending's own screen
  // under the popup.
  EXPECT_TRUE(teller->gameObject().GetComponentsInChildren<EndingManager>(true).empty());
}

TEST_F(FortuneTeller, EveryEndingWhoseItemsAreOwnedIsNamed) {
  world.dm->Cash = 300;
  Own(123);
  Own(124);
  Open();
  Pay(tavix::test::OkReply({{"result", true}}));
  // The names follow the order of the ending rows, 46 before 48, although item 123 was added
  // first. Farmer, whose ending needs no item, is left out once others match.
  EXPECT_EQ(Line(), "I see Storyteller / Scholar");
}

TEST_F(FortuneTeller, EveryAnswerWithoutAPredictionEndsOnTheNoStarsLineAndOkCloses) {
  struct Case {
    const char* name;
    pf::HttpResponse reply;
    // The first three cases leave this out and keep the ending rows. The case that clears them has
    // to stay last, since the loop does not put them back.
    bool endings = true;
  };
  // Only the body changes: the HTTP status stays 200 and the failure is in the envelope's code.
  pf::HttpResponse broken = tavix::test::OkReply();
  broken.body = json{{"code", 500}, {"message", "Down"}}.dump();
  const Case cases[] = {
      {"refused", tavix::test::OkReply({{"result", false}, {"result_error", "NOT_ENOUGH_CASH"}})},
      {"no answer", broken},
      {"nothing told", tavix::test::OkReply({{"result", false}, {"result_error", ""}})},
      {"no ending at all", tavix::test::OkReply({{"result", true}}), false},
  };
  for (const Case& c : cases) {
    world.dm->Cash = 300;  // a reply without "Cash" leaves none
    if (!c.endings) world.dm->WorkEndingClasses.clear();
    teller->gameObject().SetActive(false);
    Open();
    Pay(c.reply);
    EXPECT_EQ(Line(), "No stars") << c.name;
    ASSERT_TRUE(OkShown()) << c.name;
    // The busy flag is process-wide, so a failed payment that left it set would reach beyond this
    // popup.
    EXPECT_FALSE(ExtensionMethods::isAction) << c.name;
    ASSERT_TRUE(world.Click("Canvas/AstrologerPopup/Panel/BtnOk")) << c.name;
    EXPECT_FALSE(teller->gameObject().activeSelf()) << c.name;
  }
}

}  // namespace
