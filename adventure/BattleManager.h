#pragma once
// The adventure's fights: the encounter routine that meets monsters while the sister walks,
// the monster table scaled by the year, bosses, event battles, the turns of a fight on the
// battle screen laid over the field, and its end (rewards, defeat, escape, flight).
//
// Every number and roll lives in BattleRules; this class keeps the fight's state, runs the
// screen and hands over to the field (BattleField) and the game state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adventure/BattleRules.h"
#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class BattleField;
class DataManager;
class CommonPopupScript;

class BattleManager : public Singleton<BattleManager> {
 public:
  using Singleton<BattleManager>::instance;

  static constexpr std::string_view kPlayScreenName = "BattleScreen";
  static constexpr int kCalcYearBase = 1226;

  // The attack types.
  static constexpr std::string_view kPhysical = "physical attack";
  static constexpr std::string_view kMagic = "magic attack";
  static constexpr std::string_view kMonsterPhysical = "PhysicalAttack";
  static constexpr std::string_view kMonsterMagic = "MagicAttack";
  static constexpr std::string_view kToolPhysical = "Physical_Damage_B";
  static constexpr std::string_view kToolMagical = "Magical_Damage_B";

  struct battlePlayerStat {
    battle::Stats playerStat;
    int PlayerMaxHP = 0, PlayerMaxMP = 0, PlayerHP = 0, PlayerMP = 0;
    int Spirit = 0;
  };
  struct battleMonsterDisplayStat {
    std::shared_ptr<battle::Monster> MonsterRewardClass;
    pf::Ref<pf::Text> monsterNameText;
    pf::Ref<pf::Image> MonsterSprite;
    pf::Ref<pf::Image> monsterHpImage;
    int monsterSpirit = 0;
    int monsterMaxHp = 0;
    int monsterMaxMp = 0;
  };
  // One statistic of a side's panel: its name, value and bar.
  struct StatRow {
    pf::Ref<pf::Text> name, value;
    pf::Ref<pf::Image> bar;
  };
  // Attack, armour, magic attack, magic armour, spirit.
  struct StatPanel {
    StatRow atk, def, magicAtk, magicDef, spirit;
  };

  // The manager and its battle screen (hidden) under the scene's canvas.
  static BattleManager& Build(pf::GameObject& canvas);

  void Start() override;

  // ---- encounters ----
  pf::Routine CharacterPositionMonsterSpawn();
  // One cycle of the encounter routine after its wait.
  void EncounterCycle();
  void EventStartByType();
  void REWARD_MONSTER_SETTING(const EventClass& targetEvent, const battle::Monster& index);
  void LoadMonsterData();
  void SetMonsterStat(const battle::Monster& record);
  void RefreshPlayerStat();

  // ---- the fight ----
  void SetPlayerStat();
  void SetDisplayStat();
  void SetDisplayMonsterStat(const battle::Monster& record);
  void RefreshBattlePlayerStat();
  void UseBuffSetting(bool firstSetting);
  void MONSTER_APPEAR(const battle::Monster& record, bool boss);
  void MONSTER_BATTLE_START();
  void InitSetActiveFalseScreen();
  void EventStart();
  void BATTLE_START();
  void PLAYER_ATTACK(std::string_view type);
  void MonsterDamage(std::string_view type, int damage, bool critical, bool tool);
  void PLAYER_HEAL();
  void subMPAndDisplayMP(float amount);
  void PlayerSideHeal(int amount);
  void PlayerSideHealPercent(int percent);
  void PlayerSideManaHeal(int percent);
  void OpenToolBox();
  void CloseToolBox();
  void ToolAttack(std::string_view type, int damage);
  void TurnChange();
  void MONSTER_ATTACK();
  pf::Routine FadeMonsterName();

  // ---- the end ----
  void MonsterDieCheck();
  void BATTLE_ESCAPE_ATTEMPT();
  void EndOfBattle();
  void AddRefreshMoney(int amount);

  // ---- the sister's buffs in battle ----
  void useAtkBuffItem();
  void useMagicATkBuffItem();
  void useMaxHpBuffItem();
  void useMaxMpBuffItem();

