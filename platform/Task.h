#pragma once
// Awaitable tasks for work that hops between the main thread and workers, and for awaiting
// replies. A task starts at once (like an async method) and runs to its first await; a task
// nobody awaits still runs to its end. After an await, check the objects you use: a task is
// not stopped when an object goes away.
//
// Where each belongs: tasks are for the server client and the loaders, whose work must finish
// whoever asked for it. Screens wait in routines (platform/Routine.h): a routine started on the
// screen awaits the task (`auto rsp = co_await task;`) and is stopped with the screen, so
// nothing after the await touches a screen that is gone, while the request itself runs on.
//
//   pf::Task<int> Loader::Load() {
//     co_await pf::ToWorker();   // off the main thread
//     int n = ParseTables();
//     co_await pf::ToMain();     // back, at the next main-queue drain
//     co_return n;
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/Engine.h"
#include "platform/Http.h"

namespace pf {

namespace detail {
template <class T>
struct TaskShared {
  bool done = false;
  std::exception_ptr error;
  std::optional<T> value;
  std::coroutine_handle<> continuation;
};
template <>
struct TaskShared<void> {
  bool done = false;
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
};
// Errors of tasks that nobody awaits are reported here.
void ReportUnobserved(std::exception_ptr e);
}  // namespace detail

template <class T = void>
class Task {
 public:
  using Shared = detail::TaskShared<T>;

  struct PromiseBase {
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    // Recorded with the engine current at the start, which frees the frame if it never ends.
    std::shared_ptr<detail::TaskFrames> frames;
    void* frame = nullptr;
    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() {
      if (frames) frames->Remove(frame);
    }
    void Record(void* address) {
      if (!Engine::HasCurrent()) return;
      frames = Engine::Current().taskFrames();
      frame = address;
      frames->Add(frame);
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct Final {
      bool await_ready() noexcept { return false; }
      template <class P>
      std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        auto shared = h.promise().shared;
        auto next = std::exchange(shared->continuation, {});
        if (shared->error && !next && shared.use_count() <= 2) ReportUnobserved(shared->error);
        h.destroy();  // the frame frees itself; the result lives in `shared`
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
      static void ReportUnobserved(std::exception_ptr e) { detail::ReportUnobserved(e); }
    };
    Final final_suspend() noexcept { return {}; }
    void unhandled_exception() {
      shared->error = std::current_exception();
      shared->done = true;
    }
  };
  struct promise_type : PromiseBase {
    Task get_return_object() {
      this->Record(std::coroutine_handle<promise_type>::from_promise(*this).address());
      return Task(this->shared);
    }
    template <class U>
    void return_value(U&& v) {
      this->shared->value.emplace(std::forward<U>(v));
      this->shared->done = true;
    }
  };

  Task() = default;
  explicit Task(std::shared_ptr<Shared> s) : shared_(std::move(s)) {}
  bool IsDone() const { return shared_ && shared_->done; }
  bool Failed() const { return shared_ && shared_->error; }
  // The result of a finished task (rethrows its error).
  decltype(auto) Result() requires(!std::is_void_v<T>) {
    if (shared_->error) std::rethrow_exception(shared_->error);
    return *shared_->value;
  }

  bool await_ready() const noexcept { return !shared_ || shared_->done; }
  void await_suspend(std::coroutine_handle<> h) { shared_->continuation = h; }
  T await_resume() {
    if (shared_->error) std::rethrow_exception(shared_->error);
    return std::move(*shared_->value);
  }

 private:
  std::shared_ptr<Shared> shared_;
};

template <>
struct Task<void>::promise_type : Task<void>::PromiseBase {
  Task get_return_object() {
    Record(std::coroutine_handle<promise_type>::from_promise(*this).address());
    return Task(this->shared);
  }
  void return_void() { this->shared->done = true; }
};

template <>
inline void Task<void>::await_resume() {
  if (shared_->error) std::rethrow_exception(shared_->error);
}

// Resumes on a worker thread (inline at the next drain when the engine has no workers).
struct ToWorker {
  Engine* engine = &Engine::Current();
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    engine->RunOnWorker([h] { h.resume(); });
  }
  void await_resume() const noexcept {}
};

// Resumes on the main thread at the next main-queue drain.
struct ToMain {
  Engine* engine = &Engine::Current();
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    engine->Post([h] { h.resume(); });
  }
  void await_resume() const noexcept {}
};

// Waits for the next frame (for tasks, which have no routine scheduler): the main queue is
// drained once per frame.
using NextFrameTask = ToMain;

// Sends a request and resumes with its response on the main thread.
struct HttpAwaiter {
  HttpClient& client;
  HttpRequest request;
  HttpResponse response;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    client.Send(std::move(request), [this, h](HttpResponse r) {
      response = std::move(r);
      h.resume();
    });
  }
  HttpResponse await_resume() { return std::move(response); }
};

inline HttpAwaiter SendAsync(HttpClient& client, HttpRequest request) {
  return HttpAwaiter{client, std::move(request), {}};
}

}  // namespace pf
