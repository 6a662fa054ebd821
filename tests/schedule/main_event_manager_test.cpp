// The story-event panel: positions, speakers, item boxes, the choices, the rewards with their
// requests in order, and the hand-back to the month end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "home/GameManger.h"
#include "home/support/CountingMainManager.h"
#include "schedule/MainEventManager.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

namespace {

using tavix::test::GameWorld;

using tavix::test::OkReply;

// Builds an event holding only an id, the scene and its lines. Gold, stats, items, priority and
// correlation keep the defaults of EventClass until a test sets them.
std::shared_ptr<EventClass> Row(int id, std::vector<eventConversation> lines) {
  auto row = std::make_shared<EventClass>();
  row->Id = id;
  row->showSceneName = "메인";
  row->EventConversations = std::move(lines);
  return row;
}

// Numbers the lines from 0, so the text in the box tells which position of the conversation is
// showing.
std::vector<eventConversation> SystemLines(int n) {
  std::vector<eventConversation> lines;
  for (int i = 0; i < n; ++i) lines.push_back({"시스템", "line " + std::to_string(i)});
  return lines;
}

// Puts the panel on an object with the GameManger name, beside a main manager that only needs to
// count. The count `illnessChecks` is how the tests see that control went back to the month end.
// `dm` refers into `w`, so `w` must stay declared first.
struct Panel : ::testing::Test {
  GameWorld w;
  DataManager& dm = *w.dm;
  MainEventManager* events = nullptr;
  tavix::test::CountingMainManager* main = nullptr;

