/*
 * Imitates a store purchase in two steps. Order signs a receipt for a listed product and writes
 * nothing; Receipt verifies it, checks the player, the package and its limit, then credits the
 * wallet and items and records the purchase. Both steps derive the signature through SigningKey
 * and Sign, so they must see the same key. In Receipt all refusals come before the first write,
 * which keeps a refused purchase from being partly credited.
 */
#include "localserver/StoreOperations.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "localserver/HexText.h"
#include "localserver/OperationContext.h"
#include "localserver/PlayerInventory.h"
#include "localserver/ServerConfig.h"
#include "localserver/ShopCatalog.h"

namespace localserver {

namespace {

using nlohmann::json;

// How long a bought monthly package runs (the attendance pays while it is above 0).
constexpr std::int64_t kMonthlyPackageDays = 30;


// A missing file and malformed JSON both give an empty result, so callers cannot tell them apart.
std::optional<json> ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  auto value = json::parse(in, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// Searches from the start after each removal, so a prefix formed by joining the remains is removed
// too. With "ab" as the prefix, "aabbx" becomes "abx" and then "x".
std::string StripFakeTitle(std::string id) {
  const std::string prefix = StoreOperations::FakeTitlePrefix;
  for (auto at = id.find(prefix); at != std::string::npos; at = id.find(prefix)) id.erase(at, prefix.size());
  return id;
}

std::filesystem::path SampleFolder(Transaction& tx) { return ServerConfig::Get(tx, ServerConfig::SampleDataPath); }

// The store lists these products ("store/products.json" of the sample data).
bool StoreLists(Transaction& tx, const std::string& productId) {
  const auto products = ReadJsonFile(SampleFolder(tx) / "store" / "products.json");
  // An unreadable list is a server failure, kept apart from the NO_SUCH_PRODUCT refusal for a
  // product that is not listed.
  if (!products || !products->is_array()) throw std::runtime_error("the store's product list cannot be read");
  for (const auto& product : *products)
    if (product.is_object() && StripFakeTitle(product.value("packageName", "")) == productId) return true;
  return false;
}

// The configured key wins and the run key is the fallback. Receipts signed under one key stop
// verifying as soon as another is in effect.
std::string SigningKey(Transaction& tx, const std::string& runKey) {
  std::string key = ServerConfig::Get(tx, ServerConfig::StoreReceiptKey);
  return key.empty() ? runKey : key;
}

// A refusal is an Ok result with a reason in "Error"; a completed purchase sends the same key with
// an empty text.
OperationResult Refused(const char* reason) { return OperationResult::Ok({{"Error", reason}}); }

// A missing key, a non-integer value or a row that is not an object all read as 0, so callers must
// treat 0 as "not given".
std::int64_t IntegerOf(const json& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

std::int64_t PurchaseCount(Transaction& tx, const std::string& playerId, const std::string& package) {
  auto s = tx.Prepare("SELECT purchase_count FROM player_package_purchase WHERE player_id = ?1 AND package_name = ?2");
  s.BindText(1, playerId).BindText(2, package);
  return s.Step() ? s.ColumnInt(0) : 0;
}

// Ordering by rowid lists packages by first purchase, because a repeat purchase updates the
// existing row.
json PackagePurchases(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare(
      "SELECT package_name, purchase_count FROM player_package_purchase WHERE player_id = ?1 ORDER BY rowid");
  s.BindText(1, playerId);
  json list = json::array();
  while (s.Step()) list.push_back({{"packageName", s.ColumnText(0)}, {"purchaseCount", s.ColumnInt(1)}});
  return list;
}

OperationResult Order(OperationContext& context, const std::string& runKey) {
  const std::string& productId = context.Text("productId");
  const std::string& accountId = context.Text("accountId");
  if (productId.empty() || accountId.empty()) return OperationResult::Failure(400, "Bad Request: empty id");
  if (!StoreLists(context.Tx(), productId)) return Refused("NO_SUCH_PRODUCT");
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const json receipt = {
      {"orderId", RandomHex(16)}, {"productId", productId}, {"accountId", accountId}, {"purchaseTime", now}};
  // The signature covers these exact bytes. The client has to send the text back unchanged, since
  // even different spacing would fail the check.
  const std::string text = receipt.dump();
  return OperationResult::Ok({{"receipt", text}, {"signature", StoreOperations::Sign(SigningKey(context.Tx(), runKey), text)}});
}

OperationResult Receipt(OperationContext& context, const std::string& runKey) {
  const std::string& text = context.Text("receipt");
  const std::string& signature = context.Text("signature");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();

  const std::string expected = StoreOperations::Sign(SigningKey(tx, runKey), text);
  // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
  // sides. Its running time does not depend on where they differ.
  if (signature.size() != expected.size() || CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0)
    return Refused("BAD_SIGNATURE");
  // Parsing happens after the signature check and does not throw; bad text becomes a discarded
  // value, which the is_object test below refuses.
  const json receipt = json::parse(text, nullptr, false);
  if (!receipt.is_object() || !receipt.contains("orderId") || !receipt["orderId"].is_string() ||
      !receipt.contains("productId") || !receipt["productId"].is_string() || !receipt.contains("accountId") ||
      !receipt["accountId"].is_string())
    return Refused("BAD_RECEIPT");
  // The receipt names the account it was ordered for, and only that player's session can redeem
  // it.
  if (receipt["accountId"].get<std::string>() != playerId) return Refused("OTHER_PLAYER");
  const std::string orderId = receipt["orderId"];
  const std::string productId = receipt["productId"];
  {
    // The order id is what makes a receipt single-use; the row inserted further down is what this
    // query finds on a second attempt.
    auto used = tx.Prepare("SELECT 1 FROM store_receipt WHERE order_id = ?1");
    used.BindText(1, orderId);
    if (used.Step()) return Refused("ALREADY_USED");
  }
  auto wallet = PlayerInventory::ReadWallet(tx, playerId);
  if (!wallet) return OperationResult::NoState();

  const json config = StoreOperations::IapConfig(tx);
  const json* package = nullptr;
  // The loop does not stop at a match, so the last entry wins if a package name occurs twice.
  for (const auto& entry : config)
    if (entry.is_object() && entry.value("PACKAGE_NAME", "") == productId) package = &entry;
  if (!package) return Refused("NO_SUCH_PACKAGE");
  const std::int64_t limit = IntegerOf(*package, "POSSIBLE_BUY_COUNT");
  const std::int64_t bought = PurchaseCount(tx, playerId, productId);
  // A limit of -1 means unlimited. With a limit of 2, the third purchase is refused. A missing
  // POSSIBLE_BUY_COUNT reads as 0 and refuses even the first.
  if (limit != -1 && bought >= limit) return Refused("BUY_LIMIT");

  const auto catalog = ShopCatalog::Of(ServerConfig::Get(tx, ServerConfig::SampleDataPath));
  // Holds pointers to catalog items until they are granted, so catalog has to stay in scope until
  // then.
  std::vector<std::pair<const CatalogItem*, std::int64_t>> items;
  if (package->contains("Items") && (*package)["Items"].is_array()) {
    for (const auto& entry : (*package)["Items"]) {
      const CatalogItem* item = catalog->Item(IntegerOf(entry, "Id"));
      const std::int64_t count = IntegerOf(entry, "Count");
      // One unknown item or non-positive count refuses the whole package while the wallet is still
      // untouched.
      if (!item || count <= 0) return Refused("NO_SUCH_ITEM");
      items.emplace_back(item, count);
    }
  }

  // Checked above; everything below writes.
  const std::int64_t ruby = IntegerOf(*package, "Ruby");
  // In the default rounding mode halves go to the even number: 45 rubies at 10 percent give 4.5
  // and a bonus of 4, while 55 give 5.5 and a bonus of 6. The wallet then gains 49 or 61.
  const std::int64_t bonus =
      static_cast<std::int64_t>(std::nearbyint(static_cast<double>(ruby) * IntegerOf(*package, "BONUS_PERCENT") * 0.01));
  wallet->gold += IntegerOf(*package, "Gold");
  wallet->point += IntegerOf(*package, "Point");
  wallet->cash += ruby + bonus;
  PlayerInventory::WriteWallet(tx, playerId, *wallet);
  for (const auto& [item, count] : items) PlayerInventory::AddItem(tx, playerId, *item, count);
  tx.Prepare("INSERT INTO store_receipt (order_id, player_id, product_id) VALUES (?1, ?2, ?3)")
      .BindText(1, orderId)
      .BindText(2, playerId)
      .BindText(3, productId)
      .Run();
  // The first purchase inserts a count of 1 and later ones add 1. The limit check above reads this
  // count.
  tx.Prepare(
        "INSERT INTO player_package_purchase (player_id, package_name, purchase_count) VALUES (?1, ?2, 1)"
        " ON CONFLICT(player_id, package_name) DO UPDATE SET purchase_count = purchase_count + 1")
      .BindText(1, playerId)
      .BindText(2, productId)
      .Run();
  tx.Prepare("UPDATE player_state SET iap = 1 WHERE player_id = ?1").BindText(1, playerId).Run();
  // The days are set, not added: buying again with 12 days left gives 30, not 42.
  if (productId == "inapp_get_monthly")
    tx.Prepare("UPDATE player_state SET monthly_package = ?2 WHERE player_id = ?1")
        .BindText(1, playerId)
        .BindInt(2, kMonthlyPackageDays)
        .Run();
  if (productId == "reverse_package" || productId == "maintain_package")
    tx.Prepare(productId == "reverse_package" ? "UPDATE player_state SET buy_reverse_package = 1 WHERE player_id = ?1"
                                              : "UPDATE player_state SET buy_maintain_package = 1 WHERE player_id = ?1")
        .BindText(1, playerId)
        .Run();
  if (productId == "inapp_get_weekly")
    tx.Prepare("UPDATE player_state SET weekly_package = 1 WHERE player_id = ?1").BindText(1, playerId).Run();

  // Read after the updates, so the answer holds the current package values whichever product was
  // bought.
  auto state = tx.Prepare("SELECT monthly_package, weekly_package FROM player_state WHERE player_id = ?1");
  state.BindText(1, playerId);
  state.Step();
  json data = PlayerInventory::CommonData(tx, playerId, *wallet);
  data["Error"] = "";
  data["productId"] = productId;
  data["PLAYER_IAP"] = true;
  data["PLAYER_PURCHASE_DATA"] = PackagePurchases(tx, playerId);
  data["USER_MONTHLY_PACKAGE"] = state.ColumnInt(0);
  // The client reads only whether this key is there.
  if (state.ColumnInt(1) != 0) data["USER_WEEKLY_PACKAGE"] = true;
  data["PLAYER_EQUIPMENT_ITEM_DATA"] = PlayerInventory::Equipment(tx, playerId);
  return OperationResult::Ok(std::move(data));
}

}  // namespace

std::string StoreOperations::NewRunKey() { return RandomHex(32); }

// HMAC sets size to the 32 bytes that SHA-256 yields, and only those are turned into hex, not the
// whole buffer.
std::string StoreOperations::Sign(const std::string& key, const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int size = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
            text.size(), mac.data(), &size))
    throw std::runtime_error("HMAC-SHA256 failed");
  return Hex(mac.data(), size);
}

// The stored document takes precedence over the sample file. Stored text that is not JSON throws,
// but valid JSON of another type counts as an empty list, and Receipt then answers
// NO_SUCH_PACKAGE.
json StoreOperations::IapConfig(Transaction& tx) {
  auto stored = tx.Prepare("SELECT value FROM server_document WHERE key = 'IAP_CONFIG_DATA'");
  if (stored.Step()) {
    auto value = json::parse(stored.ColumnText(0), nullptr, false);
    if (value.is_discarded()) throw std::runtime_error("stored IAP_CONFIG_DATA is not JSON");
    return value.is_array() ? value : json::array();
  }
  auto sample = ReadJsonFile(SampleFolder(tx) / "store" / "IAP_CONFIG_DATA.json");
  // A missing or broken sample file also gives an empty list instead of an error.
  return sample && sample->is_array() ? *sample : json::array();
}

// Each route's lambda holds its own shared pointer to the run key, so the key lives as long as the
// handlers and is the same for signing and checking.
void RegisterStoreOperations(OperationRegistry& registry, std::shared_ptr<const std::string> runKey) {
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS store_receipt ("
      " order_id TEXT PRIMARY KEY,"
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " product_id TEXT NOT NULL)");
  registry.AddRoute(StoreOperations::OrderPath, {"store", "ORDER", BodyKind::Json, Access::Public,
                                                 [runKey](OperationContext& c) { return Order(c, *runKey); }});
  registry.AddRoute(StoreOperations::ReceiptPath, {"store", "RECEIPT", BodyKind::Json, Access::Session,
                                                   [runKey](OperationContext& c) { return Receipt(c, *runKey); }});
}

}  // namespace localserver
