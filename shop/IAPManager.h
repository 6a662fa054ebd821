#pragma once
// The in-app store as the buff screen reaches it: the products the store lists and the purchase
// by product id. This build has no store: the list is empty and a purchase is only logged; the
// shop's store replaces it with the same contract.
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"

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

  // The product whose id is `packageName`; with `stripFakeTitle`, the one whose id equals it once
  // every "Fake title for " is taken out. None when the store does not list it.
  const iapInfoList* Find(std::string_view packageName, bool stripFakeTitle = false) const;
  // "USD 4.99"; empty for none.
  static std::string PriceText(const iapInfoList* product);

  // Hands the product id to the store and returns at once.
  void BuyProductID(const std::string& productId);
};
