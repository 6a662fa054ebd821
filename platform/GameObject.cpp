/*
 * Places transforms by walking up the parent chain, and runs component hooks as objects move,
 * appear, hide and die. An object in the tree is owned by its parent's child list or its scene's
 * roots; Detach hands that ownership out, and Adopt or AddRoot takes it in. Changes to activity or
 * parentage move the shared hierarchy epoch on, which outdates the activity answers objects cache,
 * so it must move before hooks ask again. Destroy only marks and queues an object; Teardown later
 * runs the closing hooks and MarkDead ends the lives that Refs watch.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <array>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace pf {

// ---- Transform -------------------------------------------------------------------------------

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Recurses to the root, whose parent size counts as zero, so a root measures just its sizeDelta.
// Under a parent 800 wide, anchors 0.25 to 0.75 with sizeDelta 20 give 800 * 0.5 + 20 = 420.
Vec2 Transform::RectSize() const {
  Vec2 parentSize;
  if (const Transform* p = parent()) parentSize = p->RectSize();
  return RectSizeUnder(parentSize);
}

Rect Transform::LocalRect() const {
  Vec2 size = RectSize();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

namespace {
// Where the anchors put this rect's pivot in the parent's rect `pr`, relative to the parent's pivot.
Vec2 AnchorReference(const Transform& t, const Rect& pr) {
  // The pivot picks a point between the two anchors. With a parent rect from -200 to 200, anchors
  // 0 to 1 and pivot 0.25, the reference is -200 + 400 * 0.25 = -100.
  Vec2 anchor = t.anchorMin + Scale(t.anchorMax - t.anchorMin, t.pivot);
  return {pr.x + pr.w * anchor.x, pr.y + pr.h * anchor.y};
}
Vec2 AnchorReference(const Transform& t) {
  const Transform* p = t.parent();
  return p ? AnchorReference(t, p->LocalRect()) : Vec2{};
}
}  // namespace

Vec2 Transform::anchoredPosition() const { return localPosition.xy() - AnchorReference(*this); }

void Transform::SetAnchoredPosition(Vec2 p) {
  const Transform* up = parent();
  SetAnchoredPosition(p, up ? up->LocalRect() : Rect{});
}

// Leaves z alone. The result depends on the anchors and pivot held now; changing those later keeps
// localPosition, so anchoredPosition then reads differently.
void Transform::SetAnchoredPosition(Vec2 p, const Rect& parentRect) {
  Vec2 local = AnchorReference(*this, parentRect) + p;
  localPosition.x = local.x;
  localPosition.y = local.y;
}

void Transform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
  // sizeDelta comes first because the position is the pivot's point between the two corners.
  // Stretched in a parent 400 wide, offsets 10 and -30 give sizeDelta -40 and, at pivot 0.5,
  // position -10: the rect spans -190 to 170.
  sizeDelta = offsetMax - offsetMin;
  SetAnchoredPosition(offsetMin + Scale(sizeDelta, pivot));
}

void Transform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsets({0, 0}, {0, 0});
}

Transform::Pose Transform::Under(const Pose& parentPose) const {
  return {parentPose.position + Scale(localPosition, parentPose.scale), Scale(localScale, parentPose.scale)};
}

Transform::Pose Transform::worldPose() const {
  // Each level's pose is needed by the one below it: the chain is walked once, root first.
  std::array<const Transform*, 32> chain;
  // Takes the nearest 32 levels, this one included; a chain of 40 leaves the top 8 to the
  // recursive call. Just the first `depth` slots are filled, so no others may be read.
  std::size_t depth = 0;
  const Transform* top = this;
  for (; top && depth < chain.size(); top = top->parent()) chain[depth++] = top;
  Pose pose = top ? top->worldPose() : Pose{};  // deeper than the buffer: the rest first
  while (depth > 0) pose = chain[--depth]->Under(pose);
  return pose;
}

Vec3 Transform::lossyScale() const { return worldPose().scale; }

Vec3 Transform::position() const { return worldPose().position; }

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  if (!p) {
    localPosition = world;
    return;
  }
  const Pose up = p->worldPose();
  Vec3 s = up.scale;
  Vec3 d = world - up.position;
  // Undoes the parent's pose: world x 150 under a parent at 100 with scale 2 becomes 25. An axis
  // scaled to zero cannot be undone, so it gets 0.
  localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Rect Transform::WorldRect() const {
  Rect local = LocalRect();
  const Pose pose = worldPose();
  const Vec3 s = pose.scale;
  const Vec3 p = pose.position;
  Rect r{p.x + local.x * s.x, p.y + local.y * s.y, local.w * s.x, local.h * s.y};
  // A negative scale mirrors the rect, so x holds its right edge: x 50 with width -20 becomes x 30
  // with width 20.
  if (r.w < 0) {
    r.x += r.w;
    r.w = -r.w;
  }
  if (r.h < 0) {
    r.y += r.h;
    r.h = -r.h;
  }
  return r;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* np = newParent ? &newParent->gameObject() : nullptr;
  // Setting the same parent again changes nothing, sibling order included. Null for an object that
  // has no parent also ends here, so a root stays in its own scene.
  if (np == owner_.parent_) return;
  for (GameObject* o = np; o; o = o->parent_)
    if (o == &owner_) return;  // never under itself
  // Pose and activity depend on the old parent, so both are read before Detach.
  const Pose pose = worldPose();
  Vec3 world = pose.position;
  Vec3 scale = pose.scale;
  bool wasActive = owner_.activeInHierarchy();
  auto self = owner_.Detach();
  if (np) {
    np->Adopt(std::move(self));
  } else {
    Engine::Current().scenes().GetActiveScene().AddRoot(std::move(self));
  }
  // Runs after the move because SetPosition measures against the new parent. World scale 3 under a
  // parent scaled 2 becomes local 1.5; a zero parent axis falls back to 1.
  if (worldPositionStays) {
    SetPosition(world);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    localScale = {ps.x != 0 ? scale.x / ps.x : 1, ps.y != 0 ? scale.y / ps.y : 1, ps.z != 0 ? scale.z / ps.z : 1};
  }
  // Hooks run just when the effective activity differs, so a move between two active parents fires
  // none.
  bool nowActive = owner_.activeInHierarchy();
  if (wasActive != nowActive) owner_.PropagateActive(nowActive);
}

namespace {
// The accessors give const lists; the cast lets SetSiblingIndex reorder them in place. Null means
// the object is in neither a parent nor a scene.
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject& o) {
  if (o.parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&o.parent()->children());
  if (Scene* s = o.scene()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&s->roots());
  return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  auto* list = SiblingList(owner_);
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == &owner_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto* list = SiblingList(owner_);
  if (!list || list->empty()) return;
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == index) return;
  // The index is the final position, counted after removal: moving A to 2 in A, B, C leaves B, C,
  // then appends A. The clamp to size - 1 keeps the insert within the shortened list.
  auto item = std::move((*list)[from]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + index, std::move(item));
  GameObject::HierarchyChanged();  // the tree order changed
}

// The huge index is clamped to the last position.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_.children_[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* o = owner_.Find(path);
  return o ? &o->transform() : nullptr;
}

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

std::vector<GameObject*> GameObject::CopyChildren() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

GameObject& GameObject::CreateChild(std::string childName) {
  auto child = std::make_unique<GameObject>(std::move(childName));
  GameObject& ref = *child;
  Adopt(std::move(child));
  return ref;
}

GameObject* GameObject::Child(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName && !c->pendingDestroy_) return c.get();
  return nullptr;
}

// An empty path gives this object. Each step takes the first live child of that name and never
// backtracks, so with two children called "Panel" the second is not searched.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty() && o) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    o = o->Child(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(o);
}

std::string GameObject::Path() const {
  std::string p = name;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

bool GameObject::MeasureActiveInHierarchy() const {
  // The epoch is read before measuring, so a change made meanwhile leaves this answer outdated
  // rather than wrongly current.
  const std::uint64_t epoch = hierarchyEpoch_.load(std::memory_order_relaxed);
  activeCached_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
  activeEpoch_ = epoch;
  return activeCached_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  HierarchyChanged();
  // Under an inactive parent the flag alone changes; hooks wait until the parent becomes active.
  if (parentActive && !pendingDestroy_) PropagateActive(active);
}

void GameObject::PropagateActive(bool becameActive) {
  Engine& engine = Engine::Current();
  if (becameActive && engine.constructing()) {
    // Hooks of a tree under construction run when its builder returns.
    for (auto& c : components_) engine.Defer(*c);
  } else {
    // Indexed, with the size read again each time, because a hook may add components. The awake
    // and enabled flags keep those that Attach already started from being started twice.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      if (becameActive) {
        if (!activeInHierarchy()) return;  // a hook hid us again
        if (!c->awakeCalled_) {
          c->awakeCalled_ = true;
          c->Awake();
        }
        // Asked again because Awake may have disabled the component or hidden the object.
        if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) c->Enable();
      } else if (c->enabledCalled_) {
        // Cleared before the hook, so a nested hide or disable cannot run OnDisable twice.
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
    if (!becameActive) engine.scheduler().OnHidden(*this);
  }
  // Children with activeSelf off are skipped with their subtrees: they were inactive before and
  // stay so.
  for (GameObject* child : CopyChildren())
    if (child->activeSelf_ && !child->pendingDestroy_) child->PropagateActive(becameActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.gameObject_ = this;
  components_.push_back(std::move(c));
  HierarchyChanged();  // what a search of the tree finds
  Engine& engine = Engine::Current();
  engine.Register(ref);
  // On an inactive object the component is registered but its hooks wait for PropagateActive to
  // reach it.
  if (!activeInHierarchy() || pendingDestroy_) return ref;
  if (engine.constructing()) {
    engine.Defer(ref);
    return ref;
  }
  ref.awakeCalled_ = true;
  ref.Awake();
  if (ref.enabled_ && !ref.enabledCalled_ && activeInHierarchy() && !ref.destroyed_) ref.Enable();
  return ref;
}

// The caller receives ownership, and dropping the result deletes the subtree. Null means there was
// no parent or scene to leave.
std::unique_ptr<GameObject> GameObject::Detach() {
  if (parent_) {
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    HierarchyChanged();
    return self;
  }
  if (scene_) {
    Scene* s = scene_;
    scene_ = nullptr;
    return s->RemoveRoot(*this);
  }
  return nullptr;
}

// Runs no hooks: SetParent compares activity afterwards, and a child from CreateChild has no
// components yet. A negative or too large index appends.
void GameObject::Adopt(std::unique_ptr<GameObject> child, int index) {
  child->parent_ = this;
  child->scene_ = nullptr;
  HierarchyChanged();
  if (index < 0 || index > static_cast<int>(children_.size())) children_.push_back(std::move(child));
  else children_.insert(children_.begin() + index, std::move(child));
}

// Marks this object alone, not its children, and it stays in the tree and active until the queue
// is processed.
void GameObject::Destroy() {
  if (pendingDestroy_) return;
  pendingDestroy_ = true;
  HierarchyChanged();  // searches skip it from now
  Engine::Current().QueueDestroy(*this);
}

void GameObject::Teardown() {
  Engine& engine = Engine::Current();
  // Children end first, so their closing hooks still find this object's components alive.
  for (GameObject* child : CopyChildren()) child->Teardown();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    // Set between the hooks: OnDisable still finds the component through GetComponent, while
    // OnDestroy does not and can no longer start routines. A component that never woke gets no
    // OnDestroy.
    c->destroyed_ = true;
    if (c->awakeCalled_) c->OnDestroy();
    engine.scheduler().OnDestroyed(*c);
  }
  engine.scheduler().OnDestroyed(*this);
}

// Marks the whole subtree, children before their parent, and calls no lifecycle hooks; those
// belong to Teardown.
void GameObject::MarkDead() {
  pendingDestroy_ = true;
  for (auto& child : children_) child->MarkDead();
  for (auto& c : components_) c->EndLife();
  EndLife();
}

// ---- Component -------------------------------------------------------------------------------

void Component::Enable() {
  // Set before OnEnable, so a component that disables itself in that hook still gets its
  // OnDisable.
  enabledCalled_ = true;
  Engine::Current().NoteEnabled(*this);
  OnEnable();
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  GameObject::HierarchyChanged();  // whether it may start
  // While the object is inactive just the flag is kept; PropagateActive reads it when the object
  // appears.
  if (destroyed_ || !gameObject_->activeInHierarchy()) return;
  if (e) {
    if (!awakeCalled_) {
      awakeCalled_ = true;
      Awake();
    }
    if (!enabledCalled_) Enable();
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return StartCoroutine(std::move(routine), StopWhen::HiddenOrDestroyed);
}

RoutineHandle Component::StartCoroutine(Routine routine, StopWhen when) {
  // Tests the object's activity, not `enabled_`, so a disabled component on an active object may
  // still start a routine. A refusal logs a warning and returns an empty handle.
  if (destroyed_ || !gameObject_->activeInHierarchy()) {
    debuglog::Write(LogLevel::Warning, "a routine could not start because " + gameObject_->Path() + " is inactive");
    return {};
  }
  return Engine::Current().scheduler().Run(std::move(routine), Ref<Object>(this), gameObject_, when);
}

// Makes the same scheduler call as Teardown, but the component lives on and may start new routines
// afterwards.
void Component::StopAllCoroutines() { Engine::Current().scheduler().OnDestroyed(*this); }

}  // namespace pf
