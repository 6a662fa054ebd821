#include "play/support/Player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SpriteManager.h"
#include "home/MainManager.h"
#include "localserver/SqliteConnection.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "play/support/Look.h"
#include "play/support/Modules.h"
#include "play/support/Shots.h"
#include "server/ServerManager.h"
#include "shop/Buff_.h"

namespace play {

namespace {

// Frames the game may stay without anything for the player to do before it counts as stuck:
// 20 s of game time, ten times the longest wait of a panel.
constexpr int kStuckFrames = 1200;

// The buff screen comes only before a planned adventure period: the period in play is one of
// the month's plan, not yet played, and an adventure.
bool InPlannedAdventure() {
  MainManager* month = MainManager::instance();
  if (!month || month->Playint < 0 || month->Playint >= static_cast<int>(month->scheduleList.size())) return false;
  const auto& period = month->scheduleList[static_cast<std::size_t>(month->Playint)].BalanceScheduleData;
  return period && period->ScheduleType == MainManager::kAdventure;
}

bool ContainsAny(std::string_view text, const std::vector<std::pair<std::string, int>>& parts) {
  return std::ranges::any_of(parts, [&](const auto& p) { return text.find(p.first) != std::string_view::npos; });
}

// Errors the stand-ins of screens still to come log on every run; each is noted as a gap.
struct KnownGap {
  const char* logPart;
  const char* gap;
};
constexpr KnownGap kKnownGaps[] = {
    {"no interstitial ads yet", "the interstitial ad wrapper is a stand-in (logged at the month end)"},
};

}  // namespace

Player::Player(PlayOptions options) : options_(options), rng_(options.seed) {
  modules_ = DefaultModules();
  oldSink_ = pf::debuglog::SetSink([this](pf::LogLevel level, std::string_view message) {
    if (level == pf::LogLevel::Error) logErrors_.emplace_back(message);
  });
  if (!options_.quiet) std::printf("[play] seed %llu\n", static_cast<unsigned long long>(options_.seed));
  if (!options_.shots.empty()) shots_ = std::make_unique<Shots>(options_.shots);
}

Player::~Player() {
  Look::Forget();
  game_.reset();
  device_.reset();
  if (oldSink_) pf::debuglog::SetSink(*oldSink_);
}

// ---- the life ----

void Player::StartGame() {
  if (!device_) device_ = std::make_unique<Device>();
  Look::Forget();  // a new world, perhaps at the old one's address
  game_ = std::make_unique<PlayWorld>(*device_, rng_());
  game_->Boot();
  Look::Forget();
  InstallObserver();
  Record("boot");
}

void Player::RestartGame() {
  DataManager* dm = DataManager::instance();
  if (!dm) Fail("restart without a game state");
  int month = dm->Month, age = dm->Age, gold = dm->Gold, year = dm->Year;
  const std::string name = dm->SisterName, playerName = dm->PlayerName;
  const auto stored = device_->StoredState();
  if (lastSaveFailed_ && stored) {
    // The month end does not send a failed save again: the game resumes at the last save.
    Note("a month-end save that fails is not sent again: closing the game before the next month end loses that month");
    month = (*stored)["MONTH"].get<int>();
    age = (*stored)["AGE"].get<int>();
    gold = (*stored)["GOLD"].get<int>();
    year = (*stored)["YEAR"].get<int>();
  }
  Record("close the game (" + std::to_string(year) + "/" + std::to_string(month) + ", gold " + std::to_string(gold) +
         ", the server keeps " + (stored ? (*stored)["GOLD"].dump() : std::string("nothing")) + ")");
  game_.reset();
  Look::Forget();
  if (options_.nearIllness) RaiseStressOnTheServer();
  // Whatever the modules had begun (a screen half gone through) went with the old game.
  modules_ = DefaultModules();
  holding_ = nullptr;
  StartGame();
  restarted_ = true;
  // Play on until the home scene is back, then compare.
  for (int guard = 0; guard < 200000; ++guard) {
    Step();
    DataManager* now = DataManager::instance();
    if (Scene() == "mainScene" && now && now->MaxAbilityCount > 0 && !now->SisterName.empty() && !IsBusy()) break;
  }
  DataManager* now = DataManager::instance();
  if (!now || Scene() != "mainScene") Fail("the restarted game did not reach the home");
  // The gold as loaded: the day's attendance, sent by the home's start, may add to it since.
  int loadedGold = -1;
  for (const auto& sent : game_->transport().sent) {
    if (sent.path != "/v1/player/GET_PLAYER_DATA") continue;
    auto reply = nlohmann::json::parse(sent.answer, nullptr, false);
    if (!reply.is_discarded() && reply.contains("data") && reply["data"].contains("USER_GOLD"))
      loadedGold = reply["data"]["USER_GOLD"].get<int>();
  }
  if (now->Month != month || now->Age != age || loadedGold != gold || now->Year != year || now->SisterName != name ||
      now->PlayerName != playerName) {
    Fail("the restarted game resumed at " + std::to_string(now->Year) + "/" + std::to_string(now->Month) + " age " +
         std::to_string(now->Age) + " gold " + std::to_string(loadedGold) + " '" + now->SisterName + "', not at " +
         std::to_string(year) + "/" + std::to_string(month) + " age " + std::to_string(age) + " gold " +
         std::to_string(gold) + " '" + name + "'");
  }
  Record("the game resumed at the same month, age, gold and name");
  if (options_.nearIllness && now->PlayerStat->Stress < 295)
    Fail("the restarted game did not load the stress raised on the server: " + std::to_string(now->PlayerStat->Stress));
}

void Player::PlayLife() {
  careful = Random(3) != 0;
  // The sample player near her illness is closed later: her restart ends the life.
  if (options_.restart) restartMonth_ = (options_.nearIllness ? 12 : 2) + Random(6);
  StartGame();
  if (options_.faults) ScheduleFaults();
  while (!lifeOver) {
    if (framesRun_ > options_.frameCap) Fail("the life did not end within " + std::to_string(framesRun_) + " frames");
    Step();
    if (options_.untilDevelopmentPlaces && festivalsFinished > 0 && safeBoxVisits > 0 && Scene() == "mainScene" &&
        !IsBusy() && !TopDialog())
      return;
    if (restartMonth_ >= 0 && !restarted_ && monthsPlayed >= restartMonth_ && Scene() == "mainScene" && !IsBusy() &&
        game_->transport().InFlight() == 0 && !TopDialog() && lives == 1 && MonthSaved()) {
      RestartGame();
    }
  }
}

// The game saves at the month's end only: closed between its periods, once the calendar has
// turned and before the total result's save, it rightly resumes at the month before. The
// restart is taken once the month in hand is the server's (or its save failed, which the
// restart's own check allows for).
bool Player::MonthSaved() {
  if (lastSaveFailed_) return true;
  const DataManager* dm = DataManager::instance();
  const auto stored = device_->StoredState();
  return dm && stored && (*stored)["MONTH"] == dm->Month && (*stored)["YEAR"] == dm->Year;
}

// The README's way to a player near the illness ending, done on the server's database while
// the game is closed.
void Player::RaiseStressOnTheServer() {
  localserver::SqliteConnection(device_->Server().DbPath().string())
      .Execute("UPDATE player_state SET player_stat = json_set(player_stat, '$.Stress', 295)");
  Record("the sister's stress set to 295 on the server");
}

void Player::ScheduleFaults() {
  // A handful of requests after the start-up, spread over the first months: each fails once
  // or comes late. The numbers are request counts, so the same seed faults the same requests.
  const int count = 4 + Random(3);
  for (int i = 0; i < count; ++i) {
    const int number = 12 + Random(60);
    Fault fault;
    const int kind = Random(3);
    fault.kind = kind == 0 ? FaultKind::ErrorAnswer : kind == 1 ? FaultKind::Dropped : FaultKind::Late;
    fault.lateSeconds = 1 + Random(4);
    game_->transport().schedule[number] = fault;
  }
}

void Player::Step() {
  // The server's replies are waited for before the frame, as if it answered at once: a seed
  // then plays the same way however busy the machine is. A late answer (a fault) still waits
  // its game seconds with the frames going on, as the phone's do.
  std::optional<std::chrono::steady_clock::time_point> asked;
  while (game_->AnswersOnTheWay()) {
    const auto now = std::chrono::steady_clock::now();
    if (!asked) asked = now;
    if (now - *asked > std::chrono::seconds(15)) Fail("a request stays unanswered for 15 s");
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  game_->Frame();
  ++framesRun_;
  Look::Forget();  // a frame ran or the player acted
  if (game_->transport().InFlight() > 0) {
    // The answer comes on the server's own thread, in real time; frames go on meanwhile, as
    // the phone's do, but the stuck count waits for it.
    const auto now = std::chrono::steady_clock::now();
    if (!waitingSince_) waitingSince_ = now;
    if (now - *waitingSince_ > std::chrono::seconds(15)) Fail("a request stays unanswered for 15 s");
    std::this_thread::yield();
    CheckAfterStep();
    return;
  }
  waitingSince_.reset();
  // The watch first, always; then, while the tree stays as a holding module left it, that
  // module alone (nine frames in ten of a life are the field's and its fights').
  StepModule* held =
      holding_ && heldIn_ == &pf::Engine::Current() && heldEpoch_ == pf::GameObject::HierarchyEpoch() ? holding_ : nullptr;
  const auto stepped = [&](StepModule& module) {
    const bool step = module.Step(*this);
    if (module.Holding())
      Hold(module);
    else if (step || &module == holding_)
      holding_ = nullptr;
    if (!step) return false;
    idleWithoutStep_ = 0;
    CheckAfterStep();
    return true;
  };
  bool waiting = false;
  if (held) {
    if (stepped(*modules_.front()) || stepped(*held)) return;
    waiting = held->Holding();  // still its screen, and nothing new on it
  }
  // Every module in order (the held one, asked already, not again).
  for (std::size_t i = held ? 1 : 0; !waiting && i < modules_.size(); ++i)
    if (modules_[i].get() != held && stepped(*modules_[i])) return;
  CheckAfterStep();
  if (++idleWithoutStep_ > kStuckFrames) {
    Fail(std::string("stuck: nothing to do for ") + std::to_string(kStuckFrames) + " frames" +
         (IsBusy() ? " and the busy flag stays set" : "") + "\n" + world().Dump(true));
  }
}

// ---- steps ----

void Player::Hold(StepModule& module) {
  holding_ = &module;
  heldIn_ = &pf::Engine::Current();
  heldEpoch_ = pf::GameObject::HierarchyEpoch();
}

bool Player::Tap(pf::GameObject& button, std::string_view what) {
  Shoot("tap " + std::string(what));
  const bool pressed = world().Click(button);
  Record("tap " + std::string(what) + (pressed ? "" : " (missed)"));
  game_->transport().Poll();
  ++framesRun_;
  Look::Forget();  // a frame ran or the player acted
  return pressed;
}

bool Player::TapName(std::string_view name) {
  auto found = Active(name);
  for (auto it = found.rbegin(); it != found.rend(); ++it)
    if (Tappable(**it)) return Tap(**it, name);
  return false;
}

bool Player::TapText(std::string_view text) {
  for (pf::Button* button : Look::All<pf::Button>()) {
    auto labels = button->gameObject().GetComponentsInChildren<pf::Text>(false);
    if (std::ranges::any_of(labels, [&](pf::Text* t) { return t->text() == text; }) && Tappable(button->gameObject()))
      return Tap(button->gameObject(), "\"" + std::string(text) + "\"");
  }
  return false;
}

void Player::Back() {
  Shoot("back key");
  Record("back key");
  world().HoldBack(1);
  ++framesRun_;
  Look::Forget();  // a frame ran or the player acted
}

bool Player::Type(pf::GameObject& field, const std::string& text) {
  Record("type \"" + text + "\"");
  // The world's typing takes a path; the field's own is built from its parents.
  std::string path = field.name;
  for (pf::Transform* p = field.transform().parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
  const bool typed = world().Type(path, text);
  Look::Forget();
  return typed;
}

void Player::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    game_->Frame();
    ++framesRun_;
    Look::Forget();  // a frame ran or the player acted
  }
}

void Player::WaitIdle(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (game_->transport().InFlight() == 0 && !IsBusy()) return;
    game_->Frame();
    ++framesRun_;
    Look::Forget();  // a frame ran or the player acted
    // Answers of a real server arrive in real time.
    if (game_->transport().InFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  Fail("not idle after " + std::to_string(maxFrames) + " frames");
}

// ---- what the screen shows ----

std::string Player::Scene() { return world().scenes().GetActiveScene().name(); }

bool Player::IsBusy() { return ExtensionMethods::_isAction; }

CommonPopupScript* Player::TopDialog() {
  // Asked by many modules each frame: the scene is searched once per frame (a tap moves the
  // frame count on, so what it opens or closes is seen).
  if (topDialogFrame_ != framesRun_) {
    const auto& dialogs = Look::All<CommonPopupScript>();
    topDialog_ = dialogs.empty() ? nullptr : &dialogs.back()->gameObject();
    topDialogFrame_ = framesRun_;
  }
  return topDialog_ ? topDialog_->GetComponent<CommonPopupScript>() : nullptr;
}

std::vector<pf::GameObject*> Player::Active(std::string_view name) {
  std::vector<pf::GameObject*> out;
  for (pf::Button* button : Look::Named<pf::Button>(name))
    if (button->gameObject().name == name) out.push_back(&button->gameObject());
  return out;
}

pf::GameObject* Player::FirstActive(std::string_view name) {
  auto found = Active(name);
  return found.empty() ? nullptr : found.back();
}

bool Player::Tappable(pf::GameObject& button) {
  auto* b = button.GetComponent<pf::Button>();
  return b && button.activeInHierarchy() && b->interactable();
}

bool Player::Reachable(pf::GameObject& button) {
  if (!Tappable(button)) return false;
  const pf::Rect r = pf::ui::EffectiveRect(button);
  const pf::Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
  if (!pf::Rect{0, 0, pf::Canvas::kReferenceSize.x, pf::Canvas::kReferenceSize.y}.Contains(middle)) return false;
  pf::GameObject* top = pf::ui::RaycastTop(middle);
  if (!top) return false;
  for (pf::Transform* t = &top->transform(); t; t = t->parent())
    if (&t->gameObject() == &button) return true;
  return false;
}

// ---- choices ----

int Player::Random(int n) {
  if (n <= 1) return 0;
  return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_));
}

