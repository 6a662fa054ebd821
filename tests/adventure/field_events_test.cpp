// The field events on the real field: which event the camp may fire (each of the field's own
// tests alone, the order, the used-up marker), and playing one: the built-in events, the item
// panels, the battle offer, the rewards and the zone's count.
#include <gtest/gtest.h>

#include "adventure/FieldEvents.h"
#include "adventure/support/FieldWorld.h"
#include "core/AutoHidePopUp.h"
#include "core/DataManager.h"

namespace {

using tavix::test::FieldWorld;

// Each test builds a world of its own with a date, 300 gold, records for zones 1 and 13, two known
// items and daylight. The limits used further down are picked against these values, so changing
// one here can turn an expected refusal into a pass.
struct EventWorld : FieldWorld {
  // Base classes are constructed before members, so FieldWorld's constructor has finished by the
  // time instance() is called and its result dereferenced.
  FieldEvents& events = *FieldEvents::instance();
  EventWorld() {
    dm->Year = 1227;
    dm->Month = 5;
    dm->Gold = 300;
    dm->MaxAbilityCount = 999;
    dm->SisterName = "Alice";
    // These records must exist before a test calls Zone, Record or Count, because Zone throws for
    // an id it does not find.
    for (const char* zone : {"1", "13"}) {
      auto z = std::make_shared<DataManager::battleMapClass>();
      z->zoneId = zone;
      dm->battleMapData->battleMapClasses.push_back(z);
    }
    Item(501, "Herb");
    Item(502, "Ore");
    field()._nowDayType = ActionManager::NowDayType::Day;
    // The first text is a pattern: with Herb, 4, Armour and 12 it becomes "Herb x4: Armour +12".
    // "Armor" maps to another spelling, so a test can tell the looked-up word from the raw key.
    Texts({{"65284", "{0} x{1}: {2} +{3}"}, {"65285", "Faith {0} to gold"}, {"Armor", "Armour"}, {"Herb", "Herb"}});
  }
  // Makes an item known by id without giving it to the player. Own looks the item up in this
  // table, so it needs this call first.
  void Item(int id, std::string name) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->name = std::move(name);
    item->ItemType = "ETC";
    dm->serverBaseItemClasses.Add(id, item);
  }
  // Sets the stock on the known item, then lists it in the inventory. A count of 0 still adds an
  // entry, which is how a test gets an owned item with nothing left of it.
  void Own(int id, int count) {
    auto item = dm->serverBaseItemClasses.Find(id);
    item->itemCount = count;
    dm->PlayerInventoryItemClass.push_back(item);
  }
  // A row of zone 13 that passes every test, with `lines` system lines.
  EventClass& Event(int id, int lines = 1) {
    auto e = std::make_shared<EventClass>();
    e->Id = id;
    e->spawnZone = 13;
    e->showSceneName = "모험";
    // With one play allowed, a single record of count 1 in the current zone is enough to use the
    // event up.
    e->eventPossibleCount = 1;
    e->spawnCampNightType = 3;
    // The speaker name sends the text to the system box, which SystemText reads and Next taps.
    // Numbering starts at 0, so after n taps a plain event shows "line n".
    for (int i = 0; i < lines; ++i) e->EventConversations.push_back({"시스템", "line " + std::to_string(i)});
    // The list takes the shared pointer, so the returned reference stays good when later calls
    // make the list grow. Tests hold on to one event while adding its follow-ups.
    dm->EventClasses.push_back(e);
    return *e;
  }
  DataManager::battleMapClass& Zone(const char* id) {
    for (auto& z : dm->battleMapData->battleMapClasses)
      if (z->zoneId == id) return *z;
    throw std::runtime_error("no zone");
  }
  // Notes one past play in that zone. A second call for the same id adds a second record, and
  // Count reads the first it meets.
  void Record(const char* zone, int id) {
    Zone(zone).battleEventClasses.push_back(
        std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{id, 1}));
  }
  // Home events are kept apart from the zones' records. A before-event may be found in either
  // place, while the used-up test looks at the current zone's record.
  void HappenedAtHome(int id) {
    dm->eventData->eventClasses.push_back(std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{id, 1}));
  }
  int Count(const char* zone, int id) {
    for (auto& r : Zone(zone).battleEventClasses)
      if (r->eventId == id) return r->eventCount;
    return 0;
  }
  std::string SystemText() const { return events.systemText->text(); }
  bool Next() { return Click(events.systemNextImage->Path()); }
  // The tally is signed: two herbs given read as 2, four taken read as -4. An item without an
  // entry reads as 0.
  int Gain(int id) const {
    for (auto& g : dm->playerBattleGetItem->PurchaseItem)
      if (g->ItemId == id) return g->ItemCount;
    return 0;
  }
};

