/*
 * Runs the monthly visit to a neighbour, from choosing one to the saved result. SetNpc() fills the
 * slots from the current month's data, and a tap leads through PlaySocialConversation(),
 * PlaySocial(), VisitSteps(), EndAction() and EndSteps() to Close(). One OK button serves the
 * steps of the talk: each clears its listeners before adding the next handler, and AnimText()
 * hides it while text is being typed. ExtensionMethods::_isAction is raised when a talk begins and
 * has to be lowered on each way out.
 */
#include "schedule/Social_.h"

#include <fmt/format.h>

#include <utility>

#include "core/ExtensionMethods.h"
#include "core/Logger.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "schedule/StatChange.h"
#include "schedule/TalkCommon.h"
#include "server/ServerManager.h"

namespace {

// Neighbours past the fourth in a month's data get no slot. The slots sit at heights 380, 120,
// -140 and -400, so a fifth would need a new layout.
constexpr int kSlots = 4;
constexpr pf::Color kPanel{0.12f, 0.13f, 0.18f, 0.96f};
constexpr pf::Color kBox{0.98f, 0.95f, 0.88f, 1};
constexpr pf::Color kSlot{0.35f, 0.45f, 0.70f, 1};
constexpr pf::Color kPortrait{0.8f, 0.8f, 0.85f, 1};
constexpr pf::Color kBack{0.55f, 0.30f, 0.30f, 1};
using window_look::kLight;
constexpr pf::Color kInk{0.15f, 0.12f, 0.10f, 1};

void ClickSound() {
  if (auto* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

pf::SpriteRef NpcSprite(std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  return sprites && sprites->NPC_Atlas ? sprites->NPC_Atlas->GetSprite(name) : nullptr;
}

}  // namespace

Social_& Social_::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Social", ui::Fill());
  ui::AddImage(root, kPanel);
  auto& social = root.AddComponent<Social_>();

  pf::GameObject& list = ui::Node(root, "NpcSelect", ui::At({0, 0}, {900, 1500}));
  ui::AddImage(list, kBox);
  social.npcSelectGameObject = &list;
  social.npcSelectedNamebarText = &ui::Label(list, "NameBar", ui::At({0, 660}, {800, 100}), {48, kInk, true});
  social.npcSelectedContextText = &ui::Label(list, "Context", ui::At({0, 560}, {800, 80}), {34, kInk, false});
  ui::ButtonNode back = ui::Button(list, "Back", ui::At({-370, 660}, {130, 100}), kBack, {36, kLight, true}, "<");
  social.BackBtn = &back.button;
  ui::OnClick(back.button, &social, &Social_::Back);
  for (int i = 0; i < kSlots; ++i) {
    ui::ButtonNode slot = ui::Button(list, "Npc" + std::to_string(i), ui::At({0, 380.0f - i * 260.0f}, {760, 230}),
                                     kSlot, {40, kLight, true});
    slot.label.alignment = pf::TextAnchor::MiddleRight;
    // Beside the portrait, clear of the cell's edge.
    ui::Apply(slot.label.gameObject().transform(), ui::At({72, 0}, {556, 200}));
    pf::Image& portrait = ui::Image(slot.gameObject(), "Image", ui::At({-270, 0}, {190, 190}),
                                    ui::ImageLook{kPortrait, {}, false, false, true});
    // Slots start hidden; SetNpc() shows those that have a neighbour. Their order here matches the
    // order of the month's NpcData.
    slot.gameObject().SetActive(false);
    social.socialNpcList.push_back({&slot.button, &portrait, {}, &slot.label});
  }

  pf::GameObject& talk = ui::Node(root, "Conversation", ui::Fill());
  social.ConversationInfo.ConversationGameObject = &talk;
  social.ConversationInfo.NpcImage =
      &ui::Image(talk, "NpcImage", ui::At({0, 350}, {600, 800}), ui::ImageLook{kPortrait, {}, false, false, true});
  pf::GameObject& speech = ui::Node(talk, "Speech", ui::At({0, -500}, {980, 560}));
  ui::AddImage(speech, kBox);
  social.ConversationInfo.NpcConversationPopupGameObject = &speech;
  social.ConversationInfo.NpcNameText =
      &ui::Label(speech, "Name", ui::At({-250, 230}, {420, 70}), {40, kInk, true, pf::TextAnchor::MiddleLeft});
  social.ConversationInfo.NpcContextText =
      &ui::Label(speech, "Context", ui::At({0, 20}, {900, 320}), {36, kInk, false, pf::TextAnchor::UpperLeft});
  ui::ButtonNode ok = ui::Button(speech, "OK", ui::At({300, -210}, {300, 100}), window_look::kGreenButton, {38, kLight, true});
  social.ConversationInfo.NpcSocialStartBtn = &ok.button;
  social.ConversationInfo.OkBtnText = &ok.label;
  // OkBtn and NpcSocialStartBtn are the same button. Hiding OkBtn in AnimText() therefore also
  // holds back the current step's handler until the text is complete.
  social.OkBtn = &ok.button;

  pf::GameObject& result = ui::Node(talk, "Result", ui::At({0, -350}, {980, 900}));
  ui::AddImage(result, kBox);
  social.ConversationResultInfo.ConversationResultObject = &result;
  social.ConversationResultInfo.ConversationResultText =
      &ui::Label(result, "Text", ui::At({0, 330}, {900, 200}), {36, kInk, false, pf::TextAnchor::UpperLeft});
  pf::GameObject& rows = ui::Node(result, "Rows", ui::At({0, -100}, {560, 600}));
  social.ConversationResultInfo.ConversationResultContext = &rows;

  root.SetActive(false);
  return social;
}

// Sets the captions that stay the same from month to month. The panel states repeat those of
// OnEnable(), so it does not matter which of the two runs first.
void Social_::Start() {
  if (npcSelectGameObject) npcSelectGameObject->SetActive(true);
  if (npcSelectedNamebarText) npcSelectedNamebarText->SetText(Localized("30000"));
  if (npcSelectedContextText) npcSelectedContextText->SetText(Localized("65227"));
  if (ConversationInfo.ConversationGameObject) ConversationInfo.ConversationGameObject->SetActive(false);
  if (ConversationResultInfo.ConversationResultObject)
    ConversationResultInfo.ConversationResultObject->SetActive(false);
}

// Decides at each opening whether a visit is still due. The mark compared here is the one
// EndAction() stores, so both must build it with MonthMark() from the same year and month.
void Social_::OnEnable() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // The development editor may visit again in the same month; no other build does.
  if (!ExtensionMethods::IsEditor && dm->Last_PlaySocialDate == MonthMark(dm->Year, dm->Month)) {
    dm->Play_Social = true;
    Close();
    return;
  }
  if (npcSelectGameObject) npcSelectGameObject->SetActive(true);
  if (ConversationInfo.ConversationGameObject) ConversationInfo.ConversationGameObject->SetActive(false);
  if (ConversationResultInfo.ConversationResultObject)
    ConversationResultInfo.ConversationResultObject->SetActive(false);
  SetNpc();
}

