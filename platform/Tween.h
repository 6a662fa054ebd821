#pragma once
// Tweens: values moved over time with easing, loops and completion callbacks. Each tween is
// linked to its target's object and dies with it; a later tween on the same property wins.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace pf {

class GameObject;
class Transform;
class Graphic;
class Image;
class Text;
class CanvasGroup;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InSine, OutSine, InOutSine, OutCubic, OutExpo, InBack, OutBack };
enum class LoopType { Restart, Yoyo, Incremental };
constexpr int kLoopForever = -1;

float Evaluate(Ease ease, float t);

struct TweenState;

// Handle to a tween; every call on a dead tween does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
  Tween& SetEase(Ease e);  // default OutQuad
  Tween& SetDelay(double seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetRelative(bool on = true);          // the end value is an offset from the start value
  Tween& SetUpdate(bool realtime);             // unscaled time
  Tween& OnComplete(std::function<void()> f);  // not called when killed without completing
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool IsActive() const;
  bool IsDone() const { return !IsActive(); }  // awaitable in a routine
  double Duration() const;
  std::shared_ptr<TweenState> State() const { return state_.lock(); }

 private:
  friend class Sequence;
  friend class TweenManager;
  std::weak_ptr<TweenState> state_;
};

struct TweenState {
  Ref<GameObject> target;
  bool hasTarget = false;
  const Transform* transform = nullptr;  // set when the tween moves a value of this transform
  double duration = 0;
  double delay = 0;
  double elapsed = 0;  // time since the delay ended, within the current loop
  double delayElapsed = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool realtime = false;
  bool started = false;
  bool killed = false;
  bool inSequence = false;
  // Captures the start values (when the delay ends) and applies a progress 0..1 (eased or not).
  std::function<void(bool relative)> begin;
  std::function<void(float eased, float raw)> apply;
  std::function<void()> onIncrement;  // incremental loops: move the start by one run
  std::function<void()> onComplete;
};

// Makes tweens. Targets are transforms, graphics and objects; the tween dies with the object.
namespace tween {
Tween MoveLocal(Transform& t, Vec3 to, double seconds);
Tween MoveLocalX(Transform& t, float x, double seconds);
Tween MoveLocalY(Transform& t, float y, double seconds);
Tween Move(Transform& t, Vec3 worldTo, double seconds);
Tween MoveAnchored(Transform& t, Vec2 to, double seconds);
Tween Scale(Transform& t, Vec3 to, double seconds);
Tween Scale(Transform& t, float to, double seconds);
Tween RotateLocal(Transform& t, Vec3 eulerTo, double seconds);
Tween Pivot(Transform& t, Vec2 to, double seconds);
Tween SizeDelta(Transform& t, Vec2 to, double seconds);
// Shakes around the start and settles back on it.
Tween PunchPosition(Transform& t, Vec3 strength, double seconds, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, Vec3 strength, double seconds, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, Vec3 strength, double seconds, int vibrato = 10, float elasticity = 1);
// A new random offset `vibrato` times a second, fading out, then back on the start.
Tween ShakeAnchored(Transform& t, Vec2 strength, double seconds, int vibrato = 10);
Tween Fade(Graphic& g, float alpha, double seconds);
Tween Fade(CanvasGroup& g, float alpha, double seconds);
Tween ColorTo(Graphic& g, Color c, double seconds);
Tween Fill(Image& image, float amount, double seconds);
// The visible part of the text grows one UTF-16 unit at a time; rich-text tags appear whole.
Tween TypeText(Text& text, std::string full, double seconds);
Tween Value(float from, float to, double seconds, std::function<void(float)> set);
// A call after a pause; it never fires once `owner` is destroyed, like a tween on it.
Tween DelayedCall(GameObject& owner, double seconds, std::function<void()> call);
// Kills every tween whose target is this object; returns how many.
int KillAll(const GameObject& target, bool complete = false);
// Kills only the tweens of the object's transform (move, scale, rotate, pivot, size, punch,
// shake); a fade or a colour tween of the same object goes on. Returns how many.
int KillAll(const Transform& target, bool complete = false);
}  // namespace tween

// Tweens one after another (Append), together with the last appended (Join), pauses and calls.
// The sequence dies with its owner: neither its tweens nor its calls run after that.
class Sequence {
 public:
  explicit Sequence(GameObject& owner);
  Sequence& Append(Tween t);
  Sequence& Join(Tween t);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> call);
  Sequence& Insert(double at, Tween t);
  Tween Play();

 private:
  struct Item {
    double start;
    std::shared_ptr<TweenState> tween;
    std::function<void()> call;
    bool called = false;
  };
  std::shared_ptr<std::vector<Item>> items_;
  double end_ = 0;
  double lastStart_ = 0;
  std::shared_ptr<TweenState> state_;
};

class TweenManager {
 public:
  std::shared_ptr<TweenState> Add(std::shared_ptr<TweenState> s);
  void Tick(double dt, double realDt);
  int KillAll(const GameObject& target, bool complete);
  int KillAll(const Transform& target, bool complete);
  std::size_t Count() const { return tweens_.size(); }
  // Moves a tween one step: returns false when it has ended.
  static bool Step(TweenState& s, double dt);
  static void Finish(TweenState& s);

 private:
  int KillWhere(const std::function<bool(const TweenState&)>& match, bool complete);
  std::vector<std::shared_ptr<TweenState>> tweens_;
  std::vector<TweenState*> passList_;
};

}  // namespace pf
