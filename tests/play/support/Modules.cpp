#include "play/support/Modules.h"

#include <array>
#include <string>

#include "adventure/ActionManager.h"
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
#include "schedule/Cell_If.h"
#include "schedule/Event_Talk.h"
#include "schedule/Schedule_.h"
#include "shop/ShopPopup.h"
#include "story/EndingManager.h"
#include "story/Prologue.h"
#include "story/Tutorial.h"
#include "shop/Chest.h"
#include "town/Cell_P.h"
#include "town/GoOutManager.h"
#include "town/NewOutShopPop.h"
#include "town/Out_.h"
#include "town/Pedding_.h"

namespace play {

namespace {

// The middle of the screen, where a person taps a conversation on.
constexpr pf::Vec2 kScreenMiddle{0, 0};

bool ActiveNamed(std::string_view name) {
  pf::GameObject* found = pf::FindObject(name);
  return found && found->activeInHierarchy();
}

// An active child button of `parent` with that name that a tap would press.
pf::GameObject* ChildButton(Player& player, pf::GameObject& parent, std::string_view name) {
  for (pf::Button* b : parent.GetComponentsInChildren<pf::Button>(false))
    if (b->gameObject().name == name && player.Tappable(b->gameObject())) return &b->gameObject();
  return nullptr;
}

bool Under(pf::GameObject& object, pf::GameObject* ancestor) {
  for (pf::Transform* t = object.transform().parent(); t && ancestor; t = t->parent())
    if (&t->gameObject() == ancestor) return true;
  return false;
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
    auto* prologue = pf::FindFirst<Prologue>();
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
    if (pf::GameObject* event = pf::FindObject("MainEvent"); event && event->activeInHierarchy()) {
      if (pf::GameObject* select = event->Find("Select"); select && select->activeInHierarchy()) {
        const char* choice = p.Chance(0.5) ? "OK" : "NO";
        if (pf::GameObject* b = ChildButton(p, *select, choice)) return p.Tap(*b, std::string("event choice ") + choice);
        return false;
      }
      if (pf::GameObject* b = ChildButton(p, *event, "Bottom")) return p.Tap(*b, "the event's line");
      return false;
    }
    Event_Talk* talk = Event_Talk::instance();
    if (talk && talk->Event_check && !talk->_isPlayContext && talk->gameObject().activeInHierarchy()) {
      p.Record("tap the talk on");
      p.world().Tap(kScreenMiddle);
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
      pf::GameObject* root = pf::FindObject(window);
      if (!root || !root->activeInHierarchy()) continue;
      if (pf::GameObject* b = ChildButton(p, *root, button)) return p.Tap(*b, std::string(window) + "/" + button);
    }
    if (pf::GameObject* notice = pf::FindObject("Notice"); notice && notice->activeInHierarchy())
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
      pf::GameObject* root = pf::FindObject(panel);
      if (!root || !root->activeInHierarchy()) continue;
      if (pf::GameObject* b = ChildButton(p, *root, "OK")) return p.Tap(*b, std::string(panel) + "/OK");
    }
    return false;
  }
};

