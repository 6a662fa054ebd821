/*
 * Runs a learning or work period as a chain of timed steps on one panel. LearnSetting fills the
 * start box and types its text. When the typing ends, AutoStart waits and calls PlaySetting,
 * unless the box's button got there first. PlayAnimation then computes a fresh PeriodState and
 * queues DayStep once per day, followed by EndStep, which types the closing words and arms
 * EndSetting in the same way. The steps share period_, Playindex and isAlreadyStart, the flag that
 * keeps the button and the timer from both starting the days.
 */
#include "schedule/LWprefab.h"

#include <algorithm>

#include "core/AutoHideItemPopUp.h"
#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "platform/Placeholder.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "platform/UiBuild.h"
#include "schedule/HomeSceneLink.h"
#include "schedule/PeriodDays.h"
#include "schedule/ScheduleResult_Cell.h"
#include "server/ServerManager.h"

namespace {

constexpr pf::Color kPanel{0.96f, 0.93f, 0.86f, 1};
constexpr pf::Color kBox{1, 1, 1, 0.92f};
constexpr pf::Color kInk{0.2f, 0.16f, 0.12f, 1};
constexpr pf::Color kOk{0.36f, 0.62f, 0.38f, 1};
// Also bounds the icon index in DayStep: an icon rolled for position 4 or higher has no widget and
// is skipped.
constexpr int kRelicIcons = 4;


// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty, since an empty pattern matches at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The pointer to member lets a caller name an atlas without touching the SpriteManager instance,
// which may be absent. Without the manager or the atlas the result is null, and callers assign
// that as the sprite. Because the other branch is nullptr, `set` is a copy of the shared pointer
// and keeps the atlas alive during the lookup.
pf::SpriteRef SpriteOf(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  const auto& set = sprites ? sprites->*atlas : nullptr;
  return set ? set->GetSprite(name) : nullptr;
}

void SetActive(const pf::Ref<pf::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}
// For graphics, the owning node is switched rather than the component. A Ref to a GameObject fits
// both overloads, and C++ then prefers the one that is not a template.
template <class G>
void SetActive(const pf::Ref<G>& graphic, bool on) {
  if (graphic) graphic->gameObject().SetActive(on);
}

// The image has alpha 0, so the box fills the panel while the panel's own colour still shows
// through.
pf::GameObject& BoxNode(pf::GameObject& panel, const char* name) {
  pf::GameObject& box = ui::Node(panel, name, ui::Fill());
  ui::AddImage(box, pf::Color{0, 0, 0, 0});
  return box;
}

}  // namespace

// The node is hidden only after its widgets exist. LearnSetting does not show it again, so whoever
// plays a period has to activate the panel.
LWprefab& LWprefab::Build(pf::GameObject& parent) {
  pf::GameObject& panel = ui::Node(parent, std::string(kObjectName), ui::Fill());
  auto& lw = panel.AddComponent<LWprefab>();
  lw.BuildWidgets();
  panel.SetActive(false);
  return lw;
}

