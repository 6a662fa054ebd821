#pragma once
// What the window adds to the engine's pointer handling: dragging sliders, scrolling scroll
// views by drag and wheel, and typing into the focused input field (the engine routes no
// text to fields). Points are canvas units; the engine's hit test picks the widget.
#include <string>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace pf::sdl {

class WidgetDriver {
 public:
  static constexpr float kWheelStep = 120;  // canvas units per wheel notch

  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  // Positive notches scroll up (towards the top of the content).
  void Wheel(Vec2 p, float notches);

  void Type(const std::string& utf8);
  void Backspace();
  void Submit();  // Enter: the edit ends, the field keeps no focus

  InputField* focused() const;

 private:
  void Unfocus();
  Ref<Slider> slider_;
  Ref<ScrollRect> scroll_;
  Ref<InputField> focus_;
  Vec2 last_;
};

}  // namespace pf::sdl
