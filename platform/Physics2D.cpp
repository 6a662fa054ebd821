#include "platform/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace pf {

namespace {
constexpr float kToMetres = 1 / PhysicsWorld2D::kUnitsPerMetre;

Vec2 Abs(Vec3 s) { return {std::abs(s.x), std::abs(s.y)}; }
Vec2 WorldScale(const BoxCollider2D& c) { return Abs(c.transform().lossyScale()); }
Vec2 OffsetOf(const BoxCollider2D& c, Vec2 worldScale) { return {c.offset.x * worldScale.x, c.offset.y * worldScale.y}; }
Vec2 PivotOf(const BoxCollider2D& c, const Transform::Pose& pose) {
  return Vec2{pose.position.x, pose.position.y} + OffsetOf(c, Abs(pose.scale));
}
Vec2 PivotOf(const BoxCollider2D& c) { return PivotOf(c, c.transform().worldPose()); }
// A change, and the step after it, where the touches it made are reported.
constexpr int kSettleSteps = 2;
b2Vec2 Metres(Vec2 v) { return {v.x * kToMetres, v.y * kToMetres}; }
}  // namespace

// Box2D reports touches in the middle of its step, where the world may not change: they are
// kept and raised after it.
class PhysicsWorld2D::Contacts : public b2ContactListener {
 public:
  struct Event {
    Ref<BoxCollider2D> a, b;
    bool enter;
  };
  std::vector<Event> events;

  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

 private:
  void Record(b2Contact* contact, bool enter) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    auto* a = reinterpret_cast<BoxCollider2D*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<BoxCollider2D*>(fb->GetUserData().pointer);
    if (a && b) events.push_back({Ref<BoxCollider2D>(a), Ref<BoxCollider2D>(b), enter});
  }
};

PhysicsWorld2D::PhysicsWorld2D() : world_(std::make_unique<b2World>(b2Vec2(0, 0))), contacts_(std::make_unique<Contacts>()) {
  world_->SetContactListener(contacts_.get());
  // Discrete collision, as the engine's bodies have by default: the field's walkers are far too
  // slow to cross a wall within one step, and the time-of-impact pass was a sixth of the step.
  world_->SetContinuousPhysics(false);
}

PhysicsWorld2D::~PhysicsWorld2D() {
  for (BoxCollider2D* c : colliders_) {
    c->body_ = nullptr;
    c->world_ = nullptr;
  }
  world_->SetContactListener(nullptr);
}

void PhysicsWorld2D::Add(BoxCollider2D& c) {
  if (c.body_) return;
  Rigidbody2D* rb = c.GetComponent<Rigidbody2D>();
  if (rb && !rb->isActiveAndEnabled()) rb = nullptr;
  b2BodyDef def;
  def.type = rb ? b2_dynamicBody : b2_staticBody;
  c.syncedPosition_ = PivotOf(c);
  def.position = Metres(c.syncedPosition_);
  def.fixedRotation = true;  // the field has no turning bodies
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  c.body_ = world_->CreateBody(&def);
  MakeFixture(c);
  c.world_ = this;
  colliders_.push_back(&c);
  if (rb) moving_.push_back(&c);
}

void PhysicsWorld2D::MakeFixture(BoxCollider2D& c) {
  if (b2Fixture* old = c.body_->GetFixtureList()) c.body_->DestroyFixture(old);
  const Vec2 scale = WorldScale(c);
  b2PolygonShape box;
  box.SetAsBox(std::max(c.size.x * scale.x, 0.01f) * 0.5f * kToMetres,
               std::max(c.size.y * scale.y, 0.01f) * 0.5f * kToMetres);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = c.isTrigger;
  fixture.density = 1;
  fixture.friction = 0;
  fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  c.body_->CreateFixture(&fixture);
  c.builtSize_ = c.size;
  c.builtOffset_ = c.offset;
  c.builtScale_ = scale;
  c.builtTrigger_ = c.isTrigger;
  unsettled_ = kSettleSteps;
}

void PhysicsWorld2D::Remove(BoxCollider2D& c) {
  if (!c.body_) return;
  b2Body* body = std::exchange(c.body_, nullptr);
  c.world_ = nullptr;
  unsettled_ = kSettleSteps;
  std::erase(colliders_, &c);
  std::erase(moving_, &c);
  world_->DestroyBody(body);  // touching triggers report their exit
  if (!dispatching_) DispatchEvents();
}

