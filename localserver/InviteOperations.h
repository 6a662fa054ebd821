#pragma once
// The inviting player's side of friend invitations: the friends brought in, the rewards for a
// number of them (GET_USER_INVITE_INFO) and the claim of one (GET_USER_INVITE_REWARD), whose
// reward is sent to the mailbox.
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterInviteOperations(OperationRegistry& registry);

}  // namespace localserver
