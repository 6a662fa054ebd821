#pragma once
// The battle's numbers: every roll and formula of an encounter, a fight and its end, apart from
// the screen. The draws come from BattleDice in the order the fight makes them, so a scripted
// dice replays a fight exactly.
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/records/StatRecords.h"
#include "core/records/TableRecords.h"
#include "platform/Math.h"

namespace pf {
class Random;
}

// Where the battle's random numbers come from; both ends of every range can come up.
class BattleDice {
 public:
  virtual ~BattleDice() = default;
  virtual int Int(int lo, int hi) = 0;
  virtual float Real(float lo, float hi) = 0;
};

// The engine's seeded random source.
class EngineDice : public BattleDice {
 public:
  explicit EngineDice(pf::Random& random) : random_(random) {}
  int Int(int lo, int hi) override;
  float Real(float lo, float hi) override;

 private:
  pf::Random& random_;
};

namespace battle {

using Monster = TableRecordTypes::MonsterRewardClass;
using Drop = TableRecordTypes::MonsterRewardItemClass;
using Creature = TableRecordTypes::CreatureClass;
using Stats = StatRecordTypes::PlayerStatClass;

inline constexpr int kBossEvery = 100;
inline constexpr int kVisitedMemory = 20;
inline constexpr float kSameSpot = 9.99999944e-11f;  // squared distance
inline constexpr int kMonsterMagicCost = 30;
inline constexpr int kPlayerMagicCost = 10;

// ---- encounters ----

// x + f x with f = years × 0.1, in double precision: the seven fighting numbers, not the gold.
void ScaleByYear(Monster& monster, int yearsSince1226);
// Three times the fighting numbers, a hundred times the gold, every drop doubled and certain.
std::shared_ptr<Monster> MakeBoss(const Monster& chosen);
bool IsBossCount(int totalKills);
// The hiding roll: true when the sister slips by unseen. A hiding value of 99 or more leaves no
// range to draw from and always hides.
bool HiddenFromMonsters(BattleDice& dice, int hideValue);
// The first creature whose slot holds the roll; none when no slot does.
const Creature* CreatureForRoll(std::span<const Creature* const> candidates, int roll);
bool SameSpot(pf::Vec3 a, pf::Vec3 b);

// ---- the sister ----

struct Maxima {
  int hp = 0, mp = 0;
};
Maxima PlayerMaxima(const Stats& stats);
// value + p % of it, in single precision, truncated (the HP and MP buffs, the attack buffs).
int RaiseByPercent(int value, int percent);

struct Attack {
  int damage = 0;
  bool critical = false;
};
// The sister's attack of strength x: a normal hit, a critical hit and the critical roll, drawn
// in that order. The critical chance reads Warrior_E for physical and magic attacks alike.
Attack PlayerAttack(BattleDice& dice, float x, int warriorE);
// The damage that gets through a pool (armour or magic armour); the pool wears down.
int ThroughPool(int& pool, int damage);
bool SisterFirst(BattleDice& dice);
int HealAmount(const Stats& stats);
float HealCost(int maxMp);
bool CanHeal(int maxMp, int mp);
bool CanCastMagic(int mp);
// The field's percentage heals: p % of the maximum, in double precision, truncated.
int PercentOf(int percent, int maximum);

// ---- the monster ----

bool MonsterCastsMagic(BattleDice& dice, const Monster& monster);
int MonsterHit(BattleDice& dice, int x);
bool MonsterFlees(BattleDice& dice, int monsterSpirit);

// ---- the end ----

// Drop chance p = the entry's own + the bonus; a chance of 0 draws nothing, otherwise the entry
// drops when U[1,100] < p (so even 100 misses once in a hundred).
std::vector<Drop> RollDrops(BattleDice& dice, const std::vector<Drop>& drops, int bonusPercent);
bool EventDropFalls(BattleDice& dice, int dropPercent);
int GoldReward(int dropGold, int luck, int adventureBonusPercent, int buffPercent);
bool EscapeSucceeds(BattleDice& dice, int power, int luck, int monsterAtk, int bonusPercent);

}  // namespace battle
