#pragma once
// The offer wall: after the login it names the player to the service and preloads its three
// placements; on request it shows the wall. The game grants nothing on the service's reports:
// it answers the service's action requests and logs the rest.
#include <array>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/services/OfferWallService.h"

class OfferWallManager : public Singleton<OfferWallManager> {
 public:
  static constexpr std::string_view kOfferwall = "REWARD";
  static constexpr std::string_view kVideo = "VIDEO";
  static constexpr std::string_view kFreeRubyVideo = "ADS_FREERUBY";
  // In the order Init creates them.
  static constexpr std::array<std::string_view, 3> PlacementNames = {kVideo, kFreeRubyVideo, kOfferwall};

  // Listens to the service's reports; they are heard only while the object is enabled.
  void Awake() override;

  // Sets the service's user id to DataManager::PlayerId, asks for the currency balance, then
  // creates and requests the content of "VIDEO", "ADS_FREERUBY" and "REWARD". Reports no failure.
  void Init();
  // Shows the offer wall when its content is there; else, when connected, asks for it again.
  void RequestOfferWall();
  void RequestAdVideo();
  void RequestFreeRubyAdVideo();

  // The placements Init made.
  std::string offerwallPlacement, adPlacement, freeRubyAdsPlacement;

  // The service's push switch (the settings screen's), kept here: the desktop has no push.
  bool pushDisabled = false;
  // Tells the service that its push notifications are allowed; only counted here.
  void AllowPushNotifications() { ++pushPermissionCalls; }
  int pushPermissionCalls = 0;

 private:
  void Request(const std::string& placement);
  template <class... A, class F>
  void On(pf::Signal<A...>& signal, F handler);
  bool Known(const std::string& placement) const;
  pf::OfferWallService* service_ = nullptr;
};
