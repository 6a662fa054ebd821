/*
 * Holds object trees in scenes that own their roots, and swaps those scenes in and out. Load and
 * unload requests only join a queue, which ApplyPending works through in order; where a scene
 * goes, its objects are destroyed and flushed before the scene itself is dropped. Two further
 * scenes stay outside the loaded list, so loads and unloads pass them by: the finds search one of
 * them first and the other not at all. Those finds share one depth-first walk that ends once a
 * visitor returns true.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pf {

GameObject& Scene::Create(std::string objectName) {
  auto o = std::make_unique<GameObject>(std::move(objectName));
  GameObject& ref = *o;
  AddRoot(std::move(o));
  return ref;
}

// Pointers are copied so that a caller can loop over them while the roots themselves change.
std::vector<GameObject*> Scene::CopyRoots() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

GameObject* Scene::FindRoot(std::string_view objectName) const {
  for (auto& r : roots_)
    if (r->name == objectName && !r->pendingDestroy()) return r.get();
  return nullptr;
}

// Takes ownership. An index outside 0 to the root count appends: with 3 roots, -1 and 4 append,
// and 3 inserts at the end as well.
void Scene::AddRoot(std::unique_ptr<GameObject> o, int index) {
  o->scene_ = this;
  o->parent_ = nullptr;
  GameObject::HierarchyChanged();
  if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(std::move(o));
  else roots_.insert(roots_.begin() + index, std::move(o));
}

// Hands ownership to the caller, or gives null when the object is not a root here. The object's
// scene_ still names this scene until AddRoot sets it anew.
std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject& o) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &o; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  GameObject::HierarchyChanged();
  return out;
}

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), hidden_(std::make_unique<Scene>("HideAndDontSave")) {
  // Until a scene is loaded, new objects go to an untitled scene.
  loaded_.push_back(std::make_unique<Scene>(""));
  active_ = loaded_.back().get();
}

void SceneManager::AddScene(std::string sceneName, Builder build) {
  builders_[std::move(sceneName)] = std::move(build);
}

bool SceneManager::HasScene(std::string_view sceneName) const { return builders_.find(sceneName) != builders_.end(); }

void SceneManager::LoadScene(std::string_view sceneName, LoadSceneMode mode) {
  pending_.push_back({Pending::Kind::Load, std::string(sceneName), mode, nullptr});
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view sceneName, LoadSceneMode mode) {
  AsyncOperation op;
  // The queue entry keeps the operation's state, through which ApplyPending reports back to the
  // caller.
  pending_.push_back({Pending::Kind::Load, std::string(sceneName), mode, op.state_});
  return op;
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view sceneName) {
  AsyncOperation op;
  pending_.push_back({Pending::Kind::Unload, std::string(sceneName), LoadSceneMode::Single, op.state_});
  return op;
}

// Looks only at scenes already loaded, so a scene whose load is still queued gives false and
// leaves the active one unchanged.
bool SceneManager::SetActiveScene(std::string_view sceneName) {
  for (auto& s : loaded_)
    if (s->name() == sceneName) {
      active_ = s.get();
      return true;
    }
  return false;
}

Scene& SceneManager::GetActiveScene() { return *active_; }

Scene* SceneManager::GetSceneByName(std::string_view sceneName) const {
  for (auto& s : loaded_)
    if (s->name() == sceneName) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : loaded_) out.push_back(s.get());
  return out;
}

std::vector<Scene*> SceneManager::SearchOrder() const {
  std::vector<Scene*> out{persistent_.get()};
  for (auto& s : loaded_) out.push_back(s.get());
  return out;
}

// The whole tree moves, even when a child is passed, because scenes own only roots.
void SceneManager::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  Scene* from = root->scene();
  if (!from || from == persistent_.get() || from == hidden_.get()) return;
  auto owned = from->RemoveRoot(*root);
  if (owned) persistent_->AddRoot(std::move(owned));
}

GameObject& SceneManager::CreateHiddenPersistent(std::string objectName) {
  return hidden_->Create(std::move(objectName));
}

void SceneManager::ApplyPending() {
  // Loads queued while applying (by Awake of the new scene) wait for the next frame.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) {
    if (p.kind == Pending::Kind::Load) DoLoad(p.name, p.mode);
    else DoUnload(p.name);
    // Also set when the name was not registered or not loaded: it says the request was handled,
    // not that it succeeded.
    if (p.op) p.op->done = true;
  }
}

// Both callers flush the pending destroys afterwards, before they erase the scene.
void SceneManager::DestroyScene(Scene& scene) {
  for (GameObject* root : scene.CopyRoots()) root->Destroy();
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    debuglog::Write(LogLevel::Error, "scene '" + name + "' is not registered");
    return;
  }
  Engine& engine = Engine::Current();
  if (mode == LoadSceneMode::Single) {
    for (auto& s : loaded_) DestroyScene(*s);
  }
  auto scene = std::make_unique<Scene>(name);
  Scene* raw = scene.get();
  loaded_.push_back(std::move(scene));
  // active_ is a plain pointer into loaded_, so it has to leave the old scenes before they are
  // erased below.
  if (mode == LoadSceneMode::Single) active_ = raw;
  // The old scenes go first, so the new scene's Awake finds only survivors and itself.
  engine.FlushPendingDestroys();
  if (mode == LoadSceneMode::Single)
    std::erase_if(loaded_, [&](const std::unique_ptr<Scene>& s) { return s.get() != raw; });
  Scene* previousActive = active_;
  active_ = raw;  // objects the builder creates at the root land in the new scene
  {
    // The builder's objects wake together once the scene is whole.
    ConstructionScope scope(engine);
    it->second(*raw);
    // Put back inside the scope, so after an additive load the new objects already wake with the
    // earlier scene active.
    active_ = mode == LoadSceneMode::Single ? raw : previousActive;
  }
}

void SceneManager::DoUnload(const std::string& name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) return;
  DestroyScene(*scene);
  Engine::Current().FlushPendingDestroys();
  // Cleared before the erase so it cannot dangle, then refilled from the front of a list that is
  // never left empty. With A and B loaded and A active, unloading A makes B active.
  if (active_ == scene) active_ = nullptr;
  std::erase_if(loaded_, [&](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
  if (loaded_.empty()) loaded_.push_back(std::make_unique<Scene>(""));
  if (!active_) active_ = loaded_.front().get();
}

// ---- finds -----------------------------------------------------------------------------------

namespace {
// True means stop the whole walk. A skipped object hides its entire subtree, so testing activeSelf
// at each level is enough. Children are iterated in place, so a visitor must not add or remove
// any.
bool Visit(GameObject& o, bool includeInactive, ObjectVisitor visit, void* context) {
  if (o.pendingDestroy()) return false;
  if (!includeInactive && !o.activeSelf()) return false;
  if (visit(o, context)) return true;
  for (auto& c : o.children())
    if (Visit(*c, includeInactive, visit, context)) return true;
  return false;
}
}  // namespace

bool VisitObjects(bool includeInactive, ObjectVisitor visit, void* context) {
  for (Scene* s : Engine::Current().scenes().SearchOrder())
    for (auto& r : s->roots())
      if (Visit(*r, includeInactive, visit, context)) return true;
  return false;
}

std::vector<GameObject*> AllObjects(bool includeInactive) {
  std::vector<GameObject*> out;
  VisitObjects(includeInactive, [&](GameObject& o) {
    out.push_back(&o);
    return false;
  });
  return out;
}

GameObject* FindObject(std::string_view name) {
  GameObject* found = nullptr;
  // The assignment yields a non-null pointer, hence true, and runs only on a match; the walk stops
  // at the first one.
  VisitObjects(false, [&](GameObject& o) { return o.name == name && (found = &o); });
  return found;
}

GameObject* FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  VisitObjects(false, [&](GameObject& o) { return o.tag == tag && (found = &o); });
  return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  VisitObjects(false, [&](GameObject& o) {
    if (o.tag == tag) out.push_back(&o);
    return false;
  });
  return out;
}

}  // namespace pf
