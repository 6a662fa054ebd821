/*
 * Builds the map tool's two scenes and keeps one manager object alive across them. Start writes a
 * catalogue made from the field's zones and reads it back, which fills the menu's list. The LOAD
 * button leads through LoadMapData to the LoadPlayScene routine, which waits for the play scene,
 * finds its tile map and player by name and fills them from the chosen entry. The entry gives the
 * start position and teleport points, while the map itself comes from the resources under "Maps/".
 * Register must run before either scene is loaded.
 */
#include "adventure/MapManager.h"

#include <fstream>

#include "adventure/ActionManager.h"
#include "adventure/FieldMap.h"
#include "adventure/FieldMaps.h"
#include "adventure/FieldObjects.h"
#include "adventure/PlayerControllerScript.h"
#include "core/CommonPopupScript.h"
#include "core/LoadingScript.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"

namespace {

using namespace window_look;

// Used when the typed name matches no catalogue entry; the second message is for a listed map
// whose text is missing or does not parse.
constexpr std::string_view kNoEntryMessage = "맵을 불러올때 사용될 데이터 파일이 없습니다.\n관리자에게 문의하십시오.";
constexpr std::string_view kNoMapMessage = "맵을 불러오기 위해 사용될 데이터 파일이 없습니다.\n관리자에게 문의하십시오.";

// If Show gives no popup, nothing is shown and onOk does not run.
void ShowDialog(std::string_view message, std::function<void()> onOk) {
  if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
    dialog->SetPopup(Localized("167"), std::string(message), Localized("30114"), std::move(onOk), std::nullopt, nullptr,
                     true, true);
}

pf::GameObject& BuildTeleporter(pf::GameObject& parent) {
  pf::GameObject& node = ui::Node(parent, "Teleporter", ui::At({0, 0}, {1, 1}));
  ui::AddImage(node, pf::Color{0.4f, 0.7f, 1, 0.6f}).raycastTarget = false;
  auto& box = node.AddComponent<pf::BoxCollider2D>();
  box.size = {1, 1};
  box.isTrigger = true;
  auto& object = node.AddComponent<FieldObject>();
  object.data.kind = FieldMap::kTeleporter;
  object.collider = &box;
  node.AddComponent<ZoneTeleporter>().Bind(object);
  return node;
}

}  // namespace

void MapManager::Register(pf::Engine& engine) {
  engine.resources().AddPrefab(kTeleporterPath, &BuildTeleporter);
  engine.scenes().AddScene(std::string(kMenuScene), &MapManager::BuildMenuScene);
  engine.scenes().AddScene(std::string(kPlayScene), &MapManager::BuildPlayScene);
}

void MapManager::BuildMenuScene(pf::Scene& scene) {
  ui::MainCamera(scene);
  pf::GameObject& canvas = ui::RootCanvas(scene);
  // A manager from an earlier visit is reused, so the catalogue and started_ carry over while the
  // canvas and its nodes are new.
  MapManager* manager = instance();
  if (!manager) {
    pf::GameObject& host = scene.Create(std::string(kObjectName));
    manager = &host.AddComponent<MapManager>();
    // The tool's object stays across its two scenes.
    pf::Engine::Current().scenes().DontDestroyOnLoad(host);
  }
  manager->BuildMenu(canvas);
}

void MapManager::BuildMenu(pf::GameObject& canvas) {
  pf::GameObject& root = ui::Node(canvas, "MapTool", ui::Fill());
  ui::AddImage(root, kPanel);
  ui::Label(root, "Title", ui::At({0, 760}, {1000, 100}), {56, kInk, true}, "MAP TEST");
  // Bound anew for each menu, and before ReadMapData runs below, since that call writes the list
  // into this text.
  MAP_LIST_TEXT = &ui::Label(root, "MapList", ui::At({0, 350}, {960, 600}), {40, kInk, false});
  input = &ui::Input(root, "InputField", ui::At({0, -100}, {700, 110}), {40, kInk, false}, "map13");
  ui::ButtonNode load = ui::Button(root, "Load", ui::At({0, -300}, {420, 120}), kButton, {40, kLight, true});
  load.label.SetText("LOAD");
  ui::OnClick(load.button, this, [this] { LoadMapData(std::string()); });
  auto* loading = pf::Engine::Current().resources().Instantiate<LoadingScript>(LoadingScript::kPath, canvas);
  loadingGameObject = loading ? &loading->gameObject() : nullptr;
  if (loadingGameObject) loadingGameObject->SetActive(false);
  // Back from the play scene: the catalogue is listed again.
  if (started_) ReadMapData();
}

