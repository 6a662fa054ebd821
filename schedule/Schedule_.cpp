/*
 * Builds the month planner screen and turns activity taps into a three-period plan. A tapped row
 * goes through Schedule() and Fill() into the first empty period box and into two DataManager
 * arrays, and Full_Schedule() then decides between the activity menu and the start box. Whether a
 * box is filled is read from its face node being active, so the boxes and the arrays have to
 * change together. OnEnable() throws away the old plan and starts a once-a-second refresh of the
 * speed-up display, while Start() loads the fixed texts once. StartClick() passes control to the
 * home scene, which finds the plan in DataManager.
 */
#include "schedule/Schedule_.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "core/CommonPopupScript.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "platform/Placeholder.h"
#include "platform/Tween.h"
#include "schedule/Cell_If.h"
#include "server/ServerManager.h"

namespace {

constexpr pf::Color kPanel{0.98f, 0.95f, 0.88f, 1};
constexpr pf::Color kBar{0.35f, 0.45f, 0.70f, 1};
constexpr pf::Color kTab{0.45f, 0.50f, 0.60f, 1};
constexpr pf::Color kWeek{0.85f, 0.80f, 0.70f, 1};
constexpr pf::Color kFilled{0.55f, 0.65f, 0.85f, 1};
constexpr pf::Color kBuy{0.75f, 0.30f, 0.45f, 1};
constexpr pf::Color kAd{0.85f, 0.60f, 0.20f, 1};
constexpr pf::Color kCancel{0.55f, 0.30f, 0.30f, 1};
using window_look::kLight;
constexpr pf::Color kInk{0.15f, 0.12f, 0.10f, 1};
constexpr pf::Color kFestival{0.9f, 0.2f, 0.2f, 1};

// The key serves both as the button's node name and as the name TabMenu() compares. The title is a
// localization id, resolved in Start(), and kinds holds the ScheduleType values whose rows land in
// the tab.
struct Tab {
  const char* key;
  const char* title;
  std::vector<std::string> kinds;
};
// Every kind a period runner plays, each in one tab; "자유여행" has no period and is not offered.
const Tab kTabs[] = {{"배우기", "30006", {"배우기"}},
                     {"일하기", "30011", {"일하기"}},
                     {"행사", "30008", {"행사"}},
                     {"자유시간", "30009", {"자유시간", "여행", "요양"}},
                     {"모험", "30010", {"모험"}}};

void ClickSound() {
  if (auto* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

// Takes a pointer to the atlas member so that one helper serves the button, icon and background
// atlases. A missing manager or atlas gives a null sprite, which callers assign as it is.
pf::SpriteRef FromAtlas(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->*atlas ? (sprites->*atlas)->GetSprite(name) : nullptr;
}

// Pads to at least two digits: 7 becomes "07", while 123 stays "123".
std::string Two(long long v) { return fmt::format("{:02}", v); }

}  // namespace

// ---- period box ---------------------------------------------------------------------------------

void Week_If::StartSetting(int month, const std::string& periodLabel, int index) {
  if (Month) Month->SetText(fmt::format("{0}{1}", month, Localized("30235")));
  if (Class) Class->SetText(periodLabel);
  // This text lies under the box face and stays set while an activity covers it, so cancelling
  // only has to hide the face to bring it back.
  if (Notbox) Notbox->SetText(Boxtxt(month, index) + "\n" + Localized("30073"));
  // Cancel_Btn() clears the plan arrays at this index, so each box needs its own index set here
  // before it can be cancelled.
  scheduleSelectedIndex = index;
}

// The texts are numbered in sequence, three per month from id 22: month 1, index 0 gives 22, and
// month 12, index 2 gives 22 + 33 + 2 = 57. The index is not checked, so callers must keep it
// within 0 to 2, or the id falls into a neighbouring month.
std::string Week_If::Boxtxt(int month, int index) {
  if (month < 1 || month > 12) return "";
  return Localized(std::to_string(22 + 3 * (month - 1) + index));
}

// Showing the face is what marks the period as taken for Schedule() and Full_Schedule(). A null
// level leaves the bare name, otherwise the two are joined as "name-level". A null price hides the
// price strip.
void Week_If::CheckSetting(pf::SpriteRef picture, const std::string& name, const std::string* price,
                           const std::string* level, int) {
  if (Box) Box->SetActive(true);
  if (Box_Name) Box_Name->SetText(level ? name + "-" + *level : name);
  if (Box_bg) Box_bg->sprite = std::move(picture);
  if (Gold) {
    // It is the label's parent that gets hidden, so the dark strip behind the price goes too. This
    // relies on Build() giving the label a holder of its own; placed directly on the face, it
    // would take the whole box with it.
    if (pf::GameObject* holder = Gold->gameObject().parent()) holder->SetActive(price != nullptr);
    if (price) Gold->SetText(*price);
  }
}

// Empties this period only; the other two keep their activities, and the next tap in the menu
// fills the gap because Schedule() looks for the first inactive face.
void Week_If::Cancel_Btn() {
  ClickSound();
  if (Box) Box->SetActive(false);
  Schedule_* planner = Schedule_::instance();
  if (planner) planner->Full_Schedule();
  if (DataManager* dm = DataManager::instance()) {
    dm->WorkScheduleScheduleList[scheduleSelectedIndex] = {};
    dm->WorkScheduleSaveLastScheduleList[scheduleSelectedIndex] = {};
  }
  // The start box follows the boxes, so paint it again now that both arrays agree.
  if (planner) planner->Full_Schedule();
}

// ---- planner ----------------------------------------------------------------------------------

Schedule_& Schedule_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Schedule", ui::Fill());
  ui::AddImage(root, kPanel);
  auto& planner = root.AddComponent<Schedule_>();
  pf::GameObject& bar = ui::Node(root, "NameBar", ui::At({0, 880}, {1080, 120}));
  ui::AddImage(bar, kBar);
  planner.scheduleNamebarText = &ui::Label(bar, "Text", ui::Fill(), {48, kLight, true});
  ui::ButtonNode back = ui::Button(bar, "Back", ui::At({-460, 0}, {130, 100}), kCancel, {36, kLight, true}, "<");
  ui::OnClick(back.button, &planner, &Schedule_::Back);
  planner.scheduleSubHelpText = &ui::Label(root, "Help", ui::At({0, 790}, {1000, 60}), {30, kInk, false});

  // Period boxes.
  for (int i = 0; i < 3; ++i) {
    // The centres fall at -340, 0 and 340, which leaves 20 units between boxes 320 wide.
    pf::GameObject& boxRoot =
        ui::Node(root, "Week" + std::to_string(i), ui::At({-340.0f + i * 340.0f, 560}, {320, 360}));
    ui::AddImage(boxRoot, kWeek);
    auto& week = boxRoot.AddComponent<Week_If>();
    week.Month = &ui::Label(boxRoot, "Month", ui::At({0, 150}, {300, 50}), {32, kInk, true});
    week.Class = &ui::Label(boxRoot, "Class", ui::At({0, 105}, {300, 40}), {28, kInk, false});
    week.Notbox = &ui::Label(boxRoot, "Notbox", ui::At({0, -40}, {300, 200}), {26, kInk, false});
    // Below the title and the period's line, so a chosen activity covers neither.
    pf::GameObject& face = ui::Node(boxRoot, "Box", ui::At({0, -55}, {310, 240}));
    ui::AddImage(face, kFilled);
    week.Box = &face;
    week.Box_bg = &ui::Image(face, "Box_bg", ui::Fill(), ui::ImageLook{{1, 1, 1, 0.25f}, {}, false});
    week.Box_Name = &ui::Label(face, "Box_Name", ui::At({0, 40}, {300, 60}), {32, kLight, true});
    // The price label gets its own holder because CheckSetting() switches the label's parent on
    // and off.
    pf::GameObject& goldHolder = ui::Node(face, "gold", ui::At({0, -30}, {260, 50}));
    ui::AddImage(goldHolder, ui::ImageLook{{0, 0, 0, 0.35f}, {}, false});
    week.Gold = &ui::Label(goldHolder, "Text", ui::Fill(), {28, kLight, true});
    ui::ButtonNode cancel = ui::Button(face, "Cancel", ui::At({120, 85}, {70, 70}), kCancel, {32, kLight, true}, "X");
    ui::OnClick(cancel.button, &week, &Week_If::Cancel_Btn);
    // An inactive face means an empty period, so all three start out free.
    face.SetActive(false);
    // Week_BoxObject and week.Box are the same node. That is how a face hidden by
    // Week_If::Cancel_Btn() is seen as empty by the planner without any further message.
    planner.ScheduleWeek[i] = {&week, &face};
  }
  pf::Image& festival =
      // In the name bar's right end, clear of the period boxes' titles.
      ui::StandsFor(ui::Image(root, "Festival", ui::At({470, 880}, {80, 80}), ui::ImageLook{kFestival, {}, false, false, true}),
                    "Festival");
  planner.possibleFestival_ShowImage = &festival;

  // Activity menu: tabs over the cells.
  pf::GameObject& menu = ui::Node(root, "Menu", ui::At({0, -330}, {1080, 1300}));
  planner.Menu = &menu;
  // Five tabs 216 apart are centred on the bar: -432, -216, 0, 216 and 432. Adding an entry to
  // kTabs needs a new start and step here.
  float x = -432;
  for (const Tab& tab : kTabs) {
    ui::ButtonNode b = ui::Button(menu, tab.key, ui::At({x, 590}, {205, 100}), kTab, {30, kLight, true});
    // The handler captures its own string by value, since it runs long after this loop has ended.
    const std::string key = tab.key;
    ui::OnClick(b.button, &planner, [&planner, key] { planner.TabMenu(key); });
    auto* image = b.gameObject().GetComponent<pf::Image>();
    planner.Schedule_Menu.push_back({key, tab.title, &b.button, image, tab.kinds, &b.label, {}});
    x += 216;
  }
  ui::ScrollList cells = ui::Scroll(menu, "Cells", ui::At({0, -60}, {1040, 1180}), 1180);
  planner.cellContent = &cells.content;

  // Start box.
  pf::GameObject& full = ui::Node(root, "FullScheduleBox", ui::At({0, -330}, {960, 1000}));
  ui::AddImage(full, kWeek);
  planner.FullScheduleBox = &full;
  // BootText is indexed by role: 0 is the boost name, 1 the time left and 2 the caption of the
  // start box.
  planner.BootText[2] = &ui::Label(full, "Caption", ui::At({0, 420}, {900, 80}), {40, kInk, true});
  pf::GameObject& buy = ui::Node(full, "BoostBuyBox", ui::At({0, 120}, {900, 420}));
  planner.FullScheduleBox_BoostBuyBox = &buy;
  ui::ButtonNode ruby = ui::Button(buy, "Buy", ui::At({-220, 0}, {380, 160}), kBuy, {34, kLight, true}, "x5 (1000)");
  ui::OnClick(ruby.button, &planner, &Schedule_::BuySchedule);
  ui::ButtonNode ad = ui::Button(buy, "AD", ui::At({220, 0}, {380, 160}), kAd, {34, kLight, true}, "x3 AD");
  ui::OnClick(ad.button, &planner, &Schedule_::AD);
  // Shares its place with the buy box above, so exactly one of the two should be active;
  // Full_Schedule() and RefreshBoost() do the switching.
  pf::GameObject& status = ui::Node(full, "BoostStatusBox", ui::At({0, 120}, {900, 420}));
  planner.FullScheduleBox_BoostStatusBox = &status;
  planner.BoosterStatus_TitleText = &ui::Label(status, "Title", ui::At({0, 170}, {800, 60}), {34, kInk, true});
  planner.BoosterStatus_Effect =
      &ui::Image(status, "Effect", ui::At({-300, 20}, {200, 200}), ui::ImageLook{{1, 0.9f, 0.5f, 0.5f}, {}, false});
  planner.BoosterStatus_Image =
      &ui::Image(status, "Image", ui::At({-300, 20}, {150, 150}), ui::ImageLook{kBuy, {}, false, false, true});
  planner.BoosterStatus_xSpeedImage =
      &ui::Image(status, "xSpeed", ui::At({-220, -50}, {80, 60}), ui::ImageLook{kAd, {}, false, false, true});
  planner.BoosterStatus_Text = &ui::Label(status, "Text", ui::At({100, 60}, {560, 60}), {32, kInk, true});
  planner.BootText[0] = &ui::Label(status, "Name", ui::At({100, 0}, {560, 50}), {28, kInk, false});
  planner.BootText[1] = &ui::Label(status, "Time", ui::At({100, -60}, {560, 50}), {30, kInk, true});
  ui::Image(status, "BarBack", ui::At({100, -130}, {560, 30}), ui::ImageLook{{0.2f, 0.2f, 0.2f, 1}, {}, false});
  pf::Image& bar2 = ui::Image(status, "Bar", ui::At({100, -130}, {560, 30}), ui::ImageLook{window_look::kGreenButton, {}, false});
  // The refresh changes fillAmount between 0 and 1, which takes effect through the Filled type.
  bar2.type = pf::Image::Type::Filled;
  bar2.fillAmount = 0;
  planner.BoosterStatusImage = &bar2;
  ui::ButtonNode start = ui::Button(full, "Start", ui::At({0, -330}, {420, 150}), window_look::kGreenButton, {48, kLight, true}, "START");
  ui::OnClick(start.button, &planner, &Schedule_::StartClick);
  planner.OKBtnText = &start.label;
  full.SetActive(false);

  // Preview of a long-pressed activity.
  pf::GameObject& info = ui::Node(root, "Info", ui::At({0, 100}, {800, 500}));
  ui::AddImage(info, ui::ImageLook{{0.1f, 0.1f, 0.15f, 0.95f}, {}, false});
  planner.scheduleInfoTitleText = &ui::Label(info, "Title", ui::At({0, 190}, {760, 70}), {36, kLight, true});
  planner.scheduleInfoSubTitleText =
      &ui::Label(info, "Body", ui::At({0, -40}, {740, 360}), {30, kLight, false, pf::TextAnchor::UpperLeft});
  info.SetActive(false);
  planner.scheduleInfoPopup = &info;

  root.SetActive(false);
  // Registered through the listener interface, so the server client can ask IsShown() and call
  // Full_Schedule() without knowing the planner's class.
  ServerManager::Instance()->screens.schedule.Set(static_cast<ScheduleListener*>(&planner), planner.Life());
  return planner;
}

// One-time setup after Build(). The started_ flag keeps a repeated call from adding a second
// endless tween, and tells OnEnable() that the tabs are its job from then on.
void Schedule_::Start() {
  if (started_) return;
  started_ = true;
  for (ScheduleTabClass& tab : Schedule_Menu)
    if (tab.ScheduleTitleText) tab.ScheduleTitleText->SetText(Localized(tab.ScheduleLocalizingNum));
  if (OKBtnText) OKBtnText->SetText(Localized("30114"));
  if (CancelBtnText) CancelBtnText->SetText(Localized("30115"));
  if (scheduleNamebarText) scheduleNamebarText->SetText(Localized("30005"));
  if (scheduleSubHelpText) scheduleSubHelpText->SetText(Localized("65210"));
  if (BoosterStatus_TitleText) BoosterStatus_TitleText->SetText(Localized("65685"));
  // The unit words are looked up once and kept, because TimeText() runs each second while a timed
  // boost is on. Until they are loaded it returns bare digits.
  day = Localized("95");
  hour = Localized("96");
  minute = Localized("97");
  second = Localized("98");
  buyReversePackageMsg = Localized("65684");
  // AD() ignores taps while this is false.
  ADReady = true;
  if (BoosterStatus_Effect) {
    // Turns 10 degrees every 2 s for ever, each turn from where the last ended.
    pf::tween::RotateLocal(BoosterStatus_Effect->transform(), {0, 0, 10}, 2.0)
        .SetRelative()
        .SetEase(pf::Ease::Linear)
        .SetLoops(-1, pf::LoopType::Incremental);
  }
  Distribute();
  TabMenu("배우기");
}

// Resets the planner at each opening. The faces have to be hidden before Full_Schedule() runs, or
// it would still count the old plan as complete and show the start box.
void Schedule_::OnEnable() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // Planning is for the coming month, so 12 wraps to 1 and 5 gives 6.
  const int planned = dm->Month == 12 ? 1 : dm->Month + 1;
  if (FullScheduleBox) FullScheduleBox->SetActive(false);
  // A plan half made and left is discarded.
  for (int i = 0; i < 3; ++i) {
    if (ScheduleWeek[i].Week_BoxObject) ScheduleWeek[i].Week_BoxObject->SetActive(false);
    dm->WorkScheduleScheduleList[i] = {};
    dm->WorkScheduleSaveLastScheduleList[i] = {};
  }
  Full_Schedule();
  for (int i = 0; i < 3; ++i)
    if (ScheduleWeek[i].week) ScheduleWeek[i].week->StartSetting(planned, Localized(std::to_string(30074 + i)), i);
  if (possibleFestival_ShowImage) {
    // The mark goes by the current month, while the boxes above carry the one being planned.
    const bool festival = dm->Month == 1 || dm->Month == 4 || dm->Month == 7 || dm->Month == 12;
    possibleFestival_ShowImage->gameObject().SetActive(festival);
    if (festival) PulseFestival(true);
  }
  StartCoroutine(RefreshLoop());
  if (!started_) return;  // the first start distributes and opens the first tab itself
  Distribute();
  TabMenu("배우기");
}

