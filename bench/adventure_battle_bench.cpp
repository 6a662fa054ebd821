// One battle turn's logic, and a whole scripted fight of 20 turns with every pause at zero.
#include <benchmark/benchmark.h>

#include <memory>

#include "adventure/BattleManager.h"
#include "core/DataManager.h"
#include "platform/UiBuild.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

// A headless scene with a game state, a canvas and a battle manager. The two raw pointers refer to
// components inside world, so they are valid only as long as it lives.
struct Arena {
  pf::testing::HeadlessWorld world;
  DataManager* dm = nullptr;
  BattleManager* bm = nullptr;
  std::shared_ptr<battle::Monster> monster = std::make_shared<battle::Monster>();

  Arena() {
    pf::Scene& scene = world.NewScene("Bench");
    dm = &scene.Create("DataManager").AddComponent<DataManager>();
    pf::GameObject& canvas = pf::ui::RootCanvas(scene);
    dm->MaxAbilityCount = 2000;
    dm->PlayerStat->Health = 400;
    dm->PlayerStat->Power = 30;
    dm->PlayerStat->Armor = 5;
    bm = &BattleManager::Build(canvas);
    world.Frames(1);
    // Stopped after the frame above has run, so that the benchmarks drive the turns themselves.
    bm->encounterRoutine.Stop();
    bm->turnPause = 0;
    bm->victoryPause = 0;
    monster->NameID = "Slime";
    monster->HP = 10'000;
    monster->Atk = 8;
    monster->Armor = 10;
    monster->Spirit = 1'000'000;
  }
  void NewFight() {
    bm->_battleMonsterStat.MonsterRewardClass = monster;
    bm->SetMonsterStat(*monster);
    bm->SetDisplayMonsterStat(*monster);
    bm->_battlePlayerStat.PlayerHP = bm->_battlePlayerStat.PlayerMaxHP;
    bm->_battlePlayerStat.Spirit = 1'000'000;
  }
};

// The arena is built before the loop and stays out of the timing; the refills below are inside it
// and count.
void BM_BattleTurn(benchmark::State& state) {
  Arena arena;
  arena.NewFight();
  for (auto _ : state) {
    arena.bm->PLAYER_ATTACK(BattleManager::kPhysical);
    arena.bm->MONSTER_ATTACK();
    if (arena.bm->_battleMonsterStat.MonsterRewardClass->HP < 100) arena.NewFight();
    // 400 matches the Health set in Arena: at 99 the player goes back to 400, at 100 the value
    // stays.
    if (arena.bm->_battlePlayerStat.PlayerHP < 100) arena.bm->_battlePlayerStat.PlayerHP = 400;
  }
}
BENCHMARK(BM_BattleTurn)->Unit(benchmark::kMicrosecond);

// NewFight and BATTLE_START are part of the measured time. One iteration steps the world 20 times,
// a frame after each TurnChange, so work left for the next frame runs before the next attack.
void BM_TwentyTurnFight(benchmark::State& state) {
  Arena arena;
  for (auto _ : state) {
    arena.NewFight();
    arena.bm->BATTLE_START();
    for (int turn = 0; turn < 20; ++turn) {
      arena.bm->PLAYER_ATTACK(BattleManager::kPhysical);
      arena.bm->TurnChange();  // the monster's turn after the pause
      arena.world.Frames(1);
    }
  }
}
BENCHMARK(BM_TwentyTurnFight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
