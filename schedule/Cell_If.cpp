/*
 * Builds one cell of the activity menu and fills it from a schedule row. Setting picks the level
 * that the player's counter reaches, shows its price and ends in Limt, which decides by age,
 * season or event month whether the cell is shown and can be tapped. The row and level kept by
 * Setting are what Select later hands to the planner and what the long press previews, so Setting
 * has to run before either is of use.
 */
#include "schedule/Cell_If.h"

#include <fmt/format.h>

#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "schedule/Schedule_.h"

namespace {

constexpr pf::Color kCell{0.35f, 0.45f, 0.70f, 1};
constexpr pf::Color kHolder{0, 0, 0, 0.35f};
constexpr pf::Color kNote{0.2f, 0.2f, 0.2f, 0.85f};
using window_look::kLight;
constexpr pf::Color kIcon{0.85f, 0.85f, 0.9f, 1};

// The kinds that cost money: learning, event, travel and convalescence. PriceText shows the others
// as income with a plus sign.
bool Pays(std::string_view kind) { return kind == "배우기" || kind == "행사" || kind == "여행" || kind == "요양"; }

struct EventMonth {
  std::string_view name;
  int month;
  std::string_view note;
};
// The name is matched against a row's ScheduleName, and the note is the text key shown in the
// other eleven months.
constexpr EventMonth kEventMonths[] = {
    {"30095", 1, "30436"}, {"30096", 4, "30437"}, {"30097", 7, "30438"}, {"30098", 12, "30439"}};

// The free-time and travel rows shown in a month's season.
bool InSeason(int month, std::string_view name) {
  // The quarters start in November, so the first one wraps over the year's end: 11, 12 and 1 share
  // their rows. A month outside 1 to 12 shows none.
  switch (month) {
    case 11:
    case 12:
    case 1:
      return name == "43229" || name == "43233";
    case 2:
    case 3:
    case 4:
      return name == "43226" || name == "43230";
    case 5:
    case 6:
    case 7:
      return name == "43227" || name == "43231";
    case 8:
    case 9:
    case 10:
      return name == "43228" || name == "43232";
    default:
      return false;
  }
}

std::string Signed(int v) {
  if (v < 0) return fmt::format("<color=red>{0}</color>", v);
  if (v > 0) return fmt::format("<color=blue>{0}</color>", v);
  return fmt::format("{0}", v);
}

}  // namespace

Cell_If& Cell_If::Build(pf::GameObject& parent) {
  ui::ButtonNode b = ui::Button(parent, "Cell", ui::At({0, 0}, {300, 300}), kCell, {30, kLight, true});
  b.label.gameObject().SetActive(false);
  auto& cell = b.gameObject().AddComponent<Cell_If>();
  cell.Btn = &b.button;
  // The parent's layout moves the cell's pivot; the face fills the cell and keeps its centre.
  pf::GameObject& root = ui::Node(b.gameObject(), "Face", ui::Fill());
  cell.Icon = &ui::Image(root, "Icon", ui::At({0, 40}, {150, 150}), ui::ImageLook{kIcon, {}, false, false, true});
  cell.Name = &ui::Label(root, "Name", ui::At({0, -70}, {290, 50}), {30, kLight, true});
  // Setting finds this holder and the gold one by the paths Face/class and Face/gold, so these
  // node names must stay in step with it.
  pf::GameObject& level = ui::Node(root, "class", ui::At({-80, 125}, {140, 44}));
  ui::AddImage(level, ui::ImageLook{kHolder, {}, false});
  cell.Class = &ui::Label(level, "Text", ui::Fill(), {24, kLight, false});
  pf::GameObject& gold = ui::Node(root, "gold", ui::At({0, -120}, {240, 44}));
  ui::AddImage(gold, ui::ImageLook{kHolder, {}, false});
  cell.Gold = &ui::Label(gold, "Text", ui::Fill(), {26, kLight, true});
  pf::GameObject& note = ui::Node(root, "Textbox", ui::Fill());
  ui::AddImage(note, ui::ImageLook{kNote, {}, false});
  cell.Textbox = &note;
  cell.text = &ui::Label(note, "Text", ui::Fill(), {26, kLight, false});
  note.SetActive(false);
  ui::OnClick(b.button, &cell, &Cell_If::Select);
  auto& events = b.gameObject().AddComponent<pf::PointerEvents>();
  ui::Listen(events.onPointerDown, &cell, [&cell](const pf::PointerEventData&) { cell.OnPointerDown(); });
  ui::Listen(events.onPointerUp, &cell, [&cell](const pf::PointerEventData&) { cell.OnPointerUp(); });
  return cell;
}

