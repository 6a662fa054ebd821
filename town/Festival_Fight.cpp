/*
 * Runs the martial arts tournament as a knockout of eight: seven entrants drawn from the NPC pool
 * plus the sister. FirstSetting fills the pool and calls NextRound, which picks the next pair or
 * draws the next round. A pair then goes through a countdown, BATTLE_START, and MONSTER_ATTACK
 * alternating with NextAttack, until EndDuel records the loser and calls NextRound again. After
 * the third round End plays the closing event, then a popup names the champion and closes the
 * festival. Duels work on copies of the entrants held by the two panels, while isDie is set on the
 * entrants that the pool and the rounds share. OnEnable empties those lists, so the object must be
 * enabled before FirstSetting runs.
 */
#include "town/Festival_Fight.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/CommonPopupScript.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "schedule/MainEventManager.h"
#include "town/Festival_.h"

namespace {

using namespace window_look;

// Id looked up in DataManager's EventClasses when the tournament ends; without that row End goes
// straight to the champion popup.
constexpr int kClosingEvent = 143;
constexpr std::string_view kPhysicalText = "98427";
// Placeholder speaker in the closing event's lines. End replaces it with kSisterSpeaker when the
// sister won, otherwise with the winner's NpcId.
constexpr std::string_view kChampionSpeaker = "-";
constexpr std::string_view kSisterSpeaker = "동생";
constexpr std::string_view kOddDraw = "..? 엥? 뭔가 잘못되었는데?";
constexpr pf::Color kStage{0.16f, 0.13f, 0.20f, 1};
constexpr pf::Color kBoardBar{1, 1, 1, 1};
constexpr pf::Color kBarBack{0.25f, 0.22f, 0.28f, 1};
constexpr pf::Color kHpBar{0.85f, 0.25f, 0.25f, 1};
constexpr pf::Color kStatBar{0.35f, 0.60f, 0.90f, 1};
constexpr pf::Color kMark{1, 0.80f, 0.20f, 1};
constexpr pf::Color kWhite{1, 1, 1, 1};
constexpr pf::Color kBlack{0, 0, 0, 1};
constexpr pf::Color kGreen{0, 1, 0, 1};
constexpr double kBlinkSeconds = 2;
// Added to atkEffectTime between two attacks, so the bar animations of one hit have time to finish
// before the next starts: 0.02 + 0.1 = 0.12 seconds.
constexpr double kAfterHitPause = 0.1;

// Picks the portrait of the highest age step reached, so 16 still gives Event_Stand_15. Ages below
// 13, including the 0 used when there is no DataManager, fall through to the youngest portrait.
std::string SisterStand(int age) {
  if (age >= 17) return "Event_Stand_17";
  if (age >= 15) return "Event_Stand_15";
  if (age >= 13) return "Event_Stand_13";
  return "Event_Stand_11";
}

// Returns null when the sprite manager or its atlas is not there, so an entrant may carry a null
// portrait.
pf::SpriteRef NpcSprite(const std::string& name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->NPC_Atlas ? sprites->NPC_Atlas->GetSprite(name) : nullptr;
}

void SetText(const pf::Ref<pf::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// Bar fill as a fraction. The cast comes before the division because 30 / 120 in integers would be
// 0 instead of 0.25, and a maximum of 0 gives an empty bar rather than a division by zero.
float Ratio(int value, int max) { return max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f; }

// Full scale of the stat bars. The 0 returned without a DataManager makes Ratio draw them empty.
int MaxAbility() {
  DataManager* dm = DataManager::instance();
  return dm ? dm->MaxAbilityCount : 0;
}

// The fields a kind's bonus raises, with the range of its r.
struct Bonus {
  // Pointers to members, so that NpcTypeAddStat can raise whichever fields are listed with one
  // loop.
  std::vector<int DataManager::PlayerStatClass::*> fields;
  // Spirit belongs to the entrant and not to its statistics, so no member pointer in fields can
  // reach it; this flag asks for it separately.
  bool spirit = false;
  int lo = 0, hi = -1;
};

// Maps a kind to the fields it raises and the percentage range of the raise. Normal yields no
// fields and no spirit, so its empty range 0 to -1 is not drawn from.
Bonus BonusOf(Festival_Fight::NpcType type) {
  using S = DataManager::PlayerStatClass;
  using T = Festival_Fight::NpcType;
  switch (type) {
    case T::Boss: {
      Bonus all{{}, false, 120, 2999};
      // Expands the tuple of field descriptors, so Boss raises every statistic that Fields()
      // lists, and a field added there is picked up here as well.
      std::apply([&](auto... field) { (all.fields.push_back(field.member), ...); }, S::Fields());
      return all;
    }
    case T::AddAtk: return {{&S::Power}, false, 100, 149};
    case T::AddDefense: return {{&S::Armor}, false, 200, 249};
    case T::AddMagicAtk: return {{&S::MagicAttack}, false, 100, 149};
    case T::AddMagicDefense: return {{&S::MagicDefense}, false, 100, 149};
    case T::AddSpirit: return {{}, true, 100, 149};
    case T::Normal: break;
  }
  return {};
}

}  // namespace

// ---- draws -------------------------------------------------------------------------------------

int Festival_Fight::Dice::RangeInclusive(int lo, int hi) { return pf::Engine::Current().random().RangeInclusive(lo, hi); }
float Festival_Fight::Dice::Range(float lo, float hi) { return pf::Engine::Current().random().Range(lo, hi); }
pf::Guid Festival_Fight::Dice::NewGuid() { return pf::Engine::Current().random().NewGuid(); }

// An injected source takes precedence, which lets a caller fix the draws; otherwise the engine's
// random source is used.
Festival_Fight::Dice& Festival_Fight::dice_() { return dice ? *dice : engineDice_; }

// Gives each entrant a random key and sorts by key. Keys are drawn once up front because drawing
// inside the comparison would give the sort an inconsistent order. Equal keys keep their input
// order.
void Festival_Fight::Shuffle(std::vector<Entrant>& entrants) {
  std::vector<std::pair<pf::Guid, std::size_t>> keys;
  keys.reserve(entrants.size());
  for (std::size_t i = 0; i < entrants.size(); ++i) keys.emplace_back(dice_().NewGuid(), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Entrant> out;
  out.reserve(entrants.size());
  // Each index occurs once in keys, so no entrant is moved from twice.
  for (const auto& key : keys) out.push_back(std::move(entrants[key.second]));
  entrants = std::move(out);
}

// ---- the screen --------------------------------------------------------------------------------

namespace {

struct StatRow {
  pf::Text* name;
  pf::Text* value;
  pf::Image* bar;
};

// Builds one name, bar and value line. The bar starts empty and as a Filled image, because
// ShowStat and the hit animations change fillAmount rather than its size.
StatRow BuildStatRow(pf::GameObject& panel, const char* name, float y) {
  pf::GameObject& row = ui::Node(panel, name, ui::At({0, y}, {460, 56}));
  StatRow parts{};
  parts.name = &ui::Label(row, "Name", ui::At({-150, 0}, {160, 56}), {26, kLight, false, pf::TextAnchor::MiddleLeft});
  ui::Image(row, "BarBack", ui::At({50, 0}, {200, 24}), ui::ImageLook{kBarBack, nullptr, false});
  parts.bar = &ui::Image(row, "Bar", ui::At({50, 0}, {200, 24}), ui::ImageLook{kStatBar, nullptr, false});
  parts.bar->type = pf::Image::Type::Filled;
  parts.bar->fillAmount = 0;
  parts.value = &ui::Label(row, "Value", ui::At({190, 0}, {90, 56}), {26, kLight, true, pf::TextAnchor::MiddleRight});
  return parts;
}

// Builds one duelist's panel around the centre x. The child names are the statistics' names, while
// the labels' visible texts are set later by BattleInitDisplay.
Festival_Fight::BattleDisplayClass BuildPanel(pf::GameObject& parent, const char* name, float x) {
  pf::GameObject& panel = ui::Image(parent, name, ui::At({x, 40}, {500, 860}), kBar).gameObject();
  Festival_Fight::BattleDisplayClass d;
  ui::ImageLook portrait{kLight, nullptr, false};
  portrait.preserveAspect = true;
  d.NpcImage = &ui::Image(panel, "Portrait", ui::At({0, 230}, {320, 360}), portrait);
  d.NpcNameText = &ui::Label(panel, "Name", ui::At({0, 10}, {480, 60}), {34, kLight, true});
  d.NpcNameText->richText = false;  // the sister's name is the player's own text
  ui::Image(panel, "HpBack", ui::At({0, -45}, {440, 30}), ui::ImageLook{kBarBack, nullptr, false});
  d.NpcHpBar = &ui::Image(panel, "HpBar", ui::At({0, -45}, {440, 30}), ui::ImageLook{kHpBar, nullptr, false});
  d.NpcHpBar->type = pf::Image::Type::Filled;
  StatRow atk = BuildStatRow(panel, "Power", -110);
  StatRow def = BuildStatRow(panel, "Armor", -175);
  StatRow matk = BuildStatRow(panel, "MagicAttack", -240);
  StatRow mdef = BuildStatRow(panel, "MagicDefense", -305);
  StatRow spirit = BuildStatRow(panel, "Spirit", -370);
  d.monsterAtkNameText = atk.name, d.monsterAtkText = atk.value, d.monsterAtkValueImage = atk.bar;
  d.monsterDefNameText = def.name, d.monsterDefText = def.value, d.monsterDefValueImage = def.bar;
  d.monsterMagicAtkNameText = matk.name, d.monsterMagicAtkText = matk.value, d.monsterMagicAtkValueImage = matk.bar;
  d.monsterMagicDefNameText = mdef.name, d.monsterMagicDefText = mdef.value, d.monsterMagicDefValueImage = mdef.bar;
  d.monsterSpiritNameText = spirit.name, d.monsterSpiritText = spirit.value, d.monsterSpiritValueImage = spirit.bar;
  return d;
}

}  // namespace

Festival_Fight& Festival_Fight::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Fight", ui::Fill());
  ui::AddImage(root, kStage);
  auto& fight = root.AddComponent<Festival_Fight>();

  // The board: the eight places of a round, the pairs side by side.
  pf::GameObject& board = ui::Node(root, "Board", ui::At({0, 720}, {1040, 300}));
  // Even places go in the upper row and odd ones below, so i / 2 is the pair's column: place 5 is
  // in column 2, at x = -390 + 520 = 130, y = -50. The order matches the round's list, where
  // entries 0 and 1 fight, then 2 and 3.
  for (int i = 0; i < 8; ++i) {
    const float x = -390.0f + 260.0f * static_cast<float>(i / 2);
    const float y = i % 2 == 0 ? 70.0f : -50.0f;
    pf::GameObject& place = ui::Node(board, "Place" + std::to_string(i), ui::At({x, y}, {240, 100}));
    BattleVSClass entry;
    entry.victoryNameBarImage = &ui::Image(place, "NameBar", ui::Fill(), ui::ImageLook{kBoardBar, nullptr, false});
    entry.npcNameText = &ui::Label(place, "Name", ui::Fill(), {26, kInk, true});
    entry.npcNameText->richText = false;
    entry.victoryStartImage = &ui::Image(place, "Winner", ui::At({100, 30}, {40, 40}), ui::ImageLook{kMark, nullptr, false});
    fight._BattleVsClasses.push_back(entry);
  }

  // Index 0 is the left panel and index 1 the right one. The attack code relies on this order,
  // finding the opponent as 1 - index.
  fight._BattleDisplayClasses.push_back(BuildPanel(root, "Left", -265));
  fight._BattleDisplayClasses.push_back(BuildPanel(root, "Right", 265));

  fight.FightStatusText = &ui::Label(root, "Status", ui::At({0, -520}, {1040, 160}), {36, kWhite, true});
  fight.FightStatusText->richText = false;
  ui::ButtonNode physical = ui::Button(root, "Physical", ui::At({-220, -740}, {380, 130}), kButton, {36, kLight, true});
  ui::ButtonNode magic = ui::Button(root, "Magic", ui::At({220, -740}, {380, 130}), kButton, {36, kLight, true});
  fight.PlayerControlPhysicalBtn = &physical.button;
  fight.PlayerControlMagicBtn = &magic.button;
  ui::OnClick(physical.button, &fight, [&fight] { fight.PlayerAttack(kPhysical); });
  ui::OnClick(magic.button, &fight, [&fight] { fight.PlayerAttack(kMagic); });
  root.SetActive(false);
  return fight;
}

// Resets the screen for a new tournament: blank panels, freshly localized button texts, hidden
// attack buttons and empty lists. Clearing the lists drops the previous run's entrants with their
// isDie marks, and the sister that Shurple added.
void Festival_Fight::OnEnable() {
  atkEffectTime = 0.02f;
  BattleInitDisplay();
  auto label = [](const pf::Ref<pf::Button>& button, std::string_view id) {
    pf::GameObject* text = button ? button->gameObject().Find("Text") : nullptr;
    if (auto* t = text ? text->GetComponent<pf::Text>() : nullptr) t->SetText(Localized(id));
  };
  label(PlayerControlPhysicalBtn, kPhysicalText);
  label(PlayerControlMagicBtn, "MagicAttack");
  if (PlayerControlPhysicalBtn) PlayerControlPhysicalBtn->gameObject().SetActive(false);
  if (PlayerControlMagicBtn) PlayerControlMagicBtn->gameObject().SetActive(false);
  _npcDataLists.clear();
  _battleMatchDictionary.clear();
}

// ---- the bracket -------------------------------------------------------------------------------

void Festival_Fight::FirstSetting() {
  if (FightStatusText) {
    FightStatusText->SetText("");
    // This fade loops without end, so it has to be killed by StopBlinking. Both ways out of this
    // method do that: ShowNoEntrants, and NextRound in its first line.
    pf::tween::Fade(*FightStatusText, 0, kBlinkSeconds).SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
  }
  // No round has been drawn yet. NextRound skips its search for a further pair while this is
  // negative and steps to round 0.
  _NowGrade = -1;
  if (!BattleDataSetting()) {
    ShowNoEntrants();
    return;
  }
  SetText(FightStatusText, "참가자들의 전투력을 확인하고 있습니다.");
  BattleDataStatSetting();
  NextRound();
}

// Fills the pool with ids counted up from "0" and takes name and portrait from the NPC table. It
// is all or nothing: one missing row, or no DataManager, empties the pool and returns false, so a
// round is not drawn from half-filled entrants.
bool Festival_Fight::BattleDataSetting() {
  DataManager* dm = DataManager::instance();
  for (int n = 0; n < kPoolSize; ++n) {
    auto entrant = std::make_shared<NpcData>();
    entrant->npcType = NpcType::AddAtk;
    entrant->NpcId = std::to_string(n);
    _npcDataLists.push_back(entrant);
  }
  for (const Entrant& entrant : _npcDataLists) {
    std::shared_ptr<DataManager::NPCClass> row;
    if (dm)
      for (const auto& npc : dm->NpcClasses)
        if (npc && npc->Id == *entrant->NpcId) {
          row = npc;
          break;
        }
    if (!row) {
      pf::debuglog::Write(pf::LogLevel::Error, "Festival_Fight: the NPC table has no row \"" + *entrant->NpcId +
                                                   "\"; the tournament needs \"0\" to \"64\"");
      _npcDataLists.clear();
      return false;
    }
    // Still the text id at this point; BattleDataStatSetting replaces it with the localized name.
    entrant->NpcName = row->Name;
    entrant->NpcImage = NpcSprite(row->Image);
  }
  return true;
}

int Festival_Fight::Scaled(int value, float r) {
  const float product = static_cast<float>(value) * r;
  return static_cast<int>(std::nearbyint(product));  // the default rounding: halves to even
}

// Raises the value by r percent and cuts off the fraction, unlike Scaled. With value 70 and r 125
// the result is 70 + 87.5 = 157.5, stored as 157. An r above 100 therefore more than doubles the
// value.
int Festival_Fight::WithBonus(int value, int r) {
  const float x = static_cast<float>(value);
  const float result = x + static_cast<float>(r) * 0.01f * x;
  return static_cast<int>(result);
}

// Derives the duel pools from the statistics. Health 100 and Strength 50 give HP 110 and Spirit
// 330. The two parts of MP are cut off separately: Int 55 and Faith 33 give 38 + 16 = 54, not 55.
// NpcStat must be set before the call.
void Festival_Fight::SetPools(NpcData& entrant) {
  const auto& s = *entrant.NpcStat;
  entrant.HP = entrant.MaxHP = s.Health + static_cast<int>(static_cast<float>(s.Strength) * 0.2f);
  entrant.Spirit = 3 * entrant.HP;
  entrant.MP = entrant.MaxMP =
      static_cast<int>(static_cast<float>(s.Int) * 0.7f) + static_cast<int>(static_cast<float>(s.Faith) * 0.5f);
}

// Makes the opponents scale with the sister: each one starts from a clone of her statistics, with
// every field multiplied by its own draw between 0.6 and 0.8. Must run once per filled pool, since
// it replaces the name id by its text.
void Festival_Fight::BattleDataStatSetting() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  for (const Entrant& entrant : _npcDataLists) {
    if (entrant->isMe) continue;
    entrant->NpcName = Localized(entrant->NpcName);
    entrant->NpcStat = dm->PlayerStat->Clone();
    // The comma fold runs left to right, so the draws are consumed in the order of Fields(). That
    // keeps the results repeatable with a fixed dice source.
    std::apply([&](auto... field) { ((entrant->NpcStat.get()->*field.member = Scaled(
                                          entrant->NpcStat.get()->*field.member, dice_().Range(0.6f, 0.8f))),
                                     ...); },
               DataManager::PlayerStatClass::Fields());
    // Pools come before the bonus: SetPools writes Spirit, and would overwrite a Spirit bonus
    // applied earlier. It also means that a bonus on the statistics does not change HP or MP.
    SetPools(*entrant);
    NpcTypeAddStat(*entrant);
  }
}

