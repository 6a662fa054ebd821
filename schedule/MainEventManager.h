#pragma once
// Story events of the home scene, on its object "GameManager": the month end's choice of the
// event the month has earned, the conversation panel that plays it line by line, and its
// completion (rewards, records, save, the hand-back to the month end). The town's festivals
// play their own rows through EventStart at position 0.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "schedule/EventRules.h"

class MainEventManager : public Singleton<MainEventManager> {
 public:
  using Singleton<MainEventManager>::instance;
  using ChangeAbilityClass = EventRules::ChangeAbilityClass;
  static constexpr const char* kIncompletePlan = "경고! 스케쥴 데이터 3개를 전부 가져오지 못했습니다.";
  static constexpr std::string_view kHomeScene = "메인";
  static constexpr pf::Color kDim{0.372549f, 0.372549f, 0.372549f, 1};
  static constexpr pf::Color kSpeaking{1, 1, 1, 1};
  static constexpr double kTypingStep = 0.02;

  // ---- the panel, built under the scene's canvas on first use ----
  bool _isActiveConversation = false;
  pf::Ref<pf::GameObject> eventGameObject;
  pf::Ref<pf::GameObject> topBackground;
  pf::Ref<pf::Image> topBackgroundImage, topSisterImage, topNpcImage;
  pf::Ref<pf::GameObject> itemGameObject;
  pf::Ref<pf::Text> itemTitleText;
  pf::Ref<pf::Image> itemImage;
  pf::Ref<pf::Text> itemContext;
  pf::Ref<pf::GameObject> bottomGameObject;
  pf::Ref<pf::Button> bottomGameBackImage;
  pf::Ref<pf::Text> bottomTitleText, bottomContext;
  pf::Ref<pf::GameObject> conversationSelectObject;
  pf::Ref<pf::Button> conversationSelectOKButton, conversationSelectNOButton;
  pf::Ref<pf::Text> conversationSelectOKButtonText, conversationSelectNOButtonText;
  pf::Ref<pf::InputField> eventNum;  // a developer build's event number; unset in the game
  pf::Ref<pf::Text> eventTargetText;
  std::string eventLastContext;

  // ---- selection ----
  // Reads the three entries before it returns, so the caller may empty them afterwards. Starts
  // the first eligible "메인" event, or hands straight back to the month end.
  virtual void EventCheck(const std::array<DataManager::StartActionClass, 3>& getLastStartScheduleList);

  // ---- conversation ----
  // Prepares a run of the event (its statistic texts and scene and choice actions) and shows
  // position 0. The run plays its own copy of the row: the table keeps the row as loaded, so a
  // later run shows its own numbers.
  void EventSetting(std::shared_ptr<EventClass> targetEvent);
  // Shows one position of the event; the text box's tap shows the next.
  void EventStart(std::shared_ptr<EventClass> targetEvent, int conversationIndex);
  void SkipConversation();
  void developerEventStart();

  // ---- completion ----
  // Rewards, records, save and (with `handBack`) the month end's next step. A choice event is
  // completed at its choice without handing back: the follow-up the player picks does that.
  void GetEventAndReward(std::shared_ptr<EventClass> targetEvent, bool battleDetectedDeath, bool handBack = true);

  // The texts of the "REPLACE_ABILITY" lines of `targetEvent` (its own lines changed).
  static void ChangeStatText(EventClass& targetEvent);

 private:
  void BuildPanel();
  void setAddEventCustomAction(EventClass& targetEvent);
  void setEventCustomAction(EventClass& targetEvent);
  void ShowTakeBox(const EventClass& targetEvent);
  void ShowGiveBox(const EventClass& targetEvent);
  void SetSpeaker(const eventConversation& line);
  void OnTap(std::function<void()> action);
  pf::Routine textChange(pf::Ref<pf::Text> target, std::string context);
  pf::RoutineHandle eventCoroutine_;
  int itemBoxesShown_ = 0;
  std::shared_ptr<EventClass> run_;  // the run on show, kept while its buttons wait
};