  // ---- state ----
  std::string _nowMapType = "13";
  bool isBattle = false;
  bool _isBoss = false;
  bool isBoss() const { return _isBoss; }
  int CharacterCalcYear = 0;
  pf::Vec3 CharacterPosition;
  pf::Vec3 LastPosition;
  std::vector<std::shared_ptr<battle::Monster>> monsterClass;
  battlePlayerStat _battlePlayerStat;
  battleMonsterDisplayStat _battleMonsterStat;
  bool _isPlayerTurn = false;
  int battleMoney = 0;
  // Where encounter checks went through and fights ended (the field's visited spots).
  std::vector<pf::Vec3> visitMonsterVector;
  // The field event an event battle was started for; the field events clear it with their
  // rewards.
  std::optional<int> rewardBattleEventId;

  // ---- wiring ----
  BattleField* field = nullptr;
  BattleDice* dice = nullptr;  // none: the engine's random source
  pf::RoutineHandle encounterRoutine;
  // Real-time pauses: between turns, and the victory effect before the rewards.
  double turnPause = 0.5;
  double victoryPause = 2;
  // Where a fight's digits go (the field's damage digits); none: only the panel texts.
  std::function<void(bool player, int amount)> showDigits;
  // The reward popup (the field's); none: the common dialog lists the rewards.
  std::function<void(const std::vector<battle::Drop>& drops, int gold, std::function<void()> onOk)> showRewards;
  // The adventure inventory's tool tab.
  std::function<void(bool open)> toolBox;
  // The monster pictures by NpcImage (the field's battle atlas).
  std::shared_ptr<pf::SpriteAtlas> Battle_Atlas;

  // ---- the screen ----
  pf::Ref<pf::GameObject> playScreenCanvas, blackPanel, monsterObject, vsObject;
  pf::Ref<pf::GameObject> playerStatusObject, playerHPStatusObject, monsterStatusObject, monsterHPStatusObject;
  pf::Ref<pf::GameObject> actionObject, notifyPopup, monsterShowingPopup, BossEffect_Panel;
  pf::Ref<pf::GameObject> battleBtn, escapeBtn, monsterBattleBtn;
  pf::Ref<pf::Button> _playerMagicButton, _playerHealButton, _playerToolButton;
  pf::Ref<pf::Text> notifyText, monsterShowingText;
  pf::Ref<pf::Text> topPlayerHPText, topPlayerMPText, sisterNameText, playerNameText, battleMoneyText;
  pf::Ref<pf::Image> topPlayerHPImage, topPlayerMPImage, hpImage, playerHitImage;
  pf::Ref<pf::Image> battleBackgroundImage, StartBackgroundImage, VictoryImage, VictoryLineImage, WhiteImage;
  pf::Ref<pf::Text> bossTopText, bossBottomText;
  pf::Ref<pf::Text> playerBeShotText, monsterBeShotText;
  StatPanel _battleDisplayPlayerStat, _battleDisplayMonsterStat;
  pf::Ref<pf::Text> fightLabel, escapeLabel, attackLabel, magicLabel, healLabel, toolLabel, confirmLabel;

 private:
  BattleDice& Dice();
  DataManager* Dm() const;
  battle::Monster* Opponent() const { return _battleMonsterStat.MonsterRewardClass.get(); }
  int TotalKills() const;
  void AddKill(int n);
  void ShowPlayerPanel();
  void ShowMonsterPanel();
  void ShowTopHp(double seconds);
  void ShowTopMp(double seconds);
  void Digits(bool player, int amount);
  void SetLabels();
  void PlayerDefeated(const std::string& message);
  void Victory();
  void GiveRewards();
  void ShowPopup(const std::string& message, std::function<void()> onOk);
  pf::Routine StartEffect();
  pf::Routine VictoryEffect();
  pf::Routine AfterPause(std::function<void()> then);
  const EventClass* FindEvent(std::optional<int> id) const;
  int RelicRaise(int relicId, int base, int percent, std::string_view titleId, std::string_view textId,
                 float fade);

  std::unique_ptr<BattleDice> ownDice_;
};