// Draws a separate percentage for each raised field. For AddAtk, the kind BattleDataSetting
// assigns, this is one draw for Power, which at 100 to 149 percent becomes at least about double
// its reduced value.
void Festival_Fight::NpcTypeAddStat(NpcData& entrant) {
  const Bonus bonus = BonusOf(entrant.npcType);
  for (auto field : bonus.fields) {
    int& value = entrant.NpcStat.get()->*field;
    value = WithBonus(value, dice_().RangeInclusive(bonus.lo, bonus.hi));
  }
  if (bonus.spirit) entrant.Spirit = WithBonus(entrant.Spirit, dice_().RangeInclusive(bonus.lo, bonus.hi));
}

// Enters the sister with a clone of her unreduced statistics, so the duels do not write to the
// player's own. Her NpcId stays unset, which is why other methods recognise her by isMe and not by
// id.
Festival_Fight::Entrant Festival_Fight::MakeSister() const {
  DataManager* dm = DataManager::instance();
  auto sister = std::make_shared<NpcData>();
  sister->npcType = NpcType::Normal;
  sister->isMe = true;
  sister->NpcName = dm ? dm->SisterName : "";
  sister->NpcStat = dm ? dm->PlayerStat->Clone() : std::make_shared<DataManager::PlayerStatClass>();
  sister->NpcImage = NpcSprite(SisterStand(dm ? dm->Age : 0));
  SetPools(*sister);
  return sister;
}

