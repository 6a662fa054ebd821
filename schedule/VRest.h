#pragma once
// The rest panel: plays a free-time, travel or rest period day by day. A fresh copy is made for
// each such period (named "Work", under the home menu): start box, the price paid once where one
// is due, the days with their statistic changes and pictures, the end box, then the next period
// and the panel goes. When rest or travel cannot be paid, the days pass at once and only the end
// box's OK closes the period.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "schedule/DayOutcome.h"

class ScheduleResult_Cell;

class VRest : public pf::Component {
 public:
  enum class NowScheduleStatus { Start = 0, End = 1 };

  static constexpr std::string_view kPath = "Prefabs/VR_prefab";
  static constexpr const char* kFreeTime = "자유시간";
  static constexpr const char* kTravel = "여행";
  static constexpr const char* kRest = "요양";
  // Above the sister's raised draw order (2) while the period runs.
  static constexpr int kPanelSortingOrder = 3;
  static pf::GameObject& Build(pf::GameObject& parent);

  std::array<pf::Ref<pf::GameObject>, 3> Box;  // start, play, end
  std::array<pf::Ref<pf::Text>, 2> Name;
  std::array<pf::Ref<pf::Text>, 3> Conversation;
  std::array<pf::Ref<pf::Text>, 2> Btntxt;
  pf::Ref<pf::Text> Num;
  pf::Ref<pf::Image> Bg;
  pf::Ref<pf::Image> Char;
  pf::Ref<pf::GameObject> content;
  std::string W_Cell;
  std::array<pf::Ref<pf::GameObject>, 3> Vacation_pos;
  std::array<pf::Ref<pf::GameObject>, 2> Care_pos;
  int Playindex = 0;
  float Time = 0;
  bool isAlreadyStart = false;
  double textEffect = 0.04;
  int PlayCount = 1;
  std::vector<pf::Ref<ScheduleResult_Cell>> createEffectPrefab;

  // Prepares the start box, lets day 1 pass and starts the automatic timer.
  virtual void StartSetting(const DataManager::StartActionClass& entry);
  void PlaySetting();
  // The sister's model back to its usual draw order, the entry emptied, the next period played,
  // and only then the panel destroyed (the month end still finds it by name).
  virtual void EndSetting();

  // The travel picture for a travel's name and an age, none for another name.
  static std::string TravelPicture(std::string_view scheduleName, int age);
  // "Rest_Age11_" and so on, by age.
  static std::string RestPrefix(int age);

 private:
  void CheckTime();
  pf::Routine AutoStart(NowScheduleStatus status);
  int C_LastDay() const;
  pf::Routine PlayerRest(std::shared_ptr<DataManager::balanceScheduleData> row, float time);
  pf::Routine PlayerCare(std::shared_ptr<DataManager::balanceScheduleData> row, float time);
  pf::Routine PlayTravel(std::shared_ptr<DataManager::balanceScheduleData> row, float time);
  pf::Routine PlayDays(std::shared_ptr<DataManager::balanceScheduleData> row);
  pf::Routine GoldShort(std::shared_ptr<DataManager::balanceScheduleData> row);
  pf::Routine AnimText(pf::Ref<pf::Text> target, std::string text);
  pf::Routine EndText();
  void textChange(pf::Text* target, const std::string& text);
  ScheduleDay::StatChanges UpgradeStatClass(const std::vector<ScheduleDay::StatRow>& rows);
  void effectScheduleResultPopup(const ScheduleDay::StatChanges& changes);
  void createDefaultSchedulePrefab();
  void OneDay(const std::vector<ScheduleDay::StatRow>& rows, bool applyChanges);
  void ShowEndBox();
  std::string Shown(const std::string& text) const;  // "43236" becomes the sister's name

  std::shared_ptr<DataManager::ScheduleManageData> level_;
  int price_ = 0;
};
