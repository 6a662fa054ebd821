/*
 * Carries the ending scene from its first server request to the request for the next life.
 * DecideEnding repeats whole attempts until a reply is applied, puts the work ending's row into
 * _showLastEndingClass, makes the choices that depend on it and hands over to WorkEndingStart. The
 * parts end in SetServerEnding, whose flag _isCompleteServer admits one new-life request at a
 * time. NewLife lowers that flag before each retry, and on success shows the reward, whose
 * callback starts AfterReward. Both requests share loading_ as their loading screen.
 */
#include "story/EndingManager.h"

#include <utility>

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/LoadingScript.h"
#include "core/Logger.h"
#include "core/PopupManagerScript.h"
#include "core/Reflect.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "story/EndingChoice.h"

namespace {

using EM = ExtensionMethods;

// The two requests of the scene wait for their replies with neither busy flag nor button lock
// (the scene has nothing else to press) and show nothing themselves: the scene tries again.
const OperationFrame kEndingDataFrame{"GET_ENDING_DATA",     &ServerAPIController::GET_ENDING_DATA,
                                      FrameStyle::Awaited,   /*busy=*/false,
                                      /*lock=*/false,        std::nullopt,
                                      std::nullopt};
const OperationFrame kReincarnateFrame{"REINCARNATE_PLAYER_DATA", &ServerAPIController::REINCARNATE_PLAYER_DATA,
                                       FrameStyle::Awaited,       /*busy=*/false,
                                       /*lock=*/false,            std::nullopt,
                                       std::nullopt};
// Given to both requests as their limit. The retry branches run only once an attempt has ended, so
// the wait for a reply has to be bounded.
constexpr double kRequestTimeoutSeconds = 30;

// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts alone.
std::size_t SequenceLength(unsigned char lead) {
  // A lead of 0xF8 or above falls through to the next test, which gives it 1. For example 0xED
  // gives 3, 0xC3 gives 2, and a continuation byte such as 0x85 gives 1.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

// ---- entry ----

pf::Task<> EndingManager::ShowDevEnding(std::optional<int> workId) {
  shownEndings.push_back(workId);
  // The manager can be destroyed while this task waits, so the loop tests the reference before it
  // looks at the routine again.
  pf::Ref<EndingManager> self(this);
  pf::RoutineHandle deciding = StartCoroutine(DecideEnding(workId), pf::StopWhen::Destroyed);
  while (self && deciding.running()) co_await pf::NextFrameTask{};
}

// Each pass of the loop is one complete attempt. Everything is reset at the top of a pass except
// the loading screen, which is kept in loading_ and reused.
pf::Routine EndingManager::DecideEnding(std::optional<int> workId) {
  DataManager* dm = DataManager::instance();
  for (;;) {
    // The narration methods go on from these indices, so one left over from earlier would start a
    // part in the middle of its narration.
    for (auto* group : {&workConversationClass, &marriageConversationClass, &totalResultConversationClass})
      group->narrationClass.narrationConversationIdx = 0;
    for (auto& text : endingSkipText)
      if (text) text->gameObject().SetActive(false);
    HideSkipControls();
    // One loading screen across the attempts.
    if (!loading_) {
      loading_ = PopupManagerScript::ShowPopup(CorePopupPaths::mapLoadingObject, true, true);
      if (auto* script = loading_ ? loading_->GetComponent<LoadingScript>() : nullptr)
        script->SetLoadingText(Localized(LoadingScript::kEndingTextId));
    }
    FirstSkeletonSetting();

    // Shared with the reply callback, so the string lives as long as either side needs it. A reply
    // without the field leaves it empty, which then leads to the fallback row.
    auto named = std::make_shared<std::string>();
    pf::HttpRequest request =
        ServerManager::FormRequest(ServerAPIController::GET_ENDING_DATA(), {{"getEndingFrom", "WorkEnding"}});
    request.timeoutSeconds = kRequestTimeoutSeconds;
    // Held in a local: a temporary of a co_await expression may be destroyed twice by GCC 12.
    auto asking = ServerManager::Instance()->RunFramedAwaited(
        kEndingDataFrame, std::move(request), [named](const ServerManager::FramedReply& reply) {
          *named = EM::GetString(*reply.rsp.data, "WorkEnding").value_or("");
        });
    const ServerManager::FramedOutcome outcome = co_await asking;
    if (outcome != ServerManager::FramedOutcome::Applied) {
      // A server that fails at once is not asked again without a pause.
      co_await pf::WaitForSecondsRealtime(endingDataRetry_.Next());
      continue;
    }
    endingDataRetry_.Reset();

    // The first row with that name wins. Without a data manager every lookup is empty, the
    // fallback's too, and the routine ends at the second log line.
    auto row = [dm](const std::string& name) -> std::shared_ptr<EndingClass> {
      if (dm)
        for (const auto& r : dm->WorkEndingClasses)
          if (r && r->endingName == name) return r;
      return nullptr;
    };
    // A requested id overrides the server's answer, though the server has still been asked. An id
    // of 41 becomes "41", the name of the runaway row.
    const std::string wanted = workId ? std::to_string(*workId) : *named;
    std::shared_ptr<EndingClass> work = row(wanted);
    if (!work) {
      Logger::ServerLogger("ending scene: no work ending \"" + wanted + "\", playing " +
                           ending_choice::kFallbackEnding);
      work = row(ending_choice::kFallbackEnding);
    }
    // Stored before the marriage choice, which reads it. The later parts also take their total
    // result id and the ending name from here.
    _showLastEndingClass.WorkEnding = work;
    if (!work) {
      Logger::ServerLogger("ending scene: the work endings have no " + std::string(ending_choice::kFallbackEnding));
      co_return;
    }
    // Both choices finish before the loading screen goes, so the marriage row and the schedule's
    // lines are in place when the work ending starts.
    pf::Routine marriage = GetMarriageEnding();
    co_await std::move(marriage);
    pf::Routine schedule = GetTotalResultEnding_Skeleton();
    co_await std::move(schedule);
    if (loading_) loading_->Destroy();
    WorkEndingStart(work);
    co_return;
  }
}

// Gives the sister her skeleton and lists its animation names. The list is cleared first because
// this runs once per attempt, and it stays empty when the skeleton isn't found.
void EndingManager::FirstSkeletonSetting() {
  skeletons = pf::Engine::Current().skeletons().Find(kSisterSkeleton);
  if (auto& sister = totalResultConversationClass.skeletonCharacterAnimationData) {
    sister->skeletonDataAsset = skeletons;
    sister->Initialize(true);
  }
  allAnimationList.clear();
  if (skeletons)
    for (const auto& animation : skeletons->animations) allAnimationList.push_back(animation.name);
}

// ---- choices ----

pf::Routine EndingManager::GetWorkEnding(std::shared_ptr<StatRecordTypes::PlayerStatClass> checkPlayerStat) {
  if (DataManager* dm = DataManager::instance()) {
    // Without a stat argument the sister's own statistics are used. The work ending is overwritten
    // even by an empty result, while the list of possible endings changes only when owned items
    // decided.
    auto result = ending_choice::ChooseWorkEnding(*dm, checkPlayerStat ? *checkPlayerStat : *dm->PlayerStat,
                                                  pf::Engine::Current().random());
    _showLastEndingClass.WorkEnding = result.workEnding;
    if (result.possibleAll) _showLastEndingClass.PossibleAllWorkEnding = std::move(*result.possibleAll);
  }
  co_return;
}

// Needs the work ending to be set already. When no suitor is chosen, MarriageEnding keeps the
// value it had, and an empty one makes MarriageEndingStart pass straight on to the total result.
pf::Routine EndingManager::GetMarriageEnding() {
  DataManager* dm = DataManager::instance();
  if (!dm || !_showLastEndingClass.WorkEnding) co_return;
  auto result =
      ending_choice::ChooseMarriageEnding(*dm, *_showLastEndingClass.WorkEnding, pf::Engine::Current().random());
  if (result.marriage) _showLastEndingClass.MarriageEnding = result.marriage;
  if (result.waits) co_await pf::WaitForSecondsRealtime(0.1);
}

pf::Routine EndingManager::GetTotalResultEnding_Skeleton() {
  DataManager* dm = DataManager::instance();
  if (!dm) co_return;
  auto result = ending_choice::ChooseTotalResultSchedule(*dm, pf::Engine::Current().random());
  auto& total = totalResultConversationClass;
  if (result.schedule && total.sdSkeletonAnimation) {
    auto& animation = *total.sdSkeletonAnimation;
    // Maps the names "schedule_1" to "schedule_4" to indices 0 to 3, so "schedule_2" takes
    // schedule[1]. Any other name leaves the skeleton as it was.
    for (int i = 0; i < 4; ++i)
      if (result.schedule->ScheduleSkeletonData == "schedule_" + std::to_string(i + 1))
        animation.skeletonDataAsset = total.schedule[i];
    animation.Initialize(true);
    // Rests on its first frame until the total result starts it.
    if (auto entry = animation.SetAnimation(0, result.schedule->ScheduleSuccessAnimationName, true))
      entry->timeScale = 0;
  }
  total.SkeletonSDTextIdClass = result.textRow;
  co_await pf::WaitNextFrame();
}

// ---- flow ----

void EndingManager::HideSkipControls() {
  for (auto& text : endingSkipText)
    if (text && text->gameObject().parent()) text->gameObject().parent()->SetActive(false);
}

// The index is the part's place in playing order: 0 for work, 1 for marriage, 2 for the total
// result. Label and button are both switched on, since DecideEnding hides both.
void EndingManager::ShowSkipControl(int index) {
  if (auto& text = endingSkipText[index]) {
    text->gameObject().SetActive(true);
    if (text->gameObject().parent()) text->gameObject().parent()->SetActive(true);
  }
}

std::string EndingManager::ResolvedName(const std::string& localizingId) const { return Localized(localizingId); }

namespace {
void SetActive(const pf::Ref<pf::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

// The flag stays up while the line is being typed, and the methods that show lines return at once
// while it is up. An empty text raises and lowers it without any wait.
pf::Routine EndingManager::TextAnimationChange(pf::Ref<pf::Text> targetText, std::string context) {
  _isActiveConversation = true;
  if (targetText) targetText->SetText("");
  std::string shown;
  for (std::size_t i = 0; i < context.size();) {
    // A sequence cut off at the end of the text is limited to the bytes that are left: a lead byte
    // asking for 3 with 2 remaining takes 2.
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(context[i])), context.size() - i);
    shown.append(context, i, length);
    i += length;
    if (targetText) targetText->SetText(shown);
    // A character beyond the first plane is two UTF-16 units: two ticks.
    const int units = length == 4 ? 2 : 1;
    // Ten Hangul syllables take ten ticks, 0.2 seconds in all, while one four-byte character alone
    // takes 0.04.
    for (int u = 0; u < units; ++u) {
      if (SoundManager* sound = SoundManager::instance()) sound->SetTextSource();
      co_await pf::WaitForSecondsRealtime(kTypingSeconds);
    }
  }
  _isActiveConversation = false;
}

// ---- new life ----

void EndingManager::SetServerEnding(std::string endingName) {
  HideSkipControls();
  // The end of the total result, its skip button and a missing total result can all lead here;
  // only the first call gets through. The raised flag also stops further lines from being shown.
  if (_isCompleteServer) return;
  _isCompleteServer = true;
  if (pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidLoading, true, true)) {
    loading_ = popup;
    if (auto* script = popup->GetComponent<LoadingScript>()) script->SetLoadingText(Localized(LoadingScript::kNewLifeTextId));
  }
  StartCoroutine(NewLife(std::move(endingName)), pf::StopWhen::Destroyed);
}

pf::Routine EndingManager::NewLife(std::string endingName) {
  auto data = std::make_shared<nlohmann::json>();
  pf::HttpRequest request = ServerManager::FormRequest(ServerAPIController::REINCARNATE_PLAYER_DATA(),
                                                       {{"reincarnateEndingName", endingName}});
  request.timeoutSeconds = kRequestTimeoutSeconds;
  auto sending = ServerManager::Instance()->RunFramedAwaited(
      kReincarnateFrame, std::move(request),
      [data](const ServerManager::FramedReply& reply) { *data = *reply.rsp.data; });
  const ServerManager::FramedOutcome outcome = co_await sending;
  // Taken down whatever the outcome. A retry goes through SetServerEnding, which puts up a new
  // one.
  if (loading_) loading_->Destroy();

  if (outcome != ServerManager::FramedOutcome::Applied) {
    // Failures one to four pause and retry by themselves. The fifth sets the count back to 0 and
    // opens the dialog, so a confirmed retry has five attempts again.
    if (++reincarnateFailures_ >= kReincarnateTriesBeforeAsking) {
      // The server keeps failing: the player says when to try again.
      reincarnateFailures_ = 0;
      CommonPopupScript* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
      if (dialog)
        dialog->SetPopup(Localized("167"), Localized("65314"), Localized("30114"),
                         [self = pf::Ref<EndingManager>(this), endingName] {
                           if (!self) return;
                           // The flag must drop before the call, or SetServerEnding would return
                           // at its guard and nothing would be sent.
                           self->_isCompleteServer = false;
                           self->SetServerEnding(endingName);
                         },
                         std::nullopt, nullptr, true, true);
      co_return;
    }
    co_await pf::WaitForSecondsRealtime(reincarnateRetry_.Next());
    _isCompleteServer = false;
    SetServerEnding(endingName);
    co_return;
  }
  reincarnateFailures_ = 0;
  reincarnateRetry_.Reset();

  auto& total = totalResultConversationClass;
  // The image fades in for 1.5 seconds, the conversation is hidden while it is fully opaque, and
  // it fades out for another 1.5, so the change itself isn't seen.
  if (pf::Image* effect = total.ENDING_CONVERSATION_FINISH_EFFECT_IMAGE.Get()) {
    effect->gameObject().SetActive(true);
    effect->color.a = 0;
    pf::Tween fadeIn = pf::tween::Fade(*effect, 1, 1.5);
    co_await fadeIn;
    SetActive(total.ENDING_CONVERSATION_GAME_OBJECT, false);
    pf::Tween fadeOut = pf::tween::Fade(*effect, 0, 1.5);
    co_await fadeOut;
  }
  // This is the ending's display name for the message; endingName is the row's key, such as "41".
  const std::string name =
      _showLastEndingClass.WorkEnding ? Localized(_showLastEndingClass.WorkEnding->localizingEndingName) : "";
  CommonPopupScript* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  if (!dialog) co_return;
  dialog->SetPopup(Localized("65348"), ending_choice::RewardMessage(*data, name), Localized("65347"),
                   [self = pf::Ref<EndingManager>(this), endingName] {
                     if (self) self->StartCoroutine(self->AfterReward(endingName), pf::StopWhen::Destroyed);
                   },
                   std::nullopt, nullptr, true, true);
}

pf::Routine EndingManager::AfterReward(std::string endingName) {
  DataManager* dm = DataManager::instance();
  // With two endings reached before, the life number is 3 and the event is NEW_REBIRTH_TIME_3.
  const int life = dm ? ending_choice::LifeNumber(*dm) : 1;
  pf::Engine::Current().analytics().LogEvent("NEW_REBIRTH_TIME_" + std::to_string(life), "percent", 100);
  ServerManager* server = ServerManager::Instance();
  const std::string name =
      _showLastEndingClass.WorkEnding ? Localized(_showLastEndingClass.WorkEnding->localizingEndingName) : "";
  // Awaited before the next call, because that call moves the game on to the new life.
  pf::Routine logging = server->SERVER_ENDING_LOGGING(name, endingName);
  co_await std::move(logging);
  server->ReinCarnateGetServerData();
}

std::string EndingManager::GetPlayerNowInfoLog() const {
  DataManager* dm = DataManager::instance();
  if (!dm) return {};
  // Lists a record's fields by reflection, one line each as localized name, field name in brackets
  // and value. Only fields that are exactly int are written; others are dropped at compile time.
  auto block = [](const char* heading, const auto& record) {
    std::string out = std::string(heading) + "\r\n";
    reflect::ForEachField(record, [&](std::string_view field, const auto& value) {
      if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int>)
        out += Localized(field) + "[" + std::string(field) + "]-" + std::to_string(value) + "\r\n";
    });
    return out;
  };
  const std::string stats = block("-플레이어 스텟-", *dm->PlayerStat);
  const std::string schedules = block("-플레이어 스케쥴-", *dm->PlayerClass);
  return "엔딩 정보 안내 [ PlayerID : " + dm->PlayerId + " / SisterName : " + dm->SisterName +
         " ]\r\n플레이어 육성 종료 년도 : " + std::to_string(dm->Year) + " " + std::to_string(dm->Month) + " " +
         std::to_string(dm->Day) + "\r\n\r\n" + stats + "\r\n" + schedules;
}