// Draws the entrants of a round into _battleMatchDictionary; neighbours in that list become
// opponents. Round 0 takes seven from the pool and adds the sister, later rounds take the
// survivors of the round before. Returns false, storing nothing, on an odd count.
bool Festival_Fight::Shurple(int grade) {
  std::vector<Entrant> drawn;
  auto alive = [](const std::vector<Entrant>& from) {
    std::vector<Entrant> out;
    for (const Entrant& e : from)
      if (!e->isDie) out.push_back(e);
    return out;
  };
  if (grade == 0) {
    drawn = alive(_npcDataLists);
    Shuffle(drawn);
    if (drawn.size() > 7) drawn.resize(7);
    Entrant sister = MakeSister();
    // She is appended after the shuffle, so with seven others she is at index 7: the last duel of
    // the first round, on the right-hand panel. Later rounds shuffle her with the rest.
    drawn.push_back(sister);
    // RecordResult searches this list for the loser, so the sister has to be in it for her defeat
    // to be marked.
    _npcDataLists.push_back(sister);
    Shuffle(_npcDataLists);
  } else {
    drawn = alive(_battleMatchDictionary[grade - 1]);
    Shuffle(drawn);
    // One winner per pair: eight entrants leave four for round 1, and four leave two for round 2.
    const std::size_t take = grade == 1 ? 4 : 2;
    if (drawn.size() > take) drawn.resize(take);
    Shuffle(drawn);
  }
  if (drawn.size() % 2 != 0) {
    pf::debuglog::Write(pf::LogLevel::Error, kOddDraw);
    return false;
  }
  _battleMatchDictionary[grade] = std::move(drawn);
  return true;
}

