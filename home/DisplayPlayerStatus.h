#pragma once
// The home screen's status panel. This build only gives the month end and the server client its
// refresh call; the panel itself comes with the home menus.
#include "core/Singleton.h"
#include "server/ItemListeners.h"

class DisplayPlayerStatus : public Singleton<DisplayPlayerStatus>, public PlayerStatusListener {
 public:
  using Singleton<DisplayPlayerStatus>::instance;
  // Also takes the server client's status-panel slot.
  void Awake() override;
  // Redraws the panel from the game state.
  void GetNowWorkingStatus() override {}
};
