#pragma once
// The stand-in colours the game's windows share until art replaces them: the dimmer behind a
// window, its panel, its title bar, dark and light text, and its buttons.
#include "platform/Math.h"

namespace window_look {

inline constexpr pf::Color kDim{0, 0, 0, 0.6f};
inline constexpr pf::Color kPanel{0.98f, 0.95f, 0.90f, 1};
inline constexpr pf::Color kBar{0.30f, 0.22f, 0.35f, 1};
inline constexpr pf::Color kInk{0.20f, 0.16f, 0.14f, 1};
inline constexpr pf::Color kLight{1, 1, 1, 1};
inline constexpr pf::Color kButton{0.45f, 0.32f, 0.55f, 1};

}  // namespace window_look
