#include "shop/IAPManager.h"

#include "platform/Log.h"

namespace {
std::string WithoutFakeTitle(std::string name) {
  constexpr std::string_view kFake = "Fake title for ";
  for (auto at = name.find(kFake); at != std::string::npos; at = name.find(kFake)) name.erase(at, kFake.size());
  return name;
}
}  // namespace

const IAPManager::iapInfoList* IAPManager::Find(std::string_view packageName, bool stripFakeTitle) const {
  for (const iapInfoList& p : _IapInfoLists)
    if ((stripFakeTitle ? WithoutFakeTitle(p.packageName) : p.packageName) == packageName) return &p;
  return nullptr;
}

std::string IAPManager::PriceText(const iapInfoList* product) {
  return product ? product->isoCurrencyCode + " " + product->localizedPriceString : std::string();
}

void IAPManager::BuyProductID(const std::string& productId) {
  pf::debuglog::Write(pf::LogLevel::Info, "store purchase asked for " + productId);
}
