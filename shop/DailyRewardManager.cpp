/*
 * Builds the attendance popup's calendar tree, sends the attendance request and turns the reply
 * into cells, a days-left text and a result line. Setting calls BeginRequest and then runs the
 * request; a good reply goes to ShowReply, a failed one to Hide. ShowReply stores the parsed days
 * in _dailyRewardClasses, which FillCells and ShowTodayReward then read, so the parsing has to
 * come first. The free popup runs its request as a routine of its own, the paid one as a task that
 * may outlive it.
 */
#include "shop/DailyRewardManager.h"

#include <algorithm>
#include <chrono>
#include <charconv>

#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Korean.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "items/InventoryPopup.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "server/ServerAPIController.h"
#include "server/ServerErrorField.h"
#include "server/ServerManager.h"
#include "shop/ShopScreenSlot.h"

using EM = ExtensionMethods;

namespace {

using namespace window_look;

constexpr pf::Color kTitleBar{0.45f, 0.32f, 0.55f, 1};
constexpr pf::Color kCell{0.93f, 0.88f, 0.80f, 1};
constexpr pf::Color kReceivedCover{0, 0, 0, 0.45f};
constexpr pf::Color kStamp{0.85f, 0.15f, 0.15f, 0.9f};
constexpr float kOutOfSight = -99999;

// Waiting out of sight, a popup stays active so that its routines and tweens run.
void SetX(pf::GameObject& popup, float x) { EM::SetLocalPositionX(popup.transform(), x); }

const OperationFrame kFreeFrame{"DAILY_REWARD",       &ServerAPIController::DAILY_REWARD,
                                FrameStyle::Callback, /*busy=*/true,
                                /*lock=*/false,       std::nullopt,
                                std::nullopt};
// A refused paid attendance answers with a text in "error_result"; it closes silently too.
const OperationFrame kCashFrame{"CASH_DAILY_REWARD",
                                &ServerAPIController::CASH_DAILY_REWARD,
                                FrameStyle::Awaited,
                                /*busy=*/true,
                                /*lock=*/false,
                                std::nullopt,
                                ErrorFieldRule{ServerErrorField::error_result, ErrorTest::NonBlank,
                                               ErrorEffect::Dialog, std::nullopt}};

// The whole text has to be a number that fits an int: "08" gives 8, while "", "1a" and an
// overflowing value give none.
std::optional<int> Digits(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::chrono::sys_days> Date(std::string_view text) {
  // Only the year, month and day at their fixed places are read.
  if (text.size() < 10) return std::nullopt;
  // In "2024-03-15T09:00" these take "2024", "03" and "15". The separators between them are not
  // looked at, so "2024/03/15" reads the same.
  const auto year = Digits(text.substr(0, 4));
  const auto month = Digits(text.substr(5, 2));
  const auto day = Digits(text.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // A date can have three good numbers and still not exist. Without this check 2023-02-30 would
  // convert to 2 March and shift the day count.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date);
}

}  // namespace

// Each popup keeps a reference to its Kind, not a copy, so these have to live as long as the
// program does.
const DailyRewardPopup::Kind DailyRewardManager::kKind{"65309", &kFreeFrame, "DAILY_REWARD", "BASE_DAILY_REWARD",
                                                       "65373"};
const DailyRewardPopup::Kind CashDailyRewardManager::kKind{"65356", &kCashFrame, "CASH_DAILY_REWARD",
                                                           "CASH_BASE_DAILY_REWARD", "65372"};

// ---- Cell_DailyReward ----

pf::GameObject& Cell_DailyReward::Build(pf::GameObject& parent, int index) {
  // Cells fill row by row. Index 0 sits at (-420, 340); index 34, the last of 35, is column 6 of
  // row 4, at (420, -280). The row comes from integer division.
  constexpr int kColumns = 7;
  const float x = -420.0f + 140.0f * static_cast<float>(index % kColumns);
  const float y = 340.0f - 155.0f * static_cast<float>(index / kColumns);
  ui::ButtonNode slot = ui::Button(parent, "Cell" + std::to_string(index), ui::At({x, y}, {130, 145}), kCell,
                                   {30, kInk, true});
  auto& cell = slot.gameObject().AddComponent<Cell_DailyReward>();
  cell.slotData.slotBtn = &slot.button;
  cell.slotData.SlotIcon =
      &ui::Image(slot.gameObject(), "Icon", ui::At({0, 12}, {80, 80}), ui::ImageLook{kLight, nullptr, false});
  cell.slotData.itemText = &slot.label;
  // Later siblings draw over earlier ones, so this lifts the amount above the icon. The received
  // cover and stamp are added afterwards and so lie over the amount too.
  slot.label.transform().SetAsLastSibling();
  slot.label.alignment = pf::TextAnchor::LowerCenter;
  cell.slotData.CheckBG = &ui::Image(slot.gameObject(), "CheckBG", ui::Fill(), ui::ImageLook{kReceivedCover, nullptr, false});
  cell.slotData.Check = &ui::Image(slot.gameObject(), "Check", ui::At({40, 45}, {44, 44}), ui::ImageLook{kStamp, nullptr, false});
  cell.slotData.CheckBG->gameObject().SetActive(false);
  cell.slotData.Check->gameObject().SetActive(false);
  return slot.gameObject();
}

// ---- DailyRewardPopup ----

template <class T>
pf::GameObject& DailyRewardPopup::BuildPopup(pf::GameObject& parent, std::string name) {
  // T is the concrete popup, so its constructor picks the Kind, while the references filled in
  // below belong to the shared base. The tree is the same for both popups.
  pf::GameObject& root = ui::Node(parent, std::move(name), ui::Fill());
  ui::AddImage(root, kDim);
  auto& popup = root.AddComponent<T>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1020, 1320}), kPanel).gameObject();
  ui::Image(panel, "NameBar", ui::At({0, 590}, {1020, 140}), kTitleBar);
  popup.NameBarText = &ui::Label(panel, "NameBarText", ui::At({0, 590}, {900, 100}), {50, kLight, true});
  popup.ResetDayText = &ui::Label(panel, "ResetDayText", ui::At({0, 470}, {900, 60}), {34, kInk});
  pf::GameObject& calendar = ui::Node(panel, "Calendar", ui::At({0, 0}, {1000, 900}));
  // The cells are stored in calendar order, because FillCells puts the i-th sorted day into the
  // i-th cell.
  for (int i = 0; i < kCellCount; ++i) {
    pf::GameObject& cell = Cell_DailyReward::Build(calendar, i);
    popup.CellDailyRewards.emplace_back(cell.GetComponent<Cell_DailyReward>());
  }
  popup.TodayRewardResultText =
      &ui::Label(panel, "TodayRewardResultText", ui::At({0, -440}, {940, 110}), {36, kInk, true});
  ui::ButtonNode ok = ui::Button(panel, "OkBtn", ui::At({0, -570}, {360, 110}), kOrangeButton, {42, kLight, true});
  popup.OkBtnText = &ok.label;
  ui::OnClick(ok.button, &popup, &DailyRewardPopup::OkBtn);
  // Built hidden; BeginRequest is what makes the popup active.
  root.SetActive(false);
  return root;
}

