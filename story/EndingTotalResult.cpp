// The total result as it plays: narration, the middle part, the schedule figure, the last part
// over the holiday and rest pictures, the growing sister and the player's part.
#include <utility>

#include "core/DataManager.h"
#include "core/Logger.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "story/EndingChoice.h"
#include "story/EndingManager.h"
#include "story/EndingParts.h"

namespace {

using namespace ending_parts;
using Kind = EndingRecordTypes::LastConversationType;

constexpr const char* kGoddessEnding = "52";
constexpr const char* kNotBuilt = "구현 안됨.";
// Lines of the player part before its NPC and background appear.
constexpr int kFinishLinesWithoutPortrait = 4;
// Each holiday picture takes 1 s to fade in, 1 s of delay and 1 s to fade out in FadeAnimation, so
// 3.1 s leaves 0.1 s before the next sprite is set. Change these times together, or a picture is
// swapped while still visible.
constexpr double kHolidaySeconds = 3.1;
constexpr double kRestSeconds = 1.1;

std::string PlayerName() {
  DataManager* dm = DataManager::instance();
  return dm ? dm->PlayerName : std::string();
}

std::string SisterName() {
  DataManager* dm = DataManager::instance();
  return dm ? dm->SisterName : std::string();
}

pf::Button* ButtonOf(const pf::Ref<pf::GameObject>& object) {
  return object ? object->GetComponent<pf::Button>() : nullptr;
}

// Looks through the player's stored endings for the goddess one. Without a DataManager or a stored
// list the answer is false, and the player part keeps its ordinary NPC portrait.
bool ReachedGoddess() {
  DataManager* dm = DataManager::instance();
  if (!dm || !dm->PlayerEnding) return false;
  for (const auto& e : dm->PlayerEnding->PlayerEndingDatas)
    if (e && e->EndingName == kGoddessEnding) return true;
  return false;
}

}  // namespace

void EndingManager::ShowTotalResultEndingNarrationConversationText(std::shared_ptr<TotalResultEndingClass> row) {
  // A call made while a conversation is active, or after the server step is complete, is dropped
  // and not queued.
  if (_isActiveConversation || _isCompleteServer || !row) return;
  auto& n = totalResultConversationClass.narrationClass;
  SetSprite(n.NarrationImage, &SpriteManager::Activity_Atlas, row->startBg);
  // The old tap handler goes before typing starts, so a tap cannot move on until the typing
  // callback below sets a new one.
  if (n.NEXT_NARRATION_AREA) n.NEXT_NARRATION_AREA->onClick.RemoveAllListeners();
  // Shared by two ways out: no line left on entry, and the tap after the last line. It holds row
  // by shared_ptr, so the data outlives this call.
  auto toMiddle = [this, row] {
    SetActive(totalResultConversationClass.narrationClass.NarrationGameObject, false);
    SetActive(totalResultConversationClass.ENDING_CONVERSATION_GAME_OBJECT, true);
    ShowTotalResultEndingConversationText(row, "MIDDLE_TEXT", 0);
  };
  const Lines& lines = *row->TotalResultStartConversationClasses;
  if (n.narrationConversationIdx >= static_cast<int>(lines.size())) {
    toMiddle();
    return;
  }
  // The index moves when typing ends, not on the tap. With two lines, index 0 becomes 1 and the
  // tap types the second line; then 1 becomes 2 and the tap opens the middle part.
  TypeLine(n.NarrationText, lines[n.narrationConversationIdx].conversationTextId, [this, row, toMiddle] {
    auto& narration = totalResultConversationClass.narrationClass;
    ++narration.narrationConversationIdx;
    if (narration.narrationConversationIdx < static_cast<int>(row->TotalResultStartConversationClasses->size()))
      OnTap(narration.NEXT_NARRATION_AREA.Get(), [this, row] { ShowTotalResultEndingNarrationConversationText(row); });
    else
      OnTap(narration.NEXT_NARRATION_AREA.Get(), toMiddle);
  });
}

