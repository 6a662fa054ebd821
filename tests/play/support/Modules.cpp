#include "play/support/Modules.h"

#include "play/support/Errands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "adventure/ActionManager.h"
#include "adventure/BattleInventory_.h"
#include "adventure/BattleManager.h"
#include "adventure/BattleMinimapManager.h"
#include "adventure/FieldEvents.h"
#include "adventure/FieldMap.h"
#include "adventure/FieldMaps.h"
#include "adventure/PlayerControllerScript.h"
#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "home/BtnManager.h"
#include "items/Inventory_.h"
#include "items/PMInventorySlot.h"
#include "platform/Engine.h"
#include "platform/InputDevice.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "play/support/FieldStay.h"
#include "play/support/Look.h"
#include "play/support/RelicsModule.h"
#include "schedule/Cell_If.h"
#include "schedule/Event_Talk.h"
#include "schedule/Schedule_.h"
#include "shop/CashShop.h"
#include "shop/Cashshop_PackageCell.h"
#include "shop/Cashshop_RubyCell.h"
#include "shop/Cell_PlayerBuff.h"
#include "shop/Chest.h"
#include "shop/PlayerBuffStatus.h"
#include "shop/Roulette.h"
#include "shop/ShopPopup.h"
#include "story/EndingManager.h"
#include "story/Prologue.h"
#include "story/Tutorial.h"
#include "town/Astrologer.h"
#include "town/Festival_.h"
#include "town/Cell_P.h"
#include "town/GoOutManager.h"
#include "town/NewOutShopPop.h"
#include "town/Out_.h"
#include "town/Out_Laboratory.h"
#include "town/Out_SafeBox.h"
#include "town/Pedding_.h"

namespace play {

namespace {

// The middle of the screen, where a person taps a conversation on.
constexpr pf::Vec2 kScreenMiddle{0, 0};

bool ActiveNamed(std::string_view name) {
  pf::GameObject* found = Look::Find(name);
  return found && found->activeInHierarchy();
}

// The tutorial has begun and not reached its end (it hides itself while one of its chests opens).
bool TutorialUnderway() {
  Tutorial* tutorial = Look::First<Tutorial>(true);
  return tutorial && tutorial->conversation >= 0 && tutorial->conversation < Tutorial::kSteps;
}

// An active child button of `parent` with that name that a tap would press.
bool Under(pf::GameObject& object, pf::GameObject* ancestor) {
  for (pf::Transform* t = object.transform().parent(); t && ancestor; t = t->parent())
    if (&t->gameObject() == ancestor) return true;
  return false;
}

// From the look's buttons of that name (in tree order, as the parent's own search gives them),
// so the many questions a frame walk no subtree.
pf::GameObject* ChildButton(Player& player, pf::GameObject& parent, std::string_view name) {
  if (!parent.activeInHierarchy()) return nullptr;
  for (pf::Button* b : Look::Named<pf::Button>(name)) {
    pf::GameObject& o = b->gameObject();
    if (o.name == name && (&o == &parent || Under(o, &parent)) && player.Tappable(o)) return &o;
  }
  return nullptr;
}

std::string TextOf(const pf::Ref<pf::Text>& text) { return text ? text->text() : std::string(); }

// ---- the common dialog --------------------------------------------------------------------------

// Answers the dialog on top. OK goes on, except where OK leaves the game (the quit question
// of the back key, the review prompt's store page): there a person stays and cancels.
class DialogModule : public StepModule {
 public:
  std::string_view Name() const override { return "dialog"; }
  bool Step(Player& p) override {
    CommonPopupScript* dialog = p.TopDialog();
    if (!dialog) return false;
    pf::GameObject& root = dialog->gameObject();
    const std::string title = TextOf(dialog->title), message = TextOf(dialog->message);
    const bool leaves = LeavesTheGame(title, message);
    pf::GameObject* cancel = ChildButton(p, root, "Cancel");
    pf::GameObject* ok = ChildButton(p, root, "OK");
    p.Record("dialog \"" + title + "\": \"" + message.substr(0, 60) + "\"");
    if (leaves && cancel) return p.Tap(*cancel, "Cancel");
    if (ok) return p.Tap(*ok, "OK");
    if (cancel) return p.Tap(*cancel, "Cancel");
    return false;
  }

 private:
  static bool LeavesTheGame(const std::string& title, const std::string& message) {
    auto text = [](const char* id) { return ExtensionMethods::GetLocalizingText(id).value_or("\x01"); };
    // The review prompt and the quit question.
    return title == text("65322") || message == text("65323") || message == text("30116") ||
           message.find("quit") != std::string::npos || message.find("Quit") != std::string::npos ||
           message.find("exit") != std::string::npos;
  }
};

// ---- start-up -----------------------------------------------------------------------------------

class TitleModule : public StepModule {
 public:
  std::string_view Name() const override { return "title"; }
  bool Step(Player& p) override {
    if (p.Scene() != "TitleScene") return false;
    return p.TapName("DeviceLoginBtn");
  }
};

// The prologue: the gender question (either answer), taps through the story, and the two names
// (now and then with Korean, markup-like or spaced characters, or one too heavy, as players type
// them) at their steps.
class PrologueModule : public StepModule {
 public:
  std::string_view Name() const override { return "prologue"; }
  bool Step(Player& p) override {
    if (p.Scene() != Prologue::kSceneName) return false;
    auto* prologue = Look::First<Prologue>();
    if (!prologue) return false;
    if (CommonPopupScript* dialog = p.TopDialog()) {
      // The gender question is the prologue's; a refused name's dialog is the dialog module's.
      if (TextOf(dialog->title) != ExtensionMethods::GetLocalizingText("65794").value_or("\x01")) return false;
      const char* answer = p.Chance(0.5) ? "OK" : "Cancel";
      if (pf::GameObject* b = ChildButton(p, dialog->gameObject(), answer)) return p.Tap(*b, std::string("gender ") + answer);
      return false;
    }
    if (prologue->isFinishAllPrologueConversation) return false;  // the server client takes over
    for (int entry : {0, 1}) {
      pf::InputField* field = prologue->inputField[entry].Get();
      pf::Button* ok = prologue->button[entry].Get();
      if (!field || !ok || !field->gameObject().activeInHierarchy()) continue;
      static const std::vector<std::string> kPlayers = {"Ari", "민준", "Kai Lee", "<b>Jo</b>", "Ōta", "{Max}", "가나다라마바"};
      static const std::vector<std::string> kSisters = {"Bea", "서연", "Mia Rose", "Lu", "Élodie", "Nana"};
      if (typed_[entry] != field->text() || field->text().empty()) {
        typed_[entry] = p.Pick(entry == 0 ? kPlayers : kSisters);
        return p.Type(field->gameObject(), typed_[entry]);
      }
      const bool pressed = p.Tap(ok->gameObject(), "the name's OK");
      if (!Prologue::IsAcceptableName(typed_[entry])) typed_[entry].clear();  // refused: typed again
      return pressed;
    }
    p.Record("tap the prologue on");
    p.world().Tap(kScreenMiddle);
    Look::Forget();
    return true;
  }