  void SetUp() override {
    // The base URL is static and outlives the test, so TearDown clears it again.
    ServerAPIController::SetBaseUrl("https://game.test");
    ServerManager::Instance()->showDialog = [](const ServerDialog&) {};
    pf::GameObject& host = w.scenes().GetActiveScene().Create(std::string(GameManger::kObjectName));
    host.AddComponent<GameManger>();
    events = &host.AddComponent<MainEventManager>();
    main = &w.scenes().GetActiveScene().Create("MainManager").AddComponent<tavix::test::CountingMainManager>();
    w.Frames(1);
    // Drops whatever the first frame sent, so that Operations() lists only the requests caused by
    // the test itself.
    w.http().requests.clear();
    dm.MaxAbilityCount = 2000;
    dm.SisterName = "Ara";
    dm.LocalizingDictionary["167"] = "System";
    // The three places take the statistic's label, the amount and the direction, giving for
    // example "Intellect 10 up".
    dm.LocalizingDictionary["65287"] = "{0} {1} {2}";
    dm.LocalizingDictionary["65330"] = "up";
    dm.LocalizingDictionary["65331"] = "down";
    dm.LocalizingDictionary["Int"] = "Intellect";
    dm.LocalizingDictionary["65383"] = "Help";
    dm.LocalizingDictionary["65384"] = "Leave";
    dm.LocalizingDictionary["94003"] = "Traveller";
    auto npc = std::make_shared<DataManager::NPCClass>();
    // A conversation line names this speaker by the id "3". The name is itself a text key, so the
    // title shows "Traveller" and not "94003".
    npc->Id = "3";
    npc->Name = "94003";
    npc->Image = "npc_traveller";
    dm.NpcClasses = {npc};
  }
  void TearDown() override {
    // Answers what is still pending while the panel and the world exist, before the base URL goes.
    Answer();
    ServerAPIController::serverUrl.clear();
  }
  // Typed out, then a tap on the text box.
  void Tap() {
    // Two seconds let the line finish typing. Without them the tap would only complete the line
    // and the position would not move.
    w.Advance(2);
    ASSERT_TRUE(w.Click("Canvas/MainEvent/Bottom"));
  }
  std::string Shown() {
    w.Advance(2);
    return events->bottomContext->text();
  }
  bool PanelShown() const { return events->eventGameObject && events->eventGameObject->activeSelf(); }
  // Plays eight rounds of one reply and two frames. One round is not enough, because the event
  // sends its next request only after the reply to the one before: item, item, then save.
  void Answer() {
    for (int i = 0; i < 8; ++i) {
      w.http().QueueResponse(OkReply());
      w.http().Deliver();
      w.Frames(2);
    }
  }
  // Reduces each request to the last part of its URL, in sending order. Status queries are left
  // out because they are not part of the event, and item requests keep their body so that id,
  // amount and sign can be compared.
  std::vector<std::string> Operations() const {
    std::vector<std::string> names;
    for (const auto& request : const_cast<GameWorld&>(w).http().requests) {
      std::string name = request.url.substr(request.url.rfind('/') + 1);
      if (name != "GET_SERVER_STATUS") names.push_back(name + (name == "USE_ITEM_EVENT" ? " " + request.body : ""));
    }
    return names;
  }
  // An event without a record reads as 0, so a test can compare before and after without a
  // separate check for existence.
  int Record(int id) const {
    const auto* record = EventRules::FindRecord(dm.eventData->eventClasses, id);
    return record ? record->eventCount : 0;
  }
};

TEST_F(Panel, ShowsOnePositionATapCompletesATypingLineFirst) {
  auto row = Row(40, {{"시스템", "a long first line of narration"}, {"동생", "second"}});
  events->EventSetting(row);
  ASSERT_TRUE(PanelShown());
  EXPECT_TRUE(ExtensionMethods::_isAction);
  // Two frames are far too short for a line of this length, so the click below lands while it is
  // still typing.
  w.Frames(2);
  ASSERT_TRUE(w.Click("Canvas/MainEvent/Bottom"));  // while typing: completes the line only
  EXPECT_EQ(events->bottomContext->text(), "a long first line of narration");
  EXPECT_EQ(events->bottomTitleText->text(), "System");
  Tap();
  EXPECT_EQ(Shown(), "second");
  EXPECT_EQ(events->bottomTitleText->text(), "Ara");
  Tap();
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(ExtensionMethods::_isAction) << "cleared by the completion";
}

TEST_F(Panel, SpeakersLightTheirPortraitTheOthersStayDim) {
  dm.Age = 16;
  auto row = Row(40, {{"시스템", "n"}, {"동생", "s"}, {"3", "t"}});
  events->EventSetting(row);
  EXPECT_TRUE(events->topNpcImage->gameObject().activeSelf()) << "the first NPC speaker, shown at position 0";
  w.Advance(2);
  EXPECT_EQ(events->topSisterImage->color, MainEventManager::kDim);
  EXPECT_EQ(events->topNpcImage->color, MainEventManager::kDim);
  Tap();
  // The colours are compared with exact constants, so the panel gets more than a second to settle
  // after the tap.
  w.Advance(1.1);
  EXPECT_EQ(events->topSisterImage->color, MainEventManager::kSpeaking);
  EXPECT_EQ(events->topNpcImage->color, MainEventManager::kDim);
  Tap();
  w.Advance(1.1);
  EXPECT_EQ(events->bottomTitleText->text(), "Traveller");
  EXPECT_EQ(events->topSisterImage->color, MainEventManager::kDim);
  EXPECT_EQ(events->topNpcImage->color, MainEventManager::kSpeaking);
}

TEST_F(Panel, ItemBoxesTakeTheirOwnPositions) {
  auto owned = std::make_shared<ServerBaseItemClass>();
  owned->Id = 510;
  owned->name = "510";
  owned->itemCount = 4;
  dm.PlayerInventoryItemClass = {owned};
  dm.LocalizingDictionary["510"] = "Chair";
  auto given = std::make_shared<ServerBaseItemClass>();
  given->Id = 202;
  given->name = "202";
  // The given item is known only to the catalogue, the taken one only to the inventory, so each
  // box has to find its item in its own place.
  dm.serverBaseItemClasses.Add(202, given);
  dm.LocalizingDictionary["202"] = "Bread";
  auto row = Row(40, SystemLines(5));
  row->takeItemTextIndex = 3;
  row->giveItemTextIndex = 4;
  row->takeItem = {{510, 9999}};
  row->giveItem = {{202, 2}};
  events->EventSetting(row);
  for (int i = 0; i < 3; ++i) Tap();
  EXPECT_TRUE(events->itemGameObject->activeSelf());
  EXPECT_EQ(events->itemContext->text(), "ChairX4") << "9999 shows all that is held";
  Tap();
  EXPECT_EQ(events->itemContext->text(), "BreadX2");
  Tap();
  EXPECT_FALSE(events->itemGameObject->activeSelf());
  EXPECT_EQ(Shown(), "line 3");
  Tap();
  EXPECT_EQ(Shown(), "line 4");
}

TEST_F(Panel, ARepeatedEventShowsItsOwnNumbers) {
  auto row = Row(40, {{"시스템", "REPLACE_ABILITY"}});
  row->eventGiveStat.Int.PERCENT_VALUE = 10;
  // Ten percent is taken of the value held when the event starts: 100 gives 10 and 200 gives 20.
  // If the first run wrote its text into the row, the placeholder would be gone and the second run
  // would show 10 again.
  for (auto [before, shown] : {std::pair{100, "Intellect 10 up"}, {200, "Intellect 20 up"}}) {
    dm.PlayerStat->Int = before;
    events->EventSetting(row);
    EXPECT_EQ(Shown(), shown);
    Tap();
    // Finishes the requests of this run before the same row is started once more.
    Answer();
  }
  EXPECT_EQ(row->EventConversations[0].context, "REPLACE_ABILITY") << "the table keeps the row as loaded";
}

TEST_F(Panel, RewardsGoldStatsItemsRecordSaveThenHandBack) {
  auto owned = std::make_shared<ServerBaseItemClass>();
  owned->Id = 510;
  owned->itemCount = 3;
  auto catalogue = std::make_shared<ServerBaseItemClass>();
  catalogue->Id = 202;
  dm.serverBaseItemClasses.Add(202, catalogue);
  dm.PlayerInventoryItemClass = {owned};
  dm.Gold = 200;
  dm.PlayerStat->Int = 100;
  auto row = Row(40, SystemLines(1));
  row->Gold = -300;
  // Starting from 100, the result is 95, which is 100 - 5. The rules do not add up, and the 10 in
  // the middle leaves no trace.
  row->eventGiveStat.Int = {0, 10, 5};
  row->giveItem = {{202, 2}};
  row->takeItem = {{510, 9999}};
  bool after = false;
  row->afterEventAction = [&] { after = true; };
  events->EventSetting(row);
  Tap();
  EXPECT_FALSE(after) << "the preparation clears the row's own action";
  // Gold and statistics change at the closing tap itself, before any reply: 200 - 300 is -100.
  // Only the items, the record and the save wait for the server.
  EXPECT_EQ(dm.Gold, -100) << "no floor";
  EXPECT_EQ(dm.PlayerStat->Int, 95) << "the last rule given decides";
  EXPECT_EQ(Record(40), 0) << "recorded after the items";
  // Answers the first item request. The second goes out after it, and the record is written only
  // when both have been answered.
  w.http().QueueResponse(OkReply());
  w.http().Deliver();
  w.Frames(2);
  EXPECT_EQ(Record(40), 0);
  w.http().QueueResponse(OkReply());
  w.http().Deliver();
  w.Frames(2);
  EXPECT_EQ(Record(40), 1);
  EXPECT_EQ(main->illnessChecks, 0) << "only once the save is in";
  Answer();
  EXPECT_EQ(main->illnessChecks, 1);
  // Given items go before taken ones. The 9999 is sent as the amount really held, 3, with a minus
  // sign for taking away.
  EXPECT_EQ(Operations(),
            (std::vector<std::string>{R"(USE_ITEM_EVENT {"itemId":202,"itemCount":2})",
                                      R"(USE_ITEM_EVENT {"itemId":510,"itemCount":-3})", "SAVE_PLAYER_DATA"}));
  EXPECT_EQ(owned->itemCount, 0);
  EXPECT_EQ(catalogue->itemCount, 2);
}

// `position` is where the event stops for its choice; `first` and `second` are the events behind
// the OK and the NO button.
struct ChoiceCase {
  int event, position, first, second;
  bool pickFirst;
};

class Choices : public Panel, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choices, CompleteAtTheChoiceAndPlayThePickedFollowUp) {
  const ChoiceCase& c = GetParam();
  // Two lines lie beyond the choice, so an event that completes here has done so at the choice and
  // not by running out of lines.
  auto choice = Row(c.event, SystemLines(c.position + 2));
  auto first = Row(c.first, {{"시스템", "first follow-up"}});
  // The correlation ties a follow-up to the event whose choice leads to it.
  first->eventCorrelation = c.event;
  auto second = Row(c.second, {{"시스템", "second follow-up"}});
  second->eventCorrelation = c.event;
  dm.EventClasses = {choice, first, second};
  events->EventSetting(choice);
  for (int i = 0; i < c.position; ++i) Tap();
  Answer();
  EXPECT_TRUE(events->conversationSelectObject->activeSelf());
  EXPECT_EQ(events->conversationSelectOKButtonText->text(), "Help");
  EXPECT_EQ(events->conversationSelectNOButtonText->text(), "Leave");
  EXPECT_EQ(Record(c.event), 1);
  // Reaching the choice records both follow-ups along with the event. The picked one is recorded
  // again when it has played, which is why the counts end at 2 and 1.
  EXPECT_EQ(Record(c.first), 1);
  EXPECT_EQ(Record(c.second), 1);
  EXPECT_EQ(main->illnessChecks, 0) << "the choice never hands back";
  const std::string shown = events->bottomContext->text();
  ASSERT_TRUE(w.Click("Canvas/MainEvent/Bottom"));
  w.Advance(1);
  EXPECT_EQ(events->bottomContext->text(), shown) << "the text box has no tap at the choice";

