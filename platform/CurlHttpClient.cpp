#include "platform/CurlHttpClient.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kDefaultTimeoutSeconds = 30;
constexpr double kMaxTimeoutSeconds = 24 * 60 * 60;
constexpr int kIdlePollMs = 1000;

// Time-out model: `timeoutSeconds` bounds the whole request, from its start to its last byte,
// so no request holds the game's busy flag and button lock longer; a slow server that trickles
// but completes inside it succeeds. Our own deadline ends it on time whatever curl is waiting
// for; curl's own overall limit stands behind it.
double EffectiveTimeout(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return kDefaultTimeoutSeconds;
  return std::min(seconds, kMaxTimeoutSeconds);
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A CR or LF would let a value start a header (or a body) of its own.
bool IsSafeHeader(std::string_view name, std::string_view value) {
  if (name.empty()) return false;
  for (char c : name) {
    if (c == ':' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0') return false;
  }
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Percent-encodes all but the unreserved characters (as curl_easy_escape does); a space is
// %20, which plain percent-decoders read right as well as form decoders.
void AppendEncoded(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& form) {
  std::string out;
  for (const auto& [name, value] : form) {
    if (!out.empty()) out += '&';
    AppendEncoded(out, name);
    out += '=';
    AppendEncoded(out, value);
  }
  return out;
}

// "HTTP/1.1 404 Not Found" -> "Not Found"; empty when the line has no reason phrase.
std::string ReasonPhrase(std::string_view statusLine) {
  auto codeAt = statusLine.find(' ');
  if (codeAt == std::string_view::npos) return {};
  auto rest = statusLine.substr(codeAt + 1);
  auto reasonAt = rest.find(' ');
  if (reasonAt == std::string_view::npos) return {};
  return std::string(Trim(rest.substr(reasonAt + 1)));
}

struct Transfer {
  HttpRequest request;
  HttpClient::Completion done;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string postBody;  // must outlive the transfer: curl reads it in place
  HttpResponse response;
  std::size_t headerBytes = 0;
  std::string limitError;  // why a callback cut the transfer
  char errorBuffer[CURL_ERROR_SIZE] = {};
  SteadyClock::time_point deadline{};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t n = size * count;
  if (n > CurlHttpClient::kMaxBodyBytes - t.response.body.size()) {
    t.limitError = fmt::format("response body larger than {} bytes", CurlHttpClient::kMaxBodyBytes);
    return CURL_WRITEFUNC_ERROR;
  }
  t.response.body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t n = size * count;
  t.headerBytes += n;
  if (t.headerBytes > CurlHttpClient::kMaxHeaderBytes) {
    t.limitError = fmt::format("response headers larger than {} bytes", CurlHttpClient::kMaxHeaderBytes);
    return 0;
  }
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // Each status line (a 100 Continue, then the final one) starts a new header block.
    t.response.headers.clear();
    t.response.statusText = ReasonPhrase(Trim(line));
    return n;
  }
  auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    t.response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                    std::string(Trim(line.substr(colon + 1))));
  }
  return n;
}

}  // namespace

struct CurlHttpClient::Worker {
  explicit Worker(Poster p) : post(std::move(p)), multi(curl_multi_init()) {
    if (!multi) throw std::runtime_error("curl_multi_init failed");
  }
  ~Worker() { curl_multi_cleanup(multi); }

  void Run();
  // Returns false when the request already failed (and was delivered).
  bool Start(Transfer& t);
  void Finish(Transfer& t, CURLcode code);
  void Fail(Transfer& t, std::string error);
  void Deliver(Transfer& t, HttpResponse response);

  const Poster post;
  CURLM* const multi;
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
  bool stopping = false;                            // guarded by mutex
};

void CurlHttpClient::Worker::Deliver(Transfer& t, HttpResponse response) {
  if (!t.done) return;
  // `done` may hold objects of the main thread: it is moved, never destroyed, here.
  post([done = std::move(t.done), r = std::move(response)]() mutable { done(std::move(r)); });
}

void CurlHttpClient::Worker::Fail(Transfer& t, std::string error) {
  HttpResponse r;
  r.error = std::move(error);
  Deliver(t, std::move(r));
}

void CurlHttpClient::Worker::Finish(Transfer& t, CURLcode code) {
  if (code != CURLE_OK) {
    if (!t.limitError.empty()) return Fail(t, t.limitError);
    std::string detail(Trim(t.errorBuffer));
    return Fail(t, detail.empty() ? curl_easy_strerror(code) : detail);
  }
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  HttpResponse r = std::move(t.response);
  r.hasResponse = true;
  r.status = int(status);
  Deliver(t, std::move(r));
}