void DailyRewardPopup::Start() {
  if (NameBarText) NameBarText->SetText(Localized(kind_.titleId));
  if (OkBtnText) OkBtnText->SetText(Localized("30114"));
}

void DailyRewardPopup::OkBtn() { Hide(); }

void DailyRewardPopup::Hide() { gameObject().SetActive(false); }

// The busy flag comes with the request's frame, which sets it as the request starts.
void DailyRewardPopup::BeginRequest() {
  // A popup still in view from an earlier reply is moved away again here. It returns to x = 0 in
  // ShowReply, and only when there is a new reward to show.
  EM::setBackGameObject(gameObject(), true);
  SetX(gameObject(), kOutOfSight);
}

// Times of day are ignored: from "2024-02-28T23:59" to "2024-03-01T00:01" is 2 days. The count is
// negative when the second date is the earlier one.
std::optional<long long> DailyRewardPopup::DaysBetween(std::string_view from, std::string_view to) {
  const auto start = Date(from);
  const auto end = Date(to);
  if (!start || !end) return std::nullopt;
  return (*end - *start).count();
}

std::vector<DailyRewardPopup::dailyRewardClass> DailyRewardPopup::Days(const nlohmann::json& days,
                                                                       const nlohmann::json& listBase) {
  std::vector<dailyRewardClass> sorted;
  if (days.is_array()) {
    for (const auto& entry : days) {
      dailyRewardClass day{false, EM::GetInt(entry, "Day"), EM::GetInt(entry, "Gold"), EM::GetInt(entry, "Point"),
                           EM::GetInt(entry, "Ruby"), {}};
      for (const auto& item : EM::GetGSDataList(entry, "Items"))
        day.Items.push_back({EM::GetInt(item, "Id"), EM::GetInt(item, "Count")});
      sorted.push_back(std::move(day));
    }
  }
  // Sorting has to come before the marking below, which goes by position and not by day number.
  // With days 3, 1, 2 and a "listBase" of received, received, not received, days 1 and 2 are
  // marked. Entries that share a day number keep the reply's order.
  std::ranges::stable_sort(sorted, {}, &dailyRewardClass::Day);
  if (listBase.is_array()) {
    // The shorter of the two lists sets the end: surplus "listBase" entries are ignored, and days
    // beyond it stay unmarked.
    for (std::size_t i = 0; i < listBase.size() && i < sorted.size(); ++i)
      if (EM::GetBoolean(listBase[i], "isReceived")) sorted[i]._isReceived = true;
  }
  return sorted;
}

