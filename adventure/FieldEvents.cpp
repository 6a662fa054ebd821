/*
 * Chooses, plays and pays out the field's story events. CampEventCheck picks a row, EventSetting
 * prepares its texts and special actions, and EventStart shows one line per call until the index
 * runs past the last line, where GetEventAndReward closes the event. The buttons are wired once to
 * fixed handlers, and what a press does is whatever the current line stored in actions_. Event
 * rows are edited in place while they play, and the field's play flag is raised and lowered along
 * the way, so the order of calls matters.
 */
#include "adventure/FieldEvents.h"

#include <algorithm>

#include "adventure/ActionManager.h"
#include "adventure/BattleInventory_.h"
#include "adventure/BattleManager.h"
#include "adventure/BattleMinimapManager.h"
#include "core/AutoHidePopUp.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "schedule/EventRules.h"
#include "schedule/TalkCommon.h"
#include "server/GoogleServiceManager.h"

namespace {

using window_look::kButton;
constexpr ui::TextStyle kLine{36, window_look::kInk, false, pf::TextAnchor::UpperLeft};
constexpr ui::TextStyle kName{38, window_look::kInk, true};
constexpr ui::TextStyle kTitle{44, window_look::kInk, true};
constexpr ui::TextStyle kButtonText{34, window_look::kLight, false};

// Atlas sprites are looked up without the file ending: "guard.png" becomes "guard", while a name
// without that exact lower-case ending is returned unchanged.
std::string WithoutPng(std::string name) {
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
  return name;
}

// Recognises the empty lines that the take and give panels insert in EventStart, so that
// GetEventAndReward can remove them again.
bool Blank(const eventConversation& line) { return line.contextType.empty() && line.context.empty(); }

// Hands back the inventory's own entry, not a copy: a change to its count is a change to the
// inventory. An entry whose count has dropped to zero is still found.
std::shared_ptr<ServerBaseItemClass> Owned(DataManager& dm, int id) {
  for (const auto& item : dm.PlayerInventoryItemClass)
    if (item && item->Id == id) return item;
  return nullptr;
}

// The net change of an item in the adventure's gains list.
void AddGain(DataManager& dm, int id, int change) {
  // One entry is kept per item: a gain of 3 followed by a loss of 1 leaves a single entry of 2. A
  // loss without an earlier gain starts a negative entry.
  for (const auto& entry : dm.playerBattleGetItem->PurchaseItem)
    if (entry && entry->ItemId == id) {
      entry->ItemCount += change;
      return;
    }
  dm.playerBattleGetItem->PurchaseItem.push_back(
      std::make_shared<DataManager::PlayerPurchaseItem>(DataManager::PlayerPurchaseItem{id, change}));
}

// While a battle manager exists the money goes through it; otherwise the gold is changed directly.
void AddMoney(int amount) {
  if (BattleManager* battle = BattleManager::instance()) {
    battle->AddRefreshMoney(amount);
  } else if (DataManager* dm = DataManager::instance()) {
    dm->Gold += amount;
  }
}

pf::SpriteRef Icon(std::string_view id) {
  ActionManager* field = ActionManager::instance();
  return field && field->Icon_Atlas ? field->Icon_Atlas->GetSprite(id) : pf::SpriteRef{};
}

}  // namespace

// ---- the boxes --------------------------------------------------------------------------------

