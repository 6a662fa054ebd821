/*
 * Runs an engine on fake services, stepping it by hand in fixed frames. The player actions queue
 * input events and then run the frames that consume them. Frames is the one place where the engine
 * is stepped and the wall clock moved; Advance, RunUntil and the input methods go through it.
 * Buttons, fields and sliders that may vanish during a frame are followed by a Ref or a life
 * token.
 */
#include "platform/testing/HeadlessWorld.h"

#include <algorithm>
#include <chrono>
#include <sstream>

namespace pf::testing {

// The services point into this object's own members. engine_ is declared after them, so it is
// built last and destroyed first, while they still exist.
HeadlessWorld::HeadlessWorld(std::uint64_t seed, std::int64_t frameMicros) : frameMicros_(frameMicros) {
  Services services;
  services.app = &app_;
  services.prefs = &prefs_;
  services.clock = &clock_;
  services.http = &http_;
  services.ads = &ads_;
  services.offerWall = &offerWall_;
  engine_ = std::make_unique<Engine>(backend_, services, seed);
}

HeadlessWorld::~HeadlessWorld() = default;

Scene& HeadlessWorld::NewScene(std::string name) {
  // A name already registered keeps its own setup function; only a new name gets the empty one.
  if (!scenes().HasScene(name)) scenes().AddScene(name, [](Scene&) {});
  scenes().LoadScene(name);
  scenes().ApplyPending();
  return scenes().GetActiveScene();
}

GameObject& HeadlessWorld::CreateCanvas(std::string name) {
  GameObject& canvas = scenes().GetActiveScene().Create(std::move(name));
  canvas.tag = "Canvas";
  canvas.AddComponent<Canvas>();
  return canvas;
}

void HeadlessWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    // Moved before the step, so code run in this frame reads the new time.
    clock_.now += std::chrono::microseconds(frameMicros_);
    engine_->Step(frameMicros_);
  }
}

void HeadlessWorld::Advance(double seconds) {
  // Adding 0.5 rounds to the nearest microsecond. For 0.1 seconds the target is 100,000 ahead,
  // which takes six frames of 16,667 (100,002).
  const auto target = engine_->time().timeMicros + static_cast<std::int64_t>(seconds * 1e6 + 0.5);
  while (engine_->time().timeMicros < target) Frames(1);
}

// The condition is asked before the limit, so one already true costs no frame and one that turns
// true in the last frame still counts.
bool HeadlessWorld::RunUntil(const std::function<bool()>& done, double timeoutSeconds) {
  const auto limit = engine_->time().timeMicros + static_cast<std::int64_t>(timeoutSeconds * 1e6);
  while (!done()) {
    if (engine_->time().timeMicros >= limit) return false;
    Frames(1);
  }
  return true;
}

GameObject* HeadlessWorld::Find(std::string_view path) const {
  // Without a slash the whole path is the root name and rest stays empty. A root of the right name
  // that lacks the child does not end the search; the next one is tried.
  auto slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Scene* s : engine_->scenes().SearchOrder())
    for (auto& r : s->roots())
      if (r->name == rootName && !r->pendingDestroy())
        if (GameObject* o = rest.empty() ? r.get() : r->Find(rest)) return o;
  return nullptr;
}

