#include "platform/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <stdexcept>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace pf {
namespace {
// Read by worker threads too (a task hopping back asks for the engine there).
std::atomic<Engine*> g_current{nullptr};
}  // namespace

Engine::Engine(Backend& backend, Services services, std::uint64_t seed)
    : backend_(backend), services_(services), random_(seed) {
  previous_ = g_current.load();
  g_current = this;
}

Engine::~Engine() {
  SetWorkerThreads(0);
  // Tear the world down while this engine is still current, so hooks can reach it.
  Engine* saved = g_current.load();
  g_current = this;
  for (Scene* s : scenes_.SearchOrder())
    for (GameObject* root : s->CopyRoots()) root->Destroy();
  FlushPendingDestroys();
  // Routines without an owner would otherwise keep their frames (and what those hold).
  scheduler_.StopAll();
  // Tasks still waiting can no longer be resumed: their hops and replies come through this
  // engine's main queue, which is never drained again.
  taskFrames_->DestroyAll();
  g_current = saved == this ? previous_ : saved;
}

Engine& Engine::Current() {
  Engine* engine = g_current.load();
  if (!engine) throw std::logic_error("no engine is running");
  return *engine;
}

bool Engine::HasCurrent() { return g_current.load() != nullptr; }

InviteLinks& Engine::inviteLinks() {
  if (services_.inviteLinks) return *services_.inviteLinks;
  if (!desktopLinks_)
    desktopLinks_ = std::make_unique<DesktopInviteLinks>([this](const std::string& text) {
      if (services_.app) services_.app->SetClipboard(text);
    });
  return *desktopLinks_;
}

bool Engine::quitting() const { return (services_.app && services_.app->QuitRequested()) || backend_.CloseRequested(); }

void Engine::Register(Component& c) {
  components_.push_back(&c);
  c.serial_ = ++serials_;
}

void Engine::NoteEnabled(Component& c) {
  if (!c.startCalled_) startable_.push_back(&c);
}

void Engine::QueueDestroy(GameObject& o) { destroyQueue_.push_back(Ref<GameObject>(&o)); }

void Engine::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  auto deferred = std::move(deferred_);
  deferred_.clear();
  for (auto& ref : deferred) {
    Component* c = ref.Get();
    if (!c || c->destroyed_ || !c->gameObject().activeInHierarchy()) continue;
    if (!c->awakeCalled_) {
      c->awakeCalled_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) c->Enable();
  }
}

ConstructionScope::ConstructionScope(Engine& engine)
    : engine_(engine), deferredBefore_(engine.deferred_.size()), uncaughtBefore_(std::uncaught_exceptions()) {
  engine_.BeginConstruction();
}

ConstructionScope::~ConstructionScope() noexcept(false) {
  if (std::uncaught_exceptions() > uncaughtBefore_) {
    // Unwinding out of a build: what it made must not come alive half wired.
    --engine_.constructionDepth_;
    if (engine_.deferred_.size() > deferredBefore_)
      engine_.deferred_.erase(engine_.deferred_.begin() + static_cast<std::ptrdiff_t>(deferredBefore_),
                              engine_.deferred_.end());
    return;
  }
  engine_.EndConstruction();
}

void Engine::FlushPendingDestroys() {
  // Hooks may destroy more objects; keep going until nothing is left (bounded).
  bool erased = false;
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<GameObject*> roots;
    for (auto& ref : queue) {
      GameObject* o = ref.Get();
      if (!o) continue;
      bool underQueued = false;
      for (GameObject* p = o->parent(); p && !underQueued; p = p->parent())
        underQueued = std::any_of(queue.begin(), queue.end(), [&](auto& q) { return q.Get() == p; });
      if (!underQueued && std::find(roots.begin(), roots.end(), o) == roots.end()) roots.push_back(o);
    }
    for (GameObject* o : roots) o->Teardown();
    for (GameObject* o : roots) o->MarkDead();
    // Forget the components before their memory goes.
    for (auto* list : {&components_, &startable_, &updaters_, &lateUpdaters_, &fixedUpdaters_})
      for (Component*& c : *list)
        if (c && !c->alive()) {
          c = nullptr;
          erased = true;
        }
    for (GameObject* o : roots) auto freed = o->Detach();
  }
  if (erased)
    for (auto* list : {&components_, &startable_, &updaters_, &lateUpdaters_, &fixedUpdaters_}) std::erase(*list, nullptr);
}