FieldEvents& FieldEvents::Build(pf::GameObject& canvas) {
  // All boxes are built up front under one root that fills the canvas, and HideAll at the end
  // leaves them hidden until a line needs one.
  pf::GameObject& root = ui::Node(canvas, "FieldEvents", ui::Fill());
  auto& events = root.AddComponent<FieldEvents>();
  const pf::Vec2 boxAt{0, -560}, boxSize{1000, 420};

  pf::GameObject& system = ui::Node(root, "SystemBox", ui::At(boxAt, boxSize));
  ui::AddImage(system, window_look::kPanel);
  events.systemEventObject = &system;
  events.systemText = &ui::Label(system, "Text", ui::At({0, 30}, {920, 300}), kLine);
  ui::ButtonNode systemNext = ui::Button(system, "NEXT", ui::At({380, -160}, {180, 80}), kButton, kButtonText, "NEXT");
  events.systemNextImage = &systemNext.gameObject();
  // The press is bound to a method rather than to a step of an event, so the wiring holds for
  // every event and line played later.
  ui::OnClick(systemNext.button, &events, &FieldEvents::OnSystemNext);

  pf::GameObject& talk = ui::Node(root, "ConversationBox", ui::At(boxAt, boxSize));
  ui::AddImage(talk, window_look::kPanel);
  events.conversationEventObject = &talk;
  // The speaker's picture hangs on the root, not in the conversation box, so hiding the box does
  // not hide it; HideAll has to switch it off separately. It takes no touches.
  events.npcImage = &ui::Image(root, "NpcImage", ui::At({0, -120}, {380, 380}), pf::Color{1, 1, 1, 1});
  events.npcImage->raycastTarget = false;
  events.npcName = &ui::Label(talk, "Name", ui::At({-300, 160}, {360, 70}), kName);
  events.conversationText = &ui::Label(talk, "Text", ui::At({0, -10}, {920, 250}), kLine);
  ui::ButtonNode talkNext = ui::Button(talk, "NEXT", ui::At({380, -160}, {180, 80}), kButton, kButtonText, "NEXT");
  events.nextConversation = &talkNext.gameObject();
  ui::OnClick(talkNext.button, &events, &FieldEvents::OnConversationNext);

  pf::GameObject& choice = ui::Node(root, "ChoiceBox", ui::At({0, -200}, {700, 260}));
  ui::AddImage(choice, window_look::kPanel);
  events.conversationSelectBoxEventObject = &choice;
  events.choiceText = &ui::Label(choice, "Text", ui::At({0, 60}, {640, 100}), kLine);
  ui::ButtonNode yes = ui::Button(choice, "YES", ui::At({-160, -70}, {260, 90}), kButton, kButtonText, "YES");
  ui::ButtonNode no = ui::Button(choice, "NO", ui::At({160, -70}, {260, 90}), kButton, kButtonText, "NO");
  events.conversationSelectBoxOKObject = &yes.gameObject();
  events.conversationSelectBoxNoObject = &no.gameObject();
  ui::OnClick(yes.button, &events, &FieldEvents::OnChoiceYes);
  ui::OnClick(no.button, &events, &FieldEvents::OnChoiceNo);

  pf::GameObject& offer = ui::Node(root, "BattleOffer", ui::At(boxAt, boxSize));
  ui::AddImage(offer, window_look::kPanel);
  events.rewardBattleConversationEventObject = &offer;
  events.rewardBattleNpcImage = &ui::Image(offer, "NpcImage", ui::At({0, 420}, {380, 380}), pf::Color{1, 1, 1, 1});
  events.rewardBattleNpcImage->raycastTarget = false;
  events.rewardBattleNpcName = &ui::Label(offer, "Name", ui::At({-300, 160}, {360, 70}), kName);
  events.rewardBattleConversationText = &ui::Label(offer, "Text", ui::At({0, 10}, {920, 200}), kLine);
  ui::ButtonNode fight = ui::Button(offer, "Start", ui::At({-200, -150}, {300, 90}), kButton, kButtonText, "FIGHT");
  ui::ButtonNode flee = ui::Button(offer, "Escape", ui::At({200, -150}, {300, 90}), kButton, kButtonText, "RUN");
  events.rewardBattleStartButton = &fight.button;
  events.rewardBattleEscapeButton = &flee.button;
  ui::OnClick(fight.button, &events, &FieldEvents::OnBattleStart);
  ui::OnClick(flee.button, &events, &FieldEvents::OnBattleEscape);

  pf::GameObject& take = ui::Node(root, "TakePanel", ui::At({0, 0}, {860, 700}));
  ui::AddImage(take, window_look::kPanel);
  events.takeitemObject = &take;
  events.takeitemTitleText = &ui::Label(take, "Title", ui::At({0, 280}, {780, 80}), kTitle);
  // Three rows of height 130 at a pitch of 150, centred at y 140, -10 and -160. Their number also
  // caps how many taken items EventStart can list.
  for (int i = 0; i < 3; ++i) {
    pf::GameObject& slot = ui::Node(take, "Slot" + std::to_string(i), ui::At({0, 140.f - i * 150.f}, {760, 130}));
    ui::AddImage(slot, window_look::kDim);
    takeItemSlotClass s;
    s.takeItemSlot = &slot;
    s.takeItemSlotImage = &ui::Image(slot, "Icon", ui::At({-300, 0}, {110, 110}), pf::Color{1, 1, 1, 1});
    s.takeItemSlotConText = &ui::Label(slot, "Text", ui::At({70, 0}, {560, 110}), {34, window_look::kLight, false});
    events.takeitemSlot.push_back(s);
  }
  ui::ButtonNode takeOk = ui::Button(take, "OK", ui::At({0, -280}, {320, 100}), kButton, kButtonText);
  events.takeitemOKButtonText = &takeOk.label;
  ui::OnClick(takeOk.button, &events, &FieldEvents::OnTakeOk);

  pf::GameObject& give = ui::Node(root, "GivePanel", ui::At({0, 0}, {860, 900}));
  ui::AddImage(give, window_look::kPanel);
  events.giveitemObject = &give;
  events.giveitemTitleText = &ui::Label(give, "Title", ui::At({0, 380}, {780, 80}), kTitle);
  events.giveitemImage = &ui::Image(give, "Icon", ui::At({0, 200}, {220, 220}), pf::Color{1, 1, 1, 1});
  events.giveitemContext = &ui::Label(give, "Text", ui::At({0, -60}, {780, 120}), kLine);
  ui::ButtonNode giveOk = ui::Button(give, "OK", ui::At({0, -360}, {320, 100}), kButton, kButtonText);
  events.giveitemOKButtonText = &giveOk.label;
  ui::OnClick(giveOk.button, &events, &FieldEvents::OnGiveOk);

  events.HideAll();
  return events;
}

