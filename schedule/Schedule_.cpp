#include "schedule/Schedule_.h"

#include <algorithm>
#include <utility>

#include "core/ExtensionMethods.h"
#include "home/BtnManager.h"
#include "home/MainManager.h"
#include "platform/UiBuild.h"
#include "server/ServerManager.h"

namespace ui = pf::ui;

namespace {

constexpr pf::Color kPanel{0.98f, 0.95f, 0.88f, 1};
constexpr pf::Color kStart{0.30f, 0.55f, 0.35f, 1};
constexpr pf::Color kLight{1, 1, 1, 1};

}  // namespace

Schedule_& Schedule_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Schedule", ui::Fill());
  ui::AddImage(root, kPanel);
  auto& planner = root.AddComponent<Schedule_>();
  pf::GameObject& info = ui::Node(root, "Info", ui::At({0, 300}, {800, 400}));
  info.SetActive(false);
  planner.scheduleInfoPopup = &info;
  ui::ButtonNode start = ui::Button(root, "Start", ui::At({0, -600}, {400, 140}), kStart, {44, kLight, true}, "START");
  ui::OnClick(start.button, &planner, &Schedule_::StartClick);
  start.gameObject().SetActive(false);
  planner.startBox = &start.gameObject();
  root.SetActive(false);
  ServerManager::Instance()->screens.schedule.Set(static_cast<ScheduleListener*>(&planner), planner.Life());
  return planner;
}

bool Schedule_::IsShown() const { return gameObject().activeInHierarchy(); }

void Schedule_::Choose(int index, std::shared_ptr<DataManager::balanceScheduleData> row) {
  DataManager* dm = DataManager::instance();
  if (!dm || index < 0 || index >= 3) return;
  DataManager::StartActionClass entry{std::move(row), {}};
  dm->WorkScheduleScheduleList[index] = entry;
  dm->WorkScheduleSaveLastScheduleList[index] = std::move(entry);
  Full_Schedule();
}

void Schedule_::Full_Schedule() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const bool full = std::ranges::all_of(dm->WorkScheduleScheduleList,
                                        [](const auto& entry) { return entry.BalanceScheduleData != nullptr; });
  if (startBox) startBox->SetActive(full);
  const bool tripleSpeed = dm->_isUseSpeedBuffx3 || dm->PlayerBuyReversePackage;
  if (full && !tripleSpeed && dm->_isUseSpeedBuffx2) {
    if (MainManager* main = MainManager::instance()) main->useSpeedBuffx2();
  }
}

void Schedule_::StartClick() {
  MainManager* main = MainManager::instance();
  if (!main) return;
  ExtensionMethods::_isAction = true;
  gameObject().SetActive(false);
  main->RegisterScheduleEndAction();
  main->PlayAnim(0);
}

void Schedule_::Back() {
  gameObject().SetActive(false);
  if (BtnManager* menu = BtnManager::instance()) menu->Setable("");
  if (scheduleInfoPopup) scheduleInfoPopup->SetActive(false);
}