// Each tween starts the opposite one when it completes: up to 1.25 in 0.4 s, back to 1 in 0.3 s,
// and so on. Killing the running tweens first keeps a reopened screen from having two chains pull
// at the same scale.
void Schedule_::PulseFestival(bool grow) {
  if (!possibleFestival_ShowImage) return;
  pf::Transform& t = possibleFestival_ShowImage->transform();
  pf::tween::KillAll(t);
  pf::tween::Scale(t, grow ? 1.25f : 1.0f, grow ? 0.4 : 0.3).OnComplete([this, grow] { PulseFestival(!grow); });
}

// Creates the cells and sorts them into tabs. The guard looks at the tab lists, not at a flag, so
// if the table was empty or DataManager absent the first time, the next opening tries again.
// Sorted cells are left active, which is why both callers follow with TabMenu().
void Schedule_::Distribute() {
  for (const ScheduleTabClass& tab : Schedule_Menu)
    if (!tab.targetTabObjectList.empty()) return;
  DataManager* dm = DataManager::instance();
  if (!dm || !cellContent) return;
  for (std::size_t i = 0; i < dm->BalanceScheduleDatas.size(); ++i) {
    const Row& row = dm->BalanceScheduleDatas[i];
    if (!row) continue;
    // Cells stay parallel to the table, cell i for row i. Growing in a loop keeps that true past
    // skipped null rows: if row 3 is null, row 4 adds cells 3 and 4.
    while (scheduleCellList.size() <= i)
      scheduleCellList.emplace_back(&ui::Row<Cell_If>(*cellContent, "Cell" + std::to_string(scheduleCellList.size())));
    Cell_If* cell = scheduleCellList[i].Get();
    if (!cell) continue;
    cell->gameObject().name = "Cell" + std::to_string(i);
    cell->Setting(row);
    // The search does not stop at a match, so a kind listed in two tabs would go to the later one.
    // A kind found in no tab has its cell hidden for good, since TabMenu() touches only cells held
    // by a tab.
    ScheduleTabClass* owner = nullptr;
    for (ScheduleTabClass& tab : Schedule_Menu)
      if (std::ranges::find(tab.IncludeScheduleType, row->ScheduleType) != tab.IncludeScheduleType.end()) owner = &tab;
    if (owner) owner->targetTabObjectList.emplace_back(cell);
    else cell->gameObject().SetActive(false);
  }
}