// marker_ is the row CampEventCheck returns when events were found but are used up; its Id tells
// it apart from a playable event.
void FieldEvents::Awake() {
  Singleton<FieldEvents>::Awake();
  marker_.Id = kExhaustedId;
}

// Returns the boxes to a blank state before each new line. Dropping the actions matters as much as
// hiding the boxes, since a leftover one would let a button carry on an earlier line. The fight
// and run buttons stay locked until the offer's text has been typed out.
void FieldEvents::HideAll() {
  for (pf::Ref<pf::GameObject>* box : {&systemEventObject, &conversationEventObject, &conversationSelectBoxEventObject,
                                       &rewardBattleConversationEventObject, &takeitemObject, &giveitemObject})
    if (*box) (*box)->SetActive(false);
  if (npcImage) npcImage->gameObject().SetActive(false);
  for (auto& slot : takeitemSlot)
    if (slot.takeItemSlot) slot.takeItemSlot->SetActive(false);
  actions_ = {};
  if (rewardBattleStartButton) rewardBattleStartButton->SetInteractable(false);
  if (rewardBattleEscapeButton) rewardBattleEscapeButton->SetInteractable(false);
}

ActionManager* FieldEvents::Field() const { return ActionManager::instance(); }

void FieldEvents::OnSystemNext() {
  // The action is copied before it runs, because it usually leads to HideAll, which empties
  // actions_ and would destroy the function while it is still executing. The other button handlers
  // do the same.
  if (actions_.systemNext) std::function<void()>(actions_.systemNext)();
}
void FieldEvents::OnConversationNext() {
  if (actions_.conversationNext) std::function<void()>(actions_.conversationNext)();
}
void FieldEvents::OnChoiceYes() {
  if (actions_.yes) std::function<void()>(actions_.yes)();
}
void FieldEvents::OnChoiceNo() {
  if (actions_.no) std::function<void()>(actions_.no)();
}
void FieldEvents::OnBattleStart() {
  if (actions_.battleStart) std::function<void()>(actions_.battleStart)();
}
void FieldEvents::OnBattleEscape() {
  if (actions_.battleEscape) std::function<void()>(actions_.battleEscape)();
}
void FieldEvents::OnTakeOk() {
  if (actions_.takeOk) std::function<void()>(actions_.takeOk)();
}
void FieldEvents::OnGiveOk() {
  if (actions_.giveOk) std::function<void()>(actions_.giveOk)();
}

void FieldEvents::Toast(std::string_view title, std::string_view message, float seconds) {
  if (pf::GameObject* toast = AutoHidePopUp::ShowPopup(AutoHidePopUp::kPath))
    if (auto* popup = toast->GetComponent<AutoHidePopUp>()) popup->SetPopup(std::string(title), std::string(message), seconds);
}

// The first row with the id wins, and no id gives null, so an event's optional follow-up index can
// be passed in directly. The pointer refers to a row owned by the game state.
EventClass* FieldEvents::FindEvent(std::optional<int> id) const {
  DataManager* dm = DataManager::instance();
  if (!dm || !id) return nullptr;
  for (const auto& row : dm->EventClasses)
    if (row && row->Id == *id) return row.get();
  return nullptr;
}

// ---- choosing ---------------------------------------------------------------------------------

