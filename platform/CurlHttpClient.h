#pragma once
// The HTTP client on libcurl. Transfers run on one worker thread of the client's own; every
// completion is handed to the main thread through the poster given at construction.
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include "platform/Http.h"

namespace pf {

class CurlHttpClient : public HttpClient {
 public:
  using Poster = std::function<void(std::function<void()>)>;

  // A response beyond these sizes fails as a transport error, so a hostile server cannot
  // exhaust memory.
  static constexpr std::size_t kMaxBodyBytes = std::size_t{16} << 20;
  static constexpr std::size_t kMaxHeaderBytes = std::size_t{256} << 10;

  // `postToMain` must be thread-safe; it is called from the worker thread only.
  explicit CurlHttpClient(Poster postToMain);
  // Aborts the transfers still running; their completions are posted as "no response" (error
  // "cancelled") like any other, so every `done` still runs once when the queue is drained.
  // If the queue's owner is gone by then, dropping them is the poster's business.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // Thread-safe; never blocks on the network and never runs `done` itself.
  void Send(HttpRequest request, Completion done) override;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  std::thread thread_;
};

}  // namespace pf