// Plays one line of one part: Type picks the part, idx the line. Index 0 also sets the stage, and
// an index past the end hands over to the next part. The order is middle, schedule figure if there
// is one, last, main, finish, then SetServerEnding. An unknown Type does nothing.
void EndingManager::ShowTotalResultEndingConversationText(std::shared_ptr<TotalResultEndingClass> row, std::string Type,
                                                          int idx) {
  if (_isActiveConversation || _isCompleteServer || !row) return;
  enum Section { Middle, Last, Main, Finish };
  Section section;
  if (Type == "MIDDLE_TEXT")
    section = Middle;
  else if (Type == "LAST_TEXT")
    section = Last;
  else if (Type == "MAIN_TEXT")
    section = Main;
  else if (Type == "FINISH_TEXT")
    section = Finish;
  else
    return;
  auto& group = totalResultConversationClass;
  auto& m = group.ENDING_CONVERSATION_MIDDLE_DATA;
  auto& l = group.ENDING_CONVERSATION_LAST_DATA;
  auto& s = group.ENDING_CONVERSATION_MAIN_DATA;
  auto& f = group.ENDING_CONVERSATION_FINISH_DATA;
  const Lines& lines = section == Middle ? *row->TotalResultMiddleConversationClasses
                       : section == Last ? *row->TotalResultLastConversationClasses
                       : section == Main ? *row->TotalResultSisterConversationClasses
                                         : *row->TotalResultPlayerConversationClasses;

  // This comes before the end check, so a part without lines still sets its stage. An empty last
  // part, for example, starts its pictures and then goes straight to the main part.
  if (idx == 0) {
    switch (section) {
      case Middle:
        SetActive(m.CONVERSATION_OBJECT, true);
        SetActive(l.CONVERSATION_OBJECT, false);
        SetSprite(m.BG_IMAGE, &SpriteManager::Activity_Atlas, row->middleBg);
        break;
      case Last: {
        SetActive(m.CONVERSATION_OBJECT, false);
        SetActive(l.CONVERSATION_OBJECT, true);
        SetSprite(l.BG_IMAGE, &SpriteManager::Bg_Atlas, row->lastBg);
        std::vector<pf::SpriteRef> holidays, rests;
        pf::Random& random = pf::Engine::Current().random();
        // Each age gives at most one holiday picture, drawn at random, but all its rest pictures.
        // An entry with three holidays and two rests adds one and two. An age without an entry is
        // left out, and the first entry found for an age counts.
        for (int age : {11, 13, 15, 17}) {
          const TotalResultEndingVacationClass* entry = nullptr;
          for (const auto& e : group.ENDING_VACATION_LIST_DATA)
            if (e.Age == age) {
              entry = &e;
              break;
            }
          if (!entry) continue;
          if (!entry->AgeVacationSprite.empty()) {
            // The shuffle works on a copy, so the entry's own list keeps its order.
            std::vector<std::string> drawn = entry->AgeVacationSprite;
            random.OrderByNewGuid(drawn);
            holidays.push_back(Sprite(&SpriteManager::Vacation_Atlas, drawn.front()));
          }
          for (const auto& name : entry->AgeRestSprite) rests.push_back(Sprite(&SpriteManager::Rest_Atlas, name));
        }
        // Runs beside the conversation, and on after it.
        StartCoroutine(FadeAnimation(std::move(holidays), std::move(rests)), pf::StopWhen::Destroyed);
        break;
      }
      case Main:
        SetActive(m.CONVERSATION_OBJECT, false);
        SetActive(l.CONVERSATION_OBJECT, false);
        SetActive(s.CONVERSATION_OBJECT, true);
        SetAlpha(s.BG_IMAGE.Get(), 0);
        SetSprite(s.BG_IMAGE, &SpriteManager::Bg_Atlas, row->mainBg);
        if (s.BG_IMAGE) pf::tween::Fade(*s.BG_IMAGE, 1, 2);
        StartGrowth();
        break;
      case Finish: {
        SetActive(m.CONVERSATION_OBJECT, false);
        SetActive(l.CONVERSATION_OBJECT, false);
        SetActive(s.CONVERSATION_OBJECT, false);
        SetActive(f.CONVERSATION_OBJECT, true);
        // The portrait is picked once for the whole part, from its first NPC line. Later NPC lines
        // change only the title and the highlight. The goddess picture replaces the portrait but
        // not the name.
        const auto* npcLine = FirstNpcLine(lines);
        auto npc = npcLine ? Npc(npcLine->typeId) : nullptr;
        if (ReachedGoddess())
          SetSprite(f.NPC_IMAGE, &SpriteManager::Ending_Atlas, "Goddess");
        else
          SetSprite(f.NPC_IMAGE, &SpriteManager::NPC_Atlas, npc ? npc->Image : std::string());
        SetText(f.TITLE_TEXT, npc ? Localized(npc->Name) : std::string());
        break;
      }
    }
  }

  // Indexes 0 to 3 of the player part hide both images and index 4 brings them back. In the other
  // parts this is false, so the images are switched on inside a panel that is not opened until the
  // player part.
  const bool hideFinish = section == Finish && idx < kFinishLinesWithoutPortrait;
  SetActive(f.NPC_IMAGE.Get(), !hideFinish);
  SetActive(f.BG_IMAGE.Get(), !hideFinish);
  if (!hideFinish) SetSprite(f.BG_IMAGE, &SpriteManager::Bg_Atlas, row->finishBg);
  for (auto* panel : {&m, &s, &f}) {
    // Handlers of the previous line go from every panel, since one left behind could skip ahead
    // while the new line is typed.
    if (panel->NEXT_CONVERSATION_AREA) panel->NEXT_CONVERSATION_AREA->onClick.RemoveAllListeners();
    // A system box goes with the next line.
    SetActive(panel->SYSTEM_OBJECT, false);
    if (pf::Button* b = ButtonOf(panel->SYSTEM_OBJECT)) b->onClick.RemoveAllListeners();
  }
  if (l.NEXT_CONVERSATION_AREA) l.NEXT_CONVERSATION_AREA->onClick.RemoveAllListeners();
  Tint(f.NPC_IMAGE.Get(), kGrey);

  // All parts count with the same member, so it must return to 0 here. After a middle part of five
  // lines it stands at 5, and the next part's first line would otherwise lead to index 6 instead
  // of 1.
  if (idx >= static_cast<int>(lines.size())) {
    totalResultConversationIdx = 0;
    switch (section) {
      case Middle: {
        if (m.PLAYER_IMAGE) pf::tween::Fade(*m.PLAYER_IMAGE, 0, 2);
        if (!m.BG_IMAGE) break;
        // The next part starts only when this two second fade completes. Tap handlers were cleared
        // above, so a tap cannot start it sooner.
        pf::tween::Fade(*m.BG_IMAGE, 0, 2).OnComplete([this, row] {
          if (totalResultConversationClass.SkeletonSDTextIdClass)
            ShowTotalResultEndingSkeletonConversationText(totalResultConversationClass.SkeletonSDTextIdClass, 0);
          else
            ShowTotalResultEndingConversationText(row, "LAST_TEXT", 0);  // no schedule had lines
        });
        break;
      }
      case Last:
        ShowTotalResultEndingConversationText(row, "MAIN_TEXT", 0);
        break;
      case Main:
        ShowTotalResultEndingConversationText(row, "FINISH_TEXT", 0);
        break;
      case Finish:
        SetServerEnding(_showLastEndingClass.WorkEnding ? _showLastEndingClass.WorkEnding->endingName : "");
        break;
    }
    return;
  }

  const auto line = lines[idx];
  // Null means the last part, whose panel has a different type and no system box. Code that uses
  // panel directly must rule out that part first.
  endingConversationMiddleClass* panel = section == Middle ? &m : section == Main ? &s : section == Finish ? &f : nullptr;
  pf::Ref<pf::Text> context = panel ? panel->CONTEXT_TEXT : l.CONTEXT_TEXT;
  pf::Ref<pf::Text> title = panel ? panel->TITLE_TEXT : l.TITLE_TEXT;
  pf::Ref<pf::GameObject> shown = panel ? panel->CONVERSATION_OBJECT : l.CONVERSATION_OBJECT;
  pf::Button* target = panel ? panel->NEXT_CONVERSATION_AREA.Get() : l.NEXT_CONVERSATION_AREA.Get();
  // Reads the member at the time of the tap, not the idx of this call. Typed lines have already
  // raised it when typing ended; system lines are not typed, so step raises it on the tap.
  auto next = [this, row, Type] { ShowTotalResultEndingConversationText(row, Type, totalResultConversationIdx); };
  auto step = [this, next] {
    ++totalResultConversationIdx;
    next();
  };
  auto& kind = totalResultLastConversationType;

  // The type id chooses the speaker: "1" is the system, "0" the player, "2" the sister, and other
  // values are looked up as an NPC id.
  if (line.typeId == "1") {
    kind = Kind::System;
    if (section == Last) {
      SetActive(shown, true);
      SetText(title, "");
      SetText(context, line.conversationTextId);
      OnTap(target, step);
    } else {
      // The middle part's system line stands like the work ending's: in its box, a tap goes on.
      if (section != Middle) SetActive(shown, false);
      SetActive(panel->SYSTEM_OBJECT, true);
      SetText(panel->SYSTEM_TEXT, line.conversationTextId);
      OnTap(ButtonOf(panel->SYSTEM_OBJECT), step);
    }
    return;
  }
  // After a system line hid the panel, the next line stands on it again.
  if (section == Main || section == Finish) SetActive(shown, true);
  if (line.typeId == "0") {
    kind = Kind::Brother;
    if (section == Middle || section == Finish) SetText(title, PlayerName());
    // Only logs: the line is still typed below and the conversation goes on, with the title left
    // as it was.
    if (section == Main) Logger::LogError(kNotBuilt);
  } else if (line.typeId == "2") {
    // Must come before kind is changed, because Highlight is given the type of the previous
    // speaker.
    if (section == Middle) Highlight(m.PLAYER_IMAGE.Get(), kind, Kind::Sister);
    if (section == Finish) Logger::LogError(kNotBuilt);
    kind = Kind::Sister;
    SetActive(shown, true);
    SetText(title, SisterName());
  } else if (section == Middle) {
    auto npc = Npc(line.typeId);
    Highlight(m.NPC_IMAGE.Get(), kind, Kind::NPC);
    SetActive(shown, true);
    if (npc) SetSprite(m.NPC_IMAGE, &SpriteManager::NPC_Atlas, npc->Image);
    SetText(title, npc ? Localized(npc->Name) : std::string());
  } else if (section == Main) {
    Logger::LogError(kNotBuilt);
  } else if (section == Finish) {
    auto npc = Npc(line.typeId);
    Highlight(f.NPC_IMAGE.Get(), kind, Kind::NPC);
    SetText(title, npc ? Localized(npc->Name) : std::string());
  }
  // Typing ends later, so the callback keeps a Ref and asks it for the button then, instead of
  // holding the raw pointer.
  pf::Ref<pf::Button> tapTarget(target);
  TypeLine(context, line.conversationTextId, [this, next, tapTarget] {
    ++totalResultConversationIdx;
    OnTap(tapTarget.Get(), next);
  });
}

