#pragma once
// The reports of finished parts of the story: SAVE_PLAYER_SOCIAL, SAVE_PLAYER_TALK,
// SAVE_PLAYER_EVENT_COMPLETE, TUTORIAL_COMPLETE_CHECK and SERVER_ENDING_LOG_SEND.
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterSocialOperations(OperationRegistry& registry);

}  // namespace localserver