// The adventure: the buff screen's start, then the field: a walk with the stick in a few random
// directions, then home through the field menu (the dialogs are the dialog module's). The battle
// and the adventure's inventory add their steps here when they land.
class AdventureModule : public StepModule {
 public:
  std::string_view Name() const override { return "adventure"; }
  bool Step(Player& p) override {
    if (pf::GameObject* buff = pf::FindObject("Buff"); buff && buff->activeInHierarchy())
      if (pf::GameObject* b = ChildButton(p, *buff, "Start")) return p.Tap(*b, "Buff/Start");
    ActionManager* field = ActionManager::instance();
    if (!field || !field->gameObject().activeInHierarchy()) {
      if (injected_) pf::Engine::Current().moveInput().Inject(nullptr);
      injected_ = false;
      field_ = nullptr;
      return false;
    }
    if (!pf::FindAll<CommonPopupScript>().empty()) return false;  // a question of the field is open
    if (!(field_ == field)) {
      field_ = field;
      walked_ = 0;
      pf::Engine::Current().moveInput().Inject(&stick_);
      injected_ = true;
    }
    if (field->menuObject && field->menuObject->activeInHierarchy()) {
      stick_.value = {};
      if (pf::GameObject* home = ChildButton(p, *field->menuObject, "ReturnHome")) return p.Tap(*home, "field menu/home");
      return false;
    }
    if (walked_ < kWalkFrames) {
      if (walked_++ % 40 == 0) {
        const std::array<pf::Vec2, 5> directions{{{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0.6f, 0.8f}}};
        stick_.value = directions[static_cast<std::size_t>(p.Random(static_cast<int>(directions.size())))];
      }
      return true;  // walking
    }
    if (field->_isHideTopPanel) {
      stick_.value = {0, -1};  // the menu slid away with the top panel: back down the map
      return true;
    }
    stick_.value = {};
    if (!field->BattleMapTopPanel) return false;
    if (pf::GameObject* menu = ChildButton(p, *field->BattleMapTopPanel, "MenuBtn")) return p.Tap(*menu, "field/menu");
    return false;
  }

 private:
  static constexpr int kWalkFrames = 240;
  pf::FixedInputDevice stick_;
  pf::Ref<ActionManager> field_;
  bool injected_ = false;
  int walked_ = 0;
};

// ---- the planner --------------------------------------------------------------------------------

