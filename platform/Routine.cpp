#include "platform/Routine.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace pf {

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the frame loop goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    debuglog::Write(LogLevel::Error, std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    debuglog::Write(LogLevel::Error, "routine ended by an unknown exception");
  }
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  RoutineState* state = h.promise().state;
  Scheduler& scheduler = *state->scheduler;
  state->wait = std::move(wait);
  state->wait.frame = scheduler.frame_;
  if (state->wait.kind == RoutineWait::Kind::Seconds) {
    std::int64_t base = state->wait.realtime ? scheduler.real_ : scheduler.now_;
    state->wait.resumeAtMicros += base;
  }
}

bool Routine::NestedAwaiter::await_suspend(Routine::Handle parent) {
  RoutineState* parentState = parent.promise().state;
  Scheduler& scheduler = *parentState->scheduler;
  auto childState = scheduler.Adopt(child.Release(), parentState->owner, parentState->ownerObject,
                                    parentState->hasOwner, parentState->stopWhen);
  childState->parent = parentState;
  parentState->child = childState;
  parentState->wait = RoutineWait{};
  parentState->wait.kind = RoutineWait::Kind::Child;
  // The child runs at once, still inside the parent's step.
  scheduler.Resume(*childState);
  if (childState->done || childState->stopRequested) {
    bool stopped = childState->stopRequested && !childState->done;
    parentState->child.reset();
    parentState->wait = {};
    if (stopped) {
      parentState->stopRequested = true;
      return true;  // suspend; the scheduler destroys the parent after this step
    }
    return false;
  }
  return true;
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->done && !s->stopRequested && s->handle;
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) s->scheduler->Stop(*s);
}

std::shared_ptr<RoutineState> Scheduler::Adopt(Routine::Handle h, Ref<Object> owner, GameObject* ownerObject,
                                               bool hasOwner, StopWhen when) {
  auto state = std::make_shared<RoutineState>();
  state->scheduler = this;
  state->handle = h;
  state->owner = owner;
  state->ownerObject = ownerObject;
  state->hasOwner = hasOwner;
  state->stopWhen = when;
  h.promise().state = state.get();
  return state;
}

RoutineHandle Scheduler::Run(Routine routine) {
  if (!routine) return {};
  auto state = Adopt(routine.Release(), {}, nullptr, false, StopWhen::Never);
  states_.push_back(state);
  Resume(*state);
  return RoutineHandle(state);
}

RoutineHandle Scheduler::Run(Routine routine, Ref<Object> owner, GameObject* ownerObject, StopWhen when) {
  if (!routine) return {};
  if (!owner) return {};
  auto state = Adopt(routine.Release(), owner, ownerObject, true, when);
  states_.push_back(state);
  Resume(*state);
  return RoutineHandle(state);
}

void Scheduler::Resume(RoutineState& state) {
  if (state.done || !state.handle) return;
  RoutineState* self = &state;
  state.running = true;
  runningStack_.push_back(self);
  state.wait = {};
  state.handle.resume();
  runningStack_.pop_back();
  state.running = false;
  if (state.handle.done()) {
    state.done = true;
    state.handle.destroy();
    state.handle = {};
  }
  if (state.stopRequested && !state.done) Kill(state);
}

bool Scheduler::OwnerGone(RoutineState& state) const {
  if (!state.hasOwner) return false;
  if (!state.owner) return true;
  // An owner marked for destruction keeps its routines until the end-of-frame flush.
  return state.stopWhen == StopWhen::HiddenOrDestroyed && state.ownerObject && !state.ownerObject->activeInHierarchy();
}

bool Scheduler::Ready(RoutineState& state, std::int64_t now, std::int64_t real, std::int64_t frame) const {
  const RoutineWait& w = state.wait;
  switch (w.kind) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::NextFrame:
      return frame > w.frame;
    case RoutineWait::Kind::EndOfFrame:
      return false;
    case RoutineWait::Kind::Seconds:
      return frame > w.frame && (w.realtime ? real : now) >= w.resumeAtMicros;
    case RoutineWait::Kind::Until:
      return frame > w.frame && (!w.until || w.until());
    case RoutineWait::Kind::Child:
      return false;
  }
  return false;
}

void Scheduler::Tick(std::int64_t nowMicros, std::int64_t realMicros, std::int64_t frame) {
  now_ = nowMicros;
  real_ = realMicros;
  frame_ = frame;
  ResumeReady([&](RoutineState& s) { return Ready(s, nowMicros, realMicros, frame); });
}

