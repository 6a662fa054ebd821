#pragma once
// The field's events: which one may fire where the sister stands (the camp, an event zone, the
// special encounters of three zones), and playing it on the field: its lines typed out, the
// item panels, the yes/no choice, the offer to fight its monster, then its rewards and its count
// for the zone. Nothing is sent from here; the month end saves what changed.
//
// The event rows are the game's shared table rows and are changed in place while they play (the
// statistic lines, the blank lines of the item panels, the actions of the built-in events), as
// the home scene's events keep their own copies instead.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class ActionManager;

class FieldEvents : public Singleton<FieldEvents> {
 public:
  using Singleton<FieldEvents>::instance;
  static constexpr int kExhaustedId = 999999;
  static constexpr std::string_view kSystem = "시스템";
  static constexpr std::string_view kSister = "동생";
  static constexpr double kTypeStep = 0.035;

  // The event boxes under the field's canvas, hidden.
  static FieldEvents& Build(pf::GameObject& canvas);

  void Awake() override;

  // ---- choosing ----
  // The first event that may fire now: the forced one when given (tested alone), else the
  // current event zone's (or the whole zone's) candidates in their order. The marker row
  // (kExhaustedId) when none passes but one was used up in this zone; nullptr when none.
  EventClass* CampEventCheck(EventClass* loadEventData, bool isCampAction);

  // ---- playing ----
  void EventSetting(EventClass& targetEvent);
  void EventStart(EventClass& targetEvent, int conversationIndex);
  void GetEventAndReward(EventClass& targetEvent, bool battleDetectedDeath);
  void ChangeStatText(EventClass& targetEvent);
  void setEventCustomAction(EventClass& targetEvent);
  void SkipConversation();
  // The event row of that id in the table, or nullptr.
  EventClass* FindEvent(std::optional<int> id) const;

  // Developer panel: plays, or only pays, the event of the typed id.
  void DevelopEventStart(std::string_view typedId);
  void DevelopEventReward(std::string_view typedId);

  // ---- state ----
  // The event ids the zone the figure stands in offers; empty outside a zone.
  std::vector<int> _possibleCampEventNumList;
  // The events that paid during this adventure.
  std::vector<int> isAnyEventOccurCheck;
  bool _isActiveConversation = false;
  pf::RoutineHandle eventCoroutine;
  pf::Ref<pf::Text> eventTargetText;
  std::string eventLastContext;
  // Starts the fight of an event battle against the monster of that picture; none: the field's
  // battle manager.
  std::function<void(EventClass& event, const std::string& npcImage)> startEventBattle;

  // ---- the boxes ----
  pf::Ref<pf::GameObject> systemEventObject, systemNextImage;
  pf::Ref<pf::Text> systemText;
  pf::Ref<pf::GameObject> conversationEventObject, nextConversation;
  pf::Ref<pf::Image> npcImage;
  pf::Ref<pf::Text> npcName, conversationText;
  pf::Ref<pf::GameObject> conversationSelectBoxEventObject, conversationSelectBoxOKObject, conversationSelectBoxNoObject;
  pf::Ref<pf::Text> choiceText;
  pf::Ref<pf::GameObject> rewardBattleConversationEventObject;
  pf::Ref<pf::Image> rewardBattleNpcImage;
  pf::Ref<pf::Text> rewardBattleNpcName, rewardBattleConversationText;
  pf::Ref<pf::Button> rewardBattleStartButton, rewardBattleEscapeButton;
  struct takeItemSlotClass {
    pf::Ref<pf::GameObject> takeItemSlot;
    pf::Ref<pf::Image> takeItemSlotImage;
    pf::Ref<pf::Text> takeItemSlotConText;
  };
  pf::Ref<pf::GameObject> takeitemObject;
  pf::Ref<pf::Text> takeitemTitleText, takeitemOKButtonText;
  std::vector<takeItemSlotClass> takeitemSlot;
  pf::Ref<pf::GameObject> giveitemObject;
  pf::Ref<pf::Image> giveitemImage;
  pf::Ref<pf::Text> giveitemTitleText, giveitemContext, giveitemOKButtonText;

  // The buttons' clicks, bound once; each line sets what they do now.
  void OnSystemNext();
  void OnConversationNext();
  void OnChoiceYes();
  void OnChoiceNo();
  void OnBattleStart();
  void OnBattleEscape();
  void OnTakeOk();
  void OnGiveOk();

 private:
  ActionManager* Field() const;
  void HideAll();
  void Type(pf::Text& target, const std::string& context, std::function<void()> done = {});
  void ShowSpeaker(std::string_view sprite, bool shown, float alpha);
  void AttachBuiltInBattle(EventClass& targetEvent, int yes, int defeated, const std::string& npcImage);
  void StartBattle(EventClass& targetEvent, const std::string& npcImage);
  void Toast(std::string_view title, std::string_view message, float seconds);

  struct Actions {
    std::function<void()> systemNext, conversationNext, yes, no, battleStart, battleEscape, takeOk, giveOk;
  } actions_;
  EventClass marker_;
};
