/*
 * Builds each endpoint's URL afresh from the shared base URL, the game's from the macro table and
 * the store's two by hand.
 */
#include "server/ServerAPIController.h"

void ServerAPIController::SetBaseUrl(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  serverUrl = std::string(url);
}

std::string ServerAPIController::LocalServerUrl(int port) { return "http://127.0.0.1:" + std::to_string(port); }

// Both names become path text through #, so X(shop, BUFF) defines BUFF() returning serverUrl +
// "/v1/shop/BUFF".
#define TAVIX_X(area, operation) \
  std::string ServerAPIController::operation() { return serverUrl + "/v1/" #area "/" #operation; }
TAVIX_SERVER_ENDPOINTS(TAVIX_X)
#undef TAVIX_X

std::string ServerAPIController::StoreOrder() { return serverUrl + "/store/ORDER"; }
std::string ServerAPIController::StoreReceipt() { return serverUrl + "/store/RECEIPT"; }
