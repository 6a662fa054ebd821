/*
 * Drives the battle rule functions one at a time with fixed inputs and checks the exact number or
 * yes/no that comes back, usually from a table of cases sitting on both sides of a limit. Where a
 * rule rolls, a ScriptedDice is loaded with the rolls it will hand out, so the outcome is fixed.
 * The `drawn` count and Empty() then show how many rolls the rule took, which matters as much as
 * the result: one draw more or less would shift the rolls that follow.
 */
#include <gtest/gtest.h>

#include "adventure/BattleRules.h"
#include "adventure/support/ScriptedDice.h"

using namespace battle;

// The wanted values fit ten percent a year with the fraction dropped: 45 * 1.3 = 58.5 gives 58,
// and 7 * 1.5 = 10.5 gives 10. The row 100 to 130 catches a product that lands just under 130 and
// truncates to 129.
TEST(BattleRules, YearScalingTruncatesInDoublePrecision) {
  struct Case {
    int years, hp, want;
  } cases[] = {{0, 45, 45}, {3, 45, 58}, {3, 100, 130}, {3, 0, 0}, {5, 7, 10}};
  for (const Case& c : cases) {
    Monster m;
    // One starting value for all seven stats lets a single wanted number check them all.
    m.HP = m.MP = m.Atk = m.MagicAtk = m.Armor = m.MagicArmor = m.Spirit = c.hp;
    m.DropGold = 50;
    ScaleByYear(m, c.years);
    for (int v : {m.HP, m.MP, m.Atk, m.MagicAtk, m.Armor, m.MagicArmor, m.Spirit}) EXPECT_EQ(v, c.want) << c.years;
    EXPECT_EQ(m.DropGold, 50);
  }
}

TEST(BattleRules, BossTriplesAndDoublesItsDropsAtCertainty) {
  Monster m;
  m.HP = 40;
  m.Atk = 12;
  m.MagicAtk = 5;
  m.DropGold = 3;
  m.RewardItems->push_back({7, 1, 20});
  // The drops hang off a pointer, so the boss needs a list of its own; doubling counts in a shared
  // list would also change the monster it was made from.
  auto boss = MakeBoss(m);
  EXPECT_EQ(boss->HP, 120);
  EXPECT_EQ(boss->Atk, 36);
  EXPECT_EQ(boss->MagicAtk, 15);
  EXPECT_EQ(boss->DropGold, 300);
  ASSERT_EQ(boss->RewardItems->size(), 1u);
  EXPECT_EQ((*boss->RewardItems)[0].Count, 2);
  EXPECT_EQ((*boss->RewardItems)[0].Probability, 100);
  EXPECT_EQ((*m.RewardItems)[0].Probability, 20);  // the table's record is untouched
  // A boss is due at whole hundreds of kills, and zero kills, though divisible by 100, does not
  // count.
  for (auto [kills, boss] : {std::pair{0, false}, {99, false}, {100, true}, {101, false}, {200, true}, {300, true}})
    EXPECT_EQ(IsBossCount(kills), boss) << kills;
}

// The roll hides her at 29 and no longer at 30. `hide` does not move that limit (with 50, a roll
// of 49 still fails); it narrows the range drawn from, so low rolls become likelier.
TEST(BattleRules, HidingRoll) {
  struct Case {
    int hide, roll;
    bool hidden;
  } cases[] = {{0, 29, true}, {0, 30, false}, {0, 99, false}, {50, 29, true}, {50, 49, false}, {70, 29, true}};
  for (const Case& c : cases) {
    ScriptedDice dice;
    dice.Ints({c.roll});
    EXPECT_EQ(HiddenFromMonsters(dice, c.hide), c.hidden) << c.hide << " " << c.roll;
  }
  for (int hide : {99, 100, 150}) {  // no range left to draw from: always hidden, no draw
    ScriptedDice dice;
    EXPECT_TRUE(HiddenFromMonsters(dice, hide));
    EXPECT_EQ(dice.drawn, 0);
  }
}

// The last row separates the terms: without strength and intelligence, 41 health gives 41 hp and
// 30 faith gives 15 mp. In the second row 24 strength adds 4 hp to the 100 from health.
TEST(BattleRules, Maxima) {
  struct Case {
    int health, strength, intel, faith, hp, mp;
  } cases[] = {{5, 20, 10, 3, 10, 10}, {100, 24, 100, 40, 104, 90}, {41, 0, 0, 30, 41, 15}};
  for (const Case& c : cases) {
    Stats s;
    s.Health = c.health;
    s.Strength = c.strength;
    s.Int = c.intel;
    s.Faith = c.faith;
    Maxima m = PlayerMaxima(s);
    EXPECT_EQ(m.hp, c.hp);
    EXPECT_EQ(m.mp, c.mp);
  }
  // 41 raised by half is 61.5, cut to 61.
  EXPECT_EQ(RaiseByPercent(41, 50), 61);
  EXPECT_EQ(RaiseByPercent(100, 20), 120);
  EXPECT_EQ(RaiseByPercent(41, 0), 41);
}