// Both Build and Awake call this, in whichever order the engine runs them. Box[0] is the mark that
// the work is done, so the second call returns without making duplicate widgets.
void LWprefab::BuildWidgets() {
  if (Box[0]) return;
  pf::GameObject& panel = gameObject();
  if (!panel.GetComponent<pf::Image>()) ui::AddImage(panel, kPanel);
  LWprefab& lw = *this;
  const ui::TextStyle body{40, kInk, false, pf::TextAnchor::UpperLeft};
  const ui::TextStyle heading{48, kInk, true};
  const ui::TextStyle button{44, pf::Color{1, 1, 1, 1}, true};
  // The portrait and the item are pictures; a period whose row names none shows the placeholder.
  const ui::ImageLook kPicture{{1, 1, 1, 1}, {}, false};

  // Start box: the teacher or employer and the period's opening words.
  pf::GameObject& start = BoxNode(panel, "StartBox");
  lw.Box[0] = &start;
  ui::Image(start, "Frame", ui::At({0, -300}, {1000, 700}), kBox);
  lw.title = &ui::Label(start, "Title", ui::At({0, 700}, {900, 90}), {60, kInk, true});
  lw.Npc[0] = &ui::StandsFor(ui::Image(start, "Npc", ui::At({0, 300}, {600, 600}), kPicture), "Npc");
  lw.Name[0] = &ui::Label(start, "Name", ui::At({0, -20}, {900, 70}), heading);
  lw.Conversation[0] = &ui::Label(start, "Conversation", ui::At({0, -300}, {900, 380}), body);
  ui::ButtonNode startOk = ui::Button(start, "OK", ui::At({0, -560}, {360, 120}), kOk, button);
  lw.btntxt[0] = &startOk.label;
  ui::OnClick(startOk.button, &lw, &LWprefab::PlaySetting);

  // Play box: the figure, the day's words, gold, stamp and result rows.
  pf::GameObject& days = BoxNode(panel, "PlayBox");
  lw.Box[1] = &days;
  lw.Name[1] = &ui::Label(days, "DayTitle", ui::At({0, 820}, {1000, 80}), heading);
  pf::GameObject& figure = ui::Node(days, "Figure", ui::At({0, 420}, {700, 700}));
  lw.play = &figure.AddComponent<pf::SkeletonAnimation>();
  lw.gold = &ui::Label(days, "Gold", ui::At({300, 120}, {360, 80}), {56, pf::Color{0.85f, 0.62f, 0.05f, 1}, true});
  lw.x2 = &ui::Label(days, "x2", ui::At({-420, 820}, {120, 70}), heading, "x2").gameObject();
  lw.x3 = &ui::Label(days, "x3", ui::At({-420, 820}, {120, 70}), heading, "x3").gameObject();
  lw.Conversation[1] = &ui::Label(days, "Conversation", ui::At({0, 0}, {960, 180}),
                                  ui::TextStyle{40, kInk, false, pf::TextAnchor::UpperLeft});
  pf::GameObject& rows = ui::Node(days, "Results", ui::At({0, -500}, {1040, 780}));
  lw.resultContent = &rows;
  // createDefaultSchedulePrefab instantiates the result rows from this path under resultContent,
  // so both must be set before the first LearnSetting.
  lw.W_Cell = std::string(ScheduleResult_Cell::kPath);
  for (int i = 0; i < kRelicIcons; ++i) {
    // The icons stand in a row 110 apart: x is -420, -310, -200 and -90 for i from 0 to 3.
    pf::Image& icon = ui::Image(days, "Relic" + std::to_string(i), ui::At({-420.0f + 110.0f * i, 120}, {96, 96}),
                                ui::ImageLook{{1, 1, 1, 1}, {}, false});
    lw.specialItemIcon.push_back(&icon);
  }
  lw.resultBg = &ui::Image(days, "ResultBg", ui::At({0, 420}, {1080, 760}), ui::ImageLook{{0, 0, 0, 0.5f}, {}, false})
                     .gameObject();
  lw.result = &ui::Image(days, "Stamp", ui::At({0, 420}, {420, 200}), ui::ImageLook{{1, 1, 1, 1}, {}, false});
  lw.resultSD = &ui::Image(days, "FailFigure", ui::At({260, 300}, {240, 240}), ui::ImageLook{{1, 1, 1, 1}, {}, false});

  // End box: the closing words and, after a good period, the mixed item.
  pf::GameObject& end = BoxNode(panel, "EndBox");
  lw.Box[2] = &end;
  ui::Image(end, "Frame", ui::At({0, -300}, {1000, 700}), kBox);
  lw.Npc[1] = &ui::StandsFor(ui::Image(end, "Npc", ui::At({0, 300}, {600, 600}), kPicture), "Npc");
  lw.Name[2] = &ui::Label(end, "Name", ui::At({0, -20}, {900, 70}), heading);
  lw.Conversation[2] = &ui::Label(end, "Conversation", ui::At({0, -300}, {900, 380}), body);
  pf::GameObject& badge = ui::Image(end, "Item", ui::At({380, 300}, {160, 160}), kBox).gameObject();
  lw.Itemobj = &badge;
  lw.Item = &ui::StandsFor(ui::Image(badge, "Icon", ui::At({0, 0}, {140, 140}), kPicture), "Item");
  ui::ButtonNode endOk = ui::Button(end, "OK", ui::At({0, -560}, {360, 120}), kOk, button);
  lw.btntxt[1] = &endOk.label;
  ui::OnClick(endOk.button, &lw, &LWprefab::EndSetting);

  pf::SkeletonDataRegistry& skeletons = pf::Engine::Current().skeletons();
  // The lookup needs the names that RegisterSkeletons adds, so registration has to come first. A
  // figure that is not found leaves its slot empty, and LearnSetting then keeps the figure it
  // already has.
  for (int i = 0; i < 4; ++i) lw.schedule[i] = skeletons.Find("schedule_" + std::to_string(i + 1));
  for (auto& box : lw.Box) box->SetActive(false);
  badge.SetActive(false);
  if (!play->skeletonDataAsset && schedule[0]) {
    play->skeletonDataAsset = schedule[0];
    play->Initialize(true);
  }
}