EventClass* FieldEvents::CampEventCheck(EventClass* loadEventData, bool isCampAction) {
  // Candidates are gathered and put in order first, then tested one after another; the first to
  // pass every test is returned. Null means nothing fits here, while the marker means something
  // would, had it not been used up.
  DataManager* dm = DataManager::instance();
  ActionManager* field = Field();
  if (!dm || !field) return nullptr;
  std::vector<EventClass*> candidates;
  // An event handed in by the caller skips the zone filter, the list of possible numbers and the
  // sorting, but it has to pass all the tests further down.
  if (loadEventData) {
    candidates.push_back(loadEventData);
  } else {
    // The zone is what follows the first three characters of the map name: "Map12" gives "12",
    // which matches rows with spawn zone 12. A name of three characters or fewer gives an empty
    // text that matches no row.
    const std::string zone = field->MapName.size() > 3 ? field->MapName.substr(3) : std::string();
    std::vector<std::shared_ptr<EventClass>> rows;
    for (const auto& row : dm->EventClasses) {
      if (!row || std::to_string(row->spawnZone) != zone) continue;
      // An empty list of possible numbers puts no limit on the choice.
      if (!_possibleCampEventNumList.empty() &&
          std::ranges::find(_possibleCampEventNumList, row->Id) == _possibleCampEventNumList.end())
        continue;
      rows.push_back(row);
    }
    // Two stable sorts, the weaker key first. The result runs by ascending priority, with
    // follow-up events ahead of others of equal priority and table order deciding the rest.
    // Priorities 2 (follow-up), 1 (plain), 1 (follow-up) come out as 1 (follow-up), 1 (plain), 2
    // (follow-up). Swapping the sorts would put every follow-up first whatever its priority.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return a->eventCorrelation.has_value() && !b->eventCorrelation.has_value();
    });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->EventPriority < b->EventPriority; });
    for (const auto& row : rows) candidates.push_back(row.get());
  }

  const DataManager::battleMapClass* zoneRecord = nullptr;
  for (const auto& z : dm->battleMapData->battleMapClasses)
    if (z && z->zoneId == field->_nowMapType) zoneRecord = z.get();
  // Kills are summed over all zones, so an event's kill requirement can be met by fights
  // elsewhere.
  int kills = 0;
  for (const auto& z : dm->battleMapData->battleMapClasses)
    if (z) kills += z->killCount;

  bool exhausted = false;
  for (EventClass* c : candidates) {
    if (dm->Year < c->EventLowerLimitYear) continue;
    if (dm->Month < c->EventLowerLimitMonth) continue;
    if (c->MonsterkillCount && kills < *c->MonsterkillCount) continue;
    // A zone without its record counts the event as never happened there.
    if (zoneRecord) {
      const auto* record = EventRules::FindRecord(zoneRecord->battleEventClasses, c->Id);
      // With a limit of 2, a record showing 2 rules the event out. That alone is enough for the
      // marker to be returned if no later candidate passes.
      if (record && record->eventCount >= c->eventPossibleCount) {
        exhausted = true;
        continue;
      }
    }
    if (c->eventCorrelation) {
      if (!EventRules::BeforeEventHappened(*dm, *c->eventCorrelation)) continue;
      // A follow-up never fires in the adventure its before-event paid in.
      if (std::ranges::find(isAnyEventOccurCheck, *c->eventCorrelation) != isAnyEventOccurCheck.end()) {
        // The player is told why nothing happens just when she acted at the camp; other checks
        // pass over the event silently.
        if (isCampAction) Toast(Localized("167"), Localized("65810"), 1);
        continue;
      }
    }
    // Kind 1 plays at night, 2 outside the night and 3 at either time; another value rules the
    // event out. A row without a kind is not bound to the time.
    if (c->spawnCampNightType) {
      const int kind = *c->spawnCampNightType;
      const bool night = field->_nowDayType == ActionManager::NowDayType::Night;
      if (!(kind == 3 || (kind == 2 && !night) || (kind == 1 && night))) continue;
    }
    if (!EventRules::GoldAllows(*c, dm->Gold)) continue;
    if (!EventRules::StatisticsAllow(c->eventPossibleStat, *dm->PlayerStat)) continue;
    if (!EventRules::ItemsPresent(c->existCheckItem, *dm)) continue;
    if (!EventRules::ItemsToTake(c->takeItem, *dm)) continue;
    return c;
  }
  return exhausted ? &marker_ : nullptr;
}

// ---- preparing --------------------------------------------------------------------------------

void FieldEvents::EventSetting(EventClass& targetEvent) {
  // The texts and special actions have to be in place before the first line is shown, because
  // EventStart reads both from the row.
  ChangeStatText(targetEvent);
  setEventCustomAction(targetEvent);
  EventStart(targetEvent, 0);
}

// Pairs markers with changes by order: the first marker line gets the first change, the second
// gets the second. The finished text replaces the marker in the row itself, so a later call finds
// nothing left to fill on those lines.
void FieldEvents::ChangeStatText(EventClass& targetEvent) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const auto entries = EventRules::ChangeEntries(targetEvent.eventGiveStat, *dm->PlayerStat);
  std::size_t k = 0;
  for (auto& line : targetEvent.EventConversations) {
    if (line.context != "REPLACE_ABILITY") continue;
    if (k >= entries.size()) break;  // more markers than changes: the rest keep their marker
    const auto& e = entries[k++];
    line.context = CompositeFormat::Format(Localized("65287"), Localized(e.AbilityName), e.AbilityCount,
                                           Localized(e.Type == "ADD" ? "65330" : "65331"));
  }
}

