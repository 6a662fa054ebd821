// The server client against real sockets: the local server in-process, a server that never
// answers and one that answers slowly, all on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/ExtensionMethods.h"
#include "core/Logger.h"
#include "localserver/OperationContext.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "server/support/ServerManagerTestAccess.h"
#include "support/GameWorld.h"
#include "support/PumpUntil.h"

namespace {

using Clock = std::chrono::steady_clock;

// A listening loopback socket; the kernel completes connections that nobody accepts.
class LoopbackListener {
 public:
  // The zeroed address leaves the port at 0, which makes the kernel pick a free one, so parallel
  // test runs do not collide. The chosen port is read back with getsockname and turned from
  // network to host byte order.
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0)
      throw std::runtime_error("listen failed");
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~LoopbackListener() { ::close(fd_); }
  int fd() const { return fd_; }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Replaces the world's fake HTTP client with the curl one. Answers come back through the engine's
// Post, so they arrive only while frames run; that is why each wait goes through Pump.
class ServerLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    curl = std::make_unique<pf::CurlHttpClient>(
        [e = &world.engine()](std::function<void()> fn) { e->Post(std::move(fn)); });
    // The services hold a plain pointer while the fixture keeps ownership, so TearDown must clear
    // it before the client goes.
    world.engine().services().http = curl.get();
    server = ServerManager::Instance();
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    ServerAPIController::SetBaseUrl(ServerAPIController::LocalServerUrl(local.Port()));
  }
  void TearDown() override {
    // A request still running (the availability poll's) is cancelled and its answer delivered,
    // so its task ends before the world does.
    world.engine().services().http = nullptr;
    // The pointer is already null here, so nothing can start a new request on a client that is
    // being destroyed. The frames after it run the answers that the cancelled transfers posted.
    curl.reset();
    world.Frames(2);
    ServerAPIController::serverUrl.clear();
  }
  // Frames until `done`, bounded by wall time (the transfers run on real sockets).
  bool Pump(const std::function<bool()>& done, double wallSeconds = 10) {
    // Gives false when the time is up, so callers assert on the result instead of hanging.
    return tavix::test::PumpUntil(world, done, wallSeconds);
  }
  // Turns the callback style of Send into a blocking call. When no answer comes the expectation
  // fails and a default reply is returned, so the caller's own checks go on.
  ServerCommonRsp Exchange(pf::HttpRequest request) {
    std::optional<ServerCommonRsp> got;
    ServerManagerTestAccess::Send(*server, std::move(request), [&](ServerCommonRsp r) { got = std::move(r); });
    EXPECT_TRUE(Pump([&] { return got.has_value(); }));
    return got.value_or(ServerCommonRsp{});
  }

  // Adds an operation that needs a session and returns the player the server found for the token
  // together with the decoded form field.
  static void AddEcho(localserver::OperationRegistry& registry) {
    registry.Add({"player", "TEST_ECHO", localserver::BodyKind::Form, localserver::Access::Session,
                  [](localserver::OperationContext& context) {
                    return localserver::OperationResult::Ok(
                        {{"player", context.PlayerId()}, {"gender", context.FormField("gender")}});
                  }});
  }

  // Declared first and so destroyed last: the local server outlives the client that talks to it.
  localserver::test::TestServer local{localserver::test::Setup::Operations(&AddEcho)};
  // The loopback tests need no game state or windows: only the server's manager.
  tavix::test::GameWorld world{{.scene = "TitleScene", .gameState = false, .sound = false, .canvas = false}};
  std::unique_ptr<pf::CurlHttpClient> curl;  // declared after the world: goes first
  ServerManager* server = nullptr;
  std::vector<ServerDialog> dialogs;
};

