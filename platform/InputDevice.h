#pragma once
// The walking input as the field reads it: the active device, its 2D direction and the on-screen
// stick. The window feeds two devices, the keyboard's arrows and a drag of the mouse or a finger
// that starts inside the stick's area; a test puts in its own device.
#include "platform/Input.h"
#include "platform/Math.h"

namespace pf {

enum class InputDeviceKind {
  None,           // nothing is touched
  OnScreenStick,  // the drag stick on the screen
  Keyboard,       // a hardware device: the on-screen controls step aside for it
  Controller,
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual InputDeviceKind kind() const = 0;
  // Each axis from -1 to 1; y up.
  virtual Vec2 direction() const = 0;
};

// A device whose state a test sets.
class FixedInputDevice : public InputDevice {
 public:
  InputDeviceKind deviceKind = InputDeviceKind::Controller;
  Vec2 value;
  InputDeviceKind kind() const override { return deviceKind; }
  Vec2 direction() const override { return value; }
};

class MoveInput {
 public:
  // The device in use: an injected one, else the keyboard while a key is held, else the stick
  // while it is dragged, else the empty device.
  const InputDevice& active() const;

  // Where a drag takes the stick (canvas units) and how far from its start is a full push; an
  // empty area: no stick (while a fight is shown).
  void SetStickArea(Rect area, float radius);
  bool onScreenControlsEnabled() const { return onScreenEnabled_; }
  // Off (a hardware device took over): a drag in progress is let go; the next touch on the
  // stick turns them on again.
  void SetOnScreenControlsEnabled(bool on);
  bool stickHeld() const { return dragging_; }
  Vec2 stickOrigin() const { return dragOrigin_; }

  // Tests: this device wins until cleared with nullptr; it must outlive its use.
  void Inject(const InputDevice* device) { injected_ = device; }

  // The frame's input phase, after the back end's events are in.
  void Update(const Input& input);

 private:
  class Simple : public InputDevice {
   public:
    InputDeviceKind k = InputDeviceKind::None;
    Vec2 d;
    InputDeviceKind kind() const override { return k; }
    Vec2 direction() const override { return d; }
  };
  Simple keyboard_{}, stick_{}, none_{};
  const InputDevice* injected_ = nullptr;
  Rect area_{0, 0, 0, 0};
  float radius_ = 120;
  bool onScreenEnabled_ = true;
  bool dragging_ = false;
  Vec2 dragOrigin_;
};

}  // namespace pf
