#pragma once
// The wrapper of the ad-mediation service's rewarded videos. So far only what the first
// successful login asks of it: Init names the player to the service, and in a development build
// asks it to validate its integration. A desktop has no such service: the wrapper records it.
#include <string>

#include "core/Singleton.h"

class RewardedAdManager : public Singleton<RewardedAdManager> {
 public:
  // Sets the service's user id to DataManager::PlayerId; reports no failure.
  void Init();

  // The service as far as it was told.
  std::string userId;
  bool integrationValidated = false;
};
