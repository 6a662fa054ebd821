/*
 * Fits the reference canvas into a window by the smaller side ratio and converts points both ways,
 * flipping y.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>

#include "platform/Ui.h"

namespace pf::sdl {

Letterbox::Letterbox(int pixelWidth, int pixelHeight) {
  const Vec2 ref = Canvas::kReferenceSize;
  const float w = static_cast<float>(std::max(pixelWidth, 0));
  const float h = static_cast<float>(std::max(pixelHeight, 0));
  // A 100 by 200 canvas in a 300 by 400 window would get min(3, 2) = 2, leaving bars of 50 at left
  // and right.
  scale_ = std::min(w / ref.x, h / ref.y);
  viewport_ = {(w - ref.x * scale_) / 2, (h - ref.y * scale_) / 2, ref.x * scale_, ref.y * scale_};
}

Vec2 Letterbox::ToPixels(Vec2 p) const {
  return {viewport_.x + p.x * scale_, viewport_.y + (Canvas::kReferenceSize.y - p.y) * scale_};
}

Vec2 Letterbox::ToCanvas(Vec2 p) const {
  // A window without area has scale 0, which must not be divided by.
  if (scale_ <= 0) return {};
  return {(p.x - viewport_.x) / scale_, Canvas::kReferenceSize.y - (p.y - viewport_.y) / scale_};
}

Rect Letterbox::ToPixels(Rect r) const {
  Vec2 topLeft = ToPixels(Vec2{r.x, r.y + r.h});
  return {topLeft.x, topLeft.y, r.w * scale_, r.h * scale_};
}

}  // namespace pf::sdl
