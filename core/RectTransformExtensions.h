#pragma once
// Moves a rectangle's pivot to one of nine presets with a tween.
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Tween.h"

enum class PivotPresets : int {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

class RectTransformExtensions {
 public:
  // The preset's pivot, (0, 0) for a value that is no preset.
  static pf::Vec2 PivotOf(PivotPresets preset);
  // Tweens the pivot there; with duration 0 it is there at once.
  static pf::Tween SetPivot(pf::Transform& source, PivotPresets preset, float duration, pf::Ease ease);
};
