#include "home/DisplayPlayerStatus.h"

#include "server/ServerManager.h"

void DisplayPlayerStatus::Awake() {
  Singleton<DisplayPlayerStatus>::Awake();
  ServerManager::Instance()->itemScreens.playerStatus.Set(static_cast<PlayerStatusListener*>(this), Life());
}