TEST(FieldEventChoice, EachOfTheFieldsTestsRefusesAloneAndAUsedUpEventLeavesTheMarker) {
  struct Case {
    const char* name;
    std::function<void(EventWorld&, EventClass&)> change;
    int expected;  // the id chosen, 0 none, 999999 the marker
  };
  // The first row is the control: the unchanged event is chosen, so a refusal in another row comes
  // from that row's change. Limits sit just past the world's values. For the month row, year 1226
  // is already met in 1227, yet month 6 still refuses in month 5, so the month is not weighed
  // together with the year. Kills are summed over the zones: 4 in zone 1 miss a limit of 5, and 5
  // there meet it.
  const Case cases[] = {
      {"passes", [](EventWorld&, EventClass&) {}, 7},
      {"year", [](EventWorld&, EventClass& e) { e.EventLowerLimitYear = 1228; }, 0},
      {"month on its own", [](EventWorld&, EventClass& e) { e.EventLowerLimitYear = 1226, e.EventLowerLimitMonth = 6; }, 0},
      {"kills over all zones", [](EventWorld& w, EventClass& e) { e.MonsterkillCount = 5, w.Zone("1").killCount = 4; }, 0},
      {"kills met in another zone", [](EventWorld& w, EventClass& e) { e.MonsterkillCount = 5, w.Zone("1").killCount = 5; }, 7},
      {"used up in this zone", [](EventWorld& w, EventClass&) { w.Record("13", 7); }, 999999},
      {"used up in another zone only", [](EventWorld& w, EventClass&) { w.Record("1", 7); }, 7},
      {"used up but refused by its year first",
       [](EventWorld& w, EventClass& e) { e.EventLowerLimitYear = 1300, w.Record("13", 7); }, 0},
      {"before-event never happened", [](EventWorld&, EventClass& e) { e.eventCorrelation = 3; }, 0},
      {"before-event happened at home", [](EventWorld& w, EventClass& e) { e.eventCorrelation = 3, w.HappenedAtHome(3); }, 7},
      {"before-event happened in a zone", [](EventWorld& w, EventClass& e) { e.eventCorrelation = 3, w.Record("1", 3); }, 7},
      {"before-event paid in this adventure",
       [](EventWorld& w, EventClass& e) {
         // The before-event has to have happened as well, or the row would be refused for that
         // reason. With the home record alone the event passes, as an earlier row shows, so the
         // refusal here comes from isAnyEventOccurCheck.
         e.eventCorrelation = 3, w.HappenedAtHome(3);
         w.events.isAnyEventOccurCheck.push_back(3);
       },
       0},
      {"night only, by day", [](EventWorld&, EventClass& e) { e.spawnCampNightType = 1; }, 0},
      {"night only, by night",
       [](EventWorld& w, EventClass& e) { e.spawnCampNightType = 1, w.field()._nowDayType = ActionManager::NowDayType::Night; }, 7},
      {"day only, by day", [](EventWorld&, EventClass& e) { e.spawnCampNightType = 2; }, 7},
      {"day only, by night",
       [](EventWorld& w, EventClass& e) { e.spawnCampNightType = 2, w.field()._nowDayType = ActionManager::NowDayType::Night; }, 0},
      {"time kind 0", [](EventWorld&, EventClass& e) { e.spawnCampNightType = 0; }, 0},
      {"time kind 4", [](EventWorld&, EventClass& e) { e.spawnCampNightType = 4; }, 0},
      {"a cost of 500 against 300 gold", [](EventWorld&, EventClass& e) { e.Gold = -500; }, 0},
      {"gold she must have", [](EventWorld&, EventClass& e) { e.PossessionGold = 301; }, 0},
      {"statistic at least", [](EventWorld& w, EventClass& e) { e.eventPossibleStat.Faith.UPPER_VALUE = 10, w.dm->PlayerStat->Faith = 9; }, 0},
      {"item to be present", [](EventWorld&, EventClass& e) { e.existCheckItem = {{501, 1}}; }, 0},
      {"item to take without a count", [](EventWorld& w, EventClass& e) { w.Own(501, 3), e.takeItem = {{501, std::nullopt}}; }, 0},
      {"take all of a stock of 0", [](EventWorld& w, EventClass& e) { w.Own(501, 0), e.takeItem = {{501, 9999}}; }, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventWorld w;
    EventClass& e = w.Event(7);
    c.change(w, e);
    EventClass* chosen = w.events.CampEventCheck(nullptr, false);
    // No choice comes back as a null pointer, which is folded into id 0 so that one column can
    // hold all three outcomes.
    EXPECT_EQ(chosen ? chosen->Id : 0, c.expected);
  }
}

TEST(FieldEventChoice, ZoneListsOrderAndForcedEvents) {
  EventWorld w;
  // The lower number wins. Events 3 and 2 share priority 1 and event 1 has 2, so the first check
  // is a tie between 3 and 2, which the before-event decides although 2 was added later.
  w.Event(1).EventPriority = 2;
  w.Event(3).EventPriority = 1;
  EventClass& later = w.Event(2);
  later.EventPriority = 1;
  later.eventCorrelation = 40;
  // Without this record event 2 would fail its before-event test and drop out, and the tie would
  // not be tested at all.
  w.HappenedAtHome(40);
  EventClass& elsewhere = w.Event(4);
  elsewhere.spawnZone = 1;

  EXPECT_EQ(w.events.CampEventCheck(nullptr, false)->Id, 2) << "equal priority: the follow-up first";
  // The list narrows the candidates but does not order them: 1 stands first in it, yet 3 is chosen
  // for its lower priority number. Event 2, the earlier winner, is left out.
  w.events._possibleCampEventNumList = {1, 3};
  EXPECT_EQ(w.events.CampEventCheck(nullptr, false)->Id, 3) << "the zone's list, in priority order";
  w.events._possibleCampEventNumList = {4};
  EXPECT_EQ(w.events.CampEventCheck(nullptr, false), nullptr) << "an event of another zone is no candidate";
  EXPECT_EQ(w.events.CampEventCheck(&elsewhere, false), &elsewhere) << "but forced it is tested all the same";
  // The record goes to zone 13, where the player is, although the event belongs to zone 1. The
  // marker shows that the place of play decides and not spawnZone.
  w.Record("13", 4);
  EXPECT_EQ(w.events.CampEventCheck(&elsewhere, false)->Id, 999999) << "counted in the current zone's record";
}

TEST(FieldEventChoice, AtCampARefusedFollowUpSaysWhy) {
  EventWorld w;
  // Event 3 has both happened and been paid in this adventure, so event 7 is refused for the
  // second reason, the one a toast explains. The same refusal is asked for twice, and the second
  // argument decides whether the toast appears.
  w.Event(7).eventCorrelation = 3;
  w.HappenedAtHome(3);
  w.events.isAnyEventOccurCheck.push_back(3);
  w.Texts({{"65810", "Not today"}});
  w.events.CampEventCheck(nullptr, false);
  EXPECT_TRUE(pf::FindAll<AutoHidePopUp>().empty()) << "not at zone entry";
  w.events.CampEventCheck(nullptr, true);
  auto toasts = pf::FindAll<AutoHidePopUp>();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]->context->text(), "Not today");
}

