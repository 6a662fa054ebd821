/*
 * Runs the home scene's talk boxes: the introduction or a short greeting at the start, and the
 * illness and runaway talks at the month's end. Start picks the opening talk and Update moves it
 * on with a tap, once the current line is fully typed. The month-end talks work as step machines:
 * a tap on their box calls the same method again, and a counter selects the step. Both kinds type
 * their text through TypeLine. The illness talk hands over to checkrunaway, and the runaway talk
 * closes through Runaway_End.
 */
#include "schedule/Event_Talk.h"

#include <numeric>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "items/HomeLinks.h"
#include "platform/Engine.h"
#include "platform/Skeleton.h"
#include "schedule/HomeSceneLink.h"
#include "server/ServerManager.h"

namespace {

constexpr pf::Color kCover{0, 0, 0, 0.7f};
constexpr pf::Color kBox{0.15f, 0.12f, 0.18f, 0.92f};
using window_look::kLight;
constexpr pf::Color kName{1, 0.85f, 0.45f, 1};


// Reads the length of a UTF-8 character from its first byte, so that typing never cuts one apart:
// 0xEB, which opens many Hangul syllables, gives 3. A stray continuation byte counts as 1, which
// keeps the typing loop moving.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Looked up anew on each call and null without a home scene, so callers check it before use.
pf::SkeletonAnimation* Figure() {
  HomeSceneLink* home = HomeSceneLink::Find();
  return home ? home->SisterModel() : nullptr;
}

void ShowCover(bool shown) {
  if (HomeSceneLink* home = HomeSceneLink::Find()) home->ShowTalkCover(shown);
}

// Clears track 0, plays `once` and then loops `looping` (or loops `once` alone).
void Animate(const char* once, const char* looping = nullptr) {
  pf::SkeletonAnimation* figure = Figure();
  if (!figure) return;
  figure->ClearTrack(0);
  if (looping) {
    figure->SetAnimation(0, once, false);
    // Queued behind the one-time animation, so the loop takes over when that one ends.
    figure->AddAnimation(0, looping, true);
  } else {
    figure->SetAnimation(0, once, true);
  }
}

// Changes only the local x. Runaway_Talk uses it to put the figure far aside and bring it back.
void MoveFigureX(float x) {
  if (pf::SkeletonAnimation* figure = Figure()) figure->gameObject().transform().localPosition.x = x;
}

// Who speaks an introduction line, and how the sister's figure looks meanwhile.
enum class Speaker { Unchanged, Player, Sister };
struct IntroLine {
  Speaker speaker;
  const char* textId;
};
// Told from top to bottom, with num as the index. The last row ends the talk by its position, so
// the length can change without touching Intro.
constexpr IntroLine kIntro[] = {
    {Speaker::Sister, "43055"}, {Speaker::Player, "43056"}, {Speaker::Sister, "43057"},
    {Speaker::Player, "43058"}, {Speaker::Sister, "43059"}, {Speaker::Unchanged, "43060"},
    {Speaker::Player, "43061"}, {Speaker::Sister, "43062"}, {Speaker::Unchanged, "43063"},
};

}  // namespace