 private:
  std::string typed_[2];
};

// ---- conversations ------------------------------------------------------------------------------

// The home's talks (the greeting, the illness and running-away talks) go on with a tap anywhere;
// the story events with their box and their two choices.
class ConversationModule : public StepModule {
 public:
  std::string_view Name() const override { return "conversation"; }
  bool Step(Player& p) override {
    if (pf::GameObject* event = Look::Find("MainEvent"); event && event->activeInHierarchy()) {
      if (pf::GameObject* select = event->Find("Select"); select && select->activeInHierarchy()) {
        const char* choice = p.Chance(0.5) ? "OK" : "NO";
        if (pf::GameObject* b = ChildButton(p, *select, choice)) return p.Tap(*b, std::string("event choice ") + choice);
        return false;
      }
      if (pf::GameObject* b = ChildButton(p, *event, "Bottom")) return p.Tap(*b, "the event's line");
      return false;
    }
    Event_Talk* talk = Look::First<Event_Talk>();
    if (talk && talk->Event_check && !talk->_isPlayContext && talk->gameObject().activeInHierarchy()) {
      p.Record("tap the talk on");
      p.world().Tap(kScreenMiddle);
      Look::Forget();
      return true;
    }
    return false;
  }
};

// ---- the day's popups: attendance, offers, notices, mail received --------------------------------

class DayPopupModule : public StepModule {
 public:
  std::string_view Name() const override { return "day popups"; }
  bool Step(Player& p) override {
    static constexpr std::array<std::pair<const char*, const char*>, 5> kPopups = {{
        {"dailyRewardPopup", "OkBtn"},
        {"CashDailyRewardPopup", "OkBtn"},
        {"MailReceivedSuccessPopup", "OK"},
        {"Today_popup", "BackBtn"},
        {"Premium_popup", "BackBtn"},
    }};
    for (const auto& [window, button] : kPopups) {
      pf::GameObject* root = Look::Find(window);
      if (!root || !root->activeInHierarchy()) continue;
      if (pf::GameObject* b = ChildButton(p, *root, button)) return p.Tap(*b, std::string(window) + "/" + button);
    }
    if (pf::GameObject* notice = Look::Find("Notice"); notice && notice->activeInHierarchy())
      if (pf::GameObject* b = ChildButton(p, *notice, "OK")) return p.Tap(*b, "Notice/OK");
    return false;
  }
};

// ---- the month's periods ------------------------------------------------------------------------

// The learn/work and rest panels: the OK of their start and of their result.
class PeriodModule : public StepModule {
 public:
  std::string_view Name() const override { return "period"; }
  bool Step(Player& p) override {
    for (const char* panel : {"Work", "LWork"}) {
      pf::GameObject* root = Look::Find(panel);
      if (!root || !root->activeInHierarchy()) continue;
      if (pf::GameObject* b = ChildButton(p, *root, "OK")) return p.Tap(*b, std::string(panel) + "/OK");
    }
    return false;
  }
};

// The field's ways, on a grid of half tiles: where the sister's feet fit between the walls.
class FieldPaths {
 public:
  static constexpr float kCell = 0.5f;
  // An opened treasure box turns solid: a way past it then goes round.
  FieldPaths(const FieldMap& map, bool boxSolid)
      : w_(map.width * 2), h_(map.height * 2), left_(-map.width / 2.f), bottom_(-map.height / 2.f) {
    open_.assign(static_cast<std::size_t>(w_ * h_), true);
    for (int j = 0; j < h_; ++j)
      for (int i = 0; i < w_; ++i) {
        const pf::Vec2 c = Center(i, j);
        for (std::string_view kind : {FieldMap::kWall, boxSolid ? FieldMap::kTreasureBox : FieldMap::kWall})
          for (const FieldMapObject* wall : map.All(kind))
            if (std::abs(c.x - wall->center.x) < wall->size.x / 2 + 0.35f &&
                std::abs(c.y - wall->center.y) < wall->size.y / 2 + 0.35f)
              open_[Index(i, j)] = false;
      }
  }
  // Where to head for from `from` on the way to `to`: the next cell's centre, or `to` itself
  // in its own cell; nullopt when no way leads there.
  std::optional<pf::Vec2> Next(pf::Vec2 from, pf::Vec2 to) const {
    const int start = Cell(from), goal = Nearest(to);
    if (start < 0 || goal < 0) return std::nullopt;
    if (start == goal) return to;
    const std::vector<int>& dist = DistancesTo(goal);
    int best = -1;
    Steps around = Neighbours(start);
    for (int k = 0; k < around.count; ++k) {
      const int n = around.cells[k];
      if (dist[static_cast<std::size_t>(n)] >= 0 && (best < 0 || dist[static_cast<std::size_t>(n)] < dist[static_cast<std::size_t>(best)]))
        best = n;
    }
    if (best < 0) return std::nullopt;
    return Center(best % w_, best / w_);
  }

 private:
  pf::Vec2 Center(int i, int j) const { return {left_ + kCell * (i + 0.5f), bottom_ + kCell * (j + 0.5f)}; }
  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(j * w_ + i); }
  int Cell(pf::Vec2 p) const {
    const int i = static_cast<int>(std::floor((p.x - left_) / kCell)), j = static_cast<int>(std::floor((p.y - bottom_) / kCell));
    if (i < 0 || j < 0 || i >= w_ || j >= h_) return -1;
    return j * w_ + i;
  }
  int Nearest(pf::Vec2 p) const {
    if (nearestAsked_ && nearestAsked_->x == p.x && nearestAsked_->y == p.y) return nearest_;
    nearestAsked_ = p;
    nearest_ = NearestOpen(p);
    return nearest_;
  }
  int NearestOpen(pf::Vec2 p) const {
    int best = -1;
    float bestDistance = 0;
    for (int j = 0; j < h_; ++j)
      for (int i = 0; i < w_; ++i) {
        if (!open_[Index(i, j)]) continue;
        const pf::Vec2 c = Center(i, j);
        const float d = (c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y);
        if (best < 0 || d < bestDistance) best = j * w_ + i, bestDistance = d;
      }
    return best;
  }
  struct Steps {
    std::array<int, 4> cells{};
    int count = 0;
  };
  Steps Neighbours(int at) const {
    Steps out;
    const int i = at % w_, j = at / w_;
    const std::array<std::pair<int, int>, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    for (auto [di, dj] : steps) {
      const int ni = i + di, nj = j + dj;
      if (ni >= 0 && nj >= 0 && ni < w_ && nj < h_ && open_[Index(ni, nj)]) out.cells[out.count++] = nj * w_ + ni;
    }
    return out;
  }
  // Steps to the goal from every cell, breadth first from the goal so a step along falling
  // distances is a shortest way; kept while the walk heads for the same goal.
  const std::vector<int>& DistancesTo(int goal) const {
    if (goal == distGoal_) return dist_;
    distGoal_ = goal;
    dist_.assign(open_.size(), -1);
    std::deque<int> queue{goal};
    dist_[static_cast<std::size_t>(goal)] = 0;
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      Steps next = Neighbours(at);
      for (int k = 0; k < next.count; ++k) {
        const int n = next.cells[k];
        if (dist_[static_cast<std::size_t>(n)] < 0) {
          dist_[static_cast<std::size_t>(n)] = dist_[static_cast<std::size_t>(at)] + 1;
          queue.push_back(n);
        }
      }
    }
    return dist_;
  }
  int w_, h_;
  float left_, bottom_;
  std::vector<bool> open_;
  mutable int distGoal_ = -1;
  mutable std::optional<pf::Vec2> nearestAsked_;
  mutable int nearest_ = -1;
  mutable std::vector<int> dist_;
};

// The adventure: the buff screen's start, then the field: a walk with the stick until a monster
// comes and the fight through the battle screen; on a tour, then the adventure inventory and
// the quest minimap opened and closed, the zone's treasure box, a
// teleporter to a zone with an event zone when hers has none, camp made and struck inside the
// event zone, the event that starts; and home through the field menu (the dialogs are the
// dialog module's), or, on an adventure spent to its end (FieldStay.h), the days waited out or
// a hunt among the monsters.
class AdventureModule : public StepModule {
 public:
  explicit AdventureModule(std::shared_ptr<FieldStay> stay) : stay_(std::move(stay)) {}
  std::string_view Name() const override { return "adventure"; }
  bool Holding() const override { return holding_; }
  bool Step(Player& p) override {
    holding_ = false;
    const int frames = p.framesRun();
    const bool stepped = Act(p);
    // A step that ran no frame only set the stick (a walk, standing, a way followed).
    if (stepped && p.framesRun() == frames && injected_) holding_ = true;
    return stepped;
  }

