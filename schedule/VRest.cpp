/*
 * Plays one schedule period of free time, rest or travel on a panel that destroys itself at the
 * end. StartSetting passes the first day, types the start text and starts a timer; the timer or
 * the OK button calls PlaySetting, which fixes level and price, pays for a rest or travel and
 * hands over to PlayDays, or to GoldShort when the gold is short. The day routines pass the
 * remaining days, then ShowEndBox and EndText lead to EndSetting, again by timer or button. The
 * timer gives way while `isAlreadyStart` is set.
 */
#include "schedule/VRest.h"

#include <algorithm>

#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "platform/Placeholder.h"
#include "platform/Resources.h"
#include "platform/Skeleton.h"
#include "platform/UiBuild.h"
#include "schedule/HomeSceneLink.h"
#include "schedule/PeriodDays.h"
#include "schedule/ScheduleResult_Cell.h"

namespace {

constexpr pf::Color kPanel{0.86f, 0.93f, 0.96f, 1};
constexpr pf::Color kBox{1, 1, 1, 0.92f};
constexpr pf::Color kInk{0.2f, 0.16f, 0.12f, 1};
constexpr pf::Color kOk{0.36f, 0.62f, 0.38f, 1};


// `atlas` picks which atlas member of the manager to read; a missing manager or atlas gives a null
// sprite.
pf::SpriteRef SpriteOf(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  const auto& set = sprites ? sprites->*atlas : nullptr;
  return set ? set->GetSprite(name) : nullptr;
}

void SetActive(const pf::Ref<pf::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

pf::SkeletonAnimation* Sister() {
  HomeSceneLink* home = HomeSceneLink::Find();
  return home ? home->SisterModel() : nullptr;
}

void Music(SoundManager::BackgroundEnum track) {
  if (SoundManager* sound = SoundManager::instance()) sound->BgmChange(track, 0.05f);
}

void PassDay() {
  if (DataManager* dm = DataManager::instance()) dm->DayUpdate();
  if (HomeSceneLink* home = HomeSceneLink::Find()) home->UpdataDay();
}

// One UTF-8 sequence, the unit the typing shows at a time.
std::size_t NextCharLength(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The lead byte gives the length: a Hangul syllable starts with 0xEA to 0xED and takes 3 bytes.
  // A sequence cut off at the end of the text is limited to the bytes left.
  std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(n, text.size() - at);
}

// A row of the travel pictures: the name, then one picture per age band.
struct TravelRow {
  std::string_view name;
  std::array<std::string_view, 4> pictures;
};
// The first field is compared with ScheduleName. Each picture name is looked up both in
// Vacation_Atlas and in the PlayerTravel record, so a changed spelling has to match both.
constexpr std::array<TravelRow, 4> kTravels{{
    {"43226", {"Flower_garden_11", "Strawberry_Farm_13", "Picnic_15", "Forest_17"}},
    {"43227", {"Bathing_11", "Valley_13", "Beach_15", "Beach_17"}},
    {"43228", {"Reading_11", "Pasture_13", "Halloween_15", "Lantern_Festiva_17"}},
    {"43229", {"Walk_11", "Sleigh_13", "Christmas_15", "Spa_17"}},
}};

// The change rows of a rest period: its level's rows with a non-zero range.
std::vector<ScheduleDay::StatRow> ChangeRows(const DataManager::ScheduleManageData* level) {
  return ScheduleDay::DayRows(level, true);
}

}  // namespace

// Lays out three full-size boxes, of which only the start box is left showing. The OK captions get
// their text later, in StartSetting. The result is the panel, not the component on it.
pf::GameObject& VRest::Build(pf::GameObject& parent) {
  pf::GameObject& panel = ui::Node(parent, "VR_prefab", ui::Fill());
  // Over the room and the sister, whom the period raises over the menu.
  auto& layer = panel.AddComponent<pf::Canvas>();
  layer.overrideSorting = true;
  layer.sortingOrder = kPanelSortingOrder;
  ui::AddImage(panel, kPanel);
  auto& rest = panel.AddComponent<VRest>();
  const ui::TextStyle body{40, kInk, false, pf::TextAnchor::UpperLeft};
  const ui::TextStyle heading{48, kInk, true};
  const ui::TextStyle button{44, pf::Color{1, 1, 1, 1}, true};

  pf::GameObject& start = ui::Node(panel, "StartBox", ui::Fill());
  rest.Box[0] = &start;
  ui::Image(start, "Frame", ui::At({0, -300}, {1000, 700}), kBox);
  rest.Name[0] = &ui::Label(start, "Name", ui::At({0, -20}, {900, 70}), heading);
  rest.Conversation[0] = &ui::Label(start, "Conversation", ui::At({0, -300}, {900, 380}), body);
  ui::ButtonNode startOk = ui::Button(start, "OK", ui::At({0, -560}, {360, 120}), kOk, button);
  rest.Btntxt[0] = &startOk.label;
  ui::OnClick(startOk.button, &rest, &VRest::PlaySetting);

  pf::GameObject& days = ui::Node(panel, "PlayBox", ui::Fill());
  rest.Box[1] = &days;
  rest.Bg = &ui::StandsFor(ui::Image(days, "Bg", ui::At({0, 400}, {1080, 900}), ui::ImageLook{{1, 1, 1, 1}, {}, false}), "Bg");
  const std::array<pf::Vec2, 3> vacation{{{-200, 350}, {0, 300}, {220, 380}}};
  for (int i = 0; i < 3; ++i) {
    pf::GameObject& anchor = ui::Node(days, "Vacation_pos" + std::to_string(i), ui::At(vacation[i], {10, 10}));
    // The middle anchor is 1.2 times as large, and PlayerRest copies this scale to the figure
    // along with the position.
    anchor.transform().localScale = {i == 1 ? 1.2f : 1.0f, i == 1 ? 1.2f : 1.0f, 1};
    rest.Vacation_pos[i] = &anchor;
  }
  const std::array<pf::Vec2, 2> care{{{0, 300}, {150, 250}}};
  for (int i = 0; i < 2; ++i)
    rest.Care_pos[i] = &ui::Node(days, "Care_pos" + std::to_string(i), ui::At(care[i], {10, 10}));
  rest.Char = &ui::Image(days, "Char", ui::At({0, 300}, {420, 420}), ui::ImageLook{{1, 1, 1, 1}, {}, false});
  // Off until free time or a rest shows her: a travel's picture has no figure over it.
  rest.Char->gameObject().SetActive(false);
  rest.Num = &ui::Label(days, "Num", ui::At({-400, 820}, {200, 80}), heading);
  rest.Conversation[1] = &ui::Label(days, "Conversation", ui::At({0, -120}, {960, 180}), body);
  rest.content = &ui::Node(days, "Results", ui::At({0, -560}, {1040, 700}));
  rest.W_Cell = std::string(ScheduleResult_Cell::kPath);

  pf::GameObject& end = ui::Node(panel, "EndBox", ui::Fill());
  rest.Box[2] = &end;
  ui::Image(end, "Frame", ui::At({0, -300}, {1000, 700}), kBox);
  rest.Name[1] = &ui::Label(end, "Name", ui::At({0, -20}, {900, 70}), heading);
  rest.Conversation[2] = &ui::Label(end, "Conversation", ui::At({0, -300}, {900, 380}), body);
  ui::ButtonNode endOk = ui::Button(end, "OK", ui::At({0, -560}, {360, 120}), kOk, button);
  rest.Btntxt[1] = &endOk.label;
  ui::OnClick(endOk.button, &rest, &VRest::EndSetting);

  days.SetActive(false);
  end.SetActive(false);
  return panel;
}

std::string VRest::TravelPicture(std::string_view scheduleName, int age) {
  // Ages up to 12 use picture 0, 13 and 14 picture 1, 15 and 16 picture 2, older ones picture 3.
  // At 14, "43228" gives "Pasture_13".
  const int band = age <= 12 ? 0 : age <= 14 ? 1 : age <= 16 ? 2 : 3;
  for (const auto& row : kTravels)
    if (row.name == scheduleName) return std::string(row.pictures[band]);
  // An unlisted name gives an empty string, which PlaySetting takes as no picture to show or
  // record.
  return {};
}

// The age bands match those of TravelPicture: 12 gives "Rest_Age11_", 13 "Rest_Age13_", 16
// "Rest_Age15_" and 17 "Rest_Age17_". PlayerRest appends the pose number.
std::string VRest::RestPrefix(int age) {
  if (age < 13) return "Rest_Age11_";
  if (age < 15) return "Rest_Age13_";
  if (age <= 16) return "Rest_Age15_";
  return "Rest_Age17_";
}

std::string VRest::Shown(const std::string& text) const {
  DataManager* dm = DataManager::instance();
  std::string out = text;
  const std::string name = dm ? dm->SisterName : std::string();
  // Every "43236" becomes the sister's name. The search goes on behind the inserted name, so a
  // name that holds the same digits is not replaced again and cannot loop for ever.
  for (std::size_t at = out.find("43236"); at != std::string::npos; at = out.find("43236", at + name.size()))
    out.replace(at, 5, name);
  return out;
}

void VRest::CheckTime() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  Time = dm->normalSpeedTime;
  // The x3 speed, by buff or package, wins over x2 when both are active.
  if (dm->_isUseSpeedBuffx3 || dm->PlayerBuyReversePackage) Time = dm->boostX3SpeedTime;
  else if (dm->_isUseSpeedBuffx2) Time = dm->boostX2SpeedTime;
}