// Works in two passes: first every tab is dimmed and its cells hidden, then the tab whose key
// equals the kind is lit and filled. An unknown kind therefore leaves an empty menu. It also runs
// when the screen opens, so the click sound plays then too.
void Schedule_::TabMenu(const std::string& kind) {
  ClickSound();
  for (ScheduleTabClass& tab : Schedule_Menu) {
    if (tab.ScheduleMenuBtnImage) {
      tab.ScheduleMenuBtnImage->sprite = FromAtlas(&SpriteManager::Btn_Atlas, "Btn1");
      tab.ScheduleMenuBtnImage->color = kTab;
    }
    for (auto& cell : tab.targetTabObjectList)
      if (cell) cell->gameObject().SetActive(false);
  }
  for (ScheduleTabClass& tab : Schedule_Menu) {
    if (tab.ScheduleTypeKorean != kind) continue;
    for (auto& cell : tab.targetTabObjectList) {
      if (!cell) continue;
      cell->gameObject().SetActive(true);
      // Sets the cell up again from its own row, so it reflects the present state and not that of
      // the first distribution.
      cell->Setting(cell->targetSlotInfoData);
    }
    // Three a row from the top of the content, in table order, leaving no gap for hidden cells.
    int shown = 0;
    for (auto& cell : tab.targetTabObjectList) {
      // Activity is checked again after Setting(), and only cells still active take a place. The
      // fifth one shown has shown = 4, so column 1, row 1, at (0, 110).
      if (!cell || !cell->gameObject().activeSelf()) continue;
      cell->transform().SetAnchoredPosition({-340.0f + (shown % 3) * 340.0f, 430.0f - (shown / 3) * 320.0f});
      ++shown;
    }
    if (tab.ScheduleMenuBtnImage) {
      tab.ScheduleMenuBtnImage->sprite = FromAtlas(&SpriteManager::Btn_Atlas, "Btn2");
      tab.ScheduleMenuBtnImage->color = kBar;
    }
  }
}

