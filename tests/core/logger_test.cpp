/*
 * Checks the error report posted to a server, the way the static logger reaches it through the
 * running engine, and the text of debug lines. ServerLog turns a message into a JSON body and
 * hands it to an HTTP client; the recording client keeps the request for the test to read. The
 * debug sink outlives a test, so tests that swap it put the old one back before they check.
 */
#include "core/Logger.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "support/GameWorld.h"

namespace {

class ServerLoggerTest : public ::testing::Test {
 protected:
  // Declared before the log, which holds its address: members are built in this order and
  // destroyed in reverse.
  pf::RecordingHttpClient http;
  std::string url = "https://game.example/v1/server/LOG_SYSTEM";
  // The endpoint is a function, so a test that changes url affects the next report without
  // building a new log.
  ServerLog log{&http, [this] { return url; }};
};

TEST_F(ServerLoggerTest, PostsTheReportWithItsExactBody) {
  // Bodies are compared as text, so key order and escapes count. No message becomes null, while an
  // empty one stays "". In the last row \xC3 opens a two-byte character that the space does not
  // complete: one replacement is sent and the space is kept.
  const std::pair<std::optional<std::string_view>, std::string> cases[] = {
      {"zone type 7 unknown", R"({"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":"zone type 7 unknown"})"},
      {std::nullopt, R"({"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":null})"},
      {"", R"({"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":""})"},
      {"say \"hi\"\nline2\ttab\\", R"({"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":"say \"hi\"\nline2\ttab\\"})"},
      {"NPC 동생 없음 é", R"({"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":"NPC 동생 없음 é"})"},
      {std::string_view("a\x01z", 3), R"({"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":"a\u0001z"})"},
      // Broken UTF-8 must not take the game down; it is sent as a replacement character.
      {"bad \xC3 byte", "{\"logType\":\"ZENDRI_GAME_ERROR_LOG\",\"logMessage\":\"bad \xEF\xBF\xBD byte\"}"},
  };
  for (const auto& [message, body] : cases) {
    // Drops the recorded requests so that the size check sees one message. Their replies stay
    // pending, and Deliver counts all seven at the end.
    http.requests.clear();
    log.Report(message);
    ASSERT_EQ(http.requests.size(), 1u);
    const auto& r = http.requests[0];
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.url, url);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.headers, (pf::HttpHeaders{{"content-type", "application/json; charset=utf-8"}}));
    EXPECT_EQ(r.timeoutSeconds, 30);
    EXPECT_TRUE(r.form.empty());
  }
  // The reply, or its absence, is dropped.
  EXPECT_EQ(http.Deliver(), static_cast<int>(std::size(cases)));
}

TEST_F(ServerLoggerTest, ReportsInFlightDoNotInteract) {
  log.Report("first");
  url = "https://other.example/v1/server/LOG_SYSTEM";  // the base URL can change between reports
  log.Report("second");
  ASSERT_EQ(http.requests.size(), 2u);
  EXPECT_NE(http.requests[0].body, http.requests[1].body);
  EXPECT_EQ(http.requests[1].url, url);
  // A 500 whose body is not valid JSON must be delivered like any other reply, since nothing
  // parses it.
  pf::HttpResponse failed;
  failed.hasResponse = true;
  failed.status = 500;
  failed.body = "{oops";
  http.QueueResponse(failed);
  EXPECT_EQ(http.Deliver(), 2);
}

TEST_F(ServerLoggerTest, NothingIsSentWithoutAClientOrAnEndpoint) {
  url.clear();
  log.Report("x");
  // Calling an empty std::function throws, so the log has to test for it before asking for the
  // endpoint.
  ServerLog(&http, nullptr).Report("x");
  ServerLog(nullptr, [] { return std::string("https://game.example/v1/server/LOG_SYSTEM"); }).Report("x");
  EXPECT_TRUE(http.requests.empty());
}

// The reports belong to the running engine: a world's log never reaches the next world's.
TEST_F(ServerLoggerTest, ReportsGoToTheRunningEnginesLogOnly) {
  Logger::ServerLogger("no engine");
  {
    // The inner block destroys this engine before the next one is made. The log itself lives on in
    // the fixture, so only the engine's link to it ends.
    tavix::test::GameWorld world{{.gameState = false, .sound = false, .canvas = false}};
    Logger::ServerLogger("none set");
    world.engine().SetErrorReports(&log);
    Logger::ServerLogger("first world");
  }
  tavix::test::GameWorld next{{.gameState = false, .sound = false, .canvas = false}};
  Logger::ServerLogger("second world");
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_NE(http.requests[0].body.find("first world"), std::string::npos);
}

TEST_F(ServerLoggerTest, LevelCallsGoNowhere) {
  std::vector<std::string> lines;
  auto old = pf::debuglog::SetSink([&](pf::LogLevel, std::string_view m) { lines.emplace_back(m); });
  Logger::LogError("There is more than one ServerManager in the scene.");
  Logger::LogError("{0} failed", 3);
  Logger::LogWarning("w");
  Logger::LogInfo("{0}", "i");
  // A level or a lone message writes nothing, unlike the calls with arguments or a colour in
  // DebugLogOutputs.
  Logger::Log("message", LogLevel::Error);
  Logger::Log("only in the editor");
  pf::debuglog::SetSink(old);
  EXPECT_TRUE(http.requests.empty());
  EXPECT_TRUE(lines.empty());
}

TEST(Logger, FormatStringFillsNumberedPlaceholders) {
  EXPECT_EQ(Logger::GetFormatString(std::nullopt, 1, 2), "");
  // Without arguments the format is not parsed, so its placeholders stay.
  EXPECT_EQ(Logger::GetFormatString("DATA {0}/{1} Loading..."), "DATA {0}/{1} Loading...");
  EXPECT_EQ(Logger::GetFormatString("DATA {0}/{1} Loading...", 3, 27), "DATA 3/27 Loading...");
  EXPECT_EQ(Logger::GetFormatString("{1}{0}", "a", std::string("b")), "ba");
  EXPECT_EQ(Logger::GetFormatString("{0}{0} {1}", 'x', 2.5), "xx 2.5");
  // A format that does not fit its arguments comes back as it is.
  EXPECT_EQ(Logger::GetFormatString("{2} missing", 1), "{2} missing");
  EXPECT_EQ(Logger::GetFormatString("{0", 1), "{0");
  EXPECT_EQ(Logger::GetFormatString("}{", 1), "}{");
}

TEST(Logger, DebugLogOutputs) {
  std::vector<std::string> lines;
  auto old = pf::debuglog::SetSink([&](pf::LogLevel, std::string_view m) { lines.emplace_back(m); });
  Logger::Log("day {0} of {1}", 3, 31);
  // An empty colour falls back to white.
  Logger::Log("plain", std::nullopt);
  // 0.5 * 255 = 127.5 is rounded up to 128, hex 80.
  Logger::Log("red", pf::Color{1, 0, 0.5f, 1});
  // Channels are limited to 0..1 first: 2 becomes FF and -1 becomes 00.
  Logger::Log("clamped", pf::Color{2, -1, 0.0f, 1});
  pf::debuglog::SetSink(old);
  EXPECT_EQ(lines, (std::vector<std::string>{"day 3 of 31", "<color=#FFFFFF> plain </color>",
                                             "<color=#FF0080> red </color>", "<color=#FF0000> clamped </color>"}));
}

}  // namespace
