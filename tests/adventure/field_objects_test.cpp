// The camp, the treasure boxes and the teleporters on the real field and its fake clock.
#include <gtest/gtest.h>

#include "adventure/BattleManager.h"
#include "adventure/FieldEvents.h"
#include "adventure/FieldObjects.h"
#include "adventure/PlayerControllerScript.h"
#include "adventure/support/FieldWorld.h"
#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/Reflect.h"
#include "platform/Physics2D.h"

namespace {

using tavix::test::FieldWorld;

// Prepares what the field objects need: records for two zones, two items known but not owned, and
// the texts of the dialogs. The reward texts are joined without a separator, as in "[Herb x2][Ore
// x1][300 gold]".
struct ObjectWorld : FieldWorld {
  ObjectWorld() {
    for (const char* zone : {"1", "13"}) {
      auto z = std::make_shared<DataManager::battleMapClass>();
      z->zoneId = zone;
      dm->battleMapData->battleMapClasses.push_back(z);
    }
    for (auto [id, name] : {std::pair{501, "Herb"}, std::pair{502, "Ore"}}) {
      auto item = std::make_shared<ServerBaseItemClass>();
      item->Id = id;
      item->name = name;
      item->ItemType = "ETC";
      dm->serverBaseItemClasses.Add(id, item);
    }
    Texts({{"Herb", "Herb"}, {"Ore", "Ore"}, {"65302", "[{0} x{1}]"}, {"65303", "[{0} gold]"}, {"65328", "Time up"}, {"65752", "Go to zone {0}?"}});
  }
  pf::BoxCollider2D& Sister() { return *field().player->GetComponent<pf::BoxCollider2D>(); }
  bool Camp() { return Click(field().CampBtn->gameObject().Path()); }
  // Leaves out the teleport question, so the size of the result counts message dialogs alone.
  std::vector<CommonPopupScript*> Dialogs() {
    std::vector<CommonPopupScript*> out;
    for (CommonPopupScript* d : pf::FindAll<CommonPopupScript>())
      if (d->gameObject().name != ActionManager::kTeleportPopupName) out.push_back(d);
    return out;
  }
  // Takes the box that is active in the hierarchy, since those of hidden maps may exist too. The
  // choice therefore follows the map being shown, and after a new EnterField it has to be asked
  // for again.
  TreasureBox& Box() {
    for (TreasureBox* b : pf::FindAll<TreasureBox>())
      if (b->gameObject().activeInHierarchy()) return *b;
    throw std::runtime_error("no box shown");
  }
  ZoneTeleporter& Teleporter() {
    for (ZoneTeleporter* t : pf::FindAll<ZoneTeleporter>())
      if (t->gameObject().activeInHierarchy()) return *t;
    throw std::runtime_error("no teleporter shown");
  }
  DataManager::battleMapClass& Zone(const char* id) {
    for (auto& z : dm->battleMapData->battleMapClasses)
      if (z->zoneId == id) return *z;
    throw std::runtime_error("no zone");
  }
};

TEST(FieldCamp, ACampSpendsOneDayHealsAndHoldsTheClock) {
  ObjectWorld w;
  w.dm->PlayerStat->Health = 100;
  w.dm->PlayerStat->Int = 100;
  BattleManager& battle = *BattleManager::instance();
  w.Frames(2);
  // Stopped before the long wait, so that no encounter sets isBattle or changes the player's
  // values in the meantime.
  battle.encounterRoutine.Stop();
  // Has to come before the two lines below, which set the current HP and MP against these maxima.
  battle.SetPlayerStat();  // the maxima from the stats above
  battle._battlePlayerStat.PlayerHP = 50;   // of 100
  battle._battlePlayerStat.PlayerMP = 10;   // of 70
  // The clock starts at 10:00, so 270 seconds leave 05:30. The extra half second keeps the reading
  // away from the moment of a tick.
  w.Advance(270.5);
  ASSERT_EQ(w.ClockText(), "05:30");
  const int days = w.DaysPassed();
  ASSERT_TRUE(w.Camp());
  w.Frames(1);
  EXPECT_EQ(w.DaysPassed(), days + 1);
  // The running second was already counted when 05:30 showed: a minute less than without camp.
  EXPECT_EQ(w.ClockText(), "04:29");
  EXPECT_TRUE(battle.isBattle) << "no monster while camping";
  // The camp gives back 15 % of the maximum: 50 + 15 = 65 HP. For MP, 15 % of 70 is 10.5, cut to
  // 10, so 10 becomes 20.
  EXPECT_EQ(battle._battlePlayerStat.PlayerHP, 65);
  EXPECT_EQ(battle._battlePlayerStat.PlayerMP, 20) << "15 % of 70, truncated";
  EXPECT_FALSE(w.field().player->gameObject().activeSelf());
  w.Advance(40);
  EXPECT_EQ(w.ClockText(), "04:29") << "the seconds stand while the camp is up";
  EXPECT_EQ(w.DaysPassed(), days + 1);
  ASSERT_TRUE(w.Camp());
  // Slightly more than a second, enough for the restarted clock to count one tick, from 04:29 to
  // 04:28.
  w.Advance(1.05);
  EXPECT_FALSE(battle.isBattle);
  EXPECT_TRUE(w.field().player->gameObject().activeSelf());
  EXPECT_EQ(w.ClockText(), "04:28");
  EXPECT_TRUE(w.Dialogs().empty());
}

TEST(FieldCamp, ACampInTheLastMinuteEndsTheAdventure) {
  ObjectWorld w;
  // 600 - 560 leaves 40 seconds, less than the minute a camp costs. The clock must stop at 00:00
  // and not run below it.
  w.Advance(560.5);
  ASSERT_EQ(w.ClockText(), "<color=red>00:40</color>");
  const int days = w.DaysPassed();
  ASSERT_TRUE(w.Camp());
  EXPECT_EQ(w.ClockText(), "00:00");
  auto dialogs = w.Dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->title->text(), "Time up");
  w.Advance(60);
  EXPECT_EQ(w.Dialogs().size(), 1u) << "no second time-up";
  ASSERT_TRUE(w.Click(dialogs[0]->okGameObject->Path()));
  w.Frames(5);
  ASSERT_EQ(w.homeVisits.size(), 1u);
  EXPECT_EQ(w.DaysPassed(), days) << "no day passes on the way home";
}