void LWprefab::RegisterSkeletons(pf::Engine& engine) {
  // Placeholders until the art exists: every figure knows the day animations of the periods
  // this panel plays (the events' rows name the rest poses).
  for (int i = 1; i <= 4; ++i) {
    // The names run from "schedule_1" to "schedule_4" and must stay the same as those built in
    // BuildWidgets and compared in LearnSetting.
    pf::SkeletonData data;
    data.name = "schedule_" + std::to_string(i);
    data.animations = {{"learn_success", 1}, {"learn_fail", 1}, {"work_success", 1},
                       {"work_fail", 1},     {"rest_success", 1}, {"rest_fail", 1}};
    engine.skeletons().Add(std::move(data));
  }
}

void LWprefab::Awake() {
  // The home scene may give a bare node: the panel then builds its own widgets on it.
  BuildWidgets();
}

void LWprefab::OnDisable() {
  // Hiding ends the period's tweens too, so an overtaken typing cannot start the next box.
  for (const auto& text : Conversation)
    if (text) pf::tween::KillAll(text->gameObject());
}

// Puts the sister's name in place of the marker in the row's NpcName. Without a DataManager the
// marker is simply removed.
std::string LWprefab::NpcNameText(const DataManager::balanceScheduleData& row) const {
  DataManager* dm = DataManager::instance();
  return ReplaceAll(row.NpcName, "[동생 이름]", dm ? dm->SisterName : std::string());
}

void LWprefab::ShowNpc(pf::Image* image, const DataManager::balanceScheduleData& row) {
  if (!image) return;
  std::string name = row.NpcImg;
  // This one schedule ignores the row's picture and picks one by age, testing the limits in rising
  // order. Age 14 fails the test for under 13 and passes the one for under 15, giving
  // "housework_girl13"; 17 and above take the last name. Without a DataManager the age counts as 0
  // and the youngest picture is used.
  if (row.ScheduleName == "30077") {
    const int age = DataManager::instance() ? DataManager::instance()->Age : 0;
    name = age < 13   ? "housework_girl11"
           : age < 15 ? "housework_girl13"
           : age < 17 ? "housework_girl15"
                      : "housework_girl17";
  }
  image->sprite = SpriteOf(&SpriteManager::NPC_Atlas, name);
}

// A typing still running on the field is ended first, otherwise two tweens would write to the same
// text. The field is emptied so that the last day's words do not stay until the new ones begin.
void LWprefab::AnimationContextText(pf::Text* field, const std::string& text) {
  if (!field) return;
  pf::tween::KillAll(field->gameObject());
  field->SetText({});
  pf::tween::TypeText(*field, text, scheduleTime).SetEase(pf::Ease::Linear);
}

// Types the text and starts the AutoStart timer only once the typing has completed. Without a
// field there is no tween to complete, so the timer starts at once and the period still moves on.
void LWprefab::TypeThenAutoStart(pf::Text* field, const std::string& text, NowScheduleStatus status) {
  if (!field) {
    StartCoroutine(AutoStart(status));
    return;
  }
  pf::tween::KillAll(field->gameObject());
  field->SetText({});
  pf::Ref<LWprefab> self(this);
  pf::tween::TypeText(*field, text, scheduleTime).SetEase(pf::Ease::Linear).OnComplete([self, status] {
    // The tween can outlast the panel or complete while it is hidden, so both cases are checked
    // before a coroutine is started on it.
    if (self && self->gameObject().activeInHierarchy()) self->StartCoroutine(self->AutoStart(status));
  });
}