// Critical means k at or below a tenth of warriorE: 500 allows k up to 50, 1000 up to 100. Both
// damage rolls are consumed whichever one is used, as Empty() confirms, and the chosen one is
// truncated, 17.5 to 17.
TEST(BattleRules, AttackDrawsNormalCriticalThenTheRoll) {
  struct Case {
    float normal, critical;
    int k, warriorE, damage;
    bool isCritical;
  } cases[] = {
      {10.9f, 17.5f, 1, 0, 10, false},   // Warrior_E 0: only k = 0 is critical
      {10.9f, 17.5f, 0, 0, 17, true},    //
      {10.9f, 17.5f, 50, 500, 17, true},  // 50 >= 50
      {10.9f, 17.5f, 51, 500, 10, false},
      {10.9f, 17.5f, 100, 1000, 17, true},
  };
  for (const Case& c : cases) {
    ScriptedDice dice;
    dice.Reals({c.normal, c.critical}).Ints({c.k});
    Attack a = PlayerAttack(dice, 10, c.warriorE);
    EXPECT_EQ(a.damage, c.damage);
    EXPECT_EQ(a.critical, c.isCritical);
    EXPECT_TRUE(dice.Empty());
  }
}

// A pool larger than half the damage pays that half and lets the other half through, each
// truncated: 11 against 21 leaves 1 and passes 10. A pool no larger than half is emptied and the
// rest passes: 10 against 21 passes 11. A hit of 1 halves to 0.
TEST(BattleRules, ArmourPool) {
  struct Case {
    int pool, damage, poolAfter, through;
  } cases[] = {{10, 21, 0, 11}, {11, 21, 1, 10}, {1, 1, 1, 0}, {0, 5, 0, 5}, {3, 4, 1, 2}, {2, 4, 0, 2}};
  for (const Case& c : cases) {
    // ThroughPool lowers the pool through its argument, so it gets a copy and the case keeps its
    // starting value for the message.
    int pool = c.pool;
    EXPECT_EQ(ThroughPool(pool, c.damage), c.through) << c.pool << " " << c.damage;
    EXPECT_EQ(pool, c.poolAfter);
  }
}

TEST(BattleRules, HealCostAndGates) {
  Stats s;
  s.MagicDefense = 4;
  s.Magical_E = 6;
  EXPECT_EQ(HealAmount(s), 20);
  s.MagicDefense = 0;
  EXPECT_EQ(HealAmount(s), 12);
  // The cost keeps its fraction: its whole part is 9, yet 9 points cannot pay it and 10 can.
  EXPECT_EQ(static_cast<int>(HealCost(33)), 9);
  EXPECT_FALSE(CanHeal(33, 9));
  EXPECT_TRUE(CanHeal(33, 10));
  EXPECT_FALSE(CanCastMagic(9));
  EXPECT_TRUE(CanCastMagic(10));
  EXPECT_EQ(PercentOf(15, 50), 7);
}

// Magic needs 30 MP before anything else is weighed. With enough, stronger magic is chosen
// outright, and equal attacks are settled by a roll below 60.
TEST(BattleRules, MonsterChoosesItsAttack) {
  Monster mage;
  mage.Atk = 5;
  mage.MagicAtk = 10;
  mage.MP = 30;
  ScriptedDice none;
  EXPECT_TRUE(MonsterCastsMagic(none, mage));  // no draw when magic is stronger
  mage.MP = 29;
  EXPECT_FALSE(MonsterCastsMagic(none, mage));
  EXPECT_EQ(none.drawn, 0);
  Monster brute;
  brute.Atk = 10;
  brute.MagicAtk = 10;
  brute.MP = 30;
  for (auto [roll, magic] : {std::pair{59, true}, {60, false}, {1, true}}) {
    ScriptedDice dice;
    dice.Ints({roll});
    EXPECT_EQ(MonsterCastsMagic(dice, brute), magic) << roll;
  }
  ScriptedDice dice;
  dice.Reals({12.49f});
  EXPECT_EQ(MonsterHit(dice, 10), 12);
}

