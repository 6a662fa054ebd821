#include "platform/Physics.h"

#include "platform/Camera.h"
#include "platform/Engine.h"

namespace pf {

Rect BoxCollider::WorldBounds() const {
  if (size.x == 0 && size.y == 0) return transform().WorldRect();
  const Transform::Pose pose = transform().worldPose();
  const Vec3 centre = pose.position;
  const Vec3 scale = pose.scale;
  const float w = size.x * scale.x, h = size.y * scale.y;
  return Rect{centre.x - w / 2, centre.y - h / 2, w, h};
}

namespace {

void Collect(GameObject& object, Vec2 point, std::optional<RaycastHit>& best) {
  if (!object.activeSelf() || object.pendingDestroy()) return;
  for (const auto& c : object.components()) {
    auto* collider = detail::CastComponent<BoxCollider>(c.get());
    if (!collider || !collider->enabled() || !collider->WorldBounds().Contains(point)) continue;
    const float z = object.transform().position().z;
    // Later in the tree is drawn over earlier, so an equally near later hit wins.
    if (!best || z <= best->point.z) best = RaycastHit{&object, {point.x, point.y, z}};
  }
  for (const auto& child : object.children()) Collect(*child, point, best);
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Camera& camera, Vec2 screenPoint) {
  std::optional<RaycastHit> best;
  if (!camera.isActiveAndEnabled() || !Engine::HasCurrent()) return best;
  // The view is not scaled or moved: a screen point is the world point under it.
  for (Scene* scene : Engine::Current().scenes().SearchOrder())
    for (const auto& root : scene->roots()) Collect(*root, screenPoint, best);
  return best;
}

}  // namespace pf
