// The quest minimap on the real field: its slots by zone with their group pictures and marks,
// the hint box's requirement rows, and the quests whose hint is withheld.
#include <gtest/gtest.h>

#include "adventure/BattleMinimapManager.h"
#include "adventure/support/FieldWorld.h"
#include "core/AutoHidePopUp.h"
#include "core/DataManager.h"

namespace {

using tavix::test::FieldWorld;

// A field world with known player values and zone records. Tests add their quests and finished
// records first and call Minimap() last, since the minimap reads them while it sets itself up.
struct MinimapWorld : FieldWorld {
  MinimapWorld() {
    // These are the player's side of the hint rows, such as "Gold 120/500", "Wits 40/30" and
    // "Vigour 90/80".
    dm->Gold = 120;
    dm->PlayerStat->Int = 40;
    dm->PlayerStat->Health = 90;
    // The zones that have a record. Zone() throws for another id, so a mistyped zone stops the
    // test instead of changing nothing.
    for (const char* zone : {"1", "9", "13"}) {
      auto z = std::make_shared<DataManager::battleMapClass>();
      z->zoneId = zone;
      dm->battleMapData->battleMapClasses.push_back(z);
    }
    // The labels differ from their keys, so a row reading "Wits" proves that the text was looked
    // up and not copied from the name Int.
    Texts({{"65747", "Kills"}, {"65225", "Gold"}, {"Int", "Wits"}, {"Health", "Vigour"}, {"167", "Notice"},
           {"65725", "a home story"}, {"65726", "a secret"}});
  }
  // Adds a quest of the adventure scene unless told otherwise. The reference stays good while more
  // quests are added, because the list holds shared pointers and the event itself does not move.
  EventClass& Quest(int id, int zone, std::string scene = "모험") {
    auto e = std::make_shared<EventClass>();
    e->Id = id;
    e->spawnZone = zone;
    e->showSceneName = std::move(scene);
    dm->EventClasses.push_back(e);
    return *e;
  }
  DataManager::battleMapClass& Zone(const char* id) {
    for (auto& z : dm->battleMapData->battleMapClasses)
      if (z->zoneId == id) return *z;
    throw std::runtime_error("no zone");
  }
  // Records the quest as done in the given zone, which need not be the quest's own; one test
  // depends on that difference.
  void Finished(const char* zone, int id) {
    Zone(zone).battleEventClasses.push_back(
        std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{id, 1}));
  }
  // The field again, so the minimap sets itself up from the rows and records above.
  BattleMinimapManager& Minimap() {
    // Named placeholders stand for the zone groups' pictures.
    if (!resources().Atlas("Battle_Atlas")) resources().AddAtlas("Battle_Atlas", pf::SpriteAtlas::Placeholders("Battle_Atlas"));
    EnterField(10);
    return *BattleMinimapManager::instance();
  }
  // Reads just the rows that are switched on, so text left in a hidden row does not count.
  static std::vector<std::string> Rows(BattleMinimapManager& m) {
    std::vector<std::string> out;
    for (auto& row : m._MinimapInformationClass._RequireEtc)
      if (row.slotObject->activeSelf()) out.push_back(row.requireContext->text());
    return out;
  }
  // The text of a visible toast, or an empty string when none shows.
  std::string ToastText() {
    for (AutoHidePopUp* t : pf::FindAll<AutoHidePopUp>())
      if (t->gameObject().activeInHierarchy() && t->context) return t->context->text();
    return {};
  }
};

TEST(QuestMinimap, SlotsGoByZoneWithTheirGroupsPictureAndTheirOwnZonesMark) {
  MinimapWorld w;
  w.Quest(90, 13);
  w.Quest(91, 1);
  w.Quest(92, 13);
  w.Quest(93, 31);  // in no zone group
  // This scene name marks a home quest, which must get no slot although zone 9 has a record.
  w.Quest(94, 9, "메인");
  w.Finished("13", 92);
  w.Finished("1", 90);  // done, but recorded in another zone
  BattleMinimapManager& m = w.Minimap();
  std::vector<int> ids;
  // Slots are made in advance, so the unused ones are filtered out before the ids are compared.
  // Quest 91 was added second but comes first: the zones run 1, 13, 13, 31.
  for (auto& cell : m._CellBattleMinimap)
    if (cell->isPossibleShowing) ids.push_back(cell->eventId);
  EXPECT_EQ(ids, (std::vector<int>{91, 90, 92, 93})) << "by zone, table order within one";
  auto& cells = m._CellBattleMinimap;
  EXPECT_EQ(cells[0]->ZoneName->text(), "Zone : 1");
  ASSERT_TRUE(cells[0]->mapImage->sprite);
  EXPECT_EQ(cells[0]->mapImage->sprite->name, "UI_14") << "the desert";
  ASSERT_TRUE(cells[1]->mapImage->sprite);
  EXPECT_EQ(cells[1]->mapImage->sprite->name, "UI_13") << "the woodland";
  EXPECT_FALSE(cells[1]->CompleteGameObject->activeSelf()) << "its record is in zone 1";
  EXPECT_TRUE(cells[2]->CompleteGameObject->activeSelf());
  // Zone 31 has no group and so no picture, yet its quest keeps a slot. The gap is reported, not
  // fatal.
  EXPECT_EQ(m.reportedInfo, std::vector<std::string>{"이 맵 추가 안됨. - 31"}) << "one message, for zone 31";
  EXPECT_FALSE(cells[4]->gameObject().activeSelf()) << "the slots left over stay hidden";

  // Choosing zone 13 must switch on the button of quest 90, in slot 1, and leave off that of quest
  // 91 from zone 1, in slot 0.
  m.showingTargetMap(13);
  EXPECT_TRUE(cells[1]->btn->gameObject().activeSelf());
  EXPECT_FALSE(cells[0]->btn->gameObject().activeSelf());
}

