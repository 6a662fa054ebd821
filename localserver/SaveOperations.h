#pragma once
// The month-end saves: SAVE_PLAYER_DATA (calendar, gold, clothes and the six player records)
// and SAVE_PLAYER_EQUIPMENT_DATA (clothes, statistics and the worn items).
#include "localserver/OperationRegistry.h"

namespace localserver {

void RegisterSaveOperations(OperationRegistry& registry);

}  // namespace localserver
