/*
 * Runs a fight in the field from the encounter timer to the rewards. A coroutine tries an
 * encounter every few seconds; EventStartByType picks a monster, keeps a copy as the opponent and
 * opens a dialog to fight or escape. Turns then alternate through the result panel: an action sets
 * _isPlayerTurn for the next side, and the tap on the panel calls TurnChange to hand over. Both
 * sides' current values live in _battlePlayerStat and _battleMonsterStat. A random encounter sets
 * isBattle, which blocks further ones until EndOfBattle clears it.
 */
#include "adventure/BattleManager.h"

#include <algorithm>
#include <array>

#include "adventure/BattleField.h"
#include "core/AutoHideItemPopUp.h"
#include "core/AutoHidePopUp.h"
#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/Korean.h"
#include "core/Logger.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "schedule/DayOutcome.h"

namespace {

using Bgm = SoundManager::BackgroundEnum;

constexpr pf::Color kScreenDim{0, 0, 0, 0.85f};
constexpr pf::Color kHpColor{0.85f, 0.20f, 0.20f, 1};
constexpr pf::Color kMpColor{0.25f, 0.40f, 0.90f, 1};
constexpr pf::Color kBarBack{0.15f, 0.15f, 0.15f, 1};
constexpr pf::Color kStatColor{0.95f, 0.75f, 0.25f, 1};
constexpr pf::Color kRed{1, 0, 0, 1};
constexpr pf::Color kWhite{1, 1, 1, 1};
constexpr pf::Color kAttackColor{0.70f, 0.25f, 0.25f, 1};
constexpr pf::Color kMagicColor{0.30f, 0.35f, 0.75f, 1};
constexpr pf::Color kHealColor{0.25f, 0.60f, 0.35f, 1};
constexpr pf::Color kToolColor{0.55f, 0.45f, 0.25f, 1};
constexpr ui::TextStyle kLabel{34, window_look::kLight};
constexpr ui::TextStyle kSmall{28, window_look::kLight};
constexpr ui::TextStyle kButtonText{38, window_look::kLight, true};

constexpr std::string_view kMonsterMissing = "<b><color=red>맵 타입 오류</color></b>타입에 매칭되는 몬스터가 없습니다.";
constexpr std::string_view kBadAttackType = "허용되지 않은 공격 타입";

// Like the helpers below it, this does nothing when its target is missing, so the fight's logic
// can call them without checking for a sound manager or an unset widget.
void Play(void (SoundManager::*effect)()) {
  if (SoundManager* sound = SoundManager::instance()) (sound->*effect)();
}
void Music(Bgm track, float fade) {
  if (SoundManager* sound = SoundManager::instance()) sound->BgmChange(track, fade);
}
void Show(const pf::Ref<pf::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
void SetText(const pf::Ref<pf::Text>& t, std::string s) {
  if (t) t->SetText(std::move(s));
}
// A maximum of 0 or less gives an empty bar instead of a division by zero. The result isn't
// clamped: 30 of 120 is 0.25, but a value above the maximum gives more than 1 and negative HP
// gives less than 0.
float Ratio(int value, int maximum) { return maximum <= 0 ? 0.f : static_cast<float>(value) / static_cast<float>(maximum); }
// A duration of 0 or less sets the bar at once, without a tween.
void FillTo(const pf::Ref<pf::Image>& bar, float amount, double seconds) {
  if (!bar) return;
  if (seconds <= 0) {
    bar->fillAmount = amount;
    return;
  }
  pf::tween::Fill(*bar, amount, seconds).SetUpdate(true);
}
void LogDataError(std::string_view message) {
  pf::debuglog::Write(pf::LogLevel::Error, message);
  Logger::ServerLogger(message);
}

// The coloured bar is a filled image, so its length follows fillAmount while its size stays fixed.
// Neither image takes taps, which keeps them from blocking the buttons.
BattleManager::StatRow StatLine(pf::GameObject& panel, std::string name, float y, std::string_view textId) {
  BattleManager::StatRow row;
  pf::GameObject& line = ui::Node(panel, std::move(name), ui::At({0, y}, {340, 56}));
  row.name = &ui::Label(line, "Name", ui::At({-65, 10}, {210, 40}), kSmall, Localized(textId));
  row.value = &ui::Label(line, "Value", ui::At({110, 10}, {120, 40}), kSmall);
  ui::Image(line, "Back", ui::At({0, -18}, {320, 10}), kBarBack).raycastTarget = false;
  pf::Image& bar = ui::Image(line, "Bar", ui::At({0, -18}, {320, 10}), kStatColor);
  bar.type = pf::Image::Type::Filled;
  bar.raycastTarget = false;
  row.bar = &bar;
  return row;
}

BattleManager::StatPanel StatPanelOf(pf::GameObject& panel) {
  BattleManager::StatPanel p;
  p.atk = StatLine(panel, "Power", 120, "Power");
  p.def = StatLine(panel, "Armor", 60, "Armor");
  p.magicAtk = StatLine(panel, "MagicAttack", 0, "MagicAttack");
  p.magicDef = StatLine(panel, "MagicDefense", -60, "MagicDefense");
  p.spirit = StatLine(panel, "Spirit", -120, "Spirit");
  return p;
}

pf::Image& Bar(pf::GameObject& parent, std::string name, pf::Vec2 at, pf::Vec2 size, pf::Color color) {
  // The back must be made first: it takes its name from `name` before the move below empties it,
  // and it lies under the coloured bar.
  ui::Image(parent, name + "Back", ui::At(at, size), kBarBack).raycastTarget = false;
  pf::Image& bar = ui::Image(parent, std::move(name), ui::At(at, size), color);
  bar.type = pf::Image::Type::Filled;
  bar.raycastTarget = false;
  return bar;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The screen

BattleManager& BattleManager::Build(pf::GameObject& canvas) {
  // The manager sits on a host of its own and only the screen below it is switched on and off.
  // Hiding the screen after a fight therefore leaves the manager's object active, with its
  // encounter coroutine.
  pf::GameObject& host = ui::Node(canvas, "BattleManager", ui::Fill());
  auto& bm = host.AddComponent<BattleManager>();

  pf::GameObject& screen = ui::Node(host, std::string(kPlayScreenName), ui::Fill());
  bm.playScreenCanvas = &screen;
  pf::Image& black = ui::Image(screen, "Black", ui::Fill(), kScreenDim);
  bm.blackPanel = &black.gameObject();

  // The monster.
  // The picture rests a little low in its frame: its breathing lifts it to (0, 86) and back,
  // under the name and the HP bar.
  pf::GameObject& monster = ui::Node(screen, "Monster", ui::At({0, 0}, {520, 520}));
  bm.monsterObject = &monster;
  bm._battleMonsterStat.MonsterSprite =
      &ui::Image(monster, "Sprite", ui::At({0, 60}, {520, 520}), pf::Color{0.55f, 0.45f, 0.60f, 1});
  bm._battleMonsterStat.MonsterSprite->raycastTarget = false;
  bm._battleMonsterStat.monsterNameText = &ui::Label(screen, "MonsterName", ui::At({0, 420}, {700, 60}), kLabel);
  bm._battleMonsterStat.monsterHpImage = &Bar(screen, "MonsterHp", {0, 370}, {520, 24}, kHpColor);
  bm.monsterBeShotText = &ui::Label(screen, "MonsterDigits", ui::At({0, 200}, {400, 120}), {90, kRed, true});
  bm.vsObject = &ui::Label(screen, "VS", ui::At({0, -300}, {200, 100}), {64, kStatColor, true}, "VS").gameObject();

  // The top bar: the sister's HP and MP, her name and the gold.
  pf::GameObject& top = ui::Node(screen, "Top", ui::At({0, 820}, {1080, 180}));
  ui::AddImage(top, window_look::kBar);
  bm.sisterNameText = &ui::Label(top, "SisterName", ui::At({-360, 50}, {300, 50}), kLabel);
  bm.topPlayerHPImage = &Bar(top, "HpBar", {60, 40}, {480, 40}, kHpColor);
  bm.topPlayerHPText = &ui::Label(top, "HpText", ui::At({60, 40}, {480, 48}), kSmall);
  bm.topPlayerMPImage = &Bar(top, "MpBar", {60, -20}, {480, 40}, kMpColor);
  bm.topPlayerMPText = &ui::Label(top, "MpText", ui::At({60, -20}, {480, 48}), kSmall);
  bm.battleMoneyText = &ui::Label(top, "Gold", ui::At({420, 0}, {180, 60}), {34, kStatColor, true});

  // The four sliding panels.
  pf::GameObject& playerStatus = ui::Node(screen, "PlayerStatus", ui::At({-170, -560}, {360, 300}));
  ui::AddImage(playerStatus, pf::Color{0, 0, 0, 0.5f}).raycastTarget = false;
  bm.playerStatusObject = &playerStatus;
  bm._battleDisplayPlayerStat = StatPanelOf(playerStatus);
  pf::GameObject& playerHp = ui::Node(screen, "PlayerHPStatus", ui::At({-100, -360}, {420, 80}));
  bm.playerHPStatusObject = &playerHp;
  bm.playerNameText = &ui::Label(playerHp, "Name", ui::At({0, 20}, {400, 40}), kLabel);
  bm.hpImage = &Bar(playerHp, "Hp", {0, -20}, {400, 20}, kHpColor);
  // Starts fully transparent; MONSTER_ATTACK flashes it red and fades it out again.
  pf::Image& hit = ui::Image(playerHp, "Hit", ui::Fill(), pf::Color{1, 0, 0, 0});
  hit.raycastTarget = false;
  bm.playerHitImage = &hit;
  bm.playerBeShotText = &ui::Label(playerHp, "Digits", ui::At({0, 110}, {400, 120}), {80, kWhite, true});
  pf::GameObject& monsterStatus = ui::Node(screen, "MonsterStatus", ui::At({171, -560}, {360, 300}));
  ui::AddImage(monsterStatus, pf::Color{0, 0, 0, 0.5f}).raycastTarget = false;
  bm.monsterStatusObject = &monsterStatus;
  bm._battleDisplayMonsterStat = StatPanelOf(monsterStatus);
  pf::GameObject& monsterHp = ui::Node(screen, "MonsterHPStatus", ui::At({240, -360}, {300, 80}));
  bm.monsterHPStatusObject = &monsterHp;

  // The sister's actions.
  pf::GameObject& actions = ui::Node(screen, "Actions", ui::At({0, -800}, {1040, 160}));
  bm.actionObject = &actions;
  ui::ButtonNode attack = ui::Button(actions, "Attack", ui::At({-390, 0}, {240, 140}), kAttackColor, kButtonText);
  ui::ButtonNode magic = ui::Button(actions, "Magic", ui::At({-130, 0}, {240, 140}), kMagicColor, kButtonText);
  ui::ButtonNode heal = ui::Button(actions, "Heal", ui::At({130, 0}, {240, 140}), kHealColor, kButtonText);
  ui::ButtonNode tool = ui::Button(actions, "Tool", ui::At({390, 0}, {240, 140}), kToolColor, kButtonText);
  bm.attackLabel = &attack.label;
  bm.magicLabel = &magic.label;
  bm.healLabel = &heal.label;
  bm.toolLabel = &tool.label;
  // These three buttons are kept because they can be disabled: magic and heal when the MP don't
  // suffice, the tool button when no tool box is connected. The plain attack has no such
  // condition.
  bm._playerMagicButton = &magic.button;
  bm._playerHealButton = &heal.button;
  bm._playerToolButton = &tool.button;
  ui::OnClick(attack.button, &bm, [&bm] { bm.PLAYER_ATTACK(kPhysical); });
  ui::OnClick(magic.button, &bm, [&bm] { bm.PLAYER_ATTACK(kMagic); });
  ui::OnClick(heal.button, &bm, &BattleManager::PLAYER_HEAL);
  ui::OnClick(tool.button, &bm, &BattleManager::OpenToolBox);

  // The result panel: a tap goes on to the next turn.
  ui::ButtonNode notify = ui::Button(screen, "Notify", ui::At({0, -800}, {1040, 200}), window_look::kPanel,
                                     {36, window_look::kInk});
  bm.notifyPopup = &notify.gameObject();
  bm.notifyText = &notify.label;
  // The tap on this panel drives the fight. Actions leave it open with their result, and
  // TurnChange then reads _isPlayerTurn to see whose turn follows.
  ui::OnClick(notify.button, &bm, &BattleManager::TurnChange);

  // The encounter dialog.
  pf::GameObject& showing = ui::Node(screen, "Encounter", ui::At({0, -620}, {900, 420}));
  ui::AddImage(showing, window_look::kPanel);
  bm.monsterShowingPopup = &showing;
  bm.monsterShowingText = &ui::Label(showing, "Text", ui::At({0, 80}, {840, 220}), {36, window_look::kInk});
  ui::ButtonNode fight = ui::Button(showing, "Fight", ui::At({-200, -130}, {320, 110}), kAttackColor, kButtonText);
  ui::ButtonNode escape = ui::Button(showing, "Escape", ui::At({200, -130}, {320, 110}), window_look::kButton,
                                     kButtonText);
  ui::ButtonNode confirm = ui::Button(showing, "Confirm", ui::At({0, -130}, {320, 110}), kAttackColor, kButtonText);
  bm.battleBtn = &fight.gameObject();
  bm.escapeBtn = &escape.gameObject();
  bm.monsterBattleBtn = &confirm.gameObject();
  bm.fightLabel = &fight.label;
  bm.escapeLabel = &escape.label;
  bm.confirmLabel = &confirm.label;
  ui::OnClick(fight.button, &bm, &BattleManager::MONSTER_BATTLE_START);
  ui::OnClick(escape.button, &bm, &BattleManager::BATTLE_ESCAPE_ATTEMPT);
  // The middle button appears only after "Fight" was pressed, and it is this button that begins
  // the fight.
  ui::OnClick(confirm.button, &bm, &BattleManager::EventStart);

  // Banners: the boss's, the fight's start and the victory.
  pf::GameObject& boss = ui::Node(screen, "Boss", ui::At({0, 620}, {1080, 160}));
  ui::AddImage(boss, pf::Color{0.5f, 0, 0, 0.7f}).raycastTarget = false;
  bm.BossEffect_Panel = &boss;
  bm.bossTopText = &ui::Label(boss, "Top", ui::At({0, 40}, {1080, 60}), {44, kWhite, true}, "BOSS  BOSS  BOSS");
  bm.bossBottomText = &ui::Label(boss, "Bottom", ui::At({0, -40}, {1080, 60}), {44, kWhite, true}, "BOSS  BOSS  BOSS");
  bm.battleBackgroundImage = &ui::Image(screen, "StartBanner", ui::At({0, 0}, {1080, 300}), pf::Color{0.4f, 0, 0, 1});
  bm.battleBackgroundImage->raycastTarget = false;
  bm.StartBackgroundImage = &ui::Image(screen, "StartText", ui::At({0, 0}, {600, 160}), kStatColor);
  bm.StartBackgroundImage->raycastTarget = false;
  ui::Label(bm.StartBackgroundImage->gameObject(), "Text", ui::Fill(), {80, kRed, true}, "FIGHT");
  bm.VictoryLineImage = &ui::Image(screen, "VictoryLine", ui::At({0, 0}, {1080, 40}), kStatColor);
  bm.VictoryLineImage->raycastTarget = false;
  bm.VictoryImage = &ui::Image(screen, "Victory", ui::At({0, 0}, {600, 200}), kStatColor);
  bm.VictoryImage->raycastTarget = false;
  ui::Label(bm.VictoryImage->gameObject(), "Text", ui::Fill(), {80, kRed, true}, "VICTORY");
  bm.WhiteImage = &ui::Image(screen, "White", ui::Fill(), kWhite);
  bm.WhiteImage->raycastTarget = false;
  for (pf::Image* img : {bm.battleBackgroundImage.Get(), bm.StartBackgroundImage.Get(), bm.VictoryLineImage.Get(),
                         bm.VictoryImage.Get(), bm.WhiteImage.Get()})
    img->gameObject().SetActive(false);
  boss.SetActive(false);
  screen.SetActive(false);
  return bm;
}

void BattleManager::SetLabels() {
  SetText(fightLabel, Localized("30303"));
  SetText(escapeLabel, Localized("30304"));
  SetText(attackLabel, Localized("30261"));
  SetText(magicLabel, Localized("30260"));
  SetText(healLabel, Localized("30262"));
  SetText(toolLabel, Localized("30263"));
  SetText(confirmLabel, Localized("30114"));
}

// ---------------------------------------------------------------------------------------------
// Helpers

BattleDice& BattleManager::Dice() {
  // An assigned `dice` takes precedence over the manager's own, which is made from the engine's
  // random source at the first roll and then kept.
  if (dice) return *dice;
  if (!ownDice_) ownDice_ = std::make_unique<EngineDice>(pf::Engine::Current().random());
  return *ownDice_;
}

DataManager* BattleManager::Dm() const { return DataManager::instance(); }

// Adds up the kills of all zones, not just the current one, because EventStartByType decides on a
// boss from this total. Without player data it is 0.
int BattleManager::TotalKills() const {
  int total = 0;
  if (DataManager* dm = Dm())
    for (const auto& zone : dm->battleMapData->battleMapClasses)
      if (zone) total += zone->killCount;
  return total;
}

// The kills count for the zone in _nowMapType, so this has to run before the zone changes.
void BattleManager::AddKill(int n) {
  DataManager* dm = Dm();
  if (!dm) return;
  auto& zones = dm->battleMapData->battleMapClasses;
  auto it = std::ranges::find_if(zones, [&](const auto& z) { return z && z->zoneId == _nowMapType; });
  if (it == zones.end()) {
    // Every zone of the creature table has its record from the player data; one missing would
    // lose the kill, so it is made here.
    auto zone = std::make_shared<DataManager::battleMapClass>();
    zone->zoneId = _nowMapType;
    zones.push_back(zone);
    it = zones.end() - 1;
  }
  (*it)->killCount += n;
}

// Null stands for no id, no data or an unknown id alike. The pointer belongs to the data manager's
// table and must not be kept beyond a change of that table.
const EventClass* BattleManager::FindEvent(std::optional<int> id) const {
  DataManager* dm = Dm();
  if (!dm || !id) return nullptr;
  for (const auto& e : dm->EventClasses)
    if (e && e->Id == *id) return e.get();
  return nullptr;
}

// A connected showDigits replaces the plain number entirely; the text widgets are only written
// when there is none.
void BattleManager::Digits(bool player, int amount) {
  if (showDigits) {
    showDigits(player, amount);
    return;
  }
  SetText(player ? playerBeShotText : monsterBeShotText, std::to_string(amount));
}

void BattleManager::ShowPopup(const std::string& message, std::function<void()> onOk) {
  CommonPopupScript* dialog =
      PopupManagerScript::Show<CommonPopupScript>(CommonPopupScript::kPMCallbackPath, false, true);
  if (!dialog) {
    // If the dialog can't be shown, its action runs at once. The callbacks carry the fight onward,
    // for example back to the field, so dropping one would leave the battle stuck.
    if (onOk) onOk();
    return;
  }
  dialog->SetPopup(std::nullopt, message, Localized("30114"), std::move(onOk), std::nullopt, nullptr, true, true);
}

// The callback is taken by value and so lives in the coroutine until the pause is over, after the
// caller's own copy is gone.
pf::Routine BattleManager::AfterPause(std::function<void()> then) {
  co_await pf::WaitForSecondsRealtime(turnPause);
  then();
}

// ---------------------------------------------------------------------------------------------
// Start and encounters

void BattleManager::Start() {
  if (field) LastPosition = field->PlayerPosition();
  // The year offset must be set before LoadMonsterData, which scales the monsters by it.
  if (DataManager* dm = Dm()) CharacterCalcYear = dm->Year - kCalcYearBase;
  // SetDisplayStat derives the spirit from the HP that SetPlayerStat has just filled, so these two
  // can't be swapped.
  SetPlayerStat();
  SetDisplayStat();
  // The coroutine begins with a wait of at least 5 seconds, so the monsters loaded on the next
  // line are ready before the first encounter.
  encounterRoutine = StartCoroutine(CharacterPositionMonsterSpawn());
  LoadMonsterData();
  _nowMapType = "13";
  StartCoroutine(FadeMonsterName());
  if (battleBackgroundImage) battleBackgroundImage->gameObject().SetActive(false);
  if (StartBackgroundImage) StartBackgroundImage->gameObject().SetActive(false);
  if (bossTopText && bossBottomText) {
    // The two boss lines slide in opposite directions and restart without end; they run from the
    // start, even while the boss panel is hidden.
    pf::tween::MoveLocalX(bossTopText->transform(), -480, 0.7)
        .SetEase(pf::Ease::Linear)
        .SetLoops(pf::kLoopForever, pf::LoopType::Restart);
    pf::tween::MoveLocalX(bossBottomText->transform(), 480, 0.7)
        .SetEase(pf::Ease::Linear)
        .SetLoops(pf::kLoopForever, pf::LoopType::Restart);
  }
  SetLabels();
}

// Each record is cloned before it is scaled, so the shared table keeps its base values. Since the
// list is also cleared first, calling this again neither doubles the monsters nor scales them
// twice.
void BattleManager::LoadMonsterData() {
  monsterClass.clear();
  DataManager* dm = Dm();
  if (!dm) return;
  for (const auto& record : dm->monsterClass) {
    if (!record) continue;
    auto copy = record->Clone();
    battle::ScaleByYear(*copy, CharacterCalcYear);
    monsterClass.push_back(std::move(copy));
  }
}

// Waits a newly rolled 5 to 10 seconds before each try. The loop itself never ends; EncounterCycle
// decides whether a try leads to anything.
pf::Routine BattleManager::CharacterPositionMonsterSpawn() {
  for (;;) {
    co_await pf::WaitForSecondsRealtime(Dice().Real(5, 10));
    EncounterCycle();
  }
}

// One try at an encounter. The sister must be walking, with no fight, event, popup or camp zone in
// the way; then come the hiding roll and the check of remembered spots. Only after these are the
// zone's events offered, and a monster follows if none of them is accepted.
void BattleManager::EncounterCycle() {
  if (!field) return;
  CharacterPosition = field->PlayerPosition();
  if (!field->IsWalking() || isBattle || field->IsPlayEvent() || field->IsShowPopup() || field->InCampEventZone())
    return;
  // This roll comes before the spot is remembered, so a try that hiding prevented leaves the place
  // open for a later encounter.
  if (battle::HiddenFromMonsters(Dice(), field->HideValue())) return;
  for (const pf::Vec3& spot : visitMonsterVector)
    if (battle::SameSpot(spot, CharacterPosition)) return;
  // Remembering the spot keeps the sister from meeting something again in the same place. When the
  // list grows past kVisitedMemory, the oldest entry goes and that place can serve again.
  visitMonsterVector.push_back(CharacterPosition);
  if (visitMonsterVector.size() > static_cast<std::size_t>(battle::kVisitedMemory))
    visitMonsterVector.erase(visitMonsterVector.begin());

  // Three zones offer their own events before any monster.
  int lo = 0, hi = -1;
  // The bounds are inclusive event ids: zone "15" offers 80 to 86. In other zones hi stays at -1,
  // below lo, and the whole event search is skipped.
  if (_nowMapType == "15") lo = 80, hi = 86;
  if (_nowMapType == "9") lo = 87, hi = 93;
  if (_nowMapType == "17") lo = 94, hi = 100;
  if (DataManager* dm = Dm(); dm && hi >= lo) {
    // Stays null when the zone has no record yet, and then no candidate counts as used up.
    const DataManager::battleMapClass* progress = nullptr;
    for (const auto& z : dm->battleMapData->battleMapClasses)
      if (z && z->zoneId == _nowMapType) progress = z.get();
    const auto events = dm->EventClasses;  // the field event may change the table
    for (const auto& candidate : events) {
      if (!candidate || std::to_string(candidate->spawnZone) != _nowMapType) continue;
      if (candidate->Id < lo || candidate->Id > hi) continue;
      if (progress) {
        auto done = std::ranges::find_if(progress->battleEventClasses,
                                         [&](const auto& e) { return e && e->eventId == candidate->Id; });
        // An event is passed over once it has been played as often as allowed: 2 of 2 skips it, 1
        // of 2 still offers it.
        if (done != progress->battleEventClasses.end() && (*done)->eventCount >= candidate->eventPossibleCount)
          continue;
      }
      // The first candidate that passes the check ends the search and this try, so an event and a
      // monster never come from the same cycle.
      if (field->CampEventCheck(*candidate, false)) {
        field->EventSetting(*candidate);
        return;
      }
    }
  }
  EventStartByType();
}

void BattleManager::EventStartByType() {
  // Set first so that no other encounter can start. Every exit below that finds no monster must
  // clear it again, which is the job of noFight; otherwise encounters would stop for good.
  isBattle = true;
  if (field) {
    field->ShowNightOverlay(false);
    field->HideFieldDialog();
    field->SetShowPopup(false);
  }
  _isBoss = battle::IsBossCount(TotalKills());

  // These pointers lead into the data manager's table and are used only within this call. A
  // creature qualifies if it belongs to the zone, is set to show and has a weight other than 0.
  std::vector<const battle::Creature*> candidates;
  if (DataManager* dm = Dm())
    for (const auto& c : dm->monsterIndun)
      if (c && c->zoneName == _nowMapType && c->_isShowing && c->Probability != 0) candidates.push_back(c.get());

  // Gives the field its controls and night overlay back and logs the reason, so a gap in the data
  // costs one encounter and the sister can walk on.
  auto noFight = [this](std::string_view why) {
    isBattle = false;
    if (field) {
      field->SetFieldControls(true);
      field->ShowNightOverlay(true);
    }
    LogDataError(why);
  };
  if (candidates.empty()) return noFight(kMonsterMissing);

  const int roll = Dice().Int(1, 100);
  const battle::Creature* creature = battle::CreatureForRoll(candidates, roll);
  if (!creature) {
    // The zone's weights do not cover the roll: no fight rather than a missing monster.
    return noFight("zone " + _nowMapType + ": no monster's range holds the roll " + std::to_string(roll));
  }
  // The creature table only names the monster by id; its values come from the copies already
  // scaled by year.
  auto monster = std::ranges::find_if(monsterClass, [&](const auto& m) { return m && m->Id == creature->CreatureID; });
  if (monster == monsterClass.end())
    return noFight("zone " + _nowMapType + ": creature " + std::to_string(creature->CreatureID) + " has no monster");

  // A boss is derived from the ordinary monster as a record of its own. An ordinary monster is
  // still the entry of the list here, until SetMonsterStat below replaces it with a copy; that
  // copy takes the damage, so the next fight with the same monster begins at full HP.
  std::shared_ptr<battle::Monster> record = _isBoss ? battle::MakeBoss(**monster) : *monster;
  _battleMonsterStat.MonsterRewardClass = record;
  RefreshPlayerStat();
  SetMonsterStat(*record);
  SetDisplayMonsterStat(*Opponent());
  MONSTER_APPEAR(*record, _isBoss);
}

// Sets up a fight that belongs to a field event. It shows no encounter dialog and offers no escape
// but goes straight to EventStart. The stored event id later decides which event follows a victory
// or a defeat.
void BattleManager::REWARD_MONSTER_SETTING(const EventClass& targetEvent, const battle::Monster& index) {
  rewardBattleEventId = targetEvent.Id;
  _battleMonsterStat.MonsterRewardClass = std::make_shared<battle::Monster>(index);
  RefreshPlayerStat();
  SetMonsterStat(index);
  SetDisplayMonsterStat(*Opponent());
  Music(Bgm::AdventureMonsterSound, 0.05f);
  InitSetActiveFalseScreen();
  Show(blackPanel, true);
  auto& m = _battleMonsterStat;
  SetText(m.monsterNameText, index.NameID);
  m.monsterMaxHp = index.HP;
  m.monsterMaxMp = index.MP;
  if (m.monsterHpImage) m.monsterHpImage->fillAmount = 1;
  if (m.MonsterSprite && Battle_Atlas) m.MonsterSprite->sprite = Battle_Atlas->GetSprite(index.NpcImage);
  if (m.MonsterSprite) {
    pf::Transform& t = m.MonsterSprite->transform();
    pf::tween::Scale(t, 1.02f, 1.5).SetEase(pf::Ease::Linear).SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
    pf::tween::MoveLocal(t, {0, 86, 0}, 3).SetEase(pf::Ease::Linear).SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
  }
  Show(playScreenCanvas, true);
  EventStart();
}

// Makes the opponent's own record, which the fight may wear down. Only the fields listed here are
// carried over, so a new monster field that the fight or the rewards read has to be added to this
// list as well.
void BattleManager::SetMonsterStat(const battle::Monster& r) {
  auto copy = std::make_shared<battle::Monster>();
  copy->NameID = r.NameID;
  copy->NpcImage = r.NpcImage;
  copy->HP = r.HP;
  copy->MP = r.MP;
  copy->Atk = r.Atk;
  copy->MagicAtk = r.MagicAtk;
  copy->Armor = r.Armor;
  copy->MagicArmor = r.MagicArmor;
  copy->Spirit = r.Spirit;
  copy->DropGold = r.DropGold;
  copy->RewardItems = r.RewardItems;
  _battleMonsterStat.MonsterRewardClass = std::move(copy);
}

// Redraws only the HP bar. Copying the statistics anew is the work of RefreshBattlePlayerStat.
void BattleManager::RefreshPlayerStat() {
  if (hpImage) hpImage->fillAmount = Ratio(_battlePlayerStat.PlayerHP, _battlePlayerStat.PlayerMaxHP);
}

// ---------------------------------------------------------------------------------------------
// The sister's statistics

void BattleManager::SetPlayerStat() {
  DataManager* dm = Dm();
  if (!dm) return;
  auto& p = _battlePlayerStat;
  // HP and MP begin at the maxima computed from the player's statistics. The statistics themselves
  // are copied, so armour lost in a fight leaves the player's data untouched.
  const battle::Maxima m = battle::PlayerMaxima(*dm->PlayerStat);
  p.PlayerMaxHP = p.PlayerHP = m.hp;
  p.PlayerMaxMP = p.PlayerMP = m.mp;
  p.playerStat = *dm->PlayerStat;
  // The maxima must be in place first, because the buffs on HP and MP raise the values set above.
  UseBuffSetting(true);
  // Each bar fills from empty in one second, and its number appears at the end. The callback keeps
  // a pointer to the maximum, not its value, so it shows what the maximum is at that moment.
  for (auto [bar, text, value] : {std::tuple{topPlayerHPImage, topPlayerHPText, &p.PlayerMaxHP},
                                  std::tuple{topPlayerMPImage, topPlayerMPText, &p.PlayerMaxMP}}) {
    if (!bar) continue;
    bar->fillAmount = 0;
    pf::tween::Fill(*bar, 1, 1).SetUpdate(true).OnComplete([text, value] { SetText(text, std::to_string(*value)); });
  }
  SetText(sisterNameText, dm->SisterName);
  SetText(playerNameText, dm->SisterName);
  // Adding 0 changes nothing in the purse and serves only to write the gold text.
  AddRefreshMoney(0);
}

void BattleManager::ShowPlayerPanel() {
  const auto& s = _battlePlayerStat.playerStat;
  const int top = Dm() ? Dm()->MaxAbilityCount : 0;
  auto row = [top](const StatRow& r, int v) {
    SetText(r.value, std::to_string(v));
    if (r.bar) r.bar->fillAmount = Ratio(v, top);
  };
  row(_battleDisplayPlayerStat.atk, s.Power);
  row(_battleDisplayPlayerStat.def, s.Armor);
  row(_battleDisplayPlayerStat.magicAtk, s.MagicAttack);
  row(_battleDisplayPlayerStat.magicDef, s.MagicDefense);
  row(_battleDisplayPlayerStat.spirit, _battlePlayerStat.Spirit);
}

// The spirit is worked out anew at each call as three times the current HP, so 100 HP give 300.
// Spirit lost earlier isn't carried over.
void BattleManager::SetDisplayStat() {
  _battlePlayerStat.Spirit = 3 * _battlePlayerStat.PlayerHP;
  ShowPlayerPanel();
}

// The spirit comes from a counter of its own instead of the record, because damage lowers the
// counter and leaves the record's value alone.
void BattleManager::ShowMonsterPanel() {
  const battle::Monster* m = Opponent();
  if (!m) return;
  const int top = Dm() ? Dm()->MaxAbilityCount : 0;
  auto row = [top](const StatRow& r, int v) {
    SetText(r.value, std::to_string(v));
    if (r.bar) r.bar->fillAmount = Ratio(v, top);
  };
  row(_battleDisplayMonsterStat.atk, m->Atk);
  row(_battleDisplayMonsterStat.def, m->Armor);
  row(_battleDisplayMonsterStat.magicAtk, m->MagicAtk);
  row(_battleDisplayMonsterStat.magicDef, m->MagicArmor);
  row(_battleDisplayMonsterStat.spirit, _battleMonsterStat.monsterSpirit);
}

void BattleManager::SetDisplayMonsterStat(const battle::Monster& record) {
  _battleMonsterStat.monsterSpirit = record.Spirit;
  ShowMonsterPanel();
}

// Takes a fresh copy of the player's statistics before applying the buffs. Without that copy each
// call would raise values that were already raised. It also replaces armour worn down in battle
// and attack raises gained from potions.
void BattleManager::RefreshBattlePlayerStat() {
  if (DataManager* dm = Dm()) _battlePlayerStat.playerStat = *dm->PlayerStat;
  UseBuffSetting(false);
  SetDisplayStat();
}

// The attack raises belong to every refresh, since they work on a fresh copy. The raises of
// maximum HP and MP are applied on the first setting only; their base is the current value, which
// later calls wouldn't reset.
void BattleManager::UseBuffSetting(bool firstSetting) {
  useAtkBuffItem();
  useMagicATkBuffItem();
  if (firstSetting) {
    useMaxHpBuffItem();
    useMaxMpBuffItem();
  }
}

int BattleManager::RelicRaise(int relicId, int base, int percent, std::string_view titleId, std::string_view textId,
                              float fade) {
  // The data manager isn't checked here, so callers must have done so, as both buff methods do.
  DataManager* dm = Dm();
  const float b = static_cast<float>(base);
  int raised = percent != 0 ? battle::RaiseByPercent(base, percent) : base;
  auto relic = std::ranges::find_if(dm->PlayerInventoryItemClass, [&](const auto& i) { return i && i->Id == relicId; });
  // From here on the relic is optional: if it isn't owned, isn't worn or has no special part, the
  // plain percentage raise is the result.
  if (relic == dm->PlayerInventoryItemClass.end() || !(*relic)->_isEquip || !(*relic)->serverSpecialItem) return raised;
  const auto& special = *(*relic)->serverSpecialItem;
  // With a probability of 30 the rolls 1 to 30 let the relic work. It is rolled again at each
  // refresh, so its effect can come and go between fights.
  if (Dice().Int(1, 100) > special.Probability) return raised;
  const float p = static_cast<float>(percent), a = static_cast<float>(special.Ability);
  // Both percentages are taken from the same base, not one on top of the other: base 200 with 10
  // percent and a relic ability of 15 gives 200 + 20 + 30 = 250. The cast drops any fraction.
  raised = static_cast<int>(b + p * 0.01f * b + a * 0.01f * b);
  if (pf::GameObject* toast = AutoHidePopUp::ShowPopup(AutoHidePopUp::kPath))
    if (auto* popup = toast->GetComponent<AutoHidePopUp>())
      popup->SetPopup(CompositeFormat::Format(Localized(titleId), Localized((*relic)->name)),
                      CompositeFormat::Format(Localized(textId), base, special.Ability, raised), fade);
  return raised;
}

void BattleManager::useAtkBuffItem() {
  DataManager* dm = Dm();
  if (!dm) return;
  auto& s = _battlePlayerStat.playerStat;
  if (dm->_BonusAtkPercent != 0 && field) field->ShowBuffIcon(1, "Damage_Up");
  s.Power = RelicRaise(1003, s.Power, dm->_BonusAtkPercent, "65366", "65368", 0.3f);
}

void BattleManager::useMagicATkBuffItem() {
  DataManager* dm = Dm();
  if (!dm) return;
  auto& s = _battlePlayerStat.playerStat;
  if (dm->_BonusMagicAtkPercent != 0 && field) field->ShowBuffIcon(2, "Magic_Up");
  s.MagicAttack = RelicRaise(1002, s.MagicAttack, dm->_BonusMagicAtkPercent, "65366", "65367", 0.4f);
}

// Current and maximum HP both end at the raised current value, which is right only while HP are
// full. That is why it runs only in the first setting, straight after SetPlayerStat filled them.
void BattleManager::useMaxHpBuffItem() {
  DataManager* dm = Dm();
  if (!dm || dm->_BonusMaxHPPercent == 0) return;
  if (field) field->ShowBuffIcon(3, "HP_Up");
  auto& p = _battlePlayerStat;
  p.PlayerHP = p.PlayerMaxHP = battle::RaiseByPercent(p.PlayerHP, dm->_BonusMaxHPPercent);
}

void BattleManager::useMaxMpBuffItem() {
  DataManager* dm = Dm();
  if (!dm || dm->_BonusMaxMPPercent == 0) return;
  if (field) field->ShowBuffIcon(4, "MP_Up");
  auto& p = _battlePlayerStat;
  p.PlayerMP = p.PlayerMaxMP = battle::RaiseByPercent(p.PlayerMP, dm->_BonusMaxMPPercent);
}

// ---------------------------------------------------------------------------------------------
// Opening a fight

void BattleManager::MONSTER_APPEAR(const battle::Monster& record, bool boss) {
  _isBoss = boss;
  if (field) field->ShowTopPanel();
  if (monsterObject) monsterObject->transform().localScale = {1, 1, 1};
  // Each encounter starts with fresh statistics, so armour is whole again and the relics are
  // rolled anew. HP and MP are not refilled; what a fight has cost carries over to the next.
  RefreshBattlePlayerStat();
  Music(Bgm::AdventureMonsterSound, 0.05f);
  InitSetActiveFalseScreen();
  Show(blackPanel, true);
  auto& m = _battleMonsterStat;
  SetText(m.monsterNameText, record.NameID);
  m.monsterMaxHp = record.HP;
  m.monsterMaxMp = record.MP;
  if (m.monsterHpImage) m.monsterHpImage->fillAmount = 1;
  if (m.MonsterSprite) {
    m.MonsterSprite->color.a = 1;
    if (Battle_Atlas) m.MonsterSprite->sprite = Battle_Atlas->GetSprite(record.NpcImage);
    pf::Transform& t = m.MonsterSprite->transform();
    // The picture's endless breathing tweens from an earlier fight must end before new ones start,
    // or both sets would move the same transform.
    pf::tween::KillAll(t);
    pf::tween::Scale(t, 1.02f, 1.5).SetEase(pf::Ease::Linear).SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
    pf::tween::MoveLocal(t, {0, 86, 0}, 3).SetEase(pf::Ease::Linear).SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
  }
  Show(playScreenCanvas, true);
  Show(battleBtn, true);
  Show(escapeBtn, true);
  Show(monsterShowingPopup, true);
  const std::string sister = Dm() ? Dm()->SisterName : std::string();
  // The names go in before ReplaceJosa runs, since the form of a Korean particle depends on the
  // word in front of it.
  std::string text = Korean::ReplaceJosa(CompositeFormat::Format(Localized("65277"), sister, record.NameID));
  if (boss) {
    Show(BossEffect_Panel, true);
    text += "\r\n\r\n" + Localized("65718");
  }
  SetText(monsterShowingText, std::move(text));
}

// Doesn't begin the fight yet: it changes the dialog's text and swaps its two buttons for the
// single confirm button, whose tap calls EventStart.
void BattleManager::MONSTER_BATTLE_START() {
  pf::Chain(*this)
      .Then([this] {
        Play(&SoundManager::SetPopupBtnAudioSource);
        SetText(monsterShowingText, Localized("65264"));
        Show(battleBtn, false);
        Show(escapeBtn, false);
        Show(monsterBattleBtn, true);
      })
      .Run();
}

// Clears the stage: the field's controls go off and the listed battle panels are hidden, whatever
// state they were in. Callers run it first and then show what their own step needs. The screen
// itself, its dark backdrop and the monster are left alone.
void BattleManager::InitSetActiveFalseScreen() {
  if (field) field->SetFieldControls(false);
  for (auto* o : {&vsObject, &playerStatusObject, &playerHPStatusObject, &monsterStatusObject, &monsterHPStatusObject,
                  &actionObject, &battleBtn, &escapeBtn, &monsterBattleBtn, &monsterShowingPopup, &notifyPopup})
    Show(*o, false);
}

pf::Routine BattleManager::StartEffect() {
  pf::Image* first = battleBackgroundImage.Get();
  pf::Image* second = StartBackgroundImage.Get();
  // Without both banners the routine ends at once, and the chain in EventStart goes on to the
  // fight.
  if (!first || !second) co_return;
  first->gameObject().SetActive(true);
  pf::tween::Scale(first->transform(), 1.2f, 0.2).SetEase(pf::Ease::OutExpo).SetUpdate(true);
  co_await pf::WaitForSecondsRealtime(0.4);
  second->gameObject().SetActive(true);
  pf::tween::Scale(second->transform(), 1.5f, 0.2).SetEase(pf::Ease::OutExpo).SetUpdate(true);
  co_await pf::WaitForSecondsRealtime(0.7);
  for (pf::Image* banner : {first, second}) {
    pf::tween::Fade(*banner, 0, 0.4).SetEase(pf::Ease::OutExpo).SetUpdate(true);
    pf::tween::Scale(banner->transform(), 20.f, 0.4).SetEase(pf::Ease::OutExpo).SetUpdate(true);
  }
  co_await pf::WaitForSecondsRealtime(0.4);
  for (pf::Image* banner : {first, second}) {
    // The tweens are stopped before alpha and scale are reset, so that none of them overwrites the
    // reset. The banners then have their starting look for the next fight.
    pf::tween::KillAll(banner->gameObject());
    banner->gameObject().SetActive(false);
    banner->color.a = 1;
    banner->transform().localScale = {1, 1, 1};
  }
}

// The common entry to the fighting itself, reached from the confirm button, after a failed escape
// and directly from an event battle.
void BattleManager::EventStart() {
  InitSetActiveFalseScreen();
  // The tools live in the adventure inventory; a field without it offers none.
  if (_playerToolButton) _playerToolButton->SetInteractable(static_cast<bool>(toolBox));
  // The panels and BATTLE_START wait in the chain until the banner effect is over, because a
  // monster that wins the first turn strikes immediately.
  pf::Chain(*this)
      .Then(std::function<pf::Routine()>([this] { return StartEffect(); }))
      .Then([this] {
        if (blackPanel)
          if (auto* image = blackPanel->GetComponent<pf::Image>()) image->color.a = kScreenDim.a;
        Show(blackPanel, true);
        Show(monsterObject, true);
        if (pf::Image* sprite = _battleMonsterStat.MonsterSprite.Get()) {
          sprite->color.a = 0;
          pf::tween::Fade(*sprite, 1, 0.3).SetEase(pf::Ease::Linear).SetUpdate(true);
        }
        Show(vsObject, true);
        Show(actionObject, true);
        struct Slide {
          pf::Ref<pf::GameObject> panel;
          float from, to;
        };
        // Each panel is placed outside its resting place and slides in. The end positions repeat
        // the x values that Build gave the panels, so a change of layout has to be made in both
        // places.
        for (const Slide& s : {Slide{playerStatusObject, -720, -170}, Slide{playerHPStatusObject, -720, -100},
                               Slide{monsterStatusObject, 550, 171}, Slide{monsterHPStatusObject, 550, 240}}) {
          if (!s.panel) continue;
          s.panel->SetActive(true);
          pf::Transform& t = s.panel->transform();
          t.localPosition.x = s.from;
          pf::tween::MoveLocalX(t, s.to, 0.15).SetEase(pf::Ease::OutExpo).SetUpdate(true);
        }
        BATTLE_START();
      })
      .Run();
}

// If the sister begins, nothing more happens until one of her buttons is pressed; if the monster
// does, it attacks without waiting for a tap.
void BattleManager::BATTLE_START() {
  _isPlayerTurn = battle::SisterFirst(Dice());
  if (!_isPlayerTurn) MONSTER_ATTACK();
}

// ---------------------------------------------------------------------------------------------
// The sister's turn

void BattleManager::PLAYER_ATTACK(std::string_view type) {
  const auto& s = _battlePlayerStat.playerStat;
  battle::Attack attack;
  if (type == kPhysical || type == kMagic) {
    // Power feeds the physical attack and MagicAttack the magical one; everything after the roll
    // is shared in MonsterDamage.
    const float x = static_cast<float>(type == kPhysical ? s.Power : s.MagicAttack);
    attack = battle::PlayerAttack(Dice(), x, s.Warrior_E);
    // The cost is taken without a check here. subMPAndDisplayMP disables the magic button as soon
    // as the remaining MP no longer allow a cast.
    if (type == kMagic) subMPAndDisplayMP(battle::kPlayerMagicCost);
  } else {
    LogDataError(kBadAttackType);
  }
  MonsterDamage(type, attack.damage, attack.critical, false);
}

// The common path of attacks and tools: armour first, then HP, then the animation, the message and
// the check for victory. It closes the tool box and the action buttons at the start, so the sister
// can't act twice in one turn.
void BattleManager::MonsterDamage(std::string_view type, int damage, bool critical, bool tool) {
  battle::Monster* m = Opponent();
  if (!m) return;
  CloseToolBox();
  Show(actionObject, false);
  Show(notifyPopup, true);

  // Without a matching armour pool below, the whole damage goes to HP.
  int hpDamage = damage;
  const int top = Dm() ? Dm()->MaxAbilityCount : 0;
  if (type == kPhysical || type == kToolPhysical) {
    // ThroughPool wears the armour down in place and returns the part that reaches HP. The bar and
    // the number are therefore written after the call.
    hpDamage = battle::ThroughPool(m->Armor, damage);
    FillTo(_battleDisplayMonsterStat.def.bar, Ratio(m->Armor, top), 0.5);
    SetText(_battleDisplayMonsterStat.def.value, std::to_string(m->Armor));
  } else if (type == kMagic) {
    hpDamage = battle::ThroughPool(m->MagicArmor, damage);
    FillTo(_battleDisplayMonsterStat.magicDef.bar, Ratio(m->MagicArmor, top), 1);
    SetText(_battleDisplayMonsterStat.magicDef.value, std::to_string(m->MagicArmor));
  }
  // HP may fall below 0 here; later checks test for 0 or less.
  m->HP -= hpDamage;

  pf::Chain(*this)
      .Then([this, hpDamage, top] {
        auto& ms = _battleMonsterStat;
        if (pf::Image* sprite = ms.MonsterSprite.Get()) {
          // Resets the tint but keeps the current alpha, since the picture may still be fading in.
          sprite->color = {1, 1, 1, sprite->color.a};
          pf::Sequence(sprite->gameObject())
              .Append(pf::tween::ColorTo(*sprite, {1, 0, 0, 1}, 0.2))
              .Append(pf::tween::ColorTo(*sprite, {1, 1, 1, 1}, 0.2))
              .Play();
        }
        if (monsterObject) pf::tween::ShakeAnchored(monsterObject->transform(), {24, 24}, 1, 20);
        FillTo(ms.monsterHpImage, Ratio(Opponent()->HP, ms.monsterMaxHp), 1);
        // The spirit falls by the damage that reached HP, but not below 0: 50 less 70 leaves 0.
        // TurnChange passes it to the roll that decides whether the monster flees.
        ms.monsterSpirit = std::max(0, ms.monsterSpirit - hpDamage);
        FillTo(_battleDisplayMonsterStat.spirit.bar, Ratio(ms.monsterSpirit, top), 1);
        SetText(_battleDisplayMonsterStat.spirit.value, std::to_string(ms.monsterSpirit));
        Digits(false, hpDamage);
      })
      .Run();

  // A tool makes no second sound here, because ToolAttack has already played its own.
  if (critical) {
    Play(&SoundManager::SetPhysicalAttackEffectSound);
  } else if (!tool) {
    Play(type == kMagic ? &SoundManager::SetMagicAttackEffectSound : &SoundManager::SetPhysicalAttackEffectSound);
  }
  const std::string_view id = type == kPhysical ? "65295" : type == kMagic ? "65296" : "65297";
  std::string text = critical ? "<color=red>Critical!</color> " : "";
  text += CompositeFormat::Format(Localized(id), m->NameID, hpDamage);
  SetText(notifyText, std::move(text));
  // Must come after the result text is set, as a victory replaces that text with its own message.
  MonsterDieCheck();
  _isPlayerTurn = false;
}

// Takes the cost, cut to a whole number, and brings text, bar and both MP buttons in line with
// what is left. A cost of 0 makes it a plain refresh.
void BattleManager::subMPAndDisplayMP(float amount) {
  auto& p = _battlePlayerStat;
  p.PlayerMP -= static_cast<int>(amount);
  SetText(topPlayerMPText, std::to_string(p.PlayerMP));
  FillTo(topPlayerMPImage, Ratio(p.PlayerMP, p.PlayerMaxMP), 1);
  if (_playerMagicButton) _playerMagicButton->SetInteractable(battle::CanCastMagic(p.PlayerMP));
  if (_playerHealButton) _playerHealButton->SetInteractable(battle::CanHeal(p.PlayerMaxMP, p.PlayerMP));
}

// Updates both HP bars of the sister, in the top bar and in the fight. The number never goes below
// "0", even when her HP do.
void BattleManager::ShowTopHp(double seconds) {
  auto& p = _battlePlayerStat;
  SetText(topPlayerHPText, p.PlayerHP <= 0 || p.PlayerMaxHP <= 0 ? "0" : std::to_string(p.PlayerHP));
  FillTo(topPlayerHPImage, Ratio(p.PlayerHP, p.PlayerMaxHP), seconds);
  FillTo(hpImage, Ratio(p.PlayerHP, p.PlayerMaxHP), seconds);
}

void BattleManager::PLAYER_HEAL() {
  Play(&SoundManager::SetHealEffectSound);
  CloseToolBox();
  auto& p = _battlePlayerStat;
  subMPAndDisplayMP(battle::HealCost(p.PlayerMaxMP));
  const int h = battle::HealAmount(p.playerStat);
  // HP stop at the maximum, while the message and the digits show the full amount: with 90 of 100
  // HP and a heal of 30 she ends at 100 and the text says 30.
  p.PlayerHP = std::min(p.PlayerHP + h, p.PlayerMaxHP);
  Show(actionObject, false);
  Show(notifyPopup, true);
  SetText(notifyText, CompositeFormat::Format(Localized("65292"), h));
  ShowTopHp(1);
  Digits(true, h);
  _isPlayerTurn = false;
}

// The potion's counterpart to PLAYER_HEAL: the amount is fixed and costs no MP, but it uses up her
// turn in the same way.
void BattleManager::PlayerSideHeal(int amount) {
  auto& p = _battlePlayerStat;
  p.PlayerHP = std::min(p.PlayerHP + amount, p.PlayerMaxHP);
  ShowTopHp(1);
  CloseToolBox();
  Show(actionObject, false);
  Show(notifyPopup, true);
  SetText(notifyText, CompositeFormat::Format(Localized("65292"), amount));
  _isPlayerTurn = false;
}

// Only changes HP and its bars. It shows no message and leaves the turn where it is, unlike the
// other heals.
void BattleManager::PlayerSideHealPercent(int percent) {
  auto& p = _battlePlayerStat;
  p.PlayerHP = std::min(p.PlayerHP + battle::PercentOf(percent, p.PlayerMaxHP), p.PlayerMaxHP);
  ShowTopHp(1);
  RefreshPlayerStat();
}

// The argument is a percentage of the maximum MP, not a number of points, and the message shows
// the points it comes to.
void BattleManager::PlayerSideManaHeal(int percent) {
  auto& p = _battlePlayerStat;
  const int a = battle::PercentOf(percent, p.PlayerMaxMP);
  p.PlayerMP = std::min(p.PlayerMP + a, p.PlayerMaxMP);
  Show(notifyPopup, true);
  SetText(notifyText, CompositeFormat::Format(Localized("65291"), a));
  CloseToolBox();
  _isPlayerTurn = false;
  // Called with 0 to redraw the MP and enable the buttons again if the new amount allows it, so it
  // has to follow the change of PlayerMP.
  subMPAndDisplayMP(0);
}

void BattleManager::OpenToolBox() {
  if (toolBox) toolBox(true);
}

void BattleManager::CloseToolBox() {
  if (toolBox) toolBox(false);
}

void BattleManager::ToolAttack(std::string_view type, int damage) {
  Play(&SoundManager::SetBoomItemEffectSound);
  MonsterDamage(type, damage, false, true);
}

// ---------------------------------------------------------------------------------------------
// The hand-over and the monster's turn

void BattleManager::TurnChange() {
  battle::Monster* m = Opponent();
  if (!m) return;
  // Here _isPlayerTurn already names the side that acts next. For the sister it is enough to bring
  // her buttons back after the pause.
  if (_isPlayerTurn) {
    // Hiding the panel at once also takes its button away, so a second tap during the pause can't
    // start another hand-over.
    Show(notifyPopup, false);
    pf::Chain(*this)
        .Then(std::function<pf::Routine()>([this] {
          return AfterPause([this] {
            if (Opponent()) SetText(_battleMonsterStat.monsterNameText, Opponent()->NameID);
            SetText(notifyText, "");
            Show(actionObject, true);
          });
        }))
        .Run();
    return;
  }
  // A beaten monster gets no turn. The panel stays, and the tap is ignored while the victory chain
  // leads on to the rewards.
  if (m->HP <= 0) return;
  Show(notifyPopup, false);
  pf::Chain(*this)
      .Then(std::function<pf::Routine()>([this] {
        return AfterPause([this] {
          SetText(notifyText, "");
          // The flight is rolled before each monster turn that follows a tap, so the spirit lost
          // to the sister's hits counts from the very next turn.
          if (battle::MonsterFlees(Dice(), _battleMonsterStat.monsterSpirit)) {
            CommonPopupScript* dialog = PopupManagerScript::Show<CommonPopupScript>(CommonPopupScript::kPath, true, false);
            auto fled = [this] {
              EndOfBattle();
              // The fled monster's event battle has no follow-up event: the event is over, so
              // the clock and the encounters run again.
              if (rewardBattleEventId) {
                rewardBattleEventId.reset();
                if (field) field->SetPlayEvent(false);
              }
            };
            if (dialog)
              dialog->SetPopup(Localized("65328"), Localized("65299"), Localized("30114"), fled, std::nullopt, nullptr,
                               true, false);
            else
              fled();
            return;
          }
          MONSTER_ATTACK();
        });
      }))
      .Run();
}

// One complete monster turn: choose magic or a blow, wear down the matching defence, then take HP
// and spirit and look for a defeat. It sets _isPlayerTurn itself, so the next tap on the result
// panel returns the buttons to the sister.
void BattleManager::MONSTER_ATTACK() {
  battle::Monster* m = Opponent();
  if (!m) return;
  if (monsterObject) {
    pf::Transform& t = monsterObject->transform();
    pf::tween::PunchPosition(t, {0, -400, 1}, 0.3, 1, 1).SetEase(pf::Ease::OutQuad);
    pf::tween::PunchScale(t, {1.5f, 1.5f, 1.5f}, 0.3).SetEase(pf::Ease::InOutSine);
  }
  Show(notifyPopup, true);
  Show(actionObject, false);

  const bool magic = battle::MonsterCastsMagic(Dice(), *m);
  const int d = battle::MonsterHit(Dice(), magic ? m->MagicAtk : m->Atk);
  if (magic) m->MP -= battle::kMonsterMagicCost;
  auto& p = _battlePlayerStat;
  // A reference, so that the hit wears down the battle copy's own armour or magic defence; with a
  // plain int the pool would never shrink.
  int& pool = magic ? p.playerStat.MagicDefense : p.playerStat.Armor;
  const int hp = battle::ThroughPool(pool, d);
  const int top = Dm() ? Dm()->MaxAbilityCount : 0;
  const StatRow& poolRow = magic ? _battleDisplayPlayerStat.magicDef : _battleDisplayPlayerStat.def;
  FillTo(poolRow.bar, Ratio(pool, top), 1);
  SetText(poolRow.value, std::to_string(pool));
  p.PlayerHP -= hp;
  _isPlayerTurn = true;

  Play(&SoundManager::SetPhysicalAttackEffectSound);
  // The HP take the place of the sister's name for as long as the bar moves; the callback puts the
  // name back.
  SetText(playerNameText, CompositeFormat::Format("HP : {0}", p.PlayerHP));
  if (hpImage) {
    pf::tween::Fill(*hpImage, Ratio(p.PlayerHP, p.PlayerMaxHP), 1).SetUpdate(true).OnComplete([this] {
      if (DataManager* dm = Dm()) SetText(playerNameText, dm->SisterName);
    });
  }
  p.Spirit -= hp;
  const std::string sister = Dm() ? Dm()->SisterName : std::string();
  // She loses when either spirit or HP run out, and spirit is tested first. It starts at three
  // times her HP, so 100 HP usually give out well before 300 spirit. But her heals in battle
  // restore no spirit, so in a long fight with many heals the spirit can end first.
  if (p.Spirit <= 0) {
    p.Spirit = 0;
    InitSetActiveFalseScreen();
    PlayerDefeated(Korean::ReplaceJosa(CompositeFormat::Format(Localized("65370"), sister)));
    return;
  }
  FillTo(_battleDisplayPlayerStat.spirit.bar, Ratio(p.Spirit, top), 0.5);
  SetText(_battleDisplayPlayerStat.spirit.value, std::to_string(p.Spirit));
  Digits(true, hp);
  SetText(notifyText, CompositeFormat::Format(Localized(magic ? "65254" : "65255"), hp));
  if (playerHitImage) {
    playerHitImage->color = {1, 0, 0, 0.35f};
    pf::tween::ColorTo(*playerHitImage, {1, 0, 0, 0}, 0.5).SetEase(pf::Ease::Linear);
  }
  ShowTopHp(0.5);
  if (p.PlayerHP <= 0) {
    SetText(topPlayerHPText, "0");
    // The panels are cleared before the defeat is shown, so the result panel can't be tapped for
    // another turn.
    InitSetActiveFalseScreen();
    PlayerDefeated(CompositeFormat::Format(Localized("65294"), sister, m->NameID));
  }
}

// Alternates the monster's name and HP in one text while the sister is to act: the name fades out
// in 2 seconds, then the HP fade in for 2, which fills the 4 seconds between rounds.
pf::Routine BattleManager::FadeMonsterName() {
  for (;;) {
    co_await pf::WaitForSecondsRealtime(4);
    pf::Text* name = _battleMonsterStat.monsterNameText.Get();
    if (!_isPlayerTurn || !name || !Opponent()) continue;
    name->SetText(Opponent()->NameID);
    pf::tween::Fade(*name, 0, 2).SetUpdate(true).OnComplete([this] {
      // Widget and opponent are looked up again, because the fight may have changed during the 2
      // seconds of fading.
      pf::Text* text = _battleMonsterStat.monsterNameText.Get();
      if (!text || !Opponent()) return;
      text->SetText(CompositeFormat::Format("HP : {0}", Opponent()->HP));
      pf::tween::Fade(*text, 1, 2).SetUpdate(true);
    });
  }
}

// ---------------------------------------------------------------------------------------------
// The end

void BattleManager::PlayerDefeated(const std::string& message) {
  // After an event battle the event's own defeat scene plays before the way home. An ordinary
  // defeat, or an event without such a scene, shows the message in a dialog instead; both ways end
  // in GotoMainScene.
  if (rewardBattleEventId) {
    const EventClass* event = FindEvent(rewardBattleEventId);
    const EventClass* next = event ? FindEvent(event->BattleDefeatedEventIndex) : nullptr;
    if (next && field) {
      // The callback captures only the field, so going home doesn't depend on the battle manager.
      BattleField* f = field;
      field->EventStart(*next, 0, [f] { f->GotoMainScene(); });
      return;
    }
    LogDataError("event " + std::to_string(*rewardBattleEventId) + " has no defeat event");
  }
  BattleField* f = field;
  ShowPopup(message, [f] {
    if (f) f->GotoMainScene();
  });
}

void BattleManager::MonsterDieCheck() {
  battle::Monster* m = Opponent();
  if (!m || m->HP > 0) return;
  Music(Bgm::BattleVictorySound, 0.05f);
  SetText(notifyText, CompositeFormat::Format(Localized("138"), m->NameID));
  AddKill(1);
  // The endless breathing has to stop, or it would go on under the victory effect and the next
  // fight.
  if (_battleMonsterStat.MonsterSprite) pf::tween::KillAll(_battleMonsterStat.MonsterSprite->transform());
  // The rewards wait for the effect to finish, so the reward popup doesn't cover it.
  pf::Chain(*this).Then(std::function<pf::Routine()>([this] { return VictoryEffect(); })).Then([this] { GiveRewards(); }).Run();
}

pf::Routine BattleManager::VictoryEffect() {
  // Without the pictures only the animation is left out; the pause below still runs, so the
  // rewards come after the same time.
  if (VictoryLineImage && VictoryImage) {
    pf::Image* line = VictoryLineImage.Get();
    pf::Image* picture = VictoryImage.Get();
    line->transform().localScale = {0, 0, 1};
    line->gameObject().SetActive(true);
    picture->gameObject().SetActive(false);
    pf::Sequence seq(line->gameObject());
    if (pf::Image* sprite = _battleMonsterStat.MonsterSprite.Get()) seq.Append(pf::tween::Fade(*sprite, 0, 0.2));
    // The order is strict: the monster fades, the line grows, the picture drops from three times
    // its size, and a white flash ends it.
    seq.Append(pf::tween::Scale(line->transform(), 1.f, 0.3))
        .AppendCallback([picture] {
          picture->gameObject().SetActive(true);
          picture->transform().localScale = {3, 3, 1};
        })
        .Append(pf::tween::Scale(picture->transform(), 1.f, 0.04))
        .AppendCallback([this] { Show(WhiteImage ? pf::Ref<pf::GameObject>(&WhiteImage->gameObject()) : pf::Ref<pf::GameObject>(), true); })
        .AppendInterval(0.005)
        .AppendCallback([this] { Show(WhiteImage ? pf::Ref<pf::GameObject>(&WhiteImage->gameObject()) : pf::Ref<pf::GameObject>(), false); });
    seq.Play().SetUpdate(true);
  }
  co_await pf::WaitForSecondsRealtime(victoryPause);
}

// Items, karma and gold are booked before any popup opens, so the popup only reports them. Its ok
// callback then closes the fight and, after an event battle, starts the follow-up event.
void BattleManager::GiveRewards() {
  DataManager* dm = Dm();
  battle::Monster* m = Opponent();
  if (!dm || !m) return;
  const std::vector<battle::Drop> dropped = battle::RollDrops(Dice(), *m->RewardItems, dm->_BonusDropItemPercent);
  for (const battle::Drop& d : dropped) ScheduleDay::AddItem(*dm, d.itemId, d.Count);

  int shown = 0;
  // A copy, so that adding items can't disturb the loop if it touches the table.
  const auto eventDrops = dm->_scheduleDropItemClasses;
  for (const auto& drop : eventDrops) {
    if (!drop || !battle::EventDropFalls(Dice(), drop->itemDropPercent)) continue;
    ScheduleDay::AddItem(*dm, drop->itemId, drop->itemCount);
    if (pf::GameObject* toast = AutoHideItemPopUp::ShowPopup(AutoHideItemPopUp::kPath))
      if (auto* popup = toast->GetComponent<AutoHideItemPopUp>()) {
        auto item = dm->serverBaseItemClasses.Find(drop->itemId);
        const std::string name = item ? Localized(item->name) : std::to_string(drop->itemId);
        popup->SetPopup("EVENT!", CompositeFormat::Format("{0}x{1}", name, drop->itemCount), 0.7f, drop->itemId,
                        static_cast<float>(shown), 100);
      }
    // Numbers the event drops from 0, and each toast receives its number; a drop whose roll failed
    // takes none.
    ++shown;
  }

  const int gold = battle::GoldReward(m->DropGold, dm->PlayerStat->Luck, dm->AddAdventureGoldBonusPercent,
                                      dm->_BonusDropGoldPercent);
  dm->PlayerStat->Karma += 1;
  AddRefreshMoney(gold);

  auto ok = [this] {
    if (VictoryImage) VictoryImage->gameObject().SetActive(false);
    if (VictoryLineImage) VictoryLineImage->gameObject().SetActive(false);
    // The fight must be closed before a follow-up event starts, so that the event finds the battle
    // screen gone and the field back in place.
    EndOfBattle();
    // An ordinary encounter ends here; the rest is for battles that belong to an event.
    if (!rewardBattleEventId) return;
    Music(Bgm::AdventureSound, 0.05f);
    const EventClass* event = FindEvent(rewardBattleEventId);
    const EventClass* next = event ? FindEvent(event->conversationYESEventIndex) : nullptr;
    if (next && field)
      field->EventStart(*next, 0, nullptr);
    else
      LogDataError("event " + std::to_string(*rewardBattleEventId) + " has no follow-up event");
  };
  // With a connected reward popup, calling ok becomes its duty: until then the fight isn't closed
  // and the field stays without controls.
  if (showRewards) {
    showRewards(dropped, gold, ok);
    return;
  }
  // Without the reward popup, the gains in the common dialog.
  std::string text = Localized("65298") + "\n" + std::to_string(gold) + "G";
  for (const battle::Drop& d : dropped) {
    auto item = dm->serverBaseItemClasses.Find(d.itemId);
    text += "\n" + (item ? Localized(item->name) : std::to_string(d.itemId)) + " x" + std::to_string(d.Count);
  }
  ShowPopup(text, ok);
}

void BattleManager::BATTLE_ESCAPE_ATTEMPT() {
  Play(&SoundManager::SetPopupBtnAudioSource);
  Show(monsterShowingPopup, false);
  battle::Monster* m = Opponent();
  // Fleeing from a boss succeeds without a roll, and so does leaving when there is no opponent.
  if (_isBoss || !m) {
    EndOfBattle();
    return;
  }
  const auto& s = _battlePlayerStat.playerStat;
  const int bonus = Dm() ? Dm()->_BonusEscapePercent : 0;
  // A failed roll leads straight into the fight through EventStart once the message is confirmed,
  // with no second try.
  if (battle::EscapeSucceeds(Dice(), s.Power, s.Luck, m->Atk, bonus)) {
    ShowPopup(CompositeFormat::Format(Localized("65290"), m->NameID), [this] { EndOfBattle(); });
  } else {
    ShowPopup(Korean::ReplaceJosa(CompositeFormat::Format(Localized("65278"), m->NameID)), [this] { EventStart(); });
  }
}

// Returns from the fight to the field, whether it was won, escaped or left by a fleeing monster. A
// defeat doesn't come through here.
void BattleManager::EndOfBattle() {
  if (_isBoss) {
    // A boss adds a kill however the fight ended. After an escape the total would otherwise stay
    // the same, and IsBossCount would make the next monster a boss again; after a victory the
    // total rises by two.
    AddKill(1);
    Show(BossEffect_Panel, false);
    _isBoss = false;
  }
  // The victory effect has faded the picture to nothing, so it gets its alpha back for the next
  // monster.
  if (pf::Image* sprite = _battleMonsterStat.MonsterSprite.Get()) sprite->color.a = 1;
  Music(Bgm::AdventureSound, 0);
  // Remembers where the fight ended, so that EncounterCycle doesn't start the next one on the same
  // spot.
  if (field) visitMonsterVector.push_back(field->PlayerPosition());
  Show(playScreenCanvas, false);
  if (field) field->SetFieldControls(true);
  isBattle = false;
  if (field) {
    field->StartWeather();
    field->ShowNightOverlay(true);
  }
}

// Changes the player's gold itself, then takes the total from there for the top bar, so the
// display can't drift from the real amount.
void BattleManager::AddRefreshMoney(int amount) {
  DataManager* dm = Dm();
  if (!dm) return;
  dm->Gold += amount;
  battleMoney = dm->Gold;
  SetText(battleMoneyText, DataManager::ChangeGold(battleMoney));
}
