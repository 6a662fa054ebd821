#pragma once
// The stand-in colours the game's windows share until art replaces them: the dimmer behind a
// window, its panel, its title bar, dark and light text, its buttons and its cells.
#include "platform/Math.h"

namespace window_look {

inline constexpr pf::Color kDim{0, 0, 0, 0.6f};
inline constexpr pf::Color kPanel{0.98f, 0.95f, 0.90f, 1};
inline constexpr pf::Color kBar{0.30f, 0.22f, 0.35f, 1};
inline constexpr pf::Color kInk{0.20f, 0.16f, 0.14f, 1};
inline constexpr pf::Color kLight{1, 1, 1, 1};
inline constexpr pf::Color kButton{0.45f, 0.32f, 0.55f, 1};
// The two action buttons (buy, OK, spin / start, go) and the paper of list cells and icon slots.
inline constexpr pf::Color kOrangeButton{0.95f, 0.55f, 0.3f, 1};
inline constexpr pf::Color kGreenButton{0.30f, 0.55f, 0.35f, 1};
inline constexpr pf::Color kCellPaper{0.92f, 0.88f, 0.82f, 1};
inline constexpr pf::Color kSlotPaper{0.88f, 0.83f, 0.76f, 1};

}  // namespace window_look
