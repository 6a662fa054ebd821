/*
 * An empty hook that registers nothing and leaves the engine untouched.
 */
#include "server/ServerResources.h"

#include "platform/Engine.h"

void RegisterServerResources(pf::Engine&) {}
