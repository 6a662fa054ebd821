/*
 * Moves values over time. The makers build a TweenState from closures that read a start value and
 * write the progress, then register it with the current engine's TweenManager, which owns it while
 * callers hold weak handles. Tick steps the running tweens: Seek turns the total elapsed time into
 * a loop and a progress, and Finish applies the end, marks the tween dead and calls back. A kill
 * just sets a flag, and the entry is swept at the end of a Tick. A Sequence takes tweens over from
 * the manager and seeks them itself, from one parent tween.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/Ui.h"

namespace pf {

// Input outside 0..1 is clamped, but the result may leave that range: at 0.5 InBack gives about
// -0.09 and OutBack about 1.09, so the values written can overshoot both ends.
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // The halves meet at 0.5: an input of 0.25 gives 0.125, and 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1) / 2;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.f);
    case Ease::OutExpo:
      // 2^-10 is not zero, so without the test the curve would end at about 0.999.
      return t >= 1 ? 1 : 1 - std::pow(2.f, -10 * t);
    case Ease::InBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return c3 * t * t * t - c1 * t * t;
    }
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    }
  }
  return t;
}

// ---- handle ----------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease e) {
  if (auto s = state_.lock()) s->ease = e;
  return *this;
}
Tween& Tween::SetDelay(double seconds) {
  if (auto s = state_.lock()) s->delay = std::max(0.0, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto s = state_.lock()) {
    // Zero would give Seek a last loop index of -1, so it counts as one run.
    s->loops = loops == 0 ? 1 : loops;
    s->loopType = type;
  }
  return *this;
}
Tween& Tween::SetRelative(bool on) {
  // Read once, when begin runs, so setting it after the tween has started changes nothing.
  if (auto s = state_.lock()) s->relative = on;
  return *this;
}
Tween& Tween::SetUpdate(bool realtime) {
  if (auto s = state_.lock()) s->realtime = realtime;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
  if (auto s = state_.lock()) s->onComplete = std::move(f);
  return *this;
}
void Tween::Kill(bool complete) {
  auto s = state_.lock();
  if (!s || s->killed) return;
  if (complete) {
    TweenManager::Finish(*s);
  } else {
    // The value stays where it is, and the state is left for the manager to sweep, so a kill may
    // be made from inside a callback.
    s->killed = true;
  }
}
bool Tween::IsActive() const {
  auto s = state_.lock();
  return s && !s->killed;
}
double Tween::Duration() const {
  auto s = state_.lock();
  if (!s) return 0;
  // An endless tween counts as one run, since max(1, -1) is 1.
  return s->delay + s->duration * std::max(1, s->loops);
}

// ---- stepping --------------------------------------------------------------------------------

namespace {
// Puts the tween at `position` seconds from its start (its delay included); true when it is
// at its end.
bool Seek(TweenState& s, double position) {
  if (position < s.delay) return false;
  // The start value is read at the first position past the delay, so changes made to the target
  // during the delay are taken into account.
  if (!s.started) {
    s.started = true;
    if (s.begin) s.begin(s.relative);
  }
  double local = position - s.delay;
  bool finished = false;
  int loopIndex = 0;
  float raw = 1;
  // No division by a zero duration: raw stays 1 and the end value is applied at once. An endless
  // tween then applies it again at every step.
  if (s.duration <= 0) {
    finished = s.loops != kLoopForever;
    loopIndex = std::max(0, s.loops - 1);
  } else {
    // With a duration of 2 and 3 loops, a local time of 5 is loop 2 at raw 0.5. At 6 the index is
    // 3, so it is pulled back to 2 and raw stays 1; otherwise the tween would end on the start of
    // a fourth run.
    loopIndex = static_cast<int>(std::floor(local / s.duration));
    if (s.loops != kLoopForever && loopIndex >= s.loops) {
      loopIndex = s.loops - 1;
      finished = true;
    } else {
      raw = static_cast<float>((local - loopIndex * s.duration) / s.duration);
    }
  }
  if (s.loopType == LoopType::Incremental) {
    // One long frame can pass several loops, and onIncrement shifts the range by a single run, so
    // it is called once for each loop passed.
    while (s.loopsDone < loopIndex) {
      ++s.loopsDone;
      if (s.onIncrement) s.onIncrement();
    }
  } else {
    s.loopsDone = loopIndex;
  }
  // Reversed before easing, so the way back retraces the same curve. With 2 loops the last index
  // is 1 and the tween ends on its start value.
  if (s.loopType == LoopType::Yoyo && loopIndex % 2 == 1) raw = 1 - raw;
  if (s.apply) s.apply(Evaluate(s.ease, raw), raw);
  return finished;
}
}  // namespace

// elapsed runs on from the first step, delay and past loops included; it is not reset at a new
// loop. The result is true while the tween has more to do.
bool TweenManager::Step(TweenState& s, double dt) {
  s.elapsed += dt;
  return !Seek(s, s.elapsed);
}

// Seeking to the end puts the value there after a frame that overshot, and runs begin first if the
// tween was still in its delay. An endless tween has no end to seek, so it stays at its current
// value, but its onComplete is still called.
void TweenManager::Finish(TweenState& s) {
  if (s.killed) return;
  if (s.loops != kLoopForever) Seek(s, s.delay + s.duration * s.loops);
  // Set before the callback, so a Kill made from inside it finds the tween dead and onComplete
  // does not run twice.
  s.killed = true;
  if (s.onComplete) {
    auto f = s.onComplete;  // the callback may start new tweens
    f();
  }
}

std::shared_ptr<TweenState> TweenManager::Add(std::shared_ptr<TweenState> s) {
  tweens_.push_back(s);
  return s;
}

// Callbacks may add or kill tweens during the pass, but must not call Tick: that would clear the
// list being walked.
void TweenManager::Tick(double dt, double realDt) {
  // By plain pointer, in a list kept between frames: every tween stays in `tweens_` until the
  // pass ends, and those added meanwhile start with the next one.
  passList_.clear();
  for (const auto& s : tweens_) passList_.push_back(s.get());
  for (TweenState* s : passList_) {
    // Read at each tween's turn, so one killed by an earlier callback in this pass is not stepped.
    if (s->killed || s->inSequence) continue;
    // hasTarget tells a target that is gone from a tween that had none, such as one made by Value.
    // Finish is not called, so neither is onComplete.
    if (s->hasTarget && !s->target) {
      s->killed = true;  // the target's object is gone
      continue;
    }
    if (!Step(*s, s->realtime ? realDt : dt)) Finish(*s);
  }
  // Left to the end because it may free the states passList_ points to. A state taken by a
  // sequence lives on through the sequence's items.
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->killed || s->inSequence; });
}

int TweenManager::KillAll(const GameObject& target, bool complete) {
  return KillWhere([&](const TweenState& s) { return s.hasTarget && s.target.Get() == &target; }, complete);
}

int TweenManager::KillAll(const Transform& target, bool complete) {
  // The transform is a plain pointer compared by address. Asking for a live target as well leaves
  // out tweens of a destroyed object, whose address a new transform could have taken.
  return KillWhere([&](const TweenState& s) { return s.transform == &target && s.target; }, complete);
}

int TweenManager::KillWhere(const std::function<bool(const TweenState&)>& match, bool complete) {
  int n = 0;
  // A copy, since Finish can run callbacks that add tweens and so move the vector's storage.
  // Tweens added that way are not matched, and killed ones still show in Count until a Tick sweeps
  // them.
  auto snapshot = tweens_;
  for (auto& s : snapshot) {
    if (s->killed || !match(*s)) continue;
    ++n;
    if (complete) Finish(*s);
    else s->killed = true;
  }
  return n;
}

// ---- makers ----------------------------------------------------------------------------------

namespace tween {
namespace {

// Registers the tween at once, so it runs even if the caller drops the handle. A null target ties
// it to no object, and a negative time becomes 0. Engine::Current() must be usable here.
Tween Make(GameObject* target, double seconds, std::function<void(bool)> begin,
           std::function<void(float, float)> apply) {
  auto s = std::make_shared<TweenState>();
  if (target) {
    s->target = Ref<GameObject>(target);
    s->hasTarget = true;
  }
  s->duration = std::max(0.0, seconds);
  s->begin = std::move(begin);
  s->apply = std::move(apply);
  Engine::Current().tweens().Add(s);
  return Tween(s);
}

// A tween of one value read and written through an object.
template <class V, class Get, class Set>
Tween MakeValue(GameObject& target, V to, double seconds, Get get, Set set) {
  struct Range {
    V from{}, to{};
  };
  // Shared by the three closures: begin fills it, apply reads it and onIncrement shifts it.
  auto range = std::make_shared<Range>();
  Ref<GameObject> ref(&target);
  Tween t = Make(
      &target, seconds,
      [range, ref, to, get](bool relative) {
        if (GameObject* o = ref.Get()) {
          range->from = get(*o);
          // From a start of 10, a relative 5 ends at 15.
          range->to = relative ? range->from + to : to;
        }
      },
      [range, ref, set](float eased, float) {
        if (GameObject* o = ref.Get()) set(*o, Lerp(range->from, range->to, eased));
      });
  if (auto s = t.State()) {
    s->onIncrement = [range] {
      // The step is taken before from is overwritten: 0 to 10 becomes 10 to 20, then 20 to 30.
      auto step = range->to - range->from;
      range->from = range->to;
      range->to = range->to + step;
    };
  }
  return t;
}

// A tween of one of the transform's values, which KillAll(Transform&) finds.
template <class V, class Get, class Set>
Tween MakeValue(Transform& t, V to, double seconds, Get get, Set set) {
  Tween tw = MakeValue(t.gameObject(), to, seconds, get, set);
  if (auto s = tw.State()) s->transform = &t;
  return tw;
}

// vibrato counts half waves, which fade by 1 - t. With a vibrato of 2 and an elasticity of 1, t =
// 0.25 gives 0.75 and t = 0.75 gives -0.25; an elasticity of 0 keeps the swing on one side. Both
// ends give exactly 0, so a punch lands on its start.
float PunchCurve(float t, int vibrato, float elasticity) {
  if (t <= 0 || t >= 1) return 0;
  float s = std::sin(t * std::numbers::pi_v<float> * static_cast<float>(std::max(1, vibrato)));
  if (s < 0) s *= elasticity;
  return s * (1 - t);
}

}  // namespace

Tween MoveLocal(Transform& t, Vec3 to, double seconds) {
  return MakeValue(
      t, to, seconds, [](GameObject& o) { return o.transform().localPosition; },
      [](GameObject& o, Vec3 v) { o.transform().localPosition = v; });
}
Tween MoveLocalX(Transform& t, float x, double seconds) {
  return MakeValue(
      t, x, seconds, [](GameObject& o) { return o.transform().localPosition.x; },
      [](GameObject& o, float v) { o.transform().localPosition.x = v; });
}
Tween MoveLocalY(Transform& t, float y, double seconds) {
  return MakeValue(
      t, y, seconds, [](GameObject& o) { return o.transform().localPosition.y; },
      [](GameObject& o, float v) { o.transform().localPosition.y = v; });
}
Tween Move(Transform& t, Vec3 worldTo, double seconds) {
  return MakeValue(
      t, worldTo, seconds, [](GameObject& o) { return o.transform().position(); },
      [](GameObject& o, Vec3 v) { o.transform().SetPosition(v); });
}
Tween MoveAnchored(Transform& t, Vec2 to, double seconds) {
  return MakeValue(
      t, to, seconds, [](GameObject& o) { return o.transform().anchoredPosition(); },
      [](GameObject& o, Vec2 v) { o.transform().SetAnchoredPosition(v); });
}
Tween Scale(Transform& t, Vec3 to, double seconds) {
  return MakeValue(
      t, to, seconds, [](GameObject& o) { return o.transform().localScale; },
      [](GameObject& o, Vec3 v) { o.transform().localScale = v; });
}
Tween Scale(Transform& t, float to, double seconds) { return Scale(t, Vec3{to, to, to}, seconds); }
Tween RotateLocal(Transform& t, Vec3 eulerTo, double seconds) {
  return MakeValue(
      t, eulerTo, seconds, [](GameObject& o) { return o.transform().localEulerAngles; },
      [](GameObject& o, Vec3 v) { o.transform().localEulerAngles = v; });
}
Tween Pivot(Transform& t, Vec2 to, double seconds) {
  return MakeValue(
      t, to, seconds, [](GameObject& o) { return o.transform().pivot; },
      [](GameObject& o, Vec2 v) { o.transform().pivot = v; });
}
Tween SizeDelta(Transform& t, Vec2 to, double seconds) {
  return MakeValue(
      t, to, seconds, [](GameObject& o) { return o.transform().sizeDelta; },
      [](GameObject& o, Vec2 v) { o.transform().sizeDelta = v; });
}

namespace {
// Works from raw, so a SetEase on the returned tween has no effect. The relative flag is ignored
// too: strength is an offset from the start already.
template <class Get, class Set>
Tween MakePunch(Transform& transform, Vec3 strength, double seconds, int vibrato, float elasticity, Get get, Set set) {
  auto start = std::make_shared<Vec3>();
  GameObject& target = transform.gameObject();
  Ref<GameObject> ref(&target);
  Tween t = Make(
      &target, seconds,
      [start, ref, get](bool) {
        if (GameObject* o = ref.Get()) *start = get(*o);
      },
      [start, ref, set, strength, vibrato, elasticity](float, float raw) {
        if (GameObject* o = ref.Get()) set(*o, *start + strength * PunchCurve(raw, vibrato, elasticity));
      });
  t.SetEase(Ease::Linear);
  if (auto s = t.State()) s->transform = &transform;
  return t;
}
}  // namespace

Tween PunchPosition(Transform& t, Vec3 strength, double seconds, int vibrato, float elasticity) {
  return MakePunch(
      t, strength, seconds, vibrato, elasticity, [](GameObject& o) { return o.transform().localPosition; },
      [](GameObject& o, Vec3 v) { o.transform().localPosition = v; });
}
Tween PunchScale(Transform& t, Vec3 strength, double seconds, int vibrato, float elasticity) {
  return MakePunch(
      t, strength, seconds, vibrato, elasticity, [](GameObject& o) { return o.transform().localScale; },
      [](GameObject& o, Vec3 v) { o.transform().localScale = v; });
}
Tween PunchRotation(Transform& t, Vec3 strength, double seconds, int vibrato, float elasticity) {
  return MakePunch(
      t, strength, seconds, vibrato, elasticity, [](GameObject& o) { return o.transform().localEulerAngles; },
      [](GameObject& o, Vec3 v) { o.transform().localEulerAngles = v; });
}

Tween ShakeAnchored(Transform& t, Vec2 strength, double seconds, int vibrato) {
  struct Shake {
    Vec2 start, offset;
    // -1 matches no step, so the first apply draws an offset.
    int step = -1;
  };
  auto shake = std::make_shared<Shake>();
  Ref<GameObject> ref(&t.gameObject());
  // 0.5 seconds at a vibrato of 10 make 5 steps, and raw 0.5 falls in step 2. The outer max leaves
  // at least one step in a very short run.
  const double stepsPerRun = std::max(1.0, seconds * std::max(1, vibrato));
  Tween tw = Make(
      &t.gameObject(), seconds,
      [shake, ref](bool) {
        if (GameObject* o = ref.Get()) shake->start = o->transform().anchoredPosition();
      },
      [shake, ref, strength, stepsPerRun](float, float raw) {
        GameObject* o = ref.Get();
        if (!o) return;
        // Put back explicitly, since the last offset drawn need not be zero.
        if (raw >= 1) {
          o->transform().SetAnchoredPosition(shake->start);
          return;
        }
        const int step = static_cast<int>(raw * stepsPerRun);
        // An offset is held for its whole step, so a higher frame rate does not shake faster.
        if (step != shake->step) {
          shake->step = step;
          Random& random = Engine::Current().random();
          const float fade = 1 - raw;
          shake->offset = {strength.x * fade * random.Range(-1.f, 1.f), strength.y * fade * random.Range(-1.f, 1.f)};
        }
        o->transform().SetAnchoredPosition(shake->start + shake->offset);
      });
  tw.SetEase(Ease::Linear);
  if (auto s = tw.State()) s->transform = &t;
  return tw;
}

Tween Fade(Graphic& g, float alpha, double seconds) {
  // MakeValue checks the object; this second Ref checks the graphic itself before each read and
  // write.
  Ref<Graphic> ref(&g);
  return MakeValue(
      g.gameObject(), alpha, seconds, [ref](GameObject&) { return ref ? ref->color.a : 0.f; },
      [ref](GameObject&, float a) {
        if (ref) ref->color.a = a;
      });
}
Tween Fade(CanvasGroup& g, float alpha, double seconds) {
  Ref<CanvasGroup> ref(&g);
  return MakeValue(
      g.gameObject(), alpha, seconds, [ref](GameObject&) { return ref ? ref->alpha : 0.f; },
      [ref](GameObject&, float a) {
        if (ref) ref->alpha = a;
      });
}
// Built on Make without an onIncrement, so the relative flag is ignored and Incremental loops
// repeat the same change.
Tween ColorTo(Graphic& g, Color c, double seconds) {
  Ref<Graphic> ref(&g);
  auto from = std::make_shared<Color>();
  return Make(
      &g.gameObject(), seconds,
      [ref, from](bool) {
        if (ref) *from = ref->color;
      },
      [ref, from, c](float e, float) {
        if (ref) ref->color = Lerp(*from, c, e);
      });
}
Tween Fill(Image& image, float amount, double seconds) {
  Ref<Image> ref(&image);
  return MakeValue(
      image.gameObject(), amount, seconds, [ref](GameObject&) { return ref ? ref->fillAmount : 0.f; },
      [ref](GameObject&, float a) {
        if (ref) ref->fillAmount = a;
      });
}
Tween TypeText(Text& text, std::string full, double seconds) {
  Ref<Text> ref(&text);
  // Counted before full is moved into the closure below. Tags are left out of the count.
  auto units = ui::Utf16Length(Text::StripTags(full));
  Tween t = Make(
      &text.gameObject(), seconds,
      [ref](bool) {
        if (ref) ref->SetText("");
      },
      [ref, full = std::move(full), units](float, float raw) {
        if (!ref) return;
        // The small addition keeps a product that rounds to just below a whole number from showing
        // one unit too few. With 10 units, raw 0.5 shows 5.
        auto shown = static_cast<std::size_t>(std::floor(raw * static_cast<float>(units) + 1e-4f));
        ref->SetText(ui::VisiblePrefix(full, shown, ref->richText));
      });
  t.SetEase(Ease::Linear);
  return t;
}
// With no target, no object's end stops this tween: what set captures must outlive it, or the
// caller must kill it. set is called unchecked, so it must not be empty.
Tween Value(float from, float to, double seconds, std::function<void(float)> set) {
  return Make(nullptr, seconds, nullptr, [from, to, set = std::move(set)](float e, float) { set(Lerp(from, to, e)); });
}
// The duration is the pause: without begin or apply the steps just count time, and Finish makes
// the call. Kill(true) makes it at once, a plain Kill cancels it.
Tween DelayedCall(GameObject& owner, double seconds, std::function<void()> call) {
  Tween t = Make(&owner, seconds, nullptr, nullptr);
  t.SetEase(Ease::Linear).OnComplete(std::move(call));
  return t;
}
int KillAll(const GameObject& target, bool complete) { return Engine::Current().tweens().KillAll(target, complete); }
int KillAll(const Transform& target, bool complete) { return Engine::Current().tweens().KillAll(target, complete); }

}  // namespace tween

// ---- sequences -------------------------------------------------------------------------------

Sequence::Sequence(GameObject& owner) : items_(std::make_shared<std::vector<Item>>()) {
  state_ = std::make_shared<TweenState>();
  state_->ease = Ease::Linear;
  state_->target = Ref<GameObject>(&owner);
  state_->hasTarget = true;
}

namespace {
double Length(const TweenState& s) { return s.delay + s.duration * std::max(1, s.loops); }
}  // namespace

// The item now shares ownership of the state, and Tick leaves the tween alone. Its length is read
// here, so set its delay and loops first, and insert it before a Tick has started it. A dead
// handle adds nothing.
Sequence& Sequence::Insert(double at, Tween t) {
  auto s = t.state_.lock();
  if (!s) return *this;
  s->inSequence = true;
  items_->push_back(Item{at, s, nullptr});
  end_ = std::max(end_, at + Length(*s));
  return *this;
}

// Append a tween of 1 second and Join one of 2: both start at 0 and the end moves to 2, where the
// next Append starts.
Sequence& Sequence::Append(Tween t) {
  double at = end_;
  lastStart_ = at;
  return Insert(at, std::move(t));
}

Sequence& Sequence::Join(Tween t) { return Insert(lastStart_, std::move(t)); }

Sequence& Sequence::AppendInterval(double seconds) {
  // lastStart_ stays, so a Join after a pause still starts with the last appended tween.
  end_ += std::max(0.0, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
  // A call takes no time, so the next Append starts at the same moment.
  items_->push_back(Item{end_, nullptr, std::move(call)});
  return *this;
}

// Call this once: Add does not look for duplicates, so a second call would have the same state
// stepped twice in a Tick.
Tween Sequence::Play() {
  state_->duration = end_;
  auto items = items_;
  // Weak, because apply is stored in this very state: a strong pointer there would keep it alive
  // for ever.
  auto self = std::weak_ptr<TweenState>(state_);
  state_->begin = [items](bool) {
    for (auto& item : *items) item.called = false;
  };
  state_->apply = [items, self](float, float raw) {
    auto s = self.lock();
    if (!s) return;
    // At the end raw is exactly 1, so t equals the full duration and calls placed right at the end
    // still run.
    double t = raw * s->duration;
    // Items run in the order they were added, so a later move of the same property reads the end
    // value an earlier one has just written, and wins over it. A callback must not add items to
    // this sequence: that would change the vector being walked.
    for (auto& item : *items) {
      if (item.tween) {
        if (item.tween->hasTarget && !item.tween->target) continue;
        // The position is held at the child's length, so a child that one frame jumps over whole
        // still gets its end value.
        if (t >= item.start) Seek(*item.tween, std::min(t - item.start, Length(*item.tween)));
        if (!item.called && t >= item.start + Length(*item.tween)) {
          item.called = true;
          // Children do not go through Finish, so their onComplete is called here, with called
          // keeping it from running again on the next step.
          if (item.tween->onComplete) item.tween->onComplete();
        }
      } else if (!item.called && t >= item.start) {
        item.called = true;
        if (item.call) item.call();
      }
    }
  };
  Engine::Current().tweens().Add(state_);
  return Tween(state_);
}

}  // namespace pf
