#pragma once
// A game state on a headless world with the shipped sample tables loaded as a load leaves them:
// the Korean texts, the item catalogue with its basic and special parts, the zones and, when
// asked, the schedule rows. The server-client benchmarks build on it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CipherSettings.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "platform/testing/HeadlessWorld.h"
#include "server/LocalizingTexts.h"
#include "server/ServerManager.h"
#include "server/TableParsers.h"

namespace tavix::bench {

inline std::string SampleTable(const char* table) {
  const std::filesystem::path dataDir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
  std::ifstream in(dataDir / (std::string(table) + ".json"), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SampleGameState {
  SampleGameState(const char* scene, bool withSchedules) {
    using OJson = nlohmann::ordered_json;
    auto settings = BuiltInCipherSettings();
    if (!settings) throw std::runtime_error(settings.error);
    Crypto::Configure(*settings.settings);
    Crypto::SetStore(&world.prefs());
    world.NewScene(scene);
    dm = &world.scenes().GetActiveScene().Create("DataManager").AddComponent<DataManager>();
    server = ServerManager::Instance();
    world.Frames(1);

    auto texts = gamedata::ParseLocalizingData(SampleTable("LOCALIZING_DATA"));
    if (!texts.ok()) throw std::runtime_error(texts.error);
    dictionary = gamedata::MergeLocalizingTexts(gamedata::DefaultLocalizingTexts("kr"), *texts, "kr");
    dm->LocalizingDictionary = dictionary;
    if (server->getBaseItemData(OJson::parse(SampleTable("BASE_ITEM_DATA"))).Failed())
      throw std::runtime_error("BASE_ITEM_DATA did not load");
    auto basic = gamedata::ParseBasicItemData(SampleTable("BASIC_ITEM_DATA"), dm->serverBaseItemClasses);
    if (!basic.ok()) throw std::runtime_error(basic.error);
    gamedata::AttachBasicItems(*basic, dm->serverBaseItemClasses);
    if (server->getSpecialItem(OJson::parse(SampleTable("SPECIAL_ITEM_DATA"))).Failed() ||
        server->getCreatureIndernData(OJson::parse(SampleTable("CREATURE_INDUN"))).Failed() ||
        (withSchedules && server->ScheduleData(OJson::parse(SampleTable("SCHEDULE_DATA"))).Failed()))
      throw std::runtime_error("the sample tables did not load");
  }
  ~SampleGameState() { Crypto::SetStore(nullptr); }
  SampleGameState(const SampleGameState&) = delete;
  SampleGameState& operator=(const SampleGameState&) = delete;

  pf::testing::HeadlessWorld world;
  DataManager* dm = nullptr;
  ServerManager* server = nullptr;
  gamedata::LocalizingDictionary dictionary;  // the texts as the load gave them
};

}  // namespace tavix::bench
