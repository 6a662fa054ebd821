// Player operations need the token issued at login in "X-Session-Token"; server-level ones
// do not.
#include <gtest/gtest.h>

#include <atomic>

#include "localserver/OperationContext.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

constexpr const char* kWhoAmI = "/v1/player/WHO_AM_I";

class SessionTest : public ::testing::Test {
 protected:
  SessionTest()
      : server_(Setup::Operations([this](OperationRegistry& registry) {
          // Registered without an access flag: player operations need a session by default.
          Operation operation;
          operation.area = "player";
          operation.name = "WHO_AM_I";
          operation.body = BodyKind::Json;
          operation.handler = [this](OperationContext& context) {
            ++calls_;
            return OperationResult::Ok({{"playerId", context.PlayerId()}});
          };
          registry.Add(std::move(operation));
        })) {}

  Reply Ask(const httplib::Headers& headers, const std::string& body = "{}") {
    return server_.PostJson(kWhoAmI, body, headers);
  }

  std::atomic<int> calls_ = 0;
  TestServer server_;
};

TEST_F(SessionTest, RequestsWithoutAValidTokenAreRefusedBeforeTheHandlerRuns) {
  const std::string token = server_.Server().IssueSession("P1");
  std::string wrongCase = token;
  for (auto& c : wrongCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    const char* name;
    httplib::Headers headers;
    std::string body;
  } cases[] = {
      {"no header", {}, "{}"},
      {"empty token", {{"X-Session-Token", ""}}, "{}"},
      {"unknown token", {{"X-Session-Token", std::string(64, '0')}}, "{}"},
      {"token with a suffix", {{"X-Session-Token", token + "0"}}, "{}"},
      {"token in other case", {{"X-Session-Token", wrongCase}}, "{}"},
      {"token in another header", {{"Authorization", "Bearer " + token}}, "{}"},
      // The refusal comes before the body is judged, so it tells nothing about the operation.
      {"no header and a bad body", {}, "not json"},
  };
  for (const auto& c : cases) {
    const Reply reply = Ask(c.headers, c.body);
    ASSERT_EQ(reply.status, 200) << c.name;
    EXPECT_EQ(reply.envelope["code"], 401) << c.name;
    EXPECT_EQ(reply.envelope["message"], "Unauthorized") << c.name;
    EXPECT_FALSE(reply.envelope.contains("data")) << c.name;
  }
  EXPECT_EQ(calls_, 0);
}

TEST_F(SessionTest, EachTokenActsForThePlayerItWasIssuedTo) {
  const std::string first = server_.Server().IssueSession("P1");
  const std::string second = server_.Server().IssueSession("P2");
  const std::string again = server_.Server().IssueSession("P1");
  EXPECT_NE(first, second);
  EXPECT_NE(first, again);
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);

  EXPECT_EQ(Ask({{"X-Session-Token", first}}).envelope["data"]["playerId"], "P1");
  EXPECT_EQ(Ask({{"X-Session-Token", second}}).envelope["data"]["playerId"], "P2");
  EXPECT_EQ(Ask({{"X-Session-Token", again}}).envelope["data"]["playerId"], "P1");
  // Header names are case-insensitive in HTTP.
  EXPECT_EQ(Ask({{"x-session-token", second}}).envelope["data"]["playerId"], "P2");

  // A valid session does not excuse a bad body.
  EXPECT_EQ(Ask({{"X-Session-Token", first}}, "[]").envelope["code"], 400);
}

TEST_F(SessionTest, TokensOutliveARestartButAreNotStoredInClear) {
  const std::string token = server_.Server().IssueSession("P1");
  for (const auto& [digest, player] : server_.SessionRows()) {
    EXPECT_EQ(digest.find(token), std::string::npos);
    EXPECT_EQ(player, "P1");
  }
  // The restart loses the test's operation, so check through a fresh one.
  server_.Restart(Setup::Operations([](OperationRegistry& registry) {
    registry.Add({"player", "WHO_AM_I", BodyKind::None, Access::Session, [](OperationContext& context) {
                    return OperationResult::Ok({{"playerId", context.PlayerId()}});
                  }});
  }));
  EXPECT_EQ(server_.PostEmpty(kWhoAmI, {{"X-Session-Token", token}}).envelope["data"]["playerId"], "P1");
}

TEST_F(SessionTest, ServerLevelOperationsNeedNoToken) {
  const char* paths[] = {"/v1/server/GET_SERVER_STATUS", "/v1/server/GET_VERSION_DATA"};
  for (const char* path : paths) {
    EXPECT_EQ(server_.PostEmpty(path).envelope["code"], 200) << path;
    EXPECT_EQ(server_.PostEmpty(path, {{"X-Session-Token", "junk"}}).envelope["code"], 200) << path;
  }
  EXPECT_EQ(server_.PostJson("/v1/server/LOG_SYSTEM", R"({"logType":"t","logMessage":null})").envelope["code"], 200);
}

}  // namespace
}  // namespace localserver::test