 private:
  bool Act(Player& p) {
    if (pf::GameObject* buff = Look::Find("Buff"); buff && buff->activeInHierarchy())
      if (pf::GameObject* b = ChildButton(p, *buff, "Start")) return p.Tap(*b, "Buff/Start");
    ActionManager* field = Look::First<ActionManager>();
    if (!field || !field->gameObject().activeInHierarchy()) {
      if (injected_) pf::Engine::Current().moveInput().Inject(nullptr);
      injected_ = false;
      field_ = nullptr;
      return false;
    }
    if (!(field_ == field)) {
      field_ = field;
      walked_ = 0;
      fought_ = false;
      ++p.adventures;
      // The whole tour of the field's objects on a life's first adventure and now and then
      // after; otherwise the fight, then home.
      const bool tour = touredLife_ != p.lives || p.Chance(0.2);
      touredLife_ = p.lives;
      phase_ = tour ? Phase::Items : Phase::Home;
      phaseFrames_ = 0;
      opened_ = false;
      teleported_ = false;
      stay_->Begin(p);
      pf::Engine::Current().moveInput().Inject(&stick_);
      injected_ = true;
    }
    // The rewards of a won fight, then the fight itself.
    if (pf::GameObject* rewards = Look::Find("BattleRewardPopup"); rewards && rewards->activeInHierarchy()) {
      stick_.value = {};
      if (pf::GameObject* ok = ChildButton(p, *rewards, "OK")) return p.Tap(*ok, "battle/rewards OK");
      return false;
    }
    if (p.TopDialog()) return false;  // a question of the field is open
    if (BattleManager* battle = field->battle.Get();
        battle && battle->playScreenCanvas && battle->playScreenCanvas->activeInHierarchy()) {
      stick_.value = {};
      return Fight(p, *battle);
    }
    if (field->menuObject && field->menuObject->activeInHierarchy()) {
      stick_.value = {};
      if (pf::GameObject* home = ChildButton(p, *field->menuObject, "ReturnHome")) return p.Tap(*home, "field menu/home");
      return false;
    }
    // Walk until a monster has been met (or long enough), turning now and then.
    if (walked_ < kWalkFrames || (!fought_ && walked_ < kMaxWalkFrames)) {
      if (walked_ == 60) p.Shoot("field: walking " + field->_nowMapType);
      if (walked_++ % 40 == 0) {
        const std::array<pf::Vec2, 5> directions{{{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0.6f, 0.8f}}};
        stick_.value = directions[static_cast<std::size_t>(p.Random(static_cast<int>(directions.size())))];
      }
      return true;  // walking
    }
    if (!fought_ && !noted_) {
      noted_ = true;
      p.Note("walked the field without meeting a monster");
    }
    if (EventStep(p)) return true;
    // A teleporter crossed on the way elsewhere asks too: not now.
    if (phase_ != Phase::Teleport && field->TeleportZone && field->TeleportZone->activeInHierarchy()) {
      stick_.value = {};
      pf::GameObject* cancel = ChildButton(p, *field->TeleportZone, "Cancel");
      return cancel && p.Tap(*cancel, "teleport/Cancel");
    }
    // An adventure spent to its end.
    if (phase_ == Phase::Home && stay_->staying()) return stay_->Step(p, *field, stick_.value);
    if (phase_ != Phase::Home && ++phaseFrames_ > kPhaseFrames) {
      p.Record("field: gave up " + std::string(PhaseName()));
      Next(phase_ == Phase::Items ? Phase::Map : phase_ == Phase::Map ? Phase::Box : phase_ == Phase::Box ? Phase::Zone : Phase::Home);
    }
    switch (phase_) {
      case Phase::Items: return PanelStep(p, "ItemBtn", BattleInventory_::instance(), Phase::Map, "items");
      case Phase::Map: return PanelStep(p, "MapBtn", BattleMinimapManager::instance(), Phase::Box, "minimap");
      case Phase::Box: return BoxStep(p, *field);
      case Phase::Zone: return ZoneStep(p, *field);
      case Phase::Teleport: return TeleportStep(p, *field);
      case Phase::Camp: return CampStep(p, *field);
      case Phase::Event: return StrikeStep(p, *field);
      case Phase::Home: return HomeStep(p, *field);
    }
    return false;
  }

 private:
  enum class Phase { Items, Map, Box, Zone, Teleport, Camp, Event, Home };
  // One step of a fight through the battle screen's own buttons: fight (now and then run away),
  // confirm, then attack, magic or a heal when she is hurt, and the result panel on.
  bool Fight(Player& p, BattleManager& battle) {
    pf::GameObject& screen = *battle.playScreenCanvas;
    if (pf::GameObject* fight = ChildButton(p, screen, "Fight")) {
      fought_ = true;
      ++p.battles;
      if (pf::GameObject* escape = ChildButton(p, screen, "Escape"); escape && stay_->RunFrom(p, battle))
        return p.Tap(*escape, "battle/escape");
      return p.Tap(*fight, "battle/fight");
    }
    if (pf::GameObject* confirm = ChildButton(p, screen, "Confirm")) return p.Tap(*confirm, "battle/confirm");
    if (pf::GameObject* attack = ChildButton(p, screen, "Attack")) {
      const auto& sister = battle._battlePlayerStat;
      pf::GameObject* heal = ChildButton(p, screen, "Heal");
      if (heal && sister.PlayerHP * 5 < sister.PlayerMaxHP * 2) return p.Tap(*heal, "battle/heal");
      if (pf::GameObject* magic = ChildButton(p, screen, "Magic"); magic && p.Chance(0.3))
        return p.Tap(*magic, "battle/magic");
      return p.Tap(*attack, "battle/attack");
    }
    const auto& monster = battle._battleMonsterStat.MonsterRewardClass;
    if (monster && monster->HP > 0)
      if (pf::GameObject* on = ChildButton(p, screen, "Notify")) return p.Tap(*on, "battle/next turn");
    holding_ = true;  // an effect plays: the fight's screen until its buttons come
    return false;
  }

  bool holding_ = false;  // the last step only held the stick, or waited for a fight's effect
  static constexpr int kWalkFrames = 240;
  static constexpr int kPhaseFrames = 1500;
  static constexpr int kMaxWalkFrames = 3600;  // a minute of the field: a monster comes in 5 to 10 s

