#pragma once
// Keeps the screen outside the main camera's viewport black: before every cull the whole
// screen is cleared, so no part of it shows what earlier frames left there.
#include "core/ExtensionMethods.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"

class CameraSafeArea : public pf::Component {
 public:
  // The screen size the letterbox rule last handled.
  int ScreenSizeX = 0;
  int ScreenSizeY = 0;

  // From the build flag; tests turn it on to see the editor's behaviour.
  static inline bool isEditor = ExtensionMethods::IsEditor;

  void OnEnable() override;
  void OnDisable() override;
  void OnPreCull();

  // Portrait letterbox: a screen narrower than 9:16 keeps the full width and gets a centred
  // band with black bars above and below. The game keeps the camera full-screen and does not
  // call it.
  void SetLetterbox(int screenWidth, int screenHeight);

 private:
  pf::Ref<pf::Camera> subscribed_;
  pf::Signal<>::Id listener_ = 0;
};