void Engine::RunStarts() {
  // Only what was enabled since can have become startable: most frames there is none, however
  // many hidden screens wait unstarted.
  if (startable_.empty()) return;
  // In the order they were registered; those registered from here on wait for the next frame.
  const std::uint64_t limit = serials_;
  auto& batch = startBatch_;
  // From `from` on: in registration order, each once.
  const auto order = [&batch](std::size_t from) {
    const auto begin = batch.begin() + static_cast<std::ptrdiff_t>(from);
    std::sort(begin, batch.end(), [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
    batch.erase(std::unique(begin, batch.end()), batch.end());
  };
  batch.swap(startable_);
  std::erase(batch, nullptr);
  order(0);
  for (std::size_t i = 0; i < batch.size(); ++i) {
    Component* c = batch[i];
    if (c->startCalled_) continue;
    if (c->serial_ > limit || c->destroyed_ || !c->awakeCalled_ || !c->isActiveAndEnabled()) {
      if (c->enabledCalled_ && !c->destroyed_) startable_.push_back(c);  // may start later
      continue;
    }
    c->startCalled_ = true;
    // Updated from this frame on, in the order they started.
    updaters_.push_back(c);
    lateUpdaters_.push_back(c);
    fixedUpdaters_.push_back(c);
    c->Start();
    // What that Start enabled further on in the order starts in this pass too; what comes
    // before it waits for the next.
    const std::uint64_t at = c->serial_;
    auto later = std::stable_partition(startable_.begin(), startable_.end(), [&](const Component* e) {
      return e->serial_ <= at || e->serial_ > limit || e->startCalled_;
    });
    if (later != startable_.end()) {
      batch.insert(batch.end(), later, startable_.end());
      startable_.erase(later, startable_.end());
      order(i + 1);
    }
  }
  batch.clear();
}

ui::DrawOrderMemo& Engine::drawOrderMemo() {
  if (!drawOrderMemo_) drawOrderMemo_ = std::make_unique<ui::DrawOrderMemo>();
  return *drawOrderMemo_;
}

void Engine::DispatchPointer() { pointer_.Dispatch(input_); }

void Engine::Post(std::function<void()> fn) { mainQueue_.Post(std::move(fn)); }

void Engine::RunOnWorker(std::function<void()> fn) {
  {
    std::lock_guard lock(workMutex_);
    if (!workers_.empty()) {
      work_.push_back(std::move(fn));
      workCv_.notify_one();
      return;
    }
  }
  inlineWork_.Post(std::move(fn));
}

void Engine::SetWorkerThreads(int count) {
  {
    std::lock_guard lock(workMutex_);
    stopping_ = true;
  }
  workCv_.notify_all();
  for (auto& t : workers_) t.join();
  workers_.clear();
  stopping_ = false;
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

void Engine::WorkerLoop() {
  for (;;) {
    std::function<void()> fn;
    {
      std::unique_lock lock(workMutex_);
      workCv_.wait(lock, [&] { return stopping_ || !work_.empty(); });
      if (work_.empty()) return;
      fn = std::move(work_.front());
      work_.pop_front();
    }
    fn();
  }
}

void Engine::DrainMainQueue() {
  // Work posted while draining runs in the next frame.
  inlineWork_.Drain();
  mainQueue_.Drain();
}

void Engine::Step(std::int64_t dtMicros) {
  Engine* saved = g_current.load();
  g_current = this;
  if (!booted_) {
    booted_ = true;
    for (auto& hook : bootHooks_) hook();
  }
  // 1. clock
  time_.frameCount += 1;
  time_.timeMicros += dtMicros;
  time_.realMicros += dtMicros;
  time_.deltaTime = time_.unscaledDeltaTime = static_cast<double>(dtMicros) / 1e6;
  time_.time = static_cast<double>(time_.timeMicros) / 1e6;
  time_.realtimeSinceStartup = static_cast<double>(time_.realMicros) / 1e6;
  // 2. input
  backend_.PollInput(input_);
  input_.BeginFrame();
  moveInput_.Update(input_);
  // 3. main queue
  DrainMainQueue();
  // 5. starts
  RunStarts();
  // 6. UI events
  DispatchPointer();
  // One update phase over `list`; those found to have no such phase leave the list after it.
  auto RunPhase = [](std::vector<Component*>& list, bool Component::*none, auto run) {
    const std::size_t n = list.size();
    bool dropped = false;
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
      Component* c = list[i];
      if (!c) continue;
      run(*c);
      dropped = dropped || c->*none;
    }
    if (dropped) std::erase_if(list, [none](Component* c) { return c && c->*none; });
  };
  // 6b. fixed steps; a long stall runs a few, not all, so a slow frame cannot snowball.
  fixedAccumulatorMicros_ = std::min<std::int64_t>(fixedAccumulatorMicros_ + dtMicros, 5 * PhysicsWorld2D::kStepMicros);
  while (fixedAccumulatorMicros_ >= PhysicsWorld2D::kStepMicros) {
    fixedAccumulatorMicros_ -= PhysicsWorld2D::kStepMicros;
    RunPhase(fixedUpdaters_, &Component::noFixedUpdate_, [](Component& c) {
      if (c.startCalled_ && !c.destroyed_ && c.isActiveAndEnabled()) c.FixedUpdate();
    });
    physics2d_.Step();
  }
  // 7. update
  RunPhase(updaters_, &Component::noUpdate_, [](Component& c) {
    if (c.startCalled_ && !c.destroyed_ && c.isActiveAndEnabled()) c.Update();
  });
  // 8. observers
  observers_.Tick();
  // 9. routines
  scheduler_.Tick(time_.timeMicros, time_.realMicros, time_.frameCount);
  // 10. tweens
  tweens_.Tick(time_.deltaTime, time_.unscaledDeltaTime);
  // 12. late update
  RunPhase(lateUpdaters_, &Component::noLateUpdate_, [](Component& c) {
    if (c.startCalled_ && !c.destroyed_ && c.isActiveAndEnabled()) c.LateUpdate();
  });
  // 13. render
  Camera::PreCullAll();
  backend_.Render(*this);
  // 14. end of frame
  scheduler_.TickEndOfFrame(time_.frameCount);
  // 15. destroy flush
  FlushPendingDestroys();
  // 16. scene operations
  scenes_.ApplyPending();
  g_current = saved;
}

void Engine::Run(int maxFrames) {
  using clock = std::chrono::steady_clock;
  const auto frame = std::chrono::microseconds(16'667);
  auto last = clock::now();
  for (int i = 0; maxFrames < 0 || i < maxFrames; ++i) {
    if (quitting()) break;
    auto now = clock::now();
    auto dt = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
    last = now;
    Step(std::clamp<std::int64_t>(dt, 1, 100'000));
    auto next = now + frame;
    if (clock::now() < next) std::this_thread::sleep_until(next);
  }
}

ObserverManager& Observers() { return Engine::Current().observers(); }

}  // namespace pf