TEST(QuestMinimap, HintRowsForATableOfQuests) {
  struct Case {
    const char* name;
    std::optional<int> kills;
    int lowerInt, upperInt, upperHealth, gold;
    std::vector<std::string> rows;
  };
  // Zero means that nothing is asked, and for kills an unset value does the same. LOWER_VALUE is
  // an upper limit and prints the limit first, with a space at the end: 50 against her 40 gives
  // "Wits 50/40 ". UPPER_VALUE is a minimum and prints her value first: "Wits 40/30".
  const Case cases[] = {
      {"none", std::nullopt, 0, 0, 0, 0, {}},
      {"kills of every zone", 10, 0, 0, 0, 0, {"Kills 7/10"}},
      {"zero kills asks none", 0, 0, 0, 0, 0, {}},
      {"at most, then at least", std::nullopt, 50, 30, 0, 0, {"Wits 50/40 ", "Wits 40/30"}},
      {"statistics in the record's order", std::nullopt, 0, 30, 80, 0, {"Vigour 90/80", "Wits 40/30"}},
      {"all four", 10, 0, 30, 0, 500, {"Kills 7/10", "Wits 40/30", "Gold 120/500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MinimapWorld w;
    // The quest lies in zone 13, but its kills are summed over all zones: 3 + 4 gives the 7 in
    // "Kills 7/10".
    w.Zone("1").killCount = 3;
    w.Zone("13").killCount = 4;
    EventClass& q = w.Quest(90, 13);
    q.MonsterkillCount = c.kills;
    q.eventPossibleStat.Int.LOWER_VALUE = c.lowerInt;
    q.eventPossibleStat.Int.UPPER_VALUE = c.upperInt;
    // Health is set after Int here and still has to come first in the rows, so their order cannot
    // come from the order of assignment.
    q.eventPossibleStat.Health.UPPER_VALUE = c.upperHealth;
    q.PossessionGold = c.gold;
    BattleMinimapManager& m = w.Minimap();
    // The closed minimap lies off screen, so it is opened before its slot can be clicked.
    m.SetActiveGameObject(true);
    ASSERT_TRUE(w.Click(m._CellBattleMinimap[0]->btn->gameObject().Path()));
    ASSERT_TRUE(m._MinimapInformationClass.InformGameObject->activeSelf());
    EXPECT_EQ(m._MinimapInformationClass.titleText->text(), "QUEST ID : 90");
    EXPECT_EQ(MinimapWorld::Rows(m), c.rows);
  }
}

TEST(QuestMinimap, WithheldAndHomeQuestsShowAToastInsteadOfTheHint) {
  struct Case {
    int id;
    const char* scene;
    const char* toast;
  };
  // Quests 134 and 141 look just like 133 apart from their id, so they are withheld by id; 94 is
  // turned away for its scene.
  for (const Case c : {Case{134, "모험", "a secret"}, Case{141, "모험", "a secret"}, Case{94, "메인", "a home story"}}) {
    SCOPED_TRACE(c.id);
    MinimapWorld w;
    w.Quest(133, 13);
    w.Quest(c.id, 13, c.scene);
    BattleMinimapManager& m = w.Minimap();
    // Opens the box with an ordinary quest first; otherwise finding it hidden afterwards would
    // prove nothing.
    m.MapHint(133);
    ASSERT_TRUE(m._MinimapInformationClass.InformGameObject->activeSelf());
    m.MapHint(c.id);
    EXPECT_FALSE(m._MinimapInformationClass.InformGameObject->activeSelf()) << "the box is hidden";
    EXPECT_EQ(w.ToastText(), c.toast);
  }
}

TEST(QuestMinimap, OpeningPutsTheMarkerOnTheCurrentZone) {
  MinimapWorld w;
  BattleMinimapManager& m = w.Minimap();
  m.SetActiveGameObject(true);
  const pf::Vec3 marker = m.playerPosObject->transform().localPosition;
  // The buttons count from 0, so index 12 belongs to zone 13, the zone the field starts in.
  const pf::Vec3 zone13 = m.btnQuestObject[12]->transform().localPosition;
  EXPECT_EQ(marker.x, zone13.x);
  EXPECT_EQ(marker.y, zone13.y);
  EXPECT_EQ(m.gameObject().transform().localPosition.x, 0);
  m.SetActiveGameObject(false);
  EXPECT_EQ(m.gameObject().transform().localPosition.x, -9999) << "off screen, still active";
  EXPECT_TRUE(m.gameObject().activeSelf());
}

}  // namespace
