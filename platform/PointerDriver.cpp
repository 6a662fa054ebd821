#include "platform/PointerDriver.h"

#include <algorithm>

#include "platform/Engine.h"

namespace pf {

namespace {
template <class T>
bool Usable(const T& w) {
  return w.interactable && w.isActiveAndEnabled() && !ui::BeingDestroyed(w.gameObject()) &&
         CanvasGroup::InteractableOf(w.gameObject());
}

bool Usable(const ScrollRect& s) { return s.isActiveAndEnabled() && !ui::BeingDestroyed(s.gameObject()); }

// The topmost graphic under the point, unless it belongs to a window on its way out: that one
// covers what lies behind it and takes the pointer itself.
GameObject* TopHit(Vec2 p) {
  GameObject* top = ui::RaycastTop(p);
  if (!top || ui::BeingDestroyed(*top)) return nullptr;
  return top;
}

void SlideTo(Slider& s, Vec2 p) {
  // The rect the slider is drawn in, so an unsized one slides along its default box.
  Rect r = ui::EffectiveRect(s.gameObject());
  if (r.w <= 0) return;
  float t = std::clamp((p.x - r.x) / r.w, 0.f, 1.f);
  s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}

PointerEvents* HandlerOf(const Ref<GameObject>& o) { return o ? o->GetComponent<PointerEvents>() : nullptr; }
}  // namespace

void PointerDriver::Dispatch(const Input& input) {
  clicked_.clear();
  pressHit_.valid = false;
  for (const PointerEvent& e : input.pointerEvents()) {
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        Down(e.position);
        break;
      case PointerEvent::Kind::Move:
        Move(e.position);
        break;
      case PointerEvent::Kind::Up:
        Up(e.position);
        break;
      case PointerEvent::Kind::Wheel:
        Wheel(e.position, e.notches);
        break;
    }
  }
  for (const TextEdit& edit : input.textEdits()) Edit(edit);
}

InputField* PointerDriver::focused() const {
  InputField* f = focus_.Get();
  return f && Usable(*f) ? f : nullptr;
}

bool PointerDriver::Clicked(const std::weak_ptr<const void>& life) const {
  // Lives compare by owner even once expired, so a button its own click destroyed still counts.
  return std::any_of(clicked_.begin(), clicked_.end(), [&](const std::weak_ptr<const void>& c) {
    return !c.owner_before(life) && !life.owner_before(c);
  });
}

void PointerDriver::Focus(InputField& field) {
  if (&field == focus_.Get()) return;
  Unfocus();
  focus_ = Ref<InputField>(&field);
}

void PointerDriver::Unfocus() {
  InputField* f = focus_.Get();
  focus_.Reset();
  if (f) f->onEndEdit.Invoke(f->text());
}

void PointerDriver::Down(Vec2 p) {
  // The topmost graphic takes the pointer: the nearest handler at or above it takes the press
  // and the drag, the nearest of slider, field and scroll view takes the widget's part.
  GameObject* target = nullptr;
  GameObject* dragTarget = nullptr;
  Slider* slider = nullptr;
  InputField* field = nullptr;
  ScrollRect* scroll = nullptr;
  bool widgetSeen = false;
  GameObject* top = TopHit(p);
  for (GameObject* o = top; o; o = o->parent()) {
    bool handles = o->GetComponent<PointerEvents>() != nullptr;
    if (!target && (handles || o->GetComponent<Button>())) target = o;
    if (!dragTarget && handles) dragTarget = o;
    if (widgetSeen) continue;
    if (auto* s = o->GetComponent<Slider>()) {
      widgetSeen = true;
      if (Usable(*s)) slider = s;
    } else if (auto* f = o->GetComponent<InputField>()) {
      widgetSeen = true;
      if (Usable(*f)) field = f;
    } else if (auto* sr = o->GetComponent<ScrollRect>()) {
      widgetSeen = true;
      if (Usable(*sr)) scroll = sr;
    }
  }
  press_ = Press{true, false, p, p, Ref<GameObject>(target), Ref<GameObject>(dragTarget)};
  slider_ = Ref<Slider>(slider);
  scroll_ = Ref<ScrollRect>(scroll);
  // Whether game code runs below: an edit ended, a press handler, a slider moved.
  const bool quiet = !(field != focus_.Get() && focus_.Get()) && !HandlerOf(press_.target) && !slider;
  pressHit_ = {quiet, p, GameObject::HierarchyEpoch(), Ref<GameObject>(top)};
  if (field != focus_.Get()) {
    Unfocus();
    focus_ = Ref<InputField>(field);
  }
  if (auto* pe = HandlerOf(press_.target)) pe->onPointerDown.Invoke({p, {}});
  if (Slider* s = slider_.Get(); s && Usable(*s)) SlideTo(*s, p);
}

