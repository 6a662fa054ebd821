#include "play/support/Look.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>

#include "platform/Engine.h"

namespace play {
namespace {

struct Seen {
  const pf::Engine* engine = nullptr;
  std::uint64_t epoch = 0;
  bool checked = false;  // the epoch was compared since the last Forget
  bool named = false;
  std::vector<pf::GameObject*> objects;
  std::size_t components = 0;  // live ones, counted in tree order
  // Every name asked so far, with the first object of that name as it was when looked at. The
  // modules ask a few dozen names of trees of hundreds of objects: after a change, each object's
  // name is only looked up among those, in an open table of their hashes (places in `asked`,
  // from 1; 0 is free) that stays as it is while no new name is asked.
  struct Asked {
    std::size_t hash = 0;
    std::string name;
    pf::GameObject* object = nullptr;
  };
  std::vector<Asked> asked;
  std::vector<std::uint32_t> askedTable = std::vector<std::uint32_t>(64);
  std::uint64_t generation = 0;
  // Every class met so far keeps its place (and its list's memory) across looks.
  std::vector<Look::Kind> kinds;
  struct KindSlot {
    const std::type_info* type = nullptr;
    std::size_t kind = 0;
  };
  std::vector<KindSlot> kindTable = std::vector<KindSlot>(1024);
};

Seen& Current() {
  static Seen seen;
  return seen;
}

// The slot of `type` in the table of classes, or the empty one where it would go.
Seen::KindSlot& KindSlotOf(std::vector<Seen::KindSlot>& table, const std::type_info* type) {
  const std::size_t mask = table.size() - 1;
  for (std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) & mask;; i = (i + 1) & mask)
    if (table[i].type == type || !table[i].type) return table[i];
}

Look::Kind& KindOf(Seen& seen, const std::type_info* type) {
  Seen::KindSlot* slot = &KindSlotOf(seen.kindTable, type);
  if (slot->type) return seen.kinds[slot->kind];
  if (seen.kinds.size() * 2 >= seen.kindTable.size()) {  // kept at most half full
    seen.kindTable.assign(seen.kindTable.size() * 2, {});
    for (std::size_t k = 0; k < seen.kinds.size(); ++k)
      KindSlotOf(seen.kindTable, seen.kinds[k].type) = {seen.kinds[k].type, k};
    slot = &KindSlotOf(seen.kindTable, type);
  }
  *slot = {type, seen.kinds.size()};
  seen.kinds.push_back({type, {}});
  return seen.kinds.back();
}

void Rebuild(Seen& seen) {
  seen.objects.clear();
  seen.components = 0;
  for (Look::Kind& kind : seen.kinds) kind.items.clear();
  pf::VisitObjects(false, [&](pf::GameObject& o) {
    seen.objects.push_back(&o);
    for (const auto& c : o.components())
      if (!c->destroyed()) {
        KindOf(seen, &typeid(*c)).items.emplace_back(seen.components++, c.get());
      }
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

// Every active object's name is hashed whenever the tree changes: its length and its first and
// last eight bytes are enough to spread the names a screen holds, at a fraction of a full hash.
// The loads have fixed sizes (overlapping for shorter names), so none is a call to memcpy.
std::size_t HashOf(std::string_view name) {
  const std::size_t n = name.size();
  const char* p = name.data();
  std::uint64_t head = 0, tail = 0;
  if (n >= 8) {
    std::memcpy(&head, p, 8);
    std::memcpy(&tail, p + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t first = 0, last = 0;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    head = first | (std::uint64_t{last} << 32);
  } else if (n > 0) {
    const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    head = byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
  }
  std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ ((tail + n) * 0xC2B2AE3D27D4EB4Full);
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// The slot of `name` in the table of asked names, or the free one where it would go.
std::uint32_t& AskedSlot(Seen& seen, std::string_view name, std::size_t hash) {
  const std::size_t mask = seen.askedTable.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    std::uint32_t& slot = seen.askedTable[i];
    if (!slot) return slot;
    const Seen::Asked& a = seen.asked[slot - 1];
    if (a.hash == hash && a.name == name) return slot;
  }
}

// The first object of each asked name, in tree order.
void Name(Seen& seen) {
  for (Seen::Asked& a : seen.asked) a.object = nullptr;
  for (pf::GameObject* o : seen.objects)
    if (const std::uint32_t slot = AskedSlot(seen, o->name, HashOf(o->name))) {
      Seen::Asked& a = seen.asked[slot - 1];
      if (!a.object) a.object = o;  // the first of its name stays
    }
  seen.named = true;
}

// A name asked for the first time joins the table; the objects are searched for it alone.
Seen::Asked& Ask(Seen& seen, std::string_view name, std::size_t hash) {
  if (std::uint32_t slot = AskedSlot(seen, name, hash)) return seen.asked[slot - 1];
  if ((seen.asked.size() + 1) * 2 > seen.askedTable.size()) {  // kept at most half full
    seen.askedTable.assign(seen.askedTable.size() * 2, 0);
    for (std::size_t k = 0; k < seen.asked.size(); ++k)
      AskedSlot(seen, seen.asked[k].name, seen.asked[k].hash) = static_cast<std::uint32_t>(k + 1);
  }
  seen.asked.push_back({hash, std::string(name), nullptr});
  AskedSlot(seen, name, hash) = static_cast<std::uint32_t>(seen.asked.size());
  Seen::Asked& a = seen.asked.back();
  for (pf::GameObject* o : seen.objects)
    if (o->name == name) {
      a.object = o;
      break;
    }
  return a;
}

}  // namespace

void Look::Forget() { Current().checked = false; }

pf::GameObject* Look::Find(std::string_view name) {
  Seen& seen = Fresh();
  if (!seen.named) Name(seen);
  // Names are compared as they are now: a renamed object is no longer found by its old name,
  // and one renamed to this name since is found once the names are looked up again.
  const std::size_t hash = HashOf(name);
  Seen::Asked* a = &Ask(seen, name, hash);
  if (a->object && a->object->name != name) {
    Name(seen);
    a = &Ask(seen, name, hash);
  }
  return a->object;
}

std::uint64_t Look::Generation() { return Fresh().generation; }

const std::vector<Look::Kind>& Look::Kinds() { return Fresh().kinds; }

}  // namespace play
