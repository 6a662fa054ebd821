/*
 * Pins the list of table keys: its length, order and exact spellings, and the lookups from id to
 * entry and from name to id. Adding, moving or renaming a table means changing the expected list
 * here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/TableKeys.h"

namespace {

// The load order is the order of the progress count and of the file check, so it is fixed.
TEST(TableKeys, TwentySevenKeysInLoadOrderWithTheDataSpellings) {
  // Spellings such as CREATRE_DATA are matched letter for letter and must not be tidied up.
  const std::vector<std::string> expected{"LOCALIZING_DATA",
                                          "BASE_ITEM_DATA",
                                          "BASIC_ITEM_DATA",
                                          "BUFF_DATA",
                                          "CREATRE_DATA",
                                          "CREATURE_INDUN",
                                          "ENDING_ILL",
                                          "EVENT_DATA",
                                          "MARRIAGE_ENDING_DATA",
                                          "VORNAL_DATA",
                                          "FURNITURE_DATA",
                                          "NPC_DATA",
                                          "PEDDING_DATA",
                                          "REPLIC_DATA",
                                          "SCHEDULE_DATA",
                                          "SHOP_DATA",
                                          "SOCIAL_DATA",
                                          "SPECIAL_ITEM_DATA",
                                          "SPECIAL_ITEM_UPGRADE_DATA",
                                          "SPINE_TEXT_ID",
                                          "TALK_DATA",
                                          "TOTAL_RESULT_ENDING",
                                          "TRAVELL_DATA",
                                          "WORK_ENDING_DATA",
                                          "CASH_SHOP",
                                          "TodayItem_DATA",
                                          "COMBINE_DATA"};
  // Stops the test on a different length, so the loop cannot index past the end of TableKeys.
  ASSERT_EQ(TableKeys.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(TableKeys[i].key, expected[i]) << i;
    // The numeric value of an id is its position, for example 4 for CREATRE_DATA.
    EXPECT_EQ(static_cast<std::size_t>(TableKeys[i].id), i) << expected[i];
    // Compares addresses: the lookup must return the entry itself, not an equal copy.
    EXPECT_EQ(&TableKeyOf(TableKeys[i].id), &TableKeys[i]);
    EXPECT_EQ(FindTableId(expected[i]), TableKeys[i].id);
  }
  EXPECT_FALSE(FindTableId("SKELETON_TEXT_ID"));
  // The lookup is case-sensitive, so the lower-case form of a known key finds nothing.
  EXPECT_FALSE(FindTableId("creatre_data"));
}

}  // namespace
