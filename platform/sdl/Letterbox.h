#pragma once
// Where the portrait canvas sits in a window of any shape: scaled to fit, centred, with black
// bars on the two sides that are left over. Window pixels have y down, the canvas y up.
#include "platform/Math.h"

namespace pf::sdl {

class Letterbox {
 public:
  Letterbox() = default;
  Letterbox(int pixelWidth, int pixelHeight);

  float scale() const { return scale_; }  // pixels per canvas unit
  // The canvas in pixels: x, y is the top-left corner.
  Rect viewport() const { return viewport_; }
  Vec2 ToPixels(Vec2 canvasPoint) const;
  Vec2 ToCanvas(Vec2 pixelPoint) const;
  // A canvas rect (lower-left corner, y up) as a pixel rect (top-left corner, y down).
  Rect ToPixels(Rect canvasRect) const;

 private:
  float scale_ = 0;
  Rect viewport_;
};

}  // namespace pf::sdl