// Amounts of 0 are left out, and the pieces are joined with nothing between them, so any spacing
// has to come from the localized texts. A day with several items names just the first.
std::string DailyRewardPopup::RewardWords(const dailyRewardClass& day) {
  std::string words;
  if (day.Gold != 0) words += CompositeFormat::Format(Localized("65351"), day.Gold);
  if (day.Ruby != 0) words += CompositeFormat::Format(Localized("65352"), day.Ruby);
  if (day.Point != 0) words += CompositeFormat::Format(Localized("65353"), day.Point);
  if (!day.Items.empty()) {
    const itemClass& first = day.Items.front();
    DataManager* dm = DataManager::instance();
    // An item id that is not in the table leaves the name empty, but the dash and the count are
    // still written.
    const auto item = dm ? dm->serverBaseItemClasses.Find(first.Id) : nullptr;
    words += (item ? Localized(item->name) : std::string()) + "-" +
             CompositeFormat::Format(Localized(first.Id == kHoursItemId ? "65354" : "65355"), first.Count);
  }
  return words;
}

void DailyRewardPopup::ShowReply(const nlohmann::json& data, const std::function<void()>& completeAction) {
  // Runs for a reply whose reward was already taken as well, since the early return comes further
  // down.
  if (completeAction) completeAction();
  // A reply without the period object is treated as an empty one, so the dates read as empty
  // texts, the days left are unknown and the list of received days is empty.
  const nlohmann::json period = EM::GetGSData(data, kind_.periodKey) ? *EM::GetGSData(data, kind_.periodKey)
                                                                      : nlohmann::json::object();
  // Both dates come from the server, so the device's clock plays no part in the days left.
  const auto daysLeft = DaysBetween(EM::GetString(period, "lastReceivedDate").value_or(""),
                                    EM::GetString(period, "endDate").value_or(""));
  if (!daysLeft) pf::debuglog::Write(pf::LogLevel::Error, std::string(kind_.periodKey) + ": the period has no dates");
  if (ResetDayText)
    ResetDayText->SetText(daysLeft ? CompositeFormat::Format(Localized(kind_.daysLeftId), *daysLeft) : std::string());
  // The popup is still out of sight here, so hiding it now means the player never sees it. The
  // cells are not touched.
  if (EM::GetBoolean(data, "alreadyTodayReward")) {
    Hide();
    if (TodayRewardResultText) TodayRewardResultText->SetText("");
    return;
  }
  // From here on there is a new reward to show.
  SetX(gameObject(), 0);
  _dailyRewardClasses = Days(EM::GetGSDataList(data, kind_.daysKey), EM::GetGSDataList(period, "listBase"));
  FillCells();
  ShowTodayReward(data);
}

