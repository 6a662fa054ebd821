/*
 * Carries a month of play on one long-lived object: PlayAnim starts a period of the plan and
 * returns, so the next period begins only when another call comes in, and an index past the plan
 * fires AnimationEndAction, which leads to MonthEnd. MonthEnd resets the month's state, starts the
 * stat or story-event check and queues the saves. The checks hand on from checkmalady to
 * checkrunaway to CheckPedding, and the first two can turn off into an ending instead. The back
 * key and the buffs run beside this as coroutines that end only with the object. Nearly all
 * lasting state sits in DataManager, which is looked up afresh and tested for null.
 */
#include "home/MainManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/Crypto.h"
#include "core/ExtensionMethods.h"
#include "core/LoadingScript.h"
#include "core/Logger.h"
#include "core/PopupManagerScript.h"
#include "core/SoundManager.h"
#include "home/BtnManager.h"
#include "home/DisplayPlayerStatus.h"
#include "home/GameManger.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "schedule/Event_Talk.h"
#include "schedule/LWprefab.h"
#include "schedule/MainEventManager.h"
#include "schedule/PeriodDays.h"
#include "schedule/VRest.h"
#include "server/ServerManager.h"
#include "story/EndingManager.h"

namespace {

constexpr const char* kReviewKey = "REVIEW_PAGE_OPEN";
constexpr const char* kBattleScene = "battleScene";
constexpr int kRunawayEnding = 41;
constexpr int kIllnessEnding = 42;

void LogError(const std::string& text) { pf::debuglog::Write(pf::LogLevel::Error, "MainManager: " + text); }

std::optional<std::string> Text(const char* id) { return ExtensionMethods::GetLocalizingText(id); }

// The kinds are matched as exact text against the schedule table. A kind that is neither here, in
// the list below, nor kAdventure makes PlayAnim skip the period.
bool IsLearnWorkKind(const std::string& kind) { return kind == "배우기" || kind == "일하기" || kind == "행사"; }
bool IsRestKind(const std::string& kind) { return kind == "자유시간" || kind == "여행" || kind == "요양"; }

// Needs both a schedule row and a non-empty kind; ReturnAnimationCheck uses it to pass over
// periods that have no such plan.
bool IsPlayable(const DataManager::StartActionClass& entry) {
  return entry.BalanceScheduleData && !entry.BalanceScheduleData->ScheduleType.empty();
}

void ChangeMusic(SoundManager::BackgroundEnum music) {
  if (auto* sound = SoundManager::instance()) sound->BgmChange(music, 0.05f);
}

// A popup that cannot be made, or has no LoadingScript, costs only the text: the callers go on to
// load their scene.
void ShowLoading(const char* textId) {
  pf::GameObject* loading = PopupManagerScript::ShowPopup(CorePopupPaths::mapLoadingObject, true, true);
  if (auto* script = loading ? loading->GetComponent<LoadingScript>() : nullptr) script->SetLoadingText(Text(textId));
}

}  // namespace

void MainManager::Awake() {
  pf::Engine::Current().scenes().DontDestroyOnLoad(gameObject());
  VR_prefab = std::string(VRest::kPath);
  // scheduleList is a view, so it needs storage that lives as long as this object; the member
  // noPlan_ gives it two entries until PlayAnim(0) points it at the real plan.
  scheduleList = noPlan_;
}

void MainManager::ListenTo(ServerManager& server) {
  server.screens.speedBuff.Set(static_cast<SpeedBuffListener*>(this), Life());
  server.itemScreens.ending.Set(static_cast<EndingListener*>(this), Life());
}

bool MainManager::HandlesBackKey() {
  auto platform = pf::Engine::Current().app().Platform();
  return platform == pf::RuntimePlatform::Android || platform == pf::RuntimePlatform::Editor ||
         platform == pf::RuntimePlatform::Desktop;
}

void MainManager::Start() {
  // Lives for the whole run: hiding a scene's panels must not stop it.
  if (HandlesBackKey()) StartCoroutine(BackKeyLoop(), pf::StopWhen::Destroyed);
}

// ---- back key ----

pf::Routine MainManager::BackKeyLoop() {
  // The wait stands first, so the key is looked at from the frame after Start and then once per
  // frame.
  for (;;) {
    co_await pf::WaitNextFrame();
    BackBtnTouchEvent();
  }
}

pf::Routine MainManager::UnlockBackKey() {
  // Real time, so a paused or sped-up game clock does not change the length of the lock.
  co_await pf::WaitForSecondsRealtime(0.5);
  _isPossibleBackKey = true;
}

