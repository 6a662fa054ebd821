#pragma once
// The month planner ("Schedule" under the home menu): the activities in tabs by kind, three
// period boxes filled in order, the start box with the speed-up state and its purchases, and the
// start button that hands the month to the home scene.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/Singleton.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

class Cell_If;

// One period box.
class Week_If : public pf::Component {
 public:
  pf::Ref<pf::Text> Month, Class, Notbox, Box_Name, Gold;
  pf::Ref<pf::GameObject> Box;
  pf::Ref<pf::Image> Box_bg;
  int scheduleSelectedIndex = 0;

  void StartSetting(int month, const std::string& periodLabel, int index);
  static std::string Boxtxt(int month, int index);
  void CheckSetting(pf::SpriteRef picture, const std::string& name, const std::string* price, const std::string* level,
                    int index);
  void Cancel_Btn();
};

class Schedule_ : public Singleton<Schedule_>, public ScheduleListener {
 public:
  using Singleton<Schedule_>::instance;
  using Row = std::shared_ptr<DataManager::balanceScheduleData>;
  using Level = std::shared_ptr<DataManager::ScheduleManageData>;

  struct ScheduleTabClass {
    std::string ScheduleTypeKorean;
    std::string ScheduleLocalizingNum;
    pf::Ref<pf::Button> ScheduleMenuBtn;
    pf::Ref<pf::Image> ScheduleMenuBtnImage;
    std::vector<std::string> IncludeScheduleType;
    pf::Ref<pf::Text> ScheduleTitleText;
    std::vector<pf::Ref<Cell_If>> targetTabObjectList;
  };
  struct scheduleWeekClass {
    pf::Ref<Week_If> week;
    pf::Ref<pf::GameObject> Week_BoxObject;
  };

  pf::Ref<pf::GameObject> Menu, FullScheduleBox, FullScheduleBox_BoostBuyBox, FullScheduleBox_BoostStatusBox;
  pf::Ref<pf::Image> BoosterStatusImage, BoosterStatus_Effect, BoosterStatus_Image, BoosterStatus_xSpeedImage;
  pf::Ref<pf::Text> BoosterStatus_TitleText, BoosterStatus_Text;
  std::array<pf::Ref<pf::Text>, 3> BootText{};
  pf::Ref<pf::Text> OKBtnText, CancelBtnText;
  std::vector<ScheduleTabClass> Schedule_Menu;
  std::array<scheduleWeekClass, 3> ScheduleWeek{};
  std::vector<pf::Ref<Cell_If>> scheduleCellList;
  pf::Ref<pf::Text> scheduleNamebarText, scheduleSubHelpText;
  pf::Ref<pf::GameObject> scheduleInfoPopup;
  pf::Ref<pf::Text> scheduleInfoTitleText, scheduleInfoSubTitleText;
  bool ADReady = false;
  std::string day, hour, minute, second;
  std::string buyReversePackageMsg;
  pf::Ref<pf::Image> possibleFestival_ShowImage;
  pf::Ref<pf::GameObject> cellContent;  // the cells' parent

  // "Schedule" under `parent`, hidden, in the server client's planner slot.
  static Schedule_& Build(pf::GameObject& parent);

  void Start() override;
  void OnEnable() override;

  // A cell's tap: the first empty box takes the row.
  void Schedule(Row row, Level level);
  // Puts `row` straight into box `index` (0 to 2), as a tap would when it is the first empty one.
  void Choose(int index, Row row);
  void Full_Schedule() override;
  bool IsShown() const override;
  void TabMenu(const std::string& kind);
  void ScheduleInfoSettingPopup(const std::string& title, const std::string& body);
  void ScheduleInfoClosePopup();
  // One step of the 1 s speed-up refresh.
  void RefreshBoost();

  virtual void StartClick();
  virtual void Back();
  void BuySchedule();
  void AD();

  // "d day hh hour ..." pieces of a time left, two digits each.
  std::string TimeText(long long seconds, bool withDays, bool withSeconds) const;

 private:
  void Distribute();
  void Fill(int index, Row row, Level level);
  pf::Routine RefreshLoop();
  void PulseFestival(bool grow);
  bool started_ = false;
};