// Covers three kinds of call over the same connection path: an awaited operation, a bare exchange
// and the log reports that nobody waits for.
TEST_F(ServerLoopbackTest, StatusVersionAndServerLogReachTheLocalServer) {
  auto status = server->GET_SERVER_STATUS();
  ASSERT_TRUE(Pump([&] { return status.IsDone(); }));
  // The pair holds the error flag and the whole reply envelope, which the local server fills with
  // the path and its time.
  const auto& [isError, reply] = status.Result();
  EXPECT_FALSE(isError);
  EXPECT_EQ(reply.code, 200);
  EXPECT_EQ(reply.originalUrl, "/v1/server/GET_SERVER_STATUS");
  EXPECT_GT(reply.utcTime, 0);
  EXPECT_EQ(ExtensionMethods::GetString(*reply.data, "SERVER_AVAILABLE_CHECK"), "TRUE");
  EXPECT_TRUE(dialogs.empty());

  const auto version = Exchange(ServerManager::VersionDataRequest());
  ASSERT_TRUE(isRspOK(version));
  EXPECT_EQ(ExtensionMethods::GetString(*version.data, "balanceVersion"), "1");
  EXPECT_EQ(ExtensionMethods::GetString(*version.data, "programVersion"), "0.0.1");

  // Quotes, a line break and Korean letters in one message check the escaping on the way out and
  // the decoding on arrival.
  Logger::ServerLogger("zone \"7\" unknown\n동생");
  Logger::ServerLogger(std::nullopt);
  ASSERT_TRUE(Pump([&] { return local.LogRows().size() == 2; }));
  // Each log is its own fire-and-forget request, so the two may arrive in either order.
  std::vector<std::optional<std::string>> messages;
  for (const auto& row : local.LogRows()) {
    EXPECT_EQ(row.type, "ZENDRI_GAME_ERROR_LOG");
    messages.push_back(row.message);
  }
  // A log without a message has to arrive as no message, not as an empty text.
  EXPECT_THAT(messages, ::testing::UnorderedElementsAre(std::optional<std::string>("zone \"7\" unknown\n동생"),
                                                        std::optional<std::string>()));
}

TEST_F(ServerLoopbackTest, UnservedPathAndMissingTokenAreFailedEnvelopes) {
  // The server's own failures must come through as code and message, unlike a lost connection,
  // which the client reports as 500.
  const auto unserved =
      Exchange(ServerManager::EmptyRequest(ServerAPIController::serverUrl + "/v1/nowhere/NOT_SERVED"));
  EXPECT_EQ(unserved.code, 404);
  EXPECT_EQ(unserved.message, "Not Found");
  EXPECT_TRUE(HasErrors(unserved));

  const auto echoUrl = ServerAPIController::serverUrl + "/v1/player/TEST_ECHO";
  // No token has been set yet, so the session check refuses the request before the echo handler
  // runs.
  const auto anonymous = Exchange(ServerManager::FormRequest(echoUrl, {{"gender", "MAN"}}));
  EXPECT_EQ(anonymous.code, 401);
  EXPECT_TRUE(HasErrors(anonymous));

  server->SetSessionToken(local.Server().IssueSession("player-1"));
  // The value holds a blank, an ampersand and an equals sign. Without form encoding it would break
  // at the ampersand into a second field, and the echo would return less than was sent.
  const auto known = Exchange(ServerManager::FormRequest(echoUrl, {{"gender", "WOMAN & 남=1"}}));
  ASSERT_TRUE(isRspOK(known)) << known.code << " " << known.message;
  EXPECT_EQ((*known.data)["player"], "player-1");
  EXPECT_EQ((*known.data)["gender"], "WOMAN & 남=1");

  // A token the server did not issue is treated like none at all.
  server->SetSessionToken("f00d");
  EXPECT_EQ(Exchange(ServerManager::FormRequest(echoUrl, {{"gender", "MAN"}})).code, 401);
}