void PhysicsWorld2D::Step() {
  // A map's walls share a parent: its pose is found once for the run of them.
  const Transform* lastParent = nullptr;
  Transform::Pose parentPose;
  for (BoxCollider2D* c : colliders_) {
    if (c->size != c->builtSize_ || c->isTrigger != c->builtTrigger_ || c->offset != c->builtOffset_) MakeFixture(*c);
    const Transform& t = c->transform();
    const Transform* parent = t.parent();
    if (parent != lastParent) {
      lastParent = parent;
      parentPose = parent ? parent->worldPose() : Transform::Pose{};
    }
    const Vec2 p = PivotOf(*c, t.Under(parentPose));
    if (p == c->syncedPosition_) continue;  // walls rarely move: no broad-phase work for them
    c->syncedPosition_ = p;
    c->body_->SetTransform(Metres(p), 0);
    unsettled_ = kSettleSteps;
  }
  for (BoxCollider2D* c : moving_) {
    Rigidbody2D* rb = c->GetComponent<Rigidbody2D>();
    Vec2 v = rb ? rb->move_ * (1 / kStepSeconds) : Vec2{};
    if (rb) {
      if (rb->constraints & Rigidbody2D::FreezePositionX) v.x = 0;
      if (rb->constraints & Rigidbody2D::FreezePositionY) v.y = 0;
      rb->move_ = {};
    }
    if (v != Vec2{}) unsettled_ = kSettleSteps;
    c->body_->SetLinearVelocity(Metres(v));
    c->body_->SetAwake(true);
  }
  if (unsettled_ == 0) return;
  --unsettled_;
  ++stepsTaken_;
  world_->Step(kStepSeconds, 8, 3);
  for (BoxCollider2D* c : moving_) {
    Rigidbody2D* rb = c->GetComponent<Rigidbody2D>();
    b2Vec2 m = c->body_->GetPosition();
    Vec2 p{m.x * kUnitsPerMetre, m.y * kUnitsPerMetre};
    // What other bodies pushed along a frozen axis is undone.
    const unsigned frozen = rb ? rb->constraints : 0;
    if (frozen & Rigidbody2D::FreezePositionX) p.x = c->syncedPosition_.x;
    if (frozen & Rigidbody2D::FreezePositionY) p.y = c->syncedPosition_.y;
    if (frozen & Rigidbody2D::FreezePosition) c->body_->SetTransform(Metres(p), 0);
    c->body_->SetLinearVelocity({0, 0});
    if (p == c->syncedPosition_) continue;
    unsettled_ = kSettleSteps;  // pushed out of a wall, say: it may go on being pushed
    const Transform::Pose pose = c->transform().worldPose();
    const Vec2 offset = OffsetOf(*c, Abs(pose.scale));
    c->transform().SetPosition({p.x - offset.x, p.y - offset.y, pose.position.z});
    c->syncedPosition_ = PivotOf(*c);
  }
  DispatchEvents();
}

void PhysicsWorld2D::DispatchEvents() {
  dispatching_ = true;
  // A signal may hide or destroy colliders, which adds exits: the list grows while it is read.
  for (std::size_t i = 0; i < contacts_->events.size(); ++i) {
    Contacts::Event e = contacts_->events[i];
    BoxCollider2D* a = e.a.Get();
    BoxCollider2D* b = e.b.Get();
    if (!a || !b) continue;
    if (e.enter) {
      a->onTriggerEnter.Invoke(*b);
      if ((b = e.b.Get()) && (a = e.a.Get())) b->onTriggerEnter.Invoke(*a);
    } else {
      a->onTriggerExit.Invoke(*b);
      if ((b = e.b.Get()) && (a = e.a.Get())) b->onTriggerExit.Invoke(*a);
    }
  }
  contacts_->events.clear();
  dispatching_ = false;
}

void BoxCollider2D::OnEnable() {
  if (Engine::HasCurrent()) Engine::Current().physics2d().Add(*this);
}

void BoxCollider2D::OnDisable() {
  if (world_) world_->Remove(*this);
}

void BoxCollider2D::OnDestroy() {
  if (world_) world_->Remove(*this);
}

void PhysicsWorld2D::Rebuild(BoxCollider2D& c) {
  Remove(c);
  if (c.isActiveAndEnabled()) Add(c);
}

void Rigidbody2D::OnEnable() {
  if (auto* c = GetComponent<BoxCollider2D>(); c && c->world_) c->world_->Rebuild(*c);
}

void Rigidbody2D::OnDisable() {
  if (auto* c = GetComponent<BoxCollider2D>(); c && c->world_) c->world_->Rebuild(*c);
}

void Rigidbody2D::MoveBy(Vec2 worldDelta) { move_ = move_ + worldDelta; }

}  // namespace pf
