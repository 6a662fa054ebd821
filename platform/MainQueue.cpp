#include "platform/MainQueue.h"

#include <utility>

namespace pf {

void MainQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
}

int MainQueue::Drain() {
  std::unique_lock lock(mutex_);
  // Most frames nothing came: then no batch is made (a deque allocates as it is made).
  if (queue_.empty()) return 0;
  std::deque<std::function<void()>> batch;
  batch.swap(queue_);
  lock.unlock();
  int ran = 0;
  try {
    for (; !batch.empty(); batch.pop_front()) {
      auto fn = std::move(batch.front());
      if (fn) fn();
      ++ran;
    }
  } catch (...) {
    // The throwing function is done with; the ones after it go back ahead of newer posts.
    batch.pop_front();
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    throw;
  }
  return ran;
}

}  // namespace pf
