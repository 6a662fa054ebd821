/*
 * Picks the story event a finished month has earned and plays it in a panel, one position at a
 * time. EventCheck chooses a row, EventSetting prepares a private copy of it, and EventStart shows
 * position 0. After that the text box's tap calls EventStart again with the next position, until
 * the lines run out or a choice takes over. Progress lives in run_, itemBoxesShown_ and the
 * listeners on the buttons, which EventStart clears and sets again at every position it shows.
 * GetEventAndReward then pays out, records and saves the event, and may hand control back to the
 * month end.
 */
#include "schedule/MainEventManager.h"

#include <charconv>
#include <functional>

#include "core/CompositeFormat.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "schedule/HomeSceneLink.h"
#include "server/GoogleServiceManager.h"
#include "server/ServerManager.h"

namespace {

// Both names are compared with a line's contextType and must match the event table exactly; a
// contextType other than these is looked up as an NPC id.
constexpr std::string_view kSystem = "시스템";
constexpr std::string_view kSister = "동생";
// Matches only when it is the whole text of a line, not a part of it.
constexpr std::string_view kMarker = "REPLACE_ABILITY";

constexpr pf::Color kBackdrop{0, 0, 0, 0.55f};
constexpr pf::Color kBox{0.12f, 0.10f, 0.16f, 0.94f};
constexpr pf::Color kItemBox{0.22f, 0.18f, 0.28f, 0.96f};
using window_look::kLight;
constexpr pf::Color kName{1, 0.85f, 0.45f, 1};
constexpr pf::Color kChoice{0.45f, 0.35f, 0.60f, 1};

// The two choices: event, position, the follow-ups of the first and the second button.
struct Choice {
  int eventId, position, first, second;
};
// Event 6 stops at position 10 and continues with 7 or 8; event 17 stops at 25 and continues with
// 18 or 19. GetEventAndReward tests the ids 6 and 17 itself, so a new choice event has to be added
// there as well.
constexpr Choice kChoices[] = {{6, 10, 7, 8}, {17, 25, 18, 19}};


// The member pointer selects which atlas to read. A missing manager or atlas yields a null sprite,
// so callers can assign the result without a check.
pf::SpriteRef FromAtlas(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, const std::string& name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->*atlas ? (sprites->*atlas)->GetSprite(name) : nullptr;
}

// Tested from the highest age down, so each portrait lasts until the next threshold: 16 still
// gives Event_Stand_15, and anything below 13 gives Event_Stand_11.
std::string SisterPortrait(int age) {
  if (age >= 17) return "Event_Stand_17";
  if (age >= 15) return "Event_Stand_15";
  if (age >= 13) return "Event_Stand_13";
  return "Event_Stand_11";
}

std::shared_ptr<DataManager::NPCClass> Npc(const DataManager& dm, const std::string& id) {
  for (const auto& npc : dm.NpcClasses)
    if (npc && npc->Id == id) return npc;
  return nullptr;
}

// Empty slots in the table are skipped and the first row with the id wins. The result is the
// table's own row, so whoever changes it changes the table.
std::shared_ptr<EventClass> EventRow(const DataManager& dm, int id) {
  for (const auto& row : dm.EventClasses)
    if (row && row->Id == id) return row;
  return nullptr;
}

// Length in bytes of the UTF-8 character that starts with `lead`: a Hangul syllable starting with
// 0xEC takes 3. A stray continuation byte counts as 1, so the typing loop still moves forward on
// malformed text.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

void Fade(pf::Image* image, float alpha, double seconds) {
  if (image) pf::tween::Fade(*image, alpha, seconds);
}

void SetAlpha(pf::Image* image, float alpha) {
  if (image) image->color.a = alpha;
}

}  // namespace

// ---- selection ----

void MainEventManager::EventCheck(const std::array<DataManager::StartActionClass, 3>& getLastStartScheduleList) {
  // The names are gathered before any event is tested, because the rules look at all three periods
  // together. One entry without schedule data ends the check with a log line, and neither an event
  // nor the month end's next step follows.
  std::array<std::string, 3> periods;
  for (std::size_t i = 0; i < periods.size(); ++i) {
    const auto& entry = getLastStartScheduleList[i];
    if (!entry.BalanceScheduleData) {
      pf::debuglog::Write(pf::LogLevel::Error, kIncompletePlan);
      return;
    }
    periods[i] = entry.BalanceScheduleData->ScheduleEnglishName;
  }
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // Candidates are tried in the order EventRules returns them, and the first one with no failed
  // test plays. At most one event starts per check.
  for (const auto& row : EventRules::Candidates(dm->EventClasses, kHomeScene)) {
    if (!EventRules::FirstFailedTest(*row, *dm, periods)) {
      EventSetting(row);
      return;
    }
  }
  // Reached only when no event started. Otherwise the hand-back comes from GetEventAndReward once
  // the event is over.
  if (HomeSceneLink* home = HomeSceneLink::Find()) home->checkMonthStatData();
}

