#include "core/SpriteManager.h"

#include <array>
#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace {

constexpr std::array<SpriteManager::AtlasSlot, 10> kAtlases{{
    {"Activity_Atlas", &SpriteManager::Activity_Atlas},
    {"Information_Atlas", &SpriteManager::Information_Atlas},
    {"NPC_Atlas", &SpriteManager::NPC_Atlas},
    {"Bg_Atlas", &SpriteManager::Bg_Atlas},
    {"Icon_Atlas", &SpriteManager::Icon_Atlas},
    {"Ending_Atlas", &SpriteManager::Ending_Atlas},
    {"Btn_Atlas", &SpriteManager::Btn_Atlas},
    {"Rest_Atlas", &SpriteManager::Rest_Atlas},
    {"Vacation_Atlas", &SpriteManager::Vacation_Atlas},
    {"Furniture_Atlas", &SpriteManager::Furniture_Atlas},
}};

}  // namespace

std::span<const SpriteManager::AtlasSlot> SpriteManager::AtlasTable() { return kAtlases; }

// Has to run before the manager wakes, because Awake looks each atlas up once and keeps the
// result. Atlases already registered are left alone, so a repeated call adds nothing.
void SpriteManager::AddPlaceholderAtlases(pf::Resources& resources) {
  for (const AtlasSlot& slot : kAtlases)
    if (!resources.Atlas(slot.resourceName))
      resources.AddAtlas(std::string(slot.resourceName), pf::SpriteAtlas::Placeholders(std::string(slot.resourceName)));
}

SpriteManager& SpriteManager::Create(pf::Scene& scene) {
  return scene.Create("SpriteManager").AddComponent<SpriteManager>();
}

void SpriteManager::Awake() {
  // The base step registers this instance or asks for its object's destruction if another holds
  // the place; the loop below runs in both cases.
  Singleton<SpriteManager>::Awake();
  const pf::Resources& resources = pf::Engine::Current().resources();
  for (const AtlasSlot& slot : kAtlases) {
    auto& atlas = this->*slot.field;
    if (atlas) continue;  // set by the scene
    atlas = resources.Atlas(slot.resourceName);
    // Callers look sprites up without testing the atlas: a missing one reads as empty.
    if (!atlas) atlas = std::make_shared<pf::SpriteAtlas>(std::string(slot.resourceName));
  }
}
