/*
 * Routes one table's text to its parser by id and stores the result. Ordinary tables go through
 * Replace; the text table merges into the dictionary; the basic rows only attach to catalogue
 * items; the special rows fill their own list and attach as well. The basic and special cases read
 * the catalogue in `tables`, so BASE_ITEM_DATA must be loaded before them. The attachments sit on
 * the catalogue's items, so a new catalogue calls for loading both again.
 */
#include "server/TableLoad.h"

#include <utility>

#include "server/LocalizingTexts.h"

namespace gamedata {

namespace {

// The destination is written only after the error check, so a failed parse keeps the previous
// table. An empty return means success.
template <class T>
std::optional<std::string> Replace(ParseResult<T>&& result, T& destination) {
  if (!result.ok()) return std::move(result.error);
  destination = std::move(*result);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LoadTable(TableId id, std::string_view json, GameTables& tables,
                                     TableRecordTypes::LocalizingDictionaryType& dictionary,
                                     const TableContext& context) {
  const TextLookup& lookup = context.lookup;
  switch (id) {
    case TableId::LOCALIZING_DATA: {
      auto rows = ParseLocalizingData(json);
      if (!rows.ok()) return std::move(rows.error);
      // The old dictionary is moved into the merge, which is why the rows must have parsed first:
      // an early return here leaves it whole.
      dictionary = MergeLocalizingTexts(std::move(dictionary), *rows, context.language);
      return std::nullopt;
    }
    case TableId::BASE_ITEM_DATA:
      return Replace(ParseBaseItemData(json), tables.serverBaseItemClasses);
    case TableId::BASIC_ITEM_DATA: {
      // Parsing already leaves out rows whose item is not in the catalogue, and no item is touched
      // until the whole text has been accepted.
      auto rows = ParseBasicItemData(json, tables.serverBaseItemClasses);
      if (!rows.ok()) return std::move(rows.error);
      AttachBasicItems(*rows, tables.serverBaseItemClasses);
      return std::nullopt;
    }
    case TableId::BUFF_DATA:
      return Replace(ParseBuffData(json), tables.ServerBuffAllItemClasses);
    case TableId::CREATRE_DATA:
      return Replace(ParseCreatureData(json, lookup), tables.monsterClass);
    case TableId::CREATURE_INDUN:
      return Replace(ParseCreatureIndun(json), tables.monsterIndun);
    case TableId::ENDING_ILL:
      return Replace(ParseEndingIll(json, lookup), tables.EndingIllDatas);
    case TableId::EVENT_DATA:
      return Replace(ParseEventData(json), tables.EventClasses);
    case TableId::MARRIAGE_ENDING_DATA:
      return Replace(ParseMarriageEndingData(json), tables.MarriageEndingClasses);
    case TableId::VORNAL_DATA:
      return Replace(ParseVornalData(json), tables.VornalList);
    case TableId::NPC_DATA:
      return Replace(ParseNpcData(json), tables.NpcClasses);
    case TableId::PEDDING_DATA:
      return Replace(ParsePeddingData(json), tables.Peddlings);
    case TableId::REPLIC_DATA:
      return Replace(ParseReplicData(json, lookup), tables.relicDatas);
    case TableId::SCHEDULE_DATA:
      return Replace(ParseScheduleData(json, lookup), tables.BalanceScheduleDatas);
    case TableId::SHOP_DATA:
      return Replace(ParseShopData(json), tables.NormalShop);
    case TableId::SOCIAL_DATA:
      return Replace(ParseSocialData(json), tables.SocialDataClasses);
    case TableId::SPECIAL_ITEM_DATA: {
      auto specials = ParseSpecialItemData(json, tables.serverBaseItemClasses);
      if (!specials.ok()) return std::move(specials.error);
      tables.serverSpecialItems = std::move(*specials);
      // `specials` has been moved from by now, so the attachment has to read the stored list.
      AttachSpecialItems(tables.serverSpecialItems, tables.serverBaseItemClasses);
      return std::nullopt;
    }
    case TableId::SPECIAL_ITEM_UPGRADE_DATA:
      return Replace(ParseSpecialItemUpgradeData(json), tables.ServerSpecialItemUpgrades);
    case TableId::SPINE_TEXT_ID:
      return Replace(ParseSkeletonTextId(json), tables.SkeletonAndTextIDClasses);
    case TableId::TALK_DATA:
      return Replace(ParseTalkData(json), tables.talkDatas);
    case TableId::TOTAL_RESULT_ENDING:
      return Replace(ParseTotalResultEnding(json), tables.TotalResultEndingClasses);
    case TableId::TRAVELL_DATA:
      return Replace(ParseTravelData(json, lookup), tables.TravelIllDatas);
    case TableId::WORK_ENDING_DATA:
      return Replace(ParseWorkEndingData(json), tables.WorkEndingClasses);
    case TableId::CASH_SHOP:
      return Replace(ParseCashShop(json, lookup), tables.CashShopList);
    case TableId::COMBINE_DATA:
      return Replace(ParseCombineData(json), tables.CombineMetadatas);
    // The text is not even parsed, so malformed JSON counts as loaded here.
    case TableId::FURNITURE_DATA:
    case TableId::TodayItem_DATA:
      // Their content is never used; the lists stay empty.
      return std::nullopt;
  }
  // Reached only by a value that is no enumerator, such as a cast integer. Without a default case,
  // a compiler can warn when a new TableId is not handled.
  return "unknown table";
}

}  // namespace gamedata
