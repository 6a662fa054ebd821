// Many clients at once: every request is answered, and the log holds exactly the valid reports,
// none of the writes of the requests that failed.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "localserver/OperationContext.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

// Writes a row first and fails afterwards, so a lost rollback would show up as an extra row.
void AddWriteThenFail(OperationRegistry& registry) {
  registry.Add(
      {"test", "WRITE_THEN_FAIL", BodyKind::Json, Access::Public, [](OperationContext& context) -> OperationResult {
         context.Tx()
             .Prepare(
                 "INSERT INTO system_log (log_type, log_message, received_at)"
                 " VALUES ('partial', ?1, 0)")
             .BindText(1, context.Text("logMessage"))
             .Run();
         context.Integer("missing");
         return OperationResult::Ok();
       }});
}

struct Request {
  std::string path = "/v1/server/LOG_SYSTEM";
  std::string body;
  int expectedCode = 400;
  std::string message;  // of a valid report
};

// Two in five are valid reports; the rest are broken JSON, wrong kinds, writes that fail after
// writing, and now and then a body over the size limit.
Request MakeRequest(int client, int index) {
  Request request;
  const std::string message = "client " + std::to_string(client) + " request " + std::to_string(index);
  if (index % 250 == 249) {
    request.body = R"({"logType":"t","logMessage":")" + std::string(1 << 20, 'x') + R"("})";
    request.expectedCode = 413;
    return request;
  }
  switch (index % 5) {
    case 0:
    case 1:
      request.body = nlohmann::json{{"logType", "ZENDRI_GAME_ERROR_LOG"}, {"logMessage", message}}.dump();
      request.expectedCode = 200;
      request.message = message;
      break;
    case 2:
      request.body = R"({"logType":"t","logMessage":)";
      break;
    case 3:
      request.body = R"({"logType":1,"logMessage":"m"})";
      break;
    default:
      request.path = "/v1/test/WRITE_THEN_FAIL";
      request.body = nlohmann::json{{"logMessage", message}}.dump();
      break;
  }
  return request;
}

// Every client sends its mix on one keep-alive connection; every answer must carry the
// expected code, and the log must hold exactly the valid reports, none of the failed writes.
void RunClients(int clientCount, int requestsPerClient) {
  TestServer server(Setup::Operations(AddWriteThenFail));

  std::vector<int> wrongAnswers(clientCount, 0);
  std::vector<std::thread> clients;
  for (int c = 0; c < clientCount; ++c) {
    clients.emplace_back([&, c] {
      auto client = server.NewClient();
      for (int i = 0; i < requestsPerClient; ++i) {
        const Request request = MakeRequest(c, i);
        const Reply reply = ToReply(client->Post(request.path, request.body, "application/json; charset=utf-8"));
        if (reply.status != 200 || !reply.envelope.is_object() || reply.envelope["code"] != request.expectedCode) {
          ++wrongAnswers[c];
        }
      }
    });
  }
  for (auto& client : clients) client.join();

  std::multiset<std::string> sent;
  for (int c = 0; c < clientCount; ++c) {
    EXPECT_EQ(wrongAnswers[c], 0) << "client " << c;
    for (int i = 0; i < requestsPerClient; ++i) {
      Request request = MakeRequest(c, i);
      if (request.expectedCode == 200) sent.insert(std::move(request.message));
    }
  }
  ASSERT_EQ(sent.size(), static_cast<std::size_t>(clientCount * requestsPerClient * 2 / 5));

  const auto rows = server.LogRows();
  EXPECT_EQ(rows.size(), sent.size());
  std::multiset<std::string> stored;
  for (const auto& row : rows) {
    EXPECT_EQ(row.type, "ZENDRI_GAME_ERROR_LOG");
    stored.insert(row.message.value_or(""));
  }
  EXPECT_EQ(stored, sent);
}

TEST(ConcurrencyThreads, EightClientsMixingValidAndMalformedRequests) { RunClients(8, 1000); }

TEST(ConcurrencyThreads, SixtyFourClientsOfFiveHundredMixedRequestsEach) { RunClients(64, 500); }

}  // namespace
}  // namespace localserver::test