// Clears the whole board before filling it, because later rounds use fewer places: four in round 1
// and two in round 2. The colour is reset too, or a place blackened for a loser would stay black
// for its next holder.
void Festival_Fight::FightBattle(int grade) {
  for (BattleVSClass& entry : _BattleVsClasses) {
    SetText(entry.npcNameText, "");
    entry._NpcData.reset();
    if (entry.victoryStartImage) entry.victoryStartImage->gameObject().SetActive(false);
    if (entry.victoryNameBarImage) {
      entry.victoryNameBarImage->gameObject().SetActive(false);
      entry.victoryNameBarImage->color = kWhite;
    }
  }
  const auto& list = _battleMatchDictionary[grade];
  for (std::size_t i = 0; i < list.size() && i < _BattleVsClasses.size(); ++i) {
    BattleVSClass& entry = _BattleVsClasses[i];
    entry._NpcData = list[i];
    if (entry.victoryNameBarImage) {
      entry.victoryNameBarImage->gameObject().SetActive(true);
      if (list[i]->isMe) entry.victoryNameBarImage->color = kGreen;
    }
    SetText(entry.npcNameText, list[i]->NpcName);
  }
}

// Killing the fade can leave the text at any opacity, so the colour is put back to full white as
// well.
void Festival_Fight::StopBlinking() {
  if (!FightStatusText) return;
  pf::tween::KillAll(FightStatusText->gameObject());
  FightStatusText->color = kWhite;
}