TEST(FieldCamp, StrikingTheCampInAnEventZoneStartsItsEvent) {
  for (bool inZone : {true, false}) {
    SCOPED_TRACE(inZone ? "in a zone" : "outside");
    ObjectWorld w;
    auto e = std::make_shared<EventClass>();
    e->Id = 7;
    e->spawnZone = 13;
    e->eventPossibleCount = 1;
    e->EventConversations = {{"시스템", "An old well"}};
    w.dm->EventClasses.push_back(e);
    // The flag is set by hand instead of walking her into an event zone, so the two runs differ in
    // nothing else.
    w.field()._possibleCampEventStatus = inZone;
    ASSERT_TRUE(w.Camp());
    w.Advance(0.6);
    EXPECT_FALSE(w.field()._isPlayEvent) << "not while camping";
    ASSERT_TRUE(w.Camp());
    EXPECT_EQ(w.field()._isPlayEvent, inZone);
    if (inZone) { EXPECT_EQ(FieldEvents::instance()->systemText->text(), "An old well"); }
  }
}

TEST(TreasureBoxes, TheSisterOpensAZonesBoxOnceForEverAcrossAReload) {
  ObjectWorld w;
  w.dm->Gold = 100;
  TreasureBox& box = w.Box();
  box._boxReward = {{501, 2}, {502, 1}};
  box.RewardGold = 300;
  // She owns one ore but no herb, so the box has to handle both cases: the ore's stock grows from
  // 1 to 2, and the herb gets a new inventory entry. That makes two entries in all.
  auto ore = w.dm->serverBaseItemClasses.Find(502);
  ore->itemCount = 1;
  w.dm->PlayerInventoryItemClass.push_back(ore);

  // A collider other than the sister's enters first and must leave the box closed, or the checks
  // after it would prove nothing about her.
  pf::GameObject& monster = w.field().fieldWorld->CreateChild("Monster");
  box.OnEnter(monster.AddComponent<pf::BoxCollider2D>());
  EXPECT_FALSE(w.Zone("13")._isShowHiddenBox) << "only the sister opens it";

  box.OnEnter(w.Sister());
  EXPECT_TRUE(w.Zone("13")._isShowHiddenBox);
  EXPECT_EQ(w.dm->Gold, 400);
  EXPECT_EQ(w.dm->serverBaseItemClasses.Find(501)->itemCount, 2) << "a new entry with its count";
  EXPECT_EQ(ore->itemCount, 2);
  EXPECT_EQ(w.dm->PlayerInventoryItemClass.size(), 2u);
  EXPECT_EQ(w.dm->playerBattleGetItem->PurchaseItem.size(), 2u);
  // The reward dialog appears with a delay, while the gold and items above are already booked at
  // the touch.
  w.Advance(1.2);
  auto dialogs = w.Dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->message->text(), "[Herb x2][Ore x1][300 gold]");
  w.Click(dialogs[0]->okGameObject->Path());

  // The player data saved and loaded again, then a later adventure.
  const std::string saved = reflect::Write(*w.dm->battleMapData).dump();
  // The flag goes through text and back, so this also fails if the opened box is not among the
  // members written out.
  auto loaded = std::make_shared<DataManager::battleListMapData>();
  std::string error;
  ASSERT_TRUE(reflect::FromJson(reflect::Json::parse(saved), *loaded, error)) << error;
  // Swapped in before EnterField, so the new field builds its box from the loaded records.
  w.dm->battleMapData = loaded;
  w.EnterField(10);
  TreasureBox& again = w.Box();
  EXPECT_FALSE(again.GetComponent<FieldObject>()->collider->isTrigger) << "shown open and solid";
  // Filled again on purpose: with an empty reward a second payment of items would go unnoticed.
  again._boxReward = {{501, 2}};
  again.OnEnter(w.Sister());
  EXPECT_EQ(w.dm->Gold, 400);
  EXPECT_EQ(w.dm->serverBaseItemClasses.Find(501)->itemCount, 2);
  w.Advance(1.2);
  EXPECT_TRUE(w.Dialogs().empty());
}