  const char* PhaseName() const {
    constexpr std::array<const char*, 8> names{
        {"items", "minimap", "box", "event zone", "teleporter", "camp", "event", "home"}};
    return names[static_cast<std::size_t>(phase_)];
  }
  void Next(Phase phase) {
    opened_ = false;
    phase_ = phase;
    phaseFrames_ = 0;
    stick_.value = {};
  }
  const FieldMap* Map(ActionManager& field) {
    const DataManager::battleMapClass* zone = ZoneRecord(field);
    const bool boxOpened = zone && zone->_isShowHiddenBox;
    if (!map_ || map_->zone != field._nowMapType || boxOpened != boxSolid_) {
      try {
        map_ = FieldMaps::Load(pf::Engine::Current().resources(), field._nowMapType);
        boxSolid_ = boxOpened;
        paths_.emplace(*map_, boxSolid_);
      } catch (const FieldMapError&) {
        map_.reset();
        paths_.reset();
      }
    }
    return map_ ? &*map_ : nullptr;
  }
  const FieldMapObject* First(ActionManager& field, std::string_view kind) {
    const FieldMap* map = Map(field);
    if (!map) return nullptr;
    auto all = map->All(kind);
    return all.empty() ? nullptr : all.front();
  }
  // Steers the stick one step toward `to`; false when no way leads there.
  bool WalkTo(ActionManager& field, pf::Vec2 to) {
    if (!field.player || !paths_) return false;
    const pf::Vec3 at = field.player->transform().localPosition;
    const pf::Vec2 feet{at.x, at.y - 0.25f};
    auto next = paths_->Next(feet, to);
    if (!next) return false;
    const pf::Vec2 d{next->x - feet.x, next->y - feet.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    stick_.value = length < 1e-3f ? pf::Vec2{} : pf::Vec2{d.x / length, d.y / length};
    return true;
  }
  DataManager::battleMapClass* ZoneRecord(ActionManager& field) {
    for (const auto& z : DataManager::instance()->battleMapData->battleMapClasses)
      if (z && z->zoneId == field._nowMapType) return z.get();
    return nullptr;
  }

  // The adventure inventory or the quest minimap: opened by its button on the field, closed by
  // its own X once it has slid in.
  bool PanelStep(Player& p, std::string_view button, pf::Component* panel, Phase then, const char* what) {
    stick_.value = {};
    if (!panel) {
      Next(then);
      return true;
    }
    if (pf::GameObject* close = panel->gameObject().Find("Panel/CloseButton"); close && p.Reachable(*close)) {
      Next(then);
      return p.Tap(*close, std::string(what) + "/close");
    }
    if (opened_) return true;  // sliding in
    pf::GameObject* open = Look::Find(button);
    if (!open || !p.Reachable(*open)) return true;
    opened_ = true;
    return p.Tap(*open, "field/" + std::string(button));
  }
  bool BoxStep(Player& p, ActionManager& field) {
    const FieldMapObject* box = First(field, FieldMap::kTreasureBox);
    DataManager::battleMapClass* zone = ZoneRecord(field);
    if (!box || !zone || zone->_isShowHiddenBox) {
      if (box && zone && phaseFrames_ > 1) p.Record("field: box of zone " + field._nowMapType + " opened");
      Next(Phase::Zone);
      return true;
    }
    if (!WalkTo(field, box->center)) Next(Phase::Zone);
    return true;
  }
  bool ZoneStep(Player& p, ActionManager& field) {
    if (field._possibleCampEventStatus) {
      p.Record("field: in the event zone of zone " + field._nowMapType);
      Next(Phase::Camp);
      return true;
    }
    const FieldMapObject* zone = First(field, FieldMap::kCampZone);
    if (!zone) {
      Next(teleported_ ? Phase::Home : Phase::Teleport);
      return true;
    }
    if (!WalkTo(field, zone->center)) Next(Phase::Home);
    return true;
  }
  bool TeleportStep(Player& p, ActionManager& field) {
    if (field.TeleportZone && field.TeleportZone->activeInHierarchy()) {
      stick_.value = {};
      pf::GameObject* ok = ChildButton(p, *field.TeleportZone, "OK");
      if (!ok) return false;
      teleported_ = true;
      Next(Phase::Box);
      return p.Tap(*ok, "teleport/OK");
    }
    const FieldMapObject* teleporter = First(field, FieldMap::kTeleporter);
    if (!teleporter || !WalkTo(field, teleporter->center)) Next(Phase::Home);
    return true;
  }
  bool CampStep(Player& p, ActionManager& field) {
    stick_.value = {};
    if (!field.CampBtn || !p.Tappable(field.CampBtn->gameObject())) return phaseFrames_ < 60;
    Next(Phase::Event);
    return p.Tap(field.CampBtn->gameObject(), "camp");
  }
  bool StrikeStep(Player& p, ActionManager& field) {
    // The camp is up: strike it once the button takes taps again.
    if (!field._isCamp) {
      Next(Phase::Home);
      return true;
    }
    if (!field.CampBtn || !p.Tappable(field.CampBtn->gameObject())) return true;
    return p.Tap(field.CampBtn->gameObject(), "strike camp");
  }
  // The field event's boxes: its lines on, a choice as it comes, the battle offer declined.
  bool EventStep(Player& p) {
    FieldEvents* events = FieldEvents::instance();
    if (!events) return false;
    auto anyButton = [&](const pf::Ref<pf::GameObject>& box, const char* what) {
      if (!box || !box->activeInHierarchy()) return false;
      for (pf::Button* b : box->GetComponentsInChildren<pf::Button>(false))
        if (p.Tappable(b->gameObject())) return p.Tap(b->gameObject(), what);
      return false;
    };
    stick_.value = {};
    if (events->rewardBattleConversationEventObject && events->rewardBattleConversationEventObject->activeInHierarchy()) {
      if (events->rewardBattleEscapeButton && p.Tappable(events->rewardBattleEscapeButton->gameObject()))
        return p.Tap(events->rewardBattleEscapeButton->gameObject(), "event/battle offer escape");
      return true;  // the offer is still typed
    }
    if (events->conversationSelectBoxEventObject && events->conversationSelectBoxEventObject->activeInHierarchy()) {
      pf::GameObject* yes = events->conversationSelectBoxOKObject.Get();
      pf::GameObject* no = events->conversationSelectBoxNoObject.Get();
      pf::GameObject* pick = p.Chance(0.5) ? yes : no;
      if (pick && p.Tappable(*pick)) return p.Tap(*pick, pick == yes ? "event/yes" : "event/no");
      return true;
    }
    if (anyButton(events->takeitemObject, "event/take OK") || anyButton(events->giveitemObject, "event/give OK") ||
        anyButton(events->systemEventObject, "event/system next") || anyButton(events->conversationEventObject, "event/next"))
      return true;
    // A box still opening, or a line between two boxes: wait for it.
    for (const auto* box : {&events->takeitemObject, &events->giveitemObject, &events->systemEventObject,
                            &events->conversationEventObject})
      if (*box && (*box)->activeInHierarchy()) return true;
    ActionManager* field = ActionManager::instance();
    return field && field->_isPlayEvent;
  }
  bool HomeStep(Player& p, ActionManager& field) {
    if (field._isHideTopPanel) {
      // The menu slid away with the top panel: back down the map, round the walls, to where
      // she came in.
      const FieldMapObject* spawn = First(field, FieldMap::kSpawn);
      if (!spawn || !WalkTo(field, spawn->center)) stick_.value = {0, -1};
      return true;
    }
    stick_.value = {};
    if (!field.BattleMapTopPanel) return false;
    if (field.BattleMapTopPanel->transform().localPosition.y > 1) return true;  // still sliding in
    if (pf::GameObject* menu = ChildButton(p, *field.BattleMapTopPanel, "MenuBtn")) return p.Tap(*menu, "field/menu");
    return false;
  }

  std::shared_ptr<FieldStay> stay_;
  pf::FixedInputDevice stick_;
  pf::Ref<ActionManager> field_;
  bool injected_ = false;
  bool fought_ = false;
  bool noted_ = false;
  int walked_ = 0;
  Phase phase_ = Phase::Box;
  int touredLife_ = 0;
  bool opened_ = false;
  int phaseFrames_ = 0;
  bool teleported_ = false;
  std::optional<FieldMap> map_;
  std::optional<FieldPaths> paths_;
  bool boxSolid_ = false;
};

// ---- the planner --------------------------------------------------------------------------------

class PlannerModule : public StepModule {
 public:
  std::string_view Name() const override { return "planner"; }
  bool Step(Player& p) override {
    Schedule_* planner = Look::First<Schedule_>();  // the game's accessor walks the tree while there is none
    if (!planner || !planner->gameObject().activeInHierarchy() || Player::IsBusy()) return false;
    if (planner->FullScheduleBox && planner->FullScheduleBox->activeInHierarchy()) {
      // Now and then a person changes their mind about a period.
      if (p.Chance(0.1)) {
        const int week = p.Random(3);
        if (pf::GameObject* box = planner->ScheduleWeek[week].Week_BoxObject.Get())
          if (pf::GameObject* x = ChildButton(p, *box, "Cancel")) return p.Tap(*x, "cancel period " + std::to_string(week));
      }
      pf::GameObject* start = ChildButton(p, *planner->FullScheduleBox, "Start");
      if (!start) return false;
      ++p.monthsPlayed;
      shownTab_.clear();
      for (auto& hook : p.onMonthStart) hook(p);
      return p.Tap(*start, "START");
    }
    // A careful player rests when the sister is worn and works when the money runs out; the
    // others choose as it comes.
    std::string wanted = p.careful ? Wanted() : std::string();
    // The server's sample player near her illness works her last month, as its README says.
    if (p.Options().nearIllness && p.RestartBehind() && p.lives == 1) wanted = "work";
    // A careful life that has not been out yet sets out on an adventure, now and then even
    // when she should rest or work.
    if (p.careful && adventureLife_ != p.lives && p.Chance(wanted.empty() ? 0.5 : 0.1)) wanted = "adventure";
    const bool tabShown = !shownTab_.empty();
    if (planner->Menu && (!tabShown || (wanted.empty() ? p.Chance(0.25) : shownTab_ != TabOf(wanted)))) {
      const std::string tabKey = wanted.empty() ? p.Pick(planner->Schedule_Menu).ScheduleTypeKorean : TabOf(wanted);
      for (auto& tab : planner->Schedule_Menu) {
        if (tab.ScheduleTypeKorean != tabKey || !tab.ScheduleMenuBtn) continue;
        if (!p.Tappable(tab.ScheduleMenuBtn->gameObject())) return false;
        shownTab_ = tabKey;
        return p.Tap(tab.ScheduleMenuBtn->gameObject(), "tab " + tabKey);
      }
    }
    std::vector<pf::GameObject*> cells, fitting;
    if (planner->cellContent)
      for (Cell_If* cell : planner->cellContent->GetComponentsInChildren<Cell_If>(false)) {
        pf::GameObject* b = cell->gameObject().GetComponent<pf::Button>() ? &cell->gameObject() : nullptr;
        if (!b) b = &cell->gameObject();
        if (!p.Tappable(*b)) continue;
        cells.push_back(b);
        if (!wanted.empty() && cell->targetSlotInfoData && Fits(wanted, cell->targetSlotInfoData->ScheduleType))
          fitting.push_back(b);
      }
    if (!fitting.empty()) cells = fitting;
    if (wanted == "adventure" && !fitting.empty()) adventureLife_ = p.lives;
    // No adventure offered yet (the age or the month): plan as it comes.
    if (wanted == "adventure" && fitting.empty()) shownTab_.clear();
    if (cells.empty()) {
      shownTab_.clear();
      if (++emptyTabs_ > 20) p.Fail("the planner offers nothing to choose in any tab");
      return false;
    }
    emptyTabs_ = 0;
    pf::GameObject* cell = p.Pick(cells);
    std::string label;
    for (pf::Text* t : cell->GetComponentsInChildren<pf::Text>(false))
      if (!t->text().empty()) label = t->text();
    if (!p.Tap(*cell, "cell \"" + label + "\"")) {
      // Out of view: roll the list and try again.
      p.Record("scroll the activities");
      p.world().Wheel({0, -400}, p.Chance(0.5) ? 3.f : -3.f);
      Look::Forget();
    }
    return true;
  }

