#pragma once
// The mailbox (GET_TIME_EVENT, GET_MAIL_ITEM), the coupons (USE_COUPON) and the friend
// invitation (GAME_INVITE), with the tables they keep.
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterMailOperations(OperationRegistry& registry);

}  // namespace localserver