// ---- preparation ----

void MainEventManager::EventSetting(std::shared_ptr<EventClass> targetEvent) {
  if (!targetEvent) return;
  // The steps below rewrite lines and attach actions, so they work on this copy. They must all
  // finish before EventStart, which reads the lines and actions as it goes.
  auto run = std::make_shared<EventClass>(*targetEvent);
  ChangeStatText(*run);
  setAddEventCustomAction(*run);
  setEventCustomAction(*run);
  EventStart(std::move(run), 0);
}

void MainEventManager::ChangeStatText(EventClass& targetEvent) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const auto entries = EventRules::ChangeEntries(targetEvent.eventGiveStat, *dm->PlayerStat);
  // Counts marker lines only: the first marker line takes the first change, the second marker line
  // the second, however many ordinary lines lie between them.
  std::size_t k = 0;
  for (auto& line : targetEvent.EventConversations) {
    if (line.context != kMarker) continue;
    // More markers than changes is a table error: the extra lines keep their marker.
    if (k >= entries.size()) break;
    const auto& entry = entries[k++];
    line.context = CompositeFormat::Format(Localized("65287"), Localized(entry.AbilityName), entry.AbilityCount,
                                           Localized(entry.Type == "ADD" ? "65330" : "65331"));
  }
}

// Attaches staging to certain events, keyed by position. EventStart runs the matching action after
// the speaker is set and before the line starts typing. Positions count item boxes too, so they
// are not always indexes into the lines.
void MainEventManager::setAddEventCustomAction(EventClass& targetEvent) {
  targetEvent.addCustomEventAction.clear();
  auto add = [&](int position, std::function<void()> action) {
    targetEvent.addCustomEventAction.push_back({position, std::move(action)});
  };
  // This helper and the next are captured by value in the actions below, because the actions run
  // long after this method has returned.
  auto fadePortraits = [this](float alpha) {
    Fade(topSisterImage.Get(), alpha, 0.3);
    Fade(topNpcImage.Get(), alpha, 0.3);
  };
  auto background = [this](const char* sprite) {
    if (topBackgroundImage) topBackgroundImage->sprite = FromAtlas(&SpriteManager::Bg_Atlas, sprite);
  };
  switch (targetEvent.Id) {
    case 38:
    case 43:
    case 48:
    case 53:
    case 57:
      // The new background starts transparent and appears over one second while the portraits fade
      // out in 0.3 seconds. Alpha has to be zeroed before the sprite is swapped, or the new
      // picture would flash at full strength first.
      add(7, [this, background, fadePortraits] {
        SetAlpha(topBackgroundImage.Get(), 0);
        background("Event_Reward");
        Fade(topBackgroundImage.Get(), 1, 1);
        fadePortraits(0);
      });
      add(9, [this, background] {
        background("Event_Reward");
        SetAlpha(topSisterImage.Get(), 1);
        SetAlpha(topNpcImage.Get(), 1);
      });
      break;
    case 102:
      add(21, [background, fadePortraits] {
        background("Event_kettle");
        fadePortraits(0);
      });
      add(22, [fadePortraits] { fadePortraits(1); });
      break;
    case 104:
      add(14, [background, fadePortraits] {
        background("Event_Marry");
        fadePortraits(0);
      });
      add(16, [fadePortraits] { fadePortraits(1); });
      break;
    default:
      break;
  }
}

