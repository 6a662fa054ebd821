#pragma once
// Scenes and scene loading. Loads and unloads take effect at the end of the frame, so code
// after a load still sees the old scene; asynchronous ones report done from the next frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/GameObject.h"

namespace pf {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // A new root object of this scene, active.
  GameObject& Create(std::string objectName);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  std::vector<GameObject*> CopyRoots() const;
  GameObject* FindRoot(std::string_view objectName) const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class Engine;
  void AddRoot(std::unique_ptr<GameObject> o, int index = -1);
  std::unique_ptr<GameObject> RemoveRoot(GameObject& o);
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload; copyable handle, awaitable in a routine.
class AsyncOperation {
 public:
  AsyncOperation() : state_(std::make_shared<State>()) {}
  bool IsDone() const { return state_->done; }
  float progress() const { return state_->done ? 1.f : 0.f; }

 private:
  friend class SceneManager;
  struct State {
    bool done = false;
  };
  std::shared_ptr<State> state_;
};

class SceneManager {
 public:
  SceneManager();
  using Builder = std::function<void(Scene&)>;
  // The code that fills a scene when it is loaded (our stand-in for scene files).
  void AddScene(std::string sceneName, Builder build);
  bool HasScene(std::string_view sceneName) const;

  void LoadScene(std::string_view sceneName, LoadSceneMode mode = LoadSceneMode::Single);
  AsyncOperation LoadSceneAsync(std::string_view sceneName, LoadSceneMode mode = LoadSceneMode::Single);
  AsyncOperation UnloadSceneAsync(std::string_view sceneName);
  bool SetActiveScene(std::string_view sceneName);
  Scene& GetActiveScene();
  Scene* GetSceneByName(std::string_view sceneName) const;
  // Loaded scenes in load order, without the persistent and hidden ones.
  std::vector<Scene*> LoadedScenes() const;
  // Every scene searched by finds: persistent first, then the loaded scenes.
  std::vector<Scene*> SearchOrder() const;

  // Moves the object's root into the scene that survives every load.
  void DontDestroyOnLoad(GameObject& object);
  // An object that is never listed, never unloaded and survives every load.
  GameObject& CreateHiddenPersistent(std::string objectName);
  Scene& persistentScene() { return *persistent_; }

  // End-of-frame phase: applies the queued loads and unloads.
  void ApplyPending();

 private:
  struct Pending {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation::State> op;
  };
  void DoLoad(const std::string& name, LoadSceneMode mode);
  void DoUnload(const std::string& name);
  void DestroyScene(Scene& scene);

  std::map<std::string, Builder, std::less<>> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> hidden_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
};

// Finds across the loaded scenes (persistent first); objects pending destroy are skipped.
GameObject* FindObject(std::string_view name);  // active objects only
GameObject* FindWithTag(std::string_view tag);  // active objects only
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
std::vector<GameObject*> AllObjects(bool includeInactive);  // in tree order

// Visits the objects in tree order until `visit` returns true (then returns true itself). Unlike
// AllObjects it builds no list, so a search stops where it finds.
using ObjectVisitor = bool (*)(GameObject&, void* context);
bool VisitObjects(bool includeInactive, ObjectVisitor visit, void* context);
template <class F>
bool VisitObjects(bool includeInactive, F&& visit) {
  using Fn = std::remove_reference_t<F>;
  return VisitObjects(
      includeInactive, [](GameObject& o, void* c) -> bool { return (*static_cast<Fn*>(c))(o); },
      const_cast<void*>(static_cast<const void*>(&visit)));
}

template <class T>
T* FindFirst(bool includeInactive = false) {
  T* found = nullptr;
  VisitObjects(includeInactive, [&](GameObject& o) { return (found = o.GetComponent<T>()) != nullptr; });
  return found;
}

template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
  std::vector<T*> out;
  VisitObjects(includeInactive, [&](GameObject& o) {
    for (T* t : o.GetComponents<T>()) out.push_back(t);
    return false;
  });
  return out;
}

}  // namespace pf
