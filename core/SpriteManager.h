#pragma once
// The sprite atlases every screen takes its pictures from by name.
#include <memory>
#include <span>
#include <string_view>

#include "core/Singleton.h"
#include "platform/Resources.h"

class SpriteManager : public Singleton<SpriteManager> {
 public:
  std::shared_ptr<pf::SpriteAtlas> Activity_Atlas;
  std::shared_ptr<pf::SpriteAtlas> Information_Atlas;
  std::shared_ptr<pf::SpriteAtlas> NPC_Atlas;
  std::shared_ptr<pf::SpriteAtlas> Bg_Atlas;
  std::shared_ptr<pf::SpriteAtlas> Icon_Atlas;
  std::shared_ptr<pf::SpriteAtlas> Ending_Atlas;
  std::shared_ptr<pf::SpriteAtlas> Btn_Atlas;
  std::shared_ptr<pf::SpriteAtlas> Rest_Atlas;
  std::shared_ptr<pf::SpriteAtlas> Vacation_Atlas;
  std::shared_ptr<pf::SpriteAtlas> Furniture_Atlas;

  // Atlas field and the resource name it is taken from.
  struct AtlasSlot {
    std::string_view resourceName;
    std::shared_ptr<pf::SpriteAtlas> SpriteManager::*field;
  };
  static std::span<const AtlasSlot> AtlasTable();
  // Until art ships, every atlas the resources lack hands out named placeholders, so each
  // picture shows which sprite it stands for.
  static void AddPlaceholderAtlases(pf::Resources& resources);

  // The manager's object in a scene; its atlases are taken from the resources when it wakes.
  static SpriteManager& Create(pf::Scene& scene);

  void Awake() override;
};
