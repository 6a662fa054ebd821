/*
 * Turns keys and pointer events into one walking direction. Update refreshes the keyboard and
 * stick state from the frame's events, so it has to follow Input::BeginFrame; active() then picks
 * a device by priority.
 */
#include "platform/InputDevice.h"

namespace pf {

const InputDevice& MoveInput::active() const {
  if (injected_) return *injected_;
  // Opposite keys cancel to 0, so holding Left and Right lets the stick through.
  if (keyboard_.d.x != 0 || keyboard_.d.y != 0) return keyboard_;
  if (dragging_) return stick_;
  return none_;
}

void MoveInput::SetStickArea(Rect area, float radius) {
  area_ = area;
  // Update divides by the radius, so it must stay above 0.
  radius_ = radius > 0 ? radius : 1;
}

void MoveInput::SetOnScreenControlsEnabled(bool on) {
  onScreenEnabled_ = on;
  if (!on) {
    dragging_ = false;
    stick_.d = {};
  }
}

void MoveInput::Update(const Input& input) {
  keyboard_.k = InputDeviceKind::Keyboard;
  stick_.k = InputDeviceKind::OnScreenStick;
  auto axis = [&](KeyCode minus, KeyCode plus) {
    return (input.GetKey(plus) ? 1.f : 0.f) - (input.GetKey(minus) ? 1.f : 0.f);
  };
  keyboard_.d = {axis(KeyCode::Left, KeyCode::Right), axis(KeyCode::Down, KeyCode::Up)};
  for (const PointerEvent& e : input.pointerEvents()) {
    if (e.kind == PointerEvent::Kind::Down && area_.w > 0 && area_.Contains(e.position)) {
      onScreenEnabled_ = true;  // a touch on the stick brings its controls back
      dragging_ = true;
      dragOrigin_ = e.position;
      stick_.d = {};
    } else if (e.kind == PointerEvent::Kind::Move && dragging_) {
      // With radius 120, a drag of 60 gives 0.5; one of 240 gives 2 and is cut to length 1,
      // direction kept.
      Vec2 d = (e.position - dragOrigin_) * (1 / radius_);
      const float len = Length(d);
      stick_.d = len > 1 ? d * (1 / len) : d;
    } else if (e.kind == PointerEvent::Kind::Up) {
      dragging_ = false;
      stick_.d = {};
    }
  }
}

}  // namespace pf
