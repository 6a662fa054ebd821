/*
 * Computes encounters, hits, heals, drops, gold and escapes from the records and numbers passed
 * in, keeping no state between calls. ScaleByYear and ThroughPool write their results back into
 * their arguments. The number and order of draws are part of the behaviour: an early return that
 * skips a draw shifts every later roll of a scripted fight. Results are cut to whole numbers, so
 * regrouping a formula or swapping float and double can move one by a point.
 */
#include "adventure/BattleRules.h"

#include "platform/Services.h"

int EngineDice::Int(int lo, int hi) { return random_.RangeInclusive(lo, hi); }
float EngineDice::Real(float lo, float hi) { return random_.Range(lo, hi); }

namespace battle {

namespace {
// Truncates after adding: 55 three years on is 55 + 16.5, so 71.
int ScaledByYear(int x, double f) { return static_cast<int>(x + f * x); }
}  // namespace

void ScaleByYear(Monster& m, int yearsSince1226) {
  const double f = yearsSince1226 * 0.1;
  for (int* x : {&m.HP, &m.MP, &m.Atk, &m.MagicAtk, &m.Armor, &m.MagicArmor, &m.Spirit}) *x = ScaledByYear(*x, f);
}

// Fills a new monster, so the chosen record keeps its own numbers and drop list. RewardItems of
// the chosen one must not be null.
std::shared_ptr<Monster> MakeBoss(const Monster& chosen) {
  auto boss = std::make_shared<Monster>();
  boss->Id = chosen.Id;
  boss->shortCode = chosen.shortCode;
  boss->NameID = chosen.NameID;
  boss->MonsterType = chosen.MonsterType;
  boss->NpcImage = chosen.NpcImage;
  boss->HP = chosen.HP * 3;
  boss->MP = chosen.MP * 3;
  boss->Atk = chosen.Atk * 3;
  boss->MagicAtk = chosen.MagicAtk * 3;
  boss->Armor = chosen.Armor * 3;
  boss->MagicArmor = chosen.MagicArmor * 3;
  boss->Spirit = chosen.Spirit * 3;
  boss->DropGold = chosen.DropGold * 100;
  boss->RewardItems = std::make_shared<std::vector<Drop>>();
  for (const Drop& d : *chosen.RewardItems) boss->RewardItems->push_back(Drop{d.itemId, d.Count * 2, 100});
  return boss;
}

// Zero is excluded because 0 % 100 is also 0 and would bring a boss before the first kill.
bool IsBossCount(int totalKills) { return totalKills != 0 && totalKills % kBossEvery == 0; }

bool HiddenFromMonsters(BattleDice& dice, int hideValue) {
  // A higher hiding value shortens the range while the winning rolls stay 1 to 29: a value of 40
  // draws from 1 to 59 and hides in 29 of 59 cases, and from 70 on every roll hides.
  const int top = 99 - hideValue;
  if (top < 1) return true;
  return dice.Int(1, top) < 30;
}

const Creature* CreatureForRoll(std::span<const Creature* const> candidates, int roll) {
  for (const Creature* c : candidates)
    if (c->StartProbability <= roll && roll <= c->EndProbability) return c;
  return nullptr;
}

bool SameSpot(pf::Vec3 a, pf::Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  // Squares are compared with a squared limit, so the points must be less than about 0.00001
  // apart.
  return dx * dx + dy * dy + dz * dz < kSameSpot;
}

Maxima PlayerMaxima(const Stats& s) {
  Maxima m;
  m.hp = s.Health + static_cast<int>(static_cast<float>(s.Strength) * 0.2f);
  // Each share is truncated before the sum: Int 15 and Faith 15 give 10 + 7 = 17, not 18.
  m.mp = static_cast<int>(static_cast<float>(s.Int) * 0.7f) + static_cast<int>(static_cast<float>(s.Faith) * 0.5f);
  if (m.hp <= 10) m.hp = 10;
  if (m.mp <= 10) m.mp = 10;
  return m;
}

int RaiseByPercent(int value, int percent) {
  const float v = static_cast<float>(value);
  return static_cast<int>(v + static_cast<float>(percent) * 0.01f * v);
}

Attack PlayerAttack(BattleDice& dice, float x, int warriorE) {
  // Both strengths are drawn even though one is thrown away, which keeps the draw count the same
  // for either outcome.
  const float normal = dice.Real(0.75f * x, 1.25f * x);
  const float critical = dice.Real(1.5f * x, 2.0f * x);
  const int k = dice.Int(0, 100);
  Attack a;
  // k has 101 values, 0 included: a warriorE of 50 is critical for k from 0 to 5, and even 0 is
  // critical when k is 0.
  a.critical = static_cast<float>(warriorE) * 0.1f >= static_cast<float>(k);
  a.damage = static_cast<int>(a.critical ? critical : normal);
  return a;
}

// While the pool outlasts half the damage, each side takes half: 40 against 30 lets 20 through and
// leaves 10. The next 40 breaks it, so 40 - 10 = 30 gets through and the pool is 0. From then on
// the full damage passes.
int ThroughPool(int& pool, int damage) {
  const int half = damage / 2;
  if (pool - half >= 1) {
    pool -= half;
    return half;
  }
  const int through = damage - pool;
  pool = 0;
  return through;
}

bool SisterFirst(BattleDice& dice) {
  const int p = dice.Int(0, 54);
  const int m = dice.Int(0, 44);
  // A tie goes to the monster; the wider range still gives the sister about 58 in 100.
  return p > m;
}

int HealAmount(const Stats& s) { return 2 * (s.MagicDefense + s.Magical_E); }
float HealCost(int maxMp) { return static_cast<float>(maxMp) * 0.3f; }
bool CanHeal(int maxMp, int mp) { return HealCost(maxMp) <= static_cast<float>(mp); }
bool CanCastMagic(int mp) { return mp > 9; }
int PercentOf(int percent, int maximum) { return static_cast<int>(percent * 0.01 * maximum); }

bool MonsterCastsMagic(BattleDice& dice, const Monster& m) {
  // A monster stronger in magic decides on MP alone, without a draw. The others draw even when
  // their MP is too low to cast.
  if (m.MagicAtk > m.Atk) return m.MP >= kMonsterMagicCost;
  const int r = dice.Int(1, 100);
  return r < 60 && m.MP >= kMonsterMagicCost;
}

int MonsterHit(BattleDice& dice, int x) {
  const float fx = static_cast<float>(x);
  return static_cast<int>(dice.Real(0.75f * fx, 1.25f * fx));
}

// The draw happens only at a spirit of exactly 0, and then 29 rolls in 100 flee.
bool MonsterFlees(BattleDice& dice, int monsterSpirit) { return monsterSpirit == 0 && dice.Int(1, 100) <= 29; }

std::vector<Drop> RollDrops(BattleDice& dice, const std::vector<Drop>& drops, int bonusPercent) {
  std::vector<Drop> out;
  for (const Drop& d : drops) {
    const int p = d.Probability + bonusPercent;
    if (p == 0) continue;
    if (dice.Int(1, 100) < p) out.push_back(d);
  }
  return out;
}

bool EventDropFalls(BattleDice& dice, int dropPercent) { return dice.Int(0, 100) < dropPercent; }

int GoldReward(int dropGold, int luck, int adventureBonusPercent, int buffPercent) {
  // Luck raises the base first, then both bonuses are taken from that base and don't compound:
  // 1000 gold with luck 50 is 1050, and 10 % and 20 % add 105 and 210 for 1365.
  const int g0 = static_cast<int>(dropGold + luck * 0.001 * dropGold);
  const float base = static_cast<float>(g0);
  const float adventure = base * (static_cast<float>(adventureBonusPercent) * 0.01f);
  const float buff = base * (static_cast<float>(buffPercent) * 0.01f);
  return static_cast<int>(base + adventure + buff);
}

bool EscapeSucceeds(BattleDice& dice, int power, int luck, int monsterAtk, int bonusPercent) {
  const int s = dice.Int(0, 100) + bonusPercent;
  // Without a bonus, the stronger side of the test escapes on 75 of 101 rolls, the other on 30; an
  // exact tie with twice the attack counts as the weaker.
  return power + luck > 2 * monsterAtk ? s > 25 : s > 70;
}

}  // namespace battle
