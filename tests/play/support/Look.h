#pragma once
// What the screen holds, looked up once between the player's actions. The modules ask for
// objects by name and by kind many times a frame; a walk of the whole tree for each question was
// most of a life's time. The player forgets the look before every frame and every action, so a
// question after a tap sees what the tap changed. The game's own searches are never served from
// here.
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace play {

class Look {
 public:
  // The tree may have changed (a frame ran, the player acted).
  static void Forget();
  // As pf::FindObject: the first active object of that name in tree order.
  static pf::GameObject* Find(std::string_view name);
  // As pf::FindAll and pf::FindFirst; inactive objects are asked of the scene itself.
  template <class T>
  static std::vector<T*> All(bool includeInactive = false) {
    if (includeInactive) return pf::FindAll<T>(true);
    std::vector<T*> out;
    for (pf::GameObject* o : Objects())
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  template <class T>
  static T* First(bool includeInactive = false) {
    if (includeInactive) return pf::FindFirst<T>(true);
    for (pf::GameObject* o : Objects())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  // The active objects in tree order, gathered once after each Forget.
  static const std::vector<pf::GameObject*>& Objects();
};

}  // namespace play