void MapManager::BuildPlayScene(pf::Scene& scene) {
  ui::MainCamera(scene);
  pf::GameObject& canvas = ui::RootCanvas(scene);
  pf::GameObject& field = ui::Node(canvas, "Field", ui::Fill());
  ui::AddImage(field, pf::Color{0.05f, 0.07f, 0.05f, 1}).raycastTarget = false;
  pf::GameObject& world = ui::Node(field, "World", ui::At({0, 0}, {0, 0}));
  // The tile map and the player hang under this scaled node, so their local positions are in field
  // units, as the catalogue's are.
  world.transform().localScale = {ActionManager::kFieldScale, ActionManager::kFieldScale, 1};
  ui::Node(world, std::string(kTileMapName), ui::At({0, 0}, {0, 0}));
  // Build names the figure "Sister"; LoadPlayScene looks it up by kPlayerName, and without the new
  // name it would stop before building the map.
  PlayerControllerScript::Build(world).gameObject().name = std::string(kPlayerName);
  ui::ButtonNode back = ui::Button(canvas, "Back", ui::At({400, 860}, {220, 110}), kButton, {36, kLight, true});
  back.label.SetText("BACK");
  ui::OnClick(back.button, &back.gameObject(),
              [] { pf::Engine::Current().scenes().LoadScene(kMenuScene); });
}

void MapManager::Awake() {
  Singleton<MapManager>::Awake();
  // The catalogue goes in the application's data folder on every platform.
  if (mapDirectory.empty()) mapDirectory = pf::Engine::Current().app().PersistentDataPath();
}

// The order matters: the catalogue is rebuilt in memory, written over the file, then read back.
// Edits made to the file are picked up on a return to the menu, but the next Start overwrites
// them.
void MapManager::Start() {
  started_ = true;
  InitCreateFirstMapData();
  SaveMapData();
  ReadMapData();
}

// The manager lives through both scenes, so the scene's name is checked to keep Escape from
// reloading the menu while it is shown.
void MapManager::Update() {
  pf::Engine& engine = pf::Engine::Current();
  // The back key (Escape in the window) leaves a map for the menu.
  if (engine.input().GetKeyDown(pf::KeyCode::Escape) && engine.scenes().GetActiveScene().name() == kPlayScene)
    engine.scenes().LoadScene(kMenuScene);
}

void MapManager::InitCreateFirstMapData() {
  MapDataClasses = DataRead{};
  const pf::Resources& resources = pf::Engine::Current().resources();
  for (const std::string& zone : FieldMaps::Zones(resources)) {
    MapDataClass entry;
    entry.loadXMLFileName = "map" + zone + std::string(kMapFileEnding);
    bool listed = false;
    // Zones that give the same file name are listed once; the first one stays.
    for (const MapDataClass& e : MapDataClasses.MapDataClasses) listed = listed || e.loadXMLFileName == entry.loadXMLFileName;
    if (listed) continue;
    try {
      // If Load throws, the assignment is not reached and the start position stays at 0, 0.
      const pf::Vec2 spawn = FieldMaps::Load(resources, zone).spawnPoint;
      entry.initCharacterPosition = {spawn.x, spawn.y};
    } catch (const FieldMapError&) {
      // Listed all the same: loading it tells what is wrong.
    }
    // One blank teleport per entry puts the fields into the written file; its empty prefab path
    // makes LoadPlayScene skip it.
    entry.TelePortClass.emplace_back();
    MapDataClasses.MapDataClasses.push_back(std::move(entry));
  }
}

void MapManager::SaveMapData() {
  std::error_code ec;
  std::filesystem::create_directories(mapDirectory, ec);
  std::ofstream out(mapDirectory / kCatalogueFile, std::ios::binary | std::ios::trunc);
  out << reflect::Write(MapDataClasses).dump(2);
}