class PlannerModule : public StepModule {
 public:
  std::string_view Name() const override { return "planner"; }
  bool Step(Player& p) override {
    Schedule_* planner = Schedule_::instance();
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
    const std::string wanted = p.careful ? Wanted() : std::string();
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
  static std::string TabOf(const std::string& wanted) { return wanted == "rest" ? "자유시간" : "일하기"; }
  static bool Fits(const std::string& wanted, const std::string& kind) {
    return wanted == "rest" ? kind == "요양" || kind == "자유시간" : kind == "일하기";
  }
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
    Out_* out = pf::FindFirst<Out_>();
    if (!out) {
      visiting_ = false;
      return false;
    }
    if (!visiting_) {
      visiting_ = true;
      done_ = false;
      traded_ = false;
    }
    if (NewOutShopPop* pop = pf::FindFirst<NewOutShopPop>()) {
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
        if (p.Chance(0.25) && out->Outing_Menu[1]) {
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
  // The town scene: a place looked at now and then, then home.
  bool Town(Player& p) {
    if (Player::IsBusy()) return false;
    GoOutManager* town = GoOutManager::instance();
    if (!town) return false;
    for (const auto& popup : {town->RoulettePopup, town->LaboratoryPopup, town->AstrologerPopup})
      if (popup && popup->activeSelf()) {
        pf::GameObject* close = popup->Find("Panel/Close");
        return close && p.Tap(*close, "town/" + popup->name + "/Close");
      }
    if (!looked_ && p.Chance(0.5)) {
      looked_ = true;
      const char* places[] = {"Roulette", "Laboratory", "Astrologer"};
      return p.TapName(places[p.Random(3)]);
    }
    looked_ = false;
    p.Record("the town: " + TextOf(town->sisterNameText) + " " + TextOf(town->goldText));
    return p.TapName("Home");
  }
  bool visiting_ = false, done_ = false, traded_ = false, looked_ = false;
};

// The peddler opened from the menu in its months: one purchase when there is gold for it.
class PeddlerModule : public StepModule {
 public:
  std::string_view Name() const override { return "peddler"; }
  bool Step(Player& p) override {
    if (p.Scene() != "mainScene" || Player::IsBusy()) return false;
    if (ShopPopup* popup = pf::FindFirst<ShopPopup>(); popup && pf::FindFirst<Pedding_>()) {
      pf::GameObject* ok = popup->gameObject().Find("Window/OK");
      return ok && p.Tap(*ok, "peddler/OK");
    }
    Pedding_* peddler = pf::FindFirst<Pedding_>();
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
    Inventory_* bag = pf::FindFirst<Inventory_>();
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
    Tutorial* tutorial = pf::FindFirst<Tutorial>();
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
    Chest* chest = pf::FindFirst<Chest>();
    if (!chest || !chest->btn || !chest->btn->gameObject().activeInHierarchy()) return false;
    if (!p.Tappable(chest->btn->gameObject())) return false;
    return p.Tap(chest->btn->gameObject(), "the chest");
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
    if (p.Scene() != "mainScene" || Player::IsBusy()) return false;
    BtnManager* menu = BtnManager::instance();
    if (!menu || !menu->Menu) return false;
    pf::GameObject* plan = menu->Menu->Find("MenuBar/일정");
    if (!plan) return false;
    const bool menuUsable = p.Tappable(*plan);
    if (!detour_.empty()) return CloseDetour(p, *menu, menuUsable);
    if (!menuUsable || ActiveNamed("Schedule")) return false;
    // Every life opens the relic screen once, at its first detour.
    if (relicsLife_ != p.lives || (detourMonth_ != p.monthsPlayed && p.Chance(0.4))) {
      detourMonth_ = p.monthsPlayed;
      static const std::vector<std::pair<std::string, std::string>> kScreens = {
          {"가방", "Bag"},    {"유물", "Relics"}, {"마을", "Town"},    {"상점", "Shop"}, {"초대", "Invite"},
          {"무료", "Free"},   {"가방", "Bag"},    {"마을", "Town"},    {"행상", "Peddler"}};
      const bool relicsFirst = relicsLife_ != p.lives;
      const auto& [button, label] = relicsFirst ? kScreens[1] : p.Pick(kScreens);
      pf::GameObject* entry = menu->Menu->Find("MenuBar/" + button);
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
  int steps_ = 0;
  int detourMonth_ = -1;
  int relicsLife_ = 0;
};

// ---- the ending ---------------------------------------------------------------------------------

class EndingModule : public StepModule {
 public:
  std::string_view Name() const override { return "ending"; }
  bool Step(Player& p) override {
    if (p.Scene() != EndingManager::kSceneName) return false;
    auto* manager = pf::FindFirst<EndingManager>();
    if (!manager || manager->shownEndings.empty()) return false;
    if (p.endingSeen.empty()) {
      const auto& id = manager->shownEndings.back();
      p.endingSeen = id ? std::to_string(*id) : "(the regular ending)";
      p.Record("the ending: " + p.endingSeen);
    }
    // The parts' lines go on with a tap on their panel; now and then a part is skipped.
    std::vector<pf::GameObject*> next, others;
    for (pf::Button* b : pf::FindAll<pf::Button>(false)) {
      if (!p.Tappable(b->gameObject())) continue;
      // The lines' tap targets and system boxes are all named NEXT...
      (b->gameObject().name.find("NEXT") != std::string::npos ? next : others).push_back(&b->gameObject());
    }
    if (!others.empty() && (next.empty() || p.Chance(0.05))) {
      pf::GameObject* b = p.Pick(others);
      return p.Tap(*b, "ending/" + b->name);
    }
    if (!next.empty()) return p.Tap(*next.back(), "ending/" + next.back()->name);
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
};

}  // namespace

std::vector<std::unique_ptr<StepModule>> DefaultModules() {
  std::vector<std::unique_ptr<StepModule>> modules;
  modules.push_back(std::make_unique<PrologueModule>());
  modules.push_back(std::make_unique<DialogModule>());
  modules.push_back(std::make_unique<TutorialModule>());
  modules.push_back(std::make_unique<ChestModule>());
  modules.push_back(std::make_unique<TitleModule>());
  modules.push_back(std::make_unique<ConversationModule>());
  modules.push_back(std::make_unique<DayPopupModule>());
  modules.push_back(std::make_unique<PeriodModule>());
  modules.push_back(std::make_unique<AdventureModule>());
  modules.push_back(std::make_unique<PlannerModule>());
  modules.push_back(std::make_unique<EndingModule>());
  modules.push_back(std::make_unique<StreetModule>());
  modules.push_back(std::make_unique<PeddlerModule>());
  modules.push_back(std::make_unique<InventoryModule>());
  modules.push_back(std::make_unique<HomeModule>());
  return modules;
}

}  // namespace play
