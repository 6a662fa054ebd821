#pragma once
// The ending scene ("endingScene") and its manager on "* EndingManager". The home scene loads the
// scene and calls ShowDevEnding, optionally with a special ending ("41" running away, "42"
// illness). The scene asks the server which work ending was reached, chooses the marriage ending
// and the schedule of the total result, plays the work ending, the marriage ending and the total
// result in that order (each can be skipped once), and ends by asking the server for the new
// life, whose reward it shows before the game reloads into that life.
//
// Each part has a narration panel and a conversation panel with a middle and a last panel (the
// total result also a sister and a player panel); lines are typed at 0.02 s a character and a
// tap on the panel's tap target goes on once the line is typed.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/EndingRecords.h"
#include "core/records/StatRecords.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Skeleton.h"
#include "platform/Task.h"
#include "platform/Ui.h"
#include "server/RetryDelay.h"

class EndingManager : public pf::Component, public EndingRecordTypes {
 public:
  static constexpr std::string_view kSceneName = "endingScene";
  static constexpr std::string_view kObjectName = "* EndingManager";
  static constexpr std::string_view kSisterSkeleton = "Character/11Y/11y_SkeletonData";
  static constexpr double kTypingSeconds = 0.02;  // real time per UTF-16 unit
  // After this many failed new-life requests in a row the player is asked before the next.
  static constexpr int kReincarnateTriesBeforeAsking = 5;

  // ---- widget groups of the scene ----
  struct NarrationClass {
    pf::Ref<pf::GameObject> NarrationGameObject;
    pf::Ref<pf::Image> NarrationImage;
    pf::Ref<pf::Text> NarrationText;
    int narrationConversationIdx = 0;
    pf::Ref<pf::GameObject> MARRIAGE_ENDING_NARRATION_PLAYER_OBJECT, MARRIAGE_ENDING_NARRATION_CONVERSATION_OBJECT;
    pf::Ref<pf::Image> NARRATION_ENDING_PLAYER_IMAGE;
    pf::Ref<pf::Text> NARRATION_ENDING_PLAYER_TITLE_TEXT, NARRATION_ENDING_PLAYER_CONTEXT_TEXT;
    // The tap target of the narration.
    pf::Ref<pf::Button> NEXT_NARRATION_AREA;
  };
  struct endingConversationMiddleClass {
    pf::Ref<pf::GameObject> CONVERSATION_OBJECT;
    pf::Ref<pf::Image> BG_IMAGE, PLAYER_IMAGE, NPC_IMAGE;
    pf::Ref<pf::Text> TITLE_TEXT, CONTEXT_TEXT;
    pf::Ref<pf::Button> NEXT_CONVERSATION_AREA;
    pf::Ref<pf::GameObject> SYSTEM_OBJECT;
    pf::Ref<pf::Text> SYSTEM_TEXT;
  };
  struct endingConversationLastClass {
    pf::Ref<pf::GameObject> CONVERSATION_OBJECT;
    pf::Ref<pf::Image> BG_IMAGE, REST_IMAGE, PHOTOZONE_IMAGE, ENDING_IMAGE, PLAYER_IMAGE, NPC_IMAGE;
    pf::Ref<pf::Text> TITLE_TEXT;
    pf::Ref<pf::Button> NEXT_CONVERSATION_AREA;
    pf::Ref<pf::Text> CONTEXT_TEXT;
  };
  struct TotalResultEndingVacationClass {
    int Age = 0;
    std::vector<std::string> AgeVacationSprite, AgeRestSprite;
  };
  struct TotalResultConversationClass {
    pf::Ref<pf::GameObject> ENDING_CONVERSATION_GAME_OBJECT;
    NarrationClass narrationClass;
    endingConversationMiddleClass ENDING_CONVERSATION_MIDDLE_DATA;
    endingConversationLastClass ENDING_CONVERSATION_LAST_DATA;
    endingConversationMiddleClass ENDING_CONVERSATION_MAIN_DATA, ENDING_CONVERSATION_FINISH_DATA;
    pf::Ref<pf::Image> ENDING_CONVERSATION_FINISH_EFFECT_IMAGE;
    std::vector<TotalResultEndingVacationClass> ENDING_VACATION_LIST_DATA;
    std::shared_ptr<SkeletonAndTextIdClass> SkeletonSDTextIdClass;
    std::array<pf::SkeletonDataRef, 4> schedule;
    pf::Ref<pf::SkeletonAnimation> sdSkeletonAnimation;
    pf::Ref<pf::SkeletonAnimation> skeletonCharacterAnimationData;
  };