// With all three periods taken, nothing is stored and Full_Schedule() just shows the start box
// again.
void Schedule_::Schedule(Row row, Level level) {
  if (auto* sound = SoundManager::instance()) sound->SetScheduleSource();
  for (int i = 0; i < 3; ++i) {
    if (ScheduleWeek[i].Week_BoxObject && ScheduleWeek[i].Week_BoxObject->activeSelf()) continue;
    // The arguments are moved inside a loop, which works only because the break follows at once; a
    // second pass would hand over an empty row.
    Fill(i, std::move(row), std::move(level));
    break;
  }
  Full_Schedule();
}

// Unlike a tap, this replaces whatever the box holds. It passes no level, so the box shows no
// price.
void Schedule_::Choose(int index, Row row) {
  if (index < 0 || index >= 3) return;
  Fill(index, std::move(row), nullptr);
  Full_Schedule();
}

// The single place where an activity enters the plan: it writes both arrays and then shows the
// face. A null row changes nothing, so the period stays as it was. Callers guarantee an index of 0
// to 2 and run Full_Schedule() afterwards.
void Schedule_::Fill(int index, Row row, Level level) {
  DataManager* dm = DataManager::instance();
  if (!dm || !row) return;
  DataManager::StartActionClass entry{row, {}};
  dm->WorkScheduleScheduleList[index] = entry;
  dm->WorkScheduleSaveLastScheduleList[index] = std::move(entry);
  std::optional<std::string> price;
  // Free time keeps a level row, so its box shows the "+{0}G" form of the kinds not charged.
  if (level) price = Cell_If::PriceText(row->ScheduleType, level->LEARNING_MONEY.value_or(0));
  if (ScheduleWeek[index].week)
    ScheduleWeek[index].week->CheckSetting(FromAtlas(&SpriteManager::Bg_Atlas, row->BGImg),
                                           Localized(row->ScheduleName), price ? &*price : nullptr, nullptr, index);
  else if (ScheduleWeek[index].Week_BoxObject) ScheduleWeek[index].Week_BoxObject->SetActive(true);
}