void Social_::SetNpc() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  std::shared_ptr<DataManager::MonthlyNPCData> month;
  // Null entries are skipped and the first match for year and month is used; a later duplicate has
  // no effect.
  for (const auto& entry : dm->SocialDataClasses)
    if (entry && entry->Year == dm->Year && entry->Month == dm->Month) {
      month = entry;
      break;
    }
  // A month without neighbours counts as done, so Play_Social is set although no visit took place.
  if (!month) {
    dm->Play_Social = true;
    Close();
    return;
  }
  for (std::size_t i = 0; i < socialNpcList.size(); ++i) {
    SetNpcClass& slot = socialNpcList[i];
    if (i >= month->NpcData.size() || !month->NpcData[i]) {
      // A slot left from another month's neighbours offers no visit.
      if (slot.NpcConversationButton) {
        slot.NpcConversationButton->onClick.RemoveAllListeners();
        slot.NpcConversationButton->gameObject().SetActive(false);
      }
      continue;
    }
    Neighbour npc = month->NpcData[i];
    slot.NpcNameString = Localized(npc->NPCName);
    if (slot.NpcNameText) slot.NpcNameText->SetText(slot.NpcNameString);
    if (slot.NpcSprite) slot.NpcSprite->sprite = NpcSprite(npc->NPCIMG);
    // The visit count chooses the conversation: 0 gives the first, 2 the third. An unknown name is
    // logged and treated as 0 visits.
    const int* counter = dm->PlayerSocial ? dm->PlayerSocial->Find(npc->PlayNPC) : nullptr;
    if (!counter) LogUnknownStatName(npc->PlayNPC);
    const int visits = counter ? *counter : 0;
    if (!slot.NpcConversationButton) continue;
    slot.NpcConversationButton->gameObject().SetActive(true);
    // The slots are reused at each opening. Without this the old handlers would pile up, and one
    // tap would start several talks, some with a past month's neighbour.
    slot.NpcConversationButton->onClick.RemoveAllListeners();
    // The count is captured as it stands now; a finished visit raises the stored counter, and the
    // next SetNpc() picks that up.
    ui::OnClick(*slot.NpcConversationButton, this, [this, npc, visits] {
      ClickSound();
      PlaySocialConversation(npc, visits);
    });
  }
}