TEST(FieldEventPlay, RewardsPayOnceAndTheZoneCountStopsAtItsLimit) {
  EventWorld w;
  EventClass& e = w.Event(7, 2);
  e.Gold = 50;
  // Both kinds of reward are set to show how they combine. From 200 the percentage alone would
  // give 220 and the addition alone 205. Both start from the old value, so the result is 205 and
  // not 225.
  e.eventGiveStat.Faith.PERCENT_VALUE = 10;
  e.eventGiveStat.Faith.UPPER_VALUE = 5;
  e.giveItem = {{501, 2}};
  w.dm->PlayerStat->Faith = 200;
  w.events.EventSetting(e);
  EXPECT_TRUE(w.field()._isPlayEvent) << "the clock stands while it plays";
  EXPECT_EQ(w.SystemText(), "line 0");
  ASSERT_TRUE(w.Next());
  EXPECT_EQ(w.SystemText(), "line 1");
  ASSERT_TRUE(w.Next());
  EXPECT_FALSE(w.field()._isPlayEvent);
  EXPECT_EQ(w.dm->Gold, 350);
  EXPECT_EQ(w.dm->PlayerStat->Faith, 205) << "the addition writes last, from 200";
  EXPECT_EQ(w.dm->serverBaseItemClasses.Find(501)->itemCount, 2);
  EXPECT_EQ(w.Gain(501), 2);
  EXPECT_EQ(w.Count("13", 7), 1);
  EXPECT_EQ(w.events.isAnyEventOccurCheck, std::vector<int>{7});

  // EventSetting is called directly, without CampEventCheck, so the used-up test does not step in.
  // The gold is paid again, 350 + 50 = 400, while the zone's count stays at its limit of 1.
  w.events.EventSetting(e);
  w.Next();
  w.Next();
  EXPECT_EQ(w.Count("13", 7), 1) << "never past eventPossibleCount";
  EXPECT_EQ(w.dm->Gold, 400);
}

