#pragma once
// Colliders and the ray test from the camera. The view looks straight along z at the canvas
// plane, so a ray through a screen point meets a collider exactly when the point lies in the
// collider's rect; of several, the nearest to the camera (smallest world z) wins, and of equally
// near ones the one drawn last (later in the tree).
#include <optional>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace pf {

class Camera;

// A box over the object's rect (or `size`, centred on its pivot, when that is set).
class BoxCollider : public Component {
 public:
  Vec2 size;  // zero: the object's own rect
  Rect WorldBounds() const;
};

struct RaycastHit {
  GameObject* gameObject = nullptr;
  Vec3 point;
};

namespace Physics {
// Tests the ray from `camera` through `screenPoint` (canvas units) against the enabled colliders
// of every loaded scene, with no distance limit.
std::optional<RaycastHit> Raycast(const Camera& camera, Vec2 screenPoint);
}  // namespace Physics

}  // namespace pf
