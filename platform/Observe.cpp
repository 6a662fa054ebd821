#include "platform/Observe.h"

#include <algorithm>

namespace pf {

Subscription ObserverManager::Add(Ref<Object> owner, std::function<void()> check) {
  auto e = std::make_shared<Entry>();
  e->owner = owner;
  e->check = std::move(check);
  e->alive = std::make_shared<bool>(true);
  entries_.push_back(e);
  return Subscription(e->alive);
}

void ObserverManager::Tick() {
  // By plain pointer, in a list kept between frames: entries leave `entries_` only below, and
  // those added by a check wait for the next frame.
  passList_.clear();
  for (const auto& e : entries_) passList_.push_back(e.get());
  for (Entry* e : passList_) {
    if (!*e->alive) continue;
    if (!e->owner) {
      *e->alive = false;
      continue;
    }
    e->check();
  }
  std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !*e->alive; });
}

}  // namespace pf
