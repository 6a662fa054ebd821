// The fighting tournament's rules: the entrants' scaling, the draw, one attack, what carries
// from duel to duel, and a duel that nobody's hits can end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "platform/Log.h"
#include "support/FightDice.h"
#include "support/GameWorld.h"
#include "town/Festival_Fight.h"

namespace {

using Fight = Festival_Fight;
using tavix::test::FightDice;

// Most tests here drive the panel by hand: they script the dice, set up a duel, call one step and
// stop the coroutines before the next step can run.
struct Tournament : ::testing::Test {
  tavix::test::GameWorld world;
  DataManager* dm = world.dm;
  FightDice dice;
  Fight* fight = nullptr;

  // The panel gets the scripted dice before it is activated, so draws from activation on go
  // through the script and its log.
  void SetUp() override {
    dm->MaxAbilityCount = 2000;
    dm->SisterName = "Mina";
    dm->Age = 14;
    tavix::test::AddTournamentRows(*dm);
    fight = &Fight::Build(*world.canvas);
    fight->dice = &dice;
    fight->gameObject().SetActive(true);
  }

  // An entrant with these statistics and its pools from them.
  static Fight::Entrant Entrant(std::string id, int health, int power, int magic, int armor, int magicDefense,
                                int mp = 0) {
    // The sister is marked by isMe and keeps NpcId empty; the other entrants carry their id. With
    // no Strength, Int or Faith given, HP equals health and Spirit is three times that, so 1000
    // gives 1000 and 3000.
    auto e = std::make_shared<Fight::NpcData>();
    if (id == "me") e->isMe = true;
    else e->NpcId = id;
    e->NpcName = id;
    e->NpcStat = std::make_shared<DataManager::PlayerStatClass>();
    e->NpcStat->Health = health;
    e->NpcStat->Power = power;
    e->NpcStat->MagicAttack = magic;
    e->NpcStat->Armor = armor;
    e->NpcStat->MagicDefense = magicDefense;
    Fight::SetPools(*e);
    // MP is written after SetPools so that the test's value is the one that stays.
    e->MP = e->MaxMP = mp;
    return e;
  }
  // A duel set up without its countdown running on.
  void Duel(const Fight::Entrant& left, const Fight::Entrant& right) {
    // Setting up the display also starts the countdown towards the first attack. Stopping it
    // leaves the duel standing still until the test calls a step itself.
    fight->SetBattleDisplayStat(left, right);
    fight->StopAllCoroutines();
  }
  // These are the copies on display, not the entrants handed to Duel. HP lost here does not reach
  // the entrant, but NpcStat is shared with it, so a change to Armor does.
  Fight::NpcData& Left() { return *fight->_BattleDisplayClasses[0].NpcData; }
  Fight::NpcData& Right() { return *fight->_BattleDisplayClasses[1].NpcData; }
};

TEST_F(Tournament, AnEntrantIsScaledInSinglePrecisionWithHalvesToEvenAndItsKindBonusComesAfterItsPools) {
  // round(v × r) with the product in single precision: 5 × 0.7f is 3.5 there, and goes to 4.
  EXPECT_EQ(Fight::Scaled(5, 0.7f), 4);
  // Rounding halves up would give 11 here, so this line pins the rule for halves.
  EXPECT_EQ(Fight::Scaled(15, 0.7f), 10);  // 10.5 to the even 10
  EXPECT_EQ(Fight::Scaled(100, 0.6f), 60);

  auto& s = *dm->PlayerStat;
  s.Health = 100;
  s.Strength = 9;  // trunc(1.8) = 1
  s.Int = 10;      // trunc(7)
  s.Faith = 3;     // trunc(1.5) = 1
  s.Power = 50;
  s.TestType_1 = 5;
  // HP is Health plus a fifth of Strength, 100 + 1. Spirit is three times HP, 303. MP adds 0.7 of
  // Int and half of Faith, each truncated by itself: 7 + 1 = 8.
  auto sister = fight->MakeSister();
  EXPECT_EQ(sister->HP, 101);
  EXPECT_EQ(sister->MaxHP, 101);
  EXPECT_EQ(sister->Spirit, 303);
  EXPECT_EQ(sister->MP, 8);
  EXPECT_EQ(sister->NpcStat->Power, 50) << "the sister fights unscaled";

  // The draw r is a percentage added on top of the value, not a factor: Boss at 120 turns Power 50
  // into 50 + 60 = 110 and TestType_1 5 into 5 + 6 = 11.
  struct Case {
    Fight::NpcType type;
    int r;
    int power, armor, testType, spirit;
  };
  // From the sister's statistics at r 1 (kind bonus only): Power 50, Armor 0, TestType_1 5, Spirit 303.
  const Case cases[] = {
      {Fight::NpcType::AddAtk, 100, 100, 0, 5, 303},
      {Fight::NpcType::AddAtk, 149, 124, 0, 5, 303},  // 50 + 74.5 truncated
      {Fight::NpcType::Boss, 120, 110, 0, 11, 303},   // every field, TestType_1 too
      {Fight::NpcType::AddSpirit, 100, 50, 0, 5, 606},
      {Fight::NpcType::Normal, 0, 50, 0, 5, 303},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Each case starts from a new sister, because the bonus is written into her statistics.
    // Reusing one would compound them: Power would already be 100 after the first case.
    auto e = fight->MakeSister();
    e->npcType = c.type;
    // Every integer range gets the same answer here, so the case does not depend on which range
    // its kind draws from.
    dice.byRange = [&c](int, int) { return std::optional<int>(c.r); };
    fight->NpcTypeAddStat(*e);
    EXPECT_EQ(e->NpcStat->Power, c.power);
    EXPECT_EQ(e->NpcStat->Armor, c.armor);
    EXPECT_EQ(e->NpcStat->TestType_1, c.testType);
    EXPECT_EQ(e->NpcStat->Health, c.type == Fight::NpcType::Boss ? 220 : 100);
    EXPECT_EQ(e->Spirit, c.spirit);
    EXPECT_EQ(e->HP, 101) << "no bonus on HP";
    EXPECT_EQ(e->MP, 8) << "no bonus on MP";
  }
  // The function refers to the loop's case, which is gone by now, and it would also answer the
  // pool's draws below.
  dice.byRange = nullptr;

  // The pool: each of the 31 fields scaled with its own draw, then the pools, then AddAtk.
  ASSERT_TRUE(fight->BattleDataSetting());
  ASSERT_EQ(fight->_npcDataLists.size(), 65u);
  // Each draw lies between 0.6 and 0.8, so the middle gives 0.7. One answer is queued for each
  // field of each entrant, 2015 in all; one too few would let the engine's random value into the
  // last field.
  for (int i = 0; i < 65 * 31; ++i) dice.fractions.push_back(0.5f);  // r = 0.7 for every field
  // One answer per entrant is enough even if all 65 were AddAtk. The answer 100 doubles Power.
  dice.ints[{100, 149}] = std::deque<int>(65, 100);
  fight->BattleDataStatSetting();
  const Fight::NpcData& first = *fight->_npcDataLists.front();
  EXPECT_EQ(first.NpcName, "Fighter 0");
  EXPECT_EQ(first.npcType, Fight::NpcType::AddAtk);
  EXPECT_EQ(first.NpcStat->Health, 70);
  EXPECT_EQ(first.NpcStat->Strength, 6);  // 6.3
  EXPECT_EQ(first.NpcStat->TestType_1, 4);  // 3.5 in single precision, to the even 4
  EXPECT_EQ(first.HP, 71);                 // 70 + trunc(1.2)
  EXPECT_EQ(first.Spirit, 213);
  EXPECT_EQ(first.NpcStat->Power, 70);     // 35, doubled by the bonus
  // The log runs from the start of the test, so this also shows that nothing before the scaling
  // drew a real number.
  EXPECT_EQ(dice.realRanges.front(), std::make_pair(0.6f, 0.8f));
  EXPECT_EQ(dm->PlayerStat->Power, 50) << "the game state is untouched";
}

// Neighbours in a round's list fight each other: positions 0 and 1 are the first duel, 6 and 7 the
// fourth. The dice are left to the engine here, so the checks hold for whatever order is drawn.
TEST_F(Tournament, TheSisterIsTheEighthOfRoundZeroAndLaterRoundsComeFromItsSurvivors) {
  dm->PlayerStat->Health = 80;
  dm->PlayerStat->Power = 40;
  ASSERT_TRUE(fight->BattleDataSetting());
  fight->BattleDataStatSetting();
  ASSERT_TRUE(fight->Shurple(0));
  const auto& round0 = fight->_battleMatchDictionary[0];
  ASSERT_EQ(round0.size(), 8u);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(round0[i]->isMe);
  const Fight::NpcData& sister = *round0[7];
  EXPECT_TRUE(sister.isMe) << "the right-hand entrant of the fourth duel";
  EXPECT_EQ(sister.NpcName, "Mina");
  EXPECT_EQ(sister.npcType, Fight::NpcType::Normal);
  EXPECT_FALSE(sister.NpcId);
  EXPECT_EQ(sister.NpcStat->Power, 40);
  EXPECT_EQ(sister.HP, 80);
  // The 65 from the rows and the sister.
  EXPECT_EQ(fight->_npcDataLists.size(), 66u);

  // Positions 0, 3, 5 and 6 win.
  for (int i : {1, 2, 4, 7}) fight->RecordResult(round0[i ^ 1], round0[i]);
  EXPECT_TRUE(sister.isDie);
  ASSERT_TRUE(fight->Shurple(1));
  const auto& round1 = fight->_battleMatchDictionary[1];
  ASSERT_EQ(round1.size(), 4u);
  // Only membership is checked, since the survivors may be drawn in another order than they had in
  // the round before.
  for (const auto& e : round1) {
    EXPECT_FALSE(e->isDie);
    EXPECT_NE(std::find(round0.begin(), round0.end(), e), round0.end());
  }
  fight->RecordResult(round1[0], round1[1]);
  fight->RecordResult(round1[2], round1[3]);
  ASSERT_TRUE(fight->Shurple(2));
  const auto& round2 = fight->_battleMatchDictionary[2];
  ASSERT_EQ(round2.size(), 2u);
  for (const auto& e : round2) EXPECT_TRUE(e == round1[0] || e == round1[2]);
}

// The left opens only when its draw from 0 to 54 is above the right's from 0 to 44, so a tie goes
// to the right. Magic costs 30 MP. With enough MP it is used outright when it is the stronger
// attack, and otherwise on a draw below 60.
TEST_F(Tournament, AnAttackFollowsItsOpenerKindDamageAndPoolRules) {
  struct Case {
    const char* what;
    int a, b;              // opener draws
    bool sisterRight;
    int power, magic, mp;  // the hitter's
    // Left empty where the choice should not depend on the roll; a draw made all the same would be
    // answered by the engine.
    std::optional<int> roll;
    const char* given;     // the sister's own choice
    float fraction;        // the damage draw within [0.75, 1.25] × strength
    int armor, magicDefense;
    // expected
    bool leftHits, buttons;
    bool magicUsed;
    int taken, poolAfter, mpAfter;
  };
  // With d the damage and h its half in whole numbers, the pool absorbs h if something is left of
  // it afterwards. For d 100, pool 51 becomes 1 and 50 is taken; pool 50 is emptied and 100 − 50 =
  // 50 is taken; without a pool the full 100 is taken. For d 1, h is 0, so neither pool nor HP
  // changes.
  const Case cases[] = {
      {"(10, 9): the left opens", 10, 9, false, 100, 0, 0, 59, "", 0.5f, 0, 0, true, false, false, 100, 0, 0},
      {"(10, 10): the right opens", 10, 10, false, 100, 0, 0, 60, "", 0.5f, 0, 0, false, false, false, 100, 0, 0},
      {"(10, 10) with the sister right: her buttons", 10, 10, true, 100, 0, 0, {}, "", 0.5f, 0, 0, false, true, false, 0, 0, 0},
      {"magic stronger, MP 30", 10, 9, false, 10, 100, 30, {}, "", 0.5f, 0, 0, true, false, true, 100, 0, 0},
      {"magic stronger, MP 29", 10, 9, false, 10, 100, 29, {}, "", 0.5f, 0, 0, true, false, false, 10, 0, 29},
      {"draw 59 with MP", 10, 9, false, 100, 100, 30, 59, "", 0.5f, 0, 0, true, false, true, 100, 0, 0},
      {"draw 60 with MP", 10, 9, false, 100, 100, 30, 60, "", 0.5f, 0, 0, true, false, false, 100, 0, 30},
      {"the low end of the damage", 10, 9, false, 100, 0, 0, 60, "", 0.0f, 0, 0, true, false, false, 75, 0, 0},
      {"the high end of the damage", 10, 9, false, 101, 0, 0, 60, "", 1.0f, 0, 0, true, false, false, 126, 0, 0},
      {"pool − h > 0: half goes to the pool", 10, 9, false, 100, 0, 0, 60, "", 0.5f, 51, 0, true, false, false, 50, 1, 0},
      {"pool = h: emptied, d − pool taken", 10, 9, false, 100, 0, 0, 60, "", 0.5f, 50, 0, true, false, false, 50, 0, 0},
      {"d 1 against a pool takes nothing", 10, 9, false, 1, 0, 0, 60, "", 0.5f, 5, 0, true, false, false, 0, 5, 0},
      {"magic hits MagicDefense", 10, 9, false, 10, 100, 30, {}, "", 0.5f, 70, 51, true, false, true, 50, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sides get the same Power, magic and MP, so the expected damage is the same whichever of
    // them opens.
    auto hitter = Entrant(c.sisterRight ? "me" : "L", 1000, c.power, c.magic, 0, 0, c.mp);
    auto other = Entrant("R", 1000, c.power, c.magic, c.armor, c.magicDefense, c.mp);
    // The left hits the right: the right carries the pools; with the right opening, its own
    // copy of the left's pools (none) take the hit.
    Duel(c.sisterRight ? other : hitter, c.sisterRight ? hitter : other);
    dice.ints[{0, 54}] = {c.a};
    dice.ints[{0, 44}] = {c.b};
    if (c.roll) dice.ints[{1, 100}] = {*c.roll};
    dice.fractions = {c.fraction};
    fight->BATTLE_START();
    // The first attack has already been applied when BATTLE_START returns. Stopping here keeps the
    // reply from changing the numbers before they are checked.
    fight->StopAllCoroutines();
    EXPECT_EQ(fight->PlayerControlPhysicalBtn->gameObject().activeSelf(), c.buttons);
    // On the sister's turn the duel waits for a button, so nobody has lost anything yet.
    if (c.buttons) {
      EXPECT_EQ(Left().HP, 1000);
      EXPECT_EQ(Right().HP, 1000);
      continue;
    }
    Fight::NpcData& target = c.leftHits ? Right() : Left();
    Fight::NpcData& attacker = c.leftHits ? Left() : Right();
    EXPECT_EQ(target.HP, 1000 - c.taken);
    // Fighting spirit falls by the same amount as HP, after the pool has taken its share.
    EXPECT_EQ(target.Spirit, 3000 - c.taken);
    // Only the right-hand entrant was given pools, so there is nothing to compare when the left is
    // hit.
    if (c.leftHits) {
      EXPECT_EQ(c.magicUsed ? target.NpcStat->MagicDefense : target.NpcStat->Armor, c.poolAfter);
    }
    EXPECT_EQ(attacker.MP, c.mpAfter);
    // An answer left undrawn in this case must not be taken by the next one.
    dice.ints.clear();
  }

  // Her own choice wins: magic with 0 MP goes on to −30.
  auto sister = Entrant("me", 1000, 100, 10, 0, 0, 0);
  // Her Power is the stronger and the scripted roll is 80, so both would point to a physical
  // attack. The 10 lost on the left therefore comes from her MagicAttack and shows that her choice
  // was followed.
  Duel(Entrant("L", 1000, 10, 0, 0, 0), sister);
  dice.fractions = {0.5f};
  dice.ints[{1, 100}] = {80};
  fight->PlayerAttack(Fight::kMagic);
  fight->StopAllCoroutines();
  EXPECT_EQ(Right().MP, -30);
  EXPECT_EQ(Left().HP, 1000 - 10);
}

TEST_F(Tournament, ALostSpiritEndsTheDuelWithItsOwnLineAndTheWinnerGoesOn) {
  auto left = Entrant("L", 500, 100, 0, 0, 0);
  auto right = Entrant("R", 500, 10, 0, 0, 0);
  // SetPools had given 1500. The value is lowered before Duel so that the displayed copy starts
  // with it.
  right->Spirit = 80;  // a fighting spirit below its HP
  // The pool, the round and the grade are filled in by hand, so the result can be recorded without
  // a draw.
  fight->_npcDataLists = {left, right};
  fight->_battleMatchDictionary[0] = {left, right};
  fight->_NowGrade = 0;
  Duel(left, right);
  fight->FightBattle(0);
  dice.fractions = {0.5f};
  dice.ints[{1, 100}] = {60};
  fight->MONSTER_ATTACK(Fight::attacker::Player_1);
  // The hit of 100 exceeds the 80 left, and Spirit stops at 0 instead of going to −20. By HP alone
  // the right would still have 400, so its HP of 0 comes from the lost spirit.
  EXPECT_EQ(Right().Spirit, 0);
  EXPECT_EQ(Right().HP, 0);
  world.Advance(0.2);
  // The result lands on the entrants themselves, which is what the draw for a later round reads.
  EXPECT_TRUE(right->isDie);
  EXPECT_FALSE(left->isDie);
  EXPECT_TRUE(fight->_BattleVsClasses[0].victoryStartImage->gameObject().activeSelf());
  EXPECT_EQ(fight->_BattleVsClasses[1].victoryNameBarImage->color.r, 0);
  EXPECT_EQ(fight->FightStatusText->text(), "R의 <전의상실> 패배!\r\nL의 승리입니다!");
}

TEST_F(Tournament, LostArmourStaysLostInTheNextDuelWhileHpIsFullAgain) {
  auto a = Entrant("A", 1000, 100, 0, 0, 0);
  auto b = Entrant("B", 1000, 100, 0, 60, 0);
  Duel(a, b);
  dice.fractions = {0.5f};
  dice.ints[{1, 100}] = {60};
  fight->MONSTER_ATTACK(Fight::attacker::Player_1);
  fight->StopAllCoroutines();
  // The hit is 100 and its half is 50, so 60 − 50 leaves 10 in the pool and HP pays 50.
  EXPECT_EQ(Right().NpcStat->Armor, 10);
  EXPECT_EQ(Right().HP, 950);
  EXPECT_EQ(b->NpcStat->Armor, 10) << "the clone shares the entrant's statistics";
  EXPECT_EQ(b->HP, 1000);

  // The second duel makes a new copy of b, whose own HP and Spirit were not touched, while the
  // statistics still hold the Armor of 10.
  Duel(b, Entrant("C", 1000, 100, 0, 0, 0));
  EXPECT_EQ(Left().NpcStat->Armor, 10);
  EXPECT_EQ(Left().HP, 1000);
  EXPECT_EQ(Left().Spirit, 3000);
}

// The duel is cut off after 100 attacks and the entrant with more HP left wins.
TEST_F(Tournament, ADuelWhoseHitsChangeNoHpEndsAfterAHundredAttacksOnHp) {
  struct Case {
    int leftHealth, rightHealth;
    int leftPower, rightPower, rightArmor;
    bool leftWins;
  };
  // Nothing dealt at all; 1 against a pool; a tie goes to the left.
  const Case cases[] = {{300, 200, 0, 0, 0, true}, {100, 200, 0, 1, 0, false}, {100, 100, 1, 0, 5, true}};
  // The dice stay unscripted: an attack of strength 0 or 1 has a half of 0 against a pool,
  // whatever the engine draws.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftHealth * 1000 + c.rightHealth);
    std::vector<std::string> warnings;
    auto previous = pf::debuglog::SetSink([&](pf::LogLevel level, std::string_view m) {
      if (level == pf::LogLevel::Warning) warnings.emplace_back(m);
    });
    // The left has Armor 5 in each case, which is what absorbs the right's attack of 1 in the
    // second.
    auto left = Entrant("L", c.leftHealth, c.leftPower, 0, 5, 0);
    auto right = Entrant("R", c.rightHealth, c.rightPower, 0, c.rightArmor, 0);
    fight->_npcDataLists = {left, right};
    fight->_battleMatchDictionary.clear();
    fight->_battleMatchDictionary[2] = {left, right};
    fight->_NowGrade = 2;
    fight->_NowRound = 0;
    // Called directly and not through Duel, because here the countdown and the turns have to run
    // by themselves.
    fight->SetBattleDisplayStat(left, right);
    const bool ended = world.RunUntil([&] { return left->isDie || right->isDie; }, 60);
    // The sink refers to this round's warnings, so the earlier one is put back before an ASSERT
    // can leave the test.
    pf::debuglog::SetSink(std::move(previous));
    ASSERT_TRUE(ended) << "the duel never ends";
    EXPECT_EQ(right->isDie, c.leftWins);
    EXPECT_EQ(left->isDie, !c.leftWins);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("100 attacks"), std::string::npos);
    // The same panel serves the next case, so whatever follows the decided duel is stopped first.
    fight->StopAllCoroutines();
  }
}

TEST_F(Tournament, AMissingNpcRowEndsTheSetUpInTheCommonDialogWhoseOkClosesThePanel) {
  // Removing the row moves the later ones up, so position 40 now holds row 41. The error still
  // names 40, which shows that rows are looked up by id.
  dm->NpcClasses.erase(dm->NpcClasses.begin() + 40);
  std::vector<std::string> errors;
  auto previous = pf::debuglog::SetSink([&](pf::LogLevel level, std::string_view m) {
    if (level == pf::LogLevel::Error) errors.emplace_back(m);
  });
  fight->FirstSetting();
  pf::debuglog::SetSink(std::move(previous));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("\"40\""), std::string::npos);
  EXPECT_TRUE(fight->_npcDataLists.empty());
  EXPECT_EQ(fight->FightStatusText->color.a, 1) << "no status line left blinking";
  // The dialog is looked for after a frame has run, and its OK gets two more to take effect.
  world.Frames(1);
  ASSERT_TRUE(world.Find("Canvas/AndroidCommonPopup"));
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  world.Frames(2);
  EXPECT_FALSE(fight->gameObject().activeSelf());
}

}  // namespace
