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

namespace wl = window_look;
using EM = ExtensionMethods;

constexpr pf::Color kSceneBack{0.08f, 0.06f, 0.10f, 1};
constexpr pf::Color kNarrationBack{0.05f, 0.04f, 0.08f, 1};
constexpr pf::Color kConversationBack{0.16f, 0.13f, 0.20f, 1};
constexpr pf::Color kTransparent{0, 0, 0, 0};
constexpr pf::Color kSkipButton{0, 0, 0, 0.45f};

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
constexpr double kRequestTimeoutSeconds = 30;

// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts alone.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The lines with their text ids replaced by the texts; a new list, so the table keeps its ids.
std::shared_ptr<EndingRecordTypes::Lines> Resolved(const EndingRecordTypes::Lines& lines) {
  auto out = std::make_shared<EndingRecordTypes::Lines>(lines);
  for (auto& line : *out) line.conversationTextId = Localized(line.conversationTextId);
  return out;
}

void BuildPart(pf::GameObject& root, EndingManager::TotalResultConversationClass& group, const std::string& name) {
  const ui::TextStyle line{40, wl::kLight};
  pf::GameObject& part = ui::Node(root, name, ui::Fill());

  pf::GameObject& narration = ui::Node(part, "Narration", ui::Fill());
  ui::AddImage(narration, kNarrationBack);
  auto& n = group.narrationClass;
  n.NarrationGameObject = &narration;
  n.NEXT_NARRATION_AREA = &ui::Button(narration, "NEXT_NARRATION_AREA", ui::Fill(), kTransparent, line).button;
  n.NarrationText = &ui::Label(narration, "Text", ui::At({0, 0}, {960, 900}), line);
  narration.SetActive(false);

  pf::GameObject& conversation = ui::Node(part, "Conversation", ui::Fill());
  ui::AddImage(conversation, kConversationBack);
  group.ENDING_CONVERSATION_GAME_OBJECT = &conversation;
  auto& m = group.ENDING_CONVERSATION_MIDDLE_DATA;
  m.CONVERSATION_OBJECT = &conversation;
  m.NEXT_CONVERSATION_AREA = &ui::Button(conversation, "NEXT_CONVERSATION_AREA", ui::Fill(), kTransparent, line).button;
  pf::GameObject& box = ui::Node(conversation, "Box", ui::At({0, -560}, {1000, 520}));
  ui::AddImage(box, ui::ImageLook{wl::kPanel, {}, false});
  m.TITLE_TEXT = &ui::Label(box, "Title", ui::At({0, 200}, {920, 70}), {42, wl::kBar, true});
  m.CONTEXT_TEXT = &ui::Label(box, "Text", ui::At({0, -30}, {920, 380}), {38, wl::kInk});
  pf::GameObject& system = ui::Node(conversation, "System", ui::At({0, 0}, {1000, 300}));
  ui::AddImage(system, ui::ImageLook{wl::kDim, {}, false});
  m.SYSTEM_OBJECT = &system;
  m.SYSTEM_TEXT = &ui::Label(system, "Text", ui::At({0, 0}, {940, 260}), line);
  system.SetActive(false);
  conversation.SetActive(false);
}

}  // namespace

