#include "server/ServerManager.h"

// The parser operations of the game-data tables: each builds its table of the game state from
// the table's rows with the parsers of TableParsers.
#include <stdexcept>
#include <string>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "server/TableParsers.h"

namespace {

// Rows that are no array end the operation before anything is emptied.
void CheckRows(const nlohmann::ordered_json& rows, const char* table) {
  if (!rows.is_array()) throw std::invalid_argument(std::string(table) + ": the rows are not a JSON array");
}

DataManager& GameState() {
  DataManager* dm = DataManager::instance();
  if (!dm) throw std::logic_error("no game state to fill");
  return *dm;
}

// Text ids resolve against the texts of the game state as they are now.
gamedata::TextLookup CurrentTexts(const DataManager& dm) {
  return [&dm](const std::string& id) { return ExtensionMethods::GetLocalizingText(dm.LocalizingDictionary, id); };
}

}  // namespace

pf::Task<> ServerManager::getBaseItemData(const nlohmann::ordered_json& rows) {
  CheckRows(rows, "BASE_ITEM_DATA");
  GameState().serverBaseItemClasses = gamedata::BuildBaseItemData(rows);
  co_return;
}

pf::Task<> ServerManager::getCreatureIndernData(const nlohmann::ordered_json& rows) {
  CheckRows(rows, "CREATURE_INDUN");
  GameState().monsterIndun = gamedata::BuildCreatureIndun(rows);
  co_return;
}

pf::Task<> ServerManager::ScheduleData(const nlohmann::ordered_json& rows) {
  CheckRows(rows, "SCHEDULE_DATA");
  DataManager& dm = GameState();
  dm.BalanceScheduleDatas = gamedata::BuildScheduleData(rows, CurrentTexts(dm));
  co_return;
}

pf::Task<> ServerManager::setSocialData(const nlohmann::ordered_json& rows) {
  CheckRows(rows, "SOCIAL_DATA");
  GameState().SocialDataClasses = gamedata::BuildSocialData(rows);
  co_return;
}

pf::Task<> ServerManager::getSpecialItem(const nlohmann::ordered_json& rows) {
  CheckRows(rows, "SPECIAL_ITEM_DATA");
  DataManager& dm = GameState();
  dm.serverSpecialItems = gamedata::BuildSpecialItemData(rows, dm.serverBaseItemClasses);
  gamedata::AttachSpecialItems(dm.serverSpecialItems, dm.serverBaseItemClasses);
  co_return;
}

pf::Task<> ServerManager::setTalkData(const nlohmann::ordered_json& rows) {
  CheckRows(rows, "TALK_DATA");
  GameState().talkDatas = gamedata::BuildTalkData(rows);
  co_return;
}

pf::Task<> ServerManager::setTravelData(const nlohmann::ordered_json& rows) {
  CheckRows(rows, "TRAVELL_DATA");
  DataManager& dm = GameState();
  dm.TravelIllDatas = gamedata::BuildTravelData(rows, CurrentTexts(dm));
  co_return;
}

pf::Task<> ServerManager::setCombineData(const nlohmann::ordered_json& rows) {
  CheckRows(rows, "COMBINE_DATA");
  GameState().CombineMetadatas = gamedata::BuildCombineData(rows);
  co_return;
}
