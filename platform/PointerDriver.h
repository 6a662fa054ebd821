#pragma once
// The pointer, the wheel and typing as the widgets take them, in the frame's UI phase. A press
// goes to the topmost widget under it (the hit test): a release on the same widget clicks it,
// a press that travels past the drag threshold drags instead. Sliders follow their press,
// scroll views their drag and the wheel, and the input field last pressed takes the typing
// until Enter or a press elsewhere. A window being destroyed this frame is still drawn, so it
// still covers what lies behind it, but takes nothing itself.
#include <memory>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace pf {

class PointerDriver {
 public:
  static constexpr float kWheelStep = 120;  // canvas units per wheel notch

  // The frame's pointer events first, then its typing.
  void Dispatch(const Input& input);

  // The field that takes typing now, if it still can.
  InputField* focused() const;
  // That field takes the typing now, as if it had been pressed.
  void Focus(InputField& field);
  // Whether the last dispatch clicked the button of that life (Object::Life(), taken before
  // the frame: the click may have destroyed the button).
  bool Clicked(const std::weak_ptr<const void>& buttonLife) const;
  // The slider the press in progress moves.
  Slider* sliding() const { return slider_.Get(); }

 private:
  void Down(Vec2 p);
  void Move(Vec2 p);
  void Up(Vec2 p);
  void Wheel(Vec2 p, float notches);
  void Edit(const TextEdit& edit);
  void Unfocus();

  // The press in progress: what takes its click, its drag and its widget, and where it began.
  struct Press {
    bool down = false;
    bool dragging = false;
    Vec2 start;
    Vec2 last;
    Ref<GameObject> target;
    Ref<GameObject> dragTarget;
  } press_;
  Ref<Slider> slider_;
  Ref<ScrollRect> scroll_;
  Ref<InputField> focus_;
  std::vector<std::weak_ptr<const void>> clicked_;
  // A tap's press and lift come in one frame at one point: when the press ran no game code and
  // the tree stayed, the lift's hit is the press's, and the screen is not searched twice.
  struct PressHit {
    bool valid = false;
    Vec2 at;
    std::uint64_t epoch = 0;
    Ref<GameObject> top;
  } pressHit_;
};

}  // namespace pf