bool Player::Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

// ---- the journal and the checks ----

void Player::Shoot(std::string_view moment) {
  if (shots_ && game_) shots_->Moment(game_->world().engine(), Scene(), moment);
}

void Player::Record(std::string step) {
  // Taps and keys are drawn before they happen; what the game shows after other steps.
  if (!step.starts_with("tap ") && step != "back key") Shoot(step);
  if (std::getenv("TAVIX_PLAY_TRACE")) std::fprintf(stderr, "step %s\n", step.c_str());
  lastSteps_.push_back(std::move(step));
  while (lastSteps_.size() > 10) lastSteps_.pop_front();
}

void Player::Note(const std::string& gap) {
  if (std::ranges::find(notes_, gap) == notes_.end()) notes_.push_back(gap);
}

std::string Player::Where() {
  std::ostringstream out;
  out << "seed " << options_.seed << " (replay: TAVIX_PLAY_SEED=" << options_.seed << "), life " << lives;
  if (DataManager* dm = DataManager::instance())
    out << ", " << dm->Year << "/" << dm->Month << " day " << dm->Day << " age " << dm->Age;
  out << ", month " << monthsPlayed << ", scene " << (game_ ? Scene() : std::string("none"));
  out << "\nlast steps:";
  for (const auto& s : lastSteps_) out << "\n  " << s;
  if (game_ && !game_->transport().sent.empty()) {
    const auto& sent = game_->transport().sent;
    out << "\nlast requests:";
    for (std::size_t i = sent.size() > 10 ? sent.size() - 10 : 0; i < sent.size(); ++i) out << "\n  " << sent[i].path;
  }
  return out.str();
}

