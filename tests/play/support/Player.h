#pragma once
// The scripted player and its step library. The player plays as a person does: it looks at what
// the screen shows, taps buttons through the hit test (by object name or by label), presses the
// back key and types names; it never calls a manager to move the game on. Its choices come from
// one seeded random source, so a seed replays a life exactly.
//
// The game's screens are known to step modules (Modules.h): each recognises its own screen and
// takes one step there. A subsystem that lands adds its module to the list; the player's loop
// and its checks stay as they are.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "play/support/PlayWorld.h"

class DataManager;
class CommonPopupScript;

namespace play {

// A broken rule of the play; its text carries the seed, the month and the last ten steps.
struct PlayFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Player;
class Shots;

// One screen (or one kind of moment) of the game the player knows how to deal with.
class StepModule {
 public:
  virtual ~StepModule() = default;
  virtual std::string_view Name() const = 0;
  // When the screen is this module's: takes one step (a tap, a key, typing) and says so.
  virtual bool Step(Player& player) = 0;
  // Whether its last step only held the stick (a walk, standing on the field), or it waits on
  // its own screen (a fight's effect): while the tree stays as it left it, no other module has
  // anything new to see, and only the watch and this module are asked. A screen that opens
  // changes the tree.
  virtual bool Holding() const { return false; }
};

struct LifeGoal {
  // The life ends at its ending; the play goes on into the new life for this many months.
  int monthsOfNewLife = 1;
  // Whether a new life could be started (the ending scene offered it).
  bool newLifeStarted = false;
};

struct PlayOptions {
  std::uint64_t seed = 1;
  bool faults = false;          // injects request faults on a seeded schedule
  bool restart = true;          // closes and starts the game again at a seeded month
  int frameCap = 4'000'000;     // frames for the whole play, against a run that never ends
  bool quiet = false;           // no progress lines
  // Stops once the development build's own places are played: a festival to its champion and
  // the safe box.
  bool untilDevelopmentPlaces = false;
  std::string shots;            // a folder: pictures of each moment met (see Shots.h)
  // The local server's sample player near the illness ending (localserver/README.md): while
  // the game is closed for its restart (in its second year), the sister's stress on the server
  // is set to 295 and she works the month, so its end brings the illness ending.
  bool nearIllness = false;
};

class Player {
 public:
  explicit Player(PlayOptions options);
  ~Player();

  // ---- the life ----
  // Boot to the first month of the new life (or as far as the game goes).
  void PlayLife();

  // ---- steps: everything the player does goes through these ----
  // Taps an active button of that object name (the topmost one drawn).
  bool TapName(std::string_view name);
  // Taps an active button whose label reads `text`.
  bool TapText(std::string_view text);
  // Taps this button through the hit test.
  bool Tap(pf::GameObject& button, std::string_view what);
  // Presses the phone's back key.
  void Back();
  // Types into an input field (tap, clear, type, Enter).
  bool Type(pf::GameObject& field, const std::string& text);
  // Frames until no request is in flight and the busy flag is clear, or something waits for
  // the player; a failure when that takes more than `maxFrames`.
  void WaitIdle(int maxFrames = 1200);
  void Frames(int n);

  // ---- what the screen shows ----
  pf::testing::HeadlessWorld& world() { return game_->world(); }
  PlayWorld& game() { return *game_; }
  Device& device() { return *device_; }
  std::string Scene();
  // The common dialog on top, if any.
  CommonPopupScript* TopDialog();
  // Active objects of that name anywhere (top-most last).
  std::vector<pf::GameObject*> Active(std::string_view name);
  pf::GameObject* FirstActive(std::string_view name);
  // A button a tap would press now, if nothing covers it (active, interactable).
  bool Tappable(pf::GameObject& button);
  // Tappable, and a tap at its middle would reach it: on the screen, nothing drawn over it.
  bool Reachable(pf::GameObject& button);
  static bool IsBusy();

