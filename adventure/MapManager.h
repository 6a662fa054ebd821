#pragma once
// The map test tool of the development build: a menu ("MainScene") listing a catalogue of the
// field's maps with a start position and teleport points, and a play scene ("PlayScene") where
// a chosen map is walked. The game's scene flow never loads either.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Reflect.h"
#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace pf {
class Engine;
class InputField;
class Text;
}  // namespace pf
class CommonPopupScript;

struct MapPoint {
  using Self = MapPoint;
  float x = 0, y = 0;
  TAVIX_FIELDS(TAVIX_FIELD(x), TAVIX_FIELD(y))
};

struct TelePort {
  using Self = TelePort;
  // The resource path of the teleporter to place; empty places none.
  std::string teleportPrefabs;
  MapPoint teleportObjectPosition;
  std::string tipText;
  TAVIX_FIELDS(TAVIX_FIELD(teleportPrefabs), TAVIX_FIELD(teleportObjectPosition), TAVIX_FIELD(tipText))
};

struct MapDataClass {
  using Self = MapDataClass;
  std::string loadXMLFileName;  // "map13.json"
  MapPoint initCharacterPosition;
  std::vector<TelePort> TelePortClass;
  TAVIX_FIELDS(TAVIX_FIELD(loadXMLFileName), TAVIX_FIELD(initCharacterPosition), TAVIX_FIELD(TelePortClass))
};

struct DataRead {
  using Self = DataRead;
  std::vector<MapDataClass> MapDataClasses;
  TAVIX_FIELDS(TAVIX_FIELD(MapDataClasses))
};

class MapManager : public Singleton<MapManager> {
 public:
  using Singleton<MapManager>::instance;
  static constexpr std::string_view kMenuScene = "MainScene";
  static constexpr std::string_view kPlayScene = "PlayScene";
  static constexpr std::string_view kCatalogueFile = "CORE_MAP_DATA.json";
  static constexpr std::string_view kTeleporterPath = "Prefabs/Teleporter";
  // The catalogue's entries are the map files' names with this ending.
  static constexpr std::string_view kMapFileEnding = ".json";
  static constexpr std::string_view kTileMapName = "TileMap";
  static constexpr std::string_view kPlayerName = "Player";
  static constexpr std::string_view kObjectName = "MapManager";

  // Adds the two scenes and the teleporter; the development build's adventure folder calls it.
  static void Register(pf::Engine& engine);
  static void BuildMenuScene(pf::Scene& scene);
  static void BuildPlayScene(pf::Scene& scene);

  // The application's data folder: never the file system's root.
  std::filesystem::path mapDirectory;
  DataRead MapDataClasses;
  pf::Ref<pf::GameObject> loadingGameObject;
  pf::Ref<pf::Text> MAP_LIST_TEXT;
  pf::Ref<pf::InputField> input;
  pf::Ref<pf::GameObject> tileMapObject, playerObject;
  // The entry of the map shown in the play scene.
  std::string shownMap;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Writes the catalogue over the file, then reads it back and lists it.
  void InitCreateFirstMapData();
  void SaveMapData();
  bool ReadMapData();
  void LoadMapData(std::string xmlFileName);

 private:
  pf::Routine LoadPlayScene(MapDataClass entry);
  void BuildMenu(pf::GameObject& canvas);
  bool started_ = false;
};
