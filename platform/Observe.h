#pragma once
// Per-frame value observers: the first check runs at once, then the value is compared once per
// frame and the action runs when it differs. An observer ends with its owner.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ref.h"

namespace pf {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::weak_ptr<bool> alive) : alive_(std::move(alive)) {}
  void Dispose() {
    if (auto a = alive_.lock()) *a = false;
  }
  bool active() const {
    auto a = alive_.lock();
    return a && *a;
  }

 private:
  std::weak_ptr<bool> alive_;
};

class ObserverManager {
 public:
  // `check` compares and acts; it returns false once the observer should end.
  Subscription Add(Ref<Object> owner, std::function<void()> check);
  void Tick();
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Ref<Object> owner;
    std::function<void()> check;
    std::shared_ptr<bool> alive;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  std::vector<Entry*> passList_;
};

ObserverManager& Observers();

template <class T>
Subscription ObserveEveryValueChanged(Object& owner, std::function<T()> get, std::function<void(const T&)> changed) {
  auto last = std::make_shared<T>(get());
  changed(*last);
  return Observers().Add(Ref<Object>(&owner), [get = std::move(get), changed = std::move(changed), last] {
    T now = get();
    if (!(now == *last)) {
      *last = now;
      changed(*last);
    }
  });
}

}  // namespace pf