// Opens the talk numbered by the visit count and prepares OK to start the visit itself. Nothing is
// counted or saved yet.
void Social_::PlaySocialConversation(Neighbour npc, int index) {
  if (!npc) return;
  ExtensionMethods::_isAction = true;
  const int last = static_cast<int>(npc->conversations.size()) - 1;
  // Visits beyond the written talks repeat the last one: with 5 talks and 7 visits, index 7
  // becomes 4. With no talks last is -1, so index becomes -1 and is caught by the next check.
  if (index > last) {
    Logger::ServerLogger(
        fmt::format("사교 Index 오류 :: {0}의 {1} 번째 대화가 없습니다.\r\n오류가 발생하지 않게 하기 위해, 강제로 "
                    "마지막 Index 대화인 "
                    "{2}으로 설정하고, 진행합니다.",
                    npc->PlayNPC, index, last));
    index = last;
  }
  if (index < 0 || !npc->conversations[index]) {
    // A neighbour without any talk cannot be visited; leave the month as it was.
    ExtensionMethods::_isAction = false;
    return;
  }
  if (npcSelectGameObject) npcSelectGameObject->SetActive(false);
  ConversationClass& c = ConversationInfo;
  if (c.ConversationGameObject) c.ConversationGameObject->SetActive(true);
  if (c.NpcConversationPopupGameObject) c.NpcConversationPopupGameObject->SetActive(true);
  if (ConversationResultInfo.ConversationResultObject)
    ConversationResultInfo.ConversationResultObject->SetActive(false);
  if (c.NpcNameText) c.NpcNameText->SetText(Localized(npc->NPCName));
  if (c.NpcImage) c.NpcImage->sprite = NpcSprite(npc->NPCIMG);
  if (c.OkBtnText) c.OkBtnText->SetText(Localized("30114"));
  if (c.NpcContextText) AnimText(*c.NpcContextText, npc->conversations[index]->BeforeContext);
  if (c.NpcSocialStartBtn) {
    c.NpcSocialStartBtn->onClick.RemoveAllListeners();
    ui::OnClick(*c.NpcSocialStartBtn, this, [this, npc, index] {
      ClickSound();
      PlaySocial(npc, index);
    });
  }
}

// The index is checked again because VisitSteps() uses it without a check. Clearing the listeners
// first keeps a second tap from starting another visit.
void Social_::PlaySocial(Neighbour npc, int index) {
  if (!npc || index < 0 || index >= static_cast<int>(npc->conversations.size())) return;
  if (ConversationInfo.NpcSocialStartBtn) ConversationInfo.NpcSocialStartBtn->onClick.RemoveAllListeners();
  if (ConversationInfo.NpcConversationPopupGameObject)
    ConversationInfo.NpcConversationPopupGameObject->SetActive(false);
  if (ConversationResultInfo.ConversationResultObject) ConversationResultInfo.ConversationResultObject->SetActive(true);
  StartCoroutine(VisitSteps(std::move(npc), index));
}

