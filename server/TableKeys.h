#pragma once
// The 27 game-data tables, in load order. The key is also the file name ("<key>.TXT"); the
// spellings ("CREATRE_DATA", "PEDDING_DATA", "REPLIC_DATA", "TRAVELL_DATA", "TodayItem_DATA") are
// the data's own.
//
// The order matters, and a loader must keep it:
//  - "LOCALIZING_DATA" comes first: later tables turn text ids into texts while they load
//    (CREATRE_DATA names, ENDING_ILL names, REPLIC_DATA names and descriptions, SCHEDULE_DATA
//    levels, TRAVELL_DATA names, CASH_SHOP names, descriptions and labels), so the merged
//    dictionary must be in place, and the text lookup see it, before table 2 is parsed.
//  - "BASE_ITEM_DATA" (the item catalogue) comes before "BASIC_ITEM_DATA" and
//    "SPECIAL_ITEM_DATA", which attach their rows to the catalogue's items by Id.
//  - Every other table stands alone.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

enum class TableId {
  LOCALIZING_DATA,
  BASE_ITEM_DATA,
  BASIC_ITEM_DATA,
  BUFF_DATA,
  CREATRE_DATA,
  CREATURE_INDUN,
  ENDING_ILL,
  EVENT_DATA,
  MARRIAGE_ENDING_DATA,
  VORNAL_DATA,
  FURNITURE_DATA,
  NPC_DATA,
  PEDDING_DATA,
  REPLIC_DATA,
  SCHEDULE_DATA,
  SHOP_DATA,
  SOCIAL_DATA,
  SPECIAL_ITEM_DATA,
  SPECIAL_ITEM_UPGRADE_DATA,
  SPINE_TEXT_ID,
  TALK_DATA,
  TOTAL_RESULT_ENDING,
  TRAVELL_DATA,
  WORK_ENDING_DATA,
  CASH_SHOP,
  TodayItem_DATA,
  COMBINE_DATA,
};

// How a table's rows reach the game state.
enum class TableHandling {
  Texts,         // merged into the text dictionary, only ids that are absent
  Parser,        // built record by record by a parser
  AttachedRows,  // rows attached to the item catalogue, no list of their own
  Rows,          // rows replace the list
  RowsResolved,  // rows replace the list, text ids resolved at load
  RowsSorted,    // rows replace the list, ordered by EventPriority (stable)
  RowsFixed,     // rows replace the list, regular prices set and texts resolved
  Dropped,       // read and deciphered, then dropped; the file must exist all the same
};

struct TableKey {
  TableId id;
  std::string_view key;          // also the file name without ".TXT"
  std::string_view destination;  // the game state's field it fills; empty when dropped
  TableHandling handling;
  std::string_view parser;    // the server client's parser operation, for the parser tables
  std::string_view function;  // what maps the text here (server/TableParsers.h, LocalizingTexts.h)
  bool needsTexts;            // resolves text ids at load: needs the merged text table
  bool needsCatalogue;        // attaches to BASE_ITEM_DATA's items
};