// The tournament's single step forward, called at the start and after each duel. It shows the next
// pair of the running round if one is left, and otherwise draws the next round or ends the
// tournament.
void Festival_Fight::NextRound() {
  StopBlinking();
  if (_NowGrade >= 0) {
    const auto& list = _battleMatchDictionary[_NowGrade];
    // SetBattleDisplayStat has already moved _NowRound past the last pair. In a list of eight it
    // reads 2, 4 and 6 while pairs remain; at 8 the test 9 < 8 fails and the round is over.
    if (_NowRound + 1 < static_cast<int>(list.size())) {
      SetBattleDisplayStat(list[_NowRound], list[_NowRound + 1]);
      return;
    }
  }
  ++_NowGrade;
  _NowRound = 0;
  // Rounds 0, 1 and 2 hold eight, four and two entrants, so round 2 is the final.
  if (_NowGrade > 2) {
    End();
    return;
  }
  if (!Shurple(_NowGrade)) return;
  FightBattle(_NowGrade);
  SetText(FightStatusText, "전투가 시작됩니다.");
  const auto& list = _battleMatchDictionary[_NowGrade];
  if (list.size() >= 2) SetBattleDisplayStat(list[0], list[1]);
}

// Finds an entrant's place by identity, not by pointer, because the duel passes in the panel's
// copy. The sister matches on isMe, the others on NpcId.
Festival_Fight::BattleVSClass* Festival_Fight::BoardEntryOf(const NpcData& entrant) {
  for (BattleVSClass& entry : _BattleVsClasses) {
    if (!entry._NpcData) continue;
    if (entrant.isMe ? entry._NpcData->isMe : entry._NpcData->NpcId == entrant.NpcId && !entry._NpcData->isMe)
      return &entry;
  }
  return nullptr;
}

// Marks the loser dead in the tournament's list rather than on the object passed in, which is the
// panel's copy. The round lists hold the same shared entrants, so Shurple and End see the mark.
void Festival_Fight::RecordResult(const Entrant& winner, const Entrant& loser) {
  for (const Entrant& entrant : _npcDataLists) {
    if (loser->isMe ? entrant->isMe : (!entrant->isMe && entrant->NpcId == loser->NpcId)) {
      entrant->isDie = true;
      break;
    }
  }
  if (BattleVSClass* entry = BoardEntryOf(*winner); entry && entry->victoryStartImage)
    entry->victoryStartImage->gameObject().SetActive(true);
  if (BattleVSClass* entry = BoardEntryOf(*loser); entry && entry->victoryNameBarImage)
    entry->victoryNameBarImage->color = kBlack;
}

// ---- the end -----------------------------------------------------------------------------------

void Festival_Fight::End() {
  Entrant champion;
  for (const Entrant& entrant : _battleMatchDictionary[2])
    if (!entrant->isDie) champion = entrant;
  if (!champion) {
    pf::debuglog::Write(pf::LogLevel::Error, "Festival_Fight: the final left no champion");
    return;
  }
  const std::string name = champion->NpcName;
  DataManager* dm = DataManager::instance();
  std::shared_ptr<EventClass> row;
  if (dm)
    for (const auto& candidate : dm->EventClasses)
      if (candidate && candidate->Id == kClosingEvent) {
        row = candidate;
        break;
      }
  MainEventManager* events = MainEventManager::instance();
  if (!row || !events) {
    pf::debuglog::Write(pf::LogLevel::Error, "Festival_Fight: no closing event " + std::to_string(kClosingEvent));
    ShowChampion(name);
    return;
  }
  // This run's copy gives the champion's lines to this tournament's champion; the table keeps "-".
  auto run = std::make_shared<EventClass>(*row);
  const std::string speaker = champion->isMe ? std::string(kSisterSpeaker) : champion->NpcId.value_or("");
  for (auto& line : run->EventConversations)
    if (line.contextType == kChampionSpeaker) line.contextType = speaker;
  run->handBackToMonthEnd = false;
  // The action runs later, after the event, so it keeps the name by value and checks that this
  // object still exists.
  run->afterEventAction = [self = pf::Ref<Festival_Fight>(this), name] {
    if (self) self->ShowChampion(name);
  };
  events->EventStart(run, 0);
}

