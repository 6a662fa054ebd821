#pragma once
// The camera as a model: the part of the screen it draws to, its clear colour, and the hook
// that runs before it culls. The back end draws what the cameras describe.
#include <optional>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Signal.h"

namespace pf {

class Camera : public Component {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  // Viewport in screen fractions, (0, 0, 1, 1) is the whole screen.
  Rect rect{0, 0, 1, 1};
  Color backgroundColor{0, 0, 0, 1};
  // Raised once per frame, before anything is drawn.
  Signal<> onPreCull;

  // One clear of the screen area under the viewport as it was at the time of the clear.
  struct ClearEvent {
    Rect viewport;
    bool depth = false;
    bool color = false;
    Color clearColor;
  };
  void Clear(bool clearDepth, bool clearColor, Color color);
  // Clears since the camera was made, and the last one (for the renderer and for tests).
  int clearCount() const { return clearCount_; }
  const std::optional<ClearEvent>& lastClear() const { return lastClear_; }

  // The first enabled camera tagged "MainCamera" of the running engine, or nullptr.
  static Camera* main();
  // The frame loop calls this just before rendering.
  static void PreCullAll();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int clearCount_ = 0;
  std::optional<ClearEvent> lastClear_;
};

}  // namespace pf
