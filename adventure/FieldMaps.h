#pragma once
// The field maps the game carries (data/maps, built into the game), as text resources under
// "Maps/map<zone>".
#include <string>
#include <string_view>
#include <vector>

#include "adventure/FieldMap.h"
#include "platform/Resources.h"

namespace FieldMaps {
// The zone a map's name stands for: "map13" -> "13" (another name is its own zone).
inline std::string ZoneOf(std::string_view mapName) {
  return std::string(mapName.starts_with("map") ? mapName.substr(3) : mapName);
}
// Puts every carried map into the resources.
void Register(pf::Resources& resources);
// The zones of the carried maps, in name order.
std::vector<std::string> Zones(const pf::Resources& resources);
// The zone's map from the resources; FieldMapError when it is missing or broken.
FieldMap Load(const pf::Resources& resources, const std::string& zone);
}  // namespace FieldMaps
