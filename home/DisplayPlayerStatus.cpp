/*
 * Builds the sliding side panel in code and refills its lines from the game state on request. A
 * rebuild clears the lines, then writes them from the top down: the rotating tip, up to two event
 * counts, the time left, and the warnings. TipCount is the cursor they share: NextLine reads it
 * and each writer advances it, so the order of the calls is the order on screen. A warning also
 * colours the arrow tab and opens the panel through ShowStatus, the same toggle that a tap on the
 * tab calls.
 */
#include "home/DisplayPlayerStatus.h"

#include <string_view>

#include "core/CompositeFormat.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "home/MainManager.h"
#include "platform/Scene.h"
#include "platform/UiBuild.h"
#include "schedule/EventRules.h"
#include "server/ServerManager.h"

namespace {

constexpr pf::Color kPanel{0.98f, 0.96f, 0.90f, 0.92f};
constexpr pf::Color kTab{0.35f, 0.35f, 0.45f, 1};
constexpr pf::Color kInk{0.15f, 0.12f, 0.10f, 1};
constexpr float kPanelWidth = 350;
constexpr float kLineHeight = 110;
constexpr int kFirstTipTitle = 51059;
constexpr int kLastYear = 1233;
constexpr int kLastMonth = 12;

// Texts write a line break as a backslash and "n".
std::string WithBreaks(std::string text) {
  // Two characters become one, so the search goes on just past the break it has put in.
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
    text.replace(at, 2, "\n");
  return text;
}

std::string Text(std::string_view id) { return WithBreaks(Localized(id)); }

void Pulse(pf::GameObject& target, float to) {
  // The loop has no end of its own; GetNowWorkingStatus kills it at the next rebuild.
  pf::tween::Scale(target.transform(), pf::Vec3{to, to, to}, 0.3).SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
}

}  // namespace

void Cell_Action_Status::Setting(const std::string& title, const std::string& context) {
  gameObject().SetActive(true);
  if (title_Text) title_Text->SetText(title);
  if (context_Text) context_Text->SetText(context);
}

std::vector<DisplayPlayerStatus::TipClass> DisplayPlayerStatus::MakeTips() {
  std::vector<TipClass> tips;
  // Title and text ids alternate: tip 0 uses 51059 and 51060, tip 18 uses 51095 and 51096.
  for (int k = 0; k < kTipCount; ++k)
    tips.push_back({std::to_string(kFirstTipTitle + 2 * k), std::to_string(kFirstTipTitle + 2 * k + 1)});
  return tips;
}

void DisplayPlayerStatus::Awake() {
  Singleton<DisplayPlayerStatus>::Awake();
  ServerManager::Instance()->itemScreens.playerStatus.Set(static_cast<PlayerStatusListener*>(this), Life());
  if (lines.empty()) BuildPanel();
}

void DisplayPlayerStatus::BuildPanel() {
  pf::GameObject* canvas = pf::FindObject("Canvas");
  if (!canvas) return;
  // Part of the home screen, under the menu and the screens it opens.
  if (pf::GameObject* homeScreen = canvas->Find("Home")) canvas = homeScreen;
  // Waits just off the left edge; the arrow tab on its right side stays in view.
  pf::GameObject& root =
      ui::Image(*canvas, "StatusPanel", ui::At({-540 - kPanelWidth / 2, 80}, {kPanelWidth, 800}), kPanel).gameObject();
  panel = &root;
  // Seven lines hold the fullest rebuild: the tip, two counts, the time left and three warnings.
  // They run from y 330 down to -330.
  for (int i = 0; i < kLineCount; ++i) {
    pf::GameObject& line =
        ui::Node(root, "Line" + std::to_string(i), ui::At({0, 330.0f - kLineHeight * i}, {330, 100}));
    auto& cell = line.AddComponent<Cell_Action_Status>();
    cell.title_Text = &ui::Label(line, "Title", ui::At({0, 30}, {330, 40}), {24, kInk, true});
    // Two lines at the kit's smallest size.
    cell.context_Text = &ui::Label(line, "Context", ui::At({0, -22}, {330, 74}), {24, kInk});
    line.SetActive(false);
    lines.emplace_back(&cell);
  }
  ui::ButtonNode tab =
      ui::Button(root, "StatusArrow", ui::At({kPanelWidth / 2 + 40, 0}, {80, 120}), kTab, {40, kInk, true}, ">");
  arrowInImage = tab.button.gameObject().GetComponent<pf::Image>();
  ui::OnClick(tab.button, this, &DisplayPlayerStatus::ShowStatus);
}

// 18 is the last valid index; a stored 19 gives 0.
int DisplayPlayerStatus::NextTipIndex(int stored) { return stored < 0 || stored >= kTipCount ? 0 : stored; }

// Both tests must hold; doubles keep the halves. Malady 20, stress 30, health 60, strength 30: 90
// >= 90 and 125 >= 60, so true. With malady 19 the first side is 85.5 and the answer is false.
bool DisplayPlayerStatus::IllnessComing(int malady, int stress, int health, int strength) {
  const double m = malady, s = stress, h = health, st = strength;
  return m * 4.5 >= h + st && (m + s) * 2.5 >= h;
}

// Null once the cursor is past the last line, or if that line is gone; callers then skip the text
// but still advance the cursor.
Cell_Action_Status* DisplayPlayerStatus::NextLine() {
  if (TipCount < 0 || TipCount >= static_cast<int>(lines.size())) return nullptr;
  return lines[static_cast<std::size_t>(TipCount)].Get();
}

