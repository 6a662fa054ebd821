#include "core/FPSDisplay.h"

#include <fmt/format.h>

#include "platform/Engine.h"

void FPSDisplay::Update() {
  const float frame = static_cast<float>(pf::Engine::Current().time().unscaledDeltaTime);
  deltaTime += (frame - deltaTime) * 0.1f;
}

FPSDisplay::Label FPSDisplay::OnGUI(int screenWidth, int screenHeight) const {
  Label label;
  const int band = screenHeight * 2 / 100;
  label.fontSize = band;
  label.color = {1, 0.92156863f, 0.015686275f, 1};
  label.rect = {0, static_cast<float>(screenHeight - band), static_cast<float>(screenWidth), static_cast<float>(band)};
  // Nothing measured yet before the first frame: no rate rather than 1/0.
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  label.text = fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, fps);
  return label;
}
