/*
 * Builds the JSON records a new game starts from and the default game configuration. Each call
 * returns a fresh value that the caller may alter. The ordered JSON type keeps keys in insertion
 * order, so the lists below fix the order of the output as well as its names.
 */
#include "localserver/PlayerRecords.h"

#include <initializer_list>
#include <utility>

namespace localserver {

namespace {

// Writes integer zeros; a name listed twice would collapse into one key without an error.
nlohmann::ordered_json Zeros(std::initializer_list<const char*> names) {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  for (const char* name : names) record[name] = 0;
  return record;
}

}  // namespace

// With these values the two conditions below read (0 + 0) * 1.5 = 0 against a Health of 100, and
// 30 + 30 = 60 against 50. The second has little room: taking 10 off Morality or Character gives
// exactly 50, which is no longer above it.
nlohmann::ordered_json PlayerRecords::StartStat() {
  // Healthy and content, so the first month ends with neither illness nor a runaway talk:
  // (Stress + Malady) * 1.5 stays below Health, and Morality + Character is above 50.
  static const std::pair<const char*, int> stats[] = {
      {"Health", 100},      {"Strength", 20},     {"Int", 20},          {"Elegance", 20},    {"Allure", 20},
      {"Morality", 30},     {"Faith", 20},        {"Artistic", 20},     {"Sensibility", 20}, {"Sociability", 20},
      {"Talk", 20},         {"Technology", 20},   {"Ambition", 20},     {"Karma", 0},        {"Cooking", 20},
      {"HouseKeeping", 20}, {"Character", 30},    {"Power", 10},        {"Armor", 10},       {"Luck", 10},
      {"MagicAttack", 10},  {"MagicDefense", 10}, {"Warrior_E", 0},     {"Magical_E", 0},    {"Social_E", 0},
      {"Artistic_E", 0},    {"Household_E", 0},   {"Educational_E", 0}, {"Stress", 0},       {"Malady", 0},
      {"TestType_1", 0},
  };
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  for (const auto& [name, value] : stats) record[name] = value;
  return record;
}

nlohmann::ordered_json PlayerRecords::StartPlay() {
  return Zeros({"Past_life", "Ending", "C_Point", "C_Work", "C_Learning"});
}

// JSON keys are case-sensitive, so spellings such as the lower-case literature are part of the
// record and must match whatever reads it.
nlohmann::ordered_json PlayerRecords::StartClass() {
  return Zeros({"Alchemy",
                "Theology",
                "Sociology",
                "Aesthetics",
                "literature",
                "Art",
                "Fight",
                "Magic_training",
                "Fence",
                "Cleaning",
                "Childminder",
                "Cafee",
                "Farming",
                "Cathedral",
                "Dining_Room",
                "Delivery",
                "Showroom",
                "Smithy",
                "Fishing",
                "Temple_guard",
                "Drugstore",
                "Restaurant",
                "Magic_show",
                "Bar",
                "Private_detective",
                "Meeting",
                "Hoedown",
                "Sports",
                "Reservist",
                "Martial_contest",
                "Cooking_contest",
                "Fishing_contest",
                "Art_contest"});
}

nlohmann::ordered_json PlayerRecords::StartNpcNum() {
  return Zeros({"Tianya", "Goldman", "White",    "Pantera", "Kuss",    "Chains", "Flirtey", "Catty",   "Hopper",
                "Eggsy",  "Putty",   "Benedict", "MOOMOO",  "Arroz",   "Aris",   "Olive",   "Yerba",   "Orang",
                "Yaoi",   "Airbob",  "Verlaine", "Ferris",  "Yoakim",  "Chuck",  "Xiaowan", "Gasq",    "Mirror",
                "Mari",   "Goku",    "Madongs",  "Baris",   "Fontana", "Folia",  "Lowchen", "Burdock", "Squat",
                "Amers",  "Amba",    "Sachs",    "Hana",    "Lisnus",  "Sharman"});
}

// Holds booleans, so Zeros does not fit: false and 0 are different JSON values.
nlohmann::ordered_json PlayerRecords::StartTravel() {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  for (const char* name : {"Flower_garden_11", "Bathing_11", "Reading_11", "Walk_11", "Strawberry_Farm_13", "Valley_13",
                           "Pasture_13", "Sleigh_13", "Picnic_15", "Beach_15", "Halloween_15", "Christmas_15",
                           "Forest_17", "Beach_17", "Lantern_Festiva_17", "Spa_17"}) {
    record[name] = false;
  }
  return record;
}

// The double braces matter: the inner pair becomes a key with its value, giving an object with one
// empty array. With single braces the JSON library would build a two-element array instead.
// StartBattle relies on the same form.
nlohmann::ordered_json PlayerRecords::StartMainEvents() { return {{"eventClasses", nlohmann::ordered_json::array()}}; }

nlohmann::ordered_json PlayerRecords::StartBattle() { return {{"battleMapClasses", nlohmann::ordered_json::array()}}; }

nlohmann::ordered_json PlayerRecords::DefaultGameConfig() {
  // Seconds per schedule day written as reals: the client reads an integer here as 0. No
  // interstitial advertisements on a desktop.
  nlohmann::ordered_json config = nlohmann::ordered_json::object();
  config["SUPPORT_EMAIL"] = "support@example.invalid";
  config["GAME_SCHEDULE_DROP"] = nlohmann::ordered_json::array();
  // The two faster settings are the normal time divided by 2 and by 3: 3.0 / 2 = 1.5 and 3.0 / 3 =
  // 1.0. Keep the decimal point when changing them, since a plain 1 would be stored and written
  // out as an integer.
  config["SCHEDULE_NORMAL_SPEED"] = 3.0;
  config["SCHEDULE_X2_SPEED"] = 1.5;
  config["SCHEDULE_X3_SPEED"] = 1.0;
  config["ADMOB_SHOWING_PERCENT"] = 0;
  config["ADD_MAIN_GOLD_WORK_BONUS_PERCENT"] = 0;
  config["SUBTRACT_MAIN_GOLD_LEARNING_BONUS_PERCENT"] = 0;
  config["ADD_ADVENTURE_GOLD_BONUS_PERCENT"] = 0;
  config["ADVENTURE_SCREEN"] = nlohmann::ordered_json::array();
  return config;
}

}  // namespace localserver
