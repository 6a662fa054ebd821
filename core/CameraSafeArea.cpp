#include "core/CameraSafeArea.h"

void CameraSafeArea::OnEnable() {
  // Like a pre-cull message, it only reaches a component on the camera's own object.
  pf::Camera* camera = GetComponent<pf::Camera>();
  if (!camera) return;
  subscribed_ = pf::Ref<pf::Camera>(camera);
  listener_ = camera->onPreCull.AddListener([this] { OnPreCull(); });
}

void CameraSafeArea::OnDisable() {
  if (pf::Camera* camera = subscribed_.Get()) camera->onPreCull.RemoveListener(listener_);
  subscribed_.Reset();
}

void CameraSafeArea::OnPreCull() {
  if (isEditor) return;
  pf::Camera* camera = pf::Camera::main();
  if (!camera) return;
  const pf::Rect viewport = camera->rect;
  camera->rect = {0, 0, 1, 1};
  camera->Clear(true, true, {0, 0, 0, 1});
  camera->rect = viewport;
}

void CameraSafeArea::SetLetterbox(int screenWidth, int screenHeight) {
  if (screenWidth == ScreenSizeX && screenHeight == ScreenSizeY) return;
  if (screenWidth <= 0 || screenHeight <= 0) return;
  // In floating point: integer division would make every portrait screen 0 wide.
  const float a = (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / 0.5625f;
  if (a < 1)
    if (pf::Camera* camera = pf::Camera::main()) camera->rect = {0, (1 - a) / 2, 1, a};
  ScreenSizeX = screenWidth;
  ScreenSizeY = screenHeight;
}
