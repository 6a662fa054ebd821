#include "play/support/Look.h"

#include <unordered_map>

#include "platform/Engine.h"

namespace play {
namespace {

struct Seen {
  const pf::Engine* engine = nullptr;
  bool fresh = false;
  bool named = false;
  std::vector<pf::GameObject*> objects;
  // The first of each name; the names are the objects' own, unchanged until the next Forget.
  std::unordered_map<std::string_view, pf::GameObject*> byName;
};

Seen& Current() {
  static Seen seen;
  return seen;
}

Seen& Fresh() {
  Seen& seen = Current();
  const pf::Engine* engine = &pf::Engine::Current();
  if (seen.fresh && seen.engine == engine) return seen;
  seen.engine = engine;
  seen.objects.clear();
  pf::VisitObjects(false, [&](pf::GameObject& o) {
    seen.objects.push_back(&o);
    return false;
  });
  seen.named = false;
  seen.fresh = true;
  return seen;
}

}  // namespace

void Look::Forget() { Current().fresh = false; }

pf::GameObject* Look::Find(std::string_view name) {
  Seen& seen = Fresh();
  if (!seen.named) {
    seen.byName.clear();
    for (pf::GameObject* o : seen.objects) seen.byName.try_emplace(o->name, o);
    seen.named = true;
  }
  auto it = seen.byName.find(name);
  return it == seen.byName.end() ? nullptr : it->second;
}

const std::vector<pf::GameObject*>& Look::Objects() { return Fresh().objects; }

}  // namespace play