// Shows the schedule figure with two lines in the middle part's text box. Index 0 types TextID1,
// index 1 types TextID2, and index 2 hides the figure and opens the last part. A null row gives
// empty lines but follows the same steps.
void EndingManager::ShowTotalResultEndingSkeletonConversationText(std::shared_ptr<SkeletonAndTextIdClass> row,
                                                                  int idx) {
  auto& m = totalResultConversationClass.ENDING_CONVERSATION_MIDDLE_DATA;
  auto& figure = totalResultConversationClass.sdSkeletonAnimation;
  if (m.NEXT_CONVERSATION_AREA) m.NEXT_CONVERSATION_AREA->onClick.RemoveAllListeners();
  if (idx == 0 && figure) {
    figure->gameObject().SetActive(true);
    if (auto entry = figure->GetCurrent(0)) {
      entry->timeScale = 2;
      entry->loop = true;
    }
    pf::Transform& t = figure->gameObject().transform();
    // A scale tween still running would work against the reset to 150 and the ten second shrink to
    // 100.
    pf::tween::KillAll(t);
    t.localScale = {150, 150, 150};
    pf::tween::Scale(t, 100, 10);
  }
  if (idx == 0 || idx == 1) {
    skeletonLineIdx_ = idx;
    const std::string text = row ? Localized(idx == 0 ? row->TextID1 : row->TextID2) : std::string();
    TypeLine(m.CONTEXT_TEXT, text, [this, row] {
      ++skeletonLineIdx_;
      OnTap(totalResultConversationClass.ENDING_CONVERSATION_MIDDLE_DATA.NEXT_CONVERSATION_AREA.Get(),
            [this, row] { ShowTotalResultEndingSkeletonConversationText(row, skeletonLineIdx_); });
    });
    return;
  }
  if (figure) figure->gameObject().SetActive(false);
  // The row here holds only the figure's texts, so the total result comes from
  // _showLastEndingClass.
  ShowTotalResultEndingConversationText(_showLastEndingClass.TotalResultEndingClass, "LAST_TEXT", 0);
}