void Player::Fail(const std::string& what) {
  const std::string text = what + "\n" + Where();
  std::fprintf(stderr, "[play] FAILED: %s\n", text.c_str());
  throw PlayFailure(text);
}

void Player::CheckAfterStep() {
  if (!pendingSaveMismatch_.empty()) {
    std::string m = std::move(pendingSaveMismatch_);
    pendingSaveMismatch_.clear();
    Fail(m);
  }
  std::erase_if(expectedErrors_, [this](const auto& e) { return e.second < framesRun_; });
  if (!logErrors_.empty()) {
    std::vector<std::string> errors = std::move(logErrors_);
    logErrors_.clear();
    for (const auto& e : errors) {
      bool known = false;
      for (const auto& gap : kKnownGaps)
        if (e.find(gap.logPart) != std::string::npos) {
          Note(gap.gap);
          known = true;
        }
      if (!known && !ContainsAny(e, expectedErrors_)) Fail("an error in the log: " + e);
    }
  }
  // Every scene but the field (whose atlases are its own) has its sprite manager.
  if (const std::string scene = Scene();
      scene != "BootScene" && scene != "PlayOver" && scene != "battleScene" && !SpriteManager::instance())
    Fail("the scene " + scene + " has no sprite atlases");
  if (DataManager* dm = DataManager::instance()) {
    if (dm->Point < 0 || dm->Cash < 0)
      Fail("points " + std::to_string(dm->Point) + " or rubies " + std::to_string(dm->Cash) + " below zero");
    if (dm->Month != lastMonthSeen_) {
      lastMonthSeen_ = dm->Month;
    }
  }
  if (Buff_* buff = Look::First<Buff_>(); buff && buff->gameObject().activeInHierarchy() && !InPlannedAdventure())
    Fail("the buff screen is open outside a planned adventure period");
  if (world().app().quitRequested) Fail("the game quit");
  CheckNewLife();
}

