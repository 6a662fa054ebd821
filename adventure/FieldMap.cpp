/*
 * Turns the map editor's JSON text into a FieldMap, or throws a FieldMapError at the first thing
 * that does not fit. Parse rejects text that is not a JSON object, then ParseDocument reads the
 * sizes and the zone before it walks the layers, because the tile count and the pixel conversion
 * depend on them. The small readers pass the source name and a "where" text along, so a message
 * points at the map, layer and object. The map is built in a local and returned only when
 * complete, so a failed parse leaves nothing half filled.
 */
#include "adventure/FieldMap.h"

#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

std::optional<std::string> FieldMapObject::Property(std::string_view key) const {
  auto it = properties.find(key);
  if (it == properties.end()) return std::nullopt;
  return it->second;
}

// The pointers lead into this map's own objects vector: they hold only while the map lives and
// objects is not changed, so keep the map in a variable before calling this on it.
std::vector<const FieldMapObject*> FieldMap::All(std::string_view kind) const {
  std::vector<const FieldMapObject*> out;
  for (const FieldMapObject& o : objects)
    if (o.kind == kind) out.push_back(&o);
  return out;
}

// Shifts the origin to the map's centre and turns y upward. On a 20 x 10 map tile (0, 0) gives x =
// 0 + 0.5 - 10 = -9.5 and y = 5 - 0 - 0.5 = 4.5.
pf::Vec2 FieldMap::TileCenter(int x, int y) const {
  return {static_cast<float>(x) + 0.5f - width * 0.5f, height * 0.5f - static_cast<float>(y) - 0.5f};
}

std::string FieldMapPath(std::string_view zone) { return "Maps/map" + std::string(zone); }

namespace {

[[noreturn]] void Fail(std::string_view source, const std::string& what) {
  throw FieldMapError(std::string(source) + ": " + what);
}

// The check must come before the lookup: operator[] on a const json has no defined result for a
// missing key. The reference points into the parsed document and lives as long as it does.
const json& Member(const json& o, const char* key, std::string_view source, const std::string& where) {
  if (!o.is_object() || !o.contains(key)) Fail(source, where + " has no \"" + key + "\"");
  return o[key];
}

double Number(const json& o, const char* key, std::string_view source, const std::string& where) {
  const json& v = Member(o, key, source, where);
  if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(source, where + ": \"" + key + "\" is not a number");
  return v.get<double>();
}

// Accepts 1 up to and including limit. A value written as 20.0 is a floating number to the parser
// and is refused.
int PositiveInt(const json& o, const char* key, std::string_view source, const std::string& where, int limit) {
  const json& v = Member(o, key, source, where);
  if (!v.is_number_integer() || v.get<long long>() <= 0 || v.get<long long>() > limit)
    Fail(source, where + ": \"" + key + "\" must be a whole number from 1 to " + std::to_string(limit));
  return v.get<int>();
}

// Brings every property to text, so a zone typed in the editor as the number 13 or as the text
// "13" reads the same. Other kinds, such as fractions, keep their JSON spelling.
std::string PropertyText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  return value.dump();
}

// A missing list is an empty result, not an error. When a name occurs twice, the later value
// replaces the earlier one.
std::map<std::string, std::string, std::less<>> Properties(const json& o, std::string_view source,
                                                           const std::string& where) {
  std::map<std::string, std::string, std::less<>> out;
  if (!o.contains("properties")) return out;
  const json& list = o["properties"];
  if (!list.is_array()) Fail(source, where + ": \"properties\" is not a list");
  for (const json& p : list) {
    const json& name = Member(p, "name", source, where + " property");
    if (!name.is_string()) Fail(source, where + ": a property name is not text");
    out[name.get<std::string>()] = PropertyText(Member(p, "value", source, where + " property"));
  }
  return out;
}

// Declared ahead because Parse, which calls it, has to stand outside the unnamed namespace, while
// the body comes in the second block below.
FieldMap ParseDocument(const json& doc, std::string_view source);

}  // namespace

FieldMap FieldMap::Parse(std::string_view text, std::string_view source) {
  // With exceptions switched off, broken text comes back as a discarded value, which is tested
  // next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) Fail(source, "not valid JSON");
  if (!doc.is_object()) Fail(source, "not a map object");
  // value() throws when a member is present with the wrong kind, for example an "orientation" that
  // is a number. FieldMapError is no json::exception, so the messages from Fail pass this catch
  // unchanged.
  try {
    return ParseDocument(doc, source);
  } catch (const json::exception& e) {  // a member of the wrong kind where a default was read
    Fail(source, e.what());
  }
}

