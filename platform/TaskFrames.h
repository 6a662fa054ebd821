#pragma once
// The frames of the tasks an engine started that have not finished. A task waiting for a reply
// that never comes, or for a main-queue hop the engine drops at its end, would otherwise keep
// its frame (and all it holds) for ever: the engine frees those at its teardown.
#include <memory>
#include <mutex>
#include <unordered_set>

namespace pf::detail {

class TaskFrames {
 public:
  // Thread-safe: a task may end on a worker thread.
  void Add(void* frame);
  void Remove(void* frame);
  // Destroys every frame still recorded, without resuming any. Only once nothing can resume
  // them any more (the engine's workers joined, its main queue no longer drained).
  void DestroyAll();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::unordered_set<void*> frames_;
};

}  // namespace pf::detail
