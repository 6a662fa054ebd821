#pragma once
// HTTP as the game uses it: POST (or GET) with headers and a raw or form body, a time-out on
// every request, completion delivered on the main thread.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pf {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string url;
  std::string method = "POST";
  HttpHeaders headers;
  std::string body;                                       // raw body (JSON)
  std::vector<std::pair<std::string, std::string>> form;  // URL-encoded fields, used when not empty
  double timeoutSeconds = 30;
};

struct HttpResponse {
  bool hasResponse = false;  // false: no connection, time-out or transport error
  int status = 0;
  std::string statusText;
  std::string body;
  std::string error;  // transport error text when !hasResponse
  HttpHeaders headers;
};

class HttpClient {
 public:
  using Completion = std::function<void(HttpResponse)>;
  virtual ~HttpClient() = default;
  // `done` always runs exactly once, on the main thread, after Send has returned.
  virtual void Send(HttpRequest request, Completion done) = 0;
};

// Records requests; answers each with the response the test queued (or "no response").
// Completions run when the test calls Deliver(), which stands for the main-queue drain.
class RecordingHttpClient : public HttpClient {
 public:
  void Send(HttpRequest request, Completion done) override {
    requests.push_back(request);
    pending_.emplace_back(std::move(done));
  }
  void QueueResponse(HttpResponse r) { responses_.push_back(std::move(r)); }
  // Completes every request sent so far, in order. Returns how many completed.
  int Deliver() {
    int n = 0;
    while (!pending_.empty()) {
      auto done = std::move(pending_.front());
      pending_.erase(pending_.begin());
      HttpResponse r;
      if (!responses_.empty()) {
        r = std::move(responses_.front());
        responses_.erase(responses_.begin());
      }
      done(std::move(r));
      ++n;
    }
    return n;
  }
  std::vector<HttpRequest> requests;

 private:
  std::vector<Completion> pending_;
  std::vector<HttpResponse> responses_;
};

}  // namespace pf
