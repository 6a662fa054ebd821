/*
 * Collects input between frames and publishes it as one frame's state in BeginFrame.
 */
#include "platform/Input.h"

namespace pf {

void Input::QueueText(std::string utf8) {
  textInput_ += utf8;
  editsQueued_.push_back({TextEdit::Kind::Text, std::move(utf8)});
}

void Input::BeginFrame() {
  // Saved before held_ changes, since GetKeyDown compares the two.
  heldBefore_ = held_;
  held_ = heldNext_;
  events_ = std::move(queued_);
  queued_.clear();
  pointerDownThisFrame_ = pointerUpThisFrame_ = false;
  // A press and release in one frame set both flags, yet leave pointerHeld_ false.
  for (auto& e : events_) {
    pointer_ = e.position;
    if (e.kind == PointerEvent::Kind::Down) {
      pointerHeld_ = true;
      pointerDownThisFrame_ = true;
    } else if (e.kind == PointerEvent::Kind::Up) {
      pointerHeld_ = false;
      pointerUpThisFrame_ = true;
    }
  }
  textThisFrame_ = std::move(textInput_);
  textInput_.clear();
  edits_ = std::move(editsQueued_);
  editsQueued_.clear();
}

}  // namespace pf