void DisplayPlayerStatus::Warn(std::string_view titleId, std::string_view contextId, bool pulse) {
  if (Cell_Action_Status* line = NextLine()) {
    if (pulse) Pulse(line->gameObject(), 1.05f);
    line->Setting(Text(titleId), Text(contextId));
  }
  ++TipCount;
  if (arrowInImage) {
    arrowInImage->color = kArrowWarning;
    pf::tween::KillAll(arrowInImage->gameObject().transform());
    Pulse(arrowInImage->gameObject(), 1.3f);
  }
  // Only the first warning toggles the panel. For the next ones the flag is already true, and a
  // second call would slide it away again.
  if (!_isShowStatus) ShowStatus();
}

void DisplayPlayerStatus::GetNowWorkingStatus() {
  TipCount = 0;
  // The pulses of the lines this rebuild replaces stop with them.
  for (auto& line : lines) {
    if (!line) continue;
    pf::tween::KillAll(line->gameObject().transform());
    // A killed pulse leaves the line at whatever size it had reached.
    line->gameObject().transform().localScale = {1, 1, 1};
    line->gameObject().SetActive(false);
  }
  if (arrowInImage) {
    arrowInImage->color = kArrowIdle;
    pf::tween::KillAll(arrowInImage->gameObject().transform());
  }

  // A stored index out of range (tampered, or past the last tip) starts the rotation over.
  const int tip = NextTipIndex(Crypto::GetInt(kTipKey, 0));
  if (Cell_Action_Status* line = NextLine()) line->Setting(Text(tipList[tip].title), Text(tipList[tip].context));
  // Tip 18 stores 19, which NextTipIndex turns back into 0 at the next rebuild.
  Crypto::SetInt(kTipKey, tip + 1);
  ++TipCount;

  int home = 0, adventure = 0;
  for (const auto& row : ActionEventCheck()) {
    if (row->showSceneName == "메인") ++home;
    if (row->showSceneName == "모험") ++adventure;
  }
  auto countLine = [this](std::string_view titleId, std::string_view contextId, int count) {
    const std::string n = std::to_string(count);
    if (Cell_Action_Status* line = NextLine())
      line->Setting(CompositeFormat::Format(Text(titleId), n), CompositeFormat::Format(Text(contextId), n));
    ++TipCount;
  };
  // A count of zero takes no line, so what follows moves up.
  if (home != 0) countLine("51055", "51056", home);
  if (adventure != 0) countLine("51052", "51053", adventure);

  DataManager* dm = DataManager::instance();
  // Without a game state the date reads as the last month, which leaves 0 years and 0 months.
  // Otherwise the two are subtracted separately: year 1230, month 4 gives 3 and 8.
  const int year = dm ? dm->Year : kLastYear;
  const int month = dm ? dm->Month : kLastMonth;
  if (Cell_Action_Status* line = NextLine())
    line->Setting(Localized("51051"), CompositeFormat::Format(Text("51054"), std::to_string(kLastYear - year),
                                                        std::to_string(kLastMonth - month)));
  ++TipCount;

  if (!dm || !dm->PlayerStat) return;
  const auto& stat = *dm->PlayerStat;
  if (stat.Stress >= kStressWarning) Warn("51048", "51049", true);
  // The flag is raised by GameManger::Select_Emotions, so the mood has to be chosen before this
  // rebuild.
  if (MainManager* main = MainManager::instance(); main && main->sick) Warn("51057", "51058", false);
  if (IllnessComing(stat.Malady, stat.Stress, stat.Health, stat.Strength)) Warn("65758", "65759", true);
}

void DisplayPlayerStatus::ShowStatus() {
  const bool wasShown = _isShowStatus;
  _isShowStatus = !_isShowStatus;
  if (!panel) return;
  // The panel is built with its centre at x -715; one slide of 350 brings it to -365, and the next
  // takes it back.
  pf::Transform& t = panel->transform();
  if (wasShown) {
    pf::tween::MoveLocalX(t, t.localPosition.x - kSlide, eventTime);
  } else {
    pf::tween::MoveLocalX(t, t.localPosition.x + kSlide, eventTime);
    ExtensionMethods::setBackGameObject(*panel, true, [self = pf::Ref<DisplayPlayerStatus>(this)] {
      if (!self || !self->panel) return;
      // The arrow tab is a child of the panel and would vanish with it, so closing keeps the panel
      // active and only slides it, unless the tab has already done so.
      self->panel->SetActive(true);
      if (self->_isShowStatus) self->ShowStatus();
    });
  }
  if (arrowInImage)
    if (pf::GameObject* label = arrowInImage->gameObject().Find("Text"))
      if (auto* text = label->GetComponent<pf::Text>()) text->SetText(wasShown ? "!" : "<");
}

std::vector<std::shared_ptr<EventClass>> DisplayPlayerStatus::ActionEventCheck() const {
  std::vector<std::shared_ptr<EventClass>> possible;
  DataManager* dm = DataManager::instance();
  if (!dm) return possible;
  const auto table = dm->EventClasses;
  for (const auto& row : table) {
    if (!row) continue;
    // The panel counts rows of every scene and needs no planned month: the row's own schedule
    // stands in for the month's periods, so only its counter is tested.
    const std::array<std::string, 3> periods = {row->scheduleName, "", ""};
    if (!EventRules::FirstFailedTest(*row, *dm, periods)) possible.push_back(row);
  }
  return possible;
}