int VRest::C_LastDay() const {
  DataManager* dm = DataManager::instance();
  return PeriodDays::DaysOf(Playindex, dm ? dm->Lastday : 30);
}

void VRest::StartSetting(const DataManager::StartActionClass& entry) {
  DataManager* dm = DataManager::instance();
  if (!dm || !entry.BalanceScheduleData) return;
  const auto& row = *entry.BalanceScheduleData;
  for (auto& caption : Btntxt)
    if (caption) caption->SetText(Localized("30114"));
  // This is day one of the period, so the day loops start at 2: a period of 10 days passes one day
  // here and nine later.
  PassDay();
  createDefaultSchedulePrefab();
  if (Name[0]) Name[0]->SetText(dm->SisterName);

  // The level and price are those of the days' start; the start text of a travel already tells
  // whether it can be paid.
  const auto& rows = dm->BalanceScheduleDatas;
  const DataManager::balanceScheduleData* source = &row;
  // The loaded table is preferred to the row held in the schedule entry. When several rows have
  // the name the last is taken, and when none has, the entry's own row stays.
  for (const auto& candidate : rows)
    if (candidate && candidate->ScheduleName == row.ScheduleName) source = candidate.get();
  std::shared_ptr<DataManager::ScheduleManageData> level;
  // The level with the greatest REQUIRE_COUNT not above 0 is taken: of -5, 0 and 10 it is the one
  // with 0. Levels without a count are passed over, and on a tie the first stays.
  for (const auto& l : source->ScheduleManageData)
    if (l && l->REQUIRE_COUNT && *l->REQUIRE_COUNT <= 0 && (!level || *l->REQUIRE_COUNT > *level->REQUIRE_COUNT))
      level = l;
  const int price = level ? ScheduleDay::RestPrice(*dm, level->LEARNING_MONEY.value_or(0)) : 0;

  std::string startText = row.StartContext;
  pf::SkeletonAnimation* sister = Sister();
  if (row.ScheduleType == kTravel) {
    if (sister) {
      sister->SetAnimation(0, "07_surprises_start", false);
      sister->AddAnimation(0, "07_surprises_middle", true);
    }
    Music(SoundManager::BackgroundEnum::Vacation);
    // A cost is a negative price: 200 gold and a price of -300 give -100, so the fail text is
    // shown. Nothing is paid yet.
    if (dm->Gold + price < 0) startText = row.FailContext;
  } else if (row.ScheduleType == kRest) {
    Music(SoundManager::BackgroundEnum::Care);
  } else if (row.ScheduleType == kFreeTime) {
    if (sister) sister->SetAnimation(0, "02_affirm", true);
    Music(SoundManager::BackgroundEnum::FreeTime);
  }
  // Typing and timer run side by side, so the days may start before a long text is complete.
  StartCoroutine(AnimText(Conversation[0], Shown(startText)));
  // Must come before AutoStart, whose first wait is `Time`.
  CheckTime();
  StartCoroutine(AutoStart(NowScheduleStatus::Start));
}

