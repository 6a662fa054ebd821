/*
 * Checks the defaults, copies and name lookups of the game's record types. Stat blocks missing
 * from the JSON must still exist and hold zeros, so callers can read them without a test. Clones
 * of the item records point to the same StatClass as their source, while a cloned PlayerStatClass
 * has values of its own.
 */
#include "core/records/SharedRecords.h"
#include "core/records/StatRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedRecords, RowsWithoutBlocksStillHaveZeroedBlocks) {
  EventClass event;
  std::string error;
  ASSERT_TRUE(
      reflect::FromJson(nlohmann::json::parse(R"({"Id":3,"EventConversations":[{"context":"1"}]})"), event, error));
  EXPECT_EQ(event.eventPossibleStat.Stress.UPPER_VALUE, 0);
  EXPECT_EQ(event.eventGiveStat.Magical_Damage_B.LOWER_VALUE, 0);
  ASSERT_EQ(event.EventConversations.size(), 1u);

  ServerBasicItem basic;
  ASSERT_TRUE(reflect::FromJson(nlohmann::json::parse(R"({"Id":1})"), basic, error));
  // StatClass is a pointer here, unlike the event's blocks, so it is asserted before the next line
  // follows it.
  ASSERT_NE(basic.StatClass, nullptr);
  EXPECT_EQ(basic.StatClass->Power.MAX_VALUE, 0);
}

TEST(SharedRecords, ClonesShareExactlyWhatTheyShouldShare) {
  ServerBasicItem basic;
  basic.Id = 5;
  basic.Resource = "r";
  auto basicCopy = basic.Clone();
  // Compares the pointers, not the contents: a stat changed through one item is seen through the
  // other.
  EXPECT_EQ(basicCopy->StatClass, basic.StatClass);
  EXPECT_EQ(basicCopy->Resource, "r");

  ServerSpecialItem special;
  special.Id = 9;
  special.Group = 2;
  special.SetEffect = 3;
  // Month, nowUpgradeLevel and scheduleName get non-default values so that the 0, 0 and empty list
  // in the clone prove they are not carried over.
  special.Month = 4;
  special.nowUpgradeLevel = 2;
  special.scheduleName = {"a"};
  auto specialCopy = special.Clone();
  EXPECT_EQ(specialCopy->Id, 9);
  EXPECT_EQ(specialCopy->Group, 2);
  EXPECT_EQ(specialCopy->SetEffect, 3);
  EXPECT_EQ(specialCopy->StatClass, special.StatClass);
  EXPECT_EQ(specialCopy->Month, 0);
  EXPECT_EQ(specialCopy->nowUpgradeLevel, 0);
  EXPECT_TRUE(specialCopy->scheduleName.empty());

  ServerSpecialItemUpgrade upgrade;
  upgrade.itemLevel = 3;
  upgrade.buyCash = 40;
  auto upgradeCopy = upgrade.Clone();
  EXPECT_EQ(upgradeCopy->itemLevel, 3);
  EXPECT_EQ(upgradeCopy->buyCash, 40);
  EXPECT_EQ(upgradeCopy->scheduleName, upgrade.scheduleName);
  EXPECT_EQ(upgradeCopy->StatClass, upgrade.StatClass);
}

TEST(StatRecords, StatisticsByExactName) {
  StatRecordTypes::PlayerStatClass stats;
  ASSERT_NE(stats.Find("Warrior_E"), nullptr);
  *stats.Find("Warrior_E") = 12;
  EXPECT_EQ(stats.Warrior_E, 12);
  // Lookup neither folds case nor trims: "stress" and "Stress " both miss the field Stress.
  for (const char* absent : {"stress", "Health_B", "", "Stress "}) EXPECT_EQ(stats.Find(absent), nullptr) << absent;
  // Asserted first, so that index 13 below is within the list.
  ASSERT_EQ(StatRecordTypes::PlayerStatClass::Names().size(), 31u);
  EXPECT_EQ(StatRecordTypes::PlayerStatClass::Names()[13], "Karma");
  auto copy = stats.Clone();
  copy->Warrior_E = 1;
  EXPECT_EQ(stats.Warrior_E, 12);
}

}  // namespace