void Festival_Fight::ShowChampion(const std::string& name) {
  auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  if (!dialog) return;
  dialog->SetPopup(Localized("167"), "최종 우승은 " + name + "입니다!! ", Localized("30114"),
                   [self = pf::Ref<Festival_Fight>(this)] {
                     if (self) self->CloseFestival();
                   },
                   std::nullopt, nullptr, true, false);
}

void Festival_Fight::ShowNoEntrants() {
  StopBlinking();
  auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  if (!dialog) return;
  dialog->SetPopup(Localized("167"), Localized(kNoEntrantsText), Localized("30114"),
                   [self = pf::Ref<Festival_Fight>(this)] {
                     if (self) self->CloseFestival();
                   },
                   std::nullopt, nullptr, true, false);
}

// Closes through the festival panel when one is linked; on its own the fight screen just hides
// itself.
void Festival_Fight::CloseFestival() {
  if (festival) festival->CloseFestivalGameObject();
  else gameObject().SetActive(false);
}

// ---- the duel ----------------------------------------------------------------------------------

void Festival_Fight::BattleInitDisplay() {
  for (BattleDisplayClass& panel : _BattleDisplayClasses) {
    panel.NpcData.reset();
    if (panel.NpcImage) panel.NpcImage->gameObject().SetActive(false);
    SetText(panel.NpcNameText, "");
    SetText(panel.monsterAtkNameText, Localized("Power"));
    SetText(panel.monsterDefNameText, Localized("Armor"));
    SetText(panel.monsterMagicAtkNameText, Localized("MagicAttack"));
    SetText(panel.monsterMagicDefNameText, Localized("MagicDefense"));
    SetText(panel.monsterSpiritNameText, Localized("Spirit"));
    for (auto* text : {&panel.monsterAtkText, &panel.monsterDefText, &panel.monsterMagicAtkText,
                       &panel.monsterMagicDefText, &panel.monsterSpiritText})
      SetText(*text, "");
    for (auto* bar : {&panel.monsterAtkValueImage, &panel.monsterDefValueImage, &panel.monsterMagicAtkValueImage,
                      &panel.monsterMagicDefValueImage, &panel.monsterSpiritValueImage, &panel.NpcHpBar})
      if (*bar) (*bar)->fillAmount = 0;
  }
}

void Festival_Fight::ShowStat(pf::Text* value, pf::Image* bar, int amount) {
  if (value) value->SetText(std::to_string(amount));
  if (bar) bar->fillAmount = Ratio(amount, MaxAbility());
}

void Festival_Fight::ShowPanel(BattleDisplayClass& panel, const Entrant& entrant) {
  // The duel spends HP, MP and Spirit on this copy, so a winner comes to the next duel with these
  // three at their starting values.
  panel.NpcData = entrant->Clone();
  const NpcData& d = *panel.NpcData;
  if (panel.NpcImage) {
    panel.NpcImage->sprite = d.NpcImage;
    panel.NpcImage->gameObject().SetActive(true);
  }
  SetText(panel.NpcNameText, d.NpcName);
  const auto& s = *d.NpcStat;
  ShowStat(panel.monsterAtkText.Get(), panel.monsterAtkValueImage.Get(), s.Power);
  ShowStat(panel.monsterDefText.Get(), panel.monsterDefValueImage.Get(), s.Armor);
  ShowStat(panel.monsterMagicAtkText.Get(), panel.monsterMagicAtkValueImage.Get(), s.MagicAttack);
  ShowStat(panel.monsterMagicDefText.Get(), panel.monsterMagicDefValueImage.Get(), s.MagicDefense);
  ShowStat(panel.monsterSpiritText.Get(), panel.monsterSpiritValueImage.Get(), d.Spirit);
  if (panel.NpcHpBar) {
    panel.NpcHpBar->fillAmount = 1;
    panel.NpcHpBar->sprite = hpbarNormalImage;
  }
}

// Sets up one duel and starts its countdown. It moves _NowRound on by two straight away, so the
// next NextRound call finds the following pair, and it clears the stall count left by the previous
// duel.
void Festival_Fight::SetBattleDisplayStat(const Entrant& left, const Entrant& right) {
  _nowBattle.clear();
  _NowRound += 2;
  stalledAttacks_ = 0;
  if (_BattleDisplayClasses.size() < 2) return;
  ShowPanel(_BattleDisplayClasses[0], left);
  _nowBattle[left->isMe ? attacker::Player_ControlMe : attacker::Player_1] = left;
  ShowPanel(_BattleDisplayClasses[1], right);
  _nowBattle[right->isMe ? attacker::Player_ControlMe : attacker::Player_2] = right;
  if (isActiveAndEnabled()) StartCoroutine(Countdown());
}

pf::Routine Festival_Fight::Countdown() {
  for (int left = 3; left >= 1; --left) {
    SetText(FightStatusText, std::to_string(left) + "초 뒤 대전이 시작됩니다");
    co_await pf::WaitForSecondsRealtime(1);
  }
  BATTLE_START();
}

