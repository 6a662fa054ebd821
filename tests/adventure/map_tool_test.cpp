// The map test tool: its catalogue in the data folder, finding a typed map, and a map played.
#include <gtest/gtest.h>

#include <fstream>

#include "adventure/ActionManager.h"
#include "adventure/FieldMaps.h"
#include "adventure/FieldObjects.h"
#include "adventure/MapManager.h"
#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "support/GameWorld.h"

namespace {

// Starts the map tool in its menu scene, with a data folder of its own that is deleted again at
// the end.
struct ToolWorld : tavix::test::GameWorld {
  std::filesystem::path folder;
  ToolWorld() {
    // The object's address goes into the folder name, so two worlds alive at once in a process
    // never share one. A later world can get the same address, hence the removal before use.
    folder = std::filesystem::temp_directory_path() /
             ("tavix-maptool-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(folder);
    // Has to be set before the menu scene loads, since the tool writes its catalogue there and the
    // tests expect the file as soon as the world is built.
    app().persistentDataPath = folder;
    // The development build registers the tool with the adventure's resources.
    if (!ExtensionMethods::IsDev) MapManager::Register(engine());
    Texts({{"167", "Notice"}, {"30114", "OK"}});
    // The data manager must outlive the scene changes; loading the menu or play scene would
    // otherwise destroy it with the old scene.
    scenes().DontDestroyOnLoad(dm->gameObject());
    scenes().LoadScene(MapManager::kMenuScene);
    Frames(2);
  }
  ~ToolWorld() { std::filesystem::remove_all(folder); }
  MapManager& tool() { return *MapManager::instance(); }
  // Gives the first popup that is really visible, parents included, or null when there is none, so
  // callers assert on it before use.
  CommonPopupScript* Dialog() {
    for (CommonPopupScript* d : pf::FindAll<CommonPopupScript>())
      if (d->gameObject().activeInHierarchy()) return d;
    return nullptr;
  }
};

TEST(MapTool, WritesItsCatalogueOfTheFieldMapsInTheDataFolderAndListsIt) {
  ToolWorld w;
  const std::filesystem::path file = w.folder / MapManager::kCatalogueFile;
  ASSERT_TRUE(std::filesystem::exists(file)) << "never the root folder";
  const auto zones = FieldMaps::Zones(w.resources());
  ASSERT_FALSE(zones.empty());
  const DataRead& read = w.tool().MapDataClasses;
  ASSERT_EQ(read.MapDataClasses.size(), zones.size()) << "one entry a map, none twice";
  std::string list;
  // Builds the expected line in the order of the zones: "1" and "13" would give "map1.json,
  // map13.json".
  for (const std::string& zone : zones) list += (list.empty() ? "" : ", ") + ("map" + zone + ".json");
  EXPECT_EQ(w.tool().MAP_LIST_TEXT->text(), list);
  // Entry 0 is compared with zone 0, so the catalogue must keep the order of Zones as well as the
  // spawn points.
  const pf::Vec2 spawn = FieldMaps::Load(w.resources(), zones[0]).spawnPoint;
  EXPECT_EQ(read.MapDataClasses[0].initCharacterPosition.x, spawn.x);
  EXPECT_EQ(read.MapDataClasses[0].initCharacterPosition.y, spawn.y);

  // A catalogue edited by hand is read back from the file as it is.
  std::ofstream(file, std::ios::trunc)
      << R"({"MapDataClasses":[{"loadXMLFileName":"map13.json","initCharacterPosition":{"x":1.5,"y":-2},)"
         R"("TelePortClass":[{"teleportPrefabs":"Prefabs/Teleporter","teleportObjectPosition":{"x":2,"y":3},"tipText":""}]}]})";
  // The temporary stream above is closed at the end of its statement, so the text is on disk
  // before this read. The single entry must replace the earlier list, not join it.
  ASSERT_TRUE(w.tool().ReadMapData());
  EXPECT_EQ(w.tool().MAP_LIST_TEXT->text(), "map13.json");
}

TEST(MapTool, FindsATypedNameOnlyWithoutItsEnding) {
  struct Case {
    const char* typed;
    bool found;
  };
  for (const Case c : {Case{"map13", true}, Case{"map13.json", false}, Case{"map99", false}}) {
    SCOPED_TRACE(c.typed);
    // A fresh world for each name, because a name that is found leaves the menu scene and its
    // input field behind.
    ToolWorld w;
    ASSERT_TRUE(w.Type("Canvas/MapTool/InputField", c.typed));
    ASSERT_TRUE(w.Click("Canvas/MapTool/Load"));
    w.Frames(5);
    // Compares both ways: "map13" must reach the play scene, and the other two must not.
    EXPECT_EQ(w.scenes().GetActiveScene().name() == MapManager::kPlayScene, c.found);
    if (c.found) continue;
    CommonPopupScript* dialog = w.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title->text(), "Notice");
    ASSERT_TRUE(w.Click(dialog->okGameObject->Path()));
    w.Frames(2);
    EXPECT_FALSE(w.app().quitRequested) << "OK only closes it";
  }
}

TEST(MapTool, PlaysTheMapFromItsStartWithItsTeleportersAndBackReturnsToTheMenu) {
  ToolWorld w;
  // A reference into the tool's own list, so these edits count in memory at once and the file
  // stays as it was.
  MapDataClass& entry = w.tool().MapDataClasses.MapDataClasses[0];
  entry.initCharacterPosition = {1.5f, -2};
  // The second teleporter is left at its defaults, with an empty prefab path, and must be skipped.
  entry.TelePortClass = {TelePort{std::string(MapManager::kTeleporterPath), {2, 3}, ""}, TelePort{}};
  // Cuts the five characters of ".json", as the tool looks a map up without them: "map1.json" has
  // nine and leaves "map1".
  const std::string name = entry.loadXMLFileName.substr(0, entry.loadXMLFileName.size() - 5);
  w.tool().LoadMapData(name);
  w.Frames(5);
  ASSERT_EQ(w.scenes().GetActiveScene().name(), MapManager::kPlayScene);
  EXPECT_EQ(w.tool().shownMap, entry.loadXMLFileName);
  pf::GameObject* player = pf::FindObject(MapManager::kPlayerName);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->transform().localPosition.x, 1.5f);
  EXPECT_EQ(player->transform().localPosition.y, -2.f);
  ASSERT_NE(pf::FindObject(name + "_bg"), nullptr) << "the map is shown";
  int teleporters = 0;
  // Counts teleporters by the name of their parent, so that one belonging to something else on the
  // map does not add to the number. The catalogue's position sits on that parent too, not on the
  // teleporter.
  for (ZoneTeleporter* t : pf::FindAll<ZoneTeleporter>())
    if (t->transform().parent() && t->transform().parent()->gameObject().name.starts_with("Teleport")) {
      ++teleporters;
      EXPECT_EQ(t->TargetMapName, "");
      EXPECT_EQ(t->transform().parent()->localPosition.x, 2.f);
    }
  EXPECT_EQ(teleporters, 1) << "an empty teleport places none";

  w.HoldBack(2);
  w.Frames(2);
  EXPECT_EQ(w.scenes().GetActiveScene().name(), MapManager::kMenuScene);
  // The return loads the menu scene anew, so the tool must pick up the new text object in place of
  // the one that went with the old scene.
  EXPECT_NE(w.tool().MAP_LIST_TEXT, nullptr) << "the menu is wired again";
}

TEST(MapTool, AMapWithoutItsDataQuitsTheTool) {
  ToolWorld w;
  // Listed in the catalogue but with no map data behind it, so the name is found and the loading
  // then fails. Unlike an unknown name, whose OK closes the dialog and no more, this OK must end
  // the tool.
  w.tool().MapDataClasses.MapDataClasses.push_back(MapDataClass{"mapGone.json", {}, {}});
  w.tool().LoadMapData("mapGone");
  w.Frames(5);
  CommonPopupScript* dialog = w.Dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(w.Click(dialog->okGameObject->Path()));
  w.Frames(2);
  EXPECT_TRUE(w.app().quitRequested);
}

}  // namespace