// Prepares a period without starting its days. An entry without balance data is ignored, and
// nothing is changed or shown for it.
void LWprefab::LearnSetting(const DataManager::StartActionClass& entry, int) {
  DataManager* dm = DataManager::instance();
  if (!dm || !entry.BalanceScheduleData) return;
  const auto& row = *entry.BalanceScheduleData;
  // The rows are made once and reused by later periods; an empty map means they have not been made
  // yet.
  if (createEffectPrefab.empty()) createDefaultSchedulePrefab();
  if (SoundManager* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::Work, 0.05f);
  // This is the period's first day, which is why DayStep skips its own DayUpdate on the first
  // call. The date passes before UpdataDay so that the header shows the new day.
  dm->DayUpdate();
  if (HomeSceneLink* home = HomeSceneLink::Find()) home->UpdataDay();
  SetActive(Box[2], false);
  SetActive(Box[1], false);
  SetActive(Box[0], true);
  if (title) title->SetText(Localized(row.ScheduleName));
  ShowNpc(Npc[0].Get(), row);
  if (Name[0]) Name[0]->SetText(NpcNameText(row));
  // The typing uses scheduleTime as the previous period left it, or the default of 3, because the
  // speed is chosen only later in PlayAnimation.
  TypeThenAutoStart(Conversation[0].Get(), row.StartContext, NowScheduleStatus::Start);
  if (btntxt[0]) btntxt[0]->SetText(Localized("30114"));
  // The figure is chosen before the animation, so the track is set on the right skeleton. A time
  // scale of 0 holds it still while the start box is shown; PlayFigure gives it its speed on the
  // first day.
  if (play) {
    const std::string& data = row.ScheduleSkeletonData;
    for (int i = 0; i < 4; ++i) {
      if (data == "schedule_" + std::to_string(i + 1) && schedule[i]) {
        play->skeletonDataAsset = schedule[i];
        play->Initialize(true);
      }
    }
    if (auto first = play->SetAnimation(0, row.ScheduleSuccessAnimationName, false)) first->timeScale = 0;
  }
}

// The flag is tested on both sides of the wait: before, to skip a timer that is no longer needed,
// and after, because the box's button may have been pressed during the two seconds. EndStep clears
// the flag, so the end box's timer passes the same tests.
pf::Routine LWprefab::AutoStart(NowScheduleStatus status) {
  if (isAlreadyStart) co_return;
  co_await pf::WaitForSecondsRealtime(2);
  if (isAlreadyStart) co_return;
  if (status == NowScheduleStatus::End) EndSetting();
  else PlaySetting();
}

// Reached from the start box's button and from AutoStart. BeginPeriod decides whether the days may
// start, and a refusal leaves the panel as it is.
void LWprefab::PlaySetting() {
  if (!PeriodDays::BeginPeriod(isAlreadyStart, Playindex)) return;
  DataManager* dm = DataManager::instance();
  // Taken as a copy, so the period keeps its data even if the list's entry is emptied later.
  const DataManager::StartActionClass entry = dm->WorkScheduleScheduleList[Playindex];
  const std::string kind = entry.BalanceScheduleData ? entry.BalanceScheduleData->ScheduleType : std::string();
  if (ScheduleDay::IsPaidKind(kind) || kind == ScheduleDay::kWork) {
    SetActive(Box[0], false);
    SetActive(Box[1], true);
    PlayAnimation(entry, false);
  }
  SetActive(x2, dm->_isUseSpeedBuffx2);
  SetActive(x3, dm->_isUseSpeedBuffx3 || dm->PlayerBuyReversePackage);
}

int LWprefab::C_LastDay() const {
  DataManager* dm = DataManager::instance();
  return PeriodDays::DaysOf(Playindex, dm ? dm->Lastday : 30);
}