pf::Routine VRest::AutoStart(NowScheduleStatus status) {
  if (isAlreadyStart) co_return;
  co_await pf::WaitForSecondsRealtime(Time);
  co_await pf::WaitForSecondsRealtime(2);
  // Checked again because the OK button may have started the period during the waits.
  if (isAlreadyStart) co_return;
  if (status == NowScheduleStatus::Start) PlaySetting();
  else EndSetting();
}

void VRest::PlaySetting() {
  // The button and the timer both come here; when BeginPeriod refuses, nothing is paid and no days
  // are started.
  if (!PeriodDays::BeginPeriod(isAlreadyStart, Playindex)) return;
  DataManager* dm = DataManager::instance();
  const auto row = dm->WorkScheduleScheduleList[Playindex].BalanceScheduleData;
  if (!row) return;
  const DataManager::balanceScheduleData* source = row.get();
  for (const auto& candidate : dm->BalanceScheduleDatas)
    if (candidate && candidate->ScheduleName == row->ScheduleName) source = candidate.get();
  // Chosen again by the rule of StartSetting and kept in a member, since the day routines read the
  // level after this method has returned.
  level_.reset();
  for (const auto& l : source->ScheduleManageData)
    if (l && l->REQUIRE_COUNT && *l->REQUIRE_COUNT <= 0 && (!level_ || *l->REQUIRE_COUNT > *level_->REQUIRE_COUNT))
      level_ = l;
  price_ = level_ ? ScheduleDay::RestPrice(*dm, level_->LEARNING_MONEY.value_or(0)) : 0;
  for (auto& cell : createEffectPrefab)
    if (cell) cell->gameObject().SetActive(false);

  auto showDays = [&](std::string_view background) {
    SetActive(Box[0], false);
    SetActive(Box[1], true);
    if (Bg) Bg->sprite = SpriteOf(&SpriteManager::Bg_Atlas, background);
  };
  const std::string& kind = row->ScheduleType;
  if (kind == kFreeTime) {
    showDays("Rest_BG");
    if (Char) Char->gameObject().SetActive(true);
  } else if (kind == kRest || kind == kTravel) {
    // Tested just before the payment: with a price of -300, 300 gold is enough, while 299 leads to
    // GoldShort, which takes nothing.
    if (dm->Gold + price_ < 0) {
      StartCoroutine(GoldShort(row));
      return;
    }
    dm->AddGold(price_);
    if (kind == kRest) {
      showDays("Care_BG");
      if (Char) {
        Char->gameObject().SetActive(true);
        Char->sprite = SpriteOf(&SpriteManager::Rest_Atlas, "SD_Care1");
        if (Care_pos[0]) Char->transform().localPosition = Care_pos[0]->transform().localPosition;
      }
    } else {
      SetActive(Box[0], false);
      SetActive(Box[1], true);
      const std::string picture = TravelPicture(row->ScheduleName, dm->Age);
      if (!picture.empty()) {
        if (Bg) Bg->sprite = SpriteOf(&SpriteManager::Vacation_Atlas, picture);
        if (bool* seen = dm->PlayerTravel->Find(picture)) *seen = true;
      }
    }
  } else {
    return;
  }
  StartCoroutine(PlayDays(row));
}