// The sister's roll comes first in the script and must be strictly higher, so a tie gives the
// monster the first turn.
TEST(BattleRules, FirstTurnAndFlight) {
  for (auto [p, m, sister] : {std::tuple{10, 9, true}, {9, 9, false}, {0, 44, false}, {54, 44, true}}) {
    ScriptedDice dice;
    dice.Ints({p, m});
    EXPECT_EQ(SisterFirst(dice), sister);
  }
  ScriptedDice noDraw;
  // A second argument of 1 rules out flight before any draw; with 0 a roll below 30 flees.
  EXPECT_FALSE(MonsterFlees(noDraw, 1));
  EXPECT_EQ(noDraw.drawn, 0);
  for (auto [roll, flees] : {std::pair{29, true}, {30, false}}) {
    ScriptedDice dice;
    dice.Ints({roll});
    EXPECT_EQ(MonsterFlees(dice, 0), flees);
  }
}

// Luck counts a tenth of a percent per point and is applied first; the other two percentages are
// added together, then applied. The first row shows it: 100 * 1.05 * 1.30 = 136.5, cut to 136,
// where adding all three would give 135.
TEST(BattleRules, Gold) {
  struct Case {
    int gold, luck, adventure, buff, want;
  } cases[] = {{100, 50, 10, 20, 136}, {100, 30, 0, 20, 123}, {3, 0, 50, 0, 4}, {37, 120, 0, 0, 41}, {0, 500, 10, 10, 0}};
  for (const Case& c : cases) EXPECT_EQ(GoldReward(c.gold, c.luck, c.adventure, c.buff), c.want) << c.gold;
}

// An item drops when its roll is below chance plus bonus, and items without any chance use up no
// roll.
TEST(BattleRules, Drops) {
  const std::vector<Drop> drops{{1, 1, 0}, {2, 3, 100}, {3, 1, 90}};
  {
    // Chance 0 draws nothing; 100 misses at 100; 90 with a bonus of 20 drops at 100.
    ScriptedDice dice;
    dice.Ints({100, 100});
    auto got = RollDrops(dice, drops, 0);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(dice.drawn, 2);
  }
  {
    ScriptedDice dice;
    dice.Ints({100, 100, 100});
    auto got = RollDrops(dice, drops, 20);
    ASSERT_EQ(got.size(), 2u);  // 100+20 and 90+20; the first now 20 draws and misses
    EXPECT_EQ(got[0].itemId, 2);
    EXPECT_EQ(got[1].itemId, 3);
  }
  {
    // The highest rolls that still drop: 99 under 100 and 89 under 90.
    ScriptedDice dice;
    dice.Ints({99, 89});
    auto got = RollDrops(dice, drops, 0);
    EXPECT_EQ(got.size(), 2u);
  }
  ScriptedDice dice;
  dice.Ints({9, 10});
  EXPECT_TRUE(EventDropFalls(dice, 10));
  EXPECT_FALSE(EventDropFalls(dice, 10));
}

// The roll must exceed 25 when power plus luck is over 40, and 70 otherwise. The bonus is taken
// off that limit, so 20 turns 25 into 5 and 70 into 50.
TEST(BattleRules, EscapeBothSidesOfTheThresholds) {
  struct Case {
    int power, luck, bonus, roll;
    bool escapes;
  } cases[] = {
      {30, 11, 0, 25, false}, {30, 11, 0, 26, true},   // 41 > 40
      {30, 10, 0, 70, false}, {30, 10, 0, 71, true},   // 40 is not greater
      {30, 11, 20, 5, false}, {30, 11, 20, 6, true},   //
      {30, 10, 20, 50, false}, {30, 10, 20, 51, true},
  };
  for (const Case& c : cases) {
    ScriptedDice dice;
    dice.Ints({c.roll});
    EXPECT_EQ(EscapeSucceeds(dice, c.power, c.luck, 20, c.bonus), c.escapes) << c.luck << " " << c.roll;
  }
}

// Both ends of a creature's range count. The two ranges stop at 90, so a roll of 91 meets nobody.
TEST(BattleRules, CreatureForRoll) {
  Creature a{1, "1", true, 60, 1, 60}, b{2, "1", true, 30, 61, 90};
  const Creature* list[] = {&a, &b};
  EXPECT_EQ(CreatureForRoll(list, 1), &a);
  EXPECT_EQ(CreatureForRoll(list, 61), &b);
  EXPECT_EQ(CreatureForRoll(list, 91), nullptr);
  // Positions are compared without tolerance: a step of 0.001 is already another spot.
  EXPECT_TRUE(SameSpot({1, 2, 0}, {1, 2, 0}));
  EXPECT_FALSE(SameSpot({1, 2, 0}, {1.001f, 2, 0}));
}