void PointerDriver::Move(Vec2 p) {
  if (!press_.down) return;
  if (Slider* s = slider_.Get(); s && Usable(*s)) SlideTo(*s, p);
  PointerEventData data{p, {}};
  if (!press_.dragging) {
    if (Length(p - press_.start) < Engine::kDragThreshold) return;
    pressHit_.valid = false;  // drag handlers run
    // Past the threshold the press is a drag: it no longer clicks when it lifts.
    press_.dragging = true;
    if (auto* pe = HandlerOf(press_.dragTarget)) pe->onBeginDrag.Invoke(data);
  }
  // The delta runs from the last delivered point, so the moves inside the threshold count.
  data.delta = p - press_.last;
  press_.last = p;
  if (auto* pe = HandlerOf(press_.dragTarget)) pe->onDrag.Invoke(data);
  if (ScrollRect* sr = scroll_.Get(); sr && Usable(*sr)) sr->ScrollBy(data.delta);
}

void PointerDriver::Up(Vec2 p) {
  if (!press_.down) return;
  // Where it lifts counts as the last move.
  if (p != press_.last) Move(p);
  GameObject* target = nullptr;
  const bool same = pressHit_.valid && pressHit_.at == p && pressHit_.epoch == GameObject::HierarchyEpoch();
  pressHit_.valid = false;
  for (GameObject* o = same ? pressHit_.top.Get() : TopHit(p); o && !target; o = o->parent())
    if (o->GetComponent<PointerEvents>() || o->GetComponent<Button>()) target = o;
  Press ended = std::move(press_);
  press_ = Press{};
  slider_.Reset();
  scroll_.Reset();
  PointerEventData data{p, {}};
  GameObject* down = ended.target.Get();
  if (auto* pe = HandlerOf(ended.target)) pe->onPointerUp.Invoke(data);
  if (ended.dragging) {
    if (auto* pe = HandlerOf(ended.dragTarget)) pe->onEndDrag.Invoke(data);
    return;
  }
  if (!down || down != target) return;
  if (auto* pe = target->GetComponent<PointerEvents>()) pe->onPointerClick.Invoke(data);
  if (auto* b = target->GetComponent<Button>(); b && b->Press()) clicked_.push_back(b->Life());
}

void PointerDriver::Wheel(Vec2 p, float notches) {
  ScrollRect* sr = nullptr;
  for (GameObject* o = TopHit(p); o && !sr; o = o->parent()) sr = o->GetComponent<ScrollRect>();
  if (!sr || !Usable(*sr)) return;
  pressHit_.valid = false;
  // Rolling up shows what lies above: the content moves down.
  Vec2 delta = sr->vertical ? Vec2{0, -notches * kWheelStep} : Vec2{notches * kWheelStep, 0};
  sr->ScrollBy(delta);
}

void PointerDriver::Edit(const TextEdit& edit) {
  InputField* f = focused();
  if (!f) return;
  switch (edit.kind) {
    case TextEdit::Kind::Text:
      f->SetText(f->text() + edit.utf8);
      break;
    case TextEdit::Kind::Backspace: {
      if (f->text().empty()) break;
      std::string t = f->text();
      // Drop the whole last character, not its last byte.
      std::size_t cut = t.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
      t.erase(cut);
      f->SetText(std::move(t));
      break;
    }
    case TextEdit::Kind::Submit:
      Unfocus();
      break;
  }
}

}  // namespace pf