// Gives the events listed in kChoices an action that replaces the line at the choice's position.
// For other events the middle list stays empty and the conversation runs straight through.
void MainEventManager::setEventCustomAction(EventClass& targetEvent) {
  targetEvent.beforeEventAction = nullptr;
  targetEvent.afterEventAction = nullptr;
  targetEvent.middleEventAction.clear();
  for (const Choice& choice : kChoices) {
    if (targetEvent.Id != choice.eventId) continue;
    // Reads the run on show rather than holding it: the action lives in that run.
    targetEvent.middleEventAction.push_back({choice.position, [this, choice] {
                                               // Capturing the run as a shared_ptr would make it
                                               // own itself through its own action, and it would
                                               // never be freed.
                                               std::shared_ptr<EventClass> run = run_;
                                               if (!run || run->Id != choice.eventId) return;
                                               if (conversationSelectObject) conversationSelectObject->SetActive(true);
                                               // The choice event is rewarded and recorded as soon
                                               // as the buttons appear, before the player picks.
                                               // The hand-back is off because the follow-up still
                                               // has to play.
                                               GetEventAndReward(run, false, false);
                                               if (conversationSelectOKButtonText)
                                                 conversationSelectOKButtonText->SetText(Localized("65383"));
                                               if (conversationSelectNOButtonText)
                                                 conversationSelectNOButtonText->SetText(Localized("65384"));
                                               // The follow-up starts from the table's row
                                               // directly, without going through EventSetting. An
                                               // id with no row does nothing.
                                               auto pick = [this](int followUp) {
                                                 DataManager* dm = DataManager::instance();
                                                 if (auto row = dm ? EventRow(*dm, followUp) : nullptr)
                                                   EventStart(row, 0);
                                               };
                                               if (conversationSelectOKButton)
                                                 conversationSelectOKButton->onClick.AddListener(
                                                     pf::Ref<pf::Object>(this), [pick, choice] { pick(choice.first); });
                                               if (conversationSelectNOButton)
                                                 conversationSelectNOButton->onClick.AddListener(
                                                     pf::Ref<pf::Object>(this),
                                                     [pick, choice] { pick(choice.second); });
                                             }});
  }
}

// ---- showing a position ----

void MainEventManager::EventStart(std::shared_ptr<EventClass> targetEvent, int conversationIndex) {
  // The parameter is held by value, so the run survives this call even though the listeners that
  // also hold it are removed below.
  if (!targetEvent) return;
  ExtensionMethods::_isAction = true;
  // A tap during typing only completes the current line. The listener stays in place, so if
  // position 4 is typing, the first tap asks for 5 and is used up by the skip, and the second tap
  // asks for 5 again and shows it.
  if (_isActiveConversation) {
    SkipConversation();
    return;
  }
  BuildPanel();
  DataManager* dm = DataManager::instance();
  // BuildPanel leaves eventGameObject unset when there is no canvas. Once it is set, the other
  // panel references are set as well, which is why they are used below without checks.
  if (!eventGameObject || !dm) return;
  const int p = conversationIndex;
  if (p == 0) itemBoxesShown_ = 0;
  // Set before the middle actions run, since the choice action reads the run from here.
  run_ = targetEvent;

  eventGameObject->SetActive(true);
  eventGameObject->transform().SetAsLastSibling();
  itemGameObject->SetActive(false);
  itemImage->sprite = nullptr;
  bottomGameObject->SetActive(false);
  // Listeners add up, so those of the previous position must go first; otherwise one tap would
  // fire several steps.
  bottomGameBackImage->onClick.RemoveAllListeners();
  conversationSelectOKButton->onClick.RemoveAllListeners();
  conversationSelectNOButton->onClick.RemoveAllListeners();
  conversationSelectOKButtonText->SetText("");
  conversationSelectNOButtonText->SetText("");
  conversationSelectObject->SetActive(false);

  // Colour tweens of the previous line have to stop before both portraits are dimmed, or they
  // would go on brightening the earlier speaker.
  pf::tween::KillAll(topSisterImage->gameObject());
  pf::tween::KillAll(topNpcImage->gameObject());
  topSisterImage->sprite = FromAtlas(&SpriteManager::NPC_Atlas, SisterPortrait(dm->Age));
  topBackground->SetActive(true);
  topSisterImage->color = kDim;
  topNpcImage->color = kDim;

  const auto& lines = targetEvent->EventConversations;
  if (p == 0) {
    topBackgroundImage->sprite = FromAtlas(&SpriteManager::Bg_Atlas, targetEvent->MainBGImage);
    // The first speaker who is neither the system nor the sister supplies the opening NPC
    // portrait, even if that line comes much later. Without such a speaker, or with an unknown id,
    // the portrait starts hidden.
    std::shared_ptr<DataManager::NPCClass> first;
    for (const auto& line : lines)
      if (line.contextType != kSystem && line.contextType != kSister) {
        first = Npc(*dm, line.contextType);
        break;
      }
    topNpcImage->gameObject().SetActive(first != nullptr);
    if (first) topNpcImage->sprite = FromAtlas(&SpriteManager::NPC_Atlas, first->Image);
  }
  bottomGameObject->SetActive(true);

  const int line = p - itemBoxesShown_;
  // The end is tested before choices and boxes, so their positions must come while lines remain:
  // with ten lines and no earlier box, one set at position 10 is not reached.
  if (line < 0 || line >= static_cast<int>(lines.size())) {
    eventGameObject->SetActive(false);
    // The run is dropped before the reward step, which works from its own pointer.
    run_.reset();
    GetEventAndReward(targetEvent, false, targetEvent->handBackToMonthEnd);
    return;
  }
  auto next = [this, targetEvent, p] { EventStart(targetEvent, p + 1); };
  for (const auto& middle : targetEvent->middleEventAction) {
    if (middle.eventId != p) continue;
    if (middle.eventAction) middle.eventAction();
    // No tap listener is added here, so the conversation waits and only the two choice buttons can
    // move it on.
    return;
  }
  // If both boxes name the same position, the take box is the one shown.
  if (targetEvent->takeItemTextIndex == p) {
    ShowTakeBox(*targetEvent);
    ++itemBoxesShown_;
    OnTap(next);
    return;
  }
  if (targetEvent->giveItemTextIndex == p) {
    ShowGiveBox(*targetEvent);
    ++itemBoxesShown_;
    OnTap(next);
    return;
  }
  // Comes before the custom actions, so that what they do to the portraits is applied after the
  // speaker's highlight has been started.
  SetSpeaker(lines[line]);
  for (const auto& custom : targetEvent->addCustomEventAction)
    if (custom.eventId == p && custom.eventAction) {
      custom.eventAction();
      break;
    }
  eventCoroutine_ = StartCoroutine(textChange(bottomContext, lines[line].context), pf::StopWhen::Destroyed);
  OnTap(next);
}

