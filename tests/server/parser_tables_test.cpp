/*
 * Feeds small JSON texts to the table parsers and checks the rows that come back, with no server
 * and no game state involved. A parser returns a result that is either ok or carries an error
 * text, and the rows behind it are reached through pointers, which is why `*(*rows)[0]` is so
 * common here. Parsers that turn text ids into texts are given a lookup built from a short list,
 * or a null one. The faulty inputs show the common rule: a bad value or element is read as missing
 * or dropped, and the rest of the table still loads.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "server/TableParsers.h"
#include "server/support/TableTestSupport.h"

namespace {

using tabletest::LookupOver;
using Creatures = gamedata::Rows<TableRecordTypes::CreatureClass>;

// ---- adventure zones ---------------------------------------------------------------------------

struct Entry {
  // The first four values go into the table row and the last two are what the parser must work
  // out. A range of 0 to 0 stands for an entry that cannot be met.
  int creatureId;
  const char* zone;
  bool shown;
  int probability;
  int start, end;  // expected range
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores only.
struct ZoneCase {
  const char* name;
  std::vector<Entry> entries;
};

// Lets GoogleTest print the case by its name.
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class EncounterRanges : public ::testing::TestWithParam<ZoneCase> {};

// Each entry is its own row, so the list order is the order of the cases' entries.
TEST_P(EncounterRanges, ShownEntriesCoverOneToHundredByMonsterIdOrNone) {
  // Every entry gets a row of its own, even when two share a monster id or a zone, so index i of
  // the result can be compared with index i of the case.
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& e : GetParam().entries)
    rows.push_back(
        {{"CreatureID", e.creatureId},
         {"IndernCreatureClass", {{{"zoneName", e.zone}, {"_isShowing", e.shown}, {"Probability", e.probability}}}}});
  auto creatures = gamedata::ParseCreatureIndun(rows.dump());
  ASSERT_TRUE(creatures.ok()) << creatures.error;
  // Hidden entries and those with a chance of zero stay in the list; they merely get no range.
  ASSERT_EQ(creatures->size(), GetParam().entries.size());
  for (std::size_t i = 0; i < creatures->size(); ++i) {
    const auto& got = *(*creatures)[i];
    const auto& want = GetParam().entries[i];
    EXPECT_EQ(got.CreatureID, want.creatureId);
    // Compared as a pair, so a failure shows both ends of the range at once.
    EXPECT_EQ(std::tie(got.StartProbability, got.EndProbability), std::tie(want.start, want.end))
        << "monster " << want.creatureId << " in zone " << want.zone;
  }
}

// Ranges are dealt out by rising monster id, while the list keeps its order. In the first case the
// ids 3, 5 and 7 have chances 30, 20 and 50, which gives 1-30, 31-50 and 51-100, although 7 is
// listed first. The chances shown in a zone must add up to exactly 100: with 90 or 110 no entry
// gets a range. For equal ids the list order decides, so 60 and 40 become 1-60 and 61-100, which
// needs a stable order.
INSTANTIATE_TEST_SUITE_P(
    Zones, EncounterRanges,
    ::testing::Values(ZoneCase{"FiftyThirtyTwenty",
                               {{7, "1", true, 50, 51, 100}, {3, "1", true, 30, 1, 30}, {5, "1", true, 20, 31, 50}}},
                      ZoneCase{"SumOfNinety", {{1, "1", true, 50, 0, 0}, {2, "1", true, 40, 0, 0}}},
                      ZoneCase{"SumOfHundredTen", {{1, "1", true, 60, 0, 0}, {2, "1", true, 50, 0, 0}}},
                      ZoneCase{"HiddenAndZeroEntriesDoNotCount",
                               {{1, "1", true, 70, 1, 70},
                                {2, "1", false, 50, 0, 0},
                                {3, "1", true, 0, 0, 0},
                                {4, "1", true, 30, 71, 100}}},
                      ZoneCase{"ZonesOneTwoFourOnlyTheFirstThreeNumbersAreLookedAt",
                               {{1, "1", true, 100, 1, 100}, {2, "2", true, 100, 1, 100}, {3, "4", true, 100, 0, 0}}},
                      ZoneCase{"AnEntryWithoutZoneCountsAsAZone",
                               {{1, "1", true, 100, 1, 100}, {2, "", true, 100, 0, 0}, {3, "2", true, 100, 1, 100}}},
                      ZoneCase{"EqualMonsterIdsKeepListOrder",
                               {{4, "1", true, 60, 1, 60}, {4, "1", true, 40, 61, 100}}},
                      ZoneCase{"OneMonsterInTwoZones", {{8, "1", true, 100, 1, 100}, {8, "2", true, 100, 1, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three elements go in and two entries come out, both from the first row. The bare 7 is no row and
// the last row names no zones, yet neither makes the parse fail.
TEST(CreatureIndun, ARowWithSeveralZonesGivesOneEntryPerZoneInOrder) {
  tabletest::LogCapture log;
  auto creatures = gamedata::ParseCreatureIndun(R"([
    {"shortCode":"a","CreatureID":5,"IndernCreatureClass":[
      {"zoneName":"2","_isShowing":true,"Probability":100},
      {"zoneName":"1","_isShowing":"yes","Probability":100}]},
    7,
    {"CreatureID":6}
  ])");
  ASSERT_TRUE(creatures.ok());
  ASSERT_EQ(creatures->size(), 2u);
  EXPECT_EQ((*creatures)[0]->zoneName, "2");
  EXPECT_EQ((*creatures)[1]->zoneName, "1");
  EXPECT_EQ((*creatures)[1]->CreatureID, 5);
  EXPECT_FALSE((*creatures)[1]->_isShowing);  // a text is no boolean
  // The only entry of zone "2" has the full 100, so its range begins at 1.
  EXPECT_EQ((*creatures)[0]->StartProbability, 1);
  EXPECT_TRUE(log.Mentions("CREATURE_INDUN: row 1"));
}

// ---- schedules ------------------------------------------------------------------------------------

TEST(ScheduleTable, RowKeysAreRenamedAndLevelsKeepTheirKeyOrder) {
  // The lookup knows "40" and "31" but not "missing", which separates the ids resolved while
  // parsing from those left alone. The unknown key is there to show that it does no harm.
  auto rows = gamedata::ParseScheduleData(R"([{
    "ScheduleType":"배우기","ScheduleAge":11,"ScheduleEnglishName":"Fight","ScheduleName":"30",
    "NpcName":"31","AniSuccess":"win","AniFail":"lose","ScheduleData":"schedule_2","StartContext":"32",
    "MixResult":1,"Unknown":5,
    "ScheduleManageData":[
      {"DATA_LEVEL":"40","REQUIRE_COUNT":3,"LEARNING_MONEY":-50,
       "SchedulePlayerStat":{"Stress":{"MIN_VALUE":1,"MAX_VALUE":3},"Int":{"MIN_VALUE":-2,"MAX_VALUE":0}},
       "PlayerClassNum":{"Fight":"3","Art":3,"Fence":"x","Bar":" 4 ","Fishing":2.5}},
      {"DATA_LEVEL":"missing","SchedulePlayerStat":{}}
    ]}])",
                                          LookupOver({{"40", "Beginner"}, {"31", "Coach"}}));
  ASSERT_TRUE(rows.ok()) << rows.error;
  const auto& s = *(*rows)[0];
  EXPECT_EQ(s.ScheduleType, "배우기");
  EXPECT_EQ(s.ScheduleAge, 11);
  EXPECT_EQ(s.ScheduleSuccessAnimationName, "win");
  EXPECT_EQ(s.ScheduleFailAnimationName, "lose");
  EXPECT_EQ(s.ScheduleSkeletonData, "schedule_2");
  // "31" is in the lookup as "Coach", so this value proves that the parser leaves the id
  // unresolved and not merely that it found no text.
  EXPECT_EQ(s.NpcName, "31");  // contexts and NPC stay text ids until the player data is read
  EXPECT_EQ(s.StartContext, "32");
  EXPECT_TRUE(s.scheduleClassData.empty());
  ASSERT_EQ(s.ScheduleManageData.size(), 2u);

  const auto& first = *s.ScheduleManageData[0];
  // Unlike the NPC, the level's name is looked up at once.
  EXPECT_EQ(first.DATA_LEVEL, "Beginner");
  EXPECT_EQ(first.REQUIRE_COUNT, 3);
  EXPECT_EQ(first.LEARNING_MONEY, -50);
  ASSERT_EQ(first.SchedulePlayerStat.size(), 2u);
  // The order has to be that of the text. A JSON object that sorts its keys, as the default
  // nlohmann one does, would put Int before Stress.
  EXPECT_EQ(first.SchedulePlayerStat[0]->STAT_NAME, "Stress");
  EXPECT_EQ(first.SchedulePlayerStat[0]->MAX_VALUE, 3);
  EXPECT_EQ(first.SchedulePlayerStat[1]->STAT_NAME, "Int");
  EXPECT_EQ(first.SchedulePlayerStat[1]->MIN_VALUE, -2);
  std::vector<std::pair<std::string, int>> classes;
  for (const auto& c : first.scheduleClasse) classes.emplace_back(c->Class_NAME, c->Num);
  // Counts may be numbers or numeric texts, and blanks around the digits are ignored: "3" gives 3
  // and " 4 " gives 4. A text without a number and the fraction 2.5 both give 0, but their entries
  // stay in the list.
  EXPECT_EQ(classes, (std::vector<std::pair<std::string, int>>{
                         {"Fight", 3}, {"Art", 3}, {"Fence", 0}, {"Bar", 4}, {"Fishing", 0}}));

  const auto& second = *s.ScheduleManageData[1];
  // An id the lookup does not know gives an empty text, not the id itself.
  EXPECT_EQ(second.DATA_LEVEL, "");
  // The field is optional, yet a missing key leaves it set to 0 and not empty. Code that asks only
  // whether it has a value cannot tell the two apart.
  ASSERT_TRUE(second.REQUIRE_COUNT.has_value());
  EXPECT_EQ(*second.REQUIRE_COUNT, 0);
  ASSERT_TRUE(second.LEARNING_MONEY.has_value());
  EXPECT_TRUE(second.SchedulePlayerStat.empty());
  EXPECT_TRUE(second.scheduleClasse.empty());
}

// No conversion is made for these fields: the text "11" is no age, the number 5 is no name and the
// real 2.0 is no item id. An object where the list of levels belongs counts as no levels. The row
// itself is still accepted.
TEST(ScheduleTable, ValuesOfTheWrongKindReadAsMissing) {
  auto rows = gamedata::ParseScheduleData(
      R"([{"ScheduleAge":"11","ScheduleEnglishName":5,"MixItemid":2.0,"ScheduleManageData":{"x":1}}])", nullptr);
  ASSERT_TRUE(rows.ok());
  const auto& s = *(*rows)[0];
  EXPECT_EQ(s.ScheduleAge, 0);
  EXPECT_EQ(s.ScheduleEnglishName, "");
  EXPECT_EQ(s.MixItemid, 0);
  EXPECT_TRUE(s.ScheduleManageData.empty());
}

// A level is dropped only when it is no object at all, like the bare 3. One whose statistics are
// absent or of the wrong kind keeps its other values, here the count of 5.
TEST(ScheduleTable, ALevelWithoutItsStatisticsObjectIsKeptWithoutStatistics) {
  tabletest::LogCapture log;
  auto rows = gamedata::ParseScheduleData(
      R"([{"ScheduleEnglishName":"Art","ScheduleManageData":[{"REQUIRE_COUNT":0},{"REQUIRE_COUNT":5,"SchedulePlayerStat":[]}, 3]}])",
      nullptr);
  ASSERT_TRUE(rows.ok());
  const auto& levels = (*rows)[0]->ScheduleManageData;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_TRUE(levels[0]->SchedulePlayerStat.empty());
  EXPECT_EQ(levels[1]->REQUIRE_COUNT, 5);
  // Three faulty elements, three messages.
  EXPECT_EQ(log.lines.size(), 3u);
}

// The second value of the record is its maximum. Raising it to 9 in the clone must leave the 3 of
// the original alone.
TEST(ScheduleTable, CoreDataCloneIsAnIndependentCopy) {
  TableRecordTypes::ScheduleCoreData core{"Stress", 3, 1};
  auto copy = core.Clone();
  copy->MAX_VALUE = 9;
  EXPECT_EQ(copy->STAT_NAME, "Stress");
  EXPECT_EQ(core.MAX_VALUE, 3);
}

// ---- social visits and talks ------------------------------------------------------------------

TEST(SocialTable, LinesMarkedNullAreDroppedAndMissingTextsKept) {
  // The text "null" drops a line, in whichever of the tested fields it stands, whereas a real JSON
  // null or an absent key reads as an empty text and keeps it. Of the five lines the first, third
  // and fourth remain.
  auto rows = gamedata::ParseSocialData(R"([{"Year":1227,"Month":4,"NpcData":[{
    "NPCName":"60","NPCIMG":"npc_1","Npc":"Goldman",
    "conversations":[
      {"BeforeContext":"1","MiddleContext":"2","AfterContext":"3"},
      {"BeforeContext":"4","MiddleContext":"null","AfterContext":"6"},
      {"BeforeContext":"7","AfterContext":"9"},
      {"BeforeContext":"10","MiddleContext":null,"AfterContext":"12"},
      {"BeforeContext":"null"}
    ],
    "playerStatClass":{"Sociability":{"MAX_VALUE":5,"MIN_VALUE":1},"Allure":{"MAX_VALUE":2}}
  },{"Npc":"White"}]}])");
  ASSERT_TRUE(rows.ok()) << rows.error;
  const auto& visit = *(*rows)[0];
  EXPECT_EQ(visit.Year, 1227);
  EXPECT_EQ(visit.Month, 4);
  ASSERT_EQ(visit.NpcData.size(), 2u);
  const auto& npc = *visit.NpcData[0];
  // The NPC's `Npc` key is stored under another name here.
  EXPECT_EQ(npc.PlayNPC, "Goldman");
  EXPECT_EQ(npc.NPCIMG, "npc_1");
  ASSERT_EQ(npc.conversations.size(), 3u);
  EXPECT_EQ(npc.conversations[0]->MiddleContext, "2");
  EXPECT_EQ(npc.conversations[1]->BeforeContext, "7");
  EXPECT_EQ(npc.conversations[1]->MiddleContext, "");
  // The line with the real JSON null, which moved up to index 2 because the second line was
  // dropped.
  EXPECT_EQ(npc.conversations[2]->BeforeContext, "10");
  ASSERT_EQ(npc.SocialStat.size(), 2u);
  EXPECT_EQ(npc.SocialStat[0]->STAT_NAME, "Sociability");
  EXPECT_EQ(npc.SocialStat[1]->STAT_NAME, "Allure");
  // The input gives Allure only a maximum, so the minimum falls back to 0.
  EXPECT_EQ(npc.SocialStat[1]->MIN_VALUE, 0);
  EXPECT_TRUE(visit.NpcData[1]->conversations.empty());
  EXPECT_TRUE(visit.NpcData[1]->SocialStat.empty());
}

// Stress comes before Health because the text has it so; sorted keys would turn them round. The
// second row has no statistics and still gives a row.
TEST(TalkTable, StatisticBoundsInKeyOrderAndNoneWhenMissing) {
  auto rows = gamedata::ParseTalkData(R"([
    {"Choice":"A1","BeforeContext":"1","MiddleContext":"2","AfterContext":"3",
     "playerStatClass":{"Stress":{"MAX_VALUE":-3,"MIN_VALUE":-5},"Health":{"MAX_VALUE":2,"MIN_VALUE":1}}},
    {"Choice":"B7"}
  ])");
  ASSERT_TRUE(rows.ok());
  const auto& talk = *(*rows)[0];
  EXPECT_EQ(talk.Choice, "A1");
  EXPECT_EQ(talk.AfterContext, "3");
  ASSERT_EQ(talk.statDatas.size(), 2u);
  EXPECT_EQ(talk.statDatas[0].STAT_NAME, "Stress");
  EXPECT_EQ(talk.statDatas[0].MIN_VALUE, -5);
  EXPECT_EQ(talk.statDatas[1].STAT_NAME, "Health");
  EXPECT_TRUE((*rows)[1]->statDatas.empty());
}

// ---- travel pictures and recipes --------------------------------------------------------------

TEST(TravelTable, NameIsTheTextOfEndingNameAndNumbersGiveNoText) {
  // The first `Num` is a number and the second a text, and only the text is taken over: 11 gives
  // an empty string, "13" stays "13". The id "81" is not in the lookup, so that row's name is
  // empty too.
  auto rows = gamedata::ParseTravelData(R"([{"EndingName":"80","Num":11,"BG":"bg","B_Img":"b","C_Img":"c"},
                                            {"EndingName":"81","Num":"13"}])",
                                        LookupOver({{"80", "Flower garden"}}));
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ((*rows)[0]->Name, "Flower garden");
  EXPECT_EQ((*rows)[0]->Num, "");
  EXPECT_EQ((*rows)[0]->C_Img, "c");
  EXPECT_EQ((*rows)[1]->Name, "");
  EXPECT_EQ((*rows)[1]->Num, "13");
}

TEST(CombineTable, IngredientsInOrderAndDefaultsWhenMissing) {
  // Item 3 is listed before item 1, so a list sorted by id would be noticed. The second recipe has
  // nothing but its id.
  auto rows = gamedata::ParseCombineData(R"([
    {"LABORATORY_PRIMARY_ID":"L1","POSSIBLE_MAKING_STATUS":true,"COMBINE_GOLD":300,"RESULT_ITEM_ID":50,
     "RESULT_ITEM_COUNT":1,"SUCCESS_PERCENT":70,"RequireItems":[{"itemId":3,"itemCount":2},{"itemId":1,"itemCount":5}]},
    {"LABORATORY_PRIMARY_ID":"L2"}
  ])");
  ASSERT_TRUE(rows.ok());
  const auto& recipe = *(*rows)[0];
  EXPECT_TRUE(recipe.POSSIBLE_MAKING_STATUS);
  EXPECT_EQ(recipe.COMBINE_GOLD, 300);
  EXPECT_EQ(recipe.SUCCESS_PERCENT, 70);
  ASSERT_EQ(recipe.ItemClasses.size(), 2u);
  EXPECT_EQ(recipe.ItemClasses[0].itemId, 3);
  EXPECT_EQ(recipe.ItemClasses[1].itemCount, 5);
  // A recipe that does not say whether it can be made counts as one that cannot.
  EXPECT_FALSE((*rows)[1]->POSSIBLE_MAKING_STATUS);
  EXPECT_TRUE((*rows)[1]->ItemClasses.empty());
}

}  // namespace
