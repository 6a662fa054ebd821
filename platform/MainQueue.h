#pragma once
// Work handed to the main thread: any thread posts, the frame loop (or a test) drains.
#include <deque>
#include <functional>
#include <mutex>

namespace pf {

class MainQueue {
 public:
  // Thread-safe.
  void Post(std::function<void()> fn);
  // Runs, on the calling thread and in posting order, what was queued when the call began;
  // work posted meanwhile waits for the next drain, so a function that re-posts itself cannot
  // hold up a frame. Returns how many ran. If one throws, the rest stay queued.
  int Drain();

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace pf