// Asks about the whole hierarchy, so a planner under a hidden parent counts as not shown even if
// its own flag is on.
bool Schedule_::IsShown() const { return gameObject().activeInHierarchy(); }

std::string Schedule_::TimeText(long long t, bool withDays, bool withSeconds) const {
  // Splits seconds into parts: 93784 gives 1 day, 2 hours, 3 minutes and 4 seconds.
  const long long days = t / 86400, hours = t / 3600 % 24, minutes = t / 60 % 60, seconds = t % 60;
  // The short form drops the hours and ignores withSeconds, so it suits times under 3600: 125
  // reads as 02 and 05, but 3725 would also read as 02 and 05.
  if (!withDays) return Two(minutes) + minute + Two(seconds) + second;
  std::string s = Two(days) + day + Two(hours) + hour + Two(minutes) + minute;
  if (withSeconds) s += Two(seconds) + second;
  return s;
}

// Brings the screen in line with the boxes and the boost flags. It holds no state of its own and
// may be called at any time, which the plan changes and the ScheduleListener interface rely on.
void Schedule_::Full_Schedule() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  bool full = true;
  for (const scheduleWeekClass& week : ScheduleWeek)
    full = full && week.Week_BoxObject && week.Week_BoxObject->activeSelf();
  if (!full) {
    if (FullScheduleBox) FullScheduleBox->SetActive(false);
    if (Menu) Menu->SetActive(true);
    return;
  }
  if (Menu) Menu->SetActive(false);
  if (FullScheduleBox) FullScheduleBox->SetActive(true);
  if (BootText[2]) BootText[2]->SetText(Localized("30221"));
  auto status = [&](const char* badge, const char* picture, const char* suffix) {
    if (FullScheduleBox_BoostBuyBox) FullScheduleBox_BoostBuyBox->SetActive(false);
    if (FullScheduleBox_BoostStatusBox) FullScheduleBox_BoostStatusBox->SetActive(true);
    if (BoosterStatus_xSpeedImage) BoosterStatus_xSpeedImage->sprite = FromAtlas(&SpriteManager::Btn_Atlas, badge);
    if (BoosterStatus_Image) BoosterStatus_Image->sprite = FromAtlas(&SpriteManager::Icon_Atlas, picture);
    if (BoosterStatus_Text) BoosterStatus_Text->SetText(Localized("65212") + suffix);
    if (BootText[0]) BootText[0]->SetText(Localized("65212"));
  };
  // The flags are tested from strongest to weakest and the first match wins, as in RefreshBoost();
  // keep both in the same order. This branch sets no time text, which the next refresh supplies.
  if (dm->PlayerBuyReversePackage) {
    status("Btn_x3", "space_time_2", " (X5)");
  } else if (dm->_isUseSpeedBuffx3) {
    status("Btn_x3", "space_time_2", " (X5)");
    const long long t = dm->Cash_Ani;
    // From one hour up the form with days, hours and minutes is needed, because the short one
    // would show 3600 as 00 and 00.
    if (BootText[1]) BootText[1]->SetText(t >= 3600 ? TimeText(t, true, false) : TimeText(t, false, true));
  } else if (dm->_isUseSpeedBuffx2) {
    status("Btn_x2", "Play_Speed", " (X3)");
    if (MonthLink* main = MonthLink::Find()) main->useSpeedBuffx2();
    if (BootText[1]) BootText[1]->SetText(TimeText(dm->AD_Ani, false, true));
  } else {
    if (FullScheduleBox_BoostBuyBox) FullScheduleBox_BoostBuyBox->SetActive(true);
    if (FullScheduleBox_BoostStatusBox) FullScheduleBox_BoostStatusBox->SetActive(false);
    if (BoosterStatusImage) BoosterStatusImage->fillAmount = 0;
    if (BootText[1]) BootText[1]->SetText("");
  }
}