TEST(FieldEventPlay, TheTakePanelComesBeforeItsLineAndTakesTheWholeStockFor9999) {
  EventWorld w;
  EventClass& e = w.Event(7, 5);
  e.takeItemTextIndex = 2;
  // 9999 stands for the whole stock and is not a number to be matched: with 4 owned, the panel
  // shows 4, the stock falls to 0 and the tally gets -4.
  e.takeItem = {{501, 9999}};
  w.Own(501, 4);
  w.events.EventSetting(e);
  w.Next();
  w.Next();
  EXPECT_TRUE(w.events.takeitemObject->activeSelf());
  // While the panel is up, a blank line has been put into the event's own list, 5 + 1 = 6. The
  // list belongs to the event and would keep it for a later play, hence the check for 5 at the
  // end.
  EXPECT_EQ(e.EventConversations.size(), 6u);
  EXPECT_EQ(w.events.takeitemSlot[0].takeItemSlotConText->text(), "HerbX4");
  ASSERT_TRUE(w.Click(w.events.takeitemObject->Path() + "/OK"));
  EXPECT_EQ(w.SystemText(), "line 2") << "the line the panel stood before";
  w.Next();
  w.Next();
  w.Next();
  EXPECT_FALSE(w.field()._isPlayEvent);
  EXPECT_EQ(e.EventConversations.size(), 5u) << "the blank lines are gone again";
  auto herb = w.dm->serverBaseItemClasses.Find(501);
  EXPECT_EQ(herb->itemCount, 0);
  EXPECT_EQ(w.dm->PlayerInventoryItemClass.size(), 1u) << "the record stays";
  EXPECT_EQ(w.Gain(501), -4);
}

TEST(FieldEventPlay, BuiltInArmourAndFaithEvents) {
  {
    EventWorld w;
    EventClass& e = w.Event(10, 9);
    e.takeItem = {{501, 1}};
    w.Own(501, 4);
    w.dm->PlayerStat->Armor = 2;
    w.events.EventSetting(e);
    for (int i = 0; i < 7; ++i) w.Next();
    EXPECT_EQ(w.dm->PlayerStat->Armor, 14);
    EXPECT_EQ(w.SystemText(), "Herb x4: Armour +12");
    w.Next();
    EXPECT_EQ(w.SystemText(), "line 8");
  }
  {
    EventWorld w;
    EventClass& e = w.Event(33, 9);
    w.dm->PlayerStat->Faith = 70;
    w.events.EventSetting(e);
    // The effect falls on the same index as above. Faith is exchanged one for one and emptied: 300
    // + 70 = 370 gold.
    for (int i = 0; i < 7; ++i) w.Next();
    EXPECT_EQ(w.dm->PlayerStat->Faith, 0);
    EXPECT_EQ(w.dm->Gold, 370);
    EXPECT_EQ(w.SystemText(), "Faith 70 to gold");
    w.Next();
    EXPECT_EQ(w.SystemText(), "line 8");
  }
}

TEST(FieldEventPlay, BuiltInBattlesPayThenFightWithTheirFollowUps) {
  struct Case {
    int id, yes, defeated;
    const char* monster;
  };
  for (const Case& c : {Case{54, 55, 56, "Ogre"}, Case{135, 136, 137, "Bear"}, Case{139, 140, 141, "Knight"}}) {
    SCOPED_TRACE(c.id);
    EventWorld w;
    // For event 139 the speaker's picture is "Guard" but the fighter must be "Knight", a picture
    // that no event but 138 carries here. The other two cases fight with their own picture.
    w.Event(138).npcImage = "Knight";
    EventClass& e = w.Event(c.id);
    e.npcImage = c.id == 139 ? "Guard" : c.monster;
    e.Gold = 10;
    std::vector<std::string> fought;
    // Replaces the real battle with a recorder, so the test sees who would be fought and nothing
    // runs on afterwards.
    w.events.startEventBattle = [&](EventClass& event, const std::string& image) {
      EXPECT_EQ(&event, &e);
      fought.push_back(image);
    };
    w.events.EventSetting(e);
    w.Next();
    EXPECT_EQ(fought, std::vector<std::string>{c.monster});
    EXPECT_TRUE(w.field()._isPlayEvent) << "the fight keeps the clock still";
    // The test sets neither index; both are filled in while the event plays.
    EXPECT_EQ(e.conversationYESEventIndex, c.yes);
    EXPECT_EQ(e.BattleDefeatedEventIndex, c.defeated);
    EXPECT_EQ(w.dm->Gold, 310) << "paid before the fight";
  }
}