// With k at -0.01 the percentage is a discount: 55 with 10 percent gives 49.5, cut to 49.
int Cell_If::Price(int money, int percent, float k) {
  const float m = static_cast<float>(money);
  return static_cast<int>(m + (static_cast<float>(percent) * k) * m);
}

std::string Cell_If::PriceText(std::string_view kind, int money) {
  DataManager* dm = DataManager::instance();
  if (Pays(kind)) return fmt::format("{0}G", Price(money, dm ? dm->SubtractMainGoldBonusLearningPercent : 0, -0.01f));
  return fmt::format("+{0}G", Price(money, dm ? dm->AddMainGoldBonusWorkPercent : 0, 0.01f));
}

// With thresholds 0, 10 and 30, a counter of 12 gives the row for 10. Rows with no REQUIRE_COUNT
// are passed over.
std::shared_ptr<DataManager::ScheduleManageData> Cell_If::LevelRow(const DataManager::balanceScheduleData& row,
                                                                   int counter) {
  std::shared_ptr<DataManager::ScheduleManageData> best;
  for (const auto& level : row.ScheduleManageData) {
    if (!level || !level->REQUIRE_COUNT || *level->REQUIRE_COUNT > counter) continue;
    if (!best || *level->REQUIRE_COUNT > *best->REQUIRE_COUNT) best = level;
  }
  return best;
}

void Cell_If::Setting(std::shared_ptr<DataManager::balanceScheduleData> row) {
  DataManager* dm = DataManager::instance();
  if (!row || !dm) return;
  targetSlotInfoData = row;
  pf::GameObject* classHolder = gameObject().Find("Face/class");
  pf::GameObject* goldHolder = gameObject().Find("Face/gold");
  Age = dm->Age;
  if (Name) Name->SetText(Localized(row->ScheduleName));
  if (Icon) {
    SpriteManager* sprites = SpriteManager::instance();
    Icon->sprite = sprites && sprites->Icon_Atlas ? sprites->Icon_Atlas->GetSprite(row->IconImg) : nullptr;
  }
  // IconImg doubles as the name of the player's counter for this activity; a name without a
  // counter counts as 0.
  const int* counterField = dm->PlayerClass ? dm->PlayerClass->Find(row->IconImg) : nullptr;
  const int counter = counterField ? *counterField : 0;

  // The table holds one row of this name; its levels decide.
  std::shared_ptr<DataManager::balanceScheduleData> source = row;
  for (const auto& candidate : dm->BalanceScheduleDatas)
    if (candidate && candidate->ScheduleName == row->ScheduleName) {
      source = candidate;
      break;
    }
  std::shared_ptr<DataManager::ScheduleManageData> level = LevelRow(*source, counter);
  // A counter that reaches no level shows the first level row.
  if (!level && !source->ScheduleManageData.empty()) level = source->ScheduleManageData.front();

  const std::string& kind = row->ScheduleType;
  const bool learnOrWork = kind == "배우기" || kind == "일하기";
  const bool priced = learnOrWork || kind == "행사" || kind == "여행" || kind == "요양";
  // Other kinds keep no level, and LongPress then opens no preview.
  const bool keepsLevel = priced || kind == "자유시간";
  slot_scheduleData = keepsLevel ? level : nullptr;
  if (classHolder) classHolder->SetActive(learnOrWork && level);
  if (Class && learnOrWork && level) Class->SetText(level->DATA_LEVEL);
  if (goldHolder) goldHolder->SetActive(priced && level);
  if (priced && level) {
    // This writes into the shared level row, so a missing price is 0 from here on for whoever else
    // holds that row.
    if (!level->LEARNING_MONEY) level->LEARNING_MONEY = 0;
    if (Gold) Gold->SetText(PriceText(kind, *level->LEARNING_MONEY));
  }
  // Hidden before Limt, which may show it again for an event out of its month.
  if (Textbox) Textbox->SetActive(false);
  Limt(*row);
}

