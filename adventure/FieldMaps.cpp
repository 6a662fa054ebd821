/*
 * Moves the built-in map texts into the resources and reads them back as FieldMaps. Register has
 * to run first, since Zones and Load look only at what the resources hold.
 */
#include "adventure/FieldMaps.h"

#include <string_view>
#include <utility>

// Written at build time from data/maps (adventure/EmbedMaps.cmake).
std::vector<std::pair<std::string_view, std::string_view>> EmbeddedFieldMaps();

namespace FieldMaps {

void Register(pf::Resources& resources) {
  for (auto [name, text] : EmbeddedFieldMaps()) resources.AddText("Maps/" + std::string(name), std::string(text));
}

std::vector<std::string> Zones(const pf::Resources& resources) {
  std::vector<std::string> zones;
  for (auto [name, text] : EmbeddedFieldMaps()) {
    std::string zone = ZoneOf(name);
    // A carried map whose text is not in the resources is left out.
    if (resources.TextAsset(FieldMapPath(zone))) zones.push_back(std::move(zone));
  }
  return zones;
}

FieldMap Load(const pf::Resources& resources, const std::string& zone) {
  const std::string path = FieldMapPath(zone);
  // Every field builds every zone's map: each text is parsed once.
  auto map = resources.Parsed<FieldMap>(path, [&](const std::string& text) { return FieldMap::Parse(text, path); });
  if (!map) throw FieldMapError(path + ": no such map");
  // Catches a text filed under another zone's name: "Maps/map13" must itself say zone "13".
  if (map->zone != zone) throw FieldMapError(path + ": the map says it is zone \"" + map->zone + "\"");
  return *map;
}

}  // namespace FieldMaps
