/*
 * Turns the text of each game table into records, along two paths. Tables whose fields match the
 * JSON keys go through ParseRecordRows and are then adjusted where needed: text ids resolved, rows
 * sorted, prices set. Tables with nested or renamed data are parsed whole into ordered JSON by
 * FromText and built key by key in a Build function, which also accepts rows that are already
 * parsed. Text that is no JSON array fails the whole table, while an unusable row is logged and
 * skipped. Parsing the item tables only filters against the catalogue; the separate Attach
 * functions then link the records to its items.
 */
#include "server/TableParsers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include "core/CompositeFormat.h"
#include "core/ExtensionMethods.h"
#include "platform/Log.h"

namespace gamedata {

namespace detail {

namespace {

// Builds each element of the top-level array from parser events and hands it over when done.
class RowSax {
 public:
  using Json = reflect::Json;
  using RowFn = std::function<void(const Json&, std::size_t)>;

  // Only a reference to the callback is kept, so it must outlive the parse.
  explicit RowSax(const RowFn& row) : row_(row) {}

  // These handlers are called by the JSON library's SAX parser; returning false from one of them
  // stops the parse.
  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(Json::number_integer_t v) { return Value(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(v); }
  bool string(Json::string_t& v) { return Value(std::move(v)); }
  bool binary(Json::binary_t& v) { return Value(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) {
    // The first bracket opens the table and is not pushed on the stack; later ones belong to an
    // element. In [[1],2] the second bracket starts element 0.
    if (!inArray_) {
      inArray_ = true;  // the table itself
      return true;
    }
    return Open(Json::array());
  }
  bool key(Json::string_t& k) {
    // One key is enough even for nested objects: Place uses it as soon as the container opens,
    // before an inner key can overwrite it.
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() {
    if (stack_.empty()) return true;  // the end of the table
    return Close();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    return false;
  }

  bool notArray = false;
  std::string error;

 private:
  // Places a value in the element being built (or as the element) and returns where it is.
  Json* Place(Json&& value) {
    // The stack holds pointers into element_. They stay valid because values are added only to the
    // innermost open container: when its array grows, only finished children move, and none of
    // those is on the stack.
    if (stack_.empty()) {
      element_ = std::move(value);
      return &element_;
    }
    Json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // A key that occurs twice in one object keeps its later value.
    Json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Value(Json&& value) {
    if (!inArray_) return NotArray();
    Place(std::move(value));
    // An empty stack after placing means that the scalar was itself an element. In [1,{"A":2}] the
    // 1 is handed over as row 0, while the 2 waits for its object to close as row 1.
    if (stack_.empty()) Emit();
    return true;
  }
  bool Open(Json&& container) {
    if (!inArray_) return NotArray();
    // The container is placed in its parent first and filled there, so closing it needs no further
    // copy.
    stack_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    if (stack_.empty()) Emit();
    return true;
  }
  void Emit() {
    // The index counts each element, of whatever kind, from 0, so it matches the position in the
    // text. Resetting the element afterwards means that just one row is held at a time.
    row_(element_, index_++);
    element_ = Json();
  }
  bool NotArray() {
    // Stopping this way does not go through parse_error, so the flag is what lets ForEachRow tell
    // valid JSON of the wrong shape from broken JSON.
    notArray = true;
    return false;
  }

  const RowFn& row_;
  bool inArray_ = false;
  std::vector<Json*> stack_;
  Json element_;
  std::string key_;
  std::size_t index_ = 0;
};

}  // namespace

// Rows are handed over while the text is still being read, so a false return can come after some
// rows were delivered: [{"A":1}, x calls `row` once and then fails. A caller must discard what it
// collected on failure. An empty array succeeds without a call, and `error` is written only on
// failure.
bool ForEachRow(std::string_view json, std::string_view table, std::string& error,
                const std::function<void(const reflect::Json&, std::size_t)>& row) {
  RowSax sax(row);
  bool ok = reflect::Json::sax_parse(json.begin(), json.end(), &sax);
  if (ok) return true;
  error =
      std::string(table) + (sax.notArray ? ": the text is not a JSON array" : ": the text is not JSON: " + sax.error);
  return false;
}

void LogSkippedRow(std::string_view table, std::size_t index, std::string_view why) {
  pf::debuglog::Write(pf::LogLevel::Warning,
                      std::string(table) + ": row " + std::to_string(index) + " skipped: " + std::string(why));
}

}  // namespace detail

namespace {

using balanceScheduleData = TableRecordTypes::balanceScheduleData;
using CashShopData = TableRecordTypes::CashShopData;
using COMBINE_METADATA = TableRecordTypes::COMBINE_METADATA;
using CreatureClass = TableRecordTypes::CreatureClass;
using MonsterRewardClass = TableRecordTypes::MonsterRewardClass;
using MonthlyNPCData = TableRecordTypes::MonthlyNPCData;
using RelicClass = TableRecordTypes::RelicClass;
using TalkData = TableRecordTypes::TalkData;
using TravelIll = TableRecordTypes::TravelIll;

// An unknown id, or no lookup at all, gives an empty text and not the id itself.
std::string Resolve(const TextLookup& lookup, const std::string& id) {
  if (!lookup) return {};
  return lookup(id).value_or("");
}

// ---- readers of the parser tables ------------------------------------------------------------
// The parser tables keep the key order of their objects (statistics, class counters), so they
// are read as ordered JSON. A value of the wrong kind reads as if the key were missing.

using OJson = nlohmann::ordered_json;

// Null stands for both a missing key and a parent that is no object, so callers can pass on an
// unchecked value. The pointer leads into `object` and is good only as long as that lives
// unchanged.
const OJson* Member(const OJson& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Anything that does not fit an int becomes 0 and is not clamped: 3000000000 gives 0, and so do
// 3.0 and "12".
int GetInt(const OJson& object, std::string_view key) {
  const OJson* value = Member(object, key);
  if (!value || !value->is_number_integer()) return 0;
  // The library stores non-negative literals as unsigned, and is_number_integer accepts both
  // kinds. Testing unsigned values on their own keeps one above the int64 range from turning
  // negative before the range check.
  if (value->is_number_unsigned()) {
    auto u = value->get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(u);
  }
  auto v = value->get<std::int64_t>();
  return v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max() ? 0 : static_cast<int>(v);
}

bool GetBool(const OJson& object, std::string_view key) {
  const OJson* value = Member(object, key);
  // Only a JSON true counts; 1 and "true" read as false.
  return value && value->is_boolean() && value->get<bool>();
}

// Keeps a missing text apart from an empty one, a difference that GetText drops.
std::optional<std::string> GetString(const OJson& object, std::string_view key) {
  const OJson* value = Member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::string GetText(const OJson& object, std::string_view key) { return GetString(object, key).value_or(""); }

const OJson& GetArray(const OJson& object, std::string_view key) {
  // A static empty array lets the function return a reference in every case, so callers can loop
  // over the result without a check. Otherwise the reference leads into `object`, which must
  // outlive the loop.
  static const OJson empty = OJson::array();
  const OJson* value = Member(object, key);
  return value && value->is_array() ? *value : empty;
}

std::optional<OJson> ParseOrderedArray(std::string_view json, std::string_view table, std::string& error) {
  // The last argument turns exceptions off, so broken text comes back as a discarded value. Unlike
  // ForEachRow, this reads the whole text before any row is built, so a failure leaves no partial
  // result.
  auto parsed = OJson::parse(json.begin(), json.end(), nullptr, false);
  if (parsed.is_discarded()) {
    error = std::string(table) + ": the text is not JSON";
    return std::nullopt;
  }
  if (!parsed.is_array()) {
    error = std::string(table) + ": the text is not a JSON array";
    return std::nullopt;
  }
  return parsed;
}

// One entry per key of an object keyed by statistic name, in the object's order.
template <class T>
void ReadStatEntries(const OJson* object, std::vector<T>& out) {
  // Null is accepted so that the result of Member can be passed straight in. An entry whose value
  // is no object is kept with zeros: {"A":{"MIN_VALUE":1,"MAX_VALUE":3},"B":5} gives A with 1 and
  // 3, and B with 0 and 0.
  if (!object || !object->is_object()) return;
  for (auto it = object->begin(); it != object->end(); ++it) {
    T entry;
    entry.STAT_NAME = it.key();
    entry.MIN_VALUE = GetInt(it.value(), "MIN_VALUE");
    entry.MAX_VALUE = GetInt(it.value(), "MAX_VALUE");
    out.push_back(std::move(entry));
  }
}

// Overload resolution prefers this version for a vector of shared pointers, being the more
// specialised one. The inner call passes a vector of plain T and so reaches the version above, not
// this one again.
template <class T>
void ReadStatEntries(const OJson* object, std::vector<std::shared_ptr<T>>& out) {
  std::vector<T> values;
  ReadStatEntries(object, values);
  for (auto& value : values) out.push_back(std::make_shared<T>(std::move(value)));
}

// Builds one record per object row of the array with `build`; other rows are skipped.
template <class T, class Build>
Rows<T> BuildRowsOf(const OJson& array, std::string_view table, Build&& build) {
  // A skipped row leaves no gap, so a record's place in the result can differ from its place in
  // the text. `build` gets the text's index, which is the one to use in messages.
  Rows<T> rows;
  rows.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    const OJson& row = array[i];
    if (!row.is_object()) {
      detail::LogSkippedRow(table, i, "not an object");
      continue;
    }
    auto record = std::make_shared<T>();
    build(row, *record, i);
    rows.push_back(std::move(record));
  }
  return rows;
}

// The text's rows built by `fromRows`, or why the text is no table.
template <class T, class FromRows>
ParseResult<T> FromText(std::string_view json, std::string_view table, FromRows&& fromRows) {
  // T is the complete result, such as Rows<TalkData>, and not the type of one row. Only the text
  // as a whole can fail here; `fromRows` has no way to report an error.
  std::string error;
  auto array = ParseOrderedArray(json, table, error);
  if (!array) return ParseResult<T>::Fail(std::move(error));
  return {fromRows(*array), {}};
}

void LogWarning(std::string message) { pf::debuglog::Write(pf::LogLevel::Warning, message); }

}  // namespace

// ---- rows mapped by field name ---------------------------------------------------------------

ParseResult<Rows<BuffItemClass>> ParseBuffData(std::string_view json) {
  return ParseRecordRows<BuffItemClass>(json, "BUFF_DATA");
}

ParseResult<Rows<MonsterRewardClass>> ParseCreatureData(std::string_view json, const TextLookup& lookup) {
  // NameID arrives as a text id and leaves as the text itself. It must therefore be resolved just
  // once, and it keeps the language that the lookup had during the load.
  auto result = ParseRecordRows<MonsterRewardClass>(json, "CREATRE_DATA");
  if (result.ok())
    for (auto& row : *result) row->NameID = Resolve(lookup, row->NameID);
  return result;
}

ParseResult<Rows<TableRecordTypes::EndingIll>> ParseEndingIll(std::string_view json, const TextLookup& lookup) {
  // EndingName changes from id to text in the same way as NameID in ParseCreatureData.
  auto result = ParseRecordRows<TableRecordTypes::EndingIll>(json, "ENDING_ILL");
  if (result.ok())
    for (auto& row : *result) row->EndingName = Resolve(lookup, row->EndingName);
  return result;
}

ParseResult<Rows<EventClass>> ParseEventData(std::string_view json) {
  auto result = ParseRecordRows<EventClass>(json, "EVENT_DATA");
  // The lowest priority value comes first, and equal ones keep their order in the file: priorities
  // 2, 1, 2 become 1, then the two 2s as they stood.
  if (result.ok())
    std::stable_sort(result->begin(), result->end(),
                     [](const auto& a, const auto& b) { return a->EventPriority < b->EventPriority; });
  return result;
}

ParseResult<Rows<EndingRecordTypes::MarriageEndingClass>> ParseMarriageEndingData(std::string_view json) {
  return ParseRecordRows<EndingRecordTypes::MarriageEndingClass>(json, "MARRIAGE_ENDING_DATA");
}

ParseResult<Rows<TableRecordTypes::VornalData>> ParseVornalData(std::string_view json) {
  return ParseRecordRows<TableRecordTypes::VornalData>(json, "VORNAL_DATA");
}

ParseResult<Rows<TableRecordTypes::NPCClass>> ParseNpcData(std::string_view json) {
  return ParseRecordRows<TableRecordTypes::NPCClass>(json, "NPC_DATA");
}

ParseResult<Rows<TableRecordTypes::PeddlingData>> ParsePeddingData(std::string_view json) {
  return ParseRecordRows<TableRecordTypes::PeddlingData>(json, "PEDDING_DATA");
}

// Only packages 1 to 5 have a fixed regular price. For any other id ParseReplicData leaves the
// original count, cash and point of the row as they were read.
std::optional<RegularPrice> RelicRegularPrice(int packageId) {
  switch (packageId) {
    case 1:
      return RegularPrice{1, 1500, 1500};
    case 2:
      return RegularPrice{5, 7000, 7000};
    case 3:
      return RegularPrice{10, 13000, 13000};
    case 4:
      return RegularPrice{1, 16500, 99999};
    case 5:
      return RegularPrice{1, 3500, 99999};
    default:
      return std::nullopt;
  }
}

std::optional<std::string> FormatWithValue(std::string_view text, int value) {
  // The value is the single argument, so only index 0 has something behind it. An empty result
  // tells the caller that the text could not be formatted.
  const CompositeFormat::Arg args[] = {value};
  return CompositeFormat::TryFormat(text, args);
}

ParseResult<Rows<RelicClass>> ParseReplicData(std::string_view json, const TextLookup& lookup) {
  auto result = ParseRecordRows<RelicClass>(json, "REPLIC_DATA");
  if (!result.ok()) return result;
  for (auto& row : *result) {
    // The fixed figures overwrite whatever the row itself gave for these three fields.
    if (auto price = RelicRegularPrice(row->PackageID)) {
      row->OriginalCount = price->count;
      row->OriginalCash = price->cash;
      row->OriginalPoint = price->point;
    }
    row->LocalizingId = Resolve(lookup, row->LocalizingId);
    // A description that is missing or cannot take the count leaves the chest without one.
    auto description = lookup ? lookup(row->LocalizingContext) : std::nullopt;
    // The description takes the row's own Count, not the OriginalCount set above.
    auto formatted = description ? FormatWithValue(*description, row->Count) : std::nullopt;
    if (!formatted)
      LogWarning("REPLIC_DATA: chest " + std::to_string(row->PackageID) + " has no usable description \"" +
                 row->LocalizingContext + "\"");
    // This must come last: until here the field holds the text id, which both the lookup and the
    // warning need.
    row->LocalizingContext = formatted.value_or("");
  }
  return result;
}

ParseResult<Rows<TableRecordTypes::ShopData>> ParseShopData(std::string_view json) {
  return ParseRecordRows<TableRecordTypes::ShopData>(json, "SHOP_DATA");
}

ParseResult<Rows<ServerSpecialItemUpgrade>> ParseSpecialItemUpgradeData(std::string_view json) {
  return ParseRecordRows<ServerSpecialItemUpgrade>(json, "SPECIAL_ITEM_UPGRADE_DATA");
}

ParseResult<Rows<EndingRecordTypes::SkeletonAndTextIdClass>> ParseSkeletonTextId(std::string_view json) {
  return ParseRecordRows<EndingRecordTypes::SkeletonAndTextIdClass>(json, "SPINE_TEXT_ID");
}

ParseResult<Rows<EndingRecordTypes::TotalResultEndingClass>> ParseTotalResultEnding(std::string_view json) {
  return ParseRecordRows<EndingRecordTypes::TotalResultEndingClass>(json, "TOTAL_RESULT_ENDING");
}

ParseResult<Rows<EndingRecordTypes::EndingClass>> ParseWorkEndingData(std::string_view json) {
  return ParseRecordRows<EndingRecordTypes::EndingClass>(json, "WORK_ENDING_DATA");
}

ParseResult<Rows<CashShopData>> ParseCashShop(std::string_view json, const TextLookup& lookup) {
  auto result = ParseRecordRows<CashShopData>(json, "CASH_SHOP");
  if (!result.ok()) return result;
  for (auto& row : *result) {
    // An unknown id leaves Name and Explanation empty but present, whereas EventText below becomes
    // absent. A row without an EventText is not looked up and stays without one.
    row->Name = Resolve(lookup, row->Name);
    row->Explanation = Resolve(lookup, row->Explanation);
    if (row->EventText) row->EventText = lookup ? lookup(*row->EventText) : std::nullopt;
  }
  return result;
}

// ---- the item catalogue and its attachments --------------------------------------------------

namespace {

// Each object of the array mapped onto a new T, as ParseRecordRows maps the rows of a text.
template <reflect::Record T>
Rows<T> RecordRowsOf(const TableRows& array, std::string_view table) {
  // Each element is converted to the JSON type that FromJson takes and mapped onto a fresh record,
  // so a row that fails halfway leaves nothing in the result.
  Rows<T> rows;
  for (std::size_t i = 0; i < array.size(); ++i) {
    auto row = std::make_shared<T>();
    std::string why;
    if (!reflect::FromJson(reflect::Json(array[i]), *row, why)) {
      detail::LogSkippedRow(table, i, why);
      continue;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

ItemCatalogue CatalogueOf(Rows<ServerBaseItemClass>&& rows) {
  ItemCatalogue catalogue;
  catalogue.ordered.reserve(rows.size());
  for (auto& row : rows) {
    // The id is copied first because the row is moved away in the Add call, while the warning
    // still needs the number.
    int id = row->Id;
    // Add refuses an id that is already there, so the first row of an item wins.
    if (!catalogue.Add(id, std::move(row)))
      LogWarning("BASE_ITEM_DATA: second row of item " + std::to_string(id) + " skipped");
  }
  return catalogue;
}

// Rows without a catalogue item are dropped before duplicates are looked for, so each row kept has
// an item that AttachSpecialItems can find in the same catalogue. As in the catalogue, the first
// row of an id wins.
SpecialItems SpecialsOf(Rows<ServerSpecialItem>&& rows, const ItemCatalogue& catalogue) {
  SpecialItems specials;
  for (auto& row : rows) {
    int id = row->Id;
    if (!catalogue.Contains(id)) {
      LogWarning("SPECIAL_ITEM_DATA: item " + std::to_string(id) + " is not in the catalogue; row skipped");
      continue;
    }
    if (!specials.Add(id, std::move(row)))
      LogWarning("SPECIAL_ITEM_DATA: second row of item " + std::to_string(id) + " skipped");
  }
  return specials;
}

}  // namespace

ParseResult<ItemCatalogue> ParseBaseItemData(std::string_view json) {
  auto rows = ParseRecordRows<ServerBaseItemClass>(json, "BASE_ITEM_DATA");
  if (!rows.ok()) return ParseResult<ItemCatalogue>::Fail(std::move(rows.error));
  return {CatalogueOf(std::move(*rows)), {}};
}

// For rows that are already parsed. It meets the text version in CatalogueOf, so duplicates are
// treated alike, but it has no error to return: rows that cannot be mapped are logged and left
// out.
ItemCatalogue BuildBaseItemData(const TableRows& rows) {
  return CatalogueOf(RecordRowsOf<ServerBaseItemClass>(rows, "BASE_ITEM_DATA"));
}

ParseResult<Rows<ServerBasicItem>> ParseBasicItemData(std::string_view json, const ItemCatalogue& catalogue) {
  auto result = ParseRecordRows<ServerBasicItem>(json, "BASIC_ITEM_DATA");
  if (!result.ok()) return result;
  // Rows of unknown items are removed, but duplicates are not: two rows with one Id both stay in
  // the result. The warning can sit in the predicate because it runs exactly once per row.
  std::erase_if(*result, [&](const auto& row) {
    if (catalogue.Contains(row->Id)) return false;
    LogWarning("BASIC_ITEM_DATA: item " + std::to_string(row->Id) + " is not in the catalogue; row skipped");
    return true;
  });
  return result;
}

// The catalogue is const, yet its items are changed, since const covers the container and not the
// records it points to. When two rows share an Id, the later one ends up on the item.
void AttachBasicItems(const Rows<ServerBasicItem>& rows, const ItemCatalogue& catalogue) {
  for (const auto& row : rows)
    if (auto item = catalogue.Find(row->Id)) item->serverBasicItem = row;
}

// The catalogue is only consulted here to filter rows. Its items get their link when
// AttachSpecialItems is called with the result.
ParseResult<SpecialItems> ParseSpecialItemData(std::string_view json, const ItemCatalogue& catalogue) {
  auto rows = ParseRecordRows<ServerSpecialItem>(json, "SPECIAL_ITEM_DATA");
  if (!rows.ok()) return ParseResult<SpecialItems>::Fail(std::move(rows.error));
  return {SpecialsOf(std::move(*rows), catalogue), {}};
}

SpecialItems BuildSpecialItemData(const TableRows& rows, const ItemCatalogue& catalogue) {
  return SpecialsOf(RecordRowsOf<ServerSpecialItem>(rows, "SPECIAL_ITEM_DATA"), catalogue);
}

// The item points to the same record that `specials` holds, so a change made through one is seen
// through the other.
void AttachSpecialItems(const SpecialItems& specials, const ItemCatalogue& catalogue) {
  for (const auto& special : specials.ordered)
    if (auto item = catalogue.Find(special->Id)) item->serverSpecialItem = special;
}

// ---- tables built by a parser ----------------------------------------------------------------

ParseResult<Rows<CreatureClass>> ParseCreatureIndun(std::string_view json) {
  return FromText<Rows<CreatureClass>>(json, "CREATURE_INDUN",
                                       [](const OJson& rows) { return BuildCreatureIndun(rows); });
}

Rows<CreatureClass> BuildCreatureIndun(const TableRows& rows) {
  // The nested data is flattened into one record per creature and zone: a creature listed in three
  // zones gives three records with the same CreatureID. A creature without a zone list gives none.
  Rows<CreatureClass> creatures;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OJson& row = rows[i];
    if (!row.is_object()) {
      detail::LogSkippedRow("CREATURE_INDUN", i, "not an object");
      continue;
    }
    const int creatureId = GetInt(row, "CreatureID");
    for (const auto& zone : GetArray(row, "IndernCreatureClass")) {
      if (!zone.is_object()) {
        detail::LogSkippedRow("CREATURE_INDUN", i, "a zone entry is not an object");
        continue;
      }
      auto creature = std::make_shared<CreatureClass>();
      creature->CreatureID = creatureId;
      creature->zoneName = GetText(zone, "zoneName");
      creature->_isShowing = GetBool(zone, "_isShowing");
      creature->Probability = GetInt(zone, "Probability");
      creatures.push_back(std::move(creature));
    }
  }
  // Ranges need the finished list, because a zone's total is made up of entries from different
  // creatures.
  AssignEncounterRanges(creatures);
  return creatures;
}

void AssignEncounterRanges(Rows<CreatureClass>& creatures) {
  // Zones are expected to be named "1", "2" and so on without gaps, as the number of distinct
  // names sets the end of the loop. With the names "1", "2" and "5" the loop visits 1, 2 and 3, so
  // zone 5 gets no ranges. Names of hidden creatures count too.
  std::set<std::string> zoneNames;
  for (const auto& creature : creatures) zoneNames.insert(creature->zoneName);
  const int zoneCount = static_cast<int>(zoneNames.size());
  for (int zone = 1; zone <= zoneCount; ++zone) {
    const std::string zoneName = std::to_string(zone);
    Rows<CreatureClass> kept;
    // Creatures that are hidden or have no probability take no part in the total and get no range,
    // but they stay in `creatures`.
    for (const auto& creature : creatures)
      if (creature->zoneName == zoneName && creature->_isShowing && creature->Probability != 0)
        kept.push_back(creature);
    // Ordering by id makes the ranges independent of the order in the file.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a->CreatureID < b->CreatureID; });
    // The sum is 64-bit so that large values from the data cannot overflow it before the check.
    std::int64_t sum = 0;
    for (const auto& creature : kept) sum += creature->Probability;
    if (sum != 100) {
      if (!kept.empty())
        LogWarning("CREATURE_INDUN: zone " + zoneName + " adds up to " + std::to_string(sum) +
                   ", not 100; no encounters");
      // An empty zone is passed over silently, and only one with a wrong total is logged. Either
      // way its creatures keep the start and end they had.
      continue;
    }
    // The ranges are inclusive and join without gaps. Probabilities 30, 50 and 20 give 1 to 30, 31
    // to 80 and 81 to 100; the checked total makes the last one end at 100.
    int next = 1;
    for (const auto& creature : kept) {
      creature->StartProbability = next;
      next += creature->Probability;
      creature->EndProbability = next - 1;
    }
  }
}

ParseResult<Rows<balanceScheduleData>> ParseScheduleData(std::string_view json, const TextLookup& lookup) {
  return FromText<Rows<balanceScheduleData>>(json, "SCHEDULE_DATA",
                                             [&](const OJson& rows) { return BuildScheduleData(rows, lookup); });
}

Rows<balanceScheduleData> BuildScheduleData(const TableRows& rows, const TextLookup& lookup) {
  return BuildRowsOf<balanceScheduleData>(
      rows, "SCHEDULE_DATA", [&](const OJson& row, balanceScheduleData& s, std::size_t index) {
        // These texts are copied as they stand; only the level names further down go through the
        // lookup.
        s.ScheduleType = GetText(row, "ScheduleType");
        s.ScheduleAge = GetInt(row, "ScheduleAge");
        s.ScheduleEnglishName = GetText(row, "ScheduleEnglishName");
        s.ScheduleName = GetText(row, "ScheduleName");
        s.NpcName = GetText(row, "NpcName");
        s.NpcImg = GetText(row, "NpcImg");
        s.IconImg = GetText(row, "IconImg");
        s.BGImg = GetText(row, "BGImg");
        // Some keys differ from their fields: AniSuccess and AniFail here, and ScheduleData, which
        // fills ScheduleSkeletonData, below. Renaming a field must not change the key.
        s.ScheduleSuccessAnimationName = GetText(row, "AniSuccess");
        s.ScheduleFailAnimationName = GetText(row, "AniFail");
        s.StartContext = GetText(row, "StartContext");
        s.SuccessContext = GetText(row, "SuccessContext");
        s.FailContext = GetText(row, "FailContext");
        s.SuccessAfterContext = GetText(row, "SuccessAfterContext");
        s.FailAfterContext = GetText(row, "FailAfterContext");
        s.NotGoldContext = GetText(row, "NotGoldContext");
        s.ScheduleSkeletonData = GetText(row, "ScheduleData");
        s.MixResult = GetInt(row, "MixResult");
        s.MixItemid = GetInt(row, "MixItemid");
        s.MixItemCount = GetInt(row, "MixItemCount");
        s.MixPercentage = GetInt(row, "MixPercentage");
        // A schedule whose level array is missing is still kept, with no levels.
        for (const auto& element : GetArray(row, "ScheduleManageData")) {
          if (!element.is_object()) {
            detail::LogSkippedRow("SCHEDULE_DATA", index, "a level is not an object");
            continue;
          }
          auto level = std::make_shared<TableRecordTypes::ScheduleManageData>();
          level->DATA_LEVEL = Resolve(lookup, GetText(element, "DATA_LEVEL"));
          level->REQUIRE_COUNT = GetInt(element, "REQUIRE_COUNT");
          level->LEARNING_MONEY = GetInt(element, "LEARNING_MONEY");
          const OJson* stats = Member(element, "SchedulePlayerStat");
          // A level without its statistics object is kept, with no statistic change.
          if (!stats || !stats->is_object())
            LogWarning("SCHEDULE_DATA: a level of \"" + s.ScheduleEnglishName + "\" has no SchedulePlayerStat object");
          ReadStatEntries(stats, level->SchedulePlayerStat);
          // Each key of this object is data, a class name, so the object is walked in its own
          // order and not read by fixed keys.
          if (const OJson* classes = Member(element, "PlayerClassNum"); classes && classes->is_object()) {
            for (auto it = classes->begin(); it != classes->end(); ++it) {
              auto entry = std::make_shared<TableRecordTypes::ScheduleClassData>();
              entry->Class_NAME = it.key();
              // Values go through ConvertToInt, so GetInt's rule that other kinds read as 0 does
              // not govern this field.
              entry->Num = ExtensionMethods::ConvertToInt(it.value());
              level->scheduleClasse.push_back(std::move(entry));
            }
          }
          s.ScheduleManageData.push_back(std::move(level));
        }
      });
}

ParseResult<Rows<MonthlyNPCData>> ParseSocialData(std::string_view json) {
  return FromText<Rows<MonthlyNPCData>>(json, "SOCIAL_DATA", [](const OJson& rows) { return BuildSocialData(rows); });
}

Rows<MonthlyNPCData> BuildSocialData(const TableRows& rows) {
  return BuildRowsOf<MonthlyNPCData>(rows, "SOCIAL_DATA",
                                     [](const OJson& row, MonthlyNPCData& visit, std::size_t index) {
                                       visit.Year = GetInt(row, "Year");
                                       visit.Month = GetInt(row, "Month");
                                       // `index` is the row's position, so a message about a bad
                                       // NPC names the visit it belongs to and not the NPC's own
                                       // place.
                                       for (const auto& element : GetArray(row, "NpcData")) {
                                         if (!element.is_object()) {
                                           detail::LogSkippedRow("SOCIAL_DATA", index, "an NPC is not an object");
                                           continue;
                                         }
                                         auto npc = std::make_shared<TableRecordTypes::NPCData>();
                                         npc->NPCName = GetText(element, "NPCName");
                                         npc->NPCIMG = GetText(element, "NPCIMG");
                                         npc->PlayNPC = GetText(element, "Npc");
                                         for (const auto& line : GetArray(element, "conversations")) {
                                           auto conversation = std::make_shared<TableRecordTypes::Conversation>();
                                           // Read as optionals so that a missing part differs from
                                           // the text "null". A line with only a BeforeContext is
                                           // kept with two empty parts, but one part that says
                                           // "null" drops the whole line.
                                           auto before = GetString(line, "BeforeContext");
                                           auto middle = GetString(line, "MiddleContext");
                                           auto after = GetString(line, "AfterContext");
                                           // The data marks a line that is not there with the text "null".
                                           if (before == "null" || middle == "null" || after == "null") continue;
                                           conversation->BeforeContext = before.value_or("");
                                           conversation->MiddleContext = middle.value_or("");
                                           conversation->AfterContext = after.value_or("");
                                           npc->conversations.push_back(std::move(conversation));
                                         }
                                         // A missing statistics object adds no entries, and the
                                         // NPC is kept without a warning.
                                         ReadStatEntries(Member(element, "playerStatClass"), npc->SocialStat);
                                         visit.NpcData.push_back(std::move(npc));
                                       }
                                     });
}

ParseResult<Rows<TalkData>> ParseTalkData(std::string_view json) {
  return FromText<Rows<TalkData>>(json, "TALK_DATA", [](const OJson& rows) { return BuildTalkData(rows); });
}

Rows<TalkData> BuildTalkData(const TableRows& rows) {
  return BuildRowsOf<TalkData>(rows, "TALK_DATA", [](const OJson& row, TalkData& talk, std::size_t) {
    talk.Choice = GetText(row, "Choice");
    // Unlike the conversation lines in BuildSocialData, the text "null" is not filtered here and
    // is stored as it is.
    talk.BeforeContext = GetText(row, "BeforeContext");
    talk.MiddleContext = GetText(row, "MiddleContext");
    talk.AfterContext = GetText(row, "AfterContext");
    ReadStatEntries(Member(row, "playerStatClass"), talk.statDatas);
  });
}

ParseResult<Rows<TravelIll>> ParseTravelData(std::string_view json, const TextLookup& lookup) {
  return FromText<Rows<TravelIll>>(json, "TRAVELL_DATA",
                                   [&](const OJson& rows) { return BuildTravelData(rows, lookup); });
}

Rows<TravelIll> BuildTravelData(const TableRows& rows, const TextLookup& lookup) {
  return BuildRowsOf<TravelIll>(rows, "TRAVELL_DATA", [&](const OJson& row, TravelIll& travel, std::size_t) {
    // Name is filled from the key EndingName and is the only field looked up. Num is read as text,
    // so a bare JSON number there would give an empty string.
    travel.Name = Resolve(lookup, GetText(row, "EndingName"));
    travel.Num = GetText(row, "Num");
    travel.BG = GetText(row, "BG");
    travel.B_Img = GetText(row, "B_Img");
    travel.C_Img = GetText(row, "C_Img");
  });
}

ParseResult<Rows<COMBINE_METADATA>> ParseCombineData(std::string_view json) {
  return FromText<Rows<COMBINE_METADATA>>(json, "COMBINE_DATA",
                                          [](const OJson& rows) { return BuildCombineData(rows); });
}

Rows<COMBINE_METADATA> BuildCombineData(const TableRows& rows) {
  return BuildRowsOf<COMBINE_METADATA>(
      rows, "COMBINE_DATA", [](const OJson& row, COMBINE_METADATA& recipe, std::size_t) {
        recipe.LABORATORY_PRIMARY_ID = GetText(row, "LABORATORY_PRIMARY_ID");
        recipe.POSSIBLE_MAKING_STATUS = GetBool(row, "POSSIBLE_MAKING_STATUS");
        recipe.COMBINE_GOLD = GetInt(row, "COMBINE_GOLD");
        recipe.RESULT_ITEM_ID = GetInt(row, "RESULT_ITEM_ID");
        recipe.RESULT_ITEM_COUNT = GetInt(row, "RESULT_ITEM_COUNT");
        recipe.SUCCESS_PERCENT = GetInt(row, "SUCCESS_PERCENT");
        // Items are not checked for being objects: one of another kind is still added, with id 0
        // and count 0. A missing list leaves the recipe without required items.
        for (const auto& item : GetArray(row, "RequireItems"))
          recipe.ItemClasses.push_back({GetInt(item, "itemId"), GetInt(item, "itemCount")});
      });
}

}  // namespace gamedata