// Builds the whole tree with the cover, the arrow and the three boxes inactive; each talk turns on
// what it needs.
Event_Talk& Event_Talk::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Event_Talk", ui::Fill());
  auto& talk = root.AddComponent<Event_Talk>();

  pf::GameObject& cover = ui::Node(root, "BBG", ui::Fill());
  ui::AddImage(cover, kCover);
  talk.BBG = &cover;
  cover.SetActive(false);

  pf::GameObject& intro = ui::Node(root, "IntroBox", ui::At({0, -650}, {1000, 400}));
  ui::AddImage(intro, kBox);
  // Over the sister's figure, which the introduction raises above the cover.
  auto& introCanvas = intro.AddComponent<pf::Canvas>();
  introCanvas.overrideSorting = true;
  // One above the 2 that Start gives the sister's figure.
  introCanvas.sortingOrder = 3;
  talk.text[0] =
      &ui::Label(intro, "Name", ui::At({-280, 150}, {400, 70}), {40, kName, true, pf::TextAnchor::MiddleLeft});
  talk.text[1] =
      &ui::Label(intro, "Text", ui::At({0, -20}, {920, 260}), {40, kLight, false, pf::TextAnchor::UpperLeft});
  ui::ImageLook arrow{kLight};
  arrow.raycastTarget = false;
  talk.Arrow = &ui::Image(intro, "Arrow", ui::At({440, -160}, {40, 40}), arrow);
  talk.Arrow->gameObject().SetActive(false);
  talk.box[0] = &intro;
  intro.SetActive(false);

  // The month end's two boxes: a tap anywhere on one shows its talk's next line. Like the
  // introduction they sit over the home scene's cover, which their talks turn on.
  auto overCover = [](pf::GameObject& box) {
    auto& layer = box.AddComponent<pf::Canvas>();
    layer.overrideSorting = true;
    layer.sortingOrder = 3;
  };
  ui::ButtonNode malady = ui::Button(root, "MaladyBox", ui::At({0, -650}, {1000, 400}), kBox, {40, kLight});
  overCover(malady.gameObject());
  talk.txt[0] = &malady.label;
  // The box is hidden until its talk runs, so the first call has to come from elsewhere; taps on
  // the box then bring the later ones.
  ui::OnClick(malady.button, &talk, &Event_Talk::Malady_Talk);
  talk.box[1] = &malady.gameObject();
  malady.gameObject().SetActive(false);

  ui::ButtonNode runaway = ui::Button(root, "RunawayBox", ui::At({0, -650}, {1000, 400}), kBox, {40, kLight});
  overCover(runaway.gameObject());
  talk.txt[1] = &runaway.label;
  ui::OnClick(runaway.button, &talk, &Event_Talk::Runaway_Talk);
  talk.box[2] = &runaway.gameObject();
  runaway.gameObject().SetActive(false);
  return talk;
}

// ---- the introduction ----

void Event_Talk::Start() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  Name[0] = dm->PlayerName;
  Name[1] = dm->SisterName;
  // The names are already set at this point, but no box opens, and Event_check keeps Update from
  // reacting to taps.
  if (ServerManager::Instance()->_isCompleteFirstTalk) {
    Event_check = false;
    return;
  }
  if (BBG) BBG->SetActive(true);
  if (HomeSceneLink* home = HomeSceneLink::Find()) home->SetSisterSortingOrder(2);
  const auto& endings = dm->PlayerEnding->PlayerEndingDatas;
  // Adds up the counts of all endings, a null entry as 0. Counts of 0, 1 and 0 give 1, which is
  // enough for the greeting instead of the full introduction.
  const int reached = std::accumulate(endings.begin(), endings.end(), 0,
                                      [](int sum, const auto& e) { return sum + (e ? e->EndingCount : 0); });
  if (reached > 0) NewLifeGreeting();
  else Intro();
}

void Event_Talk::Update() {
  // Taps are ignored while a line is being typed, so a line cannot be skipped and num cannot
  // change under a running AnimText.
  if (!Event_check || _isPlayContext) return;
  if (!pf::Engine::Current().input().GetMouseButtonDown()) return;
  BlinkArrow(false);
  // Talkend is already set while the last line is typed; the check above holds the tap back until
  // that line is complete.
  if (Talkend) End();
  else Intro();
}

// Shows the row num stands on but does not advance it; AnimText does that after typing. The first
// row also opens the box and disables the menu, which End enables again.
void Event_Talk::Intro() {
  if (num < 0 || num >= static_cast<int>(std::size(kIntro))) return;
  const IntroLine& line = kIntro[num];
  if (num == 0) {
    if (MenuLink* menu = MenuLink::Find()) menu->Setdisable();
    if (box[0]) box[0]->SetActive(true);
    Event_check = true;
  }
  switch (line.speaker) {
    case Speaker::Sister:
      if (text[0]) text[0]->SetText(Name[1]);
      // The opening line leaves the figure's colour as it is; later sister lines undo the dimming
      // of a player line.
      if (num != 0) SisterColour(kSpeaking);
      break;
    case Speaker::Player:
      if (text[0]) text[0]->SetText(Name[0]);
      SisterColour(kDim);
      break;
    // Name and colour stay from the line before, so "43060" still belongs to the sister.
    case Speaker::Unchanged:
      break;
  }
  if (num == static_cast<int>(std::size(kIntro)) - 1) Talkend = true;
  introTyping_ = StartCoroutine(AnimText(Localized(line.textId)), pf::StopWhen::Destroyed);
}