pf::Routine VRest::PlayDays(std::shared_ptr<DataManager::balanceScheduleData> row) {
  // The success text is typed to its end before the day routine is created, so no day passes
  // during the typing.
  pf::Routine typing = AnimText(Conversation[1], Shown(row->SuccessContext));
  co_await std::move(typing);
  // The last case needs no test, as PlaySetting lets only these three types through.
  pf::Routine days = row->ScheduleType == kFreeTime ? PlayerRest(row, Time)
                     : row->ScheduleType == kRest  ? PlayerCare(row, Time)
                                                   : PlayTravel(row, Time);
  co_await std::move(days);
}

pf::Routine VRest::GoldShort(std::shared_ptr<DataManager::balanceScheduleData> row) {
  SetActive(Box[0], false);
  const int days = C_LastDay();
  // The remaining days pass at once, with no statistic drawn and no result shown; day one has
  // already passed in StartSetting.
  for (int day = 2; day <= days; ++day) PassDay();
  SetActive(Box[2], true);
  DataManager* dm = DataManager::instance();
  if (Name[1]) Name[1]->SetText(dm ? dm->SisterName : std::string());
  if (pf::SkeletonAnimation* sister = Sister()) {
    sister->SetAnimation(0, "10_gloomy_middle", false);
    sister->AddAnimation(0, "01_idle", true);
  }
  // No automatic end: only the end box's OK closes the period.
  pf::Routine typing = AnimText(Conversation[2], Shown(row->NotGoldContext));
  co_await std::move(typing);
}

