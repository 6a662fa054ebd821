#pragma once
// The frame loop and everything it drives. One Engine per run (or per test); Engine::Current()
// reaches it from game code, as engine statics do.
//
// One frame, in this order: clock; input; main-queue drain (worker and HTTP completions);
// pending Start calls; UI events (clicks); fixed steps (FixedUpdate, then the 2D world), as
// many as the elapsed time holds; Update; observers; routines; tweens; LateUpdate;
// render; end-of-frame routines; destroy flush; scene loads and unloads.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/InputDevice.h"
#include "platform/MainQueue.h"
#include "platform/Observe.h"
#include "platform/Physics2D.h"
#include "platform/PointerDriver.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Skeleton.h"
#include "platform/services/AdService.h"
#include "platform/services/ErrorReports.h"
#include "platform/services/OfferWallService.h"
#include "platform/TaskFrames.h"
#include "platform/services/InviteLinks.h"
#include "platform/services/ScreenCapture.h"
#include "platform/Tween.h"

namespace pf {

namespace ui {
struct DrawOrderMemo;
}

class PreferenceStore;
class HttpClient;
class Engine;

struct Time {
  // Seconds, derived from the integer microsecond clocks so long runs do not drift.
  double time = 0;  // game time
  double realtimeSinceStartup = 0;
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  float timeScale = 1;  // the game never changes it
  double fixedDeltaTime = PhysicsWorld2D::kStepSeconds;
  std::int64_t frameCount = 0;
  std::int64_t timeMicros = 0;
  std::int64_t realMicros = 0;
};

// Drawing, input and sound of one platform: headless for tests, a window for people.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void PollInput(Input& input) = 0;
  virtual void Render(Engine& engine) = 0;
  virtual AudioOutput& Audio() = 0;
  virtual bool CloseRequested() const { return false; }
};

class HeadlessBackend : public Backend {
 public:
  void PollInput(Input&) override {}
  void Render(Engine&) override { ++rendered; }
  AudioOutput& Audio() override { return audio; }
  RecordingAudioOutput audio;
  int rendered = 0;
};

struct Services {
  AppServices* app = nullptr;
  PreferenceStore* prefs = nullptr;
  Clock* clock = nullptr;
  HttpClient* http = nullptr;
  Analytics* analytics = nullptr;  // none: the engine records the events itself
  AdService* ads = nullptr;              // none: the desktop's stand-in
  OfferWallService* offerWall = nullptr;  // none: the desktop's stand-in
  InviteLinks* inviteLinks = nullptr;  // none: the desktop's stand-in, sharing to the clipboard
  ScreenCapture* capture = nullptr;    // none: the engine records the captures asked for
};

