#pragma once
// The player operations of the start-up chain, the logins included: GET_PLAYER_DATA,
// INIT_PLAYER_DATA, SAVE_PLAYER_GENDER, SAVE_PLAYER_NAME and SET_PLAYER_LANGUAGE, with the tables
// they keep.
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterPlayerOperations(OperationRegistry& registry);

}  // namespace localserver
