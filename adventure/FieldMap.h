#pragma once
// A field zone's map, as the map editor saves it (its JSON map format): a tile layer "ground"
// and object layers whose objects carry a class ("type", or "class" in newer files): "wall",
// "campZone", "treasureBox", "teleporter" (property "target": the zone it leads to), and the
// points "escape" (where the emergency escape and an arriving teleport put the sister) and
// "spawn" (where she starts). Positions are field units: one tile is one unit, the map's centre
// is the origin, y points up.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

// A map that cannot be used: the message names the map and what is wrong.
class FieldMapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FieldMapObject {
  std::string kind;  // the object's class
  std::string name;
  pf::Vec2 center;   // field units
  pf::Vec2 size;     // field units; zero for a point
  std::map<std::string, std::string, std::less<>> properties;
  std::optional<std::string> Property(std::string_view key) const;
};

struct FieldMap {
  static constexpr std::string_view kWall = "wall";
  static constexpr std::string_view kCampZone = "campZone";
  static constexpr std::string_view kTreasureBox = "treasureBox";
  static constexpr std::string_view kTeleporter = "teleporter";
  static constexpr std::string_view kEscape = "escape";
  static constexpr std::string_view kSpawn = "spawn";

  std::string zone;  // "13"
  int width = 0, height = 0;  // tiles
  std::string background;     // "#rrggbb", may be empty
  std::vector<int> ground;    // tile ids row by row, top row first; 0 is no tile
  std::vector<FieldMapObject> objects;
  pf::Vec2 escapePoint;
  pf::Vec2 spawnPoint;

  std::string name() const { return "map" + zone; }
  std::vector<const FieldMapObject*> All(std::string_view kind) const;
  // The centre of the tile at column x, row y (row 0 at the top).
  pf::Vec2 TileCenter(int x, int y) const;

  // Throws FieldMapError for a text that is no map of this kind; `source` names it in the message.
  static FieldMap Parse(std::string_view json, std::string_view source);
};

// The resource path of a zone's map text: "Maps/map13".
std::string FieldMapPath(std::string_view zone);