void MainManager::MakeQuitDialog() {
  pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, true);
  auto* dialog = popup ? popup->GetComponent<CommonPopupScript>() : nullptr;
  if (!dialog) return;
  // The platform's quit takes effect after the frame, so the dialog's own steps after OK still run.
  dialog->SettigPopup(
      Text("65328"), Text("65320"), Text("30114"), [] { pf::Engine::Current().app().Quit(); }, Text("30115"), [] {},
      true, true);
  // Stored only once the dialog script was found and set up; otherwise the reference stays empty
  // and the next press tries to build the dialog again.
  closeCommonPopup = pf::Ref<pf::GameObject>(popup);
}

// GetKey answers for a held key, so without _isPossibleBackKey one long press would close a window
// on each frame. Presses are also ignored while _isAction is set, which MonthEnd clears.
void MainManager::BackBtnTouchEvent() {
  if (!pf::Engine::Current().input().GetKey(pf::KeyCode::Escape) || !_isPossibleBackKey || ExtensionMethods::_isAction)
    return;
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // Open windows in registry order: still there and shown themselves.
  std::vector<std::pair<pf::Ref<pf::GameObject>, std::function<void()>>> open;
  for (auto& entry : dm->_loadSetActiveObject)
    if (entry.first && entry.first->activeSelf() && !entry.first->pendingDestroy()) open.push_back(entry);

  if (open.empty()) {
    // A newly made dialog is hidden at once so that the test below takes it for a hidden one and
    // shows it. Left visible, it would be hidden again by the very press that made it.
    if (!closeCommonPopup) {
      MakeQuitDialog();
      if (closeCommonPopup) closeCommonPopup->SetActive(false);
    }
    if (!closeCommonPopup) return;
    if (closeCommonPopup->activeSelf()) {
      closeCommonPopup->SetActive(false);
      return;  // hiding the quit dialog takes no lock
    }
    closeCommonPopup->SetActive(true);
  } else {
    // The last registered window closes first. With A, B and C registered and B hidden, open holds
    // A and C: C is closed and the registry becomes just A. The registry is written back before
    // the window's callback runs, so the callback already sees it without the closed window.
    auto last = open.back();
    open.pop_back();
    dm->_loadSetActiveObject = std::move(open);
    last.first->SetActive(false);
    if (last.second) last.second();
  }
  // Reached after a window was closed or the quit dialog was shown; both lock the key until
  // UnlockBackKey has waited.
  _isPossibleBackKey = false;
  StartCoroutine(UnlockBackKey(), pf::StopWhen::Destroyed);
}

// ---- timed buffs ----

void MainManager::useSpeedBuffx2() { RestartBuff(Buff::SpeedX2); }
void MainManager::useSpeedBuffx3() { RestartBuff(Buff::SpeedX3); }
void MainManager::usePointUPBuff() { RestartBuff(Buff::PointUp); }
void MainManager::usePackageBuff() { RestartBuff(Buff::Package); }

void MainManager::RestartBuff(Buff buff) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // The enum value is the index into buffRoutines_, so a new buff needs the next number and a
  // larger array.
  pf::RoutineHandle& slot = buffRoutines_[static_cast<int>(buff)];
  // Whoever changed the time or the gate calls again: the old count-down never writes again.
  slot.Stop();
  bool gate = false;
  switch (buff) {
    case Buff::SpeedX2:
      gate = dm->_isUseSpeedBuffx2;
      break;
    case Buff::SpeedX3:
      gate = dm->_isUseSpeedBuffx3;
      break;
    case Buff::PointUp:
      gate = dm->_isUsePointUpBuff30;
      break;
    case Buff::Package:
      gate = dm->_isUsePointUpBuff20;
      break;
  }
  if (gate) {
    slot = StartCoroutine(BuffCountdown(buff), pf::StopWhen::Destroyed);
    return;
  }
  EndBuff(*dm, buff);
}

// The 50 flag stands for both point buffs running together, so the end of either one clears it,
// while the other buff's own flag stays as it is.
void MainManager::EndBuff(DataManager& dm, Buff buff) {
  switch (buff) {
    case Buff::SpeedX2:
      dm._isUseSpeedBuffx2 = false;
      break;
    case Buff::SpeedX3:
      dm._isUseSpeedBuffx3 = false;
      break;
    case Buff::PointUp:
      dm._isUsePointUpBuff30 = false;
      dm._isUsePointUpBuff50 = false;
      break;
    case Buff::Package:
      dm._isUsePointUpBuff20 = false;
      dm._isUsePointUpBuff50 = false;
      break;
  }
}

