#pragma once
// Puts a shop screen into its slot of the server client's screens, with its life, so a screen
// that goes away is never called back.
#include "platform/GameObject.h"
#include "server/ServerManager.h"

template <class Listener, class Screen>
void PutIntoSlot(ListenerSlot<Listener> ScreenListeners::*slot, Screen& screen) {
  ServerManager* server = ServerManager::Instance();
  (server->screens.*slot).Set(static_cast<Listener*>(&screen), screen.Life());
}