 private:
  // What a careful player wants next: rest, work, or anything.
  static std::string Wanted() {
    DataManager* dm = DataManager::instance();
    if (!dm) return {};
    const auto& stat = *dm->PlayerStat;
    if ((stat.Stress + stat.Malady) * 1.5 >= stat.Health * 0.35 || stat.Malady * 3.5 >= (stat.Health + stat.Strength) * 0.5)
      return "rest";
    if (stat.Morality + stat.Character <= 60) return "rest";
    if (dm->Gold < 400) return "work";
    return {};
  }
  static std::string TabOf(const std::string& wanted) {
    return wanted == "rest" ? "자유시간" : wanted == "adventure" ? "모험" : "일하기";
  }
  static bool Fits(const std::string& wanted, const std::string& kind) {
    if (wanted == "adventure") return kind == "모험";
    return wanted == "rest" ? kind == "요양" || kind == "자유시간" : kind == "일하기";
  }
  int adventureLife_ = 0;
  std::string shownTab_;
  int emptyTabs_ = 0;
};

// ---- possessions and street trading --------------------------------------------------------------

// An interactable action button of a cell that a tap would press, picked at random.
template <class Cell>
pf::GameObject* PickAction(Player& p, const std::vector<Cell*>& cells, pf::Ref<pf::Button> Cell::*button) {
  std::vector<pf::GameObject*> open;
  for (Cell* cell : cells)
    if (cell && cell->*button && (cell->*button)->interactable() && p.Tappable((cell->*button)->gameObject()))
      open.push_back(&(cell->*button)->gameObject());
  return open.empty() ? nullptr : p.Pick(open);
}

// The outing panel opened from the menu: one trade per visit (a purchase or a sale in one of
// the street shops), now and then a walk through the town scene instead; then the home module
// closes it.
class StreetModule : public StepModule {
 public:
  std::string_view Name() const override { return "street"; }
  bool Step(Player& p) override {
    if (p.Scene() == GoOutManager::kSceneName) return Town(p);
    if (p.Scene() != "mainScene" || Player::IsBusy()) return false;
    Out_* out = Look::First<Out_>();
    if (!out) {
      visiting_ = false;
      return false;
    }
    if (!visiting_) {
      visiting_ = true;
      done_ = false;
      traded_ = false;
    }
    if (NewOutShopPop* pop = Look::First<NewOutShopPop>()) {
      if (!pop->itemBuybtn || !pop->itemBuybtn->interactable()) return false;  // the sale is on its way
      if (p.Chance(0.1) && pop->itemCancelbtn) return p.Tap(pop->itemCancelbtn->gameObject(), "street/cancel");
      traded_ = true;
      return p.Tap(pop->itemBuybtn->gameObject(), "street/confirm " + TextOf(pop->nowItemBuyCount));
    }
    if (out->Buy_Sale_BG && out->Buy_Sale_BG->activeSelf()) return false;
    if (traded_ && !(out->Buy_BG && out->Buy_BG->activeSelf()) && !(out->Sale_BG && out->Sale_BG->activeSelf()))
      done_ = true;
    if (done_) return false;
    switch (out->index) {
      case 0:
        if (p.Chance(0.5) && out->Outing_Menu[1]) {
          done_ = true;
          return p.Tap(out->Outing_Menu[1]->gameObject(), "street/the town");
        }
        return out->Outing_Menu[0] && p.Tap(out->Outing_Menu[0]->gameObject(), "street/the shopping street");
      case 1: {
        std::vector<pf::GameObject*> shops;
        for (const auto& b : out->Menu_btn)
          if (b && p.Tappable(b->gameObject())) shops.push_back(&b->gameObject());
        if (shops.empty()) return false;
        pf::GameObject* shop = p.Pick(shops);
        return p.Tap(*shop, "street/" + shop->name);
      }
      case 2: {
        const int choice = p.Chance(0.6) ? 0 : 1;
        return out->Selection[choice] && p.Tap(out->Selection[choice]->gameObject(), choice == 0 ? "street/buy" : "street/sell");
      }
      case 3: {
        pf::GameObject* action = PickAction(p, out->Cells(), &Cell_P::slotBuyBtn);
        if (!action) {
          done_ = true;
          return false;
        }
        if (DataManager* dm = DataManager::instance(); dm && out->buy_sale_info &&
            out->buy_sale_info->text() == ExtensionMethods::GetLocalizingText("21").value_or("") && dm->Gold < 300 &&
            !p.Chance(0.3)) {
          done_ = true;  // a careful purse: nothing bought when gold is short
          return false;
        }
        traded_ = true;
        return p.Tap(*action, "street/" + action->parent()->name);
      }
      default:
        return false;
    }
  }

 private:
  // The town scene: each of its places once, in a seeded order, then home.
  bool Town(Player& p) {
    if (Player::IsBusy()) return false;
    GoOutManager* town = GoOutManager::instance();
    if (!town) return false;
    // An open place is the town places' module's.
    for (const auto& popup : {town->RoulettePopup, town->LaboratoryPopup, town->AstrologerPopup, town->SafeBoxPopup})
      if (popup && popup->activeSelf()) return false;
    if (!walking_) {
      walking_ = true;
      places_ = {"Roulette", "Laboratory", "Astrologer"};
      if (town->SafeBoxPopup) places_.push_back("SafeBox");  // the development build's control
      std::shuffle(places_.begin(), places_.end(), std::mt19937(static_cast<unsigned>(p.Random(1 << 30))));
    }
    if (!places_.empty()) {
      const std::string place = places_.back();
      places_.pop_back();
      return p.TapName(place);
    }
    walking_ = false;
    p.Record("the town: " + TextOf(town->sisterNameText) + " " + TextOf(town->goldText));
    return p.TapName("Home");
  }
  bool visiting_ = false, done_ = false, traded_ = false, walking_ = false;
  std::vector<std::string> places_;
};

// ---- town places ---------------------------------------------------------------------------------

// The town's three places, once each is open: at the laboratory a recipe's dialog and one
// combination when the materials and gold are there, at the fortune-teller a payment when she
// can be paid, at the roulette every spin there is (the video's bonus spin too); then each is
// closed by its own back button.
class TownPlacesModule : public StepModule {
 public:
  std::string_view Name() const override { return "town places"; }
  bool Step(Player& p) override {
    if (p.Scene() != GoOutManager::kSceneName) return false;
    GoOutManager* town = GoOutManager::instance();
    if (!town) return false;
    if (town->LaboratoryPopup && town->LaboratoryPopup->activeSelf())
      return Laboratory(p, *town->LaboratoryPopup->GetComponent<Out_Laboratory>());
    if (town->AstrologerPopup && town->AstrologerPopup->activeSelf())
      return FortuneTeller(p, *town->AstrologerPopup->GetComponent<Astrologer>());
    if (town->RoulettePopup && town->RoulettePopup->activeSelf())
      return Wheel(p, *town->RoulettePopup->GetComponent<Roulette>());
    if (town->SafeBoxPopup && town->SafeBoxPopup->activeSelf())
      return SafeBox(p, *town->SafeBoxPopup->GetComponent<Out_SafeBox>());
    visit_ = Visit{};
    return false;
  }