// Sets up a period and queues its days. With ignoreAdReward the check of the whole cost is
// skipped, so the period runs even when the gold does not cover it and DayStep fails the days that
// cannot be paid.
void LWprefab::PlayAnimation(const DataManager::StartActionClass& entry, bool ignoreAdReward) {
  DataManager* dm = DataManager::instance();
  if (!dm || !entry.BalanceScheduleData) return;
  pf::Random& random = pf::Engine::Current().random();
  const auto& row = *entry.BalanceScheduleData;
  // Each call makes a new state, including the calls that come back from the money dialog, so
  // counters start at 0 and the rolls below are made again. Callbacks that hold the old state keep
  // it alive on their own.
  period_ = std::make_shared<PeriodState>();
  PeriodState& p = *period_;
  p.scheduleList = entry;
  SetActive(resultBg, false);
  SetActive(result, false);
  p.days = C_LastDay();

  if (dm->_developUseBuff) {
    scheduleTime = 999;
  } else if (dm->_isUseSpeedBuffx3 || dm->PlayerBuyReversePackage) {
    scheduleTime = dm->boostX3SpeedTime;
    spinTime = 4;
  } else if (dm->_isUseSpeedBuffx2) {
    scheduleTime = dm->boostX2SpeedTime;
    spinTime = 3;
  } else {
    scheduleTime = dm->normalSpeedTime;
    spinTime = 2;
  }

  p.scheduleEnglishName = row.ScheduleEnglishName;
  p.ScheduleNameLocalizing = Localized(row.ScheduleName);
  // The level's row is looked up with this count, so the count must be read first.
  p.nowScheduleStartCount = ScheduleDay::LevelCounter(*dm, row);
  p.lastScheduleManageData = ScheduleDay::LevelRow(*dm, row, p.nowScheduleStartCount);
  p.scheduleItem = row.MixItemid;
  p.scheduleItemCount = row.MixItemCount;
  // Rolled here once for the whole period. The item is handed over in EndStep, and only after a
  // good period, while the two gold bonuses are added to the amount of every day that is paid.
  p.isGetItem = ScheduleDay::Itempercentage(row, random);
  p.bonusSpecialItemGoldAdd = ScheduleDay::SpecialGoldItemCheck(*dm, row, random);
  p.bonusFurnitureGoldAdd = ScheduleDay::GroupGoldItemCheck(*dm, row);
  // A row without a level (broken balance data) plays as a free period without changes.
  const int money = p.lastScheduleManageData ? p.lastScheduleManageData->LEARNING_MONEY.value_or(0) : 0;
  p.requireLearningMoney = ScheduleDay::DayMoney(*dm, row.ScheduleType, money);

  if (!ignoreAdReward) {
    // A charge is a negative amount. At -200 a day for 10 days weekGold is -2000; with 1500 gold
    // the sum is -500, below 0, so the player is asked before any day runs. Exactly 2000 gold
    // gives 0 and is enough.
    p.weekGold = p.requireLearningMoney * p.days;
    if (ScheduleDay::IsPaidKind(row.ScheduleType) && dm->Gold + p.weekGold < 0) {
      AskForMoney();
      return;
    }
  }
  days_ = pf::Chain(*this).Repeat(p.days, [this] { return DayStep(); }).Then([this] { EndStep(); }).Run();
}

// Clears what the previous period left in the play box, then offers a rewarded video for the
// missing cost. No days are queued yet; each answer leads back into PlayAnimation.
void LWprefab::AskForMoney() {
  HideAllRows();
  SetActive(resultBg, false);
  SetActive(result, false);
  if (gold) gold->SetText({});
  if (Name[1]) Name[1]->SetText({});
  if (Conversation[1]) Conversation[1]->SetText({});
  // The callbacks hold this state themselves, so the amount shown and the amount granted stay the
  // same even if period_ is replaced meanwhile.
  const std::shared_ptr<PeriodState> p = period_;
  const std::string cost = std::to_string(-p->weekGold) + "G";
  auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  if (!dialog) return;
  pf::Ref<LWprefab> self(this);
  // Cancel, and a video closed or failed before its reward: the period is played, the days it
  // cannot pay for failed. The video service reports grants only, so without this the period
  // would wait for ever.
  auto playUnpaid = [self, p] {
    if (self) self->PlayAnimation(p->scheduleList, true);
  };
  auto onOk = [self, p, playUnpaid] {
    ServerManager* server = ServerManager::Instance();
    RewardedAdListener* ads = server ? server->screens.rewardedAd.Get() : nullptr;
    if (!ads) {
      playUnpaid();
      return;
    }
    ads->ShowRewardedVideo(
        "LeaningGold",
        [self, p] {
          if (!self) return;
          // The grant covers the whole period's cost, not just the shortfall: with weekGold at
          // -2000 the player gains 2000. PlayAnimation then repeats its check against the new
          // balance.
          if (DataManager* dm = DataManager::instance()) dm->Gold += -p->weekGold;
          self->PlayAnimation(p->scheduleList, false);
        },
        playUnpaid);
  };
  dialog->SetPopup(Localized("167"), CompositeFormat::Format(Localized("65750"), cost), Localized("65628"), onOk, Localized("30115"),
                   playUnpaid, true, false);
}

