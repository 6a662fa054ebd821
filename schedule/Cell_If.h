#pragma once
// One activity of the planner's menu: icon, name, level and price of its schedule row, whether
// it may be chosen this month (age, season, event month), the tap that plans it and the preview
// of its level's statistic ranges after a long press.
#include <memory>
#include <string>
#include <string_view>

#include "core/DataManager.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class Cell_If : public pf::Component {
 public:
  // A cell (300 x 300) under `parent`.
  static Cell_If& Build(pf::GameObject& parent);

  pf::Ref<pf::Image> Icon;
  pf::Ref<pf::Text> Name;
  pf::Ref<pf::Text> Class;  // under the holder "class"
  pf::Ref<pf::Text> Gold;   // under the holder "gold"
  pf::Ref<pf::GameObject> Textbox;
  pf::Ref<pf::Text> text;
  int Age = 0;
  pf::Ref<pf::Button> Btn;
  std::shared_ptr<DataManager::ScheduleManageData> slot_scheduleData =
      std::make_shared<DataManager::ScheduleManageData>();
  std::shared_ptr<DataManager::balanceScheduleData> targetSlotInfoData =
      std::make_shared<DataManager::balanceScheduleData>();
  bool isDown = false;
  pf::RoutineHandle _downAbilityCoroutine;

  void Setting(std::shared_ptr<DataManager::balanceScheduleData> row);
  void Limt(const DataManager::balanceScheduleData& row);
  void Select();
  void OnPointerDown();
  void OnPointerUp();

  // m + (p * k) * m in single precision, truncated: the price of a day.
  static int Price(int money, int percent, float k);
  // The price text of a level row for a kind: "{0}G" for the paying kinds, "+{0}G" otherwise.
  static std::string PriceText(std::string_view kind, int money);
  // The level row a counter reaches: the highest REQUIRE_COUNT not above it (first of equals);
  // none when no row is reached.
  static std::shared_ptr<DataManager::ScheduleManageData> LevelRow(const DataManager::balanceScheduleData& row,
                                                                   int counter);
  // The preview's title and body for a row and its level.
  static std::string PreviewTitle(const DataManager::balanceScheduleData& row,
                                  const DataManager::ScheduleManageData& level);
  static std::string PreviewBody(const DataManager::ScheduleManageData& level);

 private:
  pf::Routine LongPress();
};