void FieldEvents::setEventCustomAction(EventClass& targetEvent) {
  // Cleared first, so that preparing the same event again does not stack a second copy of its line
  // actions.
  targetEvent.beforeEventAction = nullptr;
  targetEvent.afterEventAction = nullptr;
  targetEvent.middleEventAction.clear();
  // The actions keep this bare pointer beyond the call, so the row has to outlive them.
  EventClass* row = &targetEvent;
  // Registers an action for a line index; on reaching that index EventStart runs the action in
  // place of showing the line.
  auto line = [row](int index, std::function<void()> action) {
    row->middleEventAction.push_back({index, std::move(action)});
  };
  // 9 and 10: the armour grows by three for each piece of the taken item she holds.
  auto armour = [this, row](int next) {
    return [this, row, next] {
      DataManager* dm = DataManager::instance();
      if (!dm) return;
      // Without the item the count stays 0 and the name empty, and the message still appears with
      // an armour gain of 0.
      int n = 0;
      std::string name;
      if (!row->takeItem.empty() && row->takeItem[0].itemId) {
        if (auto owned = Owned(*dm, *row->takeItem[0].itemId)) {
          n = owned->itemCount;
          name = Localized(owned->name);
        }
      }
      // Four pieces give 12 armour. The pieces themselves are not removed here; that is left to
      // GetEventAndReward when the event pays.
      dm->PlayerStat->Armor += 3 * n;
      systemEventObject->SetActive(true);
      systemNextImage->SetActive(true);
      systemText->SetText(CompositeFormat::Format(Localized("65284"), name, n, Localized("Armor"), 3 * n));
      actions_.systemNext = [this, row, next] { EventStart(*row, next); };
    };
  };
  // 32 and 33: her faith is turned into gold.
  auto faith = [this, row](int next) {
    return [this, row, next] {
      DataManager* dm = DataManager::instance();
      if (!dm) return;
      // The faith is remembered before it is set to zero, since both the message and the gold need
      // the old value: 40 faith becomes 40 gold.
      const int f = dm->PlayerStat->Faith;
      dm->PlayerStat->Faith = 0;
      systemEventObject->SetActive(true);
      systemNextImage->SetActive(true);
      systemText->SetText(CompositeFormat::Format(Localized("65285"), f));
      AddMoney(f);
      actions_.systemNext = [this, row, next] { EventStart(*row, next); };
    };
  };
  // The first number is the line whose display is replaced, the second the line that NEXT leads
  // to. For built-in battles the two numbers are the event indexes stored for a yes and for a
  // defeat.
  switch (targetEvent.Id) {
    case 9: line(23, armour(24)); break;
    case 10: line(7, armour(8)); break;
    case 32: line(13, faith(14)); break;
    case 33: line(7, faith(8)); break;
    case 54: AttachBuiltInBattle(targetEvent, 55, 56, targetEvent.npcImage); break;
    case 135: AttachBuiltInBattle(targetEvent, 136, 137, targetEvent.npcImage); break;
    case 139: {
      // This battle is fought against the picture of event 138, and against the event's own if
      // that row is missing.
      const EventClass* other = FindEvent(138);
      AttachBuiltInBattle(targetEvent, 140, 141, other ? other->npcImage : targetEvent.npcImage);
      break;
    }
    case 65:
      line(8, [this, row] {
        systemEventObject->SetActive(true);
        systemNextImage->SetActive(true);  // shown, but it does nothing
        conversationSelectBoxEventObject->SetActive(true);
        choiceText->SetText(Localized("65286"));
        systemText->SetText(Localized("65286"));
        // The reward is settled before the player answers, so either answer leads on from an event
        // that is already paid and counted.
        GetEventAndReward(*row, false);
        actions_.yes = [this] {
          // Closes the question before the chosen event is looked up. If that row does not exist,
          // the box is gone and nothing else starts.
          HideAll();
          if (EventClass* e = FindEvent(66)) EventSetting(*e);
        };
        actions_.no = [this] {
          HideAll();
          if (EventClass* e = FindEvent(67)) EventSetting(*e);
        };
      });
      break;
    default: break;
  }
}

void FieldEvents::AttachBuiltInBattle(EventClass& targetEvent, int yes, int defeated, const std::string& image) {
  EventClass* row = &targetEvent;
  // GetEventAndReward runs this after lowering the play flag, which is why the flag is raised
  // again first. The two indexes go into the row before the fight starts, so the battle is given a
  // complete row. The defeat index also marks its target: once event 54 holds 56,
  // GetEventAndReward recognises 56 as a defeat follow-up and pays nothing for it.
  targetEvent.afterEventAction = [this, row, yes, defeated, image] {
    if (ActionManager* field = Field()) field->_isPlayEvent = true;
    if (rewardBattleConversationEventObject) rewardBattleConversationEventObject->SetActive(false);
    row->conversationYESEventIndex = yes;
    row->BattleDefeatedEventIndex = defeated;
    StartBattle(*row, image);
  };
}

void FieldEvents::StartBattle(EventClass& targetEvent, const std::string& image) {
  // A supplied hook replaces the built-in start entirely, including the search for a monster.
  if (startEventBattle) {
    startEventBattle(targetEvent, image);
    return;
  }
  DataManager* dm = DataManager::instance();
  BattleManager* battle = BattleManager::instance();
  if (!dm || !battle) return;
  for (const auto& monster : dm->monsterClass)
    if (monster && monster->NpcImage == image) {
      battle->REWARD_MONSTER_SETTING(targetEvent, *monster);
      return;
    }
  // No monster of that picture: the event ends without its fight.
  pf::debuglog::Write(pf::LogLevel::Error, "event battle without a monster: " + image);
  // The flag was raised in expectation of a fight, and leaving it up would keep the field in its
  // event state.
  if (ActionManager* field = Field()) field->_isPlayEvent = false;
}

