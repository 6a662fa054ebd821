/*
 * Drives the battle manager with scripted dice, from the meeting of a monster to the ways a fight
 * can end. Each case builds a fresh BattleWorld, so kills, gold and visited spots don't carry
 * over. Numbers must be queued before the click, call or Advance that draws them, and an empty
 * queue afterwards proves that they were all used. Meet starts an encounter with a given roll;
 * from there the tests press buttons, move the clock or call the manager directly.
 */
#include <gtest/gtest.h>

#include "adventure/support/BattleWorld.h"
#include "core/AutoHidePopUp.h"
#include "platform/Scene.h"
#include "platform/Log.h"

namespace {

TEST(Encounter, OpenCycleMeetsTheMonsterOfTheRoll) {
  BattleWorld w;
  // 61 is the first roll of the wolf: without the last row of the zone's table the weights end at
  // 60, as a later test shows.
  w.Meet(61);
  EXPECT_TRUE(w.bm->isBattle);
  ASSERT_TRUE(w.bm->_battleMonsterStat.MonsterRewardClass);
  EXPECT_EQ(w.bm->_battleMonsterStat.MonsterRewardClass->NameID, "Wolf");
  EXPECT_FALSE(w.bm->isBoss());
  EXPECT_FALSE(w.field.controls);
  EXPECT_TRUE(w.world.Find(std::string(BattleWorld::kScreen) + "/Encounter")->activeInHierarchy());
  EXPECT_TRUE(w.dice.Empty());
}

TEST(Encounter, EachGateClosesTheCycleAlone) {
  struct Gate {
    const char* name;
    std::function<void(BattleWorld&)> close;
    bool rollsHide;
  } gates[] = {
      {"not walking", [](BattleWorld& w) { w.field.walking = false; }, false},
      {"a fight is on", [](BattleWorld& w) { w.bm->isBattle = true; }, false},
      {"a field event plays", [](BattleWorld& w) { w.field.playEvent = true; }, false},
      {"a field dialog is open", [](BattleWorld& w) { w.field.showPopup = true; }, false},
      {"in a camp-event zone", [](BattleWorld& w) { w.field.campZone = true; }, false},
      {"hidden by the roll", [](BattleWorld& w) { w.dice.Ints({29}); }, true},
      {"hidden by a hiding value of 99", [](BattleWorld& w) { w.field.hide = 99; }, false},
  };
  for (const Gate& g : gates) {
    BattleWorld w;
    // One of the gates is a fight already on, so the flag is read after the gate is closed, and
    // the cycle must leave it as it was.
    const bool wasBattle = [&] {
      g.close(w);
      return w.bm->isBattle;
    }();
    w.bm->EncounterCycle();
    EXPECT_EQ(w.bm->isBattle, wasBattle) << g.name;
    EXPECT_FALSE(w.bm->_battleMonsterStat.MonsterRewardClass) << g.name;
    EXPECT_TRUE(w.bm->visitMonsterVector.empty()) << g.name;
    EXPECT_TRUE(w.dice.Empty()) << g.name;
  }
}

TEST(Encounter, AVisitedSpotMeetsNothingAndTheMemoryKeepsTwenty) {
  BattleWorld w;
  w.bm->visitMonsterVector.push_back(w.field.position);
  // 30 just passes the hiding roll, where 29 would hide. The visited spot then stops the cycle, so
  // no monster roll is queued.
  w.dice.Ints({30});
  w.bm->EncounterCycle();
  EXPECT_FALSE(w.bm->isBattle);
  EXPECT_EQ(w.bm->visitMonsterVector.size(), 1u);

  w.bm->visitMonsterVector.clear();
  for (int i = 0; i < 20; ++i) w.bm->visitMonsterVector.push_back({100.f + i, 0, 0});
  w.Meet(1);
  ASSERT_EQ(w.bm->visitMonsterVector.size(), 20u);
  // The twenty spots had x from 100 to 119; the new one pushes out 100, so 101 is now the oldest.
  EXPECT_EQ(w.bm->visitMonsterVector.front().x, 101.f);
  EXPECT_EQ(w.bm->visitMonsterVector.back().x, w.field.position.x);
}

TEST(Encounter, ZoneEventsComeFirstAndSpentOnesArePassed) {
  BattleWorld w;
  // 82 is used up (done once of one) and 90 belongs to zone 9, so 83 is the one event left to
  // offer.
  for (int id : {82, 83, 90}) {
    auto e = std::make_shared<EventClass>();
    e->Id = id;
    e->spawnZone = id == 90 ? 9 : 15;
    e->eventPossibleCount = 1;
    w.dm.EventClasses.push_back(e);
  }
  auto done = std::make_shared<DataManager::MainEventClass>();
  done->eventId = 82;
  done->eventCount = 1;
  w.Zone("15").battleEventClasses.push_back(done);
  w.bm->_nowMapType = "15";
  w.field.playable = {83};
  w.dice.Ints({30});
  w.bm->EncounterCycle();
  EXPECT_EQ(w.field.eventsOffered, std::vector<int>{83});
  EXPECT_EQ(w.field.eventsSet, std::vector<int>{83});
  EXPECT_FALSE(w.bm->isBattle);

  // None fires: a monster in the same cycle (zone 15 has none here, so the log and no fight).
  w.field.playable.clear();
  // A new position, or the memory of visited spots could stop the second cycle before it offers
  // the event.
  w.field.position = {5, 5, 0};
  w.dice.Ints({30});
  w.bm->EncounterCycle();
  EXPECT_FALSE(w.bm->isBattle);
  EXPECT_EQ(w.field.eventsOffered.size(), 2u);
}

TEST(Encounter, ARollNoRangeHoldsStartsNoFightAndLogs) {
  BattleWorld w;
  w.dm.monsterIndun.pop_back();  // the zone's weights now end at 60
  std::vector<std::string> errors;
  auto old = pf::debuglog::SetSink([&](pf::LogLevel level, std::string_view m) {
    if (level == pf::LogLevel::Error) errors.emplace_back(m);
  });
  w.Meet(61);
  // Put back before the checks: the sink writes into a local vector, and a failing ASSERT would
  // leave the test with the sink still set.
  pf::debuglog::SetSink(old);
  EXPECT_FALSE(w.bm->isBattle);
  EXPECT_FALSE(w.bm->_battleMonsterStat.MonsterRewardClass);
  EXPECT_TRUE(w.field.controls);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("61"), std::string::npos);
}