void Scheduler::TickEndOfFrame(std::int64_t frame) {
  frame_ = frame;
  // Most frames nothing waits for their end: the pass (whose only other work, stopping the
  // routines of gone owners, the next frame's pass does before anything resumes) is skipped.
  if (std::ranges::none_of(states_, [](const std::shared_ptr<RoutineState>& top) {
        const RoutineState* s = top.get();
        while (s->child) s = s->child.get();
        return s->wait.kind == RoutineWait::Kind::EndOfFrame;
      }))
    return;
  ResumeReady([](RoutineState& s) { return s.wait.kind == RoutineWait::Kind::EndOfFrame; });
}

template <class IsReady>
void Scheduler::ResumeReady(const IsReady& ready) {
  // Walked by plain pointer: the routines it holds stay in `states_` until the outermost pass
  // compacts, and a StopAll meanwhile parks them in `retired_`. Routines started during the
  // pass wait for the next one.
  std::vector<RoutineState*> snapshot = std::move(passList_);
  snapshot.clear();
  for (const auto& top : states_) snapshot.push_back(top.get());
  ++passDepth_;
  for (RoutineState* top : snapshot) {
    // The innermost running child is the one that waits; its parents wait on it.
    RoutineState* s = top;
    while (s->child) s = s->child.get();
    if (top->done || top->stopRequested) continue;
    if (OwnerGone(*top)) {
      Kill(*top);
      continue;
    }
    if (!s->handle || !ready(*s)) continue;
    Resume(*s);
    // A child that ended hands control back to its parent in the same frame.
    while (s->done && s->parent) {
      RoutineState* parent = s->parent;
      parent->child.reset();
      s = parent;
      if (s->stopRequested) break;
      Resume(*s);
    }
  }
  --passDepth_;
  if (passDepth_ == 0) {
    Compact();
    retired_.clear();  // after the compaction, as the routines' last owners go
  }
  snapshot.clear();
  passList_ = std::move(snapshot);
}

void Scheduler::Kill(RoutineState& state) {
  state.stopRequested = true;
  // A frame that is executing right now is destroyed once it has suspended (Resume does it).
  for (RoutineState* s = &state; s; s = s->child.get())
    if (s->running) return;
  if (state.child) {
    Kill(*state.child);
    state.child.reset();
  }
  if (state.handle) {
    auto h = std::exchange(state.handle, {});
    h.destroy();
  }
}

void Scheduler::StopAll() {
  auto all = std::exchange(states_, {});
  for (auto& top : all)
    if (!top->done) Kill(*top);
  // A pass still walking them lets them go when it ends.
  if (passDepth_ > 0) retired_.insert(retired_.end(), all.begin(), all.end());
}

void Scheduler::Stop(RoutineState& state) {
  // Stopping a nested routine stops the whole chain it belongs to.
  RoutineState* top = &state;
  while (top->parent) top = top->parent;
  Kill(*top);
}

void Scheduler::OnHidden(const GameObject& object) {
  for (auto& top : states_) {
    if (top->done || top->stopRequested || !top->hasOwner || top->stopWhen != StopWhen::HiddenOrDestroyed) continue;
    if (!top->owner) {
      Kill(*top);
      continue;
    }
    for (const GameObject* o = top->ownerObject; o; o = o->parent()) {
      if (o == &object) {
        Kill(*top);
        break;
      }
    }
  }
}

void Scheduler::OnDestroyed(const Object& owner) {
  for (auto& top : states_) {
    if (top->done || !top->hasOwner || top->stopWhen == StopWhen::Never) continue;
    if (top->owner.Get() == &owner || static_cast<const Object*>(top->ownerObject) == &owner) Kill(*top);
  }
}

void Scheduler::Compact() {
  if (!runningStack_.empty()) return;
  std::erase_if(states_,
                [](const std::shared_ptr<RoutineState>& s) { return s->done || (s->stopRequested && !s->handle); });
}

// ---- Chain ----------------------------------------------------------------------------------

Chain::Chain(Component& owner) : owner_(owner) {}

Chain& Chain::Then(std::function<void()> action) {
  steps_.push_back(Step{std::move(action), {}, {}, 0});
  return *this;
}

Chain& Chain::Then(std::function<Routine()> routine) {
  steps_.push_back(Step{{}, std::move(routine), {}, 0});
  return *this;
}

Chain& Chain::Repeat(int times, std::function<double()> actionReturningWait) {
  steps_.push_back(Step{{}, {}, std::move(actionReturningWait), times});
  return *this;
}

Routine Chain::RunSteps(std::vector<Step> steps) {
  for (auto& step : steps) {
    if (step.action) {
      step.action();
    } else if (step.routine) {
      Routine nested = step.routine();
      co_await std::move(nested);
    } else if (step.repeated) {
      for (int i = 0; i < step.times; ++i) {
        double wait = step.repeated();
        co_await WaitForSecondsRealtime(wait);
      }
    }
  }
}

RoutineHandle Chain::Run() { return owner_.StartCoroutine(RunSteps(std::move(steps_))); }

}  // namespace pf