bool CurlHttpClient::Worker::Start(Transfer& t) {
  const HttpRequest& req = t.request;
  bool post = req.method == "POST";
  if (!post && req.method != "GET") {
    Fail(t, "unsupported HTTP method: " + req.method);
    return false;
  }
  if (!post && (!req.body.empty() || !req.form.empty())) {
    Fail(t, "a GET request cannot carry a body");
    return false;
  }
  double timeout = EffectiveTimeout(req.timeoutSeconds);
  bool hasContentType = false;
  for (const auto& [name, value] : req.headers) {
    if (!IsSafeHeader(name, value)) {
      Fail(t, "invalid request header: " + name);
      return false;
    }
    hasContentType = hasContentType || EqualsIgnoreCase(name, "content-type");
    // "Name;" is curl's way of sending a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  // Expect: 100-continue would hold a large body back until the server answers or a second
  // goes by; our server never asks for it.
  t.headerList = curl_slist_append(t.headerList, "Expect:");
  if (post && req.form.empty() && !hasContentType) {
    // curl would label a raw or empty body as a form; send only what the caller set.
    t.headerList = curl_slist_append(t.headerList, "Content-Type:");
  }
  t.easy = curl_easy_init();
  if (!t.easy || !t.headerList) {
    Fail(t, "out of memory");
    return false;
  }

  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // HTTP/2 has no reason phrase, and callers show the status text.
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(timeout * 1000));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(timeout * 1000));
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  if (post) {
    t.postBody = req.form.empty() ? req.body : EncodeForm(req.form);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.postBody.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str());
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }

  t.deadline =
      SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(timeout));
  if (curl_multi_add_handle(multi, e) != CURLM_OK) {
    Fail(t, "could not start the transfer");
    return false;
  }
  return true;
}

void CurlHttpClient::Worker::Run() {
  std::vector<std::unique_ptr<Transfer>> active;
  auto retire = [&](std::size_t index) {
    curl_multi_remove_handle(multi, active[index]->easy);
    active.erase(active.begin() + std::ptrdiff_t(index));
  };
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> fresh;
    bool stop;
    {
      std::lock_guard lock(mutex);
      fresh.swap(incoming);
      stop = stopping;
    }
    if (stop) {
      for (auto& t : fresh) Fail(*t, "cancelled");
      while (!active.empty()) {
        Fail(*active.back(), "cancelled");
        retire(active.size() - 1);
      }
      return;
    }
    for (auto& t : fresh) {
      if (Start(*t)) active.push_back(std::move(t));
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == msg->easy_handle; });
      if (it == active.end()) continue;
      Finish(**it, msg->data.result);
      retire(std::size_t(it - active.begin()));
    }

    auto now = SteadyClock::now();
    auto nextDeadline = now + std::chrono::milliseconds(kIdlePollMs);
    for (std::size_t i = active.size(); i-- > 0;) {
      Transfer& t = *active[i];
      if (t.deadline <= now) {
        Fail(t, fmt::format("timed out: not complete within {} s", EffectiveTimeout(t.request.timeoutSeconds)));
        retire(i);
      } else {
        nextDeadline = std::min(nextDeadline, t.deadline);
      }
    }
    // Sleeps until a socket is ready, curl's own timer, the first deadline or a wake-up from
    // Send or the destructor.
    auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(nextDeadline - now).count();
    curl_multi_poll(multi, nullptr, 0, int(std::clamp<long long>(waitMs, 1, kIdlePollMs)), nullptr);
  }
}

CurlHttpClient::CurlHttpClient(Poster postToMain) {
  if (!postToMain) throw std::invalid_argument("CurlHttpClient needs a poster");
  InitCurlOnce();
  worker_ = std::make_unique<Worker>(std::move(postToMain));
  thread_ = std::thread([w = worker_.get()] { w->Run(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stopping = true;
  }
  curl_multi_wakeup(worker_->multi);
  thread_.join();
}

void CurlHttpClient::Send(HttpRequest request, Completion done) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  {
    std::lock_guard lock(worker_->mutex);
    worker_->incoming.push_back(std::move(t));
  }
  curl_multi_wakeup(worker_->multi);
}

}  // namespace pf
