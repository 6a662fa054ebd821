// The ending scene's panels and the work and marriage endings as they play.
#include <algorithm>
#include <cctype>
#include <utility>

#include "core/DataManager.h"
#include "core/Logger.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/SpriteManager.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "story/EndingChoice.h"
#include "story/EndingManager.h"
#include "story/EndingParts.h"

namespace ending_parts {

// The member pointer picks which atlas to search. A missing manager or atlas is treated like a
// picture that isn't found, so a real name still yields a placeholder; an empty name or "NULL"
// yields none.
pf::SpriteRef Sprite(std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  pf::SpriteRef found = sprites && sprites->*atlas ? (sprites->*atlas)->GetSprite(name) : nullptr;
  // Until the ending art is in the atlases a picture is drawn as a placeholder with its name.
  if (!found && !name.empty() && name != "NULL") found = std::make_shared<const pf::Sprite>(pf::Sprite{std::string(name)});
  return found;
}

void SetSprite(const pf::Ref<pf::Image>& image, std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas,
               std::string_view name) {
  // The result is assigned even when there is none, so an empty name clears the picture shown
  // before.
  if (image) image->sprite = Sprite(atlas, name);
}

void SetActive(const pf::Ref<pf::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetActive(pf::Graphic* graphic, bool active) {
  if (graphic) graphic->gameObject().SetActive(active);
}

void Tint(pf::Graphic* graphic, pf::Color color) {
  if (!graphic) return;
  // A running fade would write its own colour over this one at its next step, so the tweens end
  // first.
  pf::tween::KillAll(graphic->gameObject());
  graphic->color = color;
}

void SetAlpha(pf::Graphic* graphic, float alpha) {
  if (!graphic) return;
  // As in Tint, running tweens are ended first; here the red, green and blue channels keep their
  // values. Callers start a new fade only after this call, since it would end that one too.
  pf::tween::KillAll(graphic->gameObject());
  graphic->color.a = alpha;
}

void SetText(const pf::Ref<pf::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

// The first row with the id wins. Callers must expect none, because line kinds are used as ids
// without any check that the table knows them.
std::shared_ptr<NPCClass> Npc(const std::string& id) {
  if (DataManager* dm = DataManager::instance())
    for (const auto& npc : dm->NpcClasses)
      if (npc && npc->Id == id) return npc;
  return nullptr;
}

// Kind "0" is the player, "1" the system and "2" the sister. Any other value is taken as an NPC
// id, an empty string included.
bool IsNpcKind(const std::string& typeId) { return typeId != "0" && typeId != "1" && typeId != "2"; }

// The result points into the given list, so it is valid only while that list lives and keeps its
// elements in place.
const EndingRecordTypes::EndingConversationClass* FirstNpcLine(const Lines& lines) {
  for (const auto& line : lines)
    if (IsNpcKind(line.typeId)) return &line;
  return nullptr;
}

// Afterwards conversationTextId holds the text to display rather than an id. A list should pass
// through here once, as a second pass would look up finished text as if it were an id.
std::shared_ptr<Lines> Resolved(const Lines& lines) {
  auto out = std::make_shared<Lines>(lines);
  for (auto& line : *out) line.conversationTextId = Localized(line.conversationTextId);
  return out;
}

}  // namespace ending_parts

namespace {

namespace wl = window_look;
using namespace ending_parts;
using Kind = EndingRecordTypes::LastConversationType;

constexpr pf::Color kSceneBack{0.08f, 0.06f, 0.10f, 1};
constexpr pf::Color kNarrationBack{0.05f, 0.04f, 0.08f, 1};
constexpr pf::Color kTransparent{0, 0, 0, 0};
constexpr pf::Color kSkipButton{0, 0, 0, 0.45f};
const ui::ImageLook kPicture{{1, 1, 1, 1}, {}, false};
const ui::TextStyle kLine{40, wl::kLight};

// An empty name when there is no data manager, which leaves the title blank rather than stopping
// the line.
std::string PlayerName() {
  DataManager* dm = DataManager::instance();
  return dm ? dm->PlayerName : std::string();
}

std::string SisterName() {
  DataManager* dm = DataManager::instance();
  return dm ? dm->SisterName : std::string();
}

// An id without a row gives an empty title, so the line can still be shown.
std::string NpcName(const std::shared_ptr<NPCClass>& npc) { return npc ? Localized(npc->Name) : std::string(); }

// Finds the button on objects that are kept only as game objects, such as the system box. Both a
// missing object and a missing button give null, which OnTap accepts.
pf::Button* ButtonOf(const pf::Ref<pf::GameObject>& object) {
  return object ? object->GetComponent<pf::Button>() : nullptr;
}

// A conversation panel: picture, two portraits, the tap target over them and the line box.
void BuildPanel(pf::GameObject& parent, const std::string& name, EndingManager::endingConversationMiddleClass& panel) {
  // The order of creation sets the sibling order: background 0, the two portraits 1 and 2, the tap
  // target 3, then the box. BuildScene inserts its skeletons by these indices, so a child added or
  // moved here shifts them.
  pf::GameObject& root = ui::Node(parent, name, ui::Fill());
  panel.CONVERSATION_OBJECT = &root;
  panel.BG_IMAGE = &ui::Image(root, "BG_IMAGE", ui::Fill(), kPicture);
  panel.PLAYER_IMAGE = &ui::Image(root, "PLAYER_IMAGE", ui::At({-230, 160}, {560, 900}), kPicture);
  panel.NPC_IMAGE = &ui::Image(root, "NPC_IMAGE", ui::At({230, 160}, {560, 900}), kPicture);
  panel.NEXT_CONVERSATION_AREA = &ui::Button(root, "NEXT_CONVERSATION_AREA", ui::Fill(), kTransparent, kLine).button;
  pf::GameObject& box = ui::Node(root, "Box", ui::At({0, -640}, {1000, 460}));
  ui::AddImage(box, ui::ImageLook{wl::kPanel, {}, false});
  panel.TITLE_TEXT = &ui::Label(box, "Title", ui::At({0, 170}, {920, 70}), {42, wl::kBar, true});
  panel.CONTEXT_TEXT = &ui::Label(box, "Text", ui::At({0, -40}, {920, 340}), {38, wl::kInk});
}

// A system box with its own tap target; above the panels, so it stands when they are hidden.
void BuildSystemBox(pf::GameObject& parent, const std::string& name, EndingManager::endingConversationMiddleClass& panel) {
  // The stored object is the button itself, which is why the tap listener is later found through
  // ButtonOf. It starts hidden and is shown only for system lines.
  ui::ButtonNode box = ui::Button(parent, name, ui::At({0, 0}, {1000, 360}), ui::ImageLook{wl::kDim}, kLine);
  panel.SYSTEM_OBJECT = &box.gameObject();
  panel.SYSTEM_TEXT = &box.label;
  box.gameObject().SetActive(false);
}

// Builds one part as two narration panels and one conversation, all hidden until the part's start
// method shows what it needs. The total flag adds the sister and player panels with their system
// boxes.
void BuildPart(pf::GameObject& root, EndingManager::TotalResultConversationClass& group, const std::string& name,
               bool total) {
  pf::GameObject& part = ui::Node(root, name, ui::Fill());

  pf::GameObject& narration = ui::Node(part, "Narration", ui::Fill());
  ui::AddImage(narration, kNarrationBack);
  auto& n = group.narrationClass;
  n.NarrationGameObject = &narration;
  n.NarrationImage = &ui::Image(narration, "Picture", ui::At({0, 300}, {1080, 1080}), kPicture);
  // The work ending leaves the narration picture as it is: it shows the part's own picture.
  std::string picture = "bg_" + name + "_narration";
  // The part "Work" gives "bg_work_narration". The conversion goes through unsigned char because
  // tolower is undefined for negative values.
  std::ranges::transform(picture, picture.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  n.NarrationImage->sprite = Sprite(&SpriteManager::Activity_Atlas, picture);
  n.NEXT_NARRATION_AREA = &ui::Button(narration, "NEXT_NARRATION_AREA", ui::Fill(), kTransparent, kLine).button;
  n.NarrationText = &ui::Label(narration, "Text", ui::At({0, -560}, {960, 560}), kLine);
  narration.SetActive(false);

  // The sister's own narration panel.
  pf::GameObject& sister = ui::Node(part, "SisterNarration", ui::Fill());
  ui::AddImage(sister, kNarrationBack);
  n.MARRIAGE_ENDING_NARRATION_PLAYER_OBJECT = &sister;
  n.NARRATION_ENDING_PLAYER_IMAGE = &ui::Image(sister, "Picture", ui::At({0, 240}, {640, 1000}), kPicture);
  // Kept as a game object rather than a button, so its users have to go through ButtonOf to reach
  // the listener.
  n.MARRIAGE_ENDING_NARRATION_CONVERSATION_OBJECT =
      &ui::Button(sister, "NEXT_SISTER_NARRATION_AREA", ui::Fill(), kTransparent, kLine).gameObject();
  pf::GameObject& box = ui::Node(sister, "Box", ui::At({0, -640}, {1000, 460}));
  ui::AddImage(box, ui::ImageLook{wl::kPanel, {}, false});
  n.NARRATION_ENDING_PLAYER_TITLE_TEXT = &ui::Label(box, "Title", ui::At({0, 170}, {920, 70}), {42, wl::kBar, true});
  n.NARRATION_ENDING_PLAYER_CONTEXT_TEXT = &ui::Label(box, "Text", ui::At({0, -40}, {920, 340}), {38, wl::kInk});
  sister.SetActive(false);

  pf::GameObject& conversation = ui::Node(part, "Conversation", ui::Fill());
  ui::AddImage(conversation, kSceneBack);
  group.ENDING_CONVERSATION_GAME_OBJECT = &conversation;
  auto& middle = group.ENDING_CONVERSATION_MIDDLE_DATA;
  BuildPanel(conversation, "Middle", middle);

  auto& last = group.ENDING_CONVERSATION_LAST_DATA;
  pf::GameObject& lastRoot = ui::Node(conversation, "Last", ui::Fill());
  last.CONVERSATION_OBJECT = &lastRoot;
  last.BG_IMAGE = &ui::Image(lastRoot, "BG_IMAGE", ui::Fill(), kPicture);
  last.REST_IMAGE = &ui::Image(lastRoot, "REST_IMAGE", ui::At({0, 0}, {425.1f, 510.1f}), kPicture);
  last.REST_IMAGE->gameObject().SetActive(false);
  // The frame is 820 by 900 and the picture made next is 740 by 820 around the same centre, which
  // leaves a border of 40 on each side. Being created first, the frame lies behind the picture.
  last.PHOTOZONE_IMAGE = &ui::Image(lastRoot, "PHOTOZONE_IMAGE", ui::At({0, 260}, {820, 900}), ui::ImageLook{wl::kPanel, {}, false});
  last.ENDING_IMAGE = &ui::Image(lastRoot, "ENDING_IMAGE", ui::At({0, 260}, {740, 820}), kPicture);
  last.PLAYER_IMAGE = &ui::Image(lastRoot, "PLAYER_IMAGE", ui::At({-230, 160}, {560, 900}), kPicture);
  last.NPC_IMAGE = &ui::Image(lastRoot, "NPC_IMAGE", ui::At({230, 160}, {560, 900}), kPicture);
  // Only the marriage ending shows an NPC in its last part.
  last.NPC_IMAGE->gameObject().SetActive(false);
  last.NEXT_CONVERSATION_AREA = &ui::Button(lastRoot, "NEXT_CONVERSATION_AREA", ui::Fill(), kTransparent, kLine).button;
  pf::GameObject& lastBox = ui::Node(lastRoot, "Box", ui::At({0, -640}, {1000, 460}));
  ui::AddImage(lastBox, ui::ImageLook{wl::kPanel, {}, false});
  last.TITLE_TEXT = &ui::Label(lastBox, "Title", ui::At({0, 170}, {920, 70}), {42, wl::kBar, true});
  last.CONTEXT_TEXT = &ui::Label(lastBox, "Text", ui::At({0, -40}, {920, 340}), {38, wl::kInk});
  // A conversation opens on its middle panel; the last panel is switched on when the middle lines
  // have run out.
  lastRoot.SetActive(false);

  if (total) {
    BuildPanel(conversation, "Main", group.ENDING_CONVERSATION_MAIN_DATA);
    BuildPanel(conversation, "Finish", group.ENDING_CONVERSATION_FINISH_DATA);
    // The sister part shows her growing figure and the player part only its NPC.
    group.ENDING_CONVERSATION_MAIN_DATA.PLAYER_IMAGE->gameObject().SetActive(false);
    group.ENDING_CONVERSATION_MAIN_DATA.NPC_IMAGE->gameObject().SetActive(false);
    group.ENDING_CONVERSATION_FINISH_DATA.PLAYER_IMAGE->gameObject().SetActive(false);
    group.ENDING_CONVERSATION_MAIN_DATA.CONVERSATION_OBJECT->SetActive(false);
    group.ENDING_CONVERSATION_FINISH_DATA.CONVERSATION_OBJECT->SetActive(false);
  }
  // Created after all the panels of the part, so the system boxes are drawn over them.
  BuildSystemBox(conversation, "NEXT_MIDDLE_SYSTEM", middle);
  if (total) {
    BuildSystemBox(conversation, "NEXT_MAIN_SYSTEM", group.ENDING_CONVERSATION_MAIN_DATA);
    BuildSystemBox(conversation, "NEXT_FINISH_SYSTEM", group.ENDING_CONVERSATION_FINISH_DATA);
  }
  conversation.SetActive(false);
}

// The pictures of the total result's last part: one holiday set and one rest set per age.
std::vector<EndingManager::TotalResultEndingVacationClass> VacationList() {
  // The initializers follow the field order of the struct: age, holidays, rests. Age 11 gives
  // Vacation_11_1 to Vacation_11_3 and Rest_11_1 to Rest_11_2.
  std::vector<EndingManager::TotalResultEndingVacationClass> list;
  for (int age : {11, 13, 15, 17}) {
    const std::string a = std::to_string(age);
    list.push_back({age,
                    {"Vacation_" + a + "_1", "Vacation_" + a + "_2", "Vacation_" + a + "_3"},
                    {"Rest_" + a + "_1", "Rest_" + a + "_2"}});
  }
  return list;
}

}  // namespace

// Creates the widgets and stores references to them in the manager, which therefore has to exist
// before the parts are built. Parts made later lie above earlier ones, followed by the finish
// effect and then the skip buttons.
void EndingManager::BuildScene(pf::Scene& scene) {
  ui::MainCamera(scene);
  SpriteManager::Create(scene);  // every scene has its own atlases
  auto& canvas = ui::RootCanvas(scene);
  pf::GameObject& root = ui::Node(canvas, "Ending", ui::Fill());
  ui::AddImage(root, kSceneBack);
  auto& manager = scene.Create(std::string(kObjectName)).AddComponent<EndingManager>();

  BuildPart(root, manager.workConversationClass, "Work", false);
  BuildPart(root, manager.marriageConversationClass, "Marriage", false);
  BuildPart(root, manager.totalResultConversationClass, "Total", true);

  auto& total = manager.totalResultConversationClass;
  total.ENDING_VACATION_LIST_DATA = VacationList();
  // The schedule figure stands in the middle panel, the growing sister in the sister panel. A
  // skeleton's node is a hundredth of its drawn size: the figures are scaled in skeleton units.
  pf::GameObject& middle = *total.ENDING_CONVERSATION_MIDDLE_DATA.CONVERSATION_OBJECT;
  pf::GameObject& schedule = ui::Node(middle, "Schedule", ui::At({0, 200}, {6, 6}));
  // Index 3 is where the tap target stood, so the figure lands above both portraits and below the
  // tap target, which still receives the taps.
  schedule.transform().SetSiblingIndex(3);
  total.sdSkeletonAnimation = &schedule.AddComponent<pf::SkeletonAnimation>();
  // The node is 6 by 6, so a scale of 100 makes it cover 600 by 600 in the panel.
  schedule.transform().localScale = {100, 100, 100};
  schedule.SetActive(false);
  pf::GameObject& main = *total.ENDING_CONVERSATION_MAIN_DATA.CONVERSATION_OBJECT;
  pf::GameObject& sister = ui::Node(main, "Sister", ui::At({0, 200}, {700, 1000}));
  // Index 1 puts her directly above the background and below everything else in the panel.
  sister.transform().SetSiblingIndex(1);
  total.skeletonCharacterAnimationData = &sister.AddComponent<pf::SkeletonAnimation>();
  // Index 0 holds "schedule_1" and so on, the same mapping by which GetTotalResultEnding_Skeleton
  // picks one of the four.
  for (int i = 0; i < 4; ++i)
    total.schedule[i] = pf::Engine::Current().skeletons().Find("schedule_" + std::to_string(i + 1));
  pf::Image& effect = ui::Image(root, "FinishEffect", ui::Fill(), ui::ImageLook{wl::kLight, {}, false});
  total.ENDING_CONVERSATION_FINISH_EFFECT_IMAGE = &effect;
  effect.gameObject().SetActive(false);

  // These strings must equal the ones SkipEnding compares with, and their order must match the
  // indices given to ShowSkipControl.
  const char* kinds[] = {"workEnding", "marriageEnding", "totalEnding"};
  for (int i = 0; i < 3; ++i) {
    ui::ButtonNode skip = ui::Button(root, std::string("Skip_") + kinds[i], ui::At({400, 880}, {220, 90}), kSkipButton,
                                     {34, wl::kLight, true}, "SKIP");
    // Only the label is stored. The button is its parent, which is what HideSkipControls and
    // ShowSkipControl switch.
    manager.endingSkipText[i] = &skip.label;
    ui::OnClick(skip.button, &manager, [&manager, kind = std::string(kinds[i])] { manager.SkipEnding(kind); });
    skip.gameObject().SetActive(false);
  }
}

// ---- shared rules ----

void EndingManager::TypeLine(pf::Ref<pf::Text> target, std::string text, std::function<void()> after) {
  // The second step runs after the typing routine has ended and lowered _isActiveConversation, so
  // a tap set up in it isn't turned away by the guard of the next line. The text is held by value
  // because the typing outlasts this call.
  pf::Chain(*this)
      .Then(std::function<pf::Routine()>(
          [this, target, text = std::move(text)] { return TextAnimationChange(target, text); }))
      .Then(std::move(after))
      .Run();
}

void EndingManager::Highlight(pf::Image* portrait, LastConversationType& last, LastConversationType kind) {
  // Callers tint the portraits grey just before, so a second line by the same speaker jumps back
  // to white at once instead of fading again. Sister after NPC takes 0.5 seconds; sister after
  // sister takes none.
  const double seconds = last == kind ? 0 : 0.5;
  last = kind;
  if (!portrait) return;
  pf::tween::KillAll(portrait->gameObject());
  if (seconds == 0)
    portrait->color = kWhite;
  else
    pf::tween::ColorTo(*portrait, kWhite, seconds);
}

void EndingManager::OnTap(pf::Button* target, std::function<void()> action) {
  if (!target) return;
  // Without this, listeners would pile up and one tap would run several actions, moving the index
  // on more than once.
  target->onClick.RemoveAllListeners();
  ui::Listen(target->onClick, this, std::move(action));
}

// ---- flow ----

void EndingManager::WorkEndingStart(std::shared_ptr<EndingClass> workEndingData) {
  HideSkipControls();
  ShowSkipControl(0);
  if (!workEndingData) return;
  // The table's row must stay as it is, so the texts are resolved on a clone. Each list is
  // replaced by a new one instead of being changed in place, which holds even if the clone shares
  // its lists with the row.
  auto copy = workEndingData->Clone();
  copy->EndingStartConversationClasses = Resolved(*copy->EndingStartConversationClasses);
  copy->EndingMiddleConversationClasses = Resolved(*copy->EndingMiddleConversationClasses);
  copy->EndingLastConversationClasses = Resolved(*copy->EndingLastConversationClasses);
  workCopy_ = copy;
  SetActive(workConversationClass.narrationClass.NarrationGameObject, true);
  SetActive(workConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  if (SoundManager* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::WorkEnding, 0.05f);
  ShowWorkEndingNarrationConversationText(copy);
}

void EndingManager::MarriageEndingStart(std::shared_ptr<MarriageEndingClass> marriageEndingData) {
  // Reached both from the end of the work ending and from its skip button, so it hides the work
  // part's narration and conversation itself, whichever was showing.
  HideSkipControls();
  ShowSkipControl(1);
  SetActive(workConversationClass.narrationClass.NarrationGameObject, false);
  SetActive(workConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  // No suitor was chosen: the total result follows at once, with the id from the work ending, or 0
  // when there is none.
  if (!marriageEndingData) {
    TotalResultEndingStart(_showLastEndingClass.WorkEnding ? _showLastEndingClass.WorkEnding->totalResultId : 0);
    return;
  }
  if (SoundManager* sound = SoundManager::instance())
    sound->BgmChange(SoundManager::BackgroundEnum::MarriageEnding, 0.05f);
  // The last part is first cut down by RebuildMarriageLast, which reads the table's line order,
  // and only then resolved. Both work on the copy, so playing the ending again can draw other
  // lines.
  auto copy = marriageEndingData->Clone();
  // Rebuilt on the copy before any text is resolved.
  copy->EndingLastConversationClasses = Resolved(
      ending_choice::RebuildMarriageLast(*copy->EndingLastConversationClasses, pf::Engine::Current().random()));
  copy->EndingStartConversationClasses = Resolved(*copy->EndingStartConversationClasses);
  copy->EndingMiddleConversationClasses = Resolved(*copy->EndingMiddleConversationClasses);
  marriageCopy_ = copy;
  SetActive(marriageConversationClass.narrationClass.NarrationGameObject, true);
  SetActive(marriageConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  ShowMarriageEndingNarrationConversationText(copy);
}

void EndingManager::TotalResultEndingStart(int totalResultEndingId) {
  HideSkipControls();
  ShowSkipControl(2);
  const std::string endingName = _showLastEndingClass.WorkEnding ? _showLastEndingClass.WorkEnding->endingName : "";
  // An id of 0 means that the ending has no total result, so the new life is requested straight
  // away.
  if (totalResultEndingId == 0) {
    SetServerEnding(endingName);
    return;
  }
  std::shared_ptr<TotalResultEndingClass> row;
  // The search has no early exit, so with duplicate ids the last row wins, unlike in Npc, where
  // the first does.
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
  // Five lists are resolved here, against three in the other endings, because the total result
  // also has sister and player lines.
  auto copy = row->Clone();
  copy->TotalResultStartConversationClasses = Resolved(*copy->TotalResultStartConversationClasses);
  copy->TotalResultMiddleConversationClasses = Resolved(*copy->TotalResultMiddleConversationClasses);
  copy->TotalResultLastConversationClasses = Resolved(*copy->TotalResultLastConversationClasses);
  copy->TotalResultSisterConversationClasses = Resolved(*copy->TotalResultSisterConversationClasses);
  copy->TotalResultPlayerConversationClasses = Resolved(*copy->TotalResultPlayerConversationClasses);
  totalCopy_ = copy;
  SetActive(marriageConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  SetActive(totalResultConversationClass.narrationClass.NarrationGameObject, true);
  SetActive(totalResultConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
  _showLastEndingClass.TotalResultEndingClass = copy;
  ShowTotalResultEndingNarrationConversationText(copy);
}

void EndingManager::SkipEnding(std::string Type) {
  // Each type gets through once. A second press of the same button would otherwise start the
  // following part again from its beginning.
  if (std::find(_alreadySkipEndingType.begin(), _alreadySkipEndingType.end(), Type) != _alreadySkipEndingType.end())
    return;
  _alreadySkipEndingType.push_back(Type);
  // The skipped line may still be typing. With the flag up, the first line of the next part would
  // be turned away by its guard.
  _isActiveConversation = false;
  const auto& work = _showLastEndingClass.WorkEnding;
  if (Type == "workEnding") {
    // The work panels need no hiding here, since MarriageEndingStart does that.
    workConversationIdx = 0;
    MarriageEndingStart(_showLastEndingClass.MarriageEnding);
  } else if (Type == "marriageEnding") {
    marriageConversationIdx = 0;
    // TotalResultEndingStart hides only the marriage conversation, so the two narration panels
    // have to be closed here for a skip during the narration.
    SetActive(marriageConversationClass.narrationClass.NarrationGameObject, false);
    SetActive(marriageConversationClass.narrationClass.MARRIAGE_ENDING_NARRATION_PLAYER_OBJECT, false);
    SetActive(marriageConversationClass.ENDING_CONVERSATION_GAME_OBJECT, false);
    TotalResultEndingStart(work ? work->totalResultId : 0);
  } else if (Type == "totalEnding") {
    SetServerEnding(work ? work->endingName : "");
  }
}

// ---- the work ending ----

void EndingManager::ShowWorkEndingNarrationConversationText(std::shared_ptr<EndingClass> row) {
  // Shows nothing while a line is typing, once the new life has been requested, or without a row.
  // The other methods that show lines begin with the same guard.
  if (_isActiveConversation || _isCompleteServer || !row) return;
  auto& n = workConversationClass.narrationClass;
  // Removed before the typing begins, so a tap during the line does nothing; the callback after
  // the line sets the next one.
  if (n.NEXT_NARRATION_AREA) n.NEXT_NARRATION_AREA->onClick.RemoveAllListeners();
  const Lines& lines = *row->EndingStartConversationClasses;
  auto toMiddle = [this, row] {
    SetActive(workConversationClass.narrationClass.NarrationGameObject, false);
    SetActive(workConversationClass.ENDING_CONVERSATION_GAME_OBJECT, true);
    ShowWorkEndingConversationText(row, "MIDDLE_TEXT", workConversationIdx);
  };
  // Covers an empty list, whose index 0 already equals its size, and keeps the access below in
  // range.
  if (n.narrationConversationIdx >= static_cast<int>(lines.size())) {
    toMiddle();  // a row without narration
    return;
  }
  // The index moves on only after the line is typed. With two lines it is 1 after the first, so a
  // tap shows the second; then it is 2 and a tap opens the middle part.
  TypeLine(n.NarrationText, lines[n.narrationConversationIdx].conversationTextId, [this, row, toMiddle] {
    auto& narration = workConversationClass.narrationClass;
    ++narration.narrationConversationIdx;
    if (narration.narrationConversationIdx < static_cast<int>(row->EndingStartConversationClasses->size()))
      OnTap(narration.NEXT_NARRATION_AREA.Get(), [this, row] { ShowWorkEndingNarrationConversationText(row); });
    else
      OnTap(narration.NEXT_NARRATION_AREA.Get(), toMiddle);
  });
}

// Shows one line per call, and each tap calls it again with the raised index. Once the middle
// lines run out it changes to the last part, and after those to the marriage ending.
void EndingManager::ShowWorkEndingConversationText(std::shared_ptr<EndingClass> row, std::string Type, int idx) {
  if (_isActiveConversation || _isCompleteServer || !row) return;
  const bool middlePart = Type == "MIDDLE_TEXT";
  if (!middlePart && Type != "LAST_TEXT") return;
  auto& m = workConversationClass.ENDING_CONVERSATION_MIDDLE_DATA;
  auto& l = workConversationClass.ENDING_CONVERSATION_LAST_DATA;
  // The pictures are set up only on a part's first line. Later calls with a higher index leave the
  // panels as they stand.
  if (idx == 0) {
    if (middlePart) {
      SetActive(m.CONVERSATION_OBJECT, true);
      SetActive(l.CONVERSATION_OBJECT, false);
      SetSprite(m.PLAYER_IMAGE, &SpriteManager::NPC_Atlas, row->sisterImage);
      // The runaway ending has no sister to show.
      SetActive(m.PLAYER_IMAGE.Get(), row->endingName != ending_choice::kRunawayEnding);
      // The portrait is prepared from the first NPC line, so the partner is visible before
      // speaking. If the id has no row, the portrait is shown with whatever sprite it already has.
      const auto* npcLine = FirstNpcLine(*row->EndingMiddleConversationClasses);
      auto npc = npcLine ? Npc(npcLine->typeId) : nullptr;
      SetActive(m.NPC_IMAGE.Get(), npcLine != nullptr);
      if (npc) SetSprite(m.NPC_IMAGE, &SpriteManager::NPC_Atlas, npc->Image);
      SetSprite(m.BG_IMAGE, &SpriteManager::Bg_Atlas, row->endingMiddleConversationBg);
    } else {
      SetActive(m.CONVERSATION_OBJECT, false);
      SetActive(l.CONVERSATION_OBJECT, true);
      SetSprite(l.PLAYER_IMAGE, &SpriteManager::NPC_Atlas, row->sisterImage);
      SetSprite(l.BG_IMAGE, &SpriteManager::Bg_Atlas, row->endingLastConversationBg);
      std::string picture;
      // The picture comes from the row whose Num equals the ending's number, the last one if
      // several match. With no match the name stays empty, for which no placeholder is made.
      if (DataManager* dm = DataManager::instance())
        for (const auto& ill : dm->EndingIllDatas)
          if (ill && ill->Num == row->endingNum) picture = ill->C_Img;
      SetSprite(l.ENDING_IMAGE, &SpriteManager::Ending_Atlas, picture);
      // The casts give the list a single element type, as the references are not all to one widget
      // class.
      for (pf::Graphic* g : {static_cast<pf::Graphic*>(l.BG_IMAGE.Get()), static_cast<pf::Graphic*>(l.ENDING_IMAGE.Get()),
                             static_cast<pf::Graphic*>(l.PHOTOZONE_IMAGE.Get())}) {
        if (!g) continue;
        // Has to come before the fade, because SetAlpha ends the tweens of the object. The three
        // pictures then appear together within one second.
        SetAlpha(g, 0);
        pf::tween::Fade(*g, 1, 1);
      }
      // The sister stays hidden in the last part until a line of her own switches her on.
      SetActive(l.PLAYER_IMAGE.Get(), false);
    }
  }
  if (m.NEXT_CONVERSATION_AREA) m.NEXT_CONVERSATION_AREA->onClick.RemoveAllListeners();
  SetActive(m.SYSTEM_OBJECT, false);
  if (pf::Button* b = ButtonOf(m.SYSTEM_OBJECT)) b->onClick.RemoveAllListeners();
  // Both portraits turn grey before each line, and the branch for the speaker brings one of them
  // back to white.
  Tint(m.PLAYER_IMAGE.Get(), kGrey);
  Tint(m.NPC_IMAGE.Get(), kGrey);
  if (l.NEXT_CONVERSATION_AREA) l.NEXT_CONVERSATION_AREA->onClick.RemoveAllListeners();
  // White with alpha 0, so that Highlight makes her appear as well as brighten: over 0.5 seconds
  // after another speaker, at once after her own line.
  Tint(l.PLAYER_IMAGE.Get(), {1, 1, 1, 0});

  const Lines& lines = middlePart ? *row->EndingMiddleConversationClasses : *row->EndingLastConversationClasses;
  // With three middle lines, index 3 ends the part. The shared index returns to 0 first, because
  // the taps of the last part count with the same field. An empty last part passes directly to the
  // marriage ending.
  if (idx >= static_cast<int>(lines.size())) {
    workConversationIdx = 0;
    if (middlePart)
      ShowWorkEndingConversationText(row, "LAST_TEXT", 0);
    else
      MarriageEndingStart(_showLastEndingClass.MarriageEnding);
    return;
  }
  const auto line = lines[idx];
  // Reads workConversationIdx when it runs, not when it is made, so callers must raise the index
  // before the tap reaches it.
  auto next = [this, row, Type] { ShowWorkEndingConversationText(row, Type, workConversationIdx); };
  if (middlePart) {
    SetSprite(m.BG_IMAGE, &SpriteManager::Bg_Atlas, row->endingMiddleConversationBg);
    // The player has no portrait here: PLAYER_IMAGE holds the sister's picture. His line therefore
    // sets only the title, and both portraits stay grey.
    if (line.typeId == "0") {
      workLastConversationType = Kind::Brother;
      SetText(m.TITLE_TEXT, PlayerName());
    } else if (line.typeId == "1") {
      // A system line stands complete at once in its own box. As nothing is typed, the index goes
      // up on the tap itself rather than in a typing callback.
      workLastConversationType = Kind::System;
      SetActive(m.SYSTEM_OBJECT, true);
      SetText(m.SYSTEM_TEXT, line.conversationTextId);
      OnTap(ButtonOf(m.SYSTEM_OBJECT), [this, next] {
        ++workConversationIdx;
        next();
      });
      return;
    } else if (line.typeId == "2") {
      Highlight(m.PLAYER_IMAGE.Get(), workLastConversationType, Kind::Sister);
      SetActive(m.CONVERSATION_OBJECT, true);
      SetText(m.TITLE_TEXT, SisterName());
    } else {
      // An unknown id still has its line typed, with a blank title and the portrait's previous
      // sprite.
      auto npc = Npc(line.typeId);
      Highlight(m.NPC_IMAGE.Get(), workLastConversationType, Kind::NPC);
      SetActive(m.CONVERSATION_OBJECT, true);
      if (npc) SetSprite(m.NPC_IMAGE, &SpriteManager::NPC_Atlas, npc->Image);
      SetText(m.TITLE_TEXT, NpcName(npc));
    }
    // The index goes up when the line is complete, and only then does the tap target get its
    // listener, so a line can't be passed while it is being typed.
    TypeLine(m.CONTEXT_TEXT, line.conversationTextId, [this, next] {
      ++workConversationIdx;
      OnTap(workConversationClass.ENDING_CONVERSATION_MIDDLE_DATA.NEXT_CONVERSATION_AREA.Get(), next);
    });
    return;
  }
  if (line.typeId == "0") {
    workLastConversationType = Kind::Brother;
  } else if (line.typeId == "1") {
    // The last part uses its ordinary line box for system lines: the title is emptied, the text
    // appears at once, and the panel's usual tap target goes on.
    workLastConversationType = Kind::System;
    SetActive(l.CONVERSATION_OBJECT, true);
    SetText(l.TITLE_TEXT, "");
    SetText(l.CONTEXT_TEXT, line.conversationTextId);
    OnTap(l.NEXT_CONVERSATION_AREA.Get(), [this, next] {
      ++workConversationIdx;
      next();
    });
    return;
  } else if (line.typeId == "2") {
    // She was hidden when the part began, so she has to be switched on before the highlight can be
    // seen.
    SetActive(l.PLAYER_IMAGE.Get(), true);
    Highlight(l.PLAYER_IMAGE.Get(), workLastConversationType, Kind::Sister);
    SetActive(l.CONVERSATION_OBJECT, true);
    SetText(l.TITLE_TEXT, SisterName());
  }
  // An NPC's line keeps the title, the kind and the portraits as they are.
  TypeLine(l.CONTEXT_TEXT, line.conversationTextId, [this, next] {
    ++workConversationIdx;
    OnTap(workConversationClass.ENDING_CONVERSATION_LAST_DATA.NEXT_CONVERSATION_AREA.Get(), next);
  });
}

// ---- the marriage ending ----

void EndingManager::ShowMarriageEndingNarrationConversationText(std::shared_ptr<MarriageEndingClass> row) {
  if (_isActiveConversation || _isCompleteServer || !row) return;
  auto& n = marriageConversationClass.narrationClass;
  if (n.NEXT_NARRATION_AREA) n.NEXT_NARRATION_AREA->onClick.RemoveAllListeners();
  if (pf::Button* b = ButtonOf(n.MARRIAGE_ENDING_NARRATION_CONVERSATION_OBJECT)) b->onClick.RemoveAllListeners();
  SetSprite(n.NarrationImage, &SpriteManager::Activity_Atlas, row->startBg);
  // Native size is taken only from a sprite that has a width; one without would shrink the picture
  // to nothing.
  if (n.NarrationImage && n.NarrationImage->sprite && n.NarrationImage->sprite->width > 0) n.NarrationImage->SetNativeSize();

  // Either narration panel may have carried the last line, so both are closed before the
  // conversation opens.
  auto toMiddle = [this, row] {
    auto& narration = marriageConversationClass.narrationClass;
    SetActive(narration.NarrationGameObject, false);
    SetActive(narration.MARRIAGE_ENDING_NARRATION_PLAYER_OBJECT, false);
    SetActive(marriageConversationClass.ENDING_CONVERSATION_GAME_OBJECT, true);
    ShowMarriageEndingConversationText(row, "MIDDLE_TEXT", marriageConversationIdx);
  };
  const Lines& lines = *row->EndingStartConversationClasses;
  if (n.narrationConversationIdx >= static_cast<int>(lines.size())) {
    toMiddle();
    return;
  }
  const auto& line = lines[n.narrationConversationIdx];
  // Looks at the index at the moment of the call, so it must be asked after the index has been
  // raised.
  auto more = [this, row] {
    return marriageConversationClass.narrationClass.narrationConversationIdx <
           static_cast<int>(row->EndingStartConversationClasses->size());
  };
  auto again = [this, row] { ShowMarriageEndingNarrationConversationText(row); };
  // The sister's lines have a panel of their own, with her picture fading in over one second while
  // the text is being typed. The plain narration panel is hidden for that time.
  if (line.typeId == "2") {
    SetActive(n.NarrationGameObject, false);
    SetActive(n.MARRIAGE_ENDING_NARRATION_PLAYER_OBJECT, true);
    SetAlpha(n.NARRATION_ENDING_PLAYER_IMAGE.Get(), 0);
    SetText(n.NARRATION_ENDING_PLAYER_TITLE_TEXT, SisterName());
    if (n.NARRATION_ENDING_PLAYER_IMAGE) pf::tween::Fade(*n.NARRATION_ENDING_PLAYER_IMAGE, 1, 1);
    TypeLine(n.NARRATION_ENDING_PLAYER_CONTEXT_TEXT, line.conversationTextId, [this, more, again, toMiddle] {
      auto& narration = marriageConversationClass.narrationClass;
      ++narration.narrationConversationIdx;
      pf::Button* target = ButtonOf(narration.MARRIAGE_ENDING_NARRATION_CONVERSATION_OBJECT);
      // After the final line the tap is ready at once and her picture stays until the conversation
      // opens.
      if (!more()) {
        OnTap(target, toMiddle);
        return;
      }
      // The next line waits until her picture has gone.
      pf::Image* picture = narration.NARRATION_ENDING_PLAYER_IMAGE.Get();
      if (!picture) {
        OnTap(target, again);
        return;
      }
      // The delay of 2.1 seconds and the fade of 2 add up, so the tap target responds about 4.1
      // seconds after the line is complete.
      pf::tween::Fade(*picture, 0, 2).SetDelay(2.1).OnComplete([this, again] {
        OnTap(ButtonOf(marriageConversationClass.narrationClass.MARRIAGE_ENDING_NARRATION_CONVERSATION_OBJECT), again);
      });
    });
    return;
  }
  // A sister line before this one may have swapped the panels, so each other line swaps them back.
  SetActive(n.NarrationGameObject, true);
  SetActive(n.MARRIAGE_ENDING_NARRATION_PLAYER_OBJECT, false);
  auto after = [this, more, again, toMiddle] {
    auto& narration = marriageConversationClass.narrationClass;
    ++narration.narrationConversationIdx;
    // The two lambdas have different types, and the conditional needs one common type, hence the
    // wrapping on both sides.
    OnTap(narration.NEXT_NARRATION_AREA.Get(), more() ? std::function<void()>(again) : std::function<void()>(toMiddle));
  };
  if (line.typeId == "1") {
    TypeLine(n.NarrationText, line.conversationTextId, after);
    return;
  }
  // A line of any other kind stands at once and goes on with a tap, so the scene goes on.
  SetText(n.NarrationText, line.conversationTextId);
  // Called directly, since there is no typing to wait for; the index still moves on exactly once
  // for the line.
  after();
}

void EndingManager::ShowMarriageEndingConversationText(std::shared_ptr<MarriageEndingClass> row, std::string Type,
                                                       int idx) {
  if (_isActiveConversation || _isCompleteServer || !row) return;
  const bool middlePart = Type == "MIDDLE_TEXT";
  if (!middlePart && Type != "LAST_TEXT") return;
  auto& m = marriageConversationClass.ENDING_CONVERSATION_MIDDLE_DATA;
  auto& l = marriageConversationClass.ENDING_CONVERSATION_LAST_DATA;
  if (idx == 0) {
    if (middlePart) {
      const auto* npcLine = FirstNpcLine(*row->EndingMiddleConversationClasses);
      auto npc = npcLine ? Npc(npcLine->typeId) : nullptr;
      SetActive(m.CONVERSATION_OBJECT, true);
      SetActive(l.CONVERSATION_OBJECT, false);
      // Stricter than the work ending: the portrait is hidden when the NPC has no row or its image
      // is "NULL", not just when there is no NPC line.
      const bool portrait = npc && npc->Image != "NULL";
      SetActive(m.NPC_IMAGE.Get(), portrait);
      if (portrait) SetSprite(m.NPC_IMAGE, &SpriteManager::NPC_Atlas, npc->Image);
      SetSprite(m.BG_IMAGE, &SpriteManager::Bg_Atlas, row->middleBg);
      SetSprite(m.PLAYER_IMAGE, &SpriteManager::NPC_Atlas, row->sisterImage);
    } else {
      SetActive(m.CONVERSATION_OBJECT, false);
      SetActive(l.CONVERSATION_OBJECT, true);
      SetSprite(l.BG_IMAGE, &SpriteManager::Bg_Atlas, row->lastBg);
      // Both portraits start hidden in the last part, and the branch for the speaker shows the one
      // it needs.
      SetActive(l.PLAYER_IMAGE.Get(), false);
      SetActive(l.NPC_IMAGE.Get(), false);
    }
  }
  if (m.NEXT_CONVERSATION_AREA) m.NEXT_CONVERSATION_AREA->onClick.RemoveAllListeners();
  if (l.NEXT_CONVERSATION_AREA) l.NEXT_CONVERSATION_AREA->onClick.RemoveAllListeners();
  SetActive(m.SYSTEM_OBJECT, false);
  if (pf::Button* b = ButtonOf(m.SYSTEM_OBJECT)) b->onClick.RemoveAllListeners();
  // Only the middle portraits are greyed for every line; those of the last panel are handled in
  // the branches below.
  Tint(m.PLAYER_IMAGE.Get(), kGrey);
  Tint(m.NPC_IMAGE.Get(), kGrey);

  const Lines& lines = middlePart ? *row->EndingMiddleConversationClasses : *row->EndingLastConversationClasses;
  if (idx >= static_cast<int>(lines.size())) {
    // Set back before the change of part, as middle and last lines count with the same field.
    // After the last part the total result follows, with id 0 when no work ending is set.
    marriageConversationIdx = 0;
    if (middlePart)
      ShowMarriageEndingConversationText(row, "LAST_TEXT", 0);
    else
      TotalResultEndingStart(_showLastEndingClass.WorkEnding ? _showLastEndingClass.WorkEnding->totalResultId : 0);
    return;
  }
  const auto line = lines[idx];
  auto next = [this, row, Type] { ShowMarriageEndingConversationText(row, Type, marriageConversationIdx); };
  // Used by both parts, because the system box lies outside the two panels. The last part hides
  // its own panel so that the box stands alone. The references captured here are used only during
  // this call; the tap keeps its own copy of next.
  auto system = [&](bool hideLast) {
    marriageLastConversationType = Kind::System;
    if (hideLast) SetActive(l.CONVERSATION_OBJECT, false);
    SetActive(m.SYSTEM_OBJECT, true);
    SetText(m.SYSTEM_TEXT, line.conversationTextId);
    OnTap(ButtonOf(m.SYSTEM_OBJECT), [this, next] {
      ++marriageConversationIdx;
      next();
    });
  };
  if (middlePart) {
    SetSprite(m.BG_IMAGE, &SpriteManager::Bg_Atlas, row->middleBg);
    if (line.typeId == "0") {
      marriageLastConversationType = Kind::Brother;
      SetText(m.TITLE_TEXT, PlayerName());
    } else if (line.typeId == "1") {
      // As in the work ending: the system box, and a tap on it goes on.
      system(false);
      return;
    } else if (line.typeId == "2") {
      // Switched on for each of her lines, since the setup of the middle part gives her a sprite
      // but leaves her visibility alone.
      SetActive(m.PLAYER_IMAGE.Get(), true);
      Highlight(m.PLAYER_IMAGE.Get(), marriageLastConversationType, Kind::Sister);
      SetActive(m.CONVERSATION_OBJECT, true);
      SetText(m.TITLE_TEXT, SisterName());
    } else {
      auto npc = Npc(line.typeId);
      // The highlight comes before the sprite is changed. That is harmless to the effect, because
      // it works on the colour and not on the picture.
      Highlight(m.NPC_IMAGE.Get(), marriageLastConversationType, Kind::NPC);
      SetActive(m.CONVERSATION_OBJECT, true);
      if (npc) SetSprite(m.NPC_IMAGE, &SpriteManager::NPC_Atlas, npc->Image);
      SetText(m.TITLE_TEXT, NpcName(npc));
    }
    TypeLine(m.CONTEXT_TEXT, line.conversationTextId, [this, next] {
      ++marriageConversationIdx;
      OnTap(marriageConversationClass.ENDING_CONVERSATION_MIDDLE_DATA.NEXT_CONVERSATION_AREA.Get(), next);
    });
    return;
  }
  if (line.typeId == "0") {
    marriageLastConversationType = Kind::Brother;
  } else if (line.typeId == "1") {
    system(true);
    return;
  } else if (line.typeId == "2") {
    // The NPC gives way to her here, so that her lines show her portrait alone.
    SetActive(l.NPC_IMAGE.Get(), false);
    SetActive(l.PLAYER_IMAGE.Get(), true);
    // The shared greying above doesn't touch this portrait, so it is set to grey here to give the
    // highlight a colour to start from.
    Tint(l.PLAYER_IMAGE.Get(), kGrey);
    Highlight(l.PLAYER_IMAGE.Get(), marriageLastConversationType, Kind::Sister);
    SetActive(l.CONVERSATION_OBJECT, true);
    SetText(l.TITLE_TEXT, SisterName());
  } else {
    auto npc = Npc(line.typeId);
    SetActive(l.NPC_IMAGE.Get(), true);
    Highlight(l.NPC_IMAGE.Get(), marriageLastConversationType, Kind::NPC);
    SetActive(l.CONVERSATION_OBJECT, true);
    // Decides the final visibility: an NPC without a row or with the image "NULL" is hidden again,
    // while the line is still typed under the name that NpcName gives.
    const bool portrait = npc && npc->Image != "NULL";
    SetActive(l.NPC_IMAGE.Get(), portrait);
    if (portrait) SetSprite(l.NPC_IMAGE, &SpriteManager::NPC_Atlas, npc->Image);
    SetText(l.TITLE_TEXT, NpcName(npc));
  }
  // The player, sister and NPC lines all end here. The listener goes on the last panel's tap
  // target, and the following tap shows the next line or, past the end, starts the total result.
  TypeLine(l.CONTEXT_TEXT, line.conversationTextId, [this, next] {
    ++marriageConversationIdx;
    OnTap(marriageConversationClass.ENDING_CONVERSATION_LAST_DATA.NEXT_CONVERSATION_AREA.Get(), next);
  });
}
