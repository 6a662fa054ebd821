#pragma once
// The three bases through which managers are reached. They only find, cache and (for two of
// them) create or protect the one instance; none resets game data. A cached reference reads
// empty once its object has been destroyed (a scene load), and the next access searches again.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/Logger.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace singleton_detail {
template <class T>
std::string TypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? name.get() : typeid(T).name();
}
}  // namespace singleton_detail

// Scene managers. `instance()` finds an active instance in the loaded scenes on first use (even
// before its own creation step has run) and caches it; it never creates one and may return
// none. A second instance destroys its own object at creation; a manager that overrides Awake
// without calling this one has no such check.
template <class T>
class Singleton : public pf::Component {
 public:
  static T* instance() {
    if (!m_Instance) {
      if (!pf::Engine::HasCurrent()) return nullptr;
      if (T* found = pf::FindFirst<T>(false)) m_Instance = pf::Ref<T>(found);
    }
    return m_Instance.Get();
  }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!m_Instance) {
      m_Instance = pf::Ref<T>(self);
    } else if (m_Instance.Get() != self) {
      gameObject().Destroy();
    }
  }

 private:
  static inline pf::Ref<T> m_Instance;
};

// The server client: the accessor creates a hidden, load-surviving carrier when no instance
// exists, so it never returns none.
template <class T>
class LazySingleton : public pf::Component {
 public:
  static T* Instance() {
    if (!_instance) {
      auto all = pf::FindAll<T>(false);
      if (!all.empty()) {
        _instance = pf::Ref<T>(all.front());
        if (all.size() > 1)
          Logger::LogError("There is more than one " + singleton_detail::TypeName<T>() + " in the scene.");
      }
    }
    if (!_instance) {
      pf::GameObject& carrier =
          pf::Engine::Current().scenes().CreateHiddenPersistent(singleton_detail::TypeName<T>() + " (Singleton)");
      _instance = pf::Ref<T>(&carrier.AddComponent<T>());
    }
    return _instance.Get();
  }

 private:
  static inline pf::Ref<T> _instance;
};

// Holders that must live for the whole run: the first instance survives every load, later
// ones destroy their own object.
template <class T>
class PersistentSingleton : public pf::Component {
 public:
  static T* Instance() { return instance_.Get(); }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!instance_) {
      instance_ = pf::Ref<T>(self);
      pf::Engine::Current().scenes().DontDestroyOnLoad(gameObject());
    } else if (instance_.Get() != self) {
      gameObject().Destroy();
    }
  }

 private:
  static inline pf::Ref<T> instance_;
};
