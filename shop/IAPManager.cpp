/*
 * Keeps a copy of the store's product list for lookups and price texts, and passes purchases to
 * the store. LoadProducts fills the list that Find searches, and BuyProductID sends a successful
 * outcome on to ServerManager as a receipt.
 */
#include "shop/IAPManager.h"

#include <utility>

#include "core/DataManager.h"
#include "platform/Log.h"
#include "server/ServerManager.h"

pf::PurchaseStore* IAPManager::Store() { return ServerManager::Instance()->cloud.store; }

void IAPManager::Awake() { LoadProducts(); }

// Refills the list in place, so pointers Find gave out earlier must not be used after it. Without
// a store the list is left empty.
void IAPManager::LoadProducts() {
  _IapInfoLists.clear();
  pf::PurchaseStore* store = Store();
  if (!store) return;
  for (const pf::StoreProduct& p : store->Products())
    _IapInfoLists.push_back({p.packageName, p.localizingName, p.localizedDescription, p.localizedPrice,
                             p.localizedPriceString, p.isoCurrencyCode});
}

const IAPManager::iapInfoList* IAPManager::Find(std::string_view packageName, bool stripFakeTitle) const {
  for (const iapInfoList& product : _IapInfoLists) {
    const std::string id = stripFakeTitle ? pf::FakePurchaseStore::CleanId(product.packageName) : product.packageName;
    if (id == packageName) return &product;
  }
  return nullptr;
}

std::string IAPManager::PriceText(const iapInfoList* product) {
  return product ? product->isoCurrencyCode + " " + product->localizedPriceString : std::string();
}

void IAPManager::BuyProductID(const std::string& productId) {
  pf::PurchaseStore* store = Store();
  DataManager* dm = DataManager::instance();
  // The data manager is needed as well, since the purchase is made under its PlayerId.
  if (!store || !dm) {
    pf::debuglog::Write(pf::LogLevel::Warning, "IAPManager: no store; " + productId + " cannot be bought");
    return;
  }
  // The outcome may come later, so the callback captures nothing of this object, and the receipt's
  // routine runs on the server client instead of on a shop page.
  store->Buy(productId, dm->PlayerId, [](pf::PurchaseOutcome outcome) {
    if (!outcome.ok) {
      pf::debuglog::Write(pf::LogLevel::Warning, "IAPManager: purchase ended without a receipt: " + outcome.error);
      return;
    }
    ServerManager* server = ServerManager::Instance();
    server->StartCoroutine(server->PurchaseReceipt(std::move(outcome.receipt.productId),
                                                   std::move(outcome.receipt.receipt),
                                                   std::move(outcome.receipt.signature)));
  });
}