TEST(Encounter, YearScalingServesRandomFightsOnly) {
  BattleWorld w;
  w.bm->CharacterCalcYear = 3;
  w.bm->LoadMonsterData();
  w.Meet(61);
  // The monster met has 58 HP in year 3, while the row in monsterClass keeps its 45, so the
  // scaling must work on a separate copy.
  EXPECT_EQ(w.bm->_battleMonsterStat.MonsterRewardClass->HP, 58);
  EXPECT_EQ(w.dm.monsterClass[1]->HP, 45);
}

TEST(Encounter, EveryHundredthKillMeetsTheBoss) {
  struct Case {
    int kills13, kills1;
    bool boss;
  } cases[] = {{0, 0, false}, {99, 0, false}, {50, 50, true}, {100, 1, false}, {150, 50, true}};
  // The kills of zones 13 and 1 are added up: 50 + 50 = 100 and 150 + 50 = 200 bring the boss, 99
  // and 101 don't, and neither does 0, although it divides by 100.
  for (const Case& c : cases) {
    BattleWorld w;
    w.Zone("13").killCount = c.kills13;
    w.Zone("1").killCount = c.kills1;
    w.Meet(1);
    EXPECT_EQ(w.bm->isBoss(), c.boss) << c.kills13 + c.kills1;
    EXPECT_EQ(w.bm->_battleMonsterStat.MonsterRewardClass->HP, c.boss ? 30 : 10);
  }
}