// ---- playing ----------------------------------------------------------------------------------

void FieldEvents::SkipConversation() {
  // Stops the typing and puts up the whole line at once. The callback given to Type does not run
  // in this case, since the stopped coroutine is what would have called it.
  eventCoroutine.Stop();
  eventCoroutine = {};
  if (eventTargetText) eventTargetText->SetText(eventLastContext);
  _isActiveConversation = false;
  eventLastContext.clear();
}

// Remembers the target and the full text alongside the running coroutine, because SkipConversation
// needs both to finish the line early. The optional callback runs once the last character is out.
void FieldEvents::Type(pf::Text& target, const std::string& context, std::function<void()> done) {
  _isActiveConversation = true;
  eventTargetText = &target;
  eventLastContext = context;
  eventCoroutine = StartCoroutine(TypeWriter(&target, context, kTypeStep, [this, done = std::move(done)] {
    _isActiveConversation = false;
    if (done) done();
  }));
}

void FieldEvents::ShowSpeaker(std::string_view sprite, bool shown, float alpha) {
  // An empty sprite name keeps the picture already set. Hiding is immediate, while showing fades
  // to the given alpha, which EventStart uses to dim the picture to half while the sister speaks.
  if (!npcImage) return;
  ActionManager* field = Field();
  if (!sprite.empty() && field && field->Battle_Atlas) npcImage->sprite = field->Battle_Atlas->GetSprite(WithoutPng(std::string(sprite)));
  npcImage->gameObject().SetActive(shown);
  if (shown) pf::tween::Fade(*npcImage, alpha, 0.2).SetEase(pf::Ease::Linear);
}