  // ---- choices ----
  int Random(int n);  // 0 .. n-1
  bool Chance(double p);
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Random(static_cast<int>(items.size())))];
  }

  // ---- the journal and the checks ----
  void Record(std::string step);
  // With pictures on (PlayOptions::shots), draws the screen as this moment the first time.
  void Shoot(std::string_view moment);
  [[noreturn]] void Fail(const std::string& what);
  void Note(const std::string& gap);  // a gap of the game today, reported once
  const std::vector<std::string>& Notes() const { return notes_; }
  std::uint64_t Seed() const { return options_.seed; }
  const PlayOptions& Options() const { return options_; }
  // The seeded restart of the game is behind (or none is planned).
  bool RestartBehind() const { return !options_.restart || restarted_; }
  // The log errors a step expects (a failed request shows its dialog and logs); cleared after
  // each step.
  // Frames run so far (a tap, a key and the back key each run one).
  int framesRun() const { return framesRun_; }
  // Errors the play expects in the log (a failed request logs), for the next `frames` frames.
  void ExpectLogError(std::string part, int frames = 3000) { expectedErrors_.push_back({std::move(part), framesRun_ + frames}); }

  // Months played, counted at each month end (the plan's start).
  int monthsPlayed = 0;
  int lives = 1;
  int faultsInjected = 0;
  int savesChecked = 0;    // month-end saves compared with the server's copy
  int detours = 0;         // screens opened from the menu and closed again
  int adventures = 0;      // fields entered
  int battles = 0;         // fights begun from the battle screen's encounter dialog
  int bosses = 0, bossesBeaten = 0;  // boss fights met, and won
  int timeUps = 0;         // adventures whose days ran out on the field
  // The last life that met a boss, that a boss beat, and whose days ran out on the field.
  int bossLife = 0, bossWonLife = 0, timeUpLife = 0;
  // What was done at the town's places: laboratory combinations, fortune-teller payments and
  // roulette spins sent.
  int combinations = 0, predictions = 0, spins = 0;
  // Festivals entered (development build) and the sister's opening attacks chosen in them.
  int festivals = 0, festivalsFinished = 0, duelChoices = 0;
  int packagesBought = 0;  // packages paid through the desktop's store
  int safeBoxVisits = 0;   // the development build's safe box opened in the town
  int capturesShared = 0;  // the book's pictures shared as a capture of the screen
  bool careful = false;    // rests when the sister is worn, works when money is short
  LifeGoal goal;
  std::string endingSeen;  // the ending scene's title, once reached
  bool lifeOver = false;   // the new life's months are played (or the game has no new life)

  // Test hooks of the modules: called at each month start in the home scene.
  std::vector<std::function<void(Player&)>> onMonthStart;

 private:
  void StartGame();
  bool MonthSaved();
  void RestartGame();
  void Step();
  void CheckAfterStep();
  void CheckMonthEndSave(const PlayTransport::Sent& sent, const pf::HttpResponse& response);
  void InstallObserver();
  void RaiseStressOnTheServer();
  void CheckNewLife();
  void ScheduleFaults();
  std::string Where();

  PlayOptions options_;
  std::mt19937_64 rng_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<PlayWorld> game_;
  std::unique_ptr<Shots> shots_;
  std::vector<std::unique_ptr<StepModule>> modules_;
  // The module holding (see StepModule::Holding), and the tree as it left it.
  void Hold(StepModule& module);
  StepModule* holding_ = nullptr;
  const pf::Engine* heldIn_ = nullptr;
  std::uint64_t heldEpoch_ = 0;
  std::deque<std::string> lastSteps_;
  std::vector<std::string> notes_;
  std::vector<std::string> logErrors_;
  std::vector<std::pair<std::string, int>> expectedErrors_;
  std::optional<pf::debuglog::Sink> oldSink_;
  int framesRun_ = 0;
  int topDialogFrame_ = -1;
  pf::Ref<pf::GameObject> topDialog_;
  int idleWithoutStep_ = 0;
  std::optional<std::chrono::steady_clock::time_point> waitingSince_;
  int restartMonth_ = -1;
  bool restarted_ = false;
  bool lastSaveFailed_ = false;
  int newLifeFrom_ = 0;
  // What the old life ended with, as the ending scene found it.
  struct Kept {
    int rubies = 0, points = 0;
  };
  std::optional<Kept> kept_;
  std::string pendingSaveMismatch_;
  int lastMonthSeen_ = -1;
  friend class HomeModule;
};

}  // namespace play