inline constexpr std::array<TableKey, 27> TableKeys{{
    {TableId::LOCALIZING_DATA, "LOCALIZING_DATA", "LocalizingDictionary", TableHandling::Texts, "setLocalizingText",
     "ParseLocalizingData + MergeLocalizingTexts", false, false},
    {TableId::BASE_ITEM_DATA, "BASE_ITEM_DATA", "serverBaseItemClasses", TableHandling::Parser, "getBaseItemData",
     "ParseBaseItemData", false, false},
    {TableId::BASIC_ITEM_DATA, "BASIC_ITEM_DATA", "serverBaseItemClasses", TableHandling::AttachedRows, "",
     "ParseBasicItemData + AttachBasicItems", false, true},
    {TableId::BUFF_DATA, "BUFF_DATA", "ServerBuffAllItemClasses", TableHandling::Rows, "", "ParseBuffData", false,
     false},
    {TableId::CREATRE_DATA, "CREATRE_DATA", "monsterClass", TableHandling::RowsResolved, "", "ParseCreatureData", true,
     false},
    {TableId::CREATURE_INDUN, "CREATURE_INDUN", "monsterIndun", TableHandling::Parser, "getCreatureIndernData",
     "ParseCreatureIndun", false, false},
    {TableId::ENDING_ILL, "ENDING_ILL", "EndingIllDatas", TableHandling::RowsResolved, "", "ParseEndingIll", true,
     false},
    {TableId::EVENT_DATA, "EVENT_DATA", "EventClasses", TableHandling::RowsSorted, "", "ParseEventData", false, false},
    {TableId::MARRIAGE_ENDING_DATA, "MARRIAGE_ENDING_DATA", "MarriageEndingClasses", TableHandling::Rows, "",
     "ParseMarriageEndingData", false, false},
    {TableId::VORNAL_DATA, "VORNAL_DATA", "VornalList", TableHandling::Rows, "", "ParseVornalData", false, false},
    {TableId::FURNITURE_DATA, "FURNITURE_DATA", "", TableHandling::Dropped, "", "", false, false},
    {TableId::NPC_DATA, "NPC_DATA", "NpcClasses", TableHandling::Rows, "", "ParseNpcData", false, false},
    {TableId::PEDDING_DATA, "PEDDING_DATA", "Peddlings", TableHandling::Rows, "", "ParsePeddingData", false, false},
    {TableId::REPLIC_DATA, "REPLIC_DATA", "relicDatas", TableHandling::RowsFixed, "", "ParseReplicData", true, false},
    {TableId::SCHEDULE_DATA, "SCHEDULE_DATA", "BalanceScheduleDatas", TableHandling::Parser, "ScheduleData",
     "ParseScheduleData", true, false},
    {TableId::SHOP_DATA, "SHOP_DATA", "NormalShop", TableHandling::Rows, "", "ParseShopData", false, false},
    {TableId::SOCIAL_DATA, "SOCIAL_DATA", "SocialDataClasses", TableHandling::Parser, "setSocialData",
     "ParseSocialData", false, false},
    {TableId::SPECIAL_ITEM_DATA, "SPECIAL_ITEM_DATA", "serverSpecialItems", TableHandling::Parser, "getSpecialItem",
     "ParseSpecialItemData + AttachSpecialItems", false, true},
    {TableId::SPECIAL_ITEM_UPGRADE_DATA, "SPECIAL_ITEM_UPGRADE_DATA", "ServerSpecialItemUpgrades", TableHandling::Rows,
     "", "ParseSpecialItemUpgradeData", false, false},
    {TableId::SPINE_TEXT_ID, "SPINE_TEXT_ID", "SkeletonAndTextIDClasses", TableHandling::Rows, "", "ParseSkeletonTextId",
     false, false},
    {TableId::TALK_DATA, "TALK_DATA", "talkDatas", TableHandling::Parser, "setTalkData", "ParseTalkData", false, false},
    {TableId::TOTAL_RESULT_ENDING, "TOTAL_RESULT_ENDING", "TotalResultEndingClasses", TableHandling::Rows, "",
     "ParseTotalResultEnding", false, false},
    {TableId::TRAVELL_DATA, "TRAVELL_DATA", "TravelIllDatas", TableHandling::Parser, "setTravelData", "ParseTravelData",
     true, false},
    {TableId::WORK_ENDING_DATA, "WORK_ENDING_DATA", "WorkEndingClasses", TableHandling::Rows, "", "ParseWorkEndingData",
     false, false},
    {TableId::CASH_SHOP, "CASH_SHOP", "CashShopList", TableHandling::RowsResolved, "", "ParseCashShop", true, false},
    {TableId::TodayItem_DATA, "TodayItem_DATA", "", TableHandling::Dropped, "", "", false, false},
    {TableId::COMBINE_DATA, "COMBINE_DATA", "CombineMetadatas", TableHandling::Parser, "setCombineData",
     "ParseCombineData", false, false},
}};

inline constexpr std::size_t TableCount = TableKeys.size();

inline constexpr const TableKey& TableKeyOf(TableId id) { return TableKeys[static_cast<std::size_t>(id)]; }

// The table of that exact key, or none.
std::optional<TableId> FindTableId(std::string_view key);
