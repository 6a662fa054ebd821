/*
 * Sets a global busy flag and locks the buttons for one request, then undoes just what it set.
 */
#include "server/ServerRequestFrame.h"

#include "core/ExtensionMethods.h"
#include "server/ServerManager.h"

ServerRequestFrame::ServerRequestFrame(ServerManager& manager, bool busy, bool lock)
    : manager_(&manager), busy_(busy), lock_(lock) {
  if (busy_) ExtensionMethods::_isAction = true;
  if (lock_) manager.AllButtonInteractableControl(false);
}

ServerRequestFrame::~ServerRequestFrame() { Release(); }

void ServerRequestFrame::Release() {
  if (released_) return;
  released_ = true;
  if (lock_) {
    // With no manager left there is nothing to unlock, but the busy flag is still cleared.
    if (ServerManager* manager = manager_.Get()) manager->AllButtonInteractableControl(true);
  }
  if (busy_) ExtensionMethods::_isAction = false;
}
