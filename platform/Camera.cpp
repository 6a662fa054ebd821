#include "platform/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"

namespace pf {
namespace {

// Enabled cameras in the order they were enabled; a per-frame scene search would cost a walk
// of the whole tree. The engine is kept so two engines in one process never mix cameras.
struct Entry {
  Engine* engine;
  Ref<Camera> camera;
};
std::vector<Entry>& Enabled() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void Camera::OnEnable() {
  if (!Engine::HasCurrent()) return;
  Enabled().push_back({&Engine::Current(), Ref<Camera>(this)});
}

void Camera::OnDisable() {
  std::erase_if(Enabled(), [this](const Entry& e) { return !e.camera || e.camera.Get() == this; });
}

void Camera::Clear(bool clearDepth, bool clearColor, Color color) {
  ++clearCount_;
  lastClear_ = ClearEvent{rect, clearDepth, clearColor, color};
}

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine* engine = &Engine::Current();
  for (const Entry& e : Enabled()) {
    Camera* c = e.camera.Get();
    if (e.engine == engine && c && c->isActiveAndEnabled() && c->gameObject().tag == kMainCameraTag) return c;
  }
  return nullptr;
}

void Camera::PreCullAll() {
  Engine* engine = &Engine::Current();
  // Listeners may enable or disable cameras; work on a copy.
  std::vector<Ref<Camera>> cameras;
  for (const Entry& e : Enabled())
    if (e.engine == engine && e.camera) cameras.push_back(e.camera);
  for (Ref<Camera>& ref : cameras)
    if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) c->onPreCull.Invoke();
}

}  // namespace pf
