#include "platform/sdl/WidgetDriver.h"

#include <algorithm>

namespace pf::sdl {

namespace {
template <class T>
bool Usable(const T& w) {
  return w.interactable && w.isActiveAndEnabled() && !w.gameObject().pendingDestroy() &&
         CanvasGroup::InteractableOf(w.gameObject());
}

bool Usable(const ScrollRect& s) { return s.isActiveAndEnabled() && !s.gameObject().pendingDestroy(); }

// The nearest widget of that kind at or above the topmost graphic under the point.
template <class T>
T* Under(Vec2 p) {
  auto hits = ui::Raycast(p);
  if (hits.empty()) return nullptr;
  for (GameObject* o = hits.front(); o; o = o->parent())
    if (auto* w = o->GetComponent<T>()) return w;
  return nullptr;
}

void SlideTo(Slider& s, Vec2 p) {
  // The rect the slider is drawn in, so an unsized one slides along its default box.
  Rect r = ui::EffectiveRect(s.gameObject());
  if (r.w <= 0) return;
  float t = std::clamp((p.x - r.x) / r.w, 0.f, 1.f);
  s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}
}  // namespace

InputField* WidgetDriver::focused() const {
  InputField* f = focus_.Get();
  return f && Usable(*f) ? f : nullptr;
}

void WidgetDriver::Unfocus() {
  InputField* f = focus_.Get();
  focus_.Reset();
  if (f) f->onEndEdit.Invoke(f->text());
}

void WidgetDriver::PointerDown(Vec2 p) {
  last_ = p;
  slider_.Reset();
  scroll_.Reset();
  auto hits = ui::Raycast(p);
  InputField* field = nullptr;
  if (!hits.empty()) {
    // The nearest of slider, scroll view and field above the topmost graphic takes the press.
    for (GameObject* o = hits.front(); o; o = o->parent()) {
      if (auto* s = o->GetComponent<Slider>()) {
        if (Usable(*s)) slider_ = Ref<Slider>(s);
        break;
      }
      if (auto* f = o->GetComponent<InputField>()) {
        if (Usable(*f)) field = f;
        break;
      }
      if (auto* sr = o->GetComponent<ScrollRect>()) {
        if (Usable(*sr)) scroll_ = Ref<ScrollRect>(sr);
        break;
      }
    }
  }
  if (field != focus_.Get()) {
    Unfocus();
    focus_ = Ref<InputField>(field);
  }
  if (Slider* s = slider_.Get()) SlideTo(*s, p);
}

void WidgetDriver::PointerMove(Vec2 p) {
  Vec2 delta = p - last_;
  last_ = p;
  if (Slider* s = slider_.Get(); s && Usable(*s)) SlideTo(*s, p);
  if (ScrollRect* sr = scroll_.Get(); sr && Usable(*sr)) sr->ScrollBy(delta);
}

void WidgetDriver::PointerUp(Vec2 p) {
  PointerMove(p);
  slider_.Reset();
  scroll_.Reset();
}

void WidgetDriver::Wheel(Vec2 p, float notches) {
  ScrollRect* sr = Under<ScrollRect>(p);
  if (!sr || !Usable(*sr)) return;
  // Rolling up shows what lies above: the content moves down.
  Vec2 delta = sr->vertical ? Vec2{0, -notches * kWheelStep} : Vec2{notches * kWheelStep, 0};
  sr->ScrollBy(delta);
}

void WidgetDriver::Type(const std::string& utf8) {
  if (InputField* f = focused()) f->SetText(f->text() + utf8);
}

void WidgetDriver::Backspace() {
  InputField* f = focused();
  if (!f || f->text().empty()) return;
  std::string t = f->text();
  // Drop the whole last character, not its last byte.
  std::size_t cut = t.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
  t.erase(cut);
  f->SetText(std::move(t));
}

void WidgetDriver::Submit() {
  if (focused()) Unfocus();
}

}  // namespace pf::sdl