void Cell_If::Limt(const DataManager::balanceScheduleData& row) {
  DataManager* dm = DataManager::instance();
  if (!dm || !Btn) return;
  const int month = dm->Month;
  // In December she plans the coming January, a year older.
  const bool open = Age >= row.ScheduleAge || (month == 12 && Age + 1 >= row.ScheduleAge);
  Btn->gameObject().SetActive(open);
  Btn->SetInteractable(open);
  if (row.ScheduleType == "자유시간" || row.ScheduleType == "여행") {
    // Here the season alone decides, overriding the age result set just above.
    Btn->SetInteractable(true);
    Btn->gameObject().SetActive(InSeason(month, row.ScheduleName));
    return;
  }
  if (row.ScheduleType != "행사") return;
  // An event in its month, or one not in the table, falls through and keeps the age result.
  for (const EventMonth& event : kEventMonths) {
    if (row.ScheduleName != event.name) continue;
    if (month != event.month) {
      if (Textbox) Textbox->SetActive(true);
      if (text) text->SetText(Localized(event.note));
      Btn->SetInteractable(false);
      return;
    }
  }
  if (Textbox) Textbox->SetActive(false);
}

void Cell_If::Select() {
  if (Schedule_* planner = Schedule_::instance()) planner->Schedule(targetSlotInfoData, slot_scheduleData);
}

void Cell_If::OnPointerDown() {
  isDown = true;
  // A wait left over from an earlier press would otherwise find isDown true and open the preview
  // too early.
  _downAbilityCoroutine.Stop();
  _downAbilityCoroutine = StartCoroutine(LongPress());
}

// The waiting routine is not stopped here; it sees isDown false and ends by itself. The close
// request goes out on each release, whether or not a preview opened.
void Cell_If::OnPointerUp() {
  isDown = false;
  if (Schedule_* planner = Schedule_::instance()) planner->ScheduleInfoClosePopup();
}

pf::Routine Cell_If::LongPress() {
  co_await pf::WaitForSecondsRealtime(0.5);
  if (!isDown || !slot_scheduleData || !targetSlotInfoData) co_return;
  if (Schedule_* planner = Schedule_::instance())
    planner->ScheduleInfoSettingPopup(PreviewTitle(*targetSlotInfoData, *slot_scheduleData),
                                      PreviewBody(*slot_scheduleData));
}

std::string Cell_If::PreviewTitle(const DataManager::balanceScheduleData& row,
                                  const DataManager::ScheduleManageData& level) {
  // Gives the name and then the level in brackets. A level that is empty or "Error" is left out,
  // and the space after the name stays.
  std::string title = Localized(row.ScheduleName) + " ";
  if (level.DATA_LEVEL != "Error" && !level.DATA_LEVEL.empty()) title += "(" + level.DATA_LEVEL + ")";
  return title;
}

std::string Cell_If::PreviewBody(const DataManager::ScheduleManageData& level) {
  std::string body;
  for (const auto& stat : level.SchedulePlayerStat) {
    // Only a range that is zero at both ends is dropped; 0 ~ 5 still gets its line.
    if (!stat || (stat->MIN_VALUE == 0 && stat->MAX_VALUE == 0)) continue;
    body += Localized(stat->STAT_NAME) + " : " + Signed(stat->MIN_VALUE) + " ~ " + Signed(stat->MAX_VALUE) + "\r\n";
  }
  return body;
}
