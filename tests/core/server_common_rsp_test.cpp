/*
 * Feeds hand-built HTTP responses to ServerData and checks the envelope that comes out: code,
 * message, optional data and time fields. An HTTP status other than 200 decides the code itself;
 * with 200 the body is parsed, and a body that is not a usable envelope becomes code 500. A reply
 * counts as OK only with code 200 and data present, and HasErrors must be the opposite. The last
 * test turns single values of a reply's data into text.
 */
#include "core/ExtensionMethods.h"
#include "core/ServerCommonRsp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets hasResponse, which a default pf::HttpResponse leaves unset; the table uses such a default
// as the "no response" case.
pf::HttpResponse Response(int status, std::string body, std::string statusText = "OK") {
  pf::HttpResponse r;
  r.hasResponse = true;
  r.status = status;
  r.statusText = std::move(statusText);
  r.body = std::move(body);
  return r;
}

struct EnvelopeCase {
  const char* name;
  pf::HttpResponse response;
  int code;
  std::string message;
  bool hasData;
};

TEST(ServerDataTest, EnvelopeTable) {
  // The code 4294967496 is 2^32 + 200, so cutting it to 32 bits would give 200 and turn a bad
  // reply into a success. 200.0 is whole and accepted, while a missing code reads as 0 and so is
  // not OK even with data.
  const EnvelopeCase cases[] = {
      {"ok with empty data", Response(200, R"({"code":200,"message":"OK","data":{}})"), 200, "OK", true},
      {"ok without data", Response(200, R"({"code":200,"message":"OK"})"), 200, "OK", false},
      {"null data is no data", Response(200, R"({"code":200,"data":null})"), 200, "", false},
      {"server error code keeps its message", Response(200, R"({"code":401,"message":"x","data":{"Gold":1}})"), 401,
       "x", true},
      {"404 from the HTTP layer, whatever its body", Response(404, R"({"code":200,"data":{}})", "Not Found"), 404,
       "Not Found", false},
      {"status without reason phrase", Response(503, "", ""), 503, "Server Connect Error", false},
      {"200 with an empty body", Response(200, ""), 200, "OK", false},
      {"200 with a blank body", Response(200, " \r\n\t"), 200, "OK", false},
      {"200 not JSON", Response(200, "<html>gateway</html>"), 500, "Server Connect Error", false},
      {"200 truncated JSON", Response(200, R"({"code":200,"data":{)"), 500, "Server Connect Error", false},
      {"200 JSON but no object", Response(200, "[1,2,3]"), 500, "Server Connect Error", false},
      {"200 code of the wrong kind", Response(200, R"({"code":"200","data":{}})"), 500, "Server Connect Error", false},
      {"200 code beyond 32 bits", Response(200, R"({"code":4294967496,"data":{}})"), 500, "Server Connect Error",
       false},
      {"whole float code", Response(200, R"({"code":200.0,"data":{}})"), 200, "", true},
      {"missing code", Response(200, R"({"data":{}})"), 0, "", true},
      {"no response", pf::HttpResponse{}, 500, "Server Connect Error", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ServerCommonRsp rsp = ServerData(pf::HttpRequest{}, c.response);
    EXPECT_EQ(rsp.code, c.code);
    EXPECT_EQ(rsp.message, c.message);
    EXPECT_EQ(rsp.data.has_value(), c.hasData);
    // Code 200 alone is not enough: "ok without data" has it and still counts as an error.
    EXPECT_EQ(isRspOK(rsp), c.code == 200 && c.hasData);
    EXPECT_NE(isRspOK(rsp), HasErrors(rsp));
  }
}

TEST(ServerDataTest, ReadsEveryEnvelopeFieldAndKeepsDatesAsText) {
  const auto rsp = ServerData(pf::HttpRequest{}, Response(200, R"({"code":200,"message":"OK",
      "originalUrl":"/v1/server/GET_VERSION_DATA","utcTimeString":"2024-01-31T12:00:00.000Z",
      "utcTime":1706702400000,"extra":true,
      "data":{"PLAYER_FREEBOX_TIME":"2024-02-01T00:00:00","n":[1,{"k":"한글"}]}})"));
  EXPECT_EQ(rsp.code, 200);
  EXPECT_EQ(rsp.originalUrl, "/v1/server/GET_VERSION_DATA");
  EXPECT_EQ(rsp.utcTimeString, "2024-01-31T12:00:00.000Z");
  // Milliseconds since 1970, far beyond 32 bits, so the field has to be wider than that.
  EXPECT_EQ(rsp.utcTime, 1706702400000);
  ASSERT_TRUE(rsp.data);
  EXPECT_EQ((*rsp.data)["PLAYER_FREEBOX_TIME"], "2024-02-01T00:00:00");
  EXPECT_EQ((*rsp.data)["n"][1]["k"], "한글");
}

TEST(ServerDataTest, HostileBodiesDoNotThrow) {
  // The explicit length 30 keeps the zero byte after the 22-byte object and seven characters
  // behind it. Without the length the string would end at the zero byte and be a good reply. 1e400
  // is too large for a double.
  const std::string bodies[] = {
      std::string(100000, '['),
      std::string("{\"code\":200,\"message\":\"\xC3\",\"data\":{}}"),  // broken UTF-8 is no JSON
      std::string("{\"code\":200,\"data\":{}}\0trailing", 30),
      R"({"code":1e400,"data":{}})",
  };
  for (const auto& body : bodies) {
    // Declared outside the macro so the result can still be checked after the call.
    ServerCommonRsp rsp;
    EXPECT_NO_THROW(rsp = ServerData(pf::HttpRequest{}, Response(200, body)));
    EXPECT_TRUE(HasErrors(rsp));
  }
}

}  // namespace

namespace {

TEST(ReplyText, GetStringOfAReplyGivesTextForEveryKindAndEmptyWhenAbsent) {
  ServerCommonRsp rsp;
  EXPECT_EQ(ExtensionMethods::GetString(rsp, "a"), "") << "no data";
  rsp.data = nlohmann::json::parse(R"({"s":"text","n":5,"f":5.5,"b":true,"o":{"k":1},"z":null})");
  // A string comes back without quotes, other kinds as their JSON text. A key holding null gives
  // "null", which differs from the empty text of a missing key.
  const std::pair<const char*, const char*> cases[] = {
      {"s", "text"}, {"n", "5"}, {"f", "5.5"}, {"b", "true"}, {"o", R"({"k":1})"}, {"z", "null"}, {"missing", ""},
  };
  for (auto [key, text] : cases) EXPECT_EQ(ExtensionMethods::GetString(rsp, key), text) << key;
  EXPECT_TRUE(ExtensionMethods::isRspOK(rsp) == isRspOK(rsp));
}

}  // namespace
