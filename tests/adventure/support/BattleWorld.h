/*
 * Lets the battle manager run without the real field. BattleWorld fills the data manager with a
 * player, monsters, creatures and zones, builds the manager on the canvas, and hands it a
 * FakeField and scripted dice. The manager's own encounter routine is stopped after one frame, so
 * a test drives the cycles itself, usually through Meet. What the battle asks of the field is
 * answered from plain members, and much of what it tells the field is recorded there for the test
 * to read.
 */
#pragma once
// A battle on its own: the game world, the battle screen under the canvas, a fake field with
// open gates and scripted dice. Two monsters share zone "1" (60 and 40 of the roll); the
// sister stands in zone "1".
#include <functional>
#include <string>
#include <vector>

#include "adventure/BattleField.h"
#include "adventure/BattleManager.h"
#include "adventure/support/ScriptedDice.h"
#include "core/DataManager.h"
#include "support/GameWorld.h"

// Answers from members that a test sets and keeps what the battle reports, with no logic beyond
// that.
class FakeField : public BattleField {
 public:
  // The defaults describe a field where a battle may start: she walks and no event, popup or camp
  // zone is in the way. A test closes one gate by changing one member.
  bool walking = true, playEvent = false, showPopup = false, campZone = false;
  int hide = 0;
  pf::Vec3 position{1, 2, 0};
  bool controls = true, night = true;
  int wentHome = 0, weather = 0;
  std::vector<int> eventsOffered, eventsSet, eventsStarted;
  std::function<void()> afterEvent;
  // The event ids CampEventCheck lets play.
  std::vector<int> playable;

  bool IsWalking() const override { return walking; }
  bool IsPlayEvent() const override { return playEvent; }
  void SetPlayEvent(bool on) override { playEvent = on; }
  bool IsShowPopup() const override { return showPopup; }
  void SetShowPopup(bool on) override { showPopup = on; }
  bool InCampEventZone() const override { return campZone; }
  int HideValue() const override { return hide; }
  pf::Vec3 PlayerPosition() const override { return position; }
  void ShowNightOverlay(bool shown) override { night = shown; }
  void HideFieldDialog() override {}
  void SetFieldControls(bool on) override { controls = on; }
  void ShowTopPanel() override {}
  void ShowBuffIcon(int, std::string_view) override {}
  void StartWeather() override { ++weather; }
  void GotoMainScene() override { ++wentHome; }
  // Notes the offer before deciding, so a refused event is recorded too. The result points at the
  // caller's own event, not a copy, and is valid as long as that one.
  const EventClass* CampEventCheck(const EventClass& c, bool) override {
    eventsOffered.push_back(c.Id);
    for (int id : playable)
      if (id == c.Id) return &c;
    return nullptr;
  }
  void EventSetting(const EventClass& e) override { eventsSet.push_back(e.Id); }
  // Keeps the continuation without running it, so the event counts as still playing until the test
  // calls afterEvent.
  void EventStart(const EventClass& e, int, std::function<void()> after) override {
    eventsStarted.push_back(e.Id);
    afterEvent = std::move(after);
  }
};

struct BattleWorld {
  // Must stay the first member: dm below is bound to this world's data manager while the
  // constructor starts.
  tavix::test::GameWorld world;
  DataManager& dm;
  FakeField field;
  ScriptedDice dice;
  BattleManager* bm = nullptr;

  static constexpr const char* kScreen = "Canvas/BattleManager/BattleScreen";

  BattleWorld() : dm(*world.dm) {
    dm.Year = 1226;
    dm.MaxAbilityCount = 2000;
    dm.SisterName = "Alice";
    dm.PlayerStat->Health = 100;
    dm.PlayerStat->Strength = 50;  // HP 110
    dm.PlayerStat->Int = 50;
    dm.PlayerStat->Faith = 20;  // MP 45
    dm.PlayerStat->Power = 20;
    dm.PlayerStat->MagicAttack = 10;
    dm.PlayerStat->Armor = 4;
    dm.PlayerStat->MagicDefense = 4;
    dm.PlayerStat->Magical_E = 6;
    AddMonster(1, "Slime", 10, 4, 20, {{201, 1, 50}});
    AddMonster(2, "Wolf", 45, 7, 18, {});
    // These weights become the rolls 1 to 60 for creature 1 and 61 to 100 for creature 2.
    AddCreature(1, "1", 60);
    AddCreature(2, "1", 40);
    for (const char* zone : {"1", "13", "15"}) {
      auto z = std::make_shared<DataManager::battleMapClass>();
      z->zoneId = zone;
      dm.battleMapData->battleMapClasses.push_back(z);
    }
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = 201;
    item->name = "Herb";
    dm.serverBaseItemClasses.Add(201, item);

    bm = &BattleManager::Build(*world.canvas);
    // Field and dice are attached before the first frame, because the encounter routine already
    // draws its first wait in it.
    bm->field = &field;
    bm->dice = &dice;
    dice.Reals({10});  // the encounter routine's first wait
    world.Frames(1);
    // Left running, the routine would go on drawing from the dice and use up numbers a test has
    // scripted for its own cycle.
    bm->encounterRoutine.Stop();  // the tests run the cycles themselves
    bm->_nowMapType = "1";
  }

  void AddMonster(int id, std::string name, int hp, int atk, int gold, std::vector<battle::Drop> drops) {
    auto m = std::make_shared<battle::Monster>();
    m->Id = id;
    m->NameID = std::move(name);
    m->HP = hp;
    m->Atk = atk;
    m->Spirit = 100;
    m->DropGold = gold;
    *m->RewardItems = std::move(drops);
    dm.monsterClass.push_back(m);
    // During construction the manager does not exist yet, so nothing needs loading; a monster
    // added later by a test must be loaded into it here.
    bm ? bm->LoadMonsterData() : void();
  }
  void AddCreature(int id, std::string zone, int weight) {
    auto c = std::make_shared<battle::Creature>();
    c->CreatureID = id;
    c->zoneName = std::move(zone);
    c->_isShowing = true;
    c->Probability = weight;
    // Starts one past the last range of the same zone, or at 1 in a zone without creatures. With 1
    // to 60 taken, a weight of 40 gives 61 and 61 + 40 - 1 = 100, so the ranges neither overlap
    // nor leave a gap.
    int start = 1;
    for (const auto& other : dm.monsterIndun)
      if (other->zoneName == c->zoneName) start = other->EndProbability + 1;
    c->StartProbability = start;
    c->EndProbability = start + weight - 1;
    dm.monsterIndun.push_back(c);
  }
  DataManager::battleMapClass& Zone(const std::string& id) {
    for (auto& z : dm.battleMapData->battleMapClasses)
      if (z->zoneId == id) return *z;
    throw std::runtime_error("no zone " + id);
  }
  // An open cycle: the hiding roll passes, then the monster roll.
  void Meet(int monsterRoll) {
    // The order matters, as the cycle draws the hiding roll first. With the two default creatures,
    // a monster roll of 60 still meets the first and 61 the second.
    dice.Ints({30, monsterRoll});
    bm->EncounterCycle();
  }
  bool Click(const std::string& path) { return world.Click(std::string(kScreen) + "/" + path); }
  bool ClickDialog() {
    // Tries both kinds of dialog and stops at the first that takes the click; false means that
    // neither did.
    return world.Click("Canvas/PMCallbackPopUp/Panel/OK") || world.Click("Canvas/AndroidCommonPopup/Panel/OK");
  }
};
