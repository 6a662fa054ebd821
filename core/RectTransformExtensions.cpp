/*
 * Maps a preset to a pivot point and starts a tween towards it, where x runs from 0 at the left to
 * 1 at the right and y from 0 at the bottom to 1 at the top.
 */
#include "core/RectTransformExtensions.h"

pf::Vec2 RectTransformExtensions::PivotOf(PivotPresets preset) {
  switch (preset) {
    case PivotPresets::TopLeft:
      return {0, 1};
    case PivotPresets::TopCenter:
      return {0.5f, 1};
    case PivotPresets::TopRight:
      return {1, 1};
    case PivotPresets::MiddleLeft:
      return {0, 0.5f};
    case PivotPresets::MiddleCenter:
      return {0.5f, 0.5f};
    case PivotPresets::MiddleRight:
      return {1, 0.5f};
    case PivotPresets::BottomLeft:
      return {0, 0};
    case PivotPresets::BottomCenter:
      return {0.5f, 0};
    case PivotPresets::BottomRight:
      return {1, 0};
  }
  // Reached only by a number outside 0 to 8 cast to the enum.
  return {0, 0};
}

pf::Tween RectTransformExtensions::SetPivot(pf::Transform& source, PivotPresets preset, float duration, pf::Ease ease) {
  const pf::Vec2 pivot = PivotOf(preset);
  // A tween applies from the next frame on; a jump is due now.
  if (duration <= 0) source.pivot = pivot;
  return pf::tween::Pivot(source, pivot, duration).SetEase(ease);
}
