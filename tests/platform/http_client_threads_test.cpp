/*
 * Runs CurlHttpClient against a real socket server on loopback and checks on which thread
 * completions run, how many arrive, and what destroying the client does to requests in flight. The
 * client is given a function that posts its completions to a MainQueue, and the test thread runs
 * them by calling Drain. Because completions run inside Drain, the tests can keep results in
 * plain, unlocked variables. The last tests use the queue alone, for its order, its handling of
 * exceptions and posts from several threads.
 */
#include "platform/CurlHttpClient.h"
#include "platform/MainQueue.h"
#include "platform/support/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// A loopback server that answers each request at once, or holds every connection open until
// it is destroyed. It counts the requests it has read.
class LoopbackServer {
 public:
  enum class Mode { Answer, Hold };

  // The socket listens before the thread starts, so Run finds listenFd_ set and Url names a
  // working port as soon as the constructor returns.
  explicit LoopbackServer(Mode mode) : mode_(mode) {
    listenFd_ = ListenOnLoopback(32, port_);
    thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackServer() {
    // Run and ReadHead both check the flag between polls of 10 ms. The join must come before the
    // close, or the thread could still poll a closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/x"; }
  int Received() const { return received_; }

 private:
  void Run() {
    std::vector<int> held;
    auto until = SteadyClock::now() + 20s;
    while (!stop_ && SteadyClock::now() < until) {
      pollfd p{listenFd_, POLLIN, 0};
      // The short time-out brings the loop back to stop_; blocking in accept would leave the
      // destructor waiting for one more connection.
      if (::poll(&p, 1, 10) <= 0) continue;
      int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      if (!ReadHead(fd)) {
        ::close(fd);
        continue;
      }
      // Counted only once the whole head has been read, so a test that waits on Received knows the
      // client is now waiting for its reply.
      ++received_;
      if (mode_ == Mode::Hold) {
        // Kept open without a reply: the client sees neither an answer nor a close until Run ends.
        held.push_back(fd);
        continue;
      }
      static constexpr std::string_view kReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
      ::send(fd, kReply.data(), kReply.size(), MSG_NOSIGNAL);
      ::close(fd);
    }
    for (int fd : held) ::close(fd);
  }
  // These tests send no bodies: the request ends with its head.
  bool ReadHead(int fd) const {
    std::string data;
    auto until = SteadyClock::now() + 5s;
    // The blank line may arrive split over two reads, so the search covers all data gathered so
    // far.
    while (!stop_ && SteadyClock::now() < until && data.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buf[4096];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      // Zero means the peer closed before its head was complete, negative an error; neither counts
      // as a request.
      if (n <= 0) return false;
      data.append(buf, std::size_t(n));
    }
    return data.find("\r\n\r\n") != std::string::npos;
  }

  Mode mode_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> received_{0};
  std::thread thread_;
};

// The predicate is tried before the clock is read, so a condition that already holds succeeds
// whatever the limit.
template <class Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5s) {
  auto until = SteadyClock::now() + limit;
  while (!pred()) {
    if (SteadyClock::now() >= until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The default time-out is far above the 5 s of WaitFor and the 2 s allowed for destroying a
// client, so a request timing out cannot make those checks pass.
pf::HttpRequest Request(std::string url, double timeout = 30) {
  pf::HttpRequest r;
  r.url = std::move(url);
  r.timeoutSeconds = timeout;
  return r;
}

// Port 1 on loopback has nobody listening.
constexpr const char* kRefusedUrl = "http://127.0.0.1:1/";

TEST(HttpClientThreads, EachCompletionRunsOnceAndOnlyOnTheDrainingThread) {
  LoopbackServer server(LoopbackServer::Mode::Answer);
  pf::MainQueue queue;
  const auto mainThread = std::this_thread::get_id();
  std::atomic<int> posted{0};
  std::atomic<bool> postedFromMain{false};
  pf::CurlHttpClient client([&](std::function<void()> fn) {
    if (std::this_thread::get_id() == mainThread) postedFromMain = true;
    queue.Post(std::move(fn));
    // Counted after the Post: when posted reaches kCount, all completions are in the queue and a
    // single Drain must run them.
    ++posted;
  });

  // Answered, refused and malformed requests finish on different paths of the worker.
  constexpr int kCount = 12;
  std::vector<int> calls(kCount, 0);  // touched by completions only: a race if one ran elsewhere
  std::vector<pf::HttpResponse> responses(kCount);
  for (int i = 0; i < kCount; ++i) {
    // Four requests of each kind: 0, 3, 6 and 9 go to the server, 1, 4, 7 and 10 are refused, the
    // rest are malformed.
    std::string url = i % 3 == 0 ? server.Url() : i % 3 == 1 ? kRefusedUrl : "not a url";
    client.Send(Request(url), [&, i](pf::HttpResponse r) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      ++calls[i];
      responses[i] = std::move(r);
    });
    EXPECT_EQ(calls[i], 0) << "ran inside Send";
  }

  ASSERT_TRUE(WaitFor([&] { return posted == kCount; }));
  for (int c : calls) EXPECT_EQ(c, 0) << "ran before the drain";
  EXPECT_FALSE(postedFromMain);
  EXPECT_EQ(queue.Drain(), kCount);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(calls[i], 1) << i;
    EXPECT_EQ(responses[i].hasResponse, i % 3 == 0) << i << " " << responses[i].error;
  }
  // Leaves time for a stray second completion to be posted before the counts are checked again.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(queue.Drain(), 0);
  EXPECT_EQ(posted, kCount);
}

TEST(HttpClientThreads, DestroyingTheClientCancelsTransfersInFlightWithoutWaiting) {
  LoopbackServer server(LoopbackServer::Mode::Hold);
  pf::MainQueue queue;
  auto client = std::make_unique<pf::CurlHttpClient>([&](std::function<void()> fn) { queue.Post(std::move(fn)); });
  std::vector<pf::HttpResponse> responses;
  auto record = [&](pf::HttpResponse r) { responses.push_back(std::move(r)); };
  for (int i = 0; i < 3; ++i) client->Send(Request(server.Url()), record);
  // Once three heads have been read, those transfers are surely under way when the client is
  // destroyed.
  ASSERT_TRUE(WaitFor([&] { return server.Received() == 3; }));
  client->Send(Request(server.Url()), record);  // likely not started yet

  auto start = SteadyClock::now();
  client.reset();
  EXPECT_LT(SteadyClock::now() - start, 2s) << "the 30 s time-out was waited out";

  // The client is gone; what it posted must not need it.
  EXPECT_EQ(queue.Drain(), 4);
  // The fourth request reports the same error as the three in flight, whether or not its transfer
  // had begun.
  ASSERT_EQ(responses.size(), 4u);
  for (const auto& r : responses) {
    EXPECT_FALSE(r.hasResponse);
    EXPECT_EQ(r.error, "cancelled");
  }
}

TEST(HttpClientThreads, ClientDestroyedRightAfterSendingStillCompletesEveryRequest) {
  LoopbackServer server(LoopbackServer::Mode::Hold);
  pf::MainQueue queue;
  int completions = 0;
  for (int round = 0; round < 20; ++round) {
    {
      pf::CurlHttpClient client([&](std::function<void()> fn) { queue.Post(std::move(fn)); });
      client.Send(Request(server.Url()), [&](pf::HttpResponse) { ++completions; });
      // This one may fail by itself or be cancelled first, so only the number of completions is
      // checked.
      client.Send(Request(kRefusedUrl), [&](pf::HttpResponse) { ++completions; });
    }
    queue.Drain();
    // The count runs on over the rounds, 2 after the first and 40 after the last, so a lost or
    // doubled completion shows in its own round.
    ASSERT_EQ(completions, 2 * (round + 1)) << "round " << round;
  }
}

// --- The main queue -----------------------------------------------------------------------------

TEST(MainQueue, DrainRunsEarlierPostsInOrderAndLeavesPostsMadeMeanwhileForTheNextDrain) {
  pf::MainQueue queue;
  std::vector<std::string> ran;
  queue.Post([&] { ran.push_back("a"); });
  queue.Post([&] {
    ran.push_back("b");
    queue.Post([&] { ran.push_back("c"); });
  });
  EXPECT_EQ(queue.Drain(), 2);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(queue.Drain(), 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(MainQueue, AThrowingFunctionLeavesTheRestQueuedAheadOfNewerPosts) {
  pf::MainQueue queue;
  std::vector<int> ran;
  queue.Post([&] { ran.push_back(1); });
  queue.Post([] { throw std::runtime_error("boom"); });
  queue.Post([&] { ran.push_back(3); });
  EXPECT_THROW(queue.Drain(), std::runtime_error);
  queue.Post([&] { ran.push_back(4); });
  // The function that threw is used up: only 3 and 4 are left to run.
  EXPECT_EQ(queue.Drain(), 2);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST(MainQueue, PostsFromManyThreadsAllRunOnTheDrainerInEachThreadsOrder) {
  pf::MainQueue queue;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);  // main thread only
  int total = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        queue.Post([&, t, i] {
          EXPECT_EQ(std::this_thread::get_id(), mainThread);
          seen[t].push_back(i);
          ++total;
        });
      }
    });
  }
  // Draining starts while the threads still post, so both ends of the queue are in use at once.
  // The deadline keeps a lost post from hanging the test.
  auto until = SteadyClock::now() + 5s;
  while (total < kThreads * kPerThread && SteadyClock::now() < until) queue.Drain();
  for (auto& p : posters) p.join();
  queue.Drain();
  EXPECT_EQ(total, kThreads * kPerThread);
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), std::size_t(kPerThread));
    // A thread posts 0 to 1999 in rising order, so a sorted list means its order was kept. Order
    // between threads is left open.
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
  }
}

}  // namespace