// The neighbour is taken by value so that the routine holds its own copy across the waits; a
// reference to the caller's variable could be gone by the time it resumes.
pf::Routine Social_::VisitSteps(Neighbour npc, int index) {
  const auto changes = DrawStatChanges(npc->SocialStat);
  const auto conversation = npc->conversations[index];
  if (ConversationResultInfo.ConversationResultText)
    AnimText(*ConversationResultInfo.ConversationResultText, conversation ? conversation->MiddleContext : "");
  if (ConversationResultInfo.ConversationResultContext)
    MakeResultRows(*ConversationResultInfo.ConversationResultContext, changes, createEffectPrefab);
  co_await pf::WaitNextFrame();
  // The result stays for 2 seconds of real time, whether or not its text has finished. If it is
  // still being typed, the next AnimText() stops it before writing the closing words.
  co_await pf::WaitForSecondsRealtime(2.0);
  if (ConversationResultInfo.ConversationResultObject)
    ConversationResultInfo.ConversationResultObject->SetActive(false);
  if (ConversationInfo.NpcConversationPopupGameObject) ConversationInfo.NpcConversationPopupGameObject->SetActive(true);
  if (ConversationInfo.NpcContextText)
    AnimText(*ConversationInfo.NpcContextText, conversation ? conversation->AfterContext : "");
  if (ConversationInfo.NpcSocialStartBtn) {
    ConversationInfo.NpcSocialStartBtn->onClick.RemoveAllListeners();
    // OK changes its meaning here from starting the visit to ending it, and AnimText() shows it
    // again once the closing text is typed.
    ui::OnClick(*ConversationInfo.NpcSocialStartBtn, this, [this, npc] { EndAction(npc); });
  }
}

// Records the visit before EndSteps() starts the save. The raised counter moves this neighbour on
// to the next talk; if no counter is found, the month is still marked as visited.
void Social_::EndAction(Neighbour npc) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  if (ConversationInfo.NpcSocialStartBtn) ConversationInfo.NpcSocialStartBtn->onClick.RemoveAllListeners();
  if (int* counter = dm->PlayerSocial ? dm->PlayerSocial->Find(npc->PlayNPC) : nullptr) ++*counter;
  MaybeShowInterstitialAfterTalk();
  dm->Play_Social = true;
  dm->Last_PlaySocialDate = MonthMark(dm->Year, dm->Month);
  StartCoroutine(EndSteps());
}

pf::Routine Social_::EndSteps() {
  // The save runs on without being waited for; its reply is dropped.
  if (ServerManager* server = ServerManager::Instance()) {
    pf::Routine saving = server->SavePlayerSocial();
    co_await std::move(saving);
  }
  // Lowers the flag raised in PlaySocialConversation(). Close() comes last because it deactivates
  // the object this routine runs on. Without a server the save is skipped and the visit still ends
  // here.
  ExtensionMethods::_isAction = false;
  Close();
}

// Types a text into the label and holds OK back until it is finished, so a step cannot be
// confirmed early.
void Social_::AnimText(pf::Text& target, std::string value) {
  if (OkBtn) OkBtn->gameObject().SetActive(false);
  target.SetText("");
  // Only one typing routine may run at a time; two on the same label would overwrite each other's
  // text.
  OneText.Stop();
  // The callback keeps its own reference and tests it, so it needs nothing from the screen when
  // typing ends.
  pf::Ref<pf::Button> ok = OkBtn;
  OneText = StartCoroutine(TypeWriter(&target, std::move(value), 0.02, [ok] {
    if (ok) ok->gameObject().SetActive(true);
  }));
}

// Leaves Play_Social and the month mark alone, so the visit can still be made later in the month.
// The button sits on the selection list, which is hidden during a talk.
void Social_::Back() { Close(); }

// Shared exit for going back, for months with nothing to visit and for a finished visit; callers
// set Play_Social beforehand if the month is to count as done.
void Social_::Close() {
  gameObject().SetActive(false);
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("");
}