void MainManager::RefreshBuffIcons() {
  // The icons live in the home scene only; elsewhere the count-down runs without them.
  pf::GameObject* host = pf::FindObject(GameManger::kObjectName);
  if (auto* home = host ? host->GetComponent<GameManger>() : nullptr) home->BUFF();
}

// Counts in a local and writes the result back every second. A time changed in DataManager from
// outside is therefore overwritten at the next step unless the buff is restarted through
// RestartBuff, which stops this routine and reads the field anew.
pf::Routine MainManager::BuffCountdown(Buff buff) {
  DataManager* dm = DataManager::instance();
  if (!dm) co_return;
  long long remaining = 0;
  switch (buff) {
    case Buff::SpeedX2:
      dm->_isUseSpeedBuffx2 = true;
      remaining = dm->AD_Ani;
      break;
    case Buff::SpeedX3:
      dm->_isUseSpeedBuffx3 = true;
      remaining = dm->Cash_Ani;
      break;
    case Buff::PointUp:
      // The 30 flag needs no setting here, because RestartBuff starts this routine only while it
      // is set. The combined flag is raised by whichever of the two point buffs starts second.
      if (dm->_isUsePointUpBuff20) dm->_isUsePointUpBuff50 = true;
      remaining = dm->Point_up;
      break;
    case Buff::Package:
      dm->_isUsePointUpBuff20 = true;
      if (dm->_isUsePointUpBuff30) dm->_isUsePointUpBuff50 = true;
      remaining = dm->Monthly_Package;
      break;
  }
  RefreshBuffIcons();
  // A time already past counts as run out, not as a count-down below zero that never ends.
  while (remaining > 0) {
    // Lowered before the wait, so the stored time already excludes the second now running. From 3
    // the fields get 2, 1 and 0 with one second after each, which makes three seconds in all.
    --remaining;
    switch (buff) {
      case Buff::SpeedX2:
        dm->AD_Ani = remaining;
        break;
      case Buff::SpeedX3:
        dm->Cash_Ani = remaining;
        break;
      case Buff::PointUp:
        dm->Point_up = remaining;
        break;
      case Buff::Package:
        // The count began as this same field and only falls, so the narrowing loses nothing.
        dm->Monthly_Package = static_cast<int>(remaining);
        break;
    }
    co_await pf::WaitForSecondsRealtime(1);
    // The DataManager may have gone during the wait, so the pointer from before it is not used
    // again.
    dm = DataManager::instance();
    if (!dm) co_return;
  }
  // Drawn while the flags still stand at time 0: the grey "off" icon.
  RefreshBuffIcons();
  EndBuff(*dm, buff);
}

// ---- the month ----

void MainManager::RegisterScheduleEndAction() {
  AnimationEndAction = [this] { MonthEnd(); };
}

void MainManager::SetSisterSortingOrder(int order) {
  GameManger* home = GameManger::instance();
  if (!home || !home->cha) return;
  pf::GameObject& model = home->cha->gameObject();
  auto* canvas = model.GetComponent<pf::Canvas>();
  if (!canvas) canvas = &model.AddComponent<pf::Canvas>();
  // Gives the model's canvas an order of its own; without the override a nested canvas is sorted
  // with its parent and sortingOrder has no effect.
  canvas->overrideSorting = true;
  canvas->sortingOrder = order;
}