// EventStart has just dimmed both portraits, so brightening one over a second marks who speaks. A
// system line brightens neither. An unknown NPC id leaves the current portrait's picture,
// brightens it and shows an empty name.
void MainEventManager::SetSpeaker(const eventConversation& line) {
  DataManager* dm = DataManager::instance();
  if (line.contextType == kSystem) {
    bottomTitleText->SetText(Localized("167"));
  } else if (line.contextType == kSister) {
    bottomTitleText->SetText(dm ? dm->SisterName : "");
    pf::tween::ColorTo(*topSisterImage, kSpeaking, 1);
  } else {
    auto npc = dm ? Npc(*dm, line.contextType) : nullptr;
    if (npc) {
      topNpcImage->gameObject().SetActive(true);
      topNpcImage->sprite = FromAtlas(&SpriteManager::NPC_Atlas, npc->Image);
    }
    pf::tween::ColorTo(*topNpcImage, kSpeaking, 1);
    bottomTitleText->SetText(npc ? Localized(npc->Name) : std::string());
  }
}

// Only displays what will be taken; the items leave in GetEventAndReward. Rows the player does not
// own are passed over, and since every row writes to the same text and icon, the last owned one
// remains visible.
void MainEventManager::ShowTakeBox(const EventClass& targetEvent) {
  DataManager* dm = DataManager::instance();
  itemGameObject->SetActive(true);
  if (SoundManager* sound = SoundManager::instance()) sound->SetEventItemEffectSound();
  itemTitleText->SetText(Localized("43218"));
  for (const auto& row : targetEvent.takeItem) {
    std::shared_ptr<ServerBaseItemClass> owned;
    if (dm && row.itemId)
      for (const auto& item : dm->PlayerInventoryItemClass)
        if (item && item->Id == *row.itemId) owned = item;
    if (!owned) continue;
    // A count of 9999 shows everything the player has: with 7 owned the text ends in X7. A missing
    // count shows as 0.
    const int count = row.itemCount.value_or(0) == 9999 ? owned->itemCount : row.itemCount.value_or(0);
    itemContext->SetText(CompositeFormat::Format("{0}X{1}", Localized(owned->name), count));
    itemImage->sprite = FromAtlas(&SpriteManager::Icon_Atlas, owned->IconID);
  }
}

