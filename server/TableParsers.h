#pragma once
// Maps the deciphered text of each game-data table into its records. Every function is pure:
// it reads the JSON text and what it is handed, touches no game state and can run on the
// loader's worker thread. A text that is not a JSON array is an error for the caller, which then
// keeps every table as it was; a row that cannot be mapped is skipped and logged.
//
// Order of use (see server/TableKeys.h): the text table first, so that `lookup` sees the merged
// texts; the item catalogue before its basic and special rows.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/EndingRecords.h"
#include "core/records/SharedRecords.h"
#include "core/records/TableRecords.h"
#include "server/TableKeys.h"

namespace gamedata {

// The text of a text id in the current language, or none (the game's text lookup).
using TextLookup = std::function<std::optional<std::string>(const std::string&)>;

template <class T>
using Rows = std::vector<std::shared_ptr<T>>;

using ItemCatalogue = IdTable<ServerBaseItemClass>;
using SpecialItems = IdTable<ServerSpecialItem>;

// A table's rows already read as JSON values: its array, objects in key order.
using TableRows = nlohmann::ordered_json;

// A table's records, or why the table could not be read at all.
template <class T>
struct ParseResult {
  std::optional<T> value;
  std::string error;

  bool ok() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }

  static ParseResult Fail(std::string message) {
    ParseResult result;
    result.error = std::move(message);
    return result;
  }
};

// ---- rows mapped by field name ---------------------------------------------------------------

namespace detail {
// Calls `row` with each element of the table's JSON array, in order, as soon as the element is
// read, so only one row's JSON is held at a time. False, with `error` set, when the text is not
// JSON or not an array (rows already handed over must then be dropped).
bool ForEachRow(std::string_view json, std::string_view table, std::string& error,
                const std::function<void(const reflect::Json& row, std::size_t index)>& row);
void LogSkippedRow(std::string_view table, std::size_t index, std::string_view why);
}  // namespace detail

// Each element of the array mapped onto a new T; rows keep the file's order.
template <reflect::Record T>
ParseResult<Rows<T>> ParseRecordRows(std::string_view json, std::string_view table) {
  Rows<T> rows;
  std::string error;
  bool ok = detail::ForEachRow(json, table, error, [&](const reflect::Json& element, std::size_t index) {
    auto row = std::make_shared<T>();
    std::string why;
    if (!reflect::FromJson(element, *row, why)) {
      detail::LogSkippedRow(table, index, why);
      return;
    }
    rows.push_back(std::move(row));
  });
  if (!ok) return ParseResult<Rows<T>>::Fail(std::move(error));
  return {std::move(rows), {}};
}

ParseResult<Rows<BuffItemClass>> ParseBuffData(std::string_view json);
// NameID becomes its text.
ParseResult<Rows<TableRecordTypes::MonsterRewardClass>> ParseCreatureData(std::string_view json,
                                                                          const TextLookup& lookup);
// EndingName becomes its text.
ParseResult<Rows<TableRecordTypes::EndingIll>> ParseEndingIll(std::string_view json, const TextLookup& lookup);
// Ordered by EventPriority, ascending; equal priorities keep the file's order.
ParseResult<Rows<EventClass>> ParseEventData(std::string_view json);
ParseResult<Rows<EndingRecordTypes::MarriageEndingClass>> ParseMarriageEndingData(std::string_view json);
ParseResult<Rows<TableRecordTypes::VornalData>> ParseVornalData(std::string_view json);
ParseResult<Rows<TableRecordTypes::NPCClass>> ParseNpcData(std::string_view json);
ParseResult<Rows<TableRecordTypes::PeddlingData>> ParsePeddingData(std::string_view json);
// Regular prices for the chests 1 to 5; name and description (with Count in "{0}") resolved.
ParseResult<Rows<TableRecordTypes::RelicClass>> ParseReplicData(std::string_view json, const TextLookup& lookup);
ParseResult<Rows<TableRecordTypes::ShopData>> ParseShopData(std::string_view json);
ParseResult<Rows<ServerSpecialItemUpgrade>> ParseSpecialItemUpgradeData(std::string_view json);
ParseResult<Rows<EndingRecordTypes::SkeletonAndTextIdClass>> ParseSkeletonTextId(std::string_view json);
ParseResult<Rows<EndingRecordTypes::TotalResultEndingClass>> ParseTotalResultEnding(std::string_view json);
ParseResult<Rows<EndingRecordTypes::EndingClass>> ParseWorkEndingData(std::string_view json);
// Name and Explanation resolved; EventText resolved when present.
ParseResult<Rows<TableRecordTypes::CashShopData>> ParseCashShop(std::string_view json, const TextLookup& lookup);

// The chest's regular count and prices: {count, cash, point} for 1 to 5, else none.
struct RegularPrice {
  int count = 0;
  int cash = 0;
  int point = 0;
};
std::optional<RegularPrice> RelicRegularPrice(int packageId);

// `text` composite-formatted with `value` as {0} ("{0}", "{0:N0}", "{{" and "}}" for braces);
// none when the text holds another placeholder, a lone brace or a format a number cannot take.
std::optional<std::string> FormatWithValue(std::string_view text, int value);

// ---- the item catalogue and its attachments --------------------------------------------------

