#pragma once
// The shop area: purchases with rubies or points (PurchaseEvent), chests (GET_GACHA_EVENT), the
// street shop and the peddler (SHOP_ITEM_PURCHASE_EVENT), buffs (BUFF) and the free-ruby video
// (FREE_RUBY_ADS). The server prices and checks everything; README.md gives the rules.
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterShopOperations(OperationRegistry& registry);

}  // namespace localserver