class Engine {
 public:
  Engine(Backend& backend, Services services, std::uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One frame of `dtMicros` of game and real time.
  void Step(std::int64_t dtMicros);
  // Frames at 60 per second until the application quits or the back end closes.
  void Run(int maxFrames = -1);
  bool quitting() const;

  const Time& time() const { return time_; }
  SceneManager& scenes() { return scenes_; }
  Resources& resources() { return resources_; }
  Scheduler& scheduler() { return scheduler_; }
  // The unfinished tasks started while this engine was current (see platform/Task.h).
  const std::shared_ptr<detail::TaskFrames>& taskFrames() const { return taskFrames_; }
  TweenManager& tweens() { return tweens_; }
  ObserverManager& observers() { return observers_; }
  Input& input() { return input_; }
  PointerDriver& pointer() { return pointer_; }
  MoveInput& moveInput() { return moveInput_; }
  PhysicsWorld2D& physics2d() { return physics2d_; }
  SkeletonDataRegistry& skeletons() { return skeletons_; }
  Analytics& analytics() { return services_.analytics ? *services_.analytics : recordedAnalytics_; }
  AdService& ads() { return services_.ads ? *services_.ads : desktopAds_; }
  OfferWallService& offerWall() { return services_.offerWall ? *services_.offerWall : desktopOfferWall_; }
  InviteLinks& inviteLinks();
  ScreenCapture& capture() { return services_.capture ? *services_.capture : recordedCapture_; }
  // The game's error reports: set by whoever can deliver them, cleared by it before it goes.
  ErrorReports* errorReports() const { return errorReports_; }
  void SetErrorReports(ErrorReports* reports) { errorReports_ = reports; }
  Random& random() { return random_; }
  Backend& backend() { return backend_; }
  Services& services() { return services_; }
  AppServices& app() { return *services_.app; }
  Clock& clock() { return *services_.clock; }

  // How far (canvas units) a press may wander and still count as a tap.
  static constexpr float kDragThreshold = 10;

  // Thread-safe: runs `fn` on the main thread at the next main-queue drain.
  void Post(std::function<void()> fn);
  // Runs `fn` on a worker thread; with no worker threads (the default, and in tests) it runs
  // inline at the next drain, so loads stay deterministic.
  void RunOnWorker(std::function<void()> fn);
  void SetWorkerThreads(int count);

  // Called once, before the first frame (the run-at-load hook).
  void OnBoot(std::function<void()> fn) { bootHooks_.push_back(std::move(fn)); }

  // ---- used by the object tree ----
  void Register(Component& c);
  // OnEnable is about to run: the component may start at the next start pass.
  void NoteEnabled(Component& c);
  void QueueDestroy(GameObject& o);
  bool constructing() const { return constructionDepth_ > 0; }
  void Defer(Component& c) { deferred_.push_back(Ref<Component>(&c)); }
  // The UI's last draw order and what it was built from (ui::DrawOrder).
  ui::DrawOrderMemo& drawOrderMemo();
  // Destroys everything marked so far (the end-of-frame flush; scene loads call it early).
  void FlushPendingDestroys();

 private:
  friend class ConstructionScope;
  // Only through a ConstructionScope, so an exception never leaves the engine building.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();
  void RunStarts();
  void DispatchPointer();
  void DrainMainQueue();
  void WorkerLoop();

  Backend& backend_;
  Services services_;
  Time time_;
  SceneManager scenes_;
  Resources resources_;
  Scheduler scheduler_;
  std::shared_ptr<detail::TaskFrames> taskFrames_ = std::make_shared<detail::TaskFrames>();
  TweenManager tweens_;
  ObserverManager observers_;
  Input input_;
  MoveInput moveInput_;
  Random random_;
  PhysicsWorld2D physics2d_;

  std::vector<Component*> components_;  // awake order; null once destroyed
  // Enabled and not started yet (null once destroyed); the pass's own list.
  std::vector<Component*> startable_, startBatch_;
  std::uint64_t serials_ = 0;
  // Those with their own Update / LateUpdate (so far as known): the phases walk only these.
  std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_;
  std::int64_t fixedAccumulatorMicros_ = 0;
  std::vector<Ref<Component>> deferred_;
  std::vector<Ref<GameObject>> destroyQueue_;
  int constructionDepth_ = 0;
  std::vector<std::function<void()>> bootHooks_;
  bool booted_ = false;
  PointerDriver pointer_;
  SkeletonDataRegistry skeletons_;
  RecordingAnalytics recordedAnalytics_;
  DesktopAdService desktopAds_;
  DesktopOfferWallService desktopOfferWall_;
  RecordingScreenCapture recordedCapture_;
  ErrorReports* errorReports_ = nullptr;
  std::unique_ptr<ui::DrawOrderMemo> drawOrderMemo_;

  MainQueue mainQueue_;
  MainQueue inlineWork_;  // worker jobs while there are no worker threads

  std::mutex workMutex_;
  std::condition_variable workCv_;
  std::deque<std::function<void()>> work_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;

  Engine* previous_ = nullptr;
  // Last, so its link threads are joined before the rest goes.
  std::unique_ptr<DesktopInviteLinks> desktopLinks_;
};

// Builds a tree whose fields are wired before its hooks run: Awake and OnEnable of everything
// made inside the scope run when the outermost scope ends. A build that throws leaves the
// engine out of construction and the half-built tree's hooks never run.
//
//   pf::ConstructionScope scope;
//   auto& row = ItemRow::Build(content);   // the row's fields are wired here
//   // ~scope: the row's Awake and OnEnable
class ConstructionScope {
 public:
  ConstructionScope() : ConstructionScope(Engine::Current()) {}
  explicit ConstructionScope(Engine& engine);
  // Hooks that throw still reach the caller, as they would without the scope.
  ~ConstructionScope() noexcept(false);
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;

 private:
  Engine& engine_;
  std::size_t deferredBefore_;
  int uncaughtBefore_;
};

}  // namespace pf