// A negative index is only recorded in Playint. Otherwise the call ends in one of three ways: a
// panel or the adventure menu has taken over, the month end has run, or the period was skipped and
// the next one tried.
void MainManager::PlayAnim(int index) {
  DataManager* dm = DataManager::instance();
  // Only period 0 takes up the plan again. Since this is a view, entries blanked later are blanked
  // in the DataManager's plan too, and that is how ReturnAnimationCheck can tell what is left
  // after a battle.
  if (index == 0 && dm) scheduleList = dm->WorkScheduleScheduleList;
  Playint = index;
  if (index < 0) return;
  if (index >= static_cast<int>(scheduleList.size())) {
    if (AnimationEndAction) AnimationEndAction();
    return;
  }
  // A copy, so kind and the panels below still work from the whole entry if its own action changes
  // the plan.
  const DataManager::StartActionClass entry = scheduleList[index];
  if (entry.scheduleAction) entry.scheduleAction();

  GameManger* home = GameManger::instance();
  pf::GameObject* learnWork = home ? home->LWork.Get() : nullptr;
  // The panel of the period before is hidden whatever comes next, or it would stay up during a
  // rest period or behind the adventure menu.
  if (learnWork && learnWork->activeSelf()) learnWork->SetActive(false);
  BtnManager* menu = BtnManager::instance();
  const std::string kind = entry.BalanceScheduleData ? entry.BalanceScheduleData->ScheduleType : std::string();

  if (kind == kAdventure) {
    if (menu) {
      if (index == 0) menu->Setable("Schedule");
      menu->Menubtn(9);
    }
    return;  // the period goes on when the adventure is started from the buff screen
  }
  if (menu) {
    if (index == 0) menu->Setable("Schedule");
    menu->BBGSet();
  }
  if (IsLearnWorkKind(kind)) {
    auto* panel = learnWork ? learnWork->GetComponent<LWprefab>() : nullptr;
    if (panel) {
      learnWork->SetActive(true);
      panel->LearnSetting(entry, index);
      return;
    }
    LogError("no learn/work panel in this scene");
  } else if (IsRestKind(kind)) {
    pf::GameObject* parent = menu ? menu->Menu.Get() : nullptr;
    auto* panel = parent ? pf::Engine::Current().resources().Instantiate<VRest>(VR_prefab, *parent, "Work") : nullptr;
    if (panel) {
      // Lifts the sister's model above the menu order for the rest panel, which was created under
      // the menu.
      SetSisterSortingOrder(2);
      panel->StartSetting(entry);
      return;
    }
    LogError("no rest panel");
  } else {
    LogError("period " + std::to_string(index) + " has no kind that plays: '" + kind + "'");
  }
  // Nothing would ever call for the next period, leaving the month (and the busy flag) stuck:
  // the period is skipped instead. Its days still pass, so the later periods and the month end
  // fall where they belong.
  if (DataManager* dm = DataManager::instance()) {
    for (int day = PeriodDays::DaysOf(index, dm->Lastday); day > 0; --day) dm->DayUpdate();
    if (GameManger* home = GameManger::instance()) home->UpdataDay();
  }
  // Blanked so that ReturnAnimationCheck does not find the skipped period again.
  if (index < static_cast<int>(scheduleList.size())) scheduleList[index] = DataManager::StartActionClass{};
  // The index rises by one with each call, so even a plan without one playable period ends at the
  // month end after a few nested calls.
  PlayAnim(index + 1);
}

// Blanks the current period before leaving, so that the way back does not start the same adventure
// again. With Playint 1, entry 1 is emptied and ReturnAnimationCheck goes on to period 2 if that
// is planned.
void MainManager::Battle() {
  DataManager* dm = DataManager::instance();
  if (BtnManager* menu = BtnManager::instance()) menu->Setable("Buff");
  if (Playint >= 0 && Playint < static_cast<int>(scheduleList.size()))
    scheduleList[Playint] = DataManager::StartActionClass{};
  ShowLoading("30191");
  if (dm) dm->AdventureDay = PeriodDays::DaysOf(Playint, dm->Lastday);
  ChangeMusic(SoundManager::BackgroundEnum::AdventureSound);
  pf::Engine::Current().scenes().LoadScene(kBattleScene);
}

// Searches from period 0 and not from Playint, so it relies on finished periods having been
// blanked. If only entry 2 is still playable it calls PlayAnim(2); if none is, the month ends.
void MainManager::ReturnAnimationCheck() {
  for (int i = 0; i < static_cast<int>(scheduleList.size()); ++i) {
    if (IsPlayable(scheduleList[i])) {
      PlayAnim(i);
      return;
    }
  }
  if (AnimationEndAction) AnimationEndAction();
}

void MainManager::AnnounceNextAgeSchedules() {
  DataManager* dm = DataManager::instance();
  // Works only in the last month of the year and looks one year ahead: at age 12 it collects the
  // rows whose ScheduleAge is 13.
  if (!dm || dm->Month != 12) return;
  std::string names;
  for (const auto& row : dm->BalanceScheduleDatas) {
    if (!row || row->ScheduleAge != dm->Age + 1) continue;
    if (!names.empty()) names += ",";
    names += ExtensionMethods::GetLocalizingText(row->ScheduleEnglishName).value_or("");
  }
  if (names.empty()) return;
  pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, false);
  auto* dialog = popup ? popup->GetComponent<CommonPopupScript>() : nullptr;
  if (!dialog) return;
  dialog->SetPopup(
      Text("65328"), Logger::GetFormatString(Text("65321"), names), Text("30114"), [] {}, std::nullopt, nullptr, true,
      true);
}