// The connection succeeds, so only the request time-out can end the wait.
TEST_F(ServerLoopbackTest, SilentServerFailsWithinTheTimeout) {
  LoopbackListener silent;  // accepts at the kernel, never answers
  server->SetRequestTimeout(1);
  ServerAPIController::SetBaseUrl(ServerAPIController::LocalServerUrl(silent.port()));
  auto coupon = server->USE_COUPON("C-1");
  EXPECT_TRUE(ExtensionMethods::_isAction);
  const auto started = Clock::now();
  ASSERT_TRUE(Pump([&] { return coupon.IsDone(); }, 5));
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  // The lower bound shows that the request really waited for its one second, with a little room
  // for timer differences.
  EXPECT_GE(elapsed, 0.9);
  EXPECT_LT(elapsed, 3.0);  // room for a loaded machine; without the time-out the pump gives up at 5
  EXPECT_FALSE(ExtensionMethods::_isAction);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].messageId, "65231");

  // The bare exchange shows what the coupon dialog hides: a time-out becomes code 500 with the
  // client's own message. This call waits a full second again.
  const auto status = Exchange(ServerManager::ServerStatusRequest());
  EXPECT_EQ(status.code, 500);
  EXPECT_EQ(status.message, "Server Connect Error");
}

// The time-out bounds the whole request: a server that trickles its reply succeeds when it
// completes inside it and is cut at it otherwise, however often it sends.
TEST_F(ServerLoopbackTest, TricklingServerSucceedsOnlyInsideTheTimeout) {
  // The reply takes about 2 s to send. A limit of 4 s lets it finish; a limit of 1 s falls between
  // the second piece at 0.8 s and the third at 1.2 s.
  struct Case {
    double timeout;
    bool succeeds;
  };
  for (const Case c : {Case{4, true}, Case{1, false}}) {
    SCOPED_TRACE(c.timeout);
    LoopbackListener slow;
    const std::string body = R"({"code":200,"message":"OK","data":{"SERVER_AVAILABLE_CHECK":"TRUE"}})";
    // The thread uses the listener and the body by reference, so it is joined before either leaves
    // scope.
    std::thread answer([&] {
      const int client = ::accept(slow.fd(), nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      std::string request;
      // Reading up to the blank line is enough, as the status request has no body. The cap on the
      // reads keeps the thread from looping without end.
      for (int reads = 0; reads < 100 && request.find("\r\n\r\n") == std::string::npos; ++reads) {
        const auto n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, std::size_t(n));
      }
      // The full length is announced at once, so the client knows the reply is incomplete until
      // the last piece is in.
      const std::string head =
          "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
          "\r\nConnection: close\r\n\r\n";
      ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
      // Five pieces 0.4 s apart: 2 s in all, never silent for a second.
      const std::size_t piece = body.size() / 5 + 1;
      // The body has 68 bytes, so a piece is 68 / 5 + 1 = 14 and the loop sends 14, 14, 14, 14 and
      // 12. Without the added one, pieces of 13 would leave 3 bytes for a sixth send and stretch
      // the total time.
      for (std::size_t at = 0; at < body.size(); at += piece) {
        // In the 1 s case the client has gone before the last pieces. MSG_NOSIGNAL turns the write
        // into an error return; otherwise SIGPIPE could end the whole test process.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ::send(client, body.data() + at, std::min(piece, body.size() - at), MSG_NOSIGNAL);
      }
      ::close(client);
    });
    server->SetRequestTimeout(c.timeout);
    ServerAPIController::SetBaseUrl(ServerAPIController::LocalServerUrl(slow.port()));
    const auto started = Clock::now();
    const auto reply = Exchange(ServerManager::ServerStatusRequest());
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    answer.join();
    if (c.succeeds) {
      EXPECT_GT(elapsed, 1.9);
      EXPECT_TRUE(isRspOK(reply)) << reply.code << " " << reply.message;
    } else {
      // Must stay below the 2 s of the full reply, or a request that was never cut could pass.
      EXPECT_LT(elapsed, 1.8) << "the trickle was let run on";
      EXPECT_EQ(reply.code, 500);
      EXPECT_EQ(reply.message, "Server Connect Error");
    }
  }
}

}  // namespace
