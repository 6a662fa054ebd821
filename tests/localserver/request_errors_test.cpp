// Bad requests get an envelope error, never a crash, and leave the database as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "localserver/OperationContext.h"
#include "localserver/RequestError.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

constexpr const char* kLog = "/v1/server/LOG_SYSTEM";

struct BadBody {
  const char* name;
  std::string body;
};

TEST(RequestErrors, MalformedLogBodiesAreRefusedWith400AndStoreNothing) {
  TestServer server;
  const BadBody cases[] = {
      {"empty", ""},
      {"not JSON", "logType=ZENDRI_GAME_ERROR_LOG"},
      {"truncated", R"({"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":"x")"},
      {"array", R"([{"logType":"a","logMessage":"b"}])"},
      {"bare string", R"("ZENDRI_GAME_ERROR_LOG")"},
      {"null", "null"},
      {"logType missing", R"({"logMessage":"x"})"},
      {"logMessage missing", R"({"logType":"ZENDRI_GAME_ERROR_LOG"})"},
      {"logType a number", R"({"logType":5,"logMessage":"x"})"},
      {"logType null", R"({"logType":null,"logMessage":"x"})"},
      {"logMessage a number", R"({"logType":"t","logMessage":1})"},
      {"logMessage an object", R"({"logType":"t","logMessage":{"a":1}})"},
      {"invalid UTF-8", "{\"logType\":\"t\",\"logMessage\":\"\xff\xfe\"}"},
      {"deep nesting", std::string(100'000, '[') + std::string(100'000, ']')},
  };
  for (const auto& [name, body] : cases) {
    const Reply reply = server.PostJson(kLog, body);
    ASSERT_EQ(reply.status, 200) << name;
    EXPECT_EQ(reply.envelope["code"], 400) << name;
    EXPECT_TRUE(reply.envelope["message"].get<std::string>().starts_with("Bad Request")) << name;
    EXPECT_FALSE(reply.envelope.contains("data")) << name;
  }
  EXPECT_TRUE(server.LogRows().empty());
  // Still serving after all of it.
  EXPECT_EQ(server.PostJson(kLog, R"({"logType":"t","logMessage":"ok"})").envelope["code"], 200);
}

TEST(RequestErrors, BodyOverTheOneMebibyteLimitIsRefusedWith413) {
  TestServer server;
  const auto logOfSize = [](std::size_t size) {
    const std::string frame = R"({"logType":"t","logMessage":""})";
    return R"({"logType":"t","logMessage":")" + std::string(size - frame.size(), 'a') + R"("})";
  };

  const Reply atLimit = server.PostJson(kLog, logOfSize(1 << 20));
  EXPECT_EQ(atLimit.envelope["code"], 200);
  const Reply over = server.PostJson(kLog, logOfSize((1 << 20) + 1));
  ASSERT_EQ(over.status, 200);
  EXPECT_EQ(over.envelope["code"], 413);
  EXPECT_EQ(over.envelope["message"], "Payload Too Large");

  EXPECT_EQ(server.LogRows().size(), 1u);
}

TEST(RequestErrors, PathsNotServedGet404InTheEnvelope) {
  TestServer server;
  const char* paths[] = {
      "/v1/server/NO_SUCH_OPERATION",
      "/v1/server/get_server_status", "/v1/server/GET_SERVER_STATUS/extra", "/v1/GET_SERVER_STATUS", "/",
      "/v1/%FF%FE/LOG_SYSTEM",  // decodes to bytes that are not UTF-8
  };
  for (const char* path : paths) {
    const Reply reply = server.PostEmpty(path);
    ASSERT_EQ(reply.status, 200) << path;
    ASSERT_TRUE(reply.envelope.is_object()) << path;
    EXPECT_EQ(reply.envelope["code"], 404) << path;
    EXPECT_EQ(reply.envelope["message"], "Not Found") << path;
    EXPECT_FALSE(reply.envelope.contains("data")) << path;
  }

  // Only POST is served, on any path.
  auto client = server.NewClient();
  const Reply get = ToReply(client->Get("/v1/server/GET_SERVER_STATUS"));
  ASSERT_EQ(get.status, 200);
  EXPECT_EQ(get.envelope["code"], 404);
}

// Operations that write a row and then fail in each way a handler can.
void AddFailingWriters(OperationRegistry& registry) {
  const auto writeRow = [](OperationContext& context) {
    context.Tx()
        .Prepare("INSERT INTO system_log (log_type, log_message, received_at) VALUES (?1, ?2, 0)")
        .BindText(1, "partial")
        .BindText(2, context.Text("note"))
        .Run();
  };
  registry.Add({"test", "REFUSE", BodyKind::Json, Access::Public, [writeRow](OperationContext& context) {
                  writeRow(context);
                  return OperationResult::Failure(409, "Refused");
                }});
  registry.Add(
      {"test", "BAD_INPUT", BodyKind::Json, Access::Public, [writeRow](OperationContext& context) -> OperationResult {
         writeRow(context);
         context.Integer("count");  // absent: a RequestError after the write
         return OperationResult::Ok();
       }});
  registry.Add(
      {"test", "THROW", BodyKind::Json, Access::Public, [writeRow](OperationContext& context) -> OperationResult {
         writeRow(context);
         throw std::runtime_error("handler bug");
       }});
}

TEST(RequestErrors, AFailingHandlerLeavesNoneOfItsWrites) {
  TestServer server(Setup::Operations(AddFailingWriters));
  const struct {
    const char* path;
    int code;
    const char* message;
  } cases[] = {
      {"/v1/test/REFUSE", 409, "Refused"},
      {"/v1/test/BAD_INPUT", 400, "Bad Request: missing field count"},
      {"/v1/test/THROW", 500, "Internal Server Error"},
  };
  for (const auto& c : cases) {
    const Reply reply = server.PostJson(c.path, R"({"note":"x"})");
    EXPECT_EQ(reply.envelope["code"], c.code) << c.path;
    EXPECT_EQ(reply.envelope["message"], c.message) << c.path;
    EXPECT_FALSE(reply.envelope.contains("data")) << c.path;
  }
  EXPECT_TRUE(server.LogRows().empty());
}

TEST(RequestErrors, IntegerReaderRefusesOtherKindsAndValuesOutOfRange) {
  // Written on a server thread; the reply over the socket orders it, which sanitizers can't see.
  std::atomic<std::int64_t> seen = 0;
  TestServer server(Setup::Operations([&seen](OperationRegistry& registry) {
    registry.Add({"test", "COUNT", BodyKind::Json, Access::Public, [&seen](OperationContext& context) {
                    seen = context.Integer("count");
                    return OperationResult::Ok();
                  }});
  }));
  const struct {
    const char* body;
    int code;
  } cases[] = {
      {R"({"count":-9223372036854775808})", 200},
      {R"({"count":9223372036854775807})", 200},
      {R"({"count":9223372036854775808})", 400},
      {R"({"count":1.5})", 400},
      {R"({"count":"3"})", 400},
      {R"({"count":true})", 400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(server.PostJson("/v1/test/COUNT", c.body).envelope["code"], c.code) << c.body;
  }
  EXPECT_EQ(seen, INT64_MAX);
}

TEST(RequestErrors, FormOperationsReadDecodedFieldsAndRefuseMissingOnes) {
  TestServer server(Setup::Operations([](OperationRegistry& registry) {
    registry.Add({"test", "FORM", BodyKind::Form, Access::Public, [](OperationContext& context) {
                    return OperationResult::Ok({{"mailId", context.FormField("mailId")}});
                  }});
  }));
  const Reply ok = server.PostForm("/v1/test/FORM", {{"mailId", "a b&c=d"}, {"other", "1"}});
  EXPECT_EQ(ok.envelope["code"], 200);
  EXPECT_EQ(ok.envelope["data"]["mailId"], "a b&c=d");

  const Reply missing = server.PostForm("/v1/test/FORM", {{"other", "1"}});
  EXPECT_EQ(missing.envelope["code"], 400);
  EXPECT_EQ(missing.envelope["message"], "Bad Request: missing form field mailId");
}

}  // namespace
}  // namespace localserver::test