// A fight through the screen's buttons: the sister strikes first and wins in one hit.
TEST(Fight, ToVictoryWithDropsAndGold) {
  BattleWorld w;
  w.dm.Gold = 5;
  w.dm.PlayerStat->Luck = 50;
  w.Meet(1);  // the slime: 10 HP, no armour
  ASSERT_TRUE(w.Click("Encounter/Fight"));
  ASSERT_TRUE(w.Click("Encounter/Confirm"));
  // Two draws settle who begins: 40 and 10 give the sister the first turn, 0 and 44 in the defeat
  // test give it to the monster. They are drawn while the 1.6 seconds run.
  w.dice.Ints({40, 10});  // the sister first
  w.world.Advance(1.6);
  ASSERT_TRUE(w.bm->_isPlayerTurn);
  // The two reals are a normal and a critical hit; 100 picks the normal one here, and 0 picks the
  // critical one in the boss test.
  w.dice.Reals({20, 35}).Ints({100}).Ints({49});  // a normal 20; the herb drops (49 < 50)
  ASSERT_TRUE(w.Click("Actions/Attack"));
  // The kill counts at the blow; gold, karma and drops are checked after the wait of 2.1 seconds.
  EXPECT_EQ(w.Zone("1").killCount, 1);
  w.world.Advance(2.1);
  EXPECT_TRUE(w.dice.Empty());
  EXPECT_EQ(w.dm.Gold, 5 + 21);  // 20 + 50 × 0.001 × 20 = 21
  EXPECT_EQ(w.dm.PlayerStat->Karma, 1);
  ASSERT_EQ(w.dm.playerBattleGetItem->PurchaseItem.size(), 1u);
  EXPECT_EQ(w.dm.playerBattleGetItem->PurchaseItem[0]->ItemId, 201);
  ASSERT_EQ(w.dm.PlayerInventoryItemClass.size(), 1u);
  EXPECT_EQ(w.dm.PlayerInventoryItemClass[0]->itemCount, 1);
  EXPECT_TRUE(w.bm->isBattle);  // until the rewards are closed
  ASSERT_TRUE(w.ClickDialog());
  EXPECT_FALSE(w.bm->isBattle);
  EXPECT_TRUE(w.field.controls);
  EXPECT_EQ(w.bm->visitMonsterVector.size(), 2u);
  EXPECT_FALSE(w.world.Find(BattleWorld::kScreen)->activeSelf());
}

TEST(Fight, TurnsUntilDefeat) {
  BattleWorld w;
  w.dm.PlayerStat->Health = 10;
  w.dm.PlayerStat->Strength = 0;  // 10 HP, 30 spirit
  w.dm.PlayerStat->Armor = 0;
  // The battle has its own copy of the player's numbers, so it is made again after they change.
  w.bm->SetPlayerStat();
  w.Meet(61);  // the wolf: Atk 7
  w.bm->EventStart();
  // Three blows follow: 10 - 8 leaves 2 HP, the wolf goes from 45 to 30, and 2 - 8 ends the fight.
  w.dice.Ints({0, 44}).Ints({80}).Reals({8.f});  // the monster first: physical, 8
  w.world.Advance(1.6);
  EXPECT_EQ(w.bm->_battlePlayerStat.PlayerHP, 2);
  EXPECT_TRUE(w.bm->_isPlayerTurn);
  ASSERT_TRUE(w.Click("Notify"));
  w.world.Advance(0.6);
  w.dice.Reals({15, 30}).Ints({100});  // the sister hits for 15
  ASSERT_TRUE(w.Click("Actions/Attack"));
  EXPECT_EQ(w.bm->_battleMonsterStat.MonsterRewardClass->HP, 30);
  ASSERT_TRUE(w.Click("Notify"));
  // Queued before the clock moves, because the monster strikes within these 0.6 seconds.
  w.dice.Ints({80}).Reals({8.f});
  w.world.Advance(0.6);
  EXPECT_LE(w.bm->_battlePlayerStat.PlayerHP, 0);
  ASSERT_TRUE(w.ClickDialog());
  EXPECT_EQ(w.field.wentHome, 1);
  EXPECT_EQ(w.Zone("1").killCount, 0);
  EXPECT_TRUE(w.bm->isBattle);  // the defeat cleans nothing up
}