// Plays one day: the date, payment, the success roll, the stamp, relic icons and statistic
// changes. The returned number goes to the chain in PlayAnimation; it is scheduleTime for a played
// day and 0.5 for one that could not be paid.
double LWprefab::DayStep() {
  DataManager* dm = DataManager::instance();
  MonthLink* main = MonthLink::Find();
  if (!dm || !period_) return 0;
  PeriodState& p = *period_;
  const auto& row = *p.scheduleList.BalanceScheduleData;
  pf::Random& random = pf::Engine::Current().random();
  bonusSpecialItemDictionary.clear();
  // LearnSetting has already passed the first day. A period of 10 days therefore gets one update
  // there and nine here; without this test it would take 11 days of the calendar.
  if (p.nowPlayCount > 0) {
    dm->DayUpdate();
    if (HomeSceneLink* home = HomeSceneLink::Find()) home->UpdataDay();
  }
  ++p.nowPlayCount;
  SetActive(resultBg, false);
  auto dayTitle = [&] {
    if (Name[1])
      Name[1]->SetText(
          CompositeFormat::Format("<{0}> {1} {2}", p.ScheduleNameLocalizing, p.nowPlayCount, Localized("30332")));
  };
  const bool paidKind = ScheduleDay::IsPaidKind(row.ScheduleType);

  // Tested anew each day, as the balance changes while the period runs. With 100 gold and -200 a
  // day the sum is -100: the day counts as failed, charges nothing, makes no roll and changes no
  // statistics. Bonuses are not part of this test.
  if (paidKind && dm->Gold + p.requireLearningMoney < 0) {
    SetActive(resultBg, false);
    SetActive(resultSD, false);
    SetActive(result, false);
    SetActive(Box[0], false);
    SetActive(Box[2], false);
    SetActive(Box[1], true);
    if (Name[2]) Name[2]->SetText(row.NpcName);
    if (Npc[1]) Npc[1]->sprite = SpriteOf(&SpriteManager::NPC_Atlas, row.NpcImg);
    if (Conversation[1]) {
      pf::tween::KillAll(Conversation[1]->gameObject());
      Conversation[1]->SetText(row.NotGoldContext);
    }
    PlayFigure(row.ScheduleFailAnimationName);
    if (gold) gold->SetText("0G");
    dayTitle();
    HideAllRows();
    ++p.failedCount;
    return 0.5;
  }

  const bool sick = main && main->IsSick();
  const bool success = ScheduleDay::percentage(*dm, sick, row, p.lastScheduleManageData.get(), random);
  PlayFigure(success ? row.ScheduleSuccessAnimationName : row.ScheduleFailAnimationName);
  if (play) play->SetEnabled(true);
  dayTitle();
  if (SoundManager* sound = SoundManager::instance()) sound->SetScheduleResultSound(success);
  SetActive(result, true);
  // The stamp is active but scaled to nothing, so it stays unseen until effect() enlarges it near
  // the end of the day. The fail figure is treated alike and is active only on a failed day.
  if (result) result->transform().localScale = {0, 0, 0};
  if (resultSD) {
    resultSD->transform().localScale = {0, 0, 0};
    resultSD->gameObject().SetActive(!success);
  }
  // Charge or wage plus both bonuses: -200 with bonuses of 30 and 20 makes -150.
  const int amount = p.requireLearningMoney + p.bonusSpecialItemGoldAdd + p.bonusFurnitureGoldAdd;
  const bool bonusGold = p.bonusSpecialItemGoldAdd != 0 || p.bonusFurnitureGoldAdd != 0;
  if (success) {
    if (result) result->sprite = SpriteOf(&SpriteManager::Activity_Atlas, "Success");
    AnimationContextText(Conversation[1].Get(), row.SuccessContext);
    if (gold) {
      // Work puts a plus sign before its wage, as in "+150G". Other kinds print the number as it
      // is, so a charge brings its own minus sign.
      gold->SetText(CompositeFormat::Format(row.ScheduleType == ScheduleDay::kWork ? "+{0}G" : "{0}G", amount));
      if (bonusGold) {
        pf::Sequence(gold->gameObject())
            .Append(pf::tween::Scale(gold->transform(), 1.3f, 0.5))
            .Append(pf::tween::Scale(gold->transform(), 1.0f, 0.5));
      }
    }
    dm->AddGold(amount);
    ++p.successCount;
  } else {
    if (result) result->sprite = SpriteOf(&SpriteManager::Activity_Atlas, "Fail");
    if (resultSD) resultSD->sprite = SpriteOf(&SpriteManager::Activity_Atlas, "SD_Fail");
    // A failed lesson is still charged, with any bonus counted in, while a failed work day earns
    // nothing and shows "0G".
    if (paidKind) {
      dm->AddGold(amount);
      if (gold) gold->SetText(CompositeFormat::Format("{0}G", amount));
    } else if (gold) {
      gold->SetText("0G");
    }
    AnimationContextText(Conversation[1].Get(), row.FailContext);
    ++p.failedCount;
  }

  std::vector<std::pair<int, std::string>> icons;
  // Must come before UpgradeStatClass and the result rows: the first takes these bonuses into the
  // day's changes, the second uses them to mark rows as bonus.
  bonusSpecialItemDictionary = ScheduleDay::SpecialItemCheck(*dm, row, random, &icons);
  // All icons are hidden first, so those of the day before do not remain when fewer are rolled
  // today.
  for (const auto& icon : specialItemIcon) SetActive(icon, false);
  for (const auto& [index, iconName] : icons) {
    if (index >= static_cast<int>(specialItemIcon.size()) || !specialItemIcon[index]) continue;
    specialItemIcon[index]->sprite = SpriteOf(&SpriteManager::Icon_Atlas, iconName);
    specialItemIcon[index]->gameObject().SetActive(true);
  }
  const auto rows = ScheduleDay::DayRows(p.lastScheduleManageData.get(), success);
  const auto changes = ScheduleDay::UpgradeStatClass(*dm, rows, bonusSpecialItemDictionary, random);
  effectScheduleResultPopup(changes, bonusSpecialItemDictionary);
  StartCoroutine(effect(scheduleTime, success));
  if (SoundManager* sound = SoundManager::instance()) sound->ShotBeEffectGoldSound();
  return scheduleTime;
}