// Takes the lists by value because the coroutine outlives its caller's locals; references would
// dangle after the first wait. The images may be destroyed during a wait, so they are checked
// again after it.
pf::Routine EndingManager::FadeAnimation(std::vector<pf::SpriteRef> VacationImage, std::vector<pf::SpriteRef> RestImage) {
  auto& l = totalResultConversationClass.ENDING_CONVERSATION_LAST_DATA;
  pf::Ref<pf::Image> bg = l.BG_IMAGE;
  pf::Ref<pf::Image> rest = l.REST_IMAGE;
  if (!bg) co_return;
  SetAlpha(bg.Get(), 0);
  for (const auto& picture : VacationImage) {
    if (!bg) co_return;
    bg->sprite = picture;
    // SetUpdate(true) keeps the fades on real time like the waits, so a changed time scale cannot
    // pull them apart.
    pf::tween::Fade(*bg, 1, 1).SetUpdate(true).OnComplete([bg] {
      if (bg) pf::tween::Fade(*bg, 0, 1).SetDelay(1).SetUpdate(true);
    });
    co_await pf::WaitForSecondsRealtime(kHolidaySeconds);
  }
  // With four holidays the rest pictures begin after 4 x 3.1 + 0.5 = 12.9 s.
  co_await pf::WaitForSecondsRealtime(0.5);
  if (!bg || !rest) co_return;
  rest->gameObject().SetActive(true);
  // The holiday fades leave the background at alpha 0, so it must be made visible again for the
  // rest pictures.
  SetAlpha(bg.Get(), 1);
  rest->gameObject().transform().sizeDelta = {425.1f, 510.1f};
  pf::Random& random = pf::Engine::Current().random();
  for (const auto& picture : RestImage) {
    if (!bg || !rest) co_return;
    bg->sprite = ending_parts::Sprite(&SpriteManager::Bg_Atlas, "Rest_BG");
    rest->sprite = picture;
    // A place holds x, y and one scale for all three axes. Draws are independent, so the same
    // place can come up twice running.
    const auto& place = kRestPlaces[random.Range(0, 3)];
    pf::Transform& t = rest->gameObject().transform();
    t.localPosition = {place[0], place[1], 0};
    t.localScale = {place[2], place[2], place[2]};
    co_await pf::WaitForSecondsRealtime(kRestSeconds);
  }
}

