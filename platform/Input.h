#pragma once
// Keys and the pointer as the game reads them. Positions are canvas units (y up).
#include <string>
#include <vector>

#include "platform/Math.h"

namespace pf {

// Escape is also the phone's back key; the arrows (and W, A, S, D in the window) walk on the field.
enum class KeyCode { Escape, Up, Down, Left, Right };

struct PointerEvent {
  enum class Kind { Down, Up, Move, Wheel } kind;
  Vec2 position;
  float notches = 0;  // Wheel: positive rolls up (towards the top of a list)
};

// Typing into the focused input field, in the order it happened.
struct TextEdit {
  enum class Kind { Text, Backspace, Submit } kind;  // Submit: Enter, the edit ends
  std::string utf8;                                  // Text only
};

class Input {
 public:
  bool GetKey(KeyCode k) const { return held_ & Bit(k); }
  bool GetKeyDown(KeyCode k) const { return (held_ & Bit(k)) && !(heldBefore_ & Bit(k)); }
  bool GetMouseButton() const { return pointerHeld_; }
  bool GetMouseButtonDown() const { return pointerDownThisFrame_; }
  bool GetMouseButtonUp() const { return pointerUpThisFrame_; }
  Vec2 mousePosition() const { return pointer_; }
  Vec3 acceleration() const { return acceleration_; }

  // Fed by the back end (or the test driver) before the frame's input phase.
  void SetBackHeld(bool held) { SetKeyHeld(KeyCode::Escape, held); }
  void SetKeyHeld(KeyCode k, bool held) { heldNext_ = held ? heldNext_ | Bit(k) : heldNext_ & ~Bit(k); }
  void QueuePointer(PointerEvent e) { queued_.push_back(e); }
  void QueueWheel(Vec2 position, float notches) { queued_.push_back({PointerEvent::Kind::Wheel, position, notches}); }
  void SetAcceleration(Vec3 a) { acceleration_ = a; }
  void QueueText(std::string utf8);
  void QueueBackspace() { editsQueued_.push_back({TextEdit::Kind::Backspace, {}}); }
  void QueueSubmit() { editsQueued_.push_back({TextEdit::Kind::Submit, {}}); }

  // Frame phase: takes the queued state.
  void BeginFrame();
  const std::vector<PointerEvent>& pointerEvents() const { return events_; }
  const std::string& textInput() const { return textThisFrame_; }
  const std::vector<TextEdit>& textEdits() const { return edits_; }

 private:
  static unsigned Bit(KeyCode k) { return 1u << static_cast<unsigned>(k); }
  unsigned held_ = 0, heldBefore_ = 0, heldNext_ = 0;  // one bit per KeyCode
  bool pointerHeld_ = false, pointerDownThisFrame_ = false, pointerUpThisFrame_ = false;
  Vec2 pointer_;
  Vec3 acceleration_;
  std::vector<PointerEvent> queued_, events_;
  std::string textInput_, textThisFrame_;
  std::vector<TextEdit> editsQueued_, edits_;
};

}  // namespace pf