// The catalogue by Id, in table order. A second row with a taken Id is skipped.
ParseResult<ItemCatalogue> ParseBaseItemData(std::string_view json);

// The basic rows whose Id is in the catalogue, in file order (others are skipped).
ParseResult<Rows<ServerBasicItem>> ParseBasicItemData(std::string_view json, const ItemCatalogue& catalogue);
// Each row becomes the serverBasicItem of its item; a later row of the same Id wins.
void AttachBasicItems(const Rows<ServerBasicItem>& rows, const ItemCatalogue& catalogue);

// The special items by Id, only those whose Id is in the catalogue; a taken Id is skipped.
ParseResult<SpecialItems> ParseSpecialItemData(std::string_view json, const ItemCatalogue& catalogue);
// Each special item becomes the serverSpecialItem of the catalogue item with that Id.
void AttachSpecialItems(const SpecialItems& specials, const ItemCatalogue& catalogue);

// ---- tables built by a parser ----------------------------------------------------------------

// One creature per zone entry of every row, with the zones' encounter ranges.
ParseResult<Rows<TableRecordTypes::CreatureClass>> ParseCreatureIndun(std::string_view json);
// Zones "1" to "n" (n distinct zone names): the shown entries of non-zero probability, by
// CreatureID (stable), get consecutive ranges over 1 to 100 when they add up to exactly 100.
void AssignEncounterRanges(Rows<TableRecordTypes::CreatureClass>& creatures);

// DATA_LEVEL resolved; the contexts stay text ids.
ParseResult<Rows<TableRecordTypes::balanceScheduleData>> ParseScheduleData(std::string_view json,
                                                                           const TextLookup& lookup);
ParseResult<Rows<TableRecordTypes::MonthlyNPCData>> ParseSocialData(std::string_view json);
ParseResult<Rows<TableRecordTypes::TalkData>> ParseTalkData(std::string_view json);
// Name is the text of the row's "EndingName".
ParseResult<Rows<TableRecordTypes::TravelIll>> ParseTravelData(std::string_view json, const TextLookup& lookup);
ParseResult<Rows<TableRecordTypes::COMBINE_METADATA>> ParseCombineData(std::string_view json);

// ---- the parser tables from their rows ------------------------------------------------------
// The same records from rows already read (the server client's parser operations): the array
// must be an array; a row that does not fit is skipped and logged, as in the text forms.

ItemCatalogue BuildBaseItemData(const TableRows& rows);
SpecialItems BuildSpecialItemData(const TableRows& rows, const ItemCatalogue& catalogue);
Rows<TableRecordTypes::CreatureClass> BuildCreatureIndun(const TableRows& rows);
Rows<TableRecordTypes::balanceScheduleData> BuildScheduleData(const TableRows& rows, const TextLookup& lookup);
Rows<TableRecordTypes::MonthlyNPCData> BuildSocialData(const TableRows& rows);
Rows<TableRecordTypes::TalkData> BuildTalkData(const TableRows& rows);
Rows<TableRecordTypes::TravelIll> BuildTravelData(const TableRows& rows, const TextLookup& lookup);
Rows<TableRecordTypes::COMBINE_METADATA> BuildCombineData(const TableRows& rows);

// ---- all tables --------------------------------------------------------------------------------

// The destinations of the game-data load, named as the game state names them.
struct GameTables {
  ItemCatalogue serverBaseItemClasses;
  SpecialItems serverSpecialItems;
  Rows<ServerSpecialItemUpgrade> ServerSpecialItemUpgrades;
  Rows<BuffItemClass> ServerBuffAllItemClasses;
  Rows<EventClass> EventClasses;
  Rows<TableRecordTypes::NPCClass> NpcClasses;
  Rows<TableRecordTypes::MonsterRewardClass> monsterClass;
  Rows<TableRecordTypes::CreatureClass> monsterIndun;
  Rows<EndingRecordTypes::EndingClass> WorkEndingClasses;
  Rows<EndingRecordTypes::MarriageEndingClass> MarriageEndingClasses;
  Rows<EndingRecordTypes::TotalResultEndingClass> TotalResultEndingClasses;
  Rows<EndingRecordTypes::SkeletonAndTextIdClass> SkeletonAndTextIDClasses;
  Rows<TableRecordTypes::COMBINE_METADATA> CombineMetadatas;
  Rows<TableRecordTypes::MonthlyNPCData> SocialDataClasses;
  Rows<TableRecordTypes::balanceScheduleData> BalanceScheduleDatas;
  Rows<TableRecordTypes::TalkData> talkDatas;
  Rows<TableRecordTypes::PeddlingData> Peddlings;
  Rows<TableRecordTypes::ShopData> NormalShop;
  Rows<TableRecordTypes::VornalData> VornalList;
  Rows<TableRecordTypes::CashShopData> CashShopList;
  Rows<TableRecordTypes::EndingIll> EndingIllDatas;
  Rows<TableRecordTypes::TravelIll> TravelIllDatas;
  Rows<TableRecordTypes::RelicClass> relicDatas;
  Rows<TableRecordTypes::FurnitureData> FurnitureList;
  Rows<TableRecordTypes::TodayItemData> TodayItemList;
};

}  // namespace gamedata
