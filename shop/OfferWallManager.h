#pragma once
// The wrapper of the offer-wall service. So far only what the first successful login asks of
// it: Init names the player to the service, asks for the currency balance and preloads the three
// placements. A desktop has no such service: the wrapper records what it asked for.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "core/Singleton.h"

class OfferWallManager : public Singleton<OfferWallManager> {
 public:
  static constexpr std::array<std::string_view, 3> PlacementNames = {"VIDEO", "ADS_FREERUBY", "REWARD"};

  struct Placement {
    std::string name;
    bool contentRequested = false;
  };

  // Sets the service's user id to DataManager::PlayerId, asks for the currency balance, then
  // creates and requests the content of the three placements. Reports no failure.
  void Init();

  // Tells the service that its push notifications are allowed. The service has no push here:
  // the call is only counted.
  void AllowPushNotifications() { ++pushPermissionCalls; }

  // The service's push switch. A desktop has no such service: the switch is kept here.
  bool pushDisabled = false;

  // The service as far as it was told.
  int pushPermissionCalls = 0;
  std::string userId;
  int currencyBalanceRequests = 0;
  std::map<std::string, Placement, std::less<>> placements;
};