// Chooses who strikes first. The left draws 0 to 54 and the right 0 to 44, with ties going to the
// right; with even draws the left opens in 1440 of 2475 cases, about 58 percent. If the right
// opens and is the sister, the duel waits for the player's button.
void Festival_Fight::BATTLE_START() {
  const int a = dice_().RangeInclusive(0, 54);
  const int b = dice_().RangeInclusive(0, 44);
  if (b < a) {
    MONSTER_ATTACK(attacker::Player_1);
    return;
  }
  const bool sisterRight = _BattleDisplayClasses.size() > 1 && _BattleDisplayClasses[1].NpcData &&
                           _BattleDisplayClasses[1].NpcData->isMe;
  MONSTER_ATTACK(sisterRight ? attacker::Player_ControlMe : attacker::Player_2);
}

void Festival_Fight::PlayerAttack(std::string_view kind) { MONSTER_ATTACK(attacker::Player_ControlMe, kind); }

// Splits a hit between the defence pool and HP. Damage 40 against pool 50 takes 20 from each,
// leaving a pool of 30. Against pool 15 the half of 20 does not fit, so the pool drops to 0 and HP
// loses 40 - 15 = 25. With damage 1 the half is 0, so a pool above 0 absorbs it with no loss on
// either side.
Festival_Fight::Hit Festival_Fight::Absorb(int damage, int pool) {
  const int half = damage / 2;
  if (pool - half > 0) return {half, pool - half};
  return {damage - pool, 0};
}

// Carries out one attack on the panels' copies and schedules NextAttack. For Player_ControlMe
// without a kind it just shows the two buttons and returns; the click comes back through
// PlayerAttack with a kind and continues below.
void Festival_Fight::MONSTER_ATTACK(attacker who, std::string_view kind) {
  if (_BattleDisplayClasses.size() < 2 || !_BattleDisplayClasses[0].NpcData || !_BattleDisplayClasses[1].NpcData)
    return;
  if (who == attacker::Player_ControlMe && kind.empty()) {
    if (PlayerControlPhysicalBtn) PlayerControlPhysicalBtn->gameObject().SetActive(true);
    if (PlayerControlMagicBtn) PlayerControlMagicBtn->gameObject().SetActive(true);
    return;
  }
  int hitterIndex = 0;
  if (who == attacker::Player_2) hitterIndex = 1;
  else if (who == attacker::Player_ControlMe) hitterIndex = _BattleDisplayClasses[1].NpcData->isMe ? 1 : 0;
  // The panels are 0 and 1, so this is the other one.
  const int targetIndex = 1 - hitterIndex;
  BattleDisplayClass& hitterPanel = _BattleDisplayClasses[hitterIndex];
  BattleDisplayClass& targetPanel = _BattleDisplayClasses[targetIndex];
  NpcData& hitter = *hitterPanel.NpcData;
  NpcData& target = *targetPanel.NpcData;

  if (PlayerControlPhysicalBtn) PlayerControlPhysicalBtn->gameObject().SetActive(false);
  if (PlayerControlMagicBtn) PlayerControlMagicBtn->gameObject().SetActive(false);
  if (hitterPanel.NpcImage) {
    pf::Transform& portrait = hitterPanel.NpcImage->transform();
    pf::tween::PunchPosition(portrait, {0, -400, 1}, 0.3, 1, 1).SetEase(pf::Ease::OutQuad);
    pf::tween::PunchScale(portrait, {1.5f, 1.5f, 1.5f}, 0.3, 1, 1).SetEase(pf::Ease::InOutSine);
  }

  // The kind: magic while the hitter's magic is the stronger and it has the MP, else mostly magic
  // on a roll below 60; the sister's own choice wins.
  std::string_view chosen;
  if (hitter.NpcStat->Power < hitter.NpcStat->MagicAttack) {
    chosen = hitter.MP >= kMagicCost ? kMagic : kPhysical;
  } else {
    // Rolls 1 to 59 choose magic if the MP suffices, 60 to 100 physical. Equal Power and
    // MagicAttack also come here, since the test above is strict.
    const int roll = dice_().RangeInclusive(1, 100);
    chosen = roll < 60 && hitter.MP >= kMagicCost ? kMagic : kPhysical;
  }
  if (hitter.isMe && !kind.empty()) chosen = kind == kMagic ? kMagic : kPhysical;
  const bool magic = chosen == kMagic;

  const int strength = magic ? hitter.NpcStat->MagicAttack : hitter.NpcStat->Power;
  // Spreads the strength by a quarter either way and cuts off the fraction: strength 100 hits for
  // 75 to 125.
  const int damage = static_cast<int>(dice_().Range(0.75f * static_cast<float>(strength), 1.25f * static_cast<float>(strength)));
  if (magic) hitter.MP -= kMagicCost;

  // Half of the hit goes against the pool while it lasts; the pool is the shared statistics'.
  int& pool = magic ? target.NpcStat->MagicDefense : target.NpcStat->Armor;
  const Hit hit = Absorb(damage, pool);
  pool = hit.pool;
  pf::Image* poolBar = (magic ? targetPanel.monsterMagicDefValueImage : targetPanel.monsterDefValueImage).Get();
  SetText(magic ? targetPanel.monsterMagicDefText : targetPanel.monsterDefText, std::to_string(pool));
  if (poolBar) {
    poolBar->sprite = hpbarHitImage;
    pf::tween::Fill(*poolBar, Ratio(pool, MaxAbility()), atkEffectTime)
        .SetUpdate(true)
        .OnComplete([bar = pf::Ref<pf::Image>(poolBar), normal = hpbarNormalImage] {
          if (bar) bar->sprite = normal;
        });
  }

  // Kept to tell below whether this hit changed the HP at all.
  const int hpBefore = target.HP;
  target.HP -= hit.taken;
  if (SoundManager* sound = SoundManager::instance()) sound->SetPhysicalAttackEffectSound();
  SetText(targetPanel.NpcNameText, "HP : " + std::to_string(target.HP));
  // The label shows HP during the hit; the callbacks below use these copies to put the name back
  // afterwards.
  const pf::Ref<pf::Text> nameLabel = targetPanel.NpcNameText;
  const std::string targetName = target.NpcName;
  if (targetPanel.NpcHpBar) {
    targetPanel.NpcHpBar->sprite = hpbarHitImage;
    pf::tween::Fill(*targetPanel.NpcHpBar, Ratio(target.HP, target.MaxHP), atkEffectTime)
        .SetUpdate(true)
        .OnComplete([bar = targetPanel.NpcHpBar, normal = hpbarNormalImage, nameLabel, targetName] {
          if (bar) bar->sprite = normal;
          if (nameLabel) nameLabel->SetText(targetName);
        });
  }
  // Spirit falls by the same amount as HP but starts at three times as much, unless a bonus raised
  // it further. With HP 110 and Spirit 330 the HP runs out first, so Spirit reaches 0 only when
  // the last blow brings the total to 330 or more.
  target.Spirit -= hit.taken;
  if (target.Spirit <= 0) {
    target.Spirit = 0;
    target.HP = 0;
  } else {
    SetText(targetPanel.monsterSpiritText, std::to_string(target.Spirit));
    SetText(nameLabel, std::to_string(target.HP));
    if (targetPanel.monsterSpiritValueImage)
      pf::tween::Fill(*targetPanel.monsterSpiritValueImage, Ratio(target.Spirit, MaxAbility()), atkEffectTime)
          .SetUpdate(true)
          .OnComplete([nameLabel, targetName] {
            if (nameLabel) nameLabel->SetText(targetName);
          });
    SetText(FightStatusText, targetName + "는 " + hitter.NpcName + "으로부터 " + std::to_string(hit.taken) +
                                 (magic ? "의 마법 피해를 입었습니다." : "의 물리 피해를 입었습니다."));
  }

  // Counts attacks in a row that left HP unchanged, as when very weak hits are lost in the halving
  // of Absorb. One change of HP starts the count again.
  stalledAttacks_ = target.HP == hpBefore ? stalledAttacks_ + 1 : 0;
  const bool over = target.HP <= 0 || stalledAttacks_ >= kStalledAttacks;
  if (isActiveAndEnabled()) StartCoroutine(NextAttack(who, over, hitterIndex, targetIndex));
}

