/*
 * Start reads isDev once, so setting it later has no effect.
 */
#include "core/DevFunctionController.h"

#include "platform/Engine.h"

void DevFunctionController::Start() {
  if (isDev) pf::Engine::Current().scenes().DontDestroyOnLoad(gameObject());
  else gameObject().Destroy();
}