 private:
  static bool Usable(Player& p, const pf::Ref<pf::Button>& button) {
    return button && button->interactable() && p.Tappable(button->gameObject());
  }
  // The laboratory: the recipes of one list looked through, cell by cell, until one can be
  // made (then one combination), or both lists when the first has none.
  bool Laboratory(Player& p, Out_Laboratory& lab) {
    auto& dialog = lab.LaboratoryPopup;
    if (dialog.laboratorypopup && dialog.laboratorypopup->activeSelf()) {
      if (!dialog.backBtn || !dialog.backBtn->interactable()) return false;  // the combination is out
      if (!visit_.acted && Usable(p, dialog.btnCombine)) {
        visit_.acted = true;
        p.Record("laboratory: " + TextOf(dialog.itemName));
        ++p.combinations;
        return p.Tap(dialog.btnCombine->gameObject(), "laboratory/combine");
      }
      return Usable(p, dialog.backBtn) && p.Tap(dialog.backBtn->gameObject(), "laboratory/dialog back");
    }
    if (lab.ViewObject && lab.ViewObject->activeSelf()) {
      if (!visit_.acted)
        for (std::size_t i = visit_.nextCell; i < lab.CellLaboratories.size(); ++i) {
          const auto& cell = lab.CellLaboratories[i];
          if (!cell || !cell->gameObject().activeSelf() || !Usable(p, cell->button)) continue;
          visit_.nextCell = i + 1;
          return p.Tap(cell->gameObject(), "laboratory/recipe " + TextOf(cell->itemNameText));
        }
      return Usable(p, lab.BackBtn) && p.Tap(lab.BackBtn->gameObject(), "laboratory/list back");
    }
    if (visit_.lists < 2 && !visit_.acted) {
      if (visit_.lists++ == 0) visit_.making = p.Chance(0.5);
      else visit_.making = !visit_.making;
      visit_.nextCell = 0;
      return p.TapName(visit_.making ? "Making" : "Exchange");
    }
    return Usable(p, lab.BackBtn) && p.Tap(lab.BackBtn->gameObject(), "laboratory/back");
  }
  bool FortuneTeller(Player& p, Astrologer& teller) {
    if (teller.Typing() || Player::IsBusy()) return false;
    if (Usable(p, teller.BtnOk)) return p.Tap(teller.BtnOk->gameObject(), "fortune-teller/OK");
    if (!visit_.acted) {
      for (const auto& pay : {teller.buyItemBtn, teller.buyRubyBtn})
        if (Usable(p, pay)) {
          visit_.acted = true;
          ++p.predictions;
          return p.Tap(pay->gameObject(), "fortune-teller/" + pay->gameObject().name);
        }
    }
    if (Usable(p, teller.BtnBack)) return p.Tap(teller.BtnBack->gameObject(), "fortune-teller/back");
    return false;
  }
  bool Wheel(Player& p, Roulette& wheel) {
    if (Player::IsBusy()) return false;  // turning
    auto& result = wheel._rouletteResultClass;
    if (result.rouletteResultObject && result.rouletteResultObject->activeSelf()) {
      p.Record("roulette: " + TextOf(result.context));
      if (!visit_.video && Usable(p, result.bonusAdsBtn)) {
        visit_.video = true;
        return p.Tap(result.bonusAdsBtn->gameObject(), "roulette/video");
      }
      return p.TapName("ConfirmBtn");
    }
    if (Usable(p, wheel.rollingButton) && visit_.spins < 4) {
      ++visit_.spins;
      ++p.spins;
      return p.Tap(wheel.rollingButton->gameObject(), "roulette/spin");
    }
    return Usable(p, wheel.backButton) && p.Tap(wheel.backButton->gameObject(), "roulette/back");
  }
  // The safe box: paged through its tabs with the arrows, one way round, then closed.
  bool SafeBox(Player& p, Out_SafeBox& box) {
    if (visit_.pages < 3) {
      if (visit_.pages++ == 0) {
        visit_.leftward = p.Chance(0.5);
        ++p.safeBoxVisits;
      }
      // At the first or last tab its arrow is off: the other way, then.
      if (!Usable(p, visit_.leftward ? box.leftArrow : box.rightArrow)) visit_.leftward = !visit_.leftward;
      const auto& arrow = visit_.leftward ? box.leftArrow : box.rightArrow;
      p.Record("safe box: " + TextOf(box.typeTitleText));
      return Usable(p, arrow) && p.Tap(arrow->gameObject(), visit_.leftward ? "safe box/left" : "safe box/right");
    }
    pf::GameObject* close = box.gameObject().Find("Panel/Close");
    return close && p.Reachable(*close) && p.Tap(*close, "safe box/OK");
  }
  struct Visit {
    bool acted = false, video = false, making = false, leftward = false;
    int pages = 0;
    int spins = 0, lists = 0;
    std::size_t nextCell = 0;
  };
  Visit visit_;
};

// The peddler opened from the menu in its months: one purchase when there is gold for it.
class PeddlerModule : public StepModule {
 public:
  std::string_view Name() const override { return "peddler"; }
  bool Step(Player& p) override {
    if (p.Scene() != "mainScene" || Player::IsBusy()) return false;
    if (ShopPopup* popup = Look::First<ShopPopup>(); popup && Look::First<Pedding_>()) {
      pf::GameObject* ok = popup->gameObject().Find("Window/OK");
      return ok && p.Tap(*ok, "peddler/OK");
    }
    Pedding_* peddler = Look::First<Pedding_>();
    if (!peddler) {
      bought_ = false;
      return false;
    }
    if (bought_ || (peddler->Complete_BG && peddler->Complete_BG->activeSelf())) return false;
    std::vector<Cell_P*> cells;
    for (const auto& child : peddler->content->children())
      if (auto* cell = child->GetComponent<Cell_P>()) cells.push_back(cell);
    bought_ = true;
    pf::GameObject* action = PickAction(p, cells, &Cell_P::slotBuyBtn);
    return action && p.Tap(*action, "peddler/" + action->parent()->name);
  }

 private:
  bool bought_ = false;
};

// The bag opened from the menu: a tab, then an item's dialog (put on, take off, eat), whose OK
// the dialog module presses.
class InventoryModule : public StepModule {
 public:
  std::string_view Name() const override { return "inventory"; }
  bool Step(Player& p) override {
    if (p.Scene() != "mainScene" || Player::IsBusy()) return false;
    Inventory_* bag = Look::First<Inventory_>();
    if (!bag) {
      pressed_ = 0;
      return false;
    }
    if (bag->popShow || pressed_ >= 2) return false;
    if (pressed_ == 0) {
      ++pressed_;
      static const std::vector<std::string> kTabs = {"Dress", "Equipment", "Item", "Item"};
      const std::string& tab = p.Pick(kTabs);
      pf::GameObject* button = bag->gameObject().Find("Panel/Tab_" + tab);
      return button && p.Tap(*button, "bag/" + tab);
    }
    ++pressed_;
    std::vector<pf::GameObject*> cells;
    for (PMInventorySlot* cell : bag->ShownCells())
      if (cell->slotItemData && cell->slotItemData->Id != 175 && p.Tappable(cell->gameObject())) cells.push_back(&cell->gameObject());
    if (cells.empty()) return false;
    pf::GameObject* cell = p.Pick(cells);
    return p.Tap(*cell, "bag/" + bag->shownTab + " " + cell->name);
  }

 private:
  int pressed_ = 0;
};

// ---- the tutorial and its two chests ------------------------------------------------------------

// The new player's tutorial: the speech box goes on; where it does not, the highlighted control
// is pressed. While a chest opens ("The chest opens!") a person waits for it.
class TutorialModule : public StepModule {
 public:
  std::string_view Name() const override { return "tutorial"; }
  bool Step(Player& p) override {
    if (p.Scene() != "mainScene") return false;
    Tutorial* tutorial = Look::First<Tutorial>();
    if (!tutorial || !tutorial->tutorialText) return false;
    const std::string shown = tutorial->tutorialText->text();
    if (shown == ExtensionMethods::GetLocalizingText("65665").value_or("\x01")) return false;
    pf::GameObject* box = tutorial->gameObject().Find("Conversation");
    pf::GameObject* highlight = nullptr;
    if (pf::GameObject* steps = tutorial->gameObject().Find("_ Tutorial"))
      for (pf::Button* b : steps->GetComponentsInChildren<pf::Button>(false)) highlight = &b->gameObject();
    // The speech box did nothing on this text: the step waits for its control.
    const bool byControl = shown == lastBoxed_ && highlight && p.Tappable(*highlight);
    lastBoxed_ = byControl ? std::string() : shown;
    if (byControl) return p.Tap(*highlight, "tutorial/" + highlight->name);
    return box && p.Tappable(*box) && p.Tap(*box, "tutorial: \"" + shown.substr(0, 40) + "\"");
  }