// Restarts the track only when the animation changes, so equal days in a row run on smoothly. If
// the wanted animation is already there, as with the one LearnSetting holds still, it only gets
// its speed and looping back.
void LWprefab::PlayFigure(const std::string& animation) {
  if (!play) return;
  auto current = play->GetCurrent(0);
  if (!current || current->animation != animation) {
    if (auto entry = play->SetAnimation(0, animation, true)) entry->timeScale = spinTime;
  } else {
    current->timeScale = spinTime;
    current->loop = true;
  }
}

pf::Routine LWprefab::effect(float time, bool success) {
  co_await pf::WaitForSeconds(std::max(0.0, static_cast<double>(time) - 0.5));
  SetActive(resultBg, !success);
  if (result) pf::tween::Scale(result->transform(), 1.8f, 0.2);
  if (resultSD) pf::tween::Scale(resultSD->transform(), 1.6f, 0.2);
}

// Closes the days: end-of-period relic effects first, then the end box and, after a good period,
// the rewards.
void LWprefab::EndStep() {
  DataManager* dm = DataManager::instance();
  if (!dm || !period_) return;
  PeriodState& p = *period_;
  const auto& row = *p.scheduleList.BalanceScheduleData;
  pf::Random& random = pf::Engine::Current().random();
  // Must be cleared before TypeThenAutoStart is called below, because AutoStart returns at once
  // while the flag is set and the end box would then wait for its button.
  isAlreadyStart = false;
  ScheduleDay::SpecialhalfPercentage(*dm, random);
  ScheduleDay::CheckSpecialItemFullPercentage(*dm, random);
  ScheduleDay::ApplyStressRelics(*dm);
  for (const auto& icon : specialItemIcon) SetActive(icon, false);
  SetActive(resultBg, false);
  SetActive(resultSD, false);
  SetActive(result, false);
  SetActive(Box[1], false);
  SetActive(Box[2], true);
  ShowNpc(Npc[1].Get(), row);
  if (Name[2]) Name[2]->SetText(NpcNameText(row));
  // Only more failures than successes make a bad period; 5 against 5 counts as good. A bad one
  // gets just its closing words, with no upgrade, play count, drops or item.
  if (p.successCount < p.failedCount) {
    TypeThenAutoStart(Conversation[2].Get(), row.FailAfterContext, NowScheduleStatus::End);
  } else {
    if (p.lastScheduleManageData) ScheduleDay::UpgradeClass(*dm, p.lastScheduleManageData->scheduleClasse);
    TypeThenAutoStart(Conversation[2].Get(), row.SuccessAfterContext, NowScheduleStatus::End);
    ScheduleDay::CountPlay(*dm, row.ScheduleType);
    const auto drops = ScheduleDay::RollDrops(*dm, random);
    for (std::size_t k = 0; k < drops.size(); ++k) {
      pf::GameObject* toast = AutoHideItemPopUp::ShowPopup(AutoHideItemPopUp::kPath);
      auto* popup = toast ? toast->GetComponent<AutoHideItemPopUp>() : nullptr;
      // A toast that cannot be shown is skipped.
      if (!popup) continue;
      std::string name;
      if (auto item = dm->serverBaseItemClasses.Find(drops[k].first)) name = Localized(item->name);
      popup->SetPopup("EVENT!", CompositeFormat::Format("{0}x{1}", name, drops[k].second), 0.7f, drops[k].first,
                      static_cast<float>(k), 100);
    }
    if (p.isGetItem) {
      SetActive(Itemobj, true);
      if (Item) {
        // An unknown item leaves the icon without a sprite, yet AddItem is still called with its
        // number and count.
        auto item = dm->serverBaseItemClasses.Find(p.scheduleItem);
        Item->sprite = item ? SpriteOf(&SpriteManager::Icon_Atlas, item->IconID) : nullptr;
      }
      ScheduleDay::AddItem(*dm, p.scheduleItem, p.scheduleItemCount);
    }
  }
  if (btntxt[1]) btntxt[1]->SetText(Localized("30114"));
  // The figure's track stops, not the skeleton: the next period sets its track going again.
  if (play) {
    if (auto current = play->GetCurrent(0)) current->timeScale = 0;
  }
}