void EndingManager::BuildScene(pf::Scene& scene) {
  ui::MainCamera(scene);
  auto& canvas = ui::RootCanvas(scene);
  pf::GameObject& root = ui::Node(canvas, "Ending", ui::Fill());
  ui::AddImage(root, kSceneBack);
  auto& manager = scene.Create(std::string(kObjectName)).AddComponent<EndingManager>();

  BuildPart(root, manager.workConversationClass, "Work");
  BuildPart(root, manager.marriageConversationClass, "Marriage");
  BuildPart(root, manager.totalResultConversationClass, "Total");

  auto& total = manager.totalResultConversationClass;
  pf::GameObject& figures = ui::Node(*total.ENDING_CONVERSATION_GAME_OBJECT, "Figures", ui::At({0, 300}, {600, 600}));
  total.skeletonCharacterAnimationData = &ui::Node(figures, "Sister", ui::Fill()).AddComponent<pf::SkeletonAnimation>();
  total.sdSkeletonAnimation = &ui::Node(figures, "Schedule", ui::Fill()).AddComponent<pf::SkeletonAnimation>();
  for (int i = 0; i < 4; ++i)
    total.schedule[i] = pf::Engine::Current().skeletons().Find("schedule_" + std::to_string(i + 1));
  pf::Image& effect = ui::Image(root, "FinishEffect", ui::Fill(), ui::ImageLook{wl::kLight, {}, false});
  total.ENDING_CONVERSATION_FINISH_EFFECT_IMAGE = &effect;
  effect.gameObject().SetActive(false);

  const char* kinds[] = {"workEnding", "marriageEnding", "totalEnding"};
  for (int i = 0; i < 3; ++i) {
    ui::ButtonNode skip = ui::Button(root, std::string("Skip_") + kinds[i], ui::At({400, 880}, {220, 90}), kSkipButton,
                                     {34, wl::kLight, true}, "SKIP");
    manager.endingSkipText[i] = &skip.label;
    ui::OnClick(skip.button, &manager, [&manager, kind = std::string(kinds[i])] { manager.SkipEnding(kind); });
    skip.gameObject().SetActive(false);
  }
}

// ---- entry ----

pf::Task<> EndingManager::ShowDevEnding(std::optional<int> workId) {
  shownEndings.push_back(workId);
  pf::Ref<EndingManager> self(this);
  pf::RoutineHandle deciding = StartCoroutine(DecideEnding(workId), pf::StopWhen::Destroyed);
  while (self && deciding.running()) co_await pf::NextFrameTask{};
}

pf::Routine EndingManager::DecideEnding(std::optional<int> workId) {
  DataManager* dm = DataManager::instance();
  for (;;) {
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

    auto row = [dm](const std::string& name) -> std::shared_ptr<EndingClass> {
      if (dm)
        for (const auto& r : dm->WorkEndingClasses)
          if (r && r->endingName == name) return r;
      return nullptr;
    };
    const std::string wanted = workId ? std::to_string(*workId) : *named;
    std::shared_ptr<EndingClass> work = row(wanted);
    if (!work) {
      Logger::ServerLogger("ending scene: no work ending \"" + wanted + "\", playing " +
                           ending_choice::kFallbackEnding);
      work = row(ending_choice::kFallbackEnding);
    }
    _showLastEndingClass.WorkEnding = work;
    if (!work) {
      Logger::ServerLogger("ending scene: the work endings have no " + std::string(ending_choice::kFallbackEnding));
      co_return;
    }
    pf::Routine marriage = GetMarriageEnding();
    co_await std::move(marriage);
    pf::Routine schedule = GetTotalResultEnding_Skeleton();
    co_await std::move(schedule);
    if (loading_) loading_->Destroy();
    WorkEndingStart(work);
    co_return;
  }
}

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
    auto result = ending_choice::ChooseWorkEnding(*dm, checkPlayerStat ? *checkPlayerStat : *dm->PlayerStat,
                                                  pf::Engine::Current().random());
    _showLastEndingClass.WorkEnding = result.workEnding;
    if (result.possibleAll) _showLastEndingClass.PossibleAllWorkEnding = std::move(*result.possibleAll);
  }
  co_return;
}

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

void EndingManager::ShowSkipControl(int index) {
  if (auto& text = endingSkipText[index]) {
    text->gameObject().SetActive(true);
    if (text->gameObject().parent()) text->gameObject().parent()->SetActive(true);
  }
}

int& EndingManager::IndexOf(Part part) {
  return part == Work ? workConversationIdx : part == Marriage ? marriageConversationIdx : totalResultConversationIdx;
}

EndingManager::LastConversationType& EndingManager::LastTypeOf(Part part) {
  return part == Work       ? workLastConversationType
         : part == Marriage ? marriageLastConversationType
                            : totalResultLastConversationType;
}

