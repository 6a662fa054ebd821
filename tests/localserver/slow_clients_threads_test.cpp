// Clients that send slowly or not at all are cut off by the request and idle time-outs, and
// while they hang on, the server keeps answering everybody else.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "localserver/support/RawConnection.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kStatus = "/v1/server/GET_SERVER_STATUS";
constexpr const char* kLog = "/v1/server/LOG_SYSTEM";
// A request head that is never finished: the last header's value goes on and on.
constexpr const char* kEndlessHead = "POST /v1/server/GET_SERVER_STATUS HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

// Sends `head`, then one byte of `trickle` every 50 ms until the server closes the connection
// or 5 s have passed. The time it took the server to close, or none.
std::optional<Clock::duration> TrickleUntilClosed(RawConnection& connection, const std::string& head,
                                                  const std::string& trickle) {
  const auto start = Clock::now();
  if (!connection.Send(head)) return Clock::now() - start;
  for (std::size_t i = 0; Clock::now() - start < 5s; ++i) {
    if (!connection.Send(trickle.substr(i % trickle.size(), 1))) break;
    if (connection.ClosedWithin(50ms)) break;
  }
  if (Clock::now() - start >= 5s) return std::nullopt;
  return Clock::now() - start;
}

TEST(SlowClientsThreads, ARequestTricklingInIsCutOffAtTheRequestTimeout) {
  TestServer server(Setup::Options([](LocalServer::Options& options) { options.requestTimeout = 500ms; }));
  const struct {
    const char* name;
    std::string head;
    std::string trickle;
  } cases[] = {
      {"headers", kEndlessHead, "abcdefgh"},
      {"body", RequestHead(kLog, "Content-Length: 100000\r\n"), R"({"logType":"t","logMessage":"x"})"},
  };
  for (const auto& c : cases) {
    RawConnection connection(server.Port());
    const auto closedAfter = TrickleUntilClosed(connection, c.head, c.trickle);
    ASSERT_TRUE(closedAfter) << c.name << ": still open after 5 s";
    EXPECT_GE(*closedAfter, 400ms) << c.name;
  }
  // The server replies 408 before it closes; read without the trickle.
  RawConnection connection(server.Port());
  ASSERT_TRUE(connection.Send(RequestHead(kLog, "Content-Length: 10\r\n") + "{"));
  const auto reply = connection.ReadReply(5s);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->envelope["code"], 408);
  EXPECT_EQ(reply->envelope["message"], "Request Timeout");
  EXPECT_TRUE(server.LogRows().empty());
}

TEST(SlowClientsThreads, IdleConnectionsAreClosedAfterTheIdleTimeout) {
  TestServer server(Setup::Options([](LocalServer::Options& options) { options.idleTimeout = 300ms; }));
  RawConnection silent(server.Port());
  RawConnection afterOneRequest(server.Port());
  ASSERT_TRUE(afterOneRequest.Send(RequestHead(kStatus, "Content-Length: 0\r\n")));
  const auto reply = afterOneRequest.ReadReply(5s);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->envelope["code"], 200);

  // httplib's own keep-alive wait is 5 s.
  EXPECT_TRUE(silent.ClosedWithin(3s));
  EXPECT_TRUE(afterOneRequest.ClosedWithin(3s));
}

TEST(SlowClientsThreads, SixteenSlowClientsLeaveOthersAnsweredWithinASecond) {
  TestServer server;
  std::atomic<bool> done = false;
  // Sixteen connections sending one header byte every 100 ms each, for as long as the test runs.
  std::thread slow([&] {
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < 16; ++i) {
      connections.push_back(std::make_unique<RawConnection>(server.Port()));
      connections.back()->Send(kEndlessHead);
    }
    while (!done) {
      for (auto& connection : connections) connection->Send("a");
      std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(300ms);

  auto keptAlive = server.NewClient();
  keptAlive->set_read_timeout(3, 0);
  Clock::duration slowest{};
  int answered = 0;
  const auto start = Clock::now();
  for (int i = 0; i < 20 && Clock::now() - start < 10s; ++i) {
    // Alternately on the kept-alive connection and on a new one.
    auto fresh = server.NewClient();
    fresh->set_read_timeout(3, 0);
    httplib::Client& client = i % 2 == 0 ? *keptAlive : *fresh;
    const auto sent = Clock::now();
    const Reply reply = ToReply(client.Post(kStatus, "", "application/x-www-form-urlencoded"));
    slowest = std::max(slowest, Clock::now() - sent);
    if (reply.status == 200 && reply.envelope["code"] == 200) ++answered;
    std::this_thread::sleep_for(50ms);
  }
  done = true;
  slow.join();
  EXPECT_EQ(answered, 20);
  EXPECT_LT(slowest, 1s);
}

}  // namespace
}  // namespace localserver::test