// A one-line talk: Talkend is set at once, so the first tap after typing closes it. The check on
// num keeps it from starting once a line has been typed.
void Event_Talk::NewLifeGreeting() {
  if (num != 0) return;
  if (MenuLink* menu = MenuLink::Find()) menu->Setdisable();
  if (box[0]) box[0]->SetActive(true);
  if (text[0]) text[0]->SetText(Name[1]);
  Event_check = true;
  Talkend = true;
  introTyping_ = StartCoroutine(AnimText(Localized("65753")), pf::StopWhen::Destroyed);
}

// The box closes without waiting for the requests to finish. Clearing Event_check stops further
// taps from ending the talk a second time.
void Event_Talk::End() {
  StartCoroutine(EndRequests(), pf::StopWhen::Destroyed);
  Event_check = false;
  if (box[0]) box[0]->SetActive(false);
  if (BBG) BBG->SetActive(false);
  if (HomeSceneLink* home = HomeSceneLink::Find()) home->SetSisterSortingOrder(0);
  if (MenuLink* menu = MenuLink::Find()) menu->Setable("Event_Talk");
}

pf::Routine Event_Talk::EndRequests() {
  // One after the other, so the two requests never hold the scene's buttons at once.
  auto recording = ServerManager::Instance()->setFirstTalkComplete();
  co_await std::move(recording);
  // Fetched after the wait, because the manager may have gone while the request ran.
  DataManager* dm = DataManager::instance();
  if (dm && dm->PlayerPlay->Past_life == 0) {
    auto tutorial = ServerManager::Instance()->TutorialCompleteCheck();
    co_await std::move(tutorial);
  }
}

void Event_Talk::SisterColour(const pf::Color& colour) {
  if (pf::SkeletonAnimation* figure = Figure()) figure->color = colour;
}

pf::Routine Event_Talk::AnimText(std::string line) {
  // Stays set until the line is complete. After row 0, num is 1 before taps count again, so the
  // next tap shows row 1.
  _isPlayContext = true;
  BlinkArrow(true);
  auto typing = TypeLine(text[1], std::move(line));
  co_await std::move(typing);
  ++num;
  _isPlayContext = false;
}

// Stops the old blink before starting another, so two never drive the arrow together. Hiding it
// here matters because the blink may be stopped in its shown half.
void Event_Talk::BlinkArrow(bool on) {
  arrowBlink_.Stop();
  if (!Arrow) return;
  Arrow->gameObject().SetActive(false);
  if (on) arrowBlink_ = StartCoroutine(Blink(), pf::StopWhen::Destroyed);
}

pf::Routine Event_Talk::Blink() {
  // Shown 0.5 s, hidden 0.5 s, in game time, until a tap stops it.
  for (;;) {
    if (!Arrow) co_return;
    Arrow->gameObject().SetActive(true);
    co_await pf::WaitForSeconds(0.5);
    // Checked again because the arrow may have been destroyed during the wait.
    if (!Arrow) co_return;
    Arrow->gameObject().SetActive(false);
    co_await pf::WaitForSeconds(0.5);
  }
}

// ---- the month end's talks ----

pf::Routine Event_Talk::TypeLine(pf::Ref<pf::Text> target, std::string line) {
  if (target) target->SetText("");
  std::string shown;
  for (std::size_t at = 0; at < line.size();) {
    // The limit keeps a character cut off at the end of the text from reading past it.
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
    shown.append(line, at, length);
    at += length;
    // The text may be destroyed between two characters; typing then ends quietly.
    if (!target) break;
    target->SetText(shown);
    if (SoundManager* sound = SoundManager::instance()) sound->SetTextSource();
    // Real time keeps the typing going when game time is slowed or paused. A four-byte character,
    // two units in UTF-16, waits two steps.
    co_await pf::WaitForSecondsRealtime(kTypingStep * (length == 4 ? 2 : 1));
  }
}

