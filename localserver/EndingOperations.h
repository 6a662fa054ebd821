#pragma once
// The ending scene's two requests: GET_ENDING_DATA names the work ending the saved player has
// reached, and REINCARNATE_PLAYER_DATA records the ending, pays its reward and starts the next
// life. A repeated REINCARNATE_PLAYER_DATA for the same life (its reply was lost) gets the first
// reply again, so an ending is never recorded or paid twice; the life counts as begun once the
// client has fetched the player data.
#include <string>

#include <nlohmann/json.hpp>

#include "localserver/OperationRegistry.h"
#include "localserver/Transaction.h"

namespace localserver {

void RegisterEndingOperations(OperationRegistry& registry);

// GET_PLAYER_DATA has loaded the new life: a later REINCARNATE_PLAYER_DATA is a new ending.
void BeginLoadedLife(Transaction& tx, const std::string& playerId);

// The work ending the saved state earns, by the game's prediction rule (ties go to the first row
// in table order, so the answer is reproducible); "43" when none qualifies.
std::string WorkEndingOf(const nlohmann::json& workEndings, const nlohmann::json& state);

}  // namespace localserver
