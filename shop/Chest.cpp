/*
 * Plays the opening of a chest and shows its results one touch at a time. OpenBox starts the
 * animation, TouchIcon turns a card, and after a short wait OpenGachaBox shows the result; the
 * touch button then leads to the next card or to EndEvent, which ends in Finish. The button's
 * single listener always holds the next step, num is the index of the next result, and a filled
 * opening_ marks an opening that has not reached Finish.
 */
#include "shop/Chest.h"

#include <utility>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "core/UnicodeSpace.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "server/ServerManager.h"
#include "shop/ShopKit.h"
#include "shop/ShopScreenSlot.h"

namespace {

using namespace window_look;

constexpr pf::Color kChestColor{0.72f, 0.52f, 0.30f, 1};
// Takes taps over the whole opening without hiding it.
constexpr pf::Color kClear{1, 1, 1, 0.004f};

SoundManager* Sound() { return SoundManager::instance(); }

}  // namespace

// Registers eight animations for each of the kinds 1 to 5. Play joins the same parts at run time,
// such as "1" and "_1pop_up", so the odd spellings have to stay equal in both places. Build looks
// the data up by name, so this has to come first.
void Chest::RegisterSkeleton(pf::Engine& engine) {
  pf::SkeletonData data;
  data.name = std::string(kSkeletonPath);
  for (int k = 1; k <= 5; ++k) {
    const std::string kind = std::to_string(k);
    data.animations.push_back({kind + "_1pop_up", 0.5f});
    data.animations.push_back({kind + "_2fist_card", 0.4f});
    data.animations.push_back({kind + "_3add_card", 0.4f});
    data.animations.push_back({kind + "_4card_closed", 1.0f});
    data.animations.push_back({kind + "_5card_turn", 0.5f});
    data.animations.push_back({kind + "_6card_opned", 1.0f});
    data.animations.push_back({kind + "_7card_venish", 0.6f});
    data.animations.push_back({kind + "_8chsest_idle", 1.0f});
  }
  engine.skeletons().Add(std::move(data));
}

Chest& Chest::Build(pf::GameObject& parent) {
  // Always active, so the server client finds it; only its parts are shown.
  pf::GameObject& root = ui::Node(parent, "Chest", ui::Fill());
  auto& chest = root.AddComponent<Chest>();
  chest.BG = &ui::Image(root, "BG", ui::Fill(), kDim).gameObject();
  chest.BG->SetActive(false);
  pf::GameObject& skeleton = ui::Node(root, "play", ui::At({0, 0}, {600, 600}));
  chest.play = &skeleton.AddComponent<pf::SkeletonAnimation>();
  chest.play->color = kChestColor;
  chest.play->skeletonDataAsset = pf::Engine::Current().skeletons().Find(kSkeletonPath);
  skeleton.SetActive(false);
  chest.Icon = &ui::Image(root, "Icon", ui::At({0, 80}, {240, 240}), ui::ImageLook{kLight, nullptr, false});
  chest.Icon->gameObject().SetActive(false);
  // Created after the other parts and as large as the whole area, so a touch anywhere moves the
  // opening on.
  pf::Image& touch = ui::Image(root, "btn", ui::Fill(), kClear);
  chest.btn = &touch.gameObject().AddComponent<pf::Button>();
  touch.gameObject().SetActive(false);
  return chest;
}

void Chest::Awake() { Singleton<Chest>::Awake(); }

void Chest::Start() { PutIntoSlot(&ScreenListeners::chest, *this); }

// A filled opening_ here means the chest was switched off before Finish could run. Listeners,
// track and index are reset first, so nothing of the old opening reaches the next one.
void Chest::OnEnable() {
  if (opening_.empty()) return;
  // The results are the player's already: the cards are put away, and a tutorial chest hands back.
  pf::debuglog::Write(pf::LogLevel::Warning, "Chest: an opening cut off by closing the shop ends");
  if (btn) btn->onClick.RemoveAllListeners();
  if (play) play->ClearTrack(0);
  num = 0;
  // The copy is needed: Finish clears opening_ before it reads its argument, so a reference to it
  // would arrive empty and the tutorial would not be handed back.
  Finish(std::string(opening_));
}

// Queued animations wait behind the current one on track 0, the others replace it at once. The
// result may be null, when there is no skeleton or no entry.
pf::SkeletonAnimation::Entry Chest::Play(const std::string& kind, std::string_view name, bool loop, bool queued,
                                         float timeScale) {
  if (!play) return nullptr;
  const std::string animation = kind + std::string(name);
  auto entry = queued ? play->AddAnimation(0, animation, loop) : play->SetAnimation(0, animation, loop);
  if (entry) entry->timeScale = timeScale;
  return entry;
}

// Removes the previous step before adding the new one, so one touch can never run two steps.
void Chest::Listen(void (Chest::*step)(const std::string&), const std::string& kind) {
  if (!btn) return;
  btn->onClick.RemoveAllListeners();
  ui::OnClick(*btn, this, [this, step, kind] { (this->*step)(kind); });
}

// Takes the kind by value, because the caller's string may be gone when the wait ends.
pf::Routine Chest::After(double seconds, void (Chest::*step)(const std::string&), std::string kind) {
  co_await pf::WaitForSecondsRealtime(seconds);
  (this->*step)(kind);
}

