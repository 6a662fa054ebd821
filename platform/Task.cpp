/*
 * Logs the errors of tasks nobody awaited and keeps the set of live coroutine frames, so those
 * that never finish can be destroyed.
 */
#include "platform/Task.h"

#include <string>

#include "platform/Log.h"

namespace pf::detail {

void ReportUnobserved(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    debuglog::Write(LogLevel::Error, std::string("a task nobody awaited failed: ") + ex.what());
  } catch (...) {
    debuglog::Write(LogLevel::Error, "a task nobody awaited failed");
  }
}

}  // namespace pf::detail

namespace pf::detail {

void TaskFrames::Add(void* frame) {
  std::lock_guard lock(mutex_);
  frames_.insert(frame);
}

void TaskFrames::Remove(void* frame) {
  std::lock_guard lock(mutex_);
  frames_.erase(frame);
}

void TaskFrames::DestroyAll() {
  // Each frame leaves the set before it is destroyed, and the lock is released first, because
  // destruction runs the promise's destructor, which calls Remove. Taking one at a time copes with
  // frames that disappear meanwhile.
  for (;;) {
    void* frame = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (frames_.empty()) return;
      frame = *frames_.begin();
      frames_.erase(frames_.begin());
    }
    // Its locals go now: among them the awaited tasks of other frames, which only share state.
    std::coroutine_handle<>::from_address(frame).destroy();
  }
}

std::size_t TaskFrames::size() const {
  std::lock_guard lock(mutex_);
  return frames_.size();
}

}  // namespace pf::detail