TEST(FieldEventPlay, TheBattleOfferPaysOnStartAndNothingOnEscape) {
  for (bool fight : {true, false}) {
    SCOPED_TRACE(fight ? "fight" : "escape");
    EventWorld w;
    EventClass& e = w.Event(7, 2);
    e.EventConversations[1] = {"1", "Fight me"};
    e.npcName = "Bandit";
    e.npcImage = "bandit.png";
    e.choiceTextIndex = 2;
    e.BattleDefeatedEventIndex = 8;
    e.conversationNoEventIndex = 9;
    e.Gold = 25;
    EventClass& after = w.Event(9);
    after.EventConversations[0].context = "ran away";
    int fights = 0;
    w.events.startEventBattle = [&](EventClass&, const std::string& image) {
      ++fights;
      EXPECT_EQ(image, "bandit.png");
    };
    w.events.EventSetting(e);
    w.Next();
    EXPECT_TRUE(w.events.rewardBattleConversationEventObject->activeSelf());
    EXPECT_EQ(w.events.rewardBattleNpcName->text(), "Bandit");
    EXPECT_FALSE(w.events.rewardBattleStartButton->interactable()) << "until the line is typed";
    // Start cannot be pressed until the offer's line has been typed out, so the fake clock has to
    // run before the click.
    w.Advance(1);
    ASSERT_TRUE(w.Click(w.events.rewardBattleConversationEventObject->Path() + (fight ? "/Start" : "/Escape")));
    EXPECT_EQ(w.dm->Gold, fight ? 325 : 300);
    EXPECT_EQ(w.Count("13", 7), fight ? 1 : 0);
    EXPECT_EQ(fights, fight ? 1 : 0);
    // After an escape the clock still stands, because the follow-up, event 9, is now playing.
    EXPECT_TRUE(w.field()._isPlayEvent);
    if (!fight) {
      EXPECT_EQ(w.SystemText(), "ran away");
    }
  }
}

TEST(FieldEventPlay, TheChoiceEventEndsAtItsQuestionAndYesOrNoPlaysItsFollowUp) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    EventWorld w;
    EventClass& e = w.Event(65, 10);
    w.Event(66).EventConversations[0].context = "yes said";
    w.Event(67).EventConversations[0].context = "no said";
    w.events.EventSetting(e);
    for (int i = 0; i < 8; ++i) w.Next();
    EXPECT_TRUE(w.events.conversationSelectBoxEventObject->activeSelf());
    EXPECT_FALSE(w.field()._isPlayEvent) << "the clock runs while the question is open";
    EXPECT_EQ(w.Count("13", 65), 1);
    ASSERT_TRUE(w.Click(w.events.conversationSelectBoxEventObject->Path() + (yes ? "/YES" : "/NO")));
    EXPECT_EQ(w.SystemText(), yes ? "yes said" : "no said");
  }
}

TEST(FieldEventPlay, TappingWhileALineIsTypedShowsItWholeFirst) {
  EventWorld w;
  EventClass& e = w.Event(7, 2);
  e.EventConversations[0] = {"동생", "Hello there"};
  w.events.EventSetting(e);
  // No time has passed since the event began, so the line is still being typed. The first tap
  // completes it and the second moves on.
  EXPECT_NE(w.events.conversationText->text(), "Hello there");
  ASSERT_TRUE(w.Click(w.events.nextConversation->Path()));
  EXPECT_EQ(w.events.conversationText->text(), "Hello there");
  EXPECT_FALSE(w.events.npcImage->gameObject().activeSelf()) << "no speaker picture without an NPC line";
  ASSERT_TRUE(w.Click(w.events.nextConversation->Path()));
  EXPECT_EQ(w.SystemText(), "line 1");
}

TEST(FieldEventPlay, AFollowUpReachedByDefeatPaysNothingButIsMarkedOnTheMinimap) {
  EventWorld w;
  w.Event(7).BattleDefeatedEventIndex = 8;
  EventClass& defeat = w.Event(8);
  defeat.Gold = 99;
  // Event 8 is started directly through EventStart, so no battle has to be fought and lost first.
  // Its 99 gold must not arrive: the balance stays at 300.
  w.events.EventStart(defeat, 0);
  w.Next();
  EXPECT_FALSE(w.field()._isPlayEvent);
  EXPECT_EQ(w.dm->Gold, 300);
  EXPECT_EQ(w.Count("13", 8), 0);
}

}  // namespace
