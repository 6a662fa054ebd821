#pragma once
// What the screen holds, looked up once while the tree stays as it is. The modules ask for
// objects by name and by kind many times a frame, and most frames change nothing in the tree:
// a walk of the whole tree for each question was most of a life's time. The look is kept until
// the engine's hierarchy epoch moves (an object made, destroyed, moved, (de)activated, a
// component added or (dis)abled); a name found is checked against the object's own, as renaming
// does not move the epoch. The game's own searches are never served from here.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace play {

class Look {
 public:
  // The tree may have changed (a frame ran, the player acted, a new world): the next question
  // looks again if the engine says it did.
  static void Forget();
  // As pf::FindObject: the first active object of that name in tree order.
  static pf::GameObject* Find(std::string_view name);
  // As pf::FindAll and pf::FindFirst over the active objects (First with inactive ones asks the
  // scene itself, once a look). The list is the look's own: it holds until the next question
  // after a change.
  template <class T>
  static const std::vector<T*>& All() {
    return Kept<T>();
  }
  template <class T>
  static T* First(bool includeInactive = false) {
    if (includeInactive) {
      // Hidden screens hold most of the tree: walked once while it stays as it is.
      static std::uint64_t foundIn = 0;
      static T* found = nullptr;
      if (const std::uint64_t look = Generation(); foundIn != look) {
        found = pf::FindFirst<T>(true);
        foundIn = look;
      }
      return found;
    }
    const std::vector<T*>& kept = Kept<T>();
    return kept.empty() ? nullptr : kept.front();
  }
  // All<T> on objects of that name, in tree order. Names are as they were when first asked in
  // this look: callers check an object's name before they use it. A frame asks few names, so
  // each is found by a pass over the kind when first asked, not by a table of every name.
  template <class T>
  static const std::vector<T*>& Named(std::string_view name) {
    struct Asked {
      std::string name;
      std::vector<T*> found;
    };
    static std::uint64_t keptIn = 0;
    static std::deque<Asked> asked;  // a deque: what was handed out stays where it is
    static std::size_t used = 0;
    if (const std::uint64_t look = Generation(); keptIn != look) {
      used = 0;
      keptIn = look;
    }
    for (std::size_t i = 0; i < used; ++i)
      if (asked[i].name == name) return asked[i].found;
    if (used == asked.size()) asked.emplace_back();
    Asked& entry = asked[used++];
    entry.name = name;
    entry.found.clear();
    for (T* t : Kept<T>())
      if (t->gameObject().name == name) entry.found.push_back(t);
    return entry.found;
  }

  // The look's live components of one class, in tree order, each with its place among all.
  struct Kind {
    const std::type_info* type = nullptr;
    std::vector<std::pair<std::size_t, pf::Component*>> items;
  };

 private:
  // Which look this is: it changes whenever the objects are gathered again.
  static std::uint64_t Generation();
  static const std::vector<Kind>& Kinds();
  // The active components of a kind in tree order; each kind keeps what it found in the look it
  // was asked in. Only the classes that convert are visited: a pass over every component for
  // each kind asked was most of the player's own time. Whether a class converts is asked once:
  // the classes keep their places, and a look meets some two hundred of them.
  template <class T>
  static const std::vector<T*>& Kept() {
    static std::uint64_t keptIn = 0;
    static std::vector<T*> kept;
    static std::vector<std::pair<std::size_t, pf::Component*>> merged;
    static std::vector<std::size_t> converting, untold;  // places among the kinds
    static std::size_t met = 0;
    if (const std::uint64_t look = Generation(); keptIn != look) {
      const std::vector<Kind>& kinds = Kinds();
      for (; met < kinds.size(); ++met) untold.push_back(met);
      // A class is told by one of its components; one with none in this look waits.
      std::erase_if(untold, [&](std::size_t k) {
        if (kinds[k].items.empty()) return false;
        if (pf::detail::CastComponent<T>(kinds[k].items.front().second)) converting.push_back(k);
        return true;
      });
      kept.clear();
      merged.clear();
      int matching = 0;
      for (std::size_t k : converting) {
        const Kind& kind = kinds[k];
        if (kind.items.empty()) continue;
        ++matching;
        merged.insert(merged.end(), kind.items.begin(), kind.items.end());
      }
      // One class is already in tree order; several are put back into it.
      if (matching > 1)
        std::sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& item : merged) kept.push_back(pf::detail::CastComponent<T>(item.second));
      keptIn = look;
    }
    return kept;
  }
};

}  // namespace play
