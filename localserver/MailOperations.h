#pragma once
// The mailbox (GET_TIME_EVENT, GET_MAIL_ITEM), the coupons (USE_COUPON) and the friend
// invitation (GAME_INVITE), with the tables they keep.
#include <cstdint>
#include <string>

#include "localserver/OperationRegistry.h"
#include "localserver/Transaction.h"

namespace localserver {

void RegisterMailOperations(OperationRegistry& registry);

// A mail for the player's mailbox, open for 30 days. The starting mails are put in first, so a
// mail sent before the first look at the mailbox does not stand in for them.
struct OutgoingMail {
  std::string id, title, context;
  std::int64_t gold = 0, point = 0, ruby = 0;
  std::string items = "[]";  // JSON array of {"Id","Count"}
};
void SendMail(Transaction& tx, const std::string& playerId, const OutgoingMail& mail);

}  // namespace localserver
