#pragma once
// The phone platform's in-app purchase store as the game reaches it: the products it sells and
// a purchase by product id. A purchase ends in the store's signed receipt, never in goods: the
// game hands the receipt to its own server, whose answer alone grants anything.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pf {

struct StoreProduct {
  std::string packageName;  // the store's product id
  std::string localizingName;
  std::string localizedDescription;
  double localizedPrice = 0;
  std::string localizedPriceString;
  std::string isoCurrencyCode;
};

struct StoreReceipt {
  std::string productId;
  std::string receipt;    // the store's purchase record, as it sent it
  std::string signature;  // the store's signature over `receipt`
};

struct PurchaseOutcome {
  bool ok = false;
  StoreReceipt receipt;
  std::string error;  // why there is no receipt
};

class PurchaseStore {
 public:
  using Done = std::function<void(PurchaseOutcome)>;
  virtual ~PurchaseStore() = default;
  virtual const std::vector<StoreProduct>& Products() const = 0;
  // `accountId` binds the purchase to the player (the store's obfuscated account id). `done`
  // runs once, on the main thread, after Buy has returned.
  virtual void Buy(const std::string& productId, const std::string& accountId, Done done) = 0;
};

// The desktop's store: its products come from a JSON file (an array of objects with the fields of
// StoreProduct) and a purchase is paid by the local server's store stand-in, which signs the
// receipt. Requests go out through the engine's HTTP client.
class FakePurchaseStore : public PurchaseStore {
 public:
  // `orderUrl` gives the stand-in's order route when a purchase starts (the server address may
  // arrive after the store is made).
  FakePurchaseStore(std::vector<StoreProduct> products, std::function<std::string()> orderUrl);
  // The products of the file; none, with `error` set, when it is missing or malformed.
  static std::vector<StoreProduct> LoadProducts(const std::filesystem::path& file, std::string& error);
  // The product id a listed id stands for: every "Fake title for " taken out.
  static std::string CleanId(std::string id);

  const std::vector<StoreProduct>& Products() const override { return products_; }
  void Buy(const std::string& productId, const std::string& accountId, Done done) override;

 private:
  std::vector<StoreProduct> products_;
  std::function<std::string()> orderUrl_;
};

}  // namespace pf
