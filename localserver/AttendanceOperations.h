#pragma once
// The daily attendance: one reward a day from a fixed calendar, free (DAILY_REWARD) or for
// holders of the monthly package (CASH_DAILY_REWARD), each kind with its own period.
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterAttendanceOperations(OperationRegistry& registry);

}  // namespace localserver
