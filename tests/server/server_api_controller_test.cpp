/*
 * Checks the addresses that ServerAPIController builds against a written-out list of 40 paths.
 * Each list entry pairs a function with its path, and the first test walks the list twice, once
 * with no base address and once with one set. The second test changes the base address between
 * reads and uses a single function as its probe. The base address is static state shared by all
 * the functions, so the fixture empties it after every test.
 */
#include "server/ServerAPIController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Endpoint {
  // A pointer to the function, not its result: the address is built anew at each call, which lets
  // one table serve both before and after the base address changes.
  std::string (*url)();
  const char* path;
};

const std::vector<Endpoint>& Table() {
  // Built on the first call and shared by reference afterwards. It holds no base address, so the
  // tests can reuse it in any order.
  static const std::vector<Endpoint> table = {
      {&ServerAPIController::GET_SERVER_STATUS, "/v1/server/GET_SERVER_STATUS"},
      {&ServerAPIController::GET_VERSION_DATA, "/v1/server/GET_VERSION_DATA"},
      {&ServerAPIController::LOG_SYSTEM, "/v1/server/LOG_SYSTEM"},
      {&ServerAPIController::DeviceAuthenticationRequest, "/v1/player/DeviceAuthenticationRequest"},
      {&ServerAPIController::INIT_PLAYER_DATA, "/v1/player/INIT_PLAYER_DATA"},
      {&ServerAPIController::GET_PLAYER_BUFF_STATUS, "/v1/player/GET_PLAYER_BUFF_STATUS"},
      {&ServerAPIController::TUTORIAL_COMPLETE_CHECK, "/v1/player/TUTORIAL_COMPLETE_CHECK"},
      {&ServerAPIController::SAVE_PLAYER_GENDER, "/v1/player/SAVE_PLAYER_GENDER"},
      {&ServerAPIController::SAVE_PLAYER_NAME, "/v1/player/SAVE_PLAYER_NAME"},
      {&ServerAPIController::GET_PLAYER_DATA, "/v1/player/GET_PLAYER_DATA"},
      {&ServerAPIController::GET_ENDING_DATA, "/v1/player/GET_ENDING_DATA"},
      {&ServerAPIController::GooglePlayConnectRequest, "/v1/player/GooglePlayConnectRequest"},
      {&ServerAPIController::GameCenterConnectRequest, "/v1/player/GameCenterConnectRequest"},
      {&ServerAPIController::SET_PLAYER_LANGUAGE, "/v1/player/SET_PLAYER_LANGUAGE"},
      {&ServerAPIController::SAVE_PLAYER_TALK, "/v1/player/SAVE_PLAYER_TALK"},
      {&ServerAPIController::SAVE_PLAYER_DATA, "/v1/player/SAVE_PLAYER_DATA"},
      {&ServerAPIController::SAVE_PLAYER_EQUIPMENT_DATA, "/v1/player/SAVE_PLAYER_EQUIPMENT_DATA"},
      {&ServerAPIController::SAVE_PLAYER_EVENT_COMPLETE, "/v1/player/SAVE_PLAYER_EVENT_COMPLETE"},
      {&ServerAPIController::SAVE_PLAYER_SOCIAL, "/v1/player/SAVE_PLAYER_SOCIAL"},
      {&ServerAPIController::GET_ROULETTE_DATA, "/v1/out/GET_ROULETTE_DATA"},
      {&ServerAPIController::ROULETTE_TIME, "/v1/out/ROULETTE_TIME"},
      {&ServerAPIController::LABORATORY_DATA, "/v1/out/LABORATORY_DATA"},
      {&ServerAPIController::ASTROLOGER_EVENT, "/v1/out/ASTROLOGER_EVENT"},
      {&ServerAPIController::GET_GACHA_EVENT, "/v1/shop/GET_GACHA_EVENT"},
      {&ServerAPIController::SHOP_ITEM_PURCHASE_EVENT, "/v1/shop/SHOP_ITEM_PURCHASE_EVENT"},
      {&ServerAPIController::PurchaseEvent, "/v1/shop/PurchaseEvent"},
      {&ServerAPIController::BUFF, "/v1/shop/BUFF"},
      {&ServerAPIController::FREE_RUBY_ADS, "/v1/shop/FREE_RUBY_ADS"},
      {&ServerAPIController::USE_ITEM_EVENT, "/v1/inventory/USE_ITEM_EVENT"},
      {&ServerAPIController::SPECIAL_ITEM_REINFORCE, "/v1/inventory/SPECIAL_ITEM_REINFORCE"},
      {&ServerAPIController::GET_MAIL_ITEM, "/v1/mail/GET_MAIL_ITEM"},
      {&ServerAPIController::CASH_DAILY_REWARD, "/v1/attendance/CASH_DAILY_REWARD"},
      {&ServerAPIController::DAILY_REWARD, "/v1/attendance/DAILY_REWARD"},
      {&ServerAPIController::GAME_INVITE, "/v1/invite/GAME_INVITE"},
      {&ServerAPIController::GET_USER_INVITE_INFO, "/v1/invite/GET_USER_INVITE_INFO"},
      {&ServerAPIController::GET_USER_INVITE_REWARD, "/v1/invite/GET_USER_INVITE_REWARD"},
      {&ServerAPIController::REINCARNATE_PLAYER_DATA, "/v1/ending/REINCARNATE_PLAYER_DATA"},
      {&ServerAPIController::SERVER_ENDING_LOG_SEND, "/v1/ending/SERVER_ENDING_LOG_SEND"},
      {&ServerAPIController::GET_TIME_EVENT, "/v1/event/GET_TIME_EVENT"},
      {&ServerAPIController::USE_COUPON, "/v1/coupon/USE_COUPON"},
  };
  return table;
}

class ServerAPIControllerTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT as well, so a base address set by one test cannot reach the next.
  void TearDown() override { ServerAPIController::serverUrl.clear(); }
};

TEST_F(ServerAPIControllerTest, EveryPathUnderTheBaseUrlAndBareWithoutOne) {
  // Guards the list itself: adding or dropping a row has to come with a change of this number, so
  // a row cannot vanish unnoticed.
  ASSERT_EQ(Table().size(), 40u);
  ServerAPIController::serverUrl.clear();
  // With an empty base the result is the path alone, leading slash included. url() returns a
  // std::string, so this compares characters, not pointers.
  for (const auto& e : Table()) EXPECT_EQ(e.url(), e.path);
  ServerAPIController::SetBaseUrl("https://game.example:8443");
  // The explicit std::string is needed because two C strings cannot be joined with +.
  for (const auto& e : Table()) EXPECT_EQ(e.url(), std::string("https://game.example:8443") + e.path);
}

TEST_F(ServerAPIControllerTest, BaseUrlChangesApplyToTheNextReadAndLoseTrailingSlashes) {
  ServerAPIController::SetBaseUrl("http://127.0.0.1:1//");
  EXPECT_EQ(ServerAPIController::LOG_SYSTEM(), "http://127.0.0.1:1/v1/server/LOG_SYSTEM");
  // The second base replaces the first completely, and the same function gives the new port 8080
  // at its next call.
  ServerAPIController::SetBaseUrl(ServerAPIController::LocalServerUrl(8080));
  EXPECT_EQ(ServerAPIController::LOG_SYSTEM(), "http://127.0.0.1:8080/v1/server/LOG_SYSTEM");
}

}  // namespace