// After the ending the game reloads into the new life: the calendar starts again, the names
// stay, the rubies stay, the points stay and gain the ending's reward (300 at least), nothing
// is worn; the play goes on for the new life's first months.
void Player::CheckNewLife() {
  if (endingSeen.empty() || lifeOver) return;
  DataManager* dm = DataManager::instance();
  if (lives == 1) {
    if (!kept_ && dm && Scene() == "endingScene") kept_ = Kept{dm->Cash, dm->Point};
    if (Scene() != "mainScene" || !dm || dm->MaxAbilityCount == 0 || IsBusy()) return;
    lives = 2;
    goal.newLifeStarted = true;
    newLifeFrom_ = monthsPlayed;
    Record("the new life begins");
    if (dm->Age != 10 || dm->Year != 1225 || dm->Month != 1)
      Fail("the new life starts at " + std::to_string(dm->Year) + "/" + std::to_string(dm->Month) + " age " +
           std::to_string(dm->Age) + ", not at the first month");
    if (dm->SisterName.empty() || dm->PlayerName.empty()) Fail("the new life lost the names");
    if (kept_ && (dm->Cash < kept_->rubies || dm->Point < kept_->points + 300))
      Fail("the new life has " + std::to_string(dm->Cash) + " rubies and " + std::to_string(dm->Point) +
           " points; the old one ended with " + std::to_string(kept_->rubies) + " and " + std::to_string(kept_->points) +
           ", and the ending pays 300 points at least");
    if (!dm->PlayerEquipment.empty()) Fail("the new life still wears the old life's items");
    return;
  }
  if (monthsPlayed >= newLifeFrom_ + goal.monthsOfNewLife && Scene() == "mainScene" && !IsBusy() &&
      game_->transport().InFlight() == 0)
    lifeOver = true;
}

