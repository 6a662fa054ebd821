#include "play/support/Look.h"

#include <string>
#include <unordered_map>

#include "platform/Engine.h"

namespace play {
namespace {

struct Seen {
  const pf::Engine* engine = nullptr;
  std::uint64_t epoch = 0;
  bool checked = false;  // the epoch was compared since the last Forget
  bool named = false;
  std::vector<pf::GameObject*> objects;
  std::vector<pf::Component*> components;
  // The first of each name as it was when looked at; asked by view, without a copy.
  std::unordered_map<std::string, pf::GameObject*, Look::NameHash, std::equal_to<>> byName;
  std::uint64_t generation = 0;
};

Seen& Current() {
  static Seen seen;
  return seen;
}

void Rebuild(Seen& seen) {
  seen.objects.clear();
  seen.components.clear();
  pf::VisitObjects(false, [&](pf::GameObject& o) {
    seen.objects.push_back(&o);
    for (const auto& c : o.components())
      if (!c->destroyed()) seen.components.push_back(c.get());
    return false;
  });
  seen.named = false;
  ++seen.generation;
}

Seen& Fresh() {
  Seen& seen = Current();
  if (seen.checked) return seen;
  const pf::Engine* engine = &pf::Engine::Current();
  const std::uint64_t epoch = pf::GameObject::HierarchyEpoch();
  if (seen.engine != engine || seen.epoch != epoch) {
    seen.engine = engine;
    seen.epoch = epoch;
    Rebuild(seen);
  }
  seen.checked = true;
  return seen;
}

void Name(Seen& seen) {
  seen.byName.clear();
  for (pf::GameObject* o : seen.objects) seen.byName.try_emplace(o->name, o);
  seen.named = true;
}

}  // namespace

void Look::Forget() { Current().checked = false; }

pf::GameObject* Look::Find(std::string_view name) {
  Seen& seen = Fresh();
  if (!seen.named) Name(seen);
  auto it = seen.byName.find(name);
  if (it != seen.byName.end() && it->second->name != name) {
    Name(seen);  // renamed since
    it = seen.byName.find(name);
  }
  return it == seen.byName.end() ? nullptr : it->second;
}

const std::vector<pf::GameObject*>& Look::Objects() { return Fresh().objects; }

const std::vector<pf::Component*>& Look::Components() { return Fresh().components; }

std::uint64_t Look::Generation() { return Fresh().generation; }

}  // namespace play