void MainEventManager::ShowGiveBox(const EventClass& targetEvent) {
  DataManager* dm = DataManager::instance();
  itemGameObject->SetActive(true);
  if (SoundManager* sound = SoundManager::instance()) sound->SetEventItemEffectSound();
  itemTitleText->SetText(Localized("43219"));
  if (targetEvent.giveItem.empty() || !dm) return;
  // Only the first row is displayed, while GetEventAndReward hands over the whole list. The item
  // is looked up in the server's item table, as the player need not own it yet.
  const itemClass& row = targetEvent.giveItem.front();
  auto entry = row.itemId ? dm->serverBaseItemClasses.Find(*row.itemId) : nullptr;
  if (!entry) return;
  itemImage->sprite = FromAtlas(&SpriteManager::Icon_Atlas, entry->IconID);
  itemContext->SetText(CompositeFormat::Format("{0}X{1}", Localized(entry->name), row.itemCount.value_or(0)));
}

void MainEventManager::OnTap(std::function<void()> action) {
  bottomGameBackImage->onClick.AddListener(pf::Ref<pf::Object>(this), std::move(action));
}

// ---- typing ----

pf::Routine MainEventManager::textChange(pf::Ref<pf::Text> target, std::string context) {
  _isActiveConversation = true;
  if (target) target->SetText("");
  eventTargetText = target;
  // Kept so that SkipConversation can show the whole line at once.
  eventLastContext = context;
  std::string shown;
  for (std::size_t at = 0; at < context.size();) {
    // The length is capped at the bytes left, so a character cut off at the end of the text cannot
    // push the position past it.
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(context[at])), context.size() - at);
    shown.append(context, at, length);
    at += length;
    // Checked again after each wait, because the label may be gone by then. Leaving the loop still
    // clears the flag below.
    if (!target) break;
    target->SetText(shown);
    if (SoundManager* sound = SoundManager::instance()) sound->SetTextSource();
    // One step per UTF-16 unit: a character beyond the basic plane takes two.
    co_await pf::WaitForSecondsRealtime(kTypingStep * (length == 4 ? 2 : 1));
  }
  _isActiveConversation = false;
}

void MainEventManager::SkipConversation() {
  // The routine must stop before the full text is set, or its next step would shorten it again. A
  // stopped routine never reaches its own last line, so the flag is cleared here.
  eventCoroutine_.Stop();
  if (eventTargetText) eventTargetText->SetText(eventLastContext);
  _isActiveConversation = false;
  eventLastContext.clear();
}

// Plays an event by its typed number without the tests EventCheck applies. Digits at the start are
// enough, so "12a" gives 12; text that does not start with a number, or a number too large for an
// int, gives 0, which is looked up like any other id.
void MainEventManager::developerEventStart() {
  int id = 0;
  if (eventNum) {
    const std::string& typed = eventNum->text();
    if (std::from_chars(typed.data(), typed.data() + typed.size(), id).ec != std::errc{}) id = 0;
  }
  DataManager* dm = DataManager::instance();
  if (auto row = dm ? EventRow(*dm, id) : nullptr) EventSetting(row);
}

// ---- completion ----

void MainEventManager::GetEventAndReward(std::shared_ptr<EventClass> targetEvent, bool battleDetectedDeath,
                                         bool handBack) {
  DataManager* dm = DataManager::instance();
  if (!targetEvent || !dm) return;
  const int id = targetEvent->Id;
  // The follow-ups of a choice count as happened, so the selection never offers them alone.
  if (id == 6 || id == 17)
    for (const auto& row : dm->EventClasses)
      if (row && row->eventCorrelation == id) EventRules::AddCompletion(dm->eventData->eventClasses, row->Id);
  if (targetEvent->afterEventAction) targetEvent->afterEventAction();
  ExtensionMethods::_isAction = false;
  if (GoogleServiceManager* google = GoogleServiceManager::instance()) google->GoogleAchievementClear(id);
  // A death in battle still releases the action flag and reports the achievement, but gives no
  // rewards, does not record this event, and neither saves nor hands back.
  if (battleDetectedDeath) return;

  dm->AddGold(targetEvent->Gold);
  if (SoundManager* sound = SoundManager::instance()) sound->ShotBeEffectGoldSound();
  EventRules::ApplyStatReward(targetEvent->eventGiveStat, *dm->PlayerStat, dm->MaxAbilityCount);

  // Copied so that the chained steps, which run over time, do not depend on the run staying alive.
  ServerManager::ItemEntries give = targetEvent->giveItem;
  ServerManager::ItemEntries take = targetEvent->takeItem;
  // The order matters: items are given and taken first, the completion is recorded next so that it
  // is in the list when the save starts, and the month end goes on only after the save step.
  pf::Chain(*this)
      .Then(std::function<pf::Routine()>([give] { return ServerManager::Instance()->giveItemFunction(give); }))
      .Then(std::function<pf::Routine()>([take] { return ServerManager::Instance()->takeItemFunction(take); }))
      .Then(std::function<void()>([id] {
        // The manager is fetched again because this step runs after waits, when the earlier
        // pointer may no longer hold.
        if (DataManager* after = DataManager::instance()) EventRules::AddCompletion(after->eventData->eventClasses, id);
      }))
      .Then(std::function<pf::Routine()>([] { return ServerManager::Instance()->SavePlayerData(); }))
      .Then(std::function<void()>([handBack] {
        if (!handBack) return;
        if (HomeSceneLink* home = HomeSceneLink::Find()) home->checkMonthStatData();
      }))
      .Run();
}