namespace {
Vec2 Middle(Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
}  // namespace

bool HeadlessWorld::Click(std::string_view path) {
  GameObject* o = Find(path);
  return o && Click(*o);
}

bool HeadlessWorld::Click(GameObject& target) {
  GameObject* o = &target;
  auto* button = o->GetComponent<Button>();
  if (!button) return false;
  // Taken now: the click may destroy the button before the frame ends.
  const auto life = button->Life();
  const Vec2 at = Middle(ui::EffectiveRect(*o));
  // Off the screen there is nothing to tap.
  if (!Rect{0, 0, Canvas::kReferenceSize.x, Canvas::kReferenceSize.y}.Contains(at)) return false;
  // Press and release share one frame, and the click is then looked up by the life token, which
  // needs no live button.
  engine_->input().QueuePointer({PointerEvent::Kind::Down, at});
  engine_->input().QueuePointer({PointerEvent::Kind::Up, at});
  Frames(1);
  return engine_->pointer().Clicked(life);
}

bool HeadlessWorld::PressDirect(std::string_view path) {
  GameObject* o = Find(path);
  if (!o) return false;
  auto* button = o->GetComponent<Button>();
  if (!button) return false;
  Ref<Button> ref(button);
  bool clicked = false;
  // The lambda writes to a local by reference, so it has to run inside the Frames(1) below, before
  // this function returns. The Ref covers a button destroyed in between.
  engine_->Post([ref, &clicked] {
    if (ref) clicked = ref->Press();
  });
  Frames(1);
  return clicked;
}

void HeadlessWorld::Tap(Vec2 p) {
  engine_->input().QueuePointer({PointerEvent::Kind::Down, p});
  Frames(1);
  engine_->input().QueuePointer({PointerEvent::Kind::Up, p});
  Frames(1);
}

void HeadlessWorld::Drag(Vec2 from, const std::vector<Vec2>& path) {
  engine_->input().QueuePointer({PointerEvent::Kind::Down, from});
  Frames(1);
  for (Vec2 p : path) {
    engine_->input().QueuePointer({PointerEvent::Kind::Move, p});
    Frames(1);
  }
  engine_->input().QueuePointer({PointerEvent::Kind::Up, path.empty() ? from : path.back()});
  Frames(1);
}

void HeadlessWorld::Wheel(Vec2 p, float notches) {
  engine_->input().QueueWheel(p, notches);
  Frames(1);
}

void HeadlessWorld::HoldBack(int frames) {
  engine_->input().SetBackHeld(true);
  Frames(frames);
  engine_->input().SetBackHeld(false);
  Frames(1);
}

// Backspaces are counted by UTF-8 lead bytes: a three-byte Hangul syllable has two bytes of the
// form 10xxxxxx, which are skipped, so it takes one backspace.
bool HeadlessWorld::Type(std::string_view path, std::string text) {
  GameObject* o = Find(path);
  auto* field = o ? o->GetComponent<InputField>() : nullptr;
  if (!field) return false;
  Ref<InputField> ref(field);
  const Vec2 at = Middle(ui::EffectiveRect(*o));
  engine_->input().QueuePointer({PointerEvent::Kind::Down, at});
  engine_->input().QueuePointer({PointerEvent::Kind::Up, at});
  Frames(1);
  // Checked before typing, since the tap may have destroyed the field or given the focus
  // elsewhere.
  if (!ref || engine_->pointer().focused() != ref.Get()) return false;
  // One backspace a character of what the field holds.
  for (char c : ref->text())
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) engine_->input().QueueBackspace();
  engine_->input().QueueText(std::move(text));
  engine_->input().QueueSubmit();
  Frames(1);
  return true;
}

bool HeadlessWorld::Slide(std::string_view path, float value) {
  GameObject* o = Find(path);
  auto* slider = o ? o->GetComponent<Slider>() : nullptr;
  if (!slider) return false;
  Ref<Slider> ref(slider);
  const Rect r = ui::EffectiveRect(*o);
  const float range = slider->maxValue - slider->minValue;
  // On a slider from 0 to 10, a value of 2.5 gives t = 0.25; with x 100 and width 200 the press
  // lands at 150. Values outside the range go to the nearer end, and an empty range to the left
  // edge.
  const float t = range != 0 ? std::clamp((value - slider->minValue) / range, 0.f, 1.f) : 0.f;
  const Vec2 at{r.x + t * r.w, r.y + r.h / 2};
  engine_->input().QueuePointer({PointerEvent::Kind::Down, at});
  Frames(1);
  const bool took = ref && engine_->pointer().sliding() == ref.Get();
  engine_->input().QueuePointer({PointerEvent::Kind::Up, at});
  Frames(1);
  return took;
}

namespace {
void DumpObject(const GameObject& o, int depth, bool activeOnly, std::ostringstream& out) {
  if (activeOnly && !o.activeSelf()) return;
  out << std::string(depth * 2, ' ') << o.name << (o.activeSelf() ? "" : " (inactive)")
      << (o.pendingDestroy() ? " (destroyed)" : "");
  for (auto& c : o.components()) {
    // typeid on a reference to a polymorphic object gives its dynamic type; how the name is
    // spelled depends on the compiler.
    const Component& component = *c;
    std::string type = typeid(component).name();
    out << " [" << type << "]";
    if (auto* t = dynamic_cast<const Text*>(c.get())) out << " \"" << t->text() << "\"";
    if (auto* b = dynamic_cast<const Button*>(c.get()); b && !b->interactable()) out << " (not interactable)";
  }
  out << "\n";
  for (auto& child : o.children()) DumpObject(*child, depth + 1, activeOnly, out);
}
}  // namespace

std::string HeadlessWorld::Dump(bool activeOnly) const {
  std::ostringstream out;
  for (Scene* s : engine_->scenes().SearchOrder()) {
    out << "scene " << (s->name().empty() ? "(untitled)" : s->name()) << "\n";
    for (auto& r : s->roots()) DumpObject(*r, 1, activeOnly, out);
  }
  return out.str();
}

}  // namespace pf::testing
