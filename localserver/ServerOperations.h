#pragma once
// The server-level operations (area "server"): status, versions and the client's error log.
// None of them needs a session.
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterServerOperations(OperationRegistry& registry);

}  // namespace localserver
