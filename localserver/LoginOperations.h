#pragma once
// The two logins of the start-up chain: the device (guest) login and the platform-account
// login. Each finds or creates the player of its account and issues a session token, which
// the reply carries beside "playerId" as "sessionToken".
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterLoginOperations(OperationRegistry& registry);

}  // namespace localserver