 private:
  std::string lastBoxed_;
};

// A relic chest opening: its card and icon go on with a tap, as the tutorial's chests do.
class ChestModule : public StepModule {
 public:
  std::string_view Name() const override { return "chest"; }
  bool Step(Player& p) override {
    // The home's and the cash shop's chests are apart: whichever is opening.
    for (Chest* chest : Look::All<Chest>()) {
      // Not through the tutorial's box, which stays up for a moment over its chests.
      if (!chest->btn || !p.Reachable(chest->btn->gameObject())) continue;
      return p.Tap(chest->btn->gameObject(), "the chest");
    }
    return false;
  }
};

// ---- the home -----------------------------------------------------------------------------------

// The home menu when nothing else is shown: now and then a detour through a screen of the menu
// (opened and closed again, by its close button or the back key, after which the menu must be
// usable again), then the planner.
class HomeModule : public StepModule {
 public:
  std::string_view Name() const override { return "home"; }
  bool Step(Player& p) override {
    // The tutorial leads its own way through the menu.
    if (p.Scene() != "mainScene" || Player::IsBusy() || TutorialUnderway()) return false;
    BtnManager* menu = BtnManager::instance();
    if (!menu || !menu->Menu) return false;
    pf::GameObject* plan = menu->Menu->Find("MenuBar/일정");
    if (!plan) return false;
    const bool menuUsable = p.Tappable(*plan);
    if (!detour_.empty()) return CloseDetour(p, *menu, menuUsable);
    // The tutorial ends on the relic screen it opened: closed as the player's own.
    if (!menuUsable && ActiveNamed("Relics")) {
      detour_ = "Relics";
      steps_ = 0;
      return true;
    }
    if (!menuUsable || ActiveNamed("Schedule")) return false;
    // A screen of the sub-menu: its panel slides out by the arrow first.
    if (!subEntry_.empty()) {
      pf::GameObject* entry = menu->Menu->Find(subEntry_);
      if (++steps_ > 120 || !entry) {
        subEntry_.clear();
        return false;
      }
      if (!p.Reachable(*entry)) return true;
      const std::string label = subEntry_.substr(subEntry_.find('/') + 1);
      subEntry_.clear();
      if (!p.Tap(*entry, "the sub-menu's " + label)) return false;
      detour_ = label;
      steps_ = 0;
      return true;
    }
    // Every life opens the relic screen once, at its first detour.
    if (relicsLife_ != p.lives || (detourMonth_ != p.monthsPlayed && p.Chance(0.4))) {
      detourMonth_ = p.monthsPlayed;
      static const std::vector<std::pair<std::string, std::string>> kScreens = {
          {"MenuBar/가방", "Bag"},   {"MenuBar/유물", "Relics"}, {"MenuBar/마을", "Town"},
          {"MenuBar/상점", "Shop"},  {"MenuBar/초대", "Invite"}, {"MenuBar/무료", "Free"},
          {"MenuBar/가방", "Bag"},   {"MenuBar/마을", "Town"},   {"MenuBar/행상", "Peddler"},
          {"SubM/Album", "Album"}, {"SubM/Book", "Book"}};
      const bool relicsFirst = relicsLife_ != p.lives;
      const auto& [button, label] = relicsFirst ? kScreens[1] : p.Pick(kScreens);
      pf::GameObject* entry = menu->Menu->Find(button);
      pf::GameObject* arrow = menu->Menu->Find("SubARROW");
      if (entry && button.starts_with("SubM/") && !p.Reachable(*entry) && arrow && p.Tappable(*arrow) &&
          p.Tap(*arrow, "the sub-menu's arrow")) {
        subEntry_ = button;
        steps_ = 0;
        return true;
      }
      if (entry && p.Tappable(*entry) && p.Tap(*entry, "the menu's " + label)) {
        if (label == "Relics") relicsLife_ = p.lives;
        detour_ = label;
        steps_ = 0;
        return true;
      }
    }
    return p.Tap(*plan, "the menu's Plan");
  }

 private:
  // A screen of the menu is open: closed by its own close button or the back key, after which
  // the menu must take taps again.
  bool CloseDetour(Player& p, BtnManager& menu, bool menuUsable) {
    if (menuUsable) {
      p.Record(detour_ + " closed, the menu is usable");
      ++p.detours;
      detour_.clear();
      return true;
    }
    if (++steps_ > 40) p.Fail("the " + detour_ + " screen does not close: the menu stays locked");
    if (steps_ % 2 == 0) return false;  // a frame for the screen to react
    if (p.Chance(0.5)) {
      p.Back();
      return true;
    }
    for (const char* name : {"Close", "Back", "BackBtn"}) {
      std::vector<pf::GameObject*> found = p.Active(name);
      for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (!p.Tappable(**it) || Under(**it, menu.Menu->Find("MenuBar"))) continue;
        if (p.Tap(**it, detour_ + "/" + name)) return true;
      }
    }
    p.Back();
    return true;
  }
  std::string detour_;
  std::string subEntry_;  // a sub-menu screen to open once its panel is out
  int steps_ = 0;
  int detourMonth_ = -1;
  int relicsLife_ = 0;
};

// ---- the currency screens ----------------------------------------------------------------------

// Once a month now and then, from the home: the cash shop's ruby tab (the free-ruby video when
// it is ready), the package tab and the item page (a ruby-priced item bought when the rubies
// suffice), closed by its back button; or the buff panel, whose rows are waited for, then
// closed.
class CurrencyModule : public StepModule {
 public:
  std::string_view Name() const override { return "currency"; }
  bool Step(Player& p) override {
    if (p.Scene() != "mainScene" || Player::IsBusy() || TutorialUnderway()) return false;
    // A visit the game cut off (its shop closed) is not taken up again in a later month.
    if (!plan_.empty() && visitedMonth_ != p.monthsPlayed) plan_.clear();
    if (!plan_.empty()) return Go(p);
    BtnManager* menu = BtnManager::instance();
    pf::GameObject* planButton = menu && menu->Menu ? menu->Menu->Find("MenuBar/일정") : nullptr;
    if (!planButton || !p.Tappable(*planButton) || visitedMonth_ == p.monthsPlayed || !p.Chance(0.3)) return false;
    visitedMonth_ = p.monthsPlayed;
    if (p.Chance(0.5)) {
      pf::GameObject* shop = menu->Menu->Find("MenuBar/상점");
      if (!shop || !p.Reachable(*shop) || !p.Tap(*shop, "the menu's Shop (currency)")) return false;
      plan_ = {"tab0", "video", "tab1", "package", "packageOK", "settle", "tab2", "item", "close"};
    } else {
      pf::GameObject* buffs = p.FirstActive("BuffStatusBtn");
      // The sub-menu, slid out, may lie over its button.
      if (!buffs || !p.Reachable(*buffs) || !p.Tap(*buffs, "the buff panel")) return false;
      plan_ = {"rows", "closeBuffs"};
    }
    waits_ = 0;
    return true;
  }

 private:
  // One step of the plan; a step that cannot be taken yet waits a frame (a few at most).
  bool Go(Player& p) {
    const std::string step = plan_.front();
    // A purchase runs through the store and the server, and its banner plays, before the page is free.
    if (++waits_ > (step == "settle" ? 1200 : 120)) p.Fail("the currency step " + step + " cannot be taken");
    CashShop* shop = Look::First<CashShop>();
    auto done = [&](bool tapped) {
      plan_.erase(plan_.begin());
      waits_ = 0;
      return tapped;
    };
    // The game may close the shop under a plan (the life's end): the rest of the visit is dropped.
    const bool shopStep = step.starts_with("tab") || step.starts_with("package") || step == "item" || step == "close";
    if (shopStep && waits_ > 60 && (!shop || !shop->gameObject().activeInHierarchy())) {
      p.Record("shop/closed under the visit, at " + step);
      plan_.clear();
      return false;
    }
    if (step.starts_with("tab")) {
      if (!shop) return false;
      pf::GameObject* tab = shop->gameObject().Find("Tabs/Tab" + step.substr(3));
      return tab && p.Reachable(*tab) && done(p.Tap(*tab, "shop/" + step));  // once the shop has opened
    }
    if (step == "video") {
      if (!shop || shop->_FreeRubyClass.RubyClasses.size() < 2) return false;
      p.Record("shop/video: " + shop->_FreeRubyClass.RubyClasses[1]->PriceText->text());
      pf::GameObject& video = shop->_FreeRubyClass.RubyClasses[1]->BuyButton->gameObject();
      return done(p.Reachable(video) && p.Tap(video, "shop/free-ruby video"));
    }
    if (step == "package") {
      // Once a careful life, a package bought for real money through the desktop's store.
      if (!shop || !p.careful || packageLife_ == p.lives) return done(false);
      for (const auto& cell : shop->PackageClass) {
        if (!cell || !cell->gameObject().activeInHierarchy() || !cell->BuyButton) continue;
        pf::GameObject& buy = cell->BuyButton->gameObject();
        if (!p.Reachable(buy)) continue;
        packageLife_ = p.lives;
        ++p.packagesBought;
        return done(p.Tap(buy, "shop/buy the package " + TextOf(cell->PackageNameText)));
      }
      return done(false);
    }
    if (step == "packageOK") {
      if (ShopPopup* popup = Look::First<ShopPopup>()) {
        pf::GameObject* ok = popup->gameObject().Find("Window/OK");
        return ok && p.Reachable(*ok) && done(p.Tap(*ok, "shop/package OK"));
      }
      return waits_ > 30 && done(false);  // no package was offered
    }
    if (step == "settle") {
      const bool banner = shop && shop->Complete_BG && shop->Complete_BG->activeSelf();
      if (Player::IsBusy() || banner || Look::First<ShopPopup>()) return false;
      return done(false);
    }
    if (step == "item") {
      if (ShopPopup* popup = Look::First<ShopPopup>()) {
        pf::GameObject* ok = popup->gameObject().Find("Window/OK");
        return ok && done(p.Tap(*ok, "shop/item OK"));
      }
      if (!shop || bought_) return done(false);
      DataManager* dm = DataManager::instance();
      for (const auto& cell : shop->_CashShopItemClasses) {
        if (!cell || !cell->gameObject().activeInHierarchy() || !dm) continue;
        // Only what the list shows without scrolling.
        if (std::stoi(cell->PriceText->text()) > dm->Cash || !p.Reachable(cell->BuyButton->gameObject())) continue;
        bought_ = p.Tap(cell->BuyButton->gameObject(), "shop/buy " + cell->ItemTitleText->text());
        return bought_;  // the popup's OK is the next step
      }
      p.Record("shop/items: too few rubies (" + std::to_string(dm ? dm->Cash : 0) + ")");
      return done(false);
    }
    if (step == "close") {
      if (!shop) return done(false);
      if (shop->Complete_BG && shop->Complete_BG->activeSelf()) return false;  // the banner first
      return p.Reachable(shop->BackBtn->gameObject()) && done(p.Tap(shop->BackBtn->gameObject(), "shop/Back"));
    }
    PlayerBuffStatus* buffs = Look::First<PlayerBuffStatus>();
    if (step == "rows") {
      if (!buffs) return done(false);
      if (buffs->CellList.front()->gameObject().activeSelf()) {
        p.Record("buffs: " + buffs->CellList.front()->ItemLimitTimeText->text());
        return done(true);
      }
      // A failed reply leaves every row hidden; the buttons come back with the answer.
      if (waits_ > 30 && buffs->CloseButton->interactable()) {
        p.Record("buffs: no rows (the reply failed)");
        return done(true);
      }
      return false;
    }
    if (step == "closeBuffs") {
      // Done once the panel is gone: a back key pressed while the game holds it does nothing.
      if (!buffs) return done(false);
      if (waits_ % 20 != 1) return false;
      if (p.Chance(0.5)) {
        p.Back();
        return true;
      }
      return p.Tap(buffs->CloseButton->gameObject(), "buffs/Close");
    }
    return done(false);
  }
  std::vector<std::string> plan_;
  int waits_ = 0;
  int visitedMonth_ = -1;
  int packageLife_ = 0;
  bool bought_ = false;
};