// Waits for the hit animation, then passes the turn or settles the duel. Player_1 is followed by
// Player_2, and both other values by Player_1. The panels come in as indexes and are looked up
// again after the wait.
pf::Routine Festival_Fight::NextAttack(attacker after, bool over, int hitter, int target) {
  co_await pf::WaitForSecondsRealtime(atkEffectTime + kAfterHitPause);
  if (!over) {
    MONSTER_ATTACK(after == attacker::Player_1 ? attacker::Player_2 : attacker::Player_1);
    co_return;
  }
  BattleDisplayClass* winner = &_BattleDisplayClasses[hitter];
  BattleDisplayClass* loser = &_BattleDisplayClasses[target];
  // A normal defeat has HP at 0 or below, so a loser with HP left means the duel was stopped by
  // the stall limit. The last hitter then has no claim to the win, and the winner is chosen
  // afresh.
  if (loser->NpcData->HP > 0) {
    // Nobody's HP moved for a hundred attacks: the duel would never end. More HP wins, the
    // left-hand entrant on a tie.
    BattleDisplayClass& left = _BattleDisplayClasses[0];
    BattleDisplayClass& right = _BattleDisplayClasses[1];
    const bool leftWins = left.NpcData->HP >= right.NpcData->HP;
    winner = leftWins ? &left : &right;
    loser = leftWins ? &right : &left;
    pf::debuglog::Write(pf::LogLevel::Warning,
                        "Festival_Fight: " + std::to_string(kStalledAttacks) + " attacks without a change of HP; " +
                            winner->NpcData->NpcName + " wins on HP (" + std::to_string(winner->NpcData->HP) +
                            " to " + std::to_string(loser->NpcData->HP) + ")");
  }
  EndDuel(*winner, *loser);
}

// Announces and records the result, then moves on. RecordResult has to come before NextRound,
// which draws survivors by isDie. The message has to be built before it too: NextRound can put new
// entrants into these panels, after which w and l may no longer refer to living objects.
void Festival_Fight::EndDuel(BattleDisplayClass& winner, BattleDisplayClass& loser) {
  StopBlinking();
  const NpcData& w = *winner.NpcData;
  const NpcData& l = *loser.NpcData;
  SetText(FightStatusText, l.NpcName + (l.Spirit == 0 ? "의 <전의상실> 패배!" : "의 패배!") + "\r\n" + w.NpcName +
                               "의 승리입니다!");
  RecordResult(winner.NpcData, loser.NpcData);
  NextRound();
}
