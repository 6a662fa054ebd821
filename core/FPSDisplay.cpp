#include "core/FPSDisplay.h"

#include "core/CompositeFormat.h"
#include "platform/Engine.h"

void FPSDisplay::Awake() {
  pf::GameObject& label = gameObject().CreateChild("FPS Label");
  auto& canvas = label.AddComponent<pf::Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = kSortingOrder;
  auto& text = label.AddComponent<pf::Text>();
  text.raycastTarget = false;
  text.richText = false;
  text_ = pf::Ref<pf::Text>(&text);
}

void FPSDisplay::OnEnable() {
  if (pf::Text* t = text()) t->gameObject().SetActive(true);
}

void FPSDisplay::OnDisable() {
  if (pf::Text* t = text()) t->gameObject().SetActive(false);
}

void FPSDisplay::Update() {
  const float frame = static_cast<float>(pf::Engine::Current().time().unscaledDeltaTime);
  deltaTime += (frame - deltaTime) * 0.1f;
}

void FPSDisplay::LateUpdate() {
  pf::Text* t = text();
  if (!t) return;
  // The screen is the canvas: the window shows the reference screen scaled into its letterbox.
  const Label label =
      OnGUI(static_cast<int>(pf::Canvas::kReferenceSize.x), static_cast<int>(pf::Canvas::kReferenceSize.y));
  t->SetText(label.text);
  t->fontSize = label.fontSize;
  t->color = label.color;
  t->alignment = label.alignment;
  // The band in screen units whatever this object's place and scale: a lossy scale of 1, the
  // pivot on the band's lower-left corner.
  pf::Transform& tr = t->transform();
  const pf::Vec3 parentScale = transform().lossyScale();
  tr.localScale = {parentScale.x != 0 ? 1 / parentScale.x : 1, parentScale.y != 0 ? 1 / parentScale.y : 1,
                   parentScale.z != 0 ? 1 / parentScale.z : 1};
  tr.anchorMin = tr.anchorMax = {0.5f, 0.5f};
  tr.pivot = {0, 0};
  tr.sizeDelta = {label.rect.w, label.rect.h};
  tr.SetPosition({label.rect.x, label.rect.y, 0});
}

FPSDisplay::Label FPSDisplay::OnGUI(int screenWidth, int screenHeight) const {
  Label label;
  const int band = screenHeight * 2 / 100;
  label.fontSize = band;
  label.color = {1, 0.92156863f, 0.015686275f, 1};
  label.rect = {0, static_cast<float>(screenHeight - band), static_cast<float>(screenWidth), static_cast<float>(band)};
  // Nothing measured yet before the first frame: no rate rather than 1/0.
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  label.text = CompositeFormat::Format("{0:0.0} ms ({1:0.} fps)", deltaTime * 1000.0f, fps);
  return label;
}