bool MapManager::ReadMapData() {
  std::ifstream in(mapDirectory / kCatalogueFile, std::ios::binary);
  std::string error;
  const reflect::Json json = reflect::Json::parse(in, nullptr, false);
  DataRead read;
  // The file is read into a separate value, so a missing or malformed one leaves the catalogue in
  // memory as it was. That catalogue is still listed, and only the return value tells of the
  // failure.
  const bool ok = !json.is_discarded() && reflect::FromJson(json, read, error);
  if (ok) MapDataClasses = std::move(read);
  std::string list;
  for (const MapDataClass& e : MapDataClasses.MapDataClasses) list += (list.empty() ? "" : ", ") + e.loadXMLFileName;
  if (MAP_LIST_TEXT) MAP_LIST_TEXT->SetText(list);
  return ok;
}

void MapManager::LoadMapData(std::string xmlFileName) {
  // An empty or blank name, as the LOAD button passes, is replaced by the field's text: "map13"
  // typed there becomes "map13.json" below.
  if (xmlFileName.find_first_not_of(" \t") == std::string::npos && input) xmlFileName = input->text();
  // The ending is always added: a name typed with it finds nothing.
  const std::string file = xmlFileName + std::string(kMapFileEnding);
  for (const MapDataClass& e : MapDataClasses.MapDataClasses)
    if (e.loadXMLFileName == file) {
      StartCoroutine(LoadPlayScene(e), pf::StopWhen::Destroyed);
      return;
    }
  ShowDialog(kNoEntryMessage, [] {});
}

// The entry is taken by value because the routine runs on over later frames, when ReadMapData may
// have replaced the vector it came from.
pf::Routine MapManager::LoadPlayScene(MapDataClass entry) {
  if (loadingGameObject) loadingGameObject->SetActive(true);
  pf::AsyncOperation load = pf::Engine::Current().scenes().LoadSceneAsync(kPlayScene);
  while (!load.IsDone()) co_await pf::WaitNextFrame();
  pf::GameObject* tiles = pf::FindObject(kTileMapName);
  pf::GameObject* player = pf::FindObject(kPlayerName);
  tileMapObject = tiles;
  playerObject = player;
  if (!tiles || !player) co_return;
  pf::Resources& resources = pf::Engine::Current().resources();
  // LoadMapData only passes entries that end in kMapFileEnding, so the subtraction cannot wrap:
  // "map13.json" has 10 characters, less 5 gives "map13", and the text is sought at "Maps/map13".
  const std::string name = entry.loadXMLFileName.substr(0, entry.loadXMLFileName.size() - kMapFileEnding.size());
  std::optional<FieldMap> map;
  if (auto text = resources.TextAsset("Maps/" + name)) {
    try {
      map = FieldMap::Parse(*text, name);
    } catch (const FieldMapError&) {
    }
  }
  // Missing text and text that Parse rejects both end here, with the play scene loaded but no map
  // built.
  if (!map) {
    // The tool holds no game state, so quitting loses nothing.
    ShowDialog(kNoMapMessage, [] { pf::Engine::Current().app().Quit(); });
    co_return;
  }
  ActionManager::MapData built = ActionManager::BuildMap(*tiles, *map);
  if (built.map_bg) built.map_bg->SetActive(true);
  if (built.map_object) built.map_object->SetActive(true);
  player->transform().localPosition = {entry.initCharacterPosition.x, entry.initCharacterPosition.y, 0};
  int i = 0;
  for (const TelePort& t : entry.TelePortClass) {
    // Counted before the skip, so a name follows the place in the list: with the first teleport
    // empty, the second is still "Teleport2".
    ++i;
    if (t.teleportPrefabs.empty()) continue;  // an empty teleport places nothing
    pf::GameObject& spot = ui::Node(*tiles, "Teleport" + std::to_string(i),
                                    ui::At({t.teleportObjectPosition.x, t.teleportObjectPosition.y}, {1, 1}));
    if (auto* teleporter = resources.Instantiate<ZoneTeleporter>(t.teleportPrefabs, spot)) teleporter->TargetMapName.clear();
  }
  // Set last, so it names a map only once that map has been built.
  shownMap = entry.loadXMLFileName;
}
