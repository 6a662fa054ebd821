#pragma once
// 2D bodies and trigger volumes for the field, on Box2D, beside the tap colliders of Physics.h.
// A BoxCollider2D is a box over its object's pivot, sized in the object's own units (its world
// scale applies, so a box under a scaled field is measured in field units): solid walls stop
// bodies, triggers only report what enters and leaves them. An object that also has a
// Rigidbody2D is a moving body; every other collider stands still (it follows its transform
// when the transform moves). The engine steps the world at a fixed rate, after the objects'
// FixedUpdate, and raises the trigger signals after each step.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Signal.h"

class b2World;
class b2Body;

namespace pf {

class PhysicsWorld2D;
class Rigidbody2D;

class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};  // the object's units
  Vec2 offset;      // from the pivot, the object's units
  bool isTrigger = false;
  // Raised on both colliders of a pair, with the other one, once when they start touching and
  // once when they stop (also when either is disabled or destroyed while touching).
  Signal<BoxCollider2D&> onTriggerEnter;
  Signal<BoxCollider2D&> onTriggerExit;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;
  b2Body* body_ = nullptr;
  Vec2 syncedPosition_;
  // What the body's box was made from: a change is taken at the next step.
  Vec2 builtSize_, builtOffset_, builtScale_;
  bool builtTrigger_ = false;
  PhysicsWorld2D* world_ = nullptr;
};

class Rigidbody2D : public Component {
 public:
  enum Constraints : unsigned {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePosition | FreezeRotation,
  };
  unsigned constraints = FreezeRotation;
  // Moves by `worldDelta` during the next step; solid colliders stop it. Frozen axes stay put.
  void MoveBy(Vec2 worldDelta);
  Vec2 pendingMove() const { return move_; }

  // The collider beside it becomes a moving body (and a still one again without it).
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  Vec2 move_;
};

class PhysicsWorld2D {
 public:
  friend class Rigidbody2D;
  // Seconds of one step; world units per Box2D metre (Box2D is tuned for metres, the canvas
  // counts pixels).
  static constexpr std::int64_t kStepMicros = 20'000;
  static constexpr float kStepSeconds = kStepMicros / 1e6f;
  static constexpr float kUnitsPerMetre = 100;

  PhysicsWorld2D();
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // One fixed step: colliders follow moved transforms, bodies move, transforms follow bodies,
  // then the trigger signals of the step. A world at rest (nothing moved, added or removed in
  // this step or the one before) is not stepped: it would find nothing new.
  void Step();
  std::size_t colliderCount() const { return colliders_.size(); }
  // Steps the world was actually stepped (those at rest are not counted).
  std::uint64_t stepsTaken() const { return stepsTaken_; }

 private:
  friend class BoxCollider2D;
  class Contacts;
  void Add(BoxCollider2D& c);
  void Rebuild(BoxCollider2D& c);
  void MakeFixture(BoxCollider2D& c);
  void Remove(BoxCollider2D& c);
  void DispatchEvents();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Contacts> contacts_;
  std::vector<BoxCollider2D*> colliders_;
  std::vector<BoxCollider2D*> moving_;
  bool dispatching_ = false;
  // Steps still to take before the world is at rest: a change is stepped, and the step after
  // it reports the touches where things came to be.
  int unsettled_ = 0;
  std::uint64_t stepsTaken_ = 0;
};

}  // namespace pf
