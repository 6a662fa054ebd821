#include "shop/OfferWallManager.h"

#include "core/DataManager.h"

void OfferWallManager::Init() {
  DataManager* dm = DataManager::instance();
  userId = dm ? dm->PlayerId : std::string();
  ++currencyBalanceRequests;
  for (std::string_view name : PlacementNames) {
    Placement& placement = placements[std::string(name)];
    placement.name = name;
    placement.contentRequested = true;
  }
}