// Reached from the end box's button and from AutoStart. Without a month from EndingMonth nothing
// is changed.
void LWprefab::EndSetting() {
  MonthLink* main = PeriodDays::EndingMonth(isAlreadyStart);
  if (!main) return;
  SetActive(Itemobj, false);
  // The index is kept in a local because PassPeriod moves the month on; the test below must refer
  // to the period that has just ended.
  const int index = Playindex;
  PeriodDays::PassPeriod(*main, index);
  // Indexes run from 0 to 2, so 2 is the month's third period. Resetting Playindex readies the
  // panel for the next month.
  if (index == 2) {
    Playindex = 0;
    gameObject().SetActive(false);
  }
}

// Makes one hidden row per statistic, keyed by the name under which the day's changes arrive. If a
// row cannot be made the loop stops, and statistics without a row are later passed over.
void LWprefab::createDefaultSchedulePrefab() {
  if (!resultContent) return;
  pf::Resources& resources = pf::Engine::Current().resources();
  for (std::string_view name : DataManager::PlayerStatClass::Names()) {
    pf::ConstructionScope scope;
    auto* cell = resources.Instantiate<ScheduleResult_Cell>(W_Cell, *resultContent, name);
    if (!cell) return;
    if (cell->STAT_TITLE_TEXT) cell->STAT_TITLE_TEXT->SetText(std::string(name));
    createEffectPrefab[std::string(name)] = cell;
    cell->gameObject().SetActive(false);
  }
}

void LWprefab::HideAllRows() {
  for (auto& [name, cell] : createEffectPrefab)
    if (cell) cell->gameObject().SetActive(false);
}

void LWprefab::effectScheduleResultPopup(const ScheduleDay::StatChanges& changes,
                                         const ScheduleDay::StatChanges& bonus) {
  HideAllRows();
  int shown = 0;
  for (const auto& [name, value] : changes) {
    // An unchanged statistic takes no place, so the shown rows leave no gaps.
    if (value == 0) continue;
    auto it = createEffectPrefab.find(name);
    if (it == createEffectPrefab.end() || !it->second) continue;
    ScheduleResult_Cell& cell = *it->second;
    cell.gameObject().SetActive(true);
    // The shown rows stack from the top, two to a line.
    cell.transform().localPosition = {(shown % 2 == 0) ? -262.0f : 262.0f,
                                      340.0f - 95.0f * static_cast<float>(shown / 2), 0};
    ++shown;
    // The row is marked as bonus when the statistic's name appears among the day's relic bonuses,
    // whatever share of the value came from them.
    const bool isBonus = std::ranges::any_of(bonus, [&](const auto& b) { return b.first == name; });
    cell.SetValue(name, Localized(name), value, scheduleTime,
                  isBonus ? ScheduleResult_Cell::_statEnum::Bonus : ScheduleResult_Cell::_statEnum::Normal);
  }
}