TEST(Fight, SpiritRunsOutBeforeHp) {
  BattleWorld w;
  w.Meet(61);
  w.bm->_battlePlayerStat.Spirit = 5;
  w.bm->_battlePlayerStat.playerStat.Armor = 0;
  w.dice.Ints({80}).Reals({8.f});
  // A hit of 8 against 5 spirit stops at 0 and not at -3. HP is left, yet spirit at 0 is enough to
  // send the player home.
  w.bm->MONSTER_ATTACK();
  EXPECT_GT(w.bm->_battlePlayerStat.PlayerHP, 0);
  EXPECT_EQ(w.bm->_battlePlayerStat.Spirit, 0);
  ASSERT_TRUE(w.ClickDialog());
  EXPECT_EQ(w.field.wentHome, 1);
}

TEST(Fight, HealCostsMpAndRestoresFromTheWornArmour) {
  BattleWorld w;
  w.Meet(1);
  auto& p = w.bm->_battlePlayerStat;
  p.PlayerHP = 50;
  w.bm->PLAYER_HEAL();
  EXPECT_EQ(p.PlayerHP, 70);     // 2 × (4 + 6)
  EXPECT_EQ(p.PlayerMP, 45 - 13);  // 45 × 0.3 = 13.5
  EXPECT_FALSE(w.bm->_isPlayerTurn);
  // 45 - 13 = 32 MP are left after the heal; taking 23 leaves 9, less than a heal costs, and the
  // magic button goes off too.
  w.bm->subMPAndDisplayMP(static_cast<float>(p.PlayerMP - 9));
  EXPECT_FALSE(w.bm->_playerMagicButton->interactable());
  EXPECT_FALSE(w.bm->_playerHealButton->interactable());
}

TEST(Escape, BothSidesOfTheRoll) {
  // 25 and 26 are the two sides of the border at a Luck of 0.
  for (auto [roll, escapes] : {std::pair{25, false}, {26, true}}) {
    BattleWorld w;
    w.dm.PlayerStat->Luck = 0;  // 20 > 2 × 4
    w.Meet(1);
    w.dice.Ints({roll});
    ASSERT_TRUE(w.Click("Encounter/Escape"));
    ASSERT_TRUE(w.ClickDialog());
    EXPECT_EQ(w.bm->isBattle, !escapes) << roll;
    if (!escapes) {  // the fight begins
      w.dice.Ints({40, 10});
      w.world.Advance(1.6);
      EXPECT_TRUE(w.bm->_isPlayerTurn);
    }
    EXPECT_EQ(w.dm.PlayerStat->Karma, 0);
  }
}

TEST(Escape, FromABossAlwaysAndCountsItsKill) {
  BattleWorld w;
  w.Zone("1").killCount = 100;
  w.Meet(1);
  ASSERT_TRUE(w.bm->isBoss());
  ASSERT_TRUE(w.Click("Encounter/Escape"));
  EXPECT_FALSE(w.bm->isBattle);
  EXPECT_FALSE(w.bm->isBoss());
  // The step to 101 matters: at 100 the next encounter would bring the boss again.
  EXPECT_EQ(w.Zone("1").killCount, 101);
}

TEST(Fight, ABossWonCountsTwoKills) {
  BattleWorld w;
  w.Zone("1").killCount = 100;
  w.Meet(1);  // the slime boss: 30 HP, drop certain at 100 (misses only at 100)
  w.bm->EventStart();
  w.dice.Ints({40, 10});
  w.world.Advance(1.6);
  w.dice.Reals({20, 30}).Ints({0}).Ints({99});  // a critical 30
  ASSERT_TRUE(w.Click("Actions/Attack"));
  w.world.Advance(2.1);
  EXPECT_EQ(w.dm.Gold, 2000);
  ASSERT_EQ(w.dm.PlayerInventoryItemClass.size(), 1u);
  EXPECT_EQ(w.dm.PlayerInventoryItemClass[0]->itemCount, 2);
  ASSERT_TRUE(w.ClickDialog());
  EXPECT_EQ(w.Zone("1").killCount, 102);
}