void VRest::OneDay(const std::vector<ScheduleDay::StatRow>& rows, bool applyChanges) {
  ++PlayCount;
  if (Num) Num->SetText(std::to_string(PlayCount));
  if (applyChanges) effectScheduleResultPopup(UpgradeStatClass(rows));
  PassDay();
}

pf::Routine VRest::PlayerRest(std::shared_ptr<DataManager::balanceScheduleData>, float time) {
  const auto rows = ChangeRows(level_.get());
  DataManager* dm = DataManager::instance();
  const std::string prefix = RestPrefix(dm ? dm->Age : 10);
  auto place = [this](int anchor) {
    if (Char && Vacation_pos[anchor]) {
      Char->transform().localPosition = Vacation_pos[anchor]->transform().localPosition;
      Char->transform().localScale = Vacation_pos[anchor]->transform().localScale;
    }
  };
  if (Char) Char->sprite = SpriteOf(&SpriteManager::Rest_Atlas, prefix + "1");
  place(0);
  // These are day one's changes; StartSetting passed that day without drawing. With 10 days the
  // rows are drawn ten times in all, once here and nine times in the loop.
  effectScheduleResultPopup(UpgradeStatClass(rows));
  pf::Random& random = pf::Engine::Current().random();
  for (int day = 2; day <= C_LastDay(); ++day) {
    // Pose and place are drawn independently, so a day may repeat the picture or place of the day
    // before.
    const int pose = random.RangeInclusive(1, 3);
    const int anchor = random.RangeInclusive(0, 2);
    if (Char) Char->sprite = SpriteOf(&SpriteManager::Rest_Atlas, prefix + std::to_string(pose));
    place(anchor);
    OneDay(rows, true);
    // Free time follows the game's time scale.
    co_await pf::WaitForSeconds(time);
  }
  ShowEndBox();
  if (pf::SkeletonAnimation* sister = Sister()) {
    sister->SetAnimation(0, "02_affirm", false);
    sister->AddAnimation(0, "01_idle", true);
  }
  pf::Routine closing = EndText();
  co_await std::move(closing);
}

pf::Routine VRest::PlayerCare(std::shared_ptr<DataManager::balanceScheduleData>, float time) {
  const auto rows = ChangeRows(level_.get());
  effectScheduleResultPopup(UpgradeStatClass(rows));
  pf::Random& random = pf::Engine::Current().random();
  for (int day = 2; day <= C_LastDay(); ++day) {
    const int d = random.RangeInclusive(0, 2);
    if (Char) {
      Char->sprite = SpriteOf(&SpriteManager::Rest_Atlas, d == 0 ? "SD_Care1" : d == 1 ? "SD_Care2" : "SD_Care3");
      // The third picture belongs to the second place and the other two share the first: d = 2
      // shows SD_Care3 at `Care_pos[1]`.
      const auto& anchor = Care_pos[d == 2 ? 1 : 0];
      if (anchor) Char->transform().localPosition = anchor->transform().localPosition;
    }
    OneDay(rows, true);
    co_await pf::WaitForSecondsRealtime(time);
  }
  ShowEndBox();
  pf::Routine closing = EndText();
  co_await std::move(closing);
}

pf::Routine VRest::PlayTravel(std::shared_ptr<DataManager::balanceScheduleData>, float time) {
  const auto rows = ChangeRows(level_.get());
  // Nothing is drawn before this loop, so a travel of 10 days applies its rows nine times.
  for (int day = 2; day <= C_LastDay(); ++day) {
    OneDay(rows, true);
    co_await pf::WaitForSecondsRealtime(time);
  }
  ShowEndBox();
  if (pf::SkeletonAnimation* sister = Sister()) {
    sister->SetAnimation(0, "07_surprises_end", false);
    sister->AddAnimation(0, "01_idle", true);
  }
  pf::Routine closing = EndText();
  co_await std::move(closing);
}

void VRest::ShowEndBox() {
  // Must be cleared before EndText starts its timer: AutoStart returns at once while the flag is
  // set, and the end box would then wait for the button.
  isAlreadyStart = false;
  SetActive(Box[1], false);
  SetActive(Box[2], true);
  DataManager* dm = DataManager::instance();
  if (Name[1]) Name[1]->SetText(dm ? dm->SisterName : std::string());
}