namespace {

FieldMap ParseDocument(const json& doc, std::string_view source) {
  if (doc.value("orientation", "orthogonal") != "orthogonal") Fail(source, "only orthogonal maps are supported");
  if (doc.value("infinite", false)) Fail(source, "infinite maps are not supported");
  FieldMap map;
  constexpr int kMaxTiles = 1000;
  map.width = PositiveInt(doc, "width", source, "the map", kMaxTiles);
  map.height = PositiveInt(doc, "height", source, "the map", kMaxTiles);
  const double tileW = PositiveInt(doc, "tilewidth", source, "the map", 4096);
  const double tileH = PositiveInt(doc, "tileheight", source, "the map", 4096);
  auto props = Properties(doc, source, "the map");
  if (auto it = props.find("zone"); it != props.end()) map.zone = it->second;
  if (map.zone.empty()) Fail(source, "the map has no \"zone\" property");
  if (auto it = props.find("background"); it != props.end()) map.background = it->second;

  // Editor pixels (y down from the top-left corner) to field units.
  auto ToField = [&](double px, double py) {
    // With 32-pixel tiles on a 20 x 10 map, pixel (0, 0) becomes (-10, 5) and pixel (320, 160)
    // becomes (0, 0).
    return pf::Vec2{static_cast<float>(px / tileW - map.width * 0.5), static_cast<float>(map.height * 0.5 - py / tileH)};
  };

  const json& layers = Member(doc, "layers", source, "the map");
  if (!layers.is_array()) Fail(source, "\"layers\" is not a list");
  bool haveEscape = false, haveSpawn = false;
  int layerIndex = 0;
  for (const json& layer : layers) {
    const std::string where = "layer " + std::to_string(layerIndex++);
    const json& type = Member(layer, "type", source, where);
    // Only the tile layer named "ground" is read; other tile layers and other layer types are
    // passed over. A map without that layer is still accepted, with ground left empty.
    if (type == "tilelayer" && layer.value("name", "") == "ground") {
      const json& data = Member(layer, "data", source, where);
      if (!data.is_array()) Fail(source, where + ": \"data\" must be a list (the map's CSV tile encoding)");
      // One entry per tile is required, so that row y, column x sits at index y * width + x.
      if (data.size() != static_cast<std::size_t>(map.width) * map.height)
        Fail(source, where + ": " + std::to_string(data.size()) + " tiles for a " + std::to_string(map.width) + " x " +
                         std::to_string(map.height) + " map");
      map.ground.reserve(data.size());
      for (const json& t : data) {
        if (!t.is_number_unsigned()) Fail(source, where + ": a tile is not a tile id");
        // The top four bits are cleared: 0x80000005 becomes tile 5. What remains also fits an int
        // without turning negative.
        map.ground.push_back(static_cast<int>(t.get<std::uint32_t>() & 0x0fffffffu));  // flip bits off
      }
    } else if (type == "objectgroup") {
      const json& objects = Member(layer, "objects", source, where);
      if (!objects.is_array()) Fail(source, where + ": \"objects\" is not a list");
      int objectIndex = 0;
      for (const json& o : objects) {
        const std::string at = where + " object " + std::to_string(objectIndex++);
        FieldMapObject obj;
        if (o.contains("class") && o["class"].is_string()) obj.kind = o["class"].get<std::string>();
        // "class" wins; "type" is read only when "class" is missing or empty. An object with
        // neither is kept with an empty kind.
        if (obj.kind.empty() && o.contains("type") && o["type"].is_string()) obj.kind = o["type"].get<std::string>();
        if (o.contains("name") && o["name"].is_string()) obj.name = o["name"].get<std::string>();
        // An entry that is not a JSON object gets past the contains() tests above, which answer
        // false for it, and fails here.
        const double x = Number(o, "x", source, at), y = Number(o, "y", source, at);
        const double w = o.value("point", false) ? 0.0 : Number(o, "width", source, at);
        const double h = o.value("point", false) ? 0.0 : Number(o, "height", source, at);
        if (w < 0 || h < 0) Fail(source, at + ": a negative size");
        if (o.contains("rotation") && o["rotation"].is_number() && o["rotation"].get<double>() != 0)
          Fail(source, at + ": turned objects are not supported");
        // The editor's x and y are the top-left corner, so half the size is added before
        // converting. With 32-pixel tiles on a map 20 wide, x = 64 and w = 32 give 80 / 32 - 10 =
        // -7.5.
        obj.center = ToField(x + w / 2, y + h / 2);
        obj.size = {static_cast<float>(w / tileW), static_cast<float>(h / tileH)};
        obj.properties = Properties(o, source, at);
        // These kinds need an area; a point or a flat box is refused. Escape and spawn only use
        // their centre.
        const bool isBox = obj.kind == FieldMap::kWall || obj.kind == FieldMap::kCampZone || obj.kind == FieldMap::kTreasureBox || obj.kind == FieldMap::kTeleporter;
        if (isBox && (obj.size.x <= 0 || obj.size.y <= 0)) Fail(source, at + ": a " + obj.kind + " needs a size");
        if (obj.kind == FieldMap::kTeleporter && !obj.Property("target")) Fail(source, at + ": a teleporter needs a \"target\"");
        if (obj.kind == FieldMap::kEscape) {
          if (haveEscape) Fail(source, at + ": a second escape point");
          haveEscape = true;
          map.escapePoint = obj.center;
        } else if (obj.kind == FieldMap::kSpawn) {
          haveSpawn = true;
          map.spawnPoint = obj.center;
        }
        map.objects.push_back(std::move(obj));
      }
    }
  }
  if (!haveEscape) Fail(source, "the map has no escape point");
  // The spawn point is optional and falls back to the escape point, which is certain to be set by
  // now.
  if (!haveSpawn) map.spawnPoint = map.escapePoint;
  return map;
}

}  // namespace
