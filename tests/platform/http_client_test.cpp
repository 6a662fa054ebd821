/*
 * Runs the curl HTTP client against scripted loopback servers and checks both what the server
 * receives and what the caller gets back. Exchange sends a request and drains a MainQueue on the
 * test's thread until the completion the client posted there has run. Meanwhile a FakeServer
 * thread reads the request in full, stores it under a mutex and only then runs the test's script,
 * which replies, delays or stays silent. A test may therefore look at the stored requests once
 * Exchange has returned a response. The table-driven suites share this path and differ in the
 * script or the request they feed it.
 */
#include "platform/CurlHttpClient.h"
#include "platform/MainQueue.h"
#include "platform/support/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// This form of std::equal takes both ends, so texts of different length are unequal and a mere
// prefix does not match.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// One send may take only part of the bytes, so the loop drops what has gone and sends the rest.
// MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE would end
// the whole test program.
void SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;  // the client hung up; that is its right
    bytes.remove_prefix(std::size_t(n));
  }
}

// Whatever is passed as extra must be complete header lines, each with its own line break, because
// Content-Length follows directly. The length is counted from the body: "oops" gives
// Content-Length: 4.
std::string Reply(std::string_view statusLine, std::string_view body, std::string_view extra = "") {
  return std::string(statusLine) + "\r\n" + std::string(extra) + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + std::string(body);
}