TEST(Teleporters, AQuestionAtATimeTenFramesApartAndOkMovesHerToTheZone) {
  ObjectWorld w;
  ActionManager& f = w.field();
  ZoneTeleporter& to1 = w.Teleporter();
  ASSERT_EQ(to1.TargetMapName, "map1");
  to1.OnEnter(w.Sister());
  ASSERT_TRUE(f.TeleportZone->activeSelf());
  EXPECT_TRUE(f._isShowPopup);
  EXPECT_EQ(f.TeleportConversation->text(), "Go to zone 1?");
  // The map markers are indexed by zone number minus one: [0] is zone 1, the target, and [12] is
  // zone 13, where her figure stands.
  EXPECT_TRUE(f.TeleportMapPos[0]->gameObject().activeSelf());
  EXPECT_EQ(f.TeleportPlayerCharacter->transform().localPosition.x, f.TeleportMapPos[12]->transform().localPosition.x);

  ASSERT_TRUE(w.Click(f.TeleportCancelBtn->gameObject().Path()));
  EXPECT_FALSE(f.TeleportZone->activeSelf());
  EXPECT_FALSE(f._isShowPopup);
  EXPECT_EQ(f._nowMapType, "13") << "cancel changes nothing";
  // Five frames are fewer than the ten that must pass, so this entry is ignored. The later waits
  // of eleven frames clear that limit.
  w.Frames(5);
  to1.OnEnter(w.Sister());
  EXPECT_FALSE(f.TeleportZone->activeSelf()) << "within ten frames of the last entry";
  w.Frames(11);
  // With the frame limit already satisfied, the open question is the one thing left that can
  // refuse this entry.
  f._isShowPopup = true;  // another question is open
  to1.OnEnter(w.Sister());
  EXPECT_FALSE(f.TeleportZone->activeSelf());
  f._isShowPopup = false;
  w.Frames(11);
  to1.OnEnter(w.Sister());
  ASSERT_TRUE(f.TeleportZone->activeSelf());
  const int days = w.DaysPassed();
  ASSERT_TRUE(w.Click(f.TeleportOKBtn->gameObject().Path()));
  EXPECT_EQ(f._nowMapType, "1");
  EXPECT_EQ(f.MapName, "map1");
  EXPECT_TRUE(f.FindMap("map1")->map_bg->activeSelf());
  EXPECT_FALSE(f.FindMap("map13")->map_bg->activeSelf());
  // She arrives at the escape position of the new map, not at a point belonging to the teleporter.
  const pf::Vec2 escape = f.FindMap("map1")->emergencyEscapePosition;
  EXPECT_EQ(f.player->transform().localPosition.x, escape.x);
  EXPECT_EQ(f.player->transform().localPosition.y, escape.y);
  EXPECT_EQ(w.DaysPassed(), days) << "a teleport costs no time";
}

// Zone 13's box already open, then through a teleporter to zone 1: her walk opens the box
// there from whichever side she comes.
TEST(TreasureBoxes, AZonesBoxOpensFromEverySideAfterATeleportFromAnOpenedZone) {
  struct Side {
    const char* name;
    pf::Vec2 start, direction;
  };
  // The four starts surround one point: the level walks run along y 5.5 and the upright ones along
  // x -2.5, so they cross at (-2.5, 5.5).
  for (Side s : {Side{"right", {-1.2f, 5.5f}, {-1, 0}}, Side{"left", {-3.5f, 5.5f}, {1, 0}},
                 Side{"below", {-2.5f, 4.0f}, {0, 1}}, Side{"above", {-2.5f, 7.5f}, {0, -1}}}) {
    SCOPED_TRACE(s.name);
    ObjectWorld w;
    w.Zone("13")._isShowHiddenBox = true;
    ActionManager& f = w.field();
    // Asks the question directly, so she need not walk to a teleporter first. The move itself
    // still goes through the OK button.
    f.TeleportAlertPopup("map1");
    ASSERT_TRUE(w.Click(f.TeleportOKBtn->gameObject().Path()));
    w.Frames(2);
    // Placed after the teleport, which sets her position itself and would overwrite an earlier
    // one. The frames that follow let the new place take effect before she walks.
    f.player->transform().localPosition = {s.start.x, s.start.y, 0};
    w.Frames(2);
    w.Walk(s.direction, 1.5);
    EXPECT_TRUE(w.Zone("1")._isShowHiddenBox);
  }
}

}  // namespace
