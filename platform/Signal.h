#pragma once
// Listener lists for clicks and value changes. Adding, removing or replacing listeners while
// the signal is being raised is safe: a listener added during a raise is not called by it, a
// listener removed during a raise is not called afterwards.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ref.h"

namespace pf {

template <class... Args>
class Signal {
 public:
  using Id = std::uint64_t;
  using Fn = std::function<void(Args...)>;

  Id AddListener(Fn fn) { return Add(std::move(fn), {}, false); }
  // Dropped once `owner` is destroyed.
  Id AddListener(Ref<Object> owner, Fn fn) {
    return Add(std::move(fn), owner.Get() ? owner.Get()->Life() : std::weak_ptr<const void>{}, true);
  }
  void RemoveListener(Id id) {
    for (auto& slot : slots_)
      if (slot->id == id) slot->removed = true;
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& slot : slots_) slot->removed = true;
    Compact();
  }
  // Removes every listener and adds this one.
  Id Replace(Fn fn) {
    RemoveAllListeners();
    return AddListener(std::move(fn));
  }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (auto& slot : slots_)
      if (!slot->removed && !(slot->owned && slot->owner.expired())) ++n;
    return n;
  }

  void Invoke(Args... args) {
    auto snapshot = slots_;
    ++raising_;
    for (auto& slot : snapshot) {
      if (slot->removed) continue;
      if (slot->owned && slot->owner.expired()) {
        slot->removed = true;
        continue;
      }
      slot->fn(args...);
    }
    --raising_;
    Compact();
  }

 private:
  struct Slot {
    Id id;
    Fn fn;
    std::weak_ptr<const void> owner;
    bool owned = false;
    bool removed = false;
  };
  Id Add(Fn fn, std::weak_ptr<const void> owner, bool owned) {
    auto slot = std::make_shared<Slot>();
    slot->id = ++nextId_;
    slot->fn = std::move(fn);
    slot->owner = std::move(owner);
    slot->owned = owned;
    slots_.push_back(std::move(slot));
    return nextId_;
  }
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return s->removed; });
  }
  std::vector<std::shared_ptr<Slot>> slots_;
  Id nextId_ = 0;
  int raising_ = 0;
};

}  // namespace pf
