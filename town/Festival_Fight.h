#pragma once
// The martial arts meet's knockout tournament, inside the festival panel: 65 fighters scaled
// from the sister's statistics, a bracket of eight with the sister in it, three rounds of
// duels shown in two fighter panels, and the champion's closing event and dialog. It writes
// nothing to the game state: the sister fights with a copy of her statistics and wins no prize.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Services.h"
#include "platform/Ui.h"

class Festival_;

class Festival_Fight : public pf::Component {
 public:
  static constexpr std::string_view kPhysical = "PhysicalAttack";
  static constexpr std::string_view kMagic = "MagicAttack";
  static constexpr int kPoolSize = 65;
  static constexpr int kMagicCost = 30;
  // A duel whose hits change nobody's HP this many times in a row is decided on HP.
  static constexpr int kStalledAttacks = 100;
  static constexpr std::string_view kNoEntrantsText = "94099";

  enum class NpcType { Normal = 0, Boss = 1, AddAtk = 2, AddDefense = 3, AddMagicAtk = 4, AddMagicDefense = 5, AddSpirit = 6 };
  enum class attacker { None = 0, Player_1 = 1, Player_2 = 2, Player_ControlMe = 3 };

  struct NpcData {
    NpcType npcType = NpcType::Normal;
    std::optional<std::string> NpcId;
    std::string NpcName;
    pf::SpriteRef NpcImage;
    bool isMe = false;
    bool isDie = false;
    std::shared_ptr<DataManager::PlayerStatClass> NpcStat;
    int Spirit = 0;
    int MaxHP = 0;
    int MaxMP = 0;
    int HP = 0;
    int MP = 0;
    // Every field copied; the statistics record is shared, so what a duel takes from Armor and
    // MagicDefense stays taken in the entrant's later duels.
    std::shared_ptr<NpcData> Clone() const { return std::make_shared<NpcData>(*this); }
  };
  using Entrant = std::shared_ptr<NpcData>;

  // One place on the bracket board.
  struct BattleVSClass {
    pf::Ref<pf::Image> victoryNameBarImage;
    pf::Ref<pf::Image> victoryStartImage;
    pf::Ref<pf::Text> npcNameText;
    Entrant _NpcData;
  };

  // One fighter panel of the duel.
  struct BattleDisplayClass {
    Entrant NpcData;  // the clone this duel works on
    pf::Ref<pf::Image> NpcImage, NpcHpBar;
    pf::Ref<pf::Text> NpcNameText;
    pf::Ref<pf::Text> monsterAtkNameText, monsterAtkText;
    pf::Ref<pf::Image> monsterAtkValueImage;
    pf::Ref<pf::Text> monsterDefNameText, monsterDefText;
    pf::Ref<pf::Image> monsterDefValueImage;
    pf::Ref<pf::Text> monsterMagicAtkNameText, monsterMagicAtkText;
    pf::Ref<pf::Image> monsterMagicAtkValueImage;
    pf::Ref<pf::Text> monsterMagicDefNameText, monsterMagicDefText;
    pf::Ref<pf::Image> monsterMagicDefValueImage;
    pf::Ref<pf::Text> monsterSpiritNameText, monsterSpiritText;
    pf::Ref<pf::Image> monsterSpiritValueImage;
  };

  // Where every draw of the tournament comes from: the engine's one random source, unless a
  // test puts a script of its own in its place.
  class Dice {
   public:
    virtual ~Dice() = default;
    virtual int RangeInclusive(int lo, int hi);
    virtual float Range(float lo, float hi);
    virtual pf::Guid NewGuid();
  };

  // "Fight" under `parent`, hidden.
  static Festival_Fight& Build(pf::GameObject& parent);

  // ---- the bracket ----
  std::vector<Entrant> _npcDataLists;
  std::map<int, std::vector<Entrant>> _battleMatchDictionary;
  std::map<attacker, Entrant> _nowBattle;
  int _NowGrade = -1;
  int _NowRound = 0;
  float atkEffectTime = 0.5f;
  pf::SpriteRef hpbarNormalImage, hpbarHitImage;
  pf::Ref<pf::Button> PlayerControlPhysicalBtn, PlayerControlMagicBtn;
  std::vector<BattleDisplayClass> _BattleDisplayClasses;
  pf::Ref<pf::Text> FightStatusText;
  std::vector<BattleVSClass> _BattleVsClasses;

  // The panel the closing dialog gives back to; the festival panel sets it.
  pf::Ref<Festival_> festival;
  // Null: the engine's random source.
  Dice* dice = nullptr;

  void OnEnable() override;

  void FirstSetting();
  void NextRound();
  // The loser eliminated, the board marked.
  void RecordResult(const Entrant& winner, const Entrant& loser);

  // Set-up steps, public for the tests of their rules.
  bool BattleDataSetting();
  void BattleDataStatSetting();
  void NpcTypeAddStat(NpcData& entrant);
  bool Shurple(int grade);
  void FightBattle(int grade);
  Entrant MakeSister() const;

  // ---- the duel ----
  void BattleInitDisplay();
  void SetBattleDisplayStat(const Entrant& left, const Entrant& right);
  void BATTLE_START();
  void PlayerAttack(std::string_view kind);
  void MONSTER_ATTACK(attacker who, std::string_view kind = {});

  // The rules, as pure functions.
  static int Scaled(int value, float r);            // round(value × r) in single precision, halves to even
  static int WithBonus(int value, int r);           // trunc(value + r × 0.01 × value) in single precision
  static void SetPools(NpcData& entrant);           // HP, MaxHP, Spirit, MP, MaxMP from the statistics
  struct Hit {
    int taken = 0;  // what the target's HP and Spirit lose
    int pool = 0;   // the armour pool afterwards
  };
  static Hit Absorb(int damage, int pool);

 private:
  Dice& dice_();
  void Shuffle(std::vector<Entrant>& entrants);
  void ShowPanel(BattleDisplayClass& panel, const Entrant& entrant);
  void ShowStat(pf::Text* value, pf::Image* bar, int amount);
  BattleDisplayClass& PanelOf(const Entrant& entrant);
  BattleVSClass* BoardEntryOf(const NpcData& entrant);
  void EndDuel(BattleDisplayClass& winner, BattleDisplayClass& loser);
  void StopBlinking();
  void End();
  void ShowChampion(const std::string& name);
  void ShowNoEntrants();
  void CloseFestival();
  pf::Routine Countdown();
  pf::Routine NextAttack(attacker after, bool over, int hitter, int target);

  Dice engineDice_;
  int stalledAttacks_ = 0;
};