// Shows the line at the given index, counted from 0, and stores the follow-up step for its button.
// Each step raises the play flag again and switches off the camp effects and touch handling,
// whatever the previous step left behind.
void FieldEvents::EventStart(EventClass& targetEvent, int conversationIndex) {
  DataManager* dm = DataManager::instance();
  ActionManager* field = Field();
  if (field) {
    field->_isPlayEvent = true;
    if (field->CampCanvasUIEffectGameObject) field->CampCanvasUIEffectGameObject->SetActive(false);
    if (field->TouchManager) field->TouchManager->SetActive(false);
  }
  if (_isActiveConversation) {
    SkipConversation();
    return;
  }
  HideAll();
  EventClass* row = &targetEvent;
  auto next = [this, row, conversationIndex] { EventStart(*row, conversationIndex + 1); };
  auto& lines = targetEvent.EventConversations;
  // True when the system and the sister have all the lines, in which case there is no one to
  // picture.
  const bool noSpeaker = std::ranges::all_of(lines, [](const eventConversation& l) {
    return l.contextType == kSystem || l.contextType == kSister;
  });
  std::string speaker = conversationIndex == 0 ? targetEvent.npcImage : std::string();
  if (conversationIndex < 0 || conversationIndex >= static_cast<int>(lines.size())) {
    GetEventAndReward(targetEvent, false);
    return;
  }
  const eventConversation line = lines[static_cast<std::size_t>(conversationIndex)];
  const DataManager::NPCClass* npc = nullptr;
  if (dm)
    for (const auto& n : dm->NpcClasses)
      if (n && n->Id == line.contextType) npc = n.get();
  if (npc) speaker = npc->Image;
  if (!speaker.empty() && npcImage && field && field->Battle_Atlas)
    npcImage->sprite = field->Battle_Atlas->GetSprite(WithoutPng(speaker));

  for (const auto& custom : targetEvent.middleEventAction)
    if (custom.eventId == conversationIndex) {
      // Run from a copy, so the action may alter the row's list without destroying itself. It
      // takes over the whole step, including what NEXT will do.
      if (custom.eventAction) std::function<void()>(custom.eventAction)();
      return;
    }

  if (targetEvent.takeItemTextIndex == conversationIndex && dm) {
    takeitemObject->SetActive(true);
    ShowSpeaker(targetEvent.npcImage, false, 1);
    if (SoundManager* sound = SoundManager::instance()) sound->SetEventItemEffectSound();
    // Slot and take row share an index, so a skipped row leaves its slot hidden and the others in
    // place. Rows beyond the number of slots are not listed.
    for (std::size_t i = 0; i < targetEvent.takeItem.size() && i < takeitemSlot.size(); ++i) {
      const itemClass& take = targetEvent.takeItem[i];
      auto owned = take.itemId ? Owned(*dm, *take.itemId) : nullptr;
      if (!owned) continue;  // a take row of an item she lacks shows no slot
      auto& slot = takeitemSlot[i];
      slot.takeItemSlot->SetActive(true);
      slot.takeItemSlotImage->sprite = Icon(owned->IconID);
      // 9999 stands for all she holds: with 7 in the inventory the slot reads X7. The panel just
      // announces the loss; the inventory changes in GetEventAndReward.
      const int count = take.itemCount.value_or(0) == 9999 ? owned->itemCount : take.itemCount.value_or(0);
      slot.takeItemSlotConText->SetText(CompositeFormat::Format("{0}X{1}", Localized(owned->name), count));
    }
    takeitemTitleText->SetText(Localized("43218"));
    takeitemOKButtonText->SetText(Localized("30114"));
    lines.insert(lines.begin(), eventConversation{});
    actions_.takeOk = next;
    return;
  }
  if (targetEvent.giveItemTextIndex == conversationIndex && dm) {
    giveitemObject->SetActive(true);
    pf::Transform& t = giveitemImage->transform();
    // Put back to the starting height, or a second showing would begin where the last slide ended.
    t.localPosition.y = 200;
    pf::tween::MoveLocalY(t, 323, 0.3);
    if (SoundManager* sound = SoundManager::instance()) sound->SetEventItemEffectSound();
    // The panel pictures the first given item alone, although GetEventAndReward hands out the
    // whole list.
    if (!targetEvent.giveItem.empty() && targetEvent.giveItem[0].itemId) {
      const itemClass& give = targetEvent.giveItem[0];
      if (auto item = dm->serverBaseItemClasses.Find(*give.itemId)) {
        giveitemImage->sprite = Icon(item->IconID);
        giveitemContext->SetText(CompositeFormat::Format("{0}X{1}", Localized(item->name), give.itemCount.value_or(0)));
      }
    }
    giveitemTitleText->SetText(Localized("43219"));
    giveitemOKButtonText->SetText(Localized("30114"));
    // Shifts the lines by one for the same reason as in the take panel.
    lines.insert(lines.begin(), eventConversation{});
    actions_.giveOk = next;
    return;
  }

  if (line.contextType == kSystem) {
    systemEventObject->SetActive(true);
    systemNextImage->SetActive(true);
    // System lines appear whole, so there is no typing for a press to cut short.
    systemText->SetText(line.context);
    actions_.systemNext = next;
  } else if (line.contextType == kSister) {
    conversationEventObject->SetActive(true);
    npcName->SetText(dm ? dm->SisterName : std::string());
    ShowSpeaker({}, !noSpeaker, 0.5f);
    Type(*conversationText, line.context);
    actions_.conversationNext = next;
  } else if (targetEvent.BattleDefeatedEventIndex && targetEvent.choiceTextIndex &&
             *targetEvent.choiceTextIndex - 1 == conversationIndex) {
    rewardBattleConversationEventObject->SetActive(true);
    rewardBattleNpcName->SetText(targetEvent.npcName);
    if (field && field->Battle_Atlas)
      rewardBattleNpcImage->sprite = field->Battle_Atlas->GetSprite(WithoutPng(targetEvent.npcImage));
    Type(*rewardBattleConversationText, line.context, [this] {
      // Unlocked when the typing is done, so the player cannot decide before the whole offer is on
      // screen.
      rewardBattleStartButton->SetInteractable(true);
      rewardBattleEscapeButton->SetInteractable(true);
    });
    actions_.battleStart = [this, row] {
      GetEventAndReward(*row, false);  // pays and counts before the fight
      // GetEventAndReward has just lowered the flag, and the fight still belongs to the event.
      if (ActionManager* f = Field()) f->_isPlayEvent = true;
      rewardBattleConversationEventObject->SetActive(false);
      StartBattle(*row, row->npcImage);
    };
    actions_.battleEscape = [this, row] {
      // Passing true closes the event without paying or counting it, so running away does not use
      // it up.
      GetEventAndReward(*row, true);
      if (ActionManager* f = Field()) f->_isPlayEvent = true;
      rewardBattleConversationEventObject->SetActive(false);
      if (EventClass* after = FindEvent(row->conversationNoEventIndex)) {
        EventStart(*after, 0);
      } else if (ActionManager* f = Field()) {
        f->_isPlayEvent = false;  // nothing follows: the field goes on
      }
    };
  } else {
    conversationEventObject->SetActive(true);
    ShowSpeaker({}, !noSpeaker, 1);
    // A speaker that is no NPC row shows its key as the name.
    npcName->SetText(npc ? Localized(npc->Name) : line.contextType);
    Type(*conversationText, line.context);
    actions_.conversationNext = next;
  }
}

