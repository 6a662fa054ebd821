#pragma once
// The in-app purchase store as the shop's pages reach it: the products the store sells and the
// purchase by product id. A purchase is handed to the store and nothing more happens here: the
// store's receipt goes to the server, and only the server's grant report (applied by the server
// client) credits anything.
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/services/PurchaseStore.h"

class IAPManager : public LazySingleton<IAPManager> {
 public:
  // One product the store knows.
  struct iapInfoList {
    std::string packageName;
    std::string localizingName;
    std::string localizedDescription;
    double localizedPrice = 0;
    std::string localizedPriceString;
    std::string isoCurrencyCode;
  };
  std::vector<iapInfoList> _IapInfoLists;

  void Awake() override;
  // Reads the store's product list again (the store of ServerManager::cloud).
  void LoadProducts();
  // The product whose id is `packageName`; with `stripFakeTitle`, the one whose id equals it once
  // every "Fake title for " is taken out. None when the store does not list it.
  const iapInfoList* Find(std::string_view packageName, bool stripFakeTitle = false) const;
  // "USD 4.99"; empty for none.
  static std::string PriceText(const iapInfoList* product);

  // Hands the product id to the store and returns at once.
  void BuyProductID(const std::string& productId);

 private:
  static pf::PurchaseStore* Store();
};