  ASSERT_TRUE(w.Click(c.pickFirst ? "Canvas/MainEvent/Select/OK" : "Canvas/MainEvent/Select/NO"));
  EXPECT_EQ(Shown(), c.pickFirst ? "first follow-up" : "second follow-up");
  Tap();
  Answer();
  EXPECT_EQ(Record(c.pickFirst ? c.first : c.second), 2);
  EXPECT_EQ(Record(c.pickFirst ? c.second : c.first), 1);
  EXPECT_EQ(main->illnessChecks, 1);
}

// Event 6 is played with both buttons, event 17 with the first one only.
INSTANTIATE_TEST_SUITE_P(Table, Choices,
                         ::testing::Values(ChoiceCase{6, 10, 7, 8, true}, ChoiceCase{6, 10, 7, 8, false},
                                           ChoiceCase{17, 25, 18, 19, true}));

struct CheckWorld : Panel {
  // Three periods of "Cleaning", the least an event check needs: each entry must have its schedule
  // data.
  std::array<DataManager::StartActionClass, 3> Plan() {
    std::array<DataManager::StartActionClass, 3> plan;
    for (auto& entry : plan) {
      entry.BalanceScheduleData = std::make_shared<DataManager::balanceScheduleData>();
      entry.BalanceScheduleData->ScheduleEnglishName = "Cleaning";
    }
    return plan;
  }
};

TEST_F(CheckWorld, StartsTheFirstEligibleEventOrHandsBack) {
  auto later = Row(41, {{"시스템", "later"}});
  // The row with priority 2 stands before the one with priority 1 in the list, so the expected
  // "first" shows that the lower number wins over list order.
  later->EventPriority = 2;
  auto first = Row(42, {{"시스템", "first"}});
  first->EventPriority = 1;
  auto refused = Row(43, {{"시스템", "refused"}});
  // None of the three planned periods is "Alchemy", so this event is not eligible although it
  // heads the list.
  refused->scheduleName = "Alchemy";
  dm.EventClasses = {refused, later, first};
  events->EventCheck(Plan());
  EXPECT_EQ(Shown(), "first");
  EXPECT_EQ(main->illnessChecks, 0);

  dm.EventClasses = {refused};
  events->EventCheck(Plan());
  EXPECT_EQ(main->illnessChecks, 1) << "none eligible";

  auto plan = Plan();
  // With one period missing, the check neither starts an event nor hands back, so the count stays
  // at 1.
  plan[2].BalanceScheduleData.reset();
  events->EventCheck(plan);
  EXPECT_EQ(main->illnessChecks, 1) << "an incomplete plan ends the month end there";
}

}  // namespace