void EndingManager::StartGrowth() {
  std::vector<std::string> drawn = ending_choice::DrawGrowthAnimations(allAnimationList, pf::Engine::Current().random());
  // Marks where this draw begins and must be read before the insert. If the list already holds
  // four names, it is 4 and the steps play entries 4 to 7.
  growthFirst_ = alreadyAnimationList.size();
  alreadyAnimationList.insert(alreadyAnimationList.end(), drawn.begin(), drawn.end());
  if (drawn.size() == 4) PlayGrowth(0);
}

// Plays one growth stage and chains the next: an empty animation is queued behind the stage, and
// its End event calls this again with step + 1. The fourth stage queues nothing, so the chain
// stops there.
void EndingManager::PlayGrowth(std::size_t step) {
  static constexpr int kAges[] = {11, 13, 15, 19};
  auto& sister = totalResultConversationClass.skeletonCharacterAnimationData;
  if (!sister || step >= 4 || growthFirst_ + step >= alreadyAnimationList.size()) return;
  // The skeleton must be changed first, since its forced Initialize rebuilds the animation state
  // and would drop an animation set earlier.
  SetCharacterSkeletonData(kAges[step]);
  sister->SetAnimation(0, alreadyAnimationList[growthFirst_ + step], false);
  if (step == 3) return;
  if (auto empty = sister->AddEmptyAnimation(0, 0))
    ui::Listen(empty->End, this, [this, step] { PlayGrowth(step + 1); });
}

void EndingManager::SetCharacterSkeletonData(int age) {
  auto& sister = totalResultConversationClass.skeletonCharacterAnimationData;
  if (!sister) return;
  sister->skeletonDataAsset = nullptr;
  // Ages below 13 use group 11, 13 and 14 use 13, 15 to 17 use 15, and older ones 18. The last
  // growth stage passes 19 and so loads Character/18Y/18y_SkeletonData.
  const std::string group = age < 13 ? "11" : age < 15 ? "13" : age > 17 ? "18" : "15";
  sister->skeletonDataAsset = pf::Engine::Current().skeletons().Find("Character/" + group + "Y/" + group + "y_SkeletonData");
  sister->Initialize(true);
  DataManager* dm = DataManager::instance();
  // Skin names count from 1, so a ClothNum of 0 gives legs/legs_1 and top/top_1. Without a
  // DataManager, cloth id 0 is used.
  const std::string n = std::to_string(DataManager::ClothNum(dm ? dm->ClothId : 0) + 1);
  sister->SetSkin(sister->MakeSkin("Equips", {"legs/legs_" + n, "top/top_" + n}));
  // Slots keep their old attachments when a skin changes; resetting them lets the new clothes show
  // once Apply runs.
  sister->SetSlotsToSetupPose();
  sister->Apply();
}