// A loopback server with a script per connection. Connections are served one at a time on the
// server's thread; each request is read in full and kept for the test to look at.
class FakeServer {
 public:
  // Borrows the socket for the length of one script. Run closes it when the script returns, so a
  // script must not keep the connection.
  class Connection {
   public:
    Connection(int fd, const FakeServer& server) : fd_(fd), server_(server) {}
    void Send(std::string_view bytes) const { SendAll(fd_, bytes); }
    // Waits (bounded) for the server to stop, or until the client gives up; returns early so.
    void Pause(std::chrono::milliseconds d) const {
      auto until = SteadyClock::now() + d;
      while (!server_.stop_ && SteadyClock::now() < until) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
          char c;
          // Peeking leaves any byte in the socket. Zero or less means that the client has closed,
          // so there is no one left to wait for.
          if (::recv(fd_, &c, 1, MSG_PEEK) <= 0) return;
        }
      }
    }
    // Outlasts the 5 s that Exchange waits by default, so a held connection does not end before
    // the client has given up.
    void Hold() const { Pause(10s); }

   private:
    int fd_;
    const FakeServer& server_;
  };
  using Script = std::function<void(const Connection&)>;

  // Listening starts before the thread does, so Url() has its port at once and an early client
  // waits in the socket's queue.
  explicit FakeServer(Script script) : script_(std::move(script)) {
    listenFd_ = ListenOnLoopback(16, port_);
    thread_ = std::thread([this] { Run(); });
  }
  // Both Run and a script in Pause watch stop_, so setting it first keeps the join short. The
  // socket is closed only when no thread polls it any more.
  ~FakeServer() {
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
  }

  std::string Url(std::string_view path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  // Hands out a copy made under the lock, as the server's thread may add a request at the same
  // time.
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // The 20 s limit ends the thread even if nobody stops it, and the short polls let it notice
  // stop_ between connections.
  void Run() {
    auto until = SteadyClock::now() + 20s;
    while (!stop_ && SteadyClock::now() < until) {
      pollfd p{listenFd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      // A request that never became complete is neither stored nor answered; its connection is
      // just closed.
      if (auto request = ReadRequest(fd)) {
        {
          // The lock is released before the script runs. A script can wait for seconds, and
          // Requests() must not be blocked for that long.
          std::lock_guard lock(mutex_);
          requests_.push_back(*request);
        }
        script_(Connection(fd, *this));
      }
      ::close(fd);
    }
  }

  // Head up to the blank line, then as many body bytes as Content-Length says.
  std::optional<std::string> ReadRequest(int fd) const {
    std::string data;
    // Stays npos until the blank line is found, then holds the request's total length. A head that
    // ends at 100 with Content-Length: 5 needs 100 + 4 + 5 = 109 bytes.
    std::size_t need = std::string::npos;
    auto until = SteadyClock::now() + 5s;
    while (!stop_ && SteadyClock::now() < until) {
      if (need == std::string::npos) {
        auto end = data.find("\r\n\r\n");
        if (end != std::string::npos) {
          need = end + 4;
          auto lower = data.substr(0, end);
          // Only a copy is lower-cased, to find the header however it is spelt; the stored request
          // keeps the client's own spelling.
          for (auto& c : lower) c = char(std::tolower(c));
          auto at = lower.find("\r\ncontent-length:");
          // 17 is the length of the text searched for, line break and colon included. stoul skips
          // the blank after it and stops at the end of the line. Without the header the body
          // counts as empty.
          if (at != std::string::npos) need += std::stoul(lower.substr(at + 17));
        }
      }
      if (need != std::string::npos && data.size() >= need) return data;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[65536];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      // The client closed before its request was complete, so there is nothing to store.
      if (n <= 0) return std::nullopt;
      data.append(buf, std::size_t(n));
    }
    return std::nullopt;
  }

  Script script_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

void AnswerOk(const FakeServer::Connection& conn) { conn.Send(Reply("HTTP/1.1 200 OK", "")); }

// A port with nobody listening on it.
std::string RefusedUrl() {
  // Binds to port 0, so the system picks a free port, and getsockname reads back which one. The
  // socket never listens and is closed again, so a connection to that port is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  // The port is stored in network byte order and has to be turned round before it is printed.
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

struct ParsedRequest {
  std::string requestLine;
  pf::HttpHeaders headers;
  std::string body;

  // Returns each occurrence in the order sent. Comparing the result with a one-element vector
  // therefore also fails when a header was sent twice.
  std::vector<std::string> Values(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [n, v] : headers) {
      if (EqualsIgnoreCase(n, name)) out.push_back(v);
    }
    return out;
  }
};

// Expects a complete head, which ReadRequest guarantees for the requests it stores.
ParsedRequest Parse(const std::string& raw) {
  ParsedRequest r;
  auto headEnd = raw.find("\r\n\r\n");
  r.body = raw.substr(headEnd + 4);
  std::size_t at = raw.find("\r\n");
  r.requestLine = raw.substr(0, at);
  // Each round starts at the line break before a header, and the + 2 steps over it. The last
  // header's line break is the first half of the blank line, so the loop ends when at reaches
  // headEnd.
  while (at < headEnd) {
    auto next = raw.find("\r\n", at + 2);
    auto line = raw.substr(at + 2, next - at - 2);
    auto colon = line.find(':');
    auto value = line.substr(colon + 1);
    // Drops the blanks after the colon. For a value of blanks only, the search returns npos and
    // erase clears the whole string, which is the empty value wanted.
    value.erase(0, value.find_first_not_of(' '));
    r.headers.emplace_back(line.substr(0, colon), value);
    at = next;
  }
  return r;
}

// Gives the first match, or nullptr when the header is absent, which differs from one that is
// present but empty. The pointer goes into r and is valid only as long as r is kept unchanged.
const char* HeaderValue(const pf::HttpResponse& r, std::string_view name) {
  for (const auto& [n, v] : r.headers) {
    if (EqualsIgnoreCase(n, name)) return v.c_str();
  }
  return nullptr;
}

class HttpClientTest : public ::testing::Test {
 protected:
  struct Outcome {
    int calls = 0;
    pf::HttpResponse response;
  };

  // Sends, then drains the main queue (as the frame loop would) until the completion ran.
  pf::HttpResponse Exchange(pf::HttpRequest request, std::chrono::seconds limit = 5s) {
    // Shared with the completion, so one that runs after Exchange has given up still writes to
    // live memory and not to a dead stack frame.
    auto outcome = std::make_shared<Outcome>();
    client_.Send(std::move(request), [outcome](pf::HttpResponse r) {
      ++outcome->calls;
      outcome->response = std::move(r);
    });
    auto until = SteadyClock::now() + limit;
    // The completion runs inside Drain, on this thread, so the outcome needs no lock.
    while (outcome->calls == 0 && SteadyClock::now() < until) {
      queue_.Drain();
      std::this_thread::sleep_for(2ms);
    }
    // Counts instead of using a flag: 0 means the time limit passed, and more than 1 that one
    // request was completed twice.
    EXPECT_EQ(outcome->calls, 1);
    return outcome->response;
  }

  // Sets the address only. The remaining fields keep their defaults, among them the method POST,
  // as the EmptyPost case below shows.
  static pf::HttpRequest Post(std::string url) {
    pf::HttpRequest r;
    r.url = std::move(url);
    return r;
  }

  // Declared before client_ and so destroyed after it: a completion that the client posts while
  // shutting down still finds the queue alive.
  pf::MainQueue queue_;
  pf::CurlHttpClient client_{[this](std::function<void()> fn) { queue_.Post(std::move(fn)); }};
};

// --- Replies: status, reason phrase, headers and body as the server sent them -----------------

struct ReplyCase {
  const char* name;
  std::string raw;
  int status;
  std::string statusText;
  std::string body;
  const char* headerName;   // must be in the response headers...
  const char* headerValue;  // ...with this value
  const char* absentHeader;
};
// Lets the test framework print the case's name in a failure message, where it would otherwise
// dump the struct's raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class HttpReplyTest : public HttpClientTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(HttpReplyTest, ResponseCarriesWhatTheServerSent) {
  const ReplyCase& c = GetParam();
  FakeServer server([&](const FakeServer::Connection& conn) { conn.Send(c.raw); });
  pf::HttpResponse r = Exchange(Post(server.Url("/v1/server/GET_SERVER_STATUS")));
  ASSERT_TRUE(r.hasResponse) << r.error;
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.statusText, c.statusText);
  EXPECT_EQ(r.body, c.body);
  EXPECT_TRUE(r.error.empty());
  // Stops here if the header is missing, so that the line below compares two real strings.
  ASSERT_NE(HeaderValue(r, c.headerName), nullptr);
  EXPECT_STREQ(HeaderValue(r, c.headerName), c.headerValue);
  if (c.absentHeader) {
    EXPECT_EQ(HeaderValue(r, c.absentHeader), nullptr);
  }
  // The status line and the closing blank line must not turn up as headers, and no value may keep
  // its line break.
  for (const auto& [name, value] : r.headers) {
    EXPECT_FALSE(name.empty() || name.starts_with("HTTP/")) << name;
    EXPECT_EQ(value.find_first_of("\r\n"), std::string::npos) << name;
  }
}

