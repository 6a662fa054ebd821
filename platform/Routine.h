#pragma once
// Resumable step routines on C++20 coroutines, driven by the frame loop.
//
//   pf::Routine Popup::HideLater(double seconds) {
//     co_await pf::WaitForSecondsRealtime(seconds);
//     gameObject().SetActive(false);
//   }
//   StartCoroutine(HideLater(2));
//
// A routine does nothing until started; StartCoroutine runs it at once up to its first wait.
// Stopping a routine destroys its frame: its locals are destructed and nothing after the wait
// runs. Write routines as member or free functions, never as capturing lambdas (the captures
// would die before the frame). A routine awaits a pf::Task and takes its value
// (`ServerCommonRsp rsp = co_await server.SendAwaited(request);`); see platform/Task.h.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Ref.h"

namespace pf {

class GameObject;
class Component;
class Scheduler;
struct RoutineState;
template <class T>
class Task;

enum class StopWhen {
  HiddenOrDestroyed,  // the owner's object is hidden or destroyed (a component's routines)
  Destroyed,          // only when the owner is destroyed
  Never,              // only an explicit stop
};

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
  double seconds = 0;
  bool realtime = false;
};
struct WaitUntil {
  std::function<bool()> done;
};

inline NextFrame WaitNextFrame() { return {}; }
inline EndOfFrame WaitForEndOfFrame() { return {}; }
// Game time; a wait of 0 resumes in the next frame.
inline WaitSeconds WaitForSeconds(double s) { return {s, false}; }
// Real time, unaffected by the time scale.
inline WaitSeconds WaitForSecondsRealtime(double s) { return {s, true}; }
// The condition is tested once per frame, from the next frame on.
inline WaitUntil WaitUntilTrue(std::function<bool()> done) { return {std::move(done)}; }

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await on a nested routine runs it with the same owner and resumes when it ends.
  struct NestedAwaiter;
  NestedAwaiter operator co_await() &&;

 private:
  Handle handle_;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, EndOfFrame, Seconds, Until, Child } kind = Kind::None;
  std::int64_t resumeAtMicros = 0;
  bool realtime = false;
  std::int64_t frame = 0;  // the frame in which the wait began
  std::function<bool()> until;
};

struct RoutineState {
  Scheduler* scheduler = nullptr;
  Routine::Handle handle;
  Ref<Object> owner;
  GameObject* ownerObject = nullptr;  // valid while owner is
  bool hasOwner = false;
  StopWhen stopWhen = StopWhen::Never;
  RoutineWait wait;
  std::shared_ptr<RoutineState> child;
  RoutineState* parent = nullptr;
  bool done = false;
  bool stopRequested = false;
  bool running = false;
};

struct Routine::promise_type {
  RoutineState* state = nullptr;
  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  template <class A>
  decltype(auto) await_transform(A&& a);
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

struct Routine::NestedAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child; }
  bool await_suspend(Routine::Handle parent);  // false: the child already ended, go on
  void await_resume() const noexcept {}
};

inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

// Anything with a `bool IsDone() const` can be awaited in a routine (tweens, scene loads):
// it is tested once per frame.
template <class T>
concept PolledAwaitable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

namespace detail {
template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

// `T v = co_await task;` in a routine. The task is polled once a frame like any other wait and
// never holds the routine: a routine stopped meanwhile is simply not resumed, and the task runs
// to its end on its own. A finished task gives its value at once; a failed one throws here.
template <class TaskType>
struct TaskAwaiter {
  TaskType task;
  bool await_ready() const noexcept { return task.IsDone(); }
  void await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.until = [polled = task] { return polled.IsDone(); };
    WaitAwaiter{std::move(w)}.await_suspend(h);
  }
  decltype(auto) await_resume() { return task.await_resume(); }
};
}  // namespace detail

