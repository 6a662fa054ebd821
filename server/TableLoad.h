#pragma once
// One table's text loaded into its place: the text table merged into the dictionary, every other
// table parsed into the game's tables. Apart from the parsers, so the text dictionary can use
// their row types without the parsers knowing it.
#include <optional>
#include <string>
#include <string_view>

#include "core/records/TableRecords.h"
#include "server/TableKeys.h"
#include "server/TableParsers.h"

namespace gamedata {

struct TableContext {
  std::string language;  // "kr", "us", "jp", "ch"; any other code reads as "us"
  TextLookup lookup;     // must see `dictionary` as merged by the text table
};

// Maps one table's text into its destination: the text table merges into `dictionary` (pass the
// copy built aside; install it yourself), every other table replaces its destination in
// `tables`, or, for the basic and special rows, attaches to the catalogue. On an error nothing
// is changed and the error is returned.
std::optional<std::string> LoadTable(TableId id, std::string_view json, GameTables& tables,
                                     TableRecordTypes::LocalizingDictionaryType& dictionary,
                                     const TableContext& context);

}  // namespace gamedata