void MainManager::MonthEnd() {
  DataManager* dm = DataManager::instance();
  // Ends the busy state first: while this flag is set, BackBtnTouchEvent ignores the back key.
  ExtensionMethods::_isAction = false;
  BtnManager* menu = BtnManager::instance();
  if (menu) menu->Setable(pf::FindObject("Work") ? "Work" : "");
  if (dm) dm->EndSchedule();
  GameManger* home = GameManger::instance();
  if (home) home->Schedule_FestivalStatusCheck();
  AnnounceNextAgeSchedules();
  if (dm) {
    // The talk marks and battle bonuses last for one month. They are cleared after EndSchedule and
    // the festival check have run.
    dm->Play_Social = dm->Play_Talk = false;
    dm->_BonusSpeedPercent = dm->_BonusAtkPercent = dm->_BonusMagicAtkPercent = 0;
    dm->_BonusMaxHPPercent = dm->_BonusMaxMPPercent = dm->_BonusHiddingPercent = 0;
    dm->_BonusEscapePercent = dm->_BonusDropGoldPercent = dm->_BonusDropItemPercent = 0;
  }
  if (menu) menu->Refresh_MonthlyData();
  // Runs until the first wait for the player (an event, a talk) or an ending load; the saves
  // below go on meanwhile.
  if (checkMonth) {
    if (home) home->checkMonthStatData();
  } else {
    checkevent();
  }
  // Each link starts when the one before has ended, whatever its result; a failed save shows
  // nothing and is not repeated.
  pf::Chain(*this)
      .Then(std::function<pf::Routine()>([this] { return getItemData(); }))
      .Then(std::function<pf::Routine()>([] { return ServerManager::Instance()->SavePlayerData(); }))
      .Then(std::function<pf::Routine()>([] { return ServerManager::Instance()->SavePlayerEquipmentData(); }))
      .Run();
  ReviewPrompt();
  if (auto* status = DisplayPlayerStatus::instance()) status->GetNowWorkingStatus();
}

void MainManager::checkevent() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  pf::GameObject* host = pf::FindObject(GameManger::kObjectName);
  if (auto* events = host ? host->GetComponent<MainEventManager>() : nullptr)
    events->EventCheck(dm->WorkScheduleSaveLastScheduleList);
  else LogError("no story-event check in this scene");
  // Emptied even when no event check was found, so one month's plan is not carried over into a
  // later check.
  for (auto& entry : dm->WorkScheduleSaveLastScheduleList) entry = DataManager::StartActionClass{};
}

pf::Routine MainManager::getItemData() {
  DataManager* dm = DataManager::instance();
  if (!dm || dm->playerBattleGetItem->PurchaseItem.empty()) co_return;
  // A copy, because the loop waits on the server between items and the original list could change
  // under it.
  const auto items = dm->playerBattleGetItem->PurchaseItem;
  for (const auto& item : items) {
    if (!item) continue;
    // Named: GCC 12 may destroy co_await temporaries twice.
    auto reporting = ServerManager::Instance()->getItemCoroutine(item->ItemId, item->ItemCount);
    co_await std::move(reporting);
  }
  if (DataManager* after = DataManager::instance()) after->playerBattleGetItem->PurchaseItem.clear();
}

// Only the OK button writes the key, so declining leaves it at 0 and the question can come again
// at a month end with the same age and month.
void MainManager::ReviewPrompt() {
  DataManager* dm = DataManager::instance();
  if (!dm || Crypto::GetInt(kReviewKey, 0) != 0 || dm->Age != 12 || dm->Month != 3) return;
  pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, false, true);
  auto* dialog = popup ? popup->GetComponent<CommonPopupScript>() : nullptr;
  if (!dialog) return;
  dialog->SetPopup(
      Text("65322"), Text("65323"), Text("65324"),
      [url = storePageUrl] {
        pf::Engine& engine = pf::Engine::Current();
        engine.app().OpenURL(url);
        // Takes effect after the frame: the two steps below still run.
        engine.app().Quit();
        engine.analytics().LogEvent(kReviewKey, "percent", 100);
        Crypto::SetInt(kReviewKey, 1);
      },
      Text("30115"), [] {}, true, false);
}

// ---- the checks ----

