#pragma once
// Scene tree: game objects with a transform, children and components.
//
// Naming in the engine layer: types and methods PascalCase (`SetActive`, `GetComponent`);
// accessors that read like fields camelCase, as the engines we mimic spell them (`transform()`,
// `gameObject()`, `activeSelf()`, `children()`); the game's own names exactly as its documents
// spell them. No two names differ only in case: a copying form says so (`CopyChildren()`).
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace pf {

class Component;
class GameObject;
class Scene;
class Engine;
class RoutineHandle;
class Routine;
enum class StopWhen;

// Position, scale and rotation of an object, and the rect part that widgets use. Positions are
// canvas units with y up. The local position is the pivot's offset from the parent's pivot.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec3 localEulerAngles;  // degrees
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta;

  Transform* parent() const;
  // Size of this rect: the parent's size over the anchors plus sizeDelta. `RectSizeUnder` is
  // the same given the parent's size, for callers that measure many children of one parent.
  Vec2 RectSize() const;
  Vec2 RectSizeUnder(Vec2 parentSize) const { return Scale(parentSize, anchorMax - anchorMin) + sizeDelta; }
  // This rect in its own space, relative to its pivot.
  Rect LocalRect() const;
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // The same with the parent's LocalRect already measured (a layout placing many children).
  void SetAnchoredPosition(Vec2 p, const Rect& parentRect);
  // Both corners relative to the anchors (offsetMin, offsetMax); (0, 0), (0, 0) with stretched
  // anchors fills the parent.
  void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
  void StretchToParent();

  Vec3 position() const;  // world position of the pivot
  void SetPosition(Vec3 world);
  Vec3 lossyScale() const;
  // Both at once, in one walk up the tree; `Under(parentPose)` is this transform's pose given
  // its parent's, for callers that place many children of one parent.
  struct Pose {
    Vec3 position;
    Vec3 scale{1, 1, 1};
  };
  Pose worldPose() const;
  Pose Under(const Pose& parentPose) const;
  // The rect in world (canvas) units, for drawing and hit tests; rotation is not applied.
  Rect WorldRect() const;

  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view path) const;

 private:
  GameObject& owner_;
};

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  Scene* scene() const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  std::vector<GameObject*> CopyChildren() const;  // a copy, safe to iterate while the tree changes

  // A new child at the end of the children, active.
  GameObject& CreateChild(std::string childName);
  // First direct child of that name (inactive included), or nullptr.
  GameObject* Child(std::string_view childName) const;
  // "Panel/OK" below this object, inactive included.
  GameObject* Find(std::string_view path) const;
  // "Canvas/Panel/OK" from the root.
  std::string Path() const;

  bool activeSelf() const { return activeSelf_; }
  // Asked for every component in every update phase: the kept answer is read in place.
  bool activeInHierarchy() const {
    if (activeEpoch_ == hierarchyEpoch_.load(std::memory_order_relaxed)) return activeCached_;
    return MeasureActiveInHierarchy();
  }
  void SetActive(bool active);

  template <class T, class... A>
  T& AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Destroyed at the end of the frame with its children and components; idempotent.
  void Destroy();
  // Moves on whenever an object anywhere is made, destroyed, moved in the tree or (de)activated,
  // or gains or (dis)ables a component: a search of the tree may keep its answer while it stays.
  // Renaming does not move it.
  static std::uint64_t HierarchyEpoch() { return hierarchyEpoch_.load(std::memory_order_relaxed); }
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  friend class Component;

  Component& Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool becameActive);
  std::unique_ptr<GameObject> Detach();
  void Adopt(std::unique_ptr<GameObject> child, int index = -1);
  void Teardown();  // lifecycle end of this subtree (disable, destroy hooks)
  void MarkDead();  // Refs to this subtree read empty from now on

  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // for roots; children ask their root
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  // activeInHierarchy is asked for every component every frame: each object keeps its answer
  // until any object's activity or parent changes (the epoch moves on).
  static void HierarchyChanged() { hierarchyEpoch_.fetch_add(1, std::memory_order_relaxed); }
  bool MeasureActiveInHierarchy() const;
  static inline std::atomic<std::uint64_t> hierarchyEpoch_{1};
  mutable std::uint64_t activeEpoch_ = 0;
  mutable bool activeCached_ = false;
};

// A behaviour on a game object. The engine calls the hooks: Awake once when the object first
// becomes active in the hierarchy (after a builder has wired the fields of a new tree),
// OnEnable/OnDisable whenever it becomes active and enabled or stops being so, Start once
// before its first Update, Update and LateUpdate every frame while active and enabled,
// FixedUpdate at each fixed step while active and enabled, and
// OnDestroy when the object is destroyed.
class Component : public Object {
 public:
  // What the draw order and the hit test ask of every object they pass, told without a cast.
  enum class Role : std::uint8_t { Other, Graphic, Canvas };
  Component() = default;
  explicit Component(Role role) : role_(role) {}
  ~Component() override = default;
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  const std::string& name() const { return gameObject_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }
  bool awakened() const { return awakeCalled_; }
  // Destroyed, and kept on its object only until the end-of-frame flush.
  bool destroyed() const { return destroyed_; }

  // Runs the routine at once up to its first wait. It stops when this object is hidden or
  // destroyed (or only when destroyed, with StopWhen::Destroyed). Refused while inactive.
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(Routine routine, StopWhen when);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }

  Role role() const { return role_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A behaviour without its own Update or LateUpdate is taken off that phase once it has run
  // the empty one: most components of a screen have neither, and the phases visit every one.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  // Each fixed step, before the 2D world moves (Time::fixedDeltaTime apart).
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  // OnEnable, with the engine told it may start.
  void Enable();
  GameObject* gameObject_ = nullptr;
  std::uint64_t serial_ = 0;  // registration order: Starts run in it
  bool enabled_ = true;
  bool awakeCalled_ = false;
  bool startCalled_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  bool noFixedUpdate_ = false;
  Role role_ = Role::Other;
};

// ---- templates -------------------------------------------------------------------------------

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *c;
  Attach(std::move(c));
  return ref;
}

namespace detail {
// A failed dynamic_cast walks the whole class tree and compares type names across libraries.
// What the cast gives is the same for every object of one class (whether it converts, and by
// which offset), so it is remembered per class; a small direct-mapped table in front of the map
// keeps the search of a big tree, which asks every component, clear of the map's division.
template <class T>
T* CastComponent(Component* c) {
  struct Known {
    bool converts = false;
    std::ptrdiff_t offset = 0;
  };
  struct Slot {
    const std::type_info* type = nullptr;
    Known known;
  };
  thread_local std::array<Slot, 256> recent{};
  thread_local std::unordered_map<const std::type_info*, Known> classes;
  const std::type_info* type = &typeid(*c);
  Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & (recent.size() - 1)];
  if (slot.type != type) {
    auto known = classes.find(type);
    if (known == classes.end()) {
      T* t = dynamic_cast<T*>(c);
      Known k{t != nullptr, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0};
      known = classes.emplace(type, k).first;
    }
    slot = {type, known->second};
  }
  return slot.known.converts ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.known.offset) : nullptr;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = detail::CastComponent<T>(c.get()); t && !c->destroyed_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = detail::CastComponent<T>(c.get()); t && !c->destroyed_) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (auto& child : children_)
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace pf