TEST(Fight, AnEventMonsterThatFleesEndsTheEvent) {
  BattleWorld w;
  auto event = std::make_shared<EventClass>();
  event->Id = 54;
  event->conversationYESEventIndex = 55;
  w.dm.EventClasses.push_back(event);
  w.field.playEvent = true;
  // A copy, so the lower spirit stays out of the shared table.
  battle::Monster monster = *w.dm.monsterClass[1];
  monster.Spirit = 5;
  w.bm->REWARD_MONSTER_SETTING(*event, monster);
  w.dice.Ints({40, 10});
  w.world.Advance(1.6);
  w.dice.Reals({15, 30}).Ints({100});  // 15 through: spirit 5 → 0, HP 30
  ASSERT_TRUE(w.Click("Actions/Attack"));
  EXPECT_EQ(w.bm->_battleMonsterStat.monsterSpirit, 0);
  ASSERT_TRUE(w.Click("Notify"));
  // Drawn in the monster's turn: at 0 spirit it flees on this 29. The event is then over, but its
  // follow-up 55 is not started and no kill counts.
  w.dice.Ints({29});
  w.world.Advance(0.6);
  ASSERT_TRUE(w.ClickDialog());
  EXPECT_FALSE(w.bm->rewardBattleEventId);
  EXPECT_FALSE(w.field.playEvent);
  EXPECT_TRUE(w.field.eventsStarted.empty());
  EXPECT_EQ(w.Zone("1").killCount, 0);
}

// The attack and magic relics, when worn, raise the refreshed statistic on their own roll, on
// top of the bought percentage, and say so.
TEST(Fight, AWornRelicRaisesItsStatisticOnItsRoll) {
  // Percentages are taken from the base and added up, not multiplied: 100 + 20 + 30 = 150, where
  // 120 × 1.3 would be 156. The magic relic adds 25 % of 80, so 80 + 20 = 100. With a probability
  // of 50, a roll of 50 still hits and 51 misses.
  struct Case {
    const char* name;
    int relic, probability, ability, percent, roll;
    bool worn;
    int power, magic;  // after the refresh
    const char* toast;  // empty: none
  } cases[] = {
      {"attack relic", 1003, 100, 30, 20, 100, true, 150, 80, "100 30 150"},
      {"magic relic", 1002, 50, 25, 0, 50, true, 100, 100, "80 25 100"},
      {"magic relic misses", 1002, 50, 25, 0, 51, true, 100, 80, ""},
      {"not worn: no roll", 1003, 100, 30, 20, 0, false, 120, 80, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleWorld w;
    w.dm.LocalizingDictionary["65368"] = "{0} {1} {2}";
    w.dm.LocalizingDictionary["65367"] = "{0} {1} {2}";
    w.dm.PlayerStat->Power = 100;
    w.dm.PlayerStat->MagicAttack = 80;
    w.dm._BonusAtkPercent = c.percent;
    auto relic = std::make_shared<ServerBaseItemClass>();
    relic->Id = c.relic;
    relic->name = "Relic";
    relic->_isEquip = c.worn;
    relic->serverSpecialItem = std::make_shared<ServerSpecialItem>();
    relic->serverSpecialItem->Probability = c.probability;
    relic->serverSpecialItem->Ability = c.ability;
    w.dm.PlayerInventoryItemClass.push_back(relic);
    // A roll is queued just for a worn relic; the empty queue below then proves that it was drawn.
    if (c.worn) w.dice.Ints({c.roll});
    w.bm->RefreshBattlePlayerStat();
    EXPECT_TRUE(w.dice.Empty());
    EXPECT_EQ(w.bm->_battlePlayerStat.playerStat.Power, c.power);
    EXPECT_EQ(w.bm->_battlePlayerStat.playerStat.MagicAttack, c.magic);
    std::string toast;
    for (AutoHidePopUp* t : pf::FindAll<AutoHidePopUp>())
      if (t->context) toast = t->context->text();
    EXPECT_EQ(toast, c.toast);
  }
}

}  // namespace
