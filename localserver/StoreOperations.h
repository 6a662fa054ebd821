#pragma once
// The in-app store's stand-in, on routes of its own outside the game's "/v1/" paths:
//   POST /store/ORDER   {"productId", "accountId"}  -> {"receipt", "signature"}   (public)
//   POST /store/RECEIPT {"receipt", "signature"}    -> the grant of the package     (session)
// ORDER plays the store: it pays for any product it lists and signs a receipt bound to the
// account and the product. RECEIPT plays the game server's receipt check: only a receipt with a
// good signature, of the session's own player, never seen before, grants the package of
// "IAP_CONFIG_DATA". The signing key is the setting "storeReceiptKey", or, when that is empty,
// a random key made for this run; it is never written anywhere.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "localserver/OperationRegistry.h"
#include "localserver/Transaction.h"

namespace localserver {

class StoreOperations {
 public:
  static constexpr const char* OrderPath = "/store/ORDER";
  static constexpr const char* ReceiptPath = "/store/RECEIPT";
  // The prefix the store's list may put before a product id.
  static constexpr const char* FakeTitlePrefix = "Fake title for ";

  // 32 random bytes as hex, for a run without the setting.
  static std::string NewRunKey();
  // Hex HMAC-SHA256 of the text.
  static std::string Sign(const std::string& key, const std::string& text);
  // The packages the server grants: the stored document "IAP_CONFIG_DATA", else the sample
  // "store/IAP_CONFIG_DATA.json" of the sample data folder, else none.
  static nlohmann::json IapConfig(Transaction& tx);
};

void RegisterStoreOperations(OperationRegistry& registry, std::shared_ptr<const std::string> runKey);

}  // namespace localserver
