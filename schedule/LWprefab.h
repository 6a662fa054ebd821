#pragma once
// The learn/work panel of the home scene: plays a learning, work or event period day by day. A
// start box with the teacher or employer, then the days (each rolled, paid or charged, its
// statistic changes shown in the result rows), then an end box, and the next period. One panel
// lives for the whole home scene and plays the month's periods of these kinds in turn.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Skeleton.h"
#include "platform/Ui.h"
#include "schedule/DayOutcome.h"

class ScheduleResult_Cell;

class LWprefab : public pf::Component {
 public:
  enum class NowScheduleStatus { Start = 0, End = 1 };

  // What one period computes at its start and counts while it runs; made anew each period.
  struct PeriodState {
    DataManager::StartActionClass scheduleList;
    std::string scheduleEnglishName;
    std::string ScheduleNameLocalizing;
    int nowScheduleStartCount = 0;
    std::shared_ptr<DataManager::ScheduleManageData> lastScheduleManageData;
    int requireLearningMoney = 0;
    int bonusSpecialItemGoldAdd = 0;
    int bonusFurnitureGoldAdd = 0;
    bool isGetItem = false;
    int scheduleItem = 0;
    int scheduleItemCount = 0;
    int nowPlayCount = 0;
    int successCount = 0;
    int failedCount = 0;
    int weekGold = 0;
    int days = 0;
  };

  std::array<pf::Ref<pf::GameObject>, 3> Box;  // start, play (the days), end
  pf::Ref<pf::GameObject> x2, x3;
  pf::Ref<pf::GameObject> Itemobj;
  pf::Ref<pf::Image> Item;
  pf::Ref<pf::SkeletonAnimation> play;
  std::array<pf::Ref<pf::Image>, 2> Npc;
  pf::Ref<pf::Image> result;
  pf::Ref<pf::Image> resultSD;
  pf::Ref<pf::GameObject> resultBg;
  // The figures picked by "schedule_1" to "schedule_4".
  std::array<pf::SkeletonDataRef, 4> schedule;
  pf::Ref<pf::Text> title;
  std::array<pf::Ref<pf::Text>, 3> Name;          // start box, day title, end box
  std::array<pf::Ref<pf::Text>, 3> Conversation;  // start, day, closing text
  std::array<pf::Ref<pf::Text>, 2> btntxt;
  pf::Ref<pf::Text> gold;
  int Playindex = 0;
  pf::Ref<pf::GameObject> resultContent;
  std::string W_Cell;  // the result row's template
  std::vector<pf::Ref<pf::Image>> specialItemIcon;
  bool isAlreadyStart = false;
  float scheduleTime = 3;
  float spinTime = 2;
  std::map<std::string, pf::Ref<ScheduleResult_Cell>> createEffectPrefab;
  ScheduleDay::StatChanges bonusSpecialItemDictionary;

  static constexpr std::string_view kObjectName = "LWork";
  // The panel, hidden, under `parent`.
  static LWprefab& Build(pf::GameObject& parent);
  // The four figures' data sets, for the resources.
  static void RegisterSkeletons(pf::Engine& engine);

  // The widgets on this panel's node, once.
  void BuildWidgets();
  void Awake() override;
  void OnDisable() override;

  // Prepares the start box for `entry`, lets the period's first day pass and arms the
  // automatic start; called by the home scene's period player.
  virtual void LearnSetting(const DataManager::StartActionClass& entry, int unusedIndex = 0);
  // Starts the days (the automatic timer, or the start box's OK).
  void PlaySetting();
  // Closes the period (the automatic timer, or the end box's OK): its entry is emptied and the
  // next period starts; after the third the panel resets and hides.
  virtual void EndSetting();

  void PlayAnimation(const DataManager::StartActionClass& entry, bool ignoreAdReward);
  int C_LastDay() const;
  // The period in play; none before the first start of the days.
  const PeriodState* period() const { return period_.get(); }

 private:
  pf::Routine AutoStart(NowScheduleStatus status);
  pf::Routine effect(float time, bool success);
  double DayStep();
  void EndStep();
  void AskForMoney();
  void createDefaultSchedulePrefab();
  void effectScheduleResultPopup(const ScheduleDay::StatChanges& changes, const ScheduleDay::StatChanges& bonus);
  void AnimationContextText(pf::Text* field, const std::string& text);
  void TypeThenAutoStart(pf::Text* field, const std::string& text, NowScheduleStatus status);
  void PlayFigure(const std::string& animation);
  void ShowNpc(pf::Image* image, const DataManager::balanceScheduleData& row);
  void HideAllRows();
  std::string NpcNameText(const DataManager::balanceScheduleData& row) const;

  std::shared_ptr<PeriodState> period_;
  pf::RoutineHandle days_;
};