EndingManager::TotalResultConversationClass& EndingManager::GroupOf(Part part) {
  return part == Work ? workConversationClass : part == Marriage ? marriageConversationClass
                                                                 : totalResultConversationClass;
}

std::string EndingManager::ResolvedName(const std::string& localizingId) const { return Localized(localizingId); }

namespace {
void SetActive(const pf::Ref<pf::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void EndingManager::WorkEndingStart(std::shared_ptr<EndingClass> workEndingData) {
  HideSkipControls();
  ShowSkipControl(0);
  if (!workEndingData) return;
  auto copy = workEndingData->Clone();
  parts_[Work] = {{Resolved(*copy->EndingStartConversationClasses), Resolved(*copy->EndingMiddleConversationClasses),
                   Resolved(*copy->EndingLastConversationClasses)},
                  0};
  SetActive(workConversationClass.narrationClass.NarrationGameObject, true);
  SetActive(workConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  if (SoundManager* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::WorkEnding, 0.05f);
  ShowLine(Work);
}

void EndingManager::MarriageEndingStart(std::shared_ptr<MarriageEndingClass> marriageEndingData) {
  HideSkipControls();
  ShowSkipControl(1);
  SetActive(workConversationClass.narrationClass.NarrationGameObject, false);
  SetActive(workConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  if (!marriageEndingData) {
    TotalResultEndingStart(_showLastEndingClass.WorkEnding ? _showLastEndingClass.WorkEnding->totalResultId : 0);
    return;
  }
  if (SoundManager* sound = SoundManager::instance())
    sound->BgmChange(SoundManager::BackgroundEnum::MarriageEnding, 0.05f);
  auto copy = marriageEndingData->Clone();
  // The last part: its first line, three lines drawn from those not of the sister, the system
  // or the narration, and its lines 10 and 11.
  const Lines& last = *copy->EndingLastConversationClasses;
  auto rebuilt = std::make_shared<Lines>();
  if (!last.empty()) rebuilt->push_back(last[0]);
  std::vector<std::shared_ptr<EndingConversationClass>> drawn;
  for (const auto& line : last)
    if (line.typeId != "1" && line.typeId != "2" && line.typeId != "9999")
      drawn.push_back(std::make_shared<EndingConversationClass>(line));
  pf::Engine::Current().random().OrderByNewGuid(drawn);
  for (std::size_t i = 0; i < drawn.size() && i < 3; ++i) rebuilt->push_back(*drawn[i]);
  for (std::size_t i : {std::size_t{10}, std::size_t{11}})
    if (i < last.size()) rebuilt->push_back(last[i]);
  copy->EndingLastConversationClasses = rebuilt;
  parts_[Marriage] = {{Resolved(*copy->EndingStartConversationClasses),
                       Resolved(*copy->EndingMiddleConversationClasses), Resolved(*rebuilt)},
                      0};
  SetActive(marriageConversationClass.narrationClass.NarrationGameObject, true);
  SetActive(marriageConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  ShowLine(Marriage);
}

void EndingManager::TotalResultEndingStart(int totalResultEndingId) {
  HideSkipControls();
  ShowSkipControl(2);
  const std::string endingName = _showLastEndingClass.WorkEnding ? _showLastEndingClass.WorkEnding->endingName : "";
  if (totalResultEndingId == 0) {
    SetServerEnding(endingName);
    return;
  }
  std::shared_ptr<TotalResultEndingClass> row;
  if (DataManager* dm = DataManager::instance())
    for (const auto& r : dm->TotalResultEndingClasses)
      if (r && r->Id == totalResultEndingId) row = r;
  if (!row) {
    // Nothing to play: the life ends here.
    Logger::ServerLogger("ending scene: no total result " + std::to_string(totalResultEndingId));
    SetServerEnding(endingName);
    return;
  }
  if (SoundManager* sound = SoundManager::instance())
    sound->BgmChange(SoundManager::BackgroundEnum::TotalResultEnding, 0.05f);
  auto copy = row->Clone();
  // The two lines of the schedule, shown between the middle and the last part.
  auto scheduleLines = std::make_shared<Lines>();
  if (const auto& texts = totalResultConversationClass.SkeletonSDTextIdClass) {
    scheduleLines->push_back({"2", Localized(texts->TextID1)});
    scheduleLines->push_back({"2", Localized(texts->TextID2)});
  }
  parts_[Total] = {{Resolved(*copy->TotalResultStartConversationClasses),
                    Resolved(*copy->TotalResultMiddleConversationClasses), scheduleLines,
                    Resolved(*copy->TotalResultLastConversationClasses),
                    Resolved(*copy->TotalResultSisterConversationClasses),
                    Resolved(*copy->TotalResultPlayerConversationClasses)},
                   0};
  SetActive(marriageConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  SetActive(totalResultConversationClass.narrationClass.NarrationGameObject, true);
  SetActive(totalResultConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  _showLastEndingClass.TotalResultEndingClass = copy;
  ShowLine(Total);
}

void EndingManager::EndPart(Part part) {
  const auto& work = _showLastEndingClass.WorkEnding;
  switch (part) {
    case Work:
      MarriageEndingStart(_showLastEndingClass.MarriageEnding);
      break;
    case Marriage:
      TotalResultEndingStart(work ? work->totalResultId : 0);
      break;
    case Total:
      SetServerEnding(work ? work->endingName : "");
      break;
  }
}

void EndingManager::ShowLine(Part part) {
  if (_isActiveConversation || _isCompleteServer) return;
  PlayingPart& playing = parts_[part];
  TotalResultConversationClass& group = GroupOf(part);
  auto index = [&]() -> int& {
    return playing.section == 0 ? group.narrationClass.narrationConversationIdx : IndexOf(part);
  };
  while (playing.section < playing.sections.size() &&
         index() >= static_cast<int>(playing.sections[playing.section]->size())) {
    ++playing.section;
    index() = 0;
    if (playing.section == 1) {
      SetActive(group.narrationClass.NarrationGameObject, false);
      SetActive(group.ENDING_CONVERSATION_GAME_OBJECT, true);
    }
  }
  if (playing.section >= playing.sections.size()) {
    EndPart(part);
    return;
  }
  const bool narration = playing.section == 0;
  const EndingConversationClass line = (*playing.sections[playing.section])[index()];
  auto& middle = group.ENDING_CONVERSATION_MIDDLE_DATA;
  // One listener at a time: the next is added once this line stands.
  for (auto* target : {group.narrationClass.NEXT_NARRATION_AREA.Get(), middle.NEXT_CONVERSATION_AREA.Get()})
    if (target) target->onClick.RemoveAllListeners();

  DataManager* dm = DataManager::instance();
  std::string title;
  LastConversationType kind = LastConversationType::NPC;
  if (line.typeId == "0") {
    kind = LastConversationType::Brother;
    title = dm ? dm->PlayerName : "";
  } else if (line.typeId == "1") {
    kind = LastConversationType::System;
  } else if (line.typeId == "2") {
    kind = LastConversationType::Sister;
    title = dm ? dm->SisterName : "";
  } else if (dm) {
    for (const auto& npc : dm->NpcClasses)
      if (npc && npc->Id == line.typeId) title = Localized(npc->Name);
  }
  LastTypeOf(part) = kind;

  auto next = [this, part, narration] {
    (narration ? GroupOf(part).narrationClass.narrationConversationIdx : IndexOf(part))++;
    pf::Button* target = narration ? GroupOf(part).narrationClass.NEXT_NARRATION_AREA.Get()
                                   : GroupOf(part).ENDING_CONVERSATION_MIDDLE_DATA.NEXT_CONVERSATION_AREA.Get();
    if (target) ui::Listen(target->onClick, this, [this, part] { ShowLine(part); });
  };
  if (!narration) {
    if (middle.TITLE_TEXT) middle.TITLE_TEXT->SetText(title);
    SetActive(middle.SYSTEM_OBJECT, kind == LastConversationType::System);
  }
  if (kind == LastConversationType::System) {
    // Put up at once, without typing.
    pf::Text* box = narration ? group.narrationClass.NarrationText.Get() : middle.SYSTEM_TEXT.Get();
    if (box) box->SetText(line.conversationTextId);
    if (!narration && middle.CONTEXT_TEXT) middle.CONTEXT_TEXT->SetText("");
    next();
    return;
  }
  pf::Ref<pf::Text> target = narration ? group.narrationClass.NarrationText : middle.CONTEXT_TEXT;
  pf::Chain(*this)
      .Then(std::function<pf::Routine()>(
          [this, target, text = line.conversationTextId] { return TextAnimationChange(target, text); }))
      .Then(std::function<void()>(next))
      .Run();
}

void EndingManager::SkipEnding(std::string Type) {
  if (std::find(_alreadySkipEndingType.begin(), _alreadySkipEndingType.end(), Type) != _alreadySkipEndingType.end())
    return;
  _alreadySkipEndingType.push_back(Type);
  _isActiveConversation = false;
  const auto& work = _showLastEndingClass.WorkEnding;
  if (Type == "workEnding") {
    workConversationIdx = 0;
    MarriageEndingStart(_showLastEndingClass.MarriageEnding);
  } else if (Type == "marriageEnding") {
    marriageConversationIdx = 0;
    SetActive(marriageConversationClass.narrationClass.NarrationGameObject, false);
    SetActive(marriageConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
    TotalResultEndingStart(work ? work->totalResultId : 0);
  } else if (Type == "totalEnding") {
    SetServerEnding(work ? work->endingName : "");
  }
}

pf::Routine EndingManager::TextAnimationChange(pf::Ref<pf::Text> targetText, std::string context) {
  _isActiveConversation = true;
  if (targetText) targetText->SetText("");
  std::string shown;
  for (std::size_t i = 0; i < context.size();) {
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(context[i])), context.size() - i);
    shown.append(context, i, length);
    i += length;
    if (targetText) targetText->SetText(shown);
    // A character beyond the first plane is two UTF-16 units: two ticks.
    const int units = length == 4 ? 2 : 1;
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
  if (loading_) loading_->Destroy();

  if (outcome != ServerManager::FramedOutcome::Applied) {
    if (++reincarnateFailures_ >= kReincarnateTriesBeforeAsking) {
      // The server keeps failing: the player says when to try again.
      reincarnateFailures_ = 0;
      CommonPopupScript* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
      if (dialog)
        dialog->SetPopup(Localized("167"), Localized("65314"), Localized("30114"),
                         [self = pf::Ref<EndingManager>(this), endingName] {
                           if (!self) return;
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
  if (pf::Image* effect = total.ENDING_CONVERSATION_FINISH_EFFECT_IMAGE.Get()) {
    effect->gameObject().SetActive(true);
    effect->color.a = 0;
    pf::Tween fadeIn = pf::tween::Fade(*effect, 1, 1.5);
    co_await fadeIn;
    SetActive(total.ENDING_CONVERSATION_GAME_OBJECT, false);
    pf::Tween fadeOut = pf::tween::Fade(*effect, 0, 1.5);
    co_await fadeOut;
  }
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
  const int life = dm ? ending_choice::LifeNumber(*dm) : 1;
  pf::Engine::Current().analytics().LogEvent("NEW_REBIRTH_TIME_" + std::to_string(life), "percent", 100);
  ServerManager* server = ServerManager::Instance();
  const std::string name =
      _showLastEndingClass.WorkEnding ? Localized(_showLastEndingClass.WorkEnding->localizingEndingName) : "";
  pf::Routine logging = server->SERVER_ENDING_LOGGING(name, endingName);
  co_await std::move(logging);
  server->ReinCarnateGetServerData();
}

std::string EndingManager::GetPlayerNowInfoLog() const {
  DataManager* dm = DataManager::instance();
  if (!dm) return {};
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