pf::Routine VRest::EndText() {
  DataManager* dm = DataManager::instance();
  MonthLink* main = MonthLink::Find();
  std::string text;
  // The schedule list is read only for a Playindex of 0 to 2. Otherwise the text stays empty,
  // while the end timer still starts.
  if (dm && main && Playindex >= 0 && Playindex < 3) {
    if (const auto& row = dm->WorkScheduleScheduleList[Playindex].BalanceScheduleData) {
      // A travel's closing words are shown as stored.
      text = row->ScheduleType == kTravel ? row->SuccessAfterContext : Shown(row->SuccessAfterContext);
    }
  }
  // The timer starts with the typing, so a long text may still be typing when it closes.
  StartCoroutine(AutoStart(NowScheduleStatus::End));
  pf::Routine typing = AnimText(Conversation[2], text);
  co_await std::move(typing);
}

pf::Routine VRest::AnimText(pf::Ref<pf::Text> target, std::string text) {
  if (!target) co_return;
  target->SetText({});
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    // `at` counts bytes but moves by whole sequences, so a Hangul syllable appears in one step and
    // not as broken bytes.
    const std::size_t n = NextCharLength(text, at);
    shown.append(text, at, n);
    at += n;
    // The label may have been destroyed during the last wait.
    if (!target) co_return;
    target->SetText(shown);
    if (SoundManager* sound = SoundManager::instance()) sound->SetTextSource();
    co_await pf::WaitForSecondsRealtime(textEffect);
  }
}

void VRest::textChange(pf::Text* target, const std::string& text) {
  if (target) StartCoroutine(AnimText(target, text));
}

ScheduleDay::StatChanges VRest::UpgradeStatClass(const std::vector<ScheduleDay::StatRow>& rows) {
  DataManager* dm = DataManager::instance();
  if (!dm) return {};
  return ScheduleDay::UpgradeStatClass(*dm, rows, {}, pf::Engine::Current().random());
}

void VRest::effectScheduleResultPopup(const ScheduleDay::StatChanges& changes) {
  for (auto& cell : createEffectPrefab)
    if (cell) cell->gameObject().SetActive(false);
  int shown = 0;
  for (const auto& [name, value] : changes) {
    auto it =
        std::ranges::find_if(createEffectPrefab, [&](const auto& c) { return c && c->gameObject().name == name; });
    // A change without a cell of its name is skipped and takes up no place.
    if (it == createEffectPrefab.end()) continue;
    ScheduleResult_Cell& cell = **it;
    cell.gameObject().SetActive(true);
    // Two columns are filled from left to right, with rows 95 apart: the cells go to (-262, 300),
    // (262, 300), (-262, 205) and so on.
    cell.transform().localPosition = {(shown % 2 == 0) ? -262.0f : 262.0f,
                                      300.0f - 95.0f * static_cast<float>(shown / 2), 0};
    ++shown;
    cell.SetValue(name, Localized(name), value, Time, ScheduleResult_Cell::_statEnum::Normal);
  }
}

void VRest::createDefaultSchedulePrefab() {
  // The cells are made once and reused; the popup only hides, moves and refills them.
  if (!content || !createEffectPrefab.empty()) return;
  pf::Resources& resources = pf::Engine::Current().resources();
  // Each cell is created with its statistic's name, by which effectScheduleResultPopup finds it.
  for (std::string_view name : DataManager::PlayerStatClass::Names()) {
    pf::ConstructionScope scope;
    auto* cell = resources.Instantiate<ScheduleResult_Cell>(W_Cell, *content, name);
    if (!cell) return;
    if (cell->STAT_TITLE_TEXT) cell->STAT_TITLE_TEXT->SetText(std::string(name));
    createEffectPrefab.push_back(cell);
  }
}

void VRest::EndSetting() {
  MonthLink* main = PeriodDays::EndingMonth(isAlreadyStart);
  // Without a month from EndingMonth the period does not end now, and the panel stays as it is.
  if (!main) return;
  if (HomeSceneLink* home = HomeSceneLink::Find()) home->SetSisterSortingOrder(0);
  PeriodDays::PassPeriod(*main, Playindex);
  // Destroyed last, because PassPeriod above still uses Playindex.
  gameObject().Destroy();
}