void Player::InstallObserver() {
  game_->transport().observer = [this](const PlayTransport::Sent& sent, const pf::HttpResponse& response) {
    if (std::getenv("TAVIX_PLAY_TRACE")) std::fprintf(stderr, "step req %s -> %.160s\n", sent.path.c_str(), response.body.c_str());
    if (sent.fault) {
      ++faultsInjected;
      Record(std::string("fault: ") + FaultName(*sent.fault) + " on " + sent.path);
      // The game reports a failed request in its log and its dialog.
      ExpectLogError(sent.path.substr(sent.path.rfind('/') + 1));
    }
    if (sent.path == "/v1/player/SAVE_PLAYER_DATA") {
      lastSaveFailed_ = sent.fault && *sent.fault != FaultKind::Late;
      CheckMonthEndSave(sent, response);
    }
  };
}

// The answer of a month-end save: what the server keeps now equals what the client held.
void Player::CheckMonthEndSave(const PlayTransport::Sent& sent, const pf::HttpResponse& response) {
  if (sent.fault && *sent.fault != FaultKind::Late) return;  // it never reached the server
  auto envelope = nlohmann::json::parse(response.body, nullptr, false);
  if (response.status != 200 || envelope.is_discarded() || envelope.value("code", 0) != 200) {
    pendingSaveMismatch_ = "the month-end save was refused: " + response.body;
    return;
  }
  auto stored = device_->StoredState();
  if (!stored) {
    pendingSaveMismatch_ = "no stored state after the month-end save";
    return;
  }
  // What the client held when it saved (the game may be a few days further on by the answer).
  const nlohmann::json client = nlohmann::json::parse(sent.body, nullptr, false);
  if (!client.is_object()) {
    pendingSaveMismatch_ = "the month-end save's body is not a JSON object: " + sent.body;
    return;
  }
  std::string differences;
  for (const auto& [key, value] : client.items()) {
    if (key == "EQUIPMENT") continue;  // a constant the server does not keep
    if (!stored->contains(key)) continue;
    if ((*stored)[key] != value)
      differences += "\n  " + key + ": server " + (*stored)[key].dump() + ", client " + value.dump();
  }
  if (!differences.empty()) pendingSaveMismatch_ = "the server's copy differs from the client's:" + differences;
  ++savesChecked;
}

}  // namespace play