  // ---- state ----
  ShowLastEndingClass _showLastEndingClass;
  bool _isActiveConversation = false;
  TotalResultConversationClass workConversationClass;
  int workConversationIdx = 0;
  LastConversationType workLastConversationType = LastConversationType::Default;
  TotalResultConversationClass marriageConversationClass;
  int marriageConversationIdx = 0;
  LastConversationType marriageLastConversationType = LastConversationType::Default;
  std::vector<std::string> allAnimationList;
  std::vector<std::string> alreadyAnimationList;
  bool _isNotViewAnimation = false;
  TotalResultConversationClass totalResultConversationClass;
  int totalResultConversationIdx = 0;
  LastConversationType totalResultLastConversationType = LastConversationType::Default;
  pf::SkeletonDataRef skeletons;
  std::array<pf::Ref<pf::Text>, 3> endingSkipText;
  std::vector<std::string> _alreadySkipEndingType;
  bool _isCompleteServer = false;

  // Every ending asked for, in order (none: the regular one).
  std::vector<std::optional<int>> shownEndings;

  static void BuildScene(pf::Scene& scene);

  // ---- entry ----
  // Asks the server for the work ending (again after a growing pause until it answers), lets
  // a special id take its place, makes the two choices and starts the work ending.
  virtual pf::Task<> ShowDevEnding(std::optional<int> workId = std::nullopt);
  void FirstSkeletonSetting();

  // ---- choices ----
  // The prediction of the fortune-teller: the ending the sister's state earns now (`checkPlayerStat`
  // in place of her statistics). Done in its first step.
  pf::Routine GetWorkEnding(std::shared_ptr<StatRecordTypes::PlayerStatClass> checkPlayerStat = nullptr);
  pf::Routine GetMarriageEnding();
  pf::Routine GetTotalResultEnding_Skeleton();

  // ---- flow ----
  void WorkEndingStart(std::shared_ptr<EndingClass> workEndingData);
  void MarriageEndingStart(std::shared_ptr<MarriageEndingClass> marriageEndingData);
  void TotalResultEndingStart(int totalResultEndingId);
  void SkipEnding(std::string Type);
  pf::Routine TextAnimationChange(pf::Ref<pf::Text> targetText, std::string context);

  // ---- new life ----
  void SetServerEnding(std::string endingName);
  std::string GetPlayerNowInfoLog() const;

  // ---- presentations ----
  void ShowWorkEndingNarrationConversationText(std::shared_ptr<EndingClass> EndingConversationClass);
  void ShowWorkEndingConversationText(std::shared_ptr<EndingClass> EndingConversationClass, std::string Type, int idx);
  void ShowMarriageEndingNarrationConversationText(std::shared_ptr<MarriageEndingClass> marriageEndingData);
  void ShowMarriageEndingConversationText(std::shared_ptr<MarriageEndingClass> EndingConversationClass,
                                          std::string Type, int idx);
  void ShowTotalResultEndingNarrationConversationText(std::shared_ptr<TotalResultEndingClass> totalResultEndingClass);
  void ShowTotalResultEndingConversationText(std::shared_ptr<TotalResultEndingClass> EndingConversationClass,
                                             std::string Type, int idx);
  void ShowTotalResultEndingSkeletonConversationText(std::shared_ptr<SkeletonAndTextIdClass> skeletonAndTextIdClass,
                                                     int idx);
  // The last part's pictures, in real time: the holidays, then the rests at random places.
  pf::Routine FadeAnimation(std::vector<pf::SpriteRef> VacationImage, std::vector<pf::SpriteRef> RestImage);
  // The sister's skeleton of the age group, dressed in the clothes she wears.
  void SetCharacterSkeletonData(int age);

  // Rest picture places of the last panel: position and uniform scale.
  static constexpr std::array<std::array<float, 3>, 3> kRestPlaces{{{166, 149, 0.8f}, {13, 108, 0.9f}, {57, -147, 1.0f}}};
  static constexpr float kGreyChannel = 0.372549f;

 private:
  pf::Routine DecideEnding(std::optional<int> workId);
  pf::Routine NewLife(std::string endingName);
  pf::Routine AfterReward(std::string endingName);
  // Types `text` into `target`; then `after` runs (the part's index and its next tap).
  void TypeLine(pf::Ref<pf::Text> target, std::string text, std::function<void()> after);
  // The speaker's portrait to white: over 0.5 s, or at once after a line of the same kind.
  void Highlight(pf::Image* portrait, LastConversationType& last, LastConversationType kind);
  // The one listener of a tap target.
  void OnTap(pf::Button* target, std::function<void()> action);
  void StartGrowth();
  void PlayGrowth(std::size_t step);
  void HideSkipControls();
  void ShowSkipControl(int index);
  std::string ResolvedName(const std::string& localizingId) const;

  // The copies each part plays from, texts resolved.
  std::shared_ptr<EndingClass> workCopy_;
  std::shared_ptr<MarriageEndingClass> marriageCopy_;
  std::shared_ptr<TotalResultEndingClass> totalCopy_;
  int skeletonLineIdx_ = 0;
  std::size_t growthFirst_ = 0;  // where this growth's names start in alreadyAnimationList
  pf::Ref<pf::GameObject> loading_;
  RetryDelay endingDataRetry_;
  RetryDelay reincarnateRetry_;
  int reincarnateFailures_ = 0;
};