// The cells are reused for each reply, so the stamps and the touch listener of the earlier one are
// taken off before the new day is put in.
void DailyRewardPopup::FillCells() {
  SpriteManager* sprites = SpriteManager::instance();
  // Without the sprite manager or the atlas this gives an empty sprite and the filling goes on.
  auto sprite = [&](const std::shared_ptr<pf::SpriteAtlas>& atlas, std::string_view name) {
    return sprites && atlas ? atlas->GetSprite(name) : pf::SpriteRef{};
  };
  DataManager* dm = DataManager::instance();
  // Days past the last cell are not drawn but stay in _dailyRewardClasses, so ShowTodayReward can
  // still name one of them in the result line.
  if (_dailyRewardClasses.size() > CellDailyRewards.size())
    pf::debuglog::Write(pf::LogLevel::Warning, std::string(kind_.periodKey) + ": more days than cells");
  for (std::size_t i = 0; i < CellDailyRewards.size(); ++i) {
    Cell_DailyReward* cell = CellDailyRewards[i].Get();
    if (!cell) continue;
    // A calendar shorter than the cells leaves the rest empty, not showing an earlier reply.
    cell->gameObject().SetActive(i < _dailyRewardClasses.size());
    if (i >= _dailyRewardClasses.size()) continue;
    const dailyRewardClass& day = _dailyRewardClasses[i];
    Cell_DailyReward::SlotClass& slot = cell->slotData;
    slot.T_Day = day.Day;
    if (slot.CheckBG) slot.CheckBG->gameObject().SetActive(false);
    if (slot.Check) slot.Check->gameObject().SetActive(false);
    // Without this a second reply would leave the old listener in place, and one touch would open
    // an item popup for both.
    if (slot.slotBtn) slot.slotBtn->onClick.RemoveAllListeners();
    // A day with 100 gold and 5 rubies ends up with "Icon_Cash" and "+5".
    auto show = [&](std::string_view icon, int amount) {
      if (slot.SlotIcon) slot.SlotIcon->sprite = sprite(sprites ? sprites->Information_Atlas : nullptr, icon);
      if (slot.itemText) slot.itemText->SetText(CompositeFormat::Format("+{0}", amount));
    };
    // Each one shown replaces the one before: the last kind the day gives wins.
    if (day.Gold != 0) show("Icon_Gold", day.Gold);
    if (day.Point != 0) show("Icon_Point", day.Point);
    if (day.Ruby != 0) show("Icon_Cash", day.Ruby);
    // A known item takes the icon and text over from any currency shown above and makes the cell
    // open the item's popup. With an unknown item the currency, if any, stays.
    if (!day.Items.empty()) {
      const itemClass& first = day.Items.front();
      const auto item = dm ? dm->serverBaseItemClasses.Find(first.Id) : nullptr;
      if (!item) {
        pf::debuglog::Write(pf::LogLevel::Warning, "attendance: no item " + std::to_string(first.Id));
      } else {
        if (slot.slotBtn)
          ui::Listen(slot.slotBtn->onClick, cell, [item] { InventoryPopup::ShowItem(*item); });
        if (slot.SlotIcon) slot.SlotIcon->sprite = sprite(sprites ? sprites->Icon_Atlas : nullptr, item->IconID);
        // A count of 12 reads "12H" for the hours item and "+12" for others.
        if (slot.itemText)
          slot.itemText->SetText(CompositeFormat::Format(first.Id == kHoursItemId ? "{0}H" : "+{0}", first.Count));
      }
    }
    if (day._isReceived) {
      if (slot.CheckBG) slot.CheckBG->gameObject().SetActive(true);
      if (slot.Check) slot.Check->gameObject().SetActive(true);
    }
  }
}