// ---- the panel ----

void MainEventManager::BuildPanel() {
  if (eventGameObject) return;
  pf::GameObject* canvas = pf::FindWithTag("Canvas");
  if (!canvas) {
    pf::debuglog::Write(pf::LogLevel::Error, "no canvas for the story-event panel");
    return;
  }
  pf::GameObject& root = ui::Node(*canvas, "MainEvent", ui::Fill());
  ui::AddImage(root, kBackdrop);  // blocks the home scene behind
  eventGameObject = &root;

  pf::GameObject& top = ui::Node(root, "Top", ui::At({0, 420}, {1080, 1000}));
  topBackground = &top;
  topBackgroundImage = &ui::Image(top, "Background", ui::Fill(), pf::Color{0.30f, 0.27f, 0.36f, 1});
  ui::ImageLook portrait{kDim};
  // The portraits do not take taps.
  portrait.raycastTarget = false;
  portrait.preserveAspect = true;
  topSisterImage = &ui::Image(top, "Sister", ui::At({-260, -40}, {520, 900}), portrait);
  topNpcImage = &ui::Image(top, "Npc", ui::At({260, -40}, {520, 900}), portrait);

  pf::GameObject& item = ui::Node(root, "Item", ui::At({0, -120}, {720, 320}));
  ui::AddImage(item, kItemBox);
  itemGameObject = &item;
  itemTitleText = &ui::Label(item, "Title", ui::At({0, 110}, {680, 70}), {40, kName, true});
  ui::ImageLook icon{kLight};
  icon.raycastTarget = false;
  icon.preserveAspect = true;
  itemImage = &ui::Image(item, "Icon", ui::At({-220, -40}, {160, 160}), icon);
  itemContext = &ui::Label(item, "Context", ui::At({90, -40}, {440, 160}), {38, kLight});
  item.SetActive(false);

  ui::ButtonNode bottom = ui::Button(root, "Bottom", ui::At({0, -700}, {1040, 440}), kBox, {40, kLight});
  // The button's own label is hidden because the speaker's name and the line have separate labels
  // inside the box.
  bottom.label.gameObject().SetActive(false);
  bottomGameObject = &bottom.gameObject();
  bottomGameBackImage = &bottom.button;
  bottomTitleText = &ui::Label(bottom.gameObject(), "Name", ui::At({-300, 170}, {400, 70}),
                               {40, kName, true, pf::TextAnchor::MiddleLeft});
  bottomContext = &ui::Label(bottom.gameObject(), "Context", ui::At({0, -30}, {960, 320}),
                             {40, kLight, false, pf::TextAnchor::UpperLeft});

  pf::GameObject& select = ui::Node(root, "Select", ui::At({0, -330}, {1000, 140}));
  conversationSelectObject = &select;
  ui::ButtonNode ok = ui::Button(select, "OK", ui::At({-250, 0}, {460, 120}), kChoice, {40, kLight, true});
  ui::ButtonNode no = ui::Button(select, "NO", ui::At({250, 0}, {460, 120}), kChoice, {40, kLight, true});
  conversationSelectOKButton = &ok.button;
  conversationSelectOKButtonText = &ok.label;
  conversationSelectNOButton = &no.button;
  conversationSelectNOButtonText = &no.label;
  select.SetActive(false);

  root.SetActive(false);
}
