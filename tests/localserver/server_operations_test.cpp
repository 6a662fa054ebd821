// The server-level operations the start-up chain and the error log use, and the envelope the
// client reads.
#include <gtest/gtest.h>

#include <chrono>

#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

constexpr const char* kStatus = "/v1/server/GET_SERVER_STATUS";
constexpr const char* kVersion = "/v1/server/GET_VERSION_DATA";
constexpr const char* kLog = "/v1/server/LOG_SYSTEM";

TEST(ServerOperations, EnvelopeCarriesEveryFieldTheClientReads) {
  TestServer server;
  const auto before =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const Reply reply = server.PostEmpty(kStatus);

  ASSERT_EQ(reply.status, 200);
  const auto& envelope = reply.envelope;
  ASSERT_TRUE(envelope.is_object());
  EXPECT_EQ(envelope["code"], 200);
  EXPECT_EQ(envelope["message"], "OK");
  EXPECT_EQ(envelope["originalUrl"], kStatus);
  ASSERT_TRUE(envelope["utcTime"].is_number_integer());
  EXPECT_GE(envelope["utcTime"].get<std::int64_t>(), before);
  EXPECT_LT(envelope["utcTime"].get<std::int64_t>(), before + 60'000);
  ASSERT_TRUE(envelope["utcTimeString"].is_string());
  EXPECT_EQ(envelope["utcTimeString"].get<std::string>().size(), 24u);  // 2024-01-31T12:00:00.000Z
  EXPECT_EQ(envelope["utcTimeString"].get<std::string>().back(), 'Z');
  EXPECT_TRUE(envelope["data"].is_object());
}

TEST(ServerOperations, StatusAndVersionsComeFromTheDefaultsOfANewDatabase) {
  TestServer server;

  const Reply status = server.PostEmpty(kStatus);
  EXPECT_EQ(status.envelope["data"], nlohmann::json({{"SERVER_AVAILABLE_CHECK", "TRUE"}}));

  const Reply versions = server.PostEmpty(kVersion);
  EXPECT_EQ(versions.envelope["code"], 200);
  EXPECT_EQ(versions.envelope["data"],
            nlohmann::json({{"balanceVersion", "1"}, {"programVersion", "0.0.1"}, {"programVersion_IOS", "0.0.1"}}));
}

TEST(ServerOperations, SettingsGivenAtStartAreStoredAndOutliveARestart) {
  TestServer server(Setup::Config({{"balanceVersion", "7"}, {"SERVER_AVAILABLE_CHECK", "FALSE"}}));
  EXPECT_EQ(server.PostEmpty(kVersion).envelope["data"]["balanceVersion"], "7");
  EXPECT_EQ(server.PostEmpty(kStatus).envelope["data"]["SERVER_AVAILABLE_CHECK"], "FALSE");

  // Defaults fill only missing keys, so a stored value wins over them on the next start.
  server.Restart();
  EXPECT_EQ(server.PostEmpty(kVersion).envelope["data"]["balanceVersion"], "7");
  EXPECT_EQ(server.PostEmpty(kVersion).envelope["data"]["programVersion"], "0.0.1");
}

TEST(ServerOperations, UnknownSettingIsRefusedAtStart) {
  EXPECT_THROW(TestServer(Setup::Config({{"noSuchKey", "1"}})), std::invalid_argument);
}

TEST(ServerOperations, LogSystemStoresTheReportAsSent) {
  TestServer server;
  const nlohmann::json texts[] = {
      {{"logType", "ZENDRI_GAME_ERROR_LOG"}, {"logMessage", "quote \" and\nline break"}},
      {{"logType", "ZENDRI_GAME_ERROR_LOG"}, {"logMessage", nullptr}},
      {{"logType", "ZENDRI_GAME_ERROR_LOG"}, {"logMessage", " 오류 발생으로, 서버의 버전 정보를 가져오지 못했습니다."}},
  };
  for (const auto& body : texts) {
    const Reply reply = server.PostJson(kLog, body.dump());
    EXPECT_EQ(reply.envelope["code"], 200) << body;
    EXPECT_EQ(reply.envelope["data"], nlohmann::json::object());
  }

  const auto rows = server.LogRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].type, "ZENDRI_GAME_ERROR_LOG");
  EXPECT_EQ(rows[0].message, "quote \" and\nline break");
  EXPECT_EQ(rows[1].message, std::nullopt);
  EXPECT_EQ(rows[2].message, " 오류 발생으로, 서버의 버전 정보를 가져오지 못했습니다.");

  server.Restart();
  EXPECT_EQ(server.LogRows().size(), 3u);
}

}  // namespace
}  // namespace localserver::test
