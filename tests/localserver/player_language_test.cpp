// SET_PLAYER_LANGUAGE: the device's language, kept and given back by GET_PLAYER_DATA.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

constexpr const char* kLanguage = "/v1/player/SET_PLAYER_LANGUAGE";

class PlayerLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const nlohmann::json body = {
        {"loginType", "GUEST"}, {"deviceOS", "WINDOWS"}, {"loginUniqId", "lang-device"}, {"gsMigrationUserId", ""}};
    const Reply login = ToReply(
        client_->Post("/v1/player/DeviceAuthenticationRequest", body.dump(), "application/json; charset=utf-8"));
    ASSERT_EQ(login.envelope.value("code", 0), 200) << login.envelope;
    playerId_ = login.envelope["data"]["playerId"];
    token_ = login.envelope["data"]["sessionToken"];
  }
  int Set(const httplib::Params& fields, const std::string& token) {
    return ToReply(client_->Post(kLanguage, {{"X-Session-Token", token}}, fields)).envelope.value("code", 0);
  }
  nlohmann::json Stored() {
    const Reply reply = ToReply(
        client_->Post("/v1/player/GET_PLAYER_DATA", {{"X-Session-Token", token_}}, httplib::Params{{"FCMToken", ""}}));
    return reply.envelope["data"].value("SYSTEM_LANGUAGE_CODE", nlohmann::json());
  }

  TestServer server_;
  std::unique_ptr<httplib::Client> client_ = server_.NewClient();
  std::string playerId_, token_;
};

TEST_F(PlayerLanguageTest, TheCodeIsKeptAcrossARestartAndGivenBack) {
  EXPECT_EQ(Stored(), "");
  ASSERT_EQ(Set({{"systemLanguageCode", "jp"}}, token_), 200);
  EXPECT_EQ(Stored(), "jp");
  client_.reset();
  server_.Restart();
  client_ = server_.NewClient();
  EXPECT_EQ(Stored(), "jp");
  ASSERT_EQ(Set({{"systemLanguageCode", "us"}}, token_), 200);
  EXPECT_EQ(Stored(), "us");
}

TEST_F(PlayerLanguageTest, BadRequestsChangeNothing) {
  ASSERT_EQ(Set({{"systemLanguageCode", "kr"}}, token_), 200);
  struct Case {
    httplib::Params fields;
    std::string token;
    int code;
  };
  const Case cases[] = {
      {{{"systemLanguageCode", "fr"}}, token_, 400}, {{{"systemLanguageCode", ""}}, token_, 400},
      {{{"systemLanguageCode", "KR"}}, token_, 400}, {{{"language", "jp"}}, token_, 400},
      {{{"systemLanguageCode", "jp"}}, "", 401},     {{{"systemLanguageCode", "jp"}}, std::string(64, 'a'), 401},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Set(c.fields, c.token), c.code) << (c.fields.empty() ? "" : c.fields.begin()->second);
    EXPECT_EQ(Stored(), "kr");
  }
}

TEST_F(PlayerLanguageTest, ABannedPlayerIsRefused) {
  SqliteConnection(server_.DbPath().string()).Execute("UPDATE player SET banned = 1 WHERE id = '" + playerId_ + "'");
  EXPECT_EQ(Set({{"systemLanguageCode", "jp"}}, token_), 403);
  SqliteConnection(server_.DbPath().string()).Execute("UPDATE player SET banned = 0 WHERE id = '" + playerId_ + "'");
  EXPECT_EQ(Stored(), "");
}

}  // namespace
}  // namespace localserver::test
