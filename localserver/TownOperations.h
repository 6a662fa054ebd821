#pragma once
// The town's own requests (area "out"): the laboratory (LABORATORY_DATA), the fortune-teller
// (ASTROLOGER_EVENT) and the roulette (GET_ROULETTE_DATA, ROULETTE_TIME). The server checks
// the price, draws the outcome and grants it; README.md gives the rules.
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterTownOperations(OperationRegistry& registry);

}  // namespace localserver
