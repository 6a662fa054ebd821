/*
 * Builds one skeleton record for each of four model keys and hands it to the engine's skeleton
 * store. The records share the same animations and skins and differ only in their name, the path
 * that GameManger::ModelDataPath makes of the key.
 */
#include "home/SisterSkeletons.h"

#include <string>

#include "home/GameManger.h"
#include "platform/Engine.h"

namespace {

// Costume skins 1 to 19: the costume numbers of DataManager::ClothNum, plus one.
constexpr int kCostumeSkins = 19;

}  // namespace

void RegisterSisterSkeletons(pf::Engine& engine) {
  for (const char* key : {"11", "13", "15", "18"}) {
    pf::SkeletonData data;
    data.name = GameManger::ModelDataPath(key);
    data.animations = {{"01_idle", 2},
                       {"04_discontent_start", 1},
                       {"04_discontent_middle", 2},
                       {"04_discontent_end", 1},
                       {"09_illness_start", 1},
                       {"09_illness_middle", 2},
                       {"09_illness_end", 1},
                       {"10_gloomy_middle", 2},
                       // The rest panel's free-time and travel poses.
                       {"02_affirm", 1},
                       {"07_surprises_start", 1},
                       {"07_surprises_middle", 2},
                       {"07_surprises_end", 1},
                       // The emoji wheel's reactions.
                       {"03_negative", 1},
                       {"06_confidence_start", 1},
                       {"06_confidence_middle", 2},
                       {"06_confidence_end", 1}};
    // Counts from 1, so costume number 0 wears legs_1 and top_1, and number 18 wears legs_19 and
    // top_19; each key gets 38 skins.
    for (int n = 1; n <= kCostumeSkins; ++n) {
      const std::string number = std::to_string(n);
      data.skins.push_back({"legs/legs_" + number, {"legs_" + number}});
      data.skins.push_back({"top/top_" + number, {"top_" + number}});
    }
    // data is declared inside the loop, so moving it away leaves nothing behind for the next key.
    engine.skeletons().Add(std::move(data));
  }
}