void Chest::OpenBox(const std::string& gachaValue) {
  DataManager* dm = DataManager::instance();
  num = 0;
  // Set before the check for results, so both ways out go through Finish, which clears it.
  opening_ = gachaValue;
  if (!dm || dm->getGachaClasses.empty()) {
    // Nothing to show: the opening ends at once, still handing back to the tutorial.
    pf::debuglog::Write(pf::LogLevel::Warning, "Chest: an opening without results ends at once");
    Finish(gachaValue);
    return;
  }
  if (BG) BG->SetActive(true);
  if (play) {
    play->gameObject().SetActive(true);
    if (!play->valid()) play->Initialize(false);
    play->ClearTrack(0);
  }
  // The first animation replaces whatever was playing and the next three queue behind it. The
  // closed card loops until a touch clears the track.
  Play(gachaValue, "_1pop_up", false, false);
  if (SoundManager* sound = Sound()) sound->gachaFirstSound();
  Play(gachaValue, "_2fist_card", false, true);
  Play(gachaValue, "_3add_card", false, true);
  Play(gachaValue, "_4card_closed", true, true);
  if (btn) {
    btn->gameObject().SetActive(true);
    btn->SetInteractable(true);
  }
  Listen(&Chest::TouchIcon, gachaValue);
}

void Chest::TouchIcon(const std::string& kind) {
  if (play) play->ClearTrack(0);
  // Disabled until the result is shown, so a quick second touch cannot start another turn and skip
  // a result.
  if (btn) btn->SetInteractable(false);
  if (Icon) Icon->gameObject().SetActive(false);
  if (SoundManager* sound = Sound()) sound->gachaSecond1Sound();
  Play(kind, "_5card_turn", false, false, 2);
  Play(kind, "_6card_opned", true, true, 2);
  StartCoroutine(After(kTurnSeconds, &Chest::OpenGachaBox, kind));
}

void Chest::OpenGachaBox(const std::string& kind) {
  DataManager* dm = DataManager::instance();
  if (SoundManager* sound = Sound()) sound->gachaSecond2Sound();
  // Static, so that the reference below stays valid when there is no data manager.
  static const std::vector<std::shared_ptr<GetGACHAClass>> kNone;
  const auto& results = dm ? dm->getGachaClasses : kNone;
  if (num < static_cast<int>(results.size()) && Icon) {
    const auto& result = results[static_cast<std::size_t>(num)];
    // A null result shows an empty picture but still uses up its turn, which keeps the count in
    // step with the list.
    Icon->sprite = result ? shop_kit::IconSprite(result->IconID) : pf::SpriteRef{};
    Icon->gameObject().SetActive(true);
  }
  // With three results, the first two touches raise num to 1 and 2 and wait for another card. The
  // third raises it to 3, so num returns to 0 and the next touch ends the opening.
  ++num;
  if (num < static_cast<int>(results.size())) {
    StartCoroutine(EnableAfter(kNextTouchSeconds, kind));
    return;
  }
  num = 0;
  Listen(&Chest::EndEvent, kind);
  if (btn) btn->SetInteractable(true);
}

// The button stays disabled through this pause, which gives each result a moment on screen before
// the next card.
pf::Routine Chest::EnableAfter(double seconds, std::string kind) {
  co_await pf::WaitForSecondsRealtime(seconds);
  Listen(&Chest::TouchIcon, kind);
  if (btn) btn->SetInteractable(true);
}

// Hides the card and the button at once, then leaves the closing animation time to play before
// Vanish calls Finish.
void Chest::EndEvent(const std::string& kind) {
  if (play) play->ClearTrack(0);
  if (Icon) Icon->gameObject().SetActive(false);
  if (btn) btn->gameObject().SetActive(false);
  Play(kind, "_7card_venish", false, false, 2);
  Play(kind, "_8chsest_idle", false, true, 2);
  StartCoroutine(Vanish(kind));
}

pf::Routine Chest::Vanish(std::string kind) {
  co_await pf::WaitForSecondsRealtime(kVanishSeconds);
  Finish(kind);
}

// The one place where an opening ends, whether it was played out, had no results or was cut off.
// It therefore works from any state and hides each part again.
void Chest::Finish(const std::string& kind) {
  opening_.clear();
  if (Icon) Icon->gameObject().SetActive(false);
  if (btn) btn->gameObject().SetActive(false);
  if (play) play->gameObject().SetActive(false);
  if (BG) BG->SetActive(false);
  // Only the first chest is the tutorial's.
  if (kind != "1" || unicode::IsBlank(isTutorialTitle)) return;
  const int conversation = isTutorialTitle == "TUTORIAL_SPECIAL_ITEM" ? 27 : 31;
  ServerManager* server = ServerManager::Instance();
  if (TutorialListener* home = server->itemScreens.tutorial.Get()) home->ShowTutorialObject();
  if (TutorialConversationListener* tutorial = server->screens.tutorialConversation.Get())
    tutorial->Conversation(conversation, true);
  // Cleared last, so the tutorial is handed back once and later chests of the same kind end
  // quietly.
  isTutorialTitle.clear();
}
