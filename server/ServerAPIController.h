#pragma once
// The game server's base URL and its endpoint table. Every request takes its URL from here;
// each property is recomputed on every read, so a base URL set later applies at once.
#include <string>
#include <string_view>

#include "core/Singleton.h"

// area, operation: the URL is serverUrl + "/v1/" + area + "/" + operation.
#define TAVIX_SERVER_ENDPOINTS(X)        \
  X(server, GET_SERVER_STATUS)           \
  X(server, GET_VERSION_DATA)            \
  X(server, LOG_SYSTEM)                  \
  X(player, DeviceAuthenticationRequest) \
  X(player, INIT_PLAYER_DATA)            \
  X(player, GET_PLAYER_BUFF_STATUS)      \
  X(player, TUTORIAL_COMPLETE_CHECK)     \
  X(player, SAVE_PLAYER_GENDER)          \
  X(player, SAVE_PLAYER_NAME)            \
  X(player, GET_PLAYER_DATA)             \
  X(player, GET_ENDING_DATA)             \
  X(player, GooglePlayConnectRequest)    \
  X(player, GameCenterConnectRequest)    \
  X(player, SET_PLAYER_LANGUAGE)         \
  X(player, SAVE_PLAYER_TALK)            \
  X(player, SAVE_PLAYER_DATA)            \
  X(player, SAVE_PLAYER_EQUIPMENT_DATA)  \
  X(player, SAVE_PLAYER_EVENT_COMPLETE)  \
  X(player, SAVE_PLAYER_SOCIAL)          \
  X(out, GET_ROULETTE_DATA)              \
  X(out, ROULETTE_TIME)                  \
  X(out, LABORATORY_DATA)                \
  X(out, ASTROLOGER_EVENT)               \
  X(shop, GET_GACHA_EVENT)               \
  X(shop, SHOP_ITEM_PURCHASE_EVENT)      \
  X(shop, PurchaseEvent)                 \
  X(shop, BUFF)                          \
  X(shop, FREE_RUBY_ADS)                 \
  X(inventory, USE_ITEM_EVENT)           \
  X(inventory, SPECIAL_ITEM_REINFORCE)   \
  X(mail, GET_MAIL_ITEM)                 \
  X(attendance, CASH_DAILY_REWARD)       \
  X(attendance, DAILY_REWARD)            \
  X(invite, GAME_INVITE)                 \
  X(invite, GET_USER_INVITE_INFO)        \
  X(invite, GET_USER_INVITE_REWARD)      \
  X(ending, REINCARNATE_PLAYER_DATA)     \
  X(ending, SERVER_ENDING_LOG_SEND)      \
  X(event, GET_TIME_EVENT)               \
  X(coupon, USE_COUPON)

class ServerAPIController : public PersistentSingleton<ServerAPIController> {
 public:
  // Without a trailing slash; empty until the start-up sets it.
  static inline std::string serverUrl;

  // Trailing slashes are dropped, so "http://host:1/" and "http://host:1" build the same URLs.
  static void SetBaseUrl(std::string_view url);
  // The local stand-in server on this machine, for the local run and the tests.
  static std::string LocalServerUrl(int port);

#define TAVIX_X(area, operation) static std::string operation();
  TAVIX_SERVER_ENDPOINTS(TAVIX_X)
#undef TAVIX_X

  // The in-app store stand-in's routes beside the game's (not game paths): the store's order,
  // which answers with a signed receipt, and the receipt check, which grants the package.
  static std::string StoreOrder();
  static std::string StoreReceipt();
};