// ---- the ending ---------------------------------------------------------------------------------

class EndingModule : public StepModule {
 public:
  std::string_view Name() const override { return "ending"; }
  bool Step(Player& p) override {
    if (p.Scene() != EndingManager::kSceneName) return false;
    auto* manager = Look::First<EndingManager>();
    if (!manager || manager->shownEndings.empty()) return false;
    if (p.endingSeen.empty()) {
      const auto& id = manager->shownEndings.back();
      p.endingSeen = id ? std::to_string(*id) : "(the regular ending)";
      p.Record("the ending: " + p.endingSeen);
    }
    // The parts' lines go on with a tap on their panel; now and then a part is skipped, decided
    // once as its skip button shows, so most parts play their lines to the end.
    if (life_ != p.lives) {
      life_ = p.lives;
      skipsSeen_.clear();
    }
    std::vector<pf::GameObject*> next, others;
    for (pf::Button* b : Look::All<pf::Button>()) {
      if (!p.Tappable(b->gameObject())) continue;
      // The lines' tap targets and system boxes are all named NEXT...
      (b->gameObject().name.find("NEXT") != std::string::npos ? next : others).push_back(&b->gameObject());
    }
    for (pf::GameObject* b : others)
      if (skipsSeen_.insert(b->name).second && p.Chance(0.2)) return p.Tap(*b, "ending/" + b->name);
    if (!next.empty()) return p.Tap(*next.back(), "ending/" + PartOf(*next.back()) + next.back()->name);
    if (!others.empty()) {
      pf::GameObject* b = p.Pick(others);
      return p.Tap(*b, "ending/" + b->name);
    }
    // The scene asks the server for the ending until it answers; a server without the
    // operation leaves nothing to play.
    const auto& sent = p.game().transport().sent;
    if (p.game().transport().Count("/v1/player/GET_ENDING_DATA") >= 2 && sent.back().path == "/v1/player/GET_ENDING_DATA" &&
        sent.back().answer.find("\"code\":404") != std::string::npos) {
      p.Note("the local server does not serve GET_ENDING_DATA: the ending scene waits for it, so the play stops at the "
             "ending (no lines, no new life)");
      p.lifeOver = true;
      return true;
    }
    return false;
  }

 private:
  // The part a tap target belongs to ("Work/", "Marriage/", "Total/"), so each part's lines
  // are a moment of their own.
  static std::string PartOf(pf::GameObject& target) {
    for (pf::Transform* t = &target.transform(); t && t->parent(); t = t->parent())
      if (t->parent()->gameObject().name == "Ending") return t->gameObject().name + "/";
    return {};
  }
  int life_ = 0;
  std::set<std::string> skipsSeen_;  // the parts whose skip was decided
};

// ---- the festival (development build) ------------------------------------------------------------

// The planner's entry asks the developer which planner to open: the festival once a life, in a
// festival month, else the month's planner. On the festival panel: the martial arts meet, her
// plea overruled or heard, the opening event, her opening attack whenever it is asked, and the
// champion's dialog (the common dialog's module answers it).
class FestivalModule : public StepModule {
 public:
  std::string_view Name() const override { return "festival"; }
  bool Step(Player& p) override {
    if (CommonPopupScript* dialog = p.TopDialog(); dialog && TextOf(dialog->message) == "관리자 모드") {
      DataManager* dm = DataManager::instance();
      const int month = dm ? dm->Month : 0;
      const bool festivalMonth = month == 1 || month == 4 || month == 7 || month == 12;
      const bool festival = festivalMonth && playedLife_ != p.lives;
      pf::GameObject* button = ChildButton(p, dialog->gameObject(), festival ? "Cancel" : "OK");
      if (!button) return false;
      if (festival) {
        playedLife_ = p.lives;
        ++p.festivals;
      }
      return p.Tap(*button, festival ? "the festival planner" : "the month's planner");
    }
    Festival_* panel = Look::First<Festival_>();
    if (!panel || !panel->gameObject().activeInHierarchy()) return false;
    if (CommonPopupScript* dialog = p.TopDialog()) {
      // The champion's dialog closes the panel.
      if (TextOf(dialog->message).starts_with("최종 우승은")) {
        if (pf::GameObject* ok = ChildButton(p, dialog->gameObject(), "OK")) {
          ++p.festivalsFinished;
          return p.Tap(*ok, "festival/the champion's OK");
        }
      }
      return false;
    }
    pf::GameObject& root = panel->gameObject();
    auto tap = [&](const char* path, const char* what) {
      pf::GameObject* b = root.Find(path);
      return b && b->activeInHierarchy() && p.Reachable(*b) && p.Tap(*b, what);
    };
    if (tap("Stage/Fight/Physical", "festival/opening attack")) {
      ++p.duelChoices;
      return true;
    }
    // The other duels play by themselves: the player watches the bracket.
    if (pf::GameObject* fight = root.Find("Stage/Fight"); fight && fight->activeInHierarchy() && !EventShown()) {
      if (++watched_ % 600 == 1) p.Shoot("festival: watching the duels");
      return true;
    }
    if (pf::GameObject* plea = root.Find("Invalid"); plea && plea->activeInHierarchy())
      return p.Chance(0.7) ? tap("Invalid/Start", "festival/plea overruled") : tap("Invalid/Cancel", "festival/plea heard");
    if (tap("Select/Ready/Start", "festival/start the meet")) return true;
    return tap("Select/Cells/Cell0", "festival/the martial arts meet");
  }

 private:
  static bool EventShown() {
    pf::GameObject* event = Look::Find("MainEvent");
    return event && event->activeInHierarchy();
  }
  int playedLife_ = 0;
  int watched_ = 0;
};

}  // namespace

std::vector<std::unique_ptr<StepModule>> DefaultModules() {
  std::vector<std::unique_ptr<StepModule>> modules;
  auto stay = std::make_shared<FieldStay>();
  modules.push_back(FieldWatchModule(stay));
  modules.push_back(std::make_unique<PrologueModule>());
  modules.push_back(std::make_unique<FestivalModule>());
  modules.push_back(std::make_unique<DialogModule>());
  modules.push_back(std::make_unique<TutorialModule>());
  modules.push_back(std::make_unique<ChestModule>());
  modules.push_back(std::make_unique<TitleModule>());
  modules.push_back(std::make_unique<ConversationModule>());
  modules.push_back(std::make_unique<DayPopupModule>());
  modules.push_back(std::make_unique<PeriodModule>());
  modules.push_back(std::make_unique<AdventureModule>(stay));
  modules.push_back(std::make_unique<PlannerModule>());
  modules.push_back(std::make_unique<EndingModule>());
  modules.push_back(std::make_unique<TownPlacesModule>());
  modules.push_back(ErrandsModule());
  modules.push_back(std::make_unique<StreetModule>());
  modules.push_back(std::make_unique<PeddlerModule>());
  modules.push_back(std::make_unique<InventoryModule>());
  modules.push_back(MakeRelicWorkshopModule());
  modules.push_back(std::make_unique<CurrencyModule>());
  modules.push_back(std::make_unique<HomeModule>());
  return modules;
}

}  // namespace play