// The reply's common data is passed on before anything can return early, so the refresh does not
// depend on a day being marked. The day to celebrate is then worked out from the marks, not read
// from the reply.
void DailyRewardPopup::ShowTodayReward(const nlohmann::json& data) {
  if (ServerManager* server = ServerManager::Instance()) server->CommonDataRefresh(data);
  const dailyRewardClass* last = nullptr;
  // Today's reward is taken to be the received day with the highest number: with days 1, 2 and 3
  // marked it is 3.
  for (const dailyRewardClass& day : _dailyRewardClasses)
    if (day._isReceived && (!last || day.Day > last->Day)) last = &day;
  if (!last) {
    // A new reward with no received day names nothing.
    pf::debuglog::Write(pf::LogLevel::Error, std::string(kind_.periodKey) + ": no day is marked received");
    if (TodayRewardResultText) TodayRewardResultText->SetText("");
    return;
  }
  // Inactive cells are passed over because they may still hold the T_Day of an earlier, longer
  // calendar.
  for (const auto& cell : CellDailyRewards) {
    if (!cell || !cell->gameObject().activeSelf() || cell->slotData.T_Day != last->Day || !cell->slotData.Check)
      continue;
    pf::Transform& stamp = cell->slotData.Check->transform();
    // A tween left from an earlier showing would pull against the new one. The stamp then drops
    // from four times its size to normal in a quarter of a second.
    pf::tween::KillAll(stamp);
    stamp.localScale = {4, 4, 4};
    pf::tween::Scale(stamp, 1.0f, 0.25);
    break;
  }
  if (!TodayRewardResultText) return;
  pf::Text& line = *TodayRewardResultText;
  pf::tween::KillAll(line.gameObject());
  pf::Color color = line.color;
  color.a = 0;
  line.color = color;
  // The particles are fixed after the formatting, because the right Korean particle depends on the
  // word before it, which is known only once the values are in.
  line.SetText(Korean::ReplaceJosa(CompositeFormat::Format(Localized("65280"), last->Day, RewardWords(*last))));
  // A loop count of -1 repeats without end, so the line keeps pulsing after this method returns.
  // The alpha was set to 0 above so that the pulse starts from invisible.
  pf::tween::Fade(line, 1, 1).SetLoops(-1, pf::LoopType::Yoyo);
}

// ---- the two popups ----

pf::GameObject& DailyRewardManager::Build(pf::GameObject& parent) {
  return BuildPopup<DailyRewardManager>(parent, std::string(kName));
}

// On an error the popup is hidden without calling `completeAction`, so a caller cannot count on it
// to learn that the request has ended.
void DailyRewardManager::Setting(std::function<void()> completeAction) {
  BeginRequest();
  ServerManager* server = ServerManager::Instance();
  pf::HttpRequest request = ServerManager::EmptyRequest(ServerAPIController::DAILY_REWARD());
  request.timeoutSeconds = 30;
  // The routine runs on this popup, which is why the popup has to stay active while it waits. The
  // callbacks hold plain `this`, unlike those of the paid popup's task.
  StartCoroutine(server->RunFramed(
      kFreeFrame, std::move(request),
      [this, completeAction = std::move(completeAction)](const ServerManager::FramedReply& reply) {
        ShowReply(*reply.rsp.data, completeAction);
      },
      [this](ServerManager::FramedOutcome) { Hide(); }));
}

pf::GameObject& CashDailyRewardManager::Build(pf::GameObject& parent) {
  return BuildPopup<CashDailyRewardManager>(parent, std::string(kName));
}

pf::Task<> CashDailyRewardManager::Setting() {
  BeginRequest();
  // Turns empty when the popup is destroyed, so the callbacks below can tell and do nothing.
  pf::Ref<CashDailyRewardManager> self(this);
  ServerManager* server = ServerManager::Instance();
  pf::HttpRequest request = ServerManager::EmptyRequest(ServerAPIController::CASH_DAILY_REWARD());
  request.timeoutSeconds = 30;
  // A task runs on when the popup goes with its scene: each step looks for it first.
  auto running = server->RunFramedAwaited(
      kCashFrame, std::move(request),
      [self](const ServerManager::FramedReply& reply) {
        if (self) self->ShowReply(*reply.rsp.data, nullptr);
      },
      [self](ServerManager::FramedOutcome) {
        if (self) self->Hide();
      });
  // The callbacks do the showing and hiding, so nothing follows this wait. Code added after it
  // would have to check `self` before using the popup.
  co_await running;
}

// This override replaces the shared Start, so that one is called by hand; without it the title and
// the button would get no text.
void CashDailyRewardManager::Start() {
  DailyRewardPopup::Start();
  PutIntoSlot(&ScreenListeners::paidAttendance, *this);
}
