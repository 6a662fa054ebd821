/*
 * Finds a table's id by a linear scan for its exact, case-sensitive key.
 */
#include "server/TableKeys.h"

std::optional<TableId> FindTableId(std::string_view key) {
  for (const auto& table : TableKeys)
    if (table.key == key) return table.id;
  return std::nullopt;
}