// Some characters take several bytes in UTF-8, so the body comes back whole only if lengths are
// counted in bytes.
const std::string kJson = R"({"code":200,"message":"","data":{"name":"수아 é"}})";

// Beyond the status, the cases check details of header handling. The blanks around "  a b " are
// trimmed while the inner one stays, and a header sent as X-A is found as x-a.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HttpReplyTest,
    ::testing::Values(
        ReplyCase{"JsonOk", Reply("HTTP/1.1 200 OK", kJson, "Content-Type: application/json\r\n"), 200, "OK", kJson,
                  "Content-Type", "application/json", nullptr},
        ReplyCase{"NotFound", Reply("HTTP/1.1 404 Not Found", "", "X-Trace:  a b \r\n"), 404, "Not Found", "",
                  "X-Trace", "a b", nullptr},
        ReplyCase{"ServerError", Reply("HTTP/1.1 500 Internal Server Error", "oops", "X-A: 1\r\n"), 500,
                  "Internal Server Error", "oops", "x-a", "1", nullptr},
        // The phrase is the server's own, not looked up from the code.
        ReplyCase{"ServersOwnPhrase", Reply("HTTP/1.1 503 Come Back Later", "", "X-A: 1\r\n"), 503, "Come Back Later",
                  "", "X-A", "1", nullptr},
        ReplyCase{"NoPhrase", Reply("HTTP/1.1 200", "x", "X-A: 1\r\n"), 200, "", "x", "X-A", "1", nullptr},
        // Only the final response counts, not an interim 100 before it.
        ReplyCase{"AfterInterimContinue",
                  "HTTP/1.1 100 Continue\r\nX-Early: 1\r\n\r\n" + Reply("HTTP/1.1 201 Created", "ok", "X-Final: 2\r\n"),
                  201, "Created", "ok", "X-Final", "2", "X-Early"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Failures without a response ---------------------------------------------------------------

struct FailureCase {
  const char* name;
  bool refusedPort;  // else the live server, which must then receive nothing
  std::string url;   // a path ("/...") goes to the live server; anything else is used as it is
  std::string method;
  pf::HttpHeaders headers;
  std::string body;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HttpFailureTest : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, FailsWithoutAResponseAndWithAReason) {
  const FailureCase& c = GetParam();
  // Answers 200 to whatever reaches it, so a request that should have been refused would show up
  // as a success.
  FakeServer server(AnswerOk);
  pf::HttpRequest req;
  req.url = c.refusedPort ? RefusedUrl() : c.url.starts_with("/") ? server.Url(c.url) : c.url;
  req.method = c.method;
  req.headers = c.headers;
  req.body = c.body;
  pf::HttpResponse r = Exchange(req);
  EXPECT_FALSE(r.hasResponse);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
  // For the cases aimed at the live server this shows that the client refused the request itself,
  // before a complete one went out.
  EXPECT_TRUE(server.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Transport, HttpFailureTest,
    ::testing::Values(FailureCase{"ConnectionRefused", true, "", "POST", {}, ""},
                      FailureCase{"MalformedUrl", false, "not a url", "POST", {}, ""},
                      // The base address comes from remote configuration: nothing but HTTP(S) may be fetched.
                      FailureCase{"FileScheme", false, "file:///etc/hostname", "GET", {}, ""},
                      FailureCase{"UnsupportedMethod", false, "/x", "DELETE", {}, ""},
                      FailureCase{"GetWithABody", false, "/x", "GET", {}, "{}"},
                      // A line break in a value would smuggle in a header of its own.
                      FailureCase{"LineBreakInHeader", false, "/x", "POST", {{"X-A", "1\r\nX-Injected: 1"}}, ""},
                      FailureCase{"ColonInHeaderName", false, "/x", "POST", {{"X-A: 1\r\nX-B", "2"}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- What the server receives ------------------------------------------------------------------

struct SentCase {
  const char* name;
  // A function and not a finished request, because the address holds a port that is known only
  // once the test has started its server.
  std::function<pf::HttpRequest(const FakeServer&)> build;
  std::string requestLine;
  std::optional<std::string> contentType;  // nullopt: no content type at all
  std::string body;
};
void PrintTo(const SentCase& c, std::ostream* os) { *os << c.name; }

class HttpSentTest : public HttpClientTest, public ::testing::WithParamInterface<SentCase> {};

TEST_P(HttpSentTest, ServerReceivesExactlyTheRequest) {
  const SentCase& c = GetParam();
  FakeServer server(AnswerOk);
  pf::HttpResponse r = Exchange(c.build(server));
  ASSERT_TRUE(r.hasResponse) << r.error;
  auto raw = server.Requests();
  // Exactly one request: neither repeated nor sent in two attempts.
  ASSERT_EQ(raw.size(), 1u);
  ParsedRequest got = Parse(raw[0]);
  EXPECT_EQ(got.requestLine, c.requestLine);
  if (c.contentType) {
    EXPECT_EQ(got.Values("content-type"), std::vector<std::string>{*c.contentType});
  } else {
    EXPECT_TRUE(got.Values("content-type").empty());
  }
  // Sizes first, then a plain true or false with at most 200 characters shown, because a mismatch
  // in the large body would otherwise print two megabytes.
  EXPECT_EQ(got.body.size(), c.body.size());
  EXPECT_TRUE(got.body == c.body) << got.body.substr(0, 200);
  if (c.requestLine.starts_with("POST")) {
    // An empty POST must state its length too, as "0".
    EXPECT_EQ(got.Values("content-length"), std::vector<std::string>{std::to_string(c.body.size())});
  }
  // A body held back for a 100 Continue would cost a second on servers that never send one.
  EXPECT_TRUE(got.Values("expect").empty());
  // The body has to come with a stated length, the only form that ReadRequest can follow.
  EXPECT_TRUE(got.Values("transfer-encoding").empty());
}

// Mixes multi-byte characters and escaped quotes with &, =, + and %, which form encoding would
// rewrite. A body that was re-encoded on the way would not match.
const std::string kUtf8Json = R"({"logType":"é","logMessage":"수아 😀 \"q\" \\n &=+%"})";
// 2 << 20 is 2,097,152 characters, far more than the 65,536 bytes the server takes per read, so
// this body arrives in many pieces.
const std::string kBigJson = "{\"pad\":\"" + std::string(2 << 20, 'x') + "\"}";

// The caller names the content type itself; the test then expects that one value, with no default
// type added beside it.
pf::HttpRequest JsonPost(const FakeServer& s, const std::string& body) {
  pf::HttpRequest r;
  r.url = s.Url("/v1/server/LOG_SYSTEM");
  r.headers = {{"content-type", "application/json; charset=utf-8"}};
  r.body = body;
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpSentTest,
    ::testing::Values(SentCase{"JsonBodyUnchanged", [](const FakeServer& s) { return JsonPost(s, kUtf8Json); },
                               "POST /v1/server/LOG_SYSTEM HTTP/1.1", "application/json; charset=utf-8", kUtf8Json},
                      SentCase{"LargeJsonBodyUnchanged", [](const FakeServer& s) { return JsonPost(s, kBigJson); },
                               "POST /v1/server/LOG_SYSTEM HTTP/1.1", "application/json; charset=utf-8", kBigJson},
                      SentCase{"FormFieldsEncoded",
                               [](const FakeServer& s) {
                                 pf::HttpRequest r;
                                 r.url = s.Url("/v1/player/SAVE_PLAYER_NAME");
                                 // The pairs keep their order. A space becomes %20 and not a plus,
                                 // a real plus becomes %2B, and é becomes its two UTF-8 bytes,
                                 // %C3%A9. An empty value keeps its name and equals sign, while
                                 // letters, digits and -_.~ pass unchanged.
                                 r.form = {{"playerName", "Kim Ann"},
                                           {"sisterName", "a&b=c"},
                                           {"x y", "수é"},
                                           {"sum", "1+1"},
                                           {"empty", ""},
                                           {"keep", "A-z_0.9~"}};
                                 return r;
                               },
                               "POST /v1/player/SAVE_PLAYER_NAME HTTP/1.1", "application/x-www-form-urlencoded",
                               "playerName=Kim%20Ann&sisterName=a%26b%3Dc&x%20y=%EC%88%98%C3%A9&sum=1%2B1&empty="
                               "&keep=A-z_0.9~"},
                      // An empty POST is labelled only when the caller says so.
                      SentCase{"EmptyPost",
                               [](const FakeServer& s) {
                                 pf::HttpRequest r;
                                 r.url = s.Url("/v1/event/GET_TIME_EVENT");
                                 return r;
                               },
                               "POST /v1/event/GET_TIME_EVENT HTTP/1.1", std::nullopt, ""},
                      SentCase{"EmptyPostWithFormType",
                               [](const FakeServer& s) {
                                 pf::HttpRequest r;
                                 r.url = s.Url("/v1/server/GET_SERVER_STATUS");
                                 // With no body or fields to derive a type from, the label reaches
                                 // the server only because the caller set it.
                                 r.headers = {{"content-type", "application/x-www-form-urlencoded"}};
                                 return r;
                               },
                               "POST /v1/server/GET_SERVER_STATUS HTTP/1.1", "application/x-www-form-urlencoded", ""},
                      SentCase{"Get",
                               [](const FakeServer& s) {
                                 pf::HttpRequest r;
                                 r.url = s.Url("/config?v=1");
                                 r.method = "GET";
                                 return r;
                               },
                               "GET /config?v=1 HTTP/1.1", std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, CallerHeadersArriveWithTheirValues) {
  FakeServer server(AnswerOk);
  pf::HttpRequest req = Post(server.Url());
  // libcurl reads a header line with nothing after the colon as an order to drop that header, so
  // an empty value arrives only if it is passed in libcurl's special form.
  req.headers = {{"X-Game", "tavix 1.0"}, {"X-Empty", ""}};
  ASSERT_TRUE(Exchange(req).hasResponse);
  ParsedRequest got = Parse(server.Requests().at(0));
  EXPECT_EQ(got.Values("X-Game"), std::vector<std::string>{"tavix 1.0"});
  EXPECT_EQ(got.Values("X-Empty"), std::vector<std::string>{""});
}

// --- Time-outs: a request ends within its time-out, silent or trickling -------------------------

struct StallCase {
  const char* name;
  std::string sentBeforeSilence;
};
void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class HttpStallTest : public HttpClientTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(HttpStallTest, SilentServerFailsWithinTheTimeOut) {
  FakeServer server([&](const FakeServer::Connection& conn) {
    // An empty text sends nothing at all, which is how the NeverAnswers case stays silent from the
    // start.
    conn.Send(GetParam().sentBeforeSilence);
    conn.Hold();
  });
  pf::HttpRequest req = Post(server.Url());
  req.timeoutSeconds = 1;
  auto start = SteadyClock::now();
  pf::HttpResponse r = Exchange(req);
  double elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
  EXPECT_FALSE(r.hasResponse);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  // What did arrive is not handed over: after StopsMidBody the caller sees neither the head nor
  // the "abc" of the nine bytes announced.
  EXPECT_TRUE(r.body.empty() && r.headers.empty());
  // The lower limit shows that the time-out was waited for; an immediate failure for another
  // reason would fall below it.
  EXPECT_GE(elapsed, 0.9);
  EXPECT_LE(elapsed, 3.0);  // room for a loaded machine
}

INSTANTIATE_TEST_SUITE_P(
    Silences, HttpStallTest,
    ::testing::Values(StallCase{"NeverAnswers", ""},
                      StallCase{"StopsAfterTheHead", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n"},
                      StallCase{"StopsMidBody", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc"}),
    [](const auto& info) { return std::string(info.param.name); });

// The time-out bounds the whole request: a server that trickles is cut at the time-out however
// often it sends, and succeeds when it completes inside it.
TEST_F(HttpClientTest, TrickleEndsWithinTheOverallTimeOut) {
  const std::string body = "0123456789abcdefghijklmnopqrst";  // one byte every 100 ms: 3 s in all
  struct Case {
    double timeout;
    bool succeeds;
  };
  // The full trickle takes about 3 s, so it fits into the 5 s time-out and is cut by the 1 s one.
  for (const Case c : {Case{5.0, true}, Case{1.0, false}}) {
    SCOPED_TRACE(c.timeout);
    FakeServer server([&](const FakeServer::Connection& conn) {
      conn.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
      for (char ch : body) {
        // The pause comes before each byte, the first included, so the last one leaves after 30
        // pauses. That is why the successful case must take at least 2.9 s.
        conn.Pause(100ms);
        conn.Send(std::string(1, ch));
      }
    });
    pf::HttpRequest req = Post(server.Url());
    req.timeoutSeconds = c.timeout;
    auto start = SteadyClock::now();
    pf::HttpResponse r = Exchange(req);
    double elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
    if (c.succeeds) {
      ASSERT_TRUE(r.hasResponse) << r.error;
      EXPECT_EQ(r.body, body);
      EXPECT_GE(elapsed, 2.9);
    } else {
      EXPECT_FALSE(r.hasResponse);
      EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
      EXPECT_TRUE(r.body.empty());
      EXPECT_GE(elapsed, 0.9);
      // Well under the trickle's 3 s, so passing means that the time-out cut it and not that the
      // server had finished.
      EXPECT_LT(elapsed, 2.5) << "the trickle was let run on";
    }
  }
}

TEST_F(HttpClientTest, NonPositiveOrNonFiniteTimeOutMeansTheDefault) {
  FakeServer server([](const FakeServer::Connection& conn) {
    // The delay is long enough that a time-out taken literally as zero, or as already over, would
    // fail before the reply.
    conn.Pause(300ms);
    conn.Send(Reply("HTTP/1.1 200 OK", "late"));
  });
  // NaN fails every ordered comparison and infinity counts as positive, so a check for "greater
  // than zero" alone would not sort out all four values.
  for (double timeout : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    SCOPED_TRACE(timeout);
    pf::HttpRequest req = Post(server.Url());
    req.timeoutSeconds = timeout;
    pf::HttpResponse r = Exchange(req);
    EXPECT_TRUE(r.hasResponse) << r.error;
    EXPECT_EQ(r.body, "late");
  }
}

// --- Size caps ---------------------------------------------------------------------------------

struct CapCase {
  const char* name;
  std::function<void(const FakeServer::Connection&)> script;
  bool succeeds;
};
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class HttpCapTest : public HttpClientTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(HttpCapTest, ResponseSizeIsCapped) {
  FakeServer server(GetParam().script);
  pf::HttpResponse r = Exchange(Post(server.Url()));
  if (GetParam().succeeds) {
    ASSERT_TRUE(r.hasResponse) << r.error;
    // A body of exactly the cap is still allowed and has to arrive without losing a byte.
    EXPECT_EQ(r.body.size(), pf::CurlHttpClient::kMaxBodyBytes);
  } else {
    EXPECT_FALSE(r.hasResponse);
    EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
    // A reply over the cap fails as a whole; the part received before the limit is not passed on.
    EXPECT_TRUE(r.body.empty());
  }
}

// Without a length the body ends where the connection closes, which Run does after the script. The
// client then has no size up front and can notice the cap only by counting what arrives.
void SendBody(const FakeServer::Connection& conn, std::size_t size, bool withLength) {
  conn.Send("HTTP/1.1 200 OK\r\n" +
            (withLength ? "Content-Length: " + std::to_string(size) + "\r\n" : std::string("Connection: close\r\n")) +
            "\r\n");
  conn.Send(std::string(size, 'x'));
}

// The pair at kMaxBodyBytes and one byte more fixes the limit as inclusive.
INSTANTIATE_TEST_SUITE_P(
    Caps, HttpCapTest,
    ::testing::Values(CapCase{"BodyAtTheCap",
                              [](const auto& c) { SendBody(c, pf::CurlHttpClient::kMaxBodyBytes, true); }, true},
                      CapCase{"BodyOverTheCap",
                              [](const auto& c) { SendBody(c, pf::CurlHttpClient::kMaxBodyBytes + 1, true); }, false},
                      CapCase{"BodyOverTheCapWithoutLength",
                              [](const auto& c) { SendBody(c, pf::CurlHttpClient::kMaxBodyBytes + 1, false); }, false},
                      CapCase{"HeadersOverTheCap",
                              [](const FakeServer::Connection& c) {
                                std::string head = "HTTP/1.1 200 OK\r\n";
                                // Each round adds one header of roughly a thousand bytes under a
                                // new name. The loop ends only once the head is past the cap,
                                // whatever the cap's value is.
                                for (std::size_t i = 0; head.size() <= pf::CurlHttpClient::kMaxHeaderBytes; ++i) {
                                  head += "X-" + std::to_string(i) + ": " + std::string(1000, 'h') + "\r\n";
                                }
                                // The body is empty, so only the headers can be what exceeds a
                                // limit.
                                c.Send(head + "Content-Length: 0\r\n\r\n");
                              },
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