// Refreshes before the first wait, so the time is there when the screen opens. The wait runs on
// real time, so a changed game speed does not alter the pace.
pf::Routine Schedule_::RefreshLoop() {
  for (;;) {
    RefreshBoost();
    co_await pf::WaitForSecondsRealtime(1.0);
  }
}

// Updates the time and bar, and goes back to the purchase buttons when a boost has run out. It
// does not bring up the status box; a boost that has just begun needs Full_Schedule() for that.
void Schedule_::RefreshBoost() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto setTime = [&](std::string s) {
    if (BootText[1]) BootText[1]->SetText(std::move(s));
  };
  auto setBar = [&](float v) {
    if (BoosterStatusImage) BoosterStatusImage->fillAmount = v;
  };
  if (dm->PlayerBuyReversePackage) {
    setTime(buyReversePackageMsg);
    setBar(1);
  } else if (dm->_isUseSpeedBuffx3) {
    const long long t = dm->Cash_Ani;
    setTime(t < 3600 ? TimeText(t, false, true) : TimeText(t, true, true));
    const float ft = static_cast<float>(t);
    // The bar is measured against the smallest span that holds the time left. 5400 falls under
    // 21600 and fills a quarter; when it drops to 3600 the scale changes and the bar is full
    // again.
    if (t <= 3600) setBar(ft / 3600.0f);
    else if (t <= 21600) setBar(ft / 21600.0f);
    else if (t <= 86400) setBar(ft / 86400.0f);
  } else if (dm->_isUseSpeedBuffx2) {
    setTime(TimeText(dm->AD_Ani, false, true));
    setBar(static_cast<float>(dm->AD_Ani) / 600.0f);
  } else {
    if (FullScheduleBox_BoostBuyBox) FullScheduleBox_BoostBuyBox->SetActive(true);
    if (FullScheduleBox_BoostStatusBox) FullScheduleBox_BoostStatusBox->SetActive(false);
    setBar(0);
    setTime("");
  }
}