void Event_Talk::AnimText_MR(pf::Ref<pf::Text> target, const char* textId) {
  if (target) target->SetText("");
  // Taps are not held back in these talks, so the earlier line may still be typing. Without the
  // stop, two coroutines would write into the boxes. Both talks share OneText.
  OneText.Stop();
  std::string line = Localized(textId);
  DataManager* dm = DataManager::instance();
  // In the text, "43236" marks the place of the sister's name. The search resumes behind the
  // inserted name, so the loop ends even if the name holds the same digits.
  if (dm)
    for (std::size_t at = line.find("43236"); at != std::string::npos;
         at = line.find("43236", at + dm->SisterName.size()))
      line.replace(at, 5, dm->SisterName);
  OneText = StartCoroutine(TypeLine(target, std::move(line)), pf::StopWhen::Destroyed);
}

// Each call plays the step Malady_num stands on, and line() moves it forward. Illness takes three
// lines and recovery two; the call after the last line closes the box.
void Event_Talk::Malady_Talk() {
  MonthLink* main = MonthLink::Find();
  if (!main) return;
  if (box[1]) box[1]->SetActive(true);
  auto end = [&] {
    if (box[1]) box[1]->SetActive(false);
    // The cover goes off before checkrunaway, so a talk opened from there can turn it on again
    // without this call undoing it.
    ShowCover(false);
    main->checkrunaway();
  };
  auto line = [&](const char* textId) {
    AnimText_MR(txt[0], textId);
    ++Malady_num;
  };
  // Asked again on every tap while both branches share one counter, so the answer has to stay the
  // same until the talk ends.
  if (main->IsSick()) {
    switch (Malady_num) {
      case 0:
        ShowCover(true);
        line("150");
        Animate("09_illness_start", "09_illness_middle");
        break;
      case 1:
        line("151");
        break;
      case 2:
        line("152");
        break;
      case 3:
        end();
        break;
      default:
        break;
    }
  } else {
    switch (Malady_num) {
      case 0:
        ShowCover(true);
        line("153");
        Animate("09_illness_end", "01_idle");
        break;
      case 1:
        line("154");
        break;
      case 2:
        end();
        break;
      default:
        break;
    }
  }
}

// One or two months play the absence and the return in four lines; 0 plays a single line of her
// leaving. Both use Runaway_num, so the month count must not change during the talk.
void Event_Talk::Runaway_Talk() {
  MonthLink* main = MonthLink::Find();
  DataManager* dm = DataManager::instance();
  if (!main || !dm) return;
  if (box[2]) box[2]->SetActive(true);
  auto line = [&](const char* textId) {
    AnimText_MR(txt[1], textId);
    ++Runaway_num;
  };
  const int months = main->RunAwayMonths();
  if (months == 1 || months == 2) {
    switch (Runaway_num) {
      case 0:
        ShowCover(true);
        // Keeps the figure out of view for the first two lines; the third step puts it back at 0.
        MoveFigureX(-9999);
        line("170");
        break;
      case 1:
        line("171");
        break;
      case 2:
        // The date moves on once per talk, since line() below advances the counter past this step.
        // With 2 months the texts are "174" and "175", with 1 month "172" and "173".
        dm->UpdateDay(months);
        if (HomeSceneLink* home = HomeSceneLink::Find()) home->UpdataDay();
        MoveFigureX(0);
        Animate("10_gloomy_middle");
        line(months == 1 ? "172" : "174");
        break;
      case 3:
        line(months == 1 ? "173" : "175");
        break;
      case 4:
        // Moves the counter past the last step, so a further call finds no case and cannot run
        // Runaway_End twice.
        ++Runaway_num;
        Animate("01_idle");
        if (box[2]) box[2]->SetActive(false);
        Runaway_End();
        break;
      default:
        break;
    }
  } else if (months == 0) {
    switch (Runaway_num) {
      case 0:
        ShowCover(true);
        Animate("04_discontent_start", "04_discontent_middle");
        line("123");
        // Set as soon as the line appears, not when the box is closed.
        dm->isRunWay = true;
        break;
      case 1:
        ++Runaway_num;
        if (box[2]) box[2]->SetActive(false);
        Runaway_End();
        break;
      default:
        break;
    }
  }
}

// Common close of both runaway branches. The cover is taken off before CheckPedding runs, so
// whatever that call shows is not hidden again afterwards.
void Event_Talk::Runaway_End() {
  ShowCover(false);
  if (MonthLink* main = MonthLink::Find()) main->CheckPedding();
  if (HomeSceneLink* home = HomeSceneLink::Find()) home->Select_Emotions();
  if (auto* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::Main, 0.05f);
}