template <class A>
decltype(auto) Routine::promise_type::await_transform(A&& a) {
  using T = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<T, NextFrame>) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    return detail::WaitAwaiter{std::move(w)};
  } else if constexpr (std::is_same_v<T, EndOfFrame>) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    return detail::WaitAwaiter{std::move(w)};
  } else if constexpr (std::is_same_v<T, WaitSeconds>) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.realtime = a.realtime;
    w.resumeAtMicros = static_cast<std::int64_t>(a.seconds * 1e6 + 0.5);  // length for now
    return detail::WaitAwaiter{std::move(w)};
  } else if constexpr (std::is_same_v<T, WaitUntil>) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.until = std::move(a.done);
    return detail::WaitAwaiter{std::move(w)};
  } else if constexpr (std::is_same_v<T, Routine>) {
    return std::move(a).operator co_await();
  } else if constexpr (detail::IsTask<T>::value) {
    return detail::TaskAwaiter<T>{T(a)};
  } else if constexpr (PolledAwaitable<T>) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.until = [awaited = T(a)] { return awaited.IsDone(); };
    return detail::WaitAwaiter{std::move(w)};
  } else {
    static_assert(sizeof(T) == 0, "this cannot be awaited in a routine");
  }
}

// Refers to a started routine; empty once it has ended or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const;
  void Stop();
  // Also awaitable: IsDone() is true once the routine has ended.
  bool IsDone() const { return !running(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

// Runs and resumes every routine. Routines without a component owner are started here directly.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler() { StopAll(); }
  // No owner: runs until it ends or is stopped.
  RoutineHandle Run(Routine routine);
  // Stops with `owner` by the given rule.
  RoutineHandle Run(Routine routine, Ref<Object> owner, GameObject* ownerObject, StopWhen when);

  // Frame phases.
  void Tick(std::int64_t nowMicros, std::int64_t realMicros, std::int64_t frame);
  void TickEndOfFrame(std::int64_t frame);

  // The object went inactive: stop its routines (and those below it) that stop when hidden.
  void OnHidden(const GameObject& object);
  // A component or object is being destroyed: stop everything it owns.
  void OnDestroyed(const Object& owner);
  void Stop(RoutineState& state);
  // Destroys every routine still waiting (the engine's teardown), so no frame outlives it.
  void StopAll();
  std::size_t Count() const { return states_.size(); }

 private:
  friend struct Routine::NestedAwaiter;
  friend struct detail::WaitAwaiter;
  std::shared_ptr<RoutineState> Adopt(Routine::Handle h, Ref<Object> owner, GameObject* ownerObject, bool hasOwner,
                                      StopWhen when);
  void Resume(RoutineState& state);
  template <class IsReady>
  void ResumeReady(const IsReady& ready);
  bool Ready(RoutineState& state, std::int64_t now, std::int64_t real, std::int64_t frame) const;
  bool OwnerGone(RoutineState& state) const;
  void Kill(RoutineState& state);
  void Compact();

  std::vector<std::shared_ptr<RoutineState>> states_;  // top-level routines, in start order
  // The list a pass walks, kept between passes so a frame allocates none (a nested pass, should
  // a routine cause one, takes its own).
  std::vector<RoutineState*> passList_;
  int passDepth_ = 0;
  std::vector<std::shared_ptr<RoutineState>> retired_;  // stopped by StopAll during a pass
  std::vector<RoutineState*> runningStack_;
  std::int64_t now_ = 0, real_ = 0, frame_ = 0;
};

// Runs steps one after another on an owner: actions, routines, and an action repeated a number
// of times with the real-time wait it returns. Stops when the owner is hidden or destroyed.
class Chain {
 public:
  explicit Chain(Component& owner);
  Chain& Then(std::function<void()> action);
  Chain& Then(std::function<Routine()> routine);
  Chain& Repeat(int times, std::function<double()> actionReturningWait);
  RoutineHandle Run();

 private:
  struct Step {
    std::function<void()> action;
    std::function<Routine()> routine;
    std::function<double()> repeated;
    int times = 0;
  };
  static Routine RunSteps(std::vector<Step> steps);
  Component& owner_;
  std::vector<Step> steps_;
};

}  // namespace pf