void Schedule_::ScheduleInfoSettingPopup(const std::string& title, const std::string& body) {
  if (!scheduleInfoPopup) return;
  pf::Transform& t = scheduleInfoPopup->transform();
  // Scaled to nothing before activation, so the popup grows from zero and does not flash at full
  // size.
  t.localScale = {0, 0, 0};
  scheduleInfoPopup->SetActive(true);
  pf::tween::Scale(t, 1.0f, 0.15).SetEase(pf::Ease::Linear);
  if (scheduleInfoTitleText) scheduleInfoTitleText->SetText(title);
  if (scheduleInfoSubTitleText) scheduleInfoSubTitleText->SetText(body);
}

void Schedule_::ScheduleInfoClosePopup() {
  if (scheduleInfoPopup) scheduleInfoPopup->SetActive(false);
}

// The button is reachable only through the start box, which appears only with three filled
// periods, so the plan is not checked again. Without the home scene the planner stays open and no
// state is changed.
void Schedule_::StartClick() {
  MonthLink* main = MonthLink::Find();
  if (!main) return;
  ExtensionMethods::_isAction = true;
  gameObject().SetActive(false);
  // The end action is registered before the playback starts, so it is in place whenever the month
  // ends.
  main->RegisterScheduleEndAction();
  main->PlayAnim(0);
}