// Closes an event in a fixed order: the field is released, the row tidied, the after-action run,
// the achievement and minimap marked, and then the reward paid. The second argument stops it short
// of the payment, as do the follow-up tests below.
void FieldEvents::GetEventAndReward(EventClass& targetEvent, bool battleDetectedDeath) {
  DataManager* dm = DataManager::instance();
  ActionManager* field = Field();
  if (field) {
    field->_isPlayEvent = false;
    if (field->TouchManager) field->TouchManager->SetActive(true);
  }
  if (BattleManager* battle = BattleManager::instance()) battle->rewardBattleEventId.reset();
  // Takes out the lines the panels inserted, so that the row's indexes fit again the next time it
  // plays.
  std::erase_if(targetEvent.EventConversations, Blank);
  if (!dm) return;
  bool defeatFollowUp = false, noFollowUp = false;
  for (const auto& row : dm->EventClasses) {
    if (!row) continue;
    // An event that another row names as its outcome for a defeat or a refusal is played for its
    // text alone and pays nothing.
    if (row->BattleDefeatedEventIndex == targetEvent.Id) defeatFollowUp = true;
    if (row->conversationNoEventIndex == targetEvent.Id) noFollowUp = true;
  }
  // Runs after the flag was lowered and before anything is paid, so an after-action that starts a
  // battle can raise the flag again and have it stay up.
  if (targetEvent.afterEventAction) std::function<void()>(targetEvent.afterEventAction)();
  if (GoogleServiceManager* google = GoogleServiceManager::instance()) google->GoogleAchievementClear(targetEvent.Id);
  if (BattleMinimapManager* minimap = BattleMinimapManager::instance()) minimap->MarkComplete(targetEvent.Id);
  if (defeatFollowUp || noFollowUp || battleDetectedDeath) return;

  AddMoney(targetEvent.Gold);
  EventRules::ApplyStatReward(targetEvent.eventGiveStat, *dm->PlayerStat, dm->MaxAbilityCount);
  BattleInventory_* inventory = BattleInventory_::instance();
  for (const itemClass& give : targetEvent.giveItem) {
    // A row lacking an id or a count gives nothing and does not stop the rest.
    if (!give.itemId || !give.itemCount) continue;
    auto owned = Owned(*dm, *give.itemId);
    if (owned) {
      owned->itemCount += *give.itemCount;
    } else if (auto item = dm->serverBaseItemClasses.Find(*give.itemId)) {
      item->itemCount += *give.itemCount;
      dm->PlayerInventoryItemClass.push_back(item);
      owned = item;
    } else {
      continue;  // not in the catalogue: nothing to give
    }
    if (inventory) inventory->RefreshInventoryData(*owned);
    AddGain(*dm, *give.itemId, *give.itemCount);
  }
  for (const itemClass& take : targetEvent.takeItem) {
    if (!take.itemId || !take.itemCount) continue;
    auto owned = Owned(*dm, *take.itemId);
    if (!owned) continue;  // only a follow-up can ask for an item she lacks: nothing to take
    const bool all = *take.itemCount == 9999;
    // The loss is capped at what she holds, so the count cannot fall below zero: a take of 5 with
    // 3 in stock removes 3 and books -3 among the gains. The entry stays in the inventory at 0.
    const int loss = all ? owned->itemCount : std::min(*take.itemCount, owned->itemCount);
    AddGain(*dm, *take.itemId, -loss);
    owned->itemCount -= loss;
    if (inventory) inventory->RefreshInventoryData(*owned);
  }
  // CampEventCheck reads this list to hold back follow-ups of events already paid. Events that
  // returned above are not entered.
  isAnyEventOccurCheck.push_back(targetEvent.Id);
  // The count is kept under the event's own spawn zone. The first payment adds a record with 1,
  // and later ones raise it up to the event's limit, the figure CampEventCheck compares against.
  // If the zone has no entry, nothing is recorded.
  const std::string zone = std::to_string(targetEvent.spawnZone);
  for (const auto& z : dm->battleMapData->battleMapClasses) {
    if (!z || z->zoneId != zone) continue;
    for (const auto& record : z->battleEventClasses)
      if (record && record->eventId == targetEvent.Id) {
        if (record->eventCount < targetEvent.eventPossibleCount) ++record->eventCount;
        return;
      }
    z->battleEventClasses.push_back(
        std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{targetEvent.Id, 1}));
    return;
  }
}

// ---- the developer panel ----------------------------------------------------------------------

void FieldEvents::DevelopEventStart(std::string_view typedId) {
  // Plays the event through the normal preparation but skips the checks of CampEventCheck. An id
  // that matches no row does nothing.
  if (EventClass* e = FindEvent(ExtensionMethods::ConvertToInt(typedId))) EventSetting(*e);
}

void FieldEvents::DevelopEventReward(std::string_view typedId) {
  // Settles the event without showing a line; the follow-up rule still applies, so such an event
  // pays nothing here either.
  if (EventClass* e = FindEvent(ExtensionMethods::ConvertToInt(typedId))) {
    ChangeStatText(*e);
    GetEventAndReward(*e, false);
  }
}