void MainManager::checkmalady() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const auto& stat = *dm->PlayerStat;
  if (stat.Stress > 300) {
    ShowEnding(kIllnessEnding);
    return;
  }
  const double x = (static_cast<double>(stat.Stress) + stat.Malady) * 1.5;
  const double health = stat.Health;
  if (stat.Malady * 3.5 >= static_cast<double>(stat.Health) + stat.Strength && x >= health) {
    ShowEnding(kIllnessEnding);
    return;
  }
  Event_Talk* talk = Event_Talk::instance();
  if (x >= health) {
    // An illness that lasts from an earlier check brings no new talk; the runaway check takes its
    // turn instead.
    if (sick) {
      checkrunaway();
      return;
    }
    sick = true;
    if (talk) {
      talk->Malady_num = 0;
      talk->Malady_Talk();
    }
    ChangeMusic(SoundManager::BackgroundEnum::MainSick);
    return;
  }
  if (sick) {
    // The flag changes before the talk starts, so a talk that asks IsSick gets the new state. Both
    // falling ill and recovering return here without a runaway check.
    sick = false;
    if (talk) {
      talk->Malady_num = 0;
      talk->Malady_Talk();
    }
    return;
  }
  checkrunaway();
  if (GameManger* home = GameManger::instance()) home->ChangeCha();
}

// Sorts the sum of Morality and Character into bands: up to 10 the ending, 11 to 20 two months
// away, 21 to 30 one month, 31 to 50 the discontent talk. For example, 18 + 7 = 25 gives one
// month. The last band is left out during illness, so a sick sister at 40 goes on to the peddler
// check like one above 50.
void MainManager::checkrunaway() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const int a = dm->PlayerStat->Morality + dm->PlayerStat->Character;
  if (a <= 10) {
    ShowEnding(kRunawayEnding);
    return;
  }
  Event_Talk* talk = Event_Talk::instance();
  auto startTalk = [&](int months) {
    // Set before the talk begins, so that RunAwayMonths already gives the new number to it.
    RunAwayNum = months;
    if (!talk) return;
    talk->Runaway_num = 0;
    talk->Runaway_Talk();
  };
  if (a <= 20) {
    startTalk(2);
  } else if (a <= 30) {
    startTalk(1);
  } else if (a <= 50 && !sick) {
    startTalk(0);
  } else {
    CheckPedding();
    ChangeMusic(SoundManager::BackgroundEnum::Main);
  }
}

void MainManager::CheckPedding() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const bool peddlerMonth = std::ranges::any_of(
      dm->Peddlings, [dm](const auto& row) { return row && row->Year == dm->Year && row->Month == dm->Month; });
  // Set in both directions: the button is also hidden again in a month without a peddler row.
  if (BtnManager* menu = BtnManager::instance(); menu && menu->PeddingBtn) menu->PeddingBtn->SetActive(peddlerMonth);
  // IAPCheck skips the ad draw altogether. A shown ad ends the method, so the two home popups open
  // only when no ad came up.
  if (!dm->IAPCheck) {
    const int r = pf::Engine::Current().random().RangeInclusive(0, 100);
    if (r <= dm->adMobShowingPercent) {
      pf::Engine::Current().ads().ShowInterstitial();
      return;
    }
  }
  if (GameManger* home = GameManger::instance()) {
    home->start_today_popup();
    home->start_Premium_popup();
  }
}

void MainManager::ShowEnding(std::optional<int> specialEndingID) {
  // This object outlives the scene, so a flag left set would still be reported by IsSick after the
  // ending.
  sick = false;
  StartCoroutine(EndingLoad(specialEndingID), pf::StopWhen::Destroyed);
}

pf::Routine MainManager::EndingLoad(std::optional<int> specialEndingID) {
  ShowLoading("65350");
  pf::AsyncOperation load = pf::Engine::Current().scenes().LoadSceneAsync(EndingManager::kSceneName);
  // Checked once a frame; a plain loop, since GCC 12 may destroy a co_await temporary twice.
  while (!load.IsDone()) co_await pf::WaitNextFrame();
  // The ending object can be found only once its scene has loaded, hence the lookup after the
  // loop.
  pf::GameObject* host = pf::FindObject(EndingManager::kObjectName);
  auto* ending = host ? host->GetComponent<EndingManager>() : nullptr;
  if (!ending) co_return;
  // Not awaited: the ending scene runs on by itself.
  ending->ShowDevEnding(specialEndingID);
}