void Schedule_::Back() {
  ClickSound();
  gameObject().SetActive(false);
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
  // Opening the planner does not close the preview, so one left open here would still be there on
  // the next visit.
  ScheduleInfoClosePopup();
}

// With 999 the planner closes and menu entry 8 opens instead; exactly 1000 is enough to get the
// question.
void Schedule_::BuySchedule() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  if (dm->Cash < 1000) {
    gameObject().SetActive(false);
    if (MenuLink* menu = MenuLink::Find()) menu->Menubtn(8);
    return;
  }
  if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true)) {
    dialog->SetPopup(
        Localized("167"), Localized("21"), Localized("30114"),
        [] {
          // The handler looks the singletons up again and captures nothing, since it runs at some
          // later time when the player answers.
          DataManager* state = DataManager::instance();
          ServerManager* server = ServerManager::Instance();
          // The rubies may have gone while the question was open.
          if (!state || !server || state->Cash < 1000) return;
          server->StartCoroutine(server->PurchaseCash("Speed_Up", "Speed_Up", "S_6Time", "Cash", 2001, nullptr));
        },
        Localized("30115"), [] {}, true, false);
  }
}

void Schedule_::AD() {
  ClickSound();
  if (!ADReady) return;
  ServerManager* server = ServerManager::Instance();
  // Without a server or a registered ad listener the tap has no effect beyond its sound.
  if (RewardedAdListener* ads = server ? server->screens.rewardedAd.Get() : nullptr)
    ads->ShowRewardedVideo("AniSpeed", nullptr);
}
