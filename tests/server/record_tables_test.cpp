/*
 * Feeds small JSON texts to the table parsers and checks the records that come out, then runs
 * whole tables through LoadTable. A parse gives either rows or an error, so ok() is asserted
 * before the rows are touched; LoadTable gives an optional error, and an empty one means success.
 * Parsers that turn ids into texts take a lookup, which the tests build over a small map. Basic
 * and special item rows are parsed against the item catalogue and then attached to its records, so
 * the catalogue has to be there first. Records and many of their lists sit behind shared pointers,
 * which is why several checks compare pointers and not contents.
 */
#include <gtest/gtest.h>

#include "server/LocalizingTexts.h"
#include "server/TableLoad.h"
#include "server/TableParsers.h"
#include "server/support/TableTestSupport.h"

namespace {

using tabletest::LookupOver;

// ---- common rules -----------------------------------------------------------------------------

TEST(RecordTables, MissingKeysKeepDefaultsExtraKeysAreIgnoredRowsKeepOrder) {
  // The first row has a key the record does not know, with nested data under it; the second lacks
  // most keys; the third has a null, which reads like a missing key. Texts then default to "" and
  // numbers to 0.
  auto rows = gamedata::ParseShopData(R"([
    {"ShopType":"Weaponry","ItemId":5,"Count":2,"Unknown":{"deep":[1,2]}},
    {"ItemId":3},
    {"ShopType":"Restaurant","ItemId":1,"BG":null}
  ])");
  ASSERT_TRUE(rows.ok()) << rows.error;
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0]->ShopType, "Weaponry");
  EXPECT_EQ((*rows)[0]->Count, 2);
  EXPECT_EQ((*rows)[1]->ShopType, "");
  EXPECT_EQ((*rows)[1]->Count, 0);
  EXPECT_EQ((*rows)[2]->ItemId, 1);
  EXPECT_EQ((*rows)[2]->BG, "");
}

// Covers four tables at once. The first keeps its list inside the record, the others behind a
// pointer, so those need the null checks further down.
TEST(RecordTables, NestedListsAreFilledInOrderAndEmptyWhenTheRowLacksThem) {
  auto vornal = gamedata::ParseVornalData(R"([{"Today":3,"ItemClasses":[{"ItemId":4},{"ItemId":9}]},{"Today":4}])");
  auto relic =
      gamedata::ParseReplicData(R"([{"PackageID":7,"ItemData":[{"ItemId":2},{"ItemId":8}]},{"PackageID":8}])", nullptr);
  auto monsters = gamedata::ParseCreatureData(
      R"([{"Id":1,"RewardItems":[{"itemId":4,"Count":1},{"itemId":5,"Count":2}]},{"Id":2}])", nullptr);
  auto endings = gamedata::ParseWorkEndingData(
      R"([{"endingName":"41","RequireEndingClasses":[{"SCHEDULE_NAME":"Fight"},{"SCHEDULE_NAME":"Art"}]},
          {"endingName":"42"}])");
  // One check for all four, as the lines below dereference each of them.
  ASSERT_TRUE(vornal.ok() && relic.ok() && monsters.ok() && endings.ok());
  ASSERT_EQ((*vornal)[0]->ItemClasses.size(), 2u);
  EXPECT_EQ((*vornal)[0]->ItemClasses[1].ItemId, 9);
  ASSERT_EQ((*relic)[0]->ItemData->size(), 2u);
  EXPECT_EQ((*relic)[0]->ItemData->at(1).ItemId, 8);
  ASSERT_EQ((*monsters)[0]->RewardItems->size(), 2u);
  EXPECT_EQ((*monsters)[0]->RewardItems->at(1).Count, 2);
  ASSERT_EQ((*endings)[0]->RequireEndingClasses->size(), 2u);
  EXPECT_EQ((*endings)[0]->RequireEndingClasses->at(1).SCHEDULE_NAME, "Art");
  // A row without them gets lists of its own, empty, never shared with another row.
  EXPECT_TRUE((*vornal)[1]->ItemClasses.empty());
  // The pointer is set even though the row has no list, so readers can ask for empty() without
  // testing for null first.
  ASSERT_NE((*relic)[1]->ItemData, nullptr);
  EXPECT_TRUE((*relic)[1]->ItemData->empty());
  ASSERT_NE((*monsters)[1]->RewardItems, nullptr);
  EXPECT_TRUE((*monsters)[1]->RewardItems->empty());
  // The same holds for the single object of requirements, not just for lists.
  ASSERT_NE((*endings)[1]->requireStatClass, nullptr);
  ASSERT_NE((*endings)[1]->RequireEndingClasses, nullptr);
  EXPECT_TRUE((*endings)[1]->RequireEndingClasses->empty());
}

TEST(RecordTables, RowsThatCannotBeMappedAreSkippedAndLogged) {
  // Has to exist before the parse, or the messages would not be captured.
  tabletest::LogCapture log;
  // Rows 1 to 3, counted from zero, cannot be mapped: a number where a text belongs, an array
  // instead of an object, and a boolean for a text. A bad row costs only itself, so "1" and "4"
  // remain, in order.
  auto rows = gamedata::ParseNpcData(R"([
    {"Id":"1","Name":"100"},
    {"Id":2},
    [1,2],
    {"Id":"3","Image":false},
    {"Id":"4"}
  ])");
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0]->Id, "1");
  EXPECT_EQ((*rows)[1]->Id, "4");
  // One line for each skipped row.
  EXPECT_EQ(log.lines.size(), 3u);
  // The number in the message counts from zero: row 1 is the one with the numeric Id.
  EXPECT_TRUE(log.Mentions("NPC_DATA: row 1"));
}

// Every table but the two dropped ones must be a JSON array; otherwise nothing changes.
class NonArrayTable : public ::testing::TestWithParam<TableKey> {};

// Fills a few tables with one record each as witnesses, tries four bad texts on the table under
// test and then checks that the witnesses are untouched.
TEST_P(NonArrayTable, IsAnErrorAndLeavesTheTablesAsTheyWere) {
  gamedata::GameTables tables;
  auto item = std::make_shared<ServerBaseItemClass>();
  item->Id = 1;
  tables.serverBaseItemClasses.Add(1, item);
  tables.EventClasses.push_back(std::make_shared<EventClass>());
  tables.CashShopList.push_back(std::make_shared<TableRecordTypes::CashShopData>());
  auto dictionary = gamedata::DefaultLocalizingTexts("us");

  // The first two are valid JSON but no arrays, the empty text and the cut-off array are not JSON
  // at all. All four must be refused alike.
  for (const char* text : {R"({"Id":1})", "\"text\"", "", "[1,"}) {
    auto error = gamedata::LoadTable(GetParam().id, text, tables, dictionary, {"us", nullptr});
    // A dropped table has its text ignored, so even these texts give no error; the checks after
    // the loop still apply to it.
    if (GetParam().handling == TableHandling::Dropped) {
      EXPECT_FALSE(error) << GetParam().key;
      continue;
    }
    ASSERT_TRUE(error) << GetParam().key << " " << text;
    // The message must name the table, since the caller may be loading many in a row.
    EXPECT_NE(error->find(GetParam().key), std::string::npos) << *error;
  }
  EXPECT_EQ(tables.serverBaseItemClasses.size(), 1u);
  // The very same record, not an equal one: a failed load may not rebuild the catalogue.
  EXPECT_EQ(tables.serverBaseItemClasses.Find(1), item);
  // A failed load of basic or special items must not leave anything attached.
  EXPECT_EQ(item->serverBasicItem, nullptr);
  EXPECT_EQ(item->serverSpecialItem, nullptr);
  EXPECT_EQ(tables.EventClasses.size(), 1u);
  EXPECT_EQ(tables.CashShopList.size(), 1u);
  // The built-in "us" texts number fifteen, so a failed text table neither adds nor removes one.
  EXPECT_EQ(dictionary.size(), 15u);
}

// Runs over the whole key list, so a table added there is covered without a change here. The key
// becomes the test's name and must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllTables, NonArrayTable, ::testing::ValuesIn(TableKeys),
                         [](const auto& info) { return std::string(info.param.key); });

// Each load replaces a table as a whole; the two dropped tables are not even read as JSON.
TEST(RecordTables, ALoadReplacesTheTablesAndTheDroppedOnesAreNotRead) {
  // Each of the three tables starts with one record of default values, so a load that appended
  // would show up in the sizes below.
  gamedata::GameTables tables;
  tables.NormalShop.push_back(std::make_shared<TableRecordTypes::ShopData>());
  tables.VornalList.push_back(std::make_shared<TableRecordTypes::VornalData>());
  tables.EventClasses.push_back(std::make_shared<EventClass>());
  gamedata::LocalizingDictionary dictionary{{"1", "one"}};
  EXPECT_FALSE(gamedata::LoadTable(TableId::SHOP_DATA, R"([{"ItemId":7}])", tables, dictionary, {}));
  // An empty array is a valid table and clears the old rows, unlike the empty text, which is an
  // error.
  EXPECT_FALSE(gamedata::LoadTable(TableId::VORNAL_DATA, "[]", tables, dictionary, {}));
  EXPECT_FALSE(gamedata::LoadTable(TableId::EVENT_DATA, R"([{"Id":2},{"Id":3}])", tables, dictionary, {}));
  ASSERT_EQ(tables.NormalShop.size(), 1u);
  EXPECT_EQ(tables.NormalShop[0]->ItemId, 7);
  EXPECT_TRUE(tables.VornalList.empty());
  EXPECT_EQ(tables.EventClasses.size(), 2u);

  // A copy of the list of pointers. Comparing it later detects even a reload that would produce
  // equal rows.
  const auto shop = tables.NormalShop;
  // The first and the last of these texts would be errors for any table that is read, and the
  // middle one would be loaded.
  for (TableId dropped : {TableId::FURNITURE_DATA, TableId::TodayItem_DATA})
    for (const char* text : {"not JSON at all", R"([{"Id":1}])", ""})
      EXPECT_FALSE(gamedata::LoadTable(dropped, text, tables, dictionary, {})) << text;
  EXPECT_EQ(tables.NormalShop, shop);
  EXPECT_EQ(tables.EventClasses.size(), 2u);
  EXPECT_EQ(dictionary, (gamedata::LocalizingDictionary{{"1", "one"}}));
}

// ---- fix-ups ----------------------------------------------------------------------------------

TEST(EventTable, OrderedByPriorityAndEqualPrioritiesKeepFileOrder) {
  // Lower priorities go first, and the row without one counts as 0: -1 gives 4, 0 gives 6, 3 gives
  // 2 and 5, 5 gives 1 and 3. Within the equal pairs the order of the text is kept, so the sort
  // has to be stable.
  auto rows = gamedata::ParseEventData(R"([
    {"Id":1,"EventPriority":5},{"Id":2,"EventPriority":3},{"Id":3,"EventPriority":5},
    {"Id":4,"EventPriority":-1},{"Id":5,"EventPriority":3},{"Id":6}
  ])");
  ASSERT_TRUE(rows.ok());
  std::vector<int> ids;
  for (const auto& row : *rows) ids.push_back(row->Id);
  EXPECT_EQ(ids, (std::vector<int>{4, 6, 2, 5, 1, 3}));
}

TEST(CreatureTable, NamesBecomeTextsAndClonesShareTheDrops) {
  // Only "500" has a text; the second row's "501" has none and ends as an empty name, not as the
  // bare id.
  auto rows = gamedata::ParseCreatureData(
      R"([{"shortCode":"c","Id":9,"NameID":"500","HP":30,"RewardItems":[{"itemId":4,"Count":1,"Probability":50}]},
          {"Id":10,"NameID":"501"}])",
      LookupOver({{"500", "Slime"}}));
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ((*rows)[0]->NameID, "Slime");
  EXPECT_EQ((*rows)[1]->NameID, "");
  auto copy = (*rows)[0]->Clone();
  EXPECT_EQ(copy->HP, 30);
  // The clone keeps the values but not the shortCode, which was "c" in the row.
  EXPECT_EQ(copy->shortCode, "");
  // Equal pointers: the clone has the same drop list, so a change made through one would be seen
  // through the other.
  EXPECT_EQ(copy->RewardItems, (*rows)[0]->RewardItems);
  ASSERT_EQ(copy->RewardItems->size(), 1u);
  EXPECT_EQ((*copy->RewardItems)[0].Probability, 50);
}

// Only EndingName goes through the lookup. "52" has no text there, so Num would come out empty if
// it were looked up too.
TEST(EndingIllTable, NamesBecomeTexts) {
  auto rows =
      gamedata::ParseEndingIll(R"([{"ID":"1","EndingName":"700","Num":"52"}])", LookupOver({{"700", "Knight"}}));
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ((*rows)[0]->EndingName, "Knight");
  EXPECT_EQ((*rows)[0]->Num, "52");
}

// The package id goes into the row; the other three are the values the parser must set for it.
struct PriceCase {
  int packageId;
  int count, cash, point;
};

void PrintTo(const PriceCase& c, std::ostream* os) { *os << "chest " << c.packageId; }

class RelicPrices : public ::testing::TestWithParam<PriceCase> {};

// The row brings an OriginalPoint of 5 and a Count of 3 that must not show up in the regular
// values: they depend on the package id alone, and an id outside one to five gets zeros.
TEST_P(RelicPrices, ChestsOneToFiveGetTheirRegularPrices) {
  auto rows = gamedata::ParseReplicData(
      R"([{"PackageID":)" + std::to_string(GetParam().packageId) + R"(,"OriginalPoint":5,"Count":3}])", nullptr);
  ASSERT_TRUE(rows.ok());
  const auto& relic = *(*rows)[0];
  EXPECT_EQ(relic.OriginalCount, GetParam().count);
  EXPECT_EQ(relic.OriginalCash, GetParam().cash);
  EXPECT_EQ(relic.OriginalPoint, GetParam().point);
}

// Chest 3, for instance, must come out with a count of 10 and 13000 for both prices. Ids 0 and 6
// lie just outside the range on either side.
INSTANTIATE_TEST_SUITE_P(Chests, RelicPrices,
                         ::testing::Values(PriceCase{1, 1, 1500, 1500}, PriceCase{2, 5, 7000, 7000},
                                           PriceCase{3, 10, 13000, 13000}, PriceCase{4, 1, 16500, 99999},
                                           PriceCase{5, 1, 3500, 99999}, PriceCase{0, 0, 0, 0}, PriceCase{6, 0, 0, 0}));

TEST(RelicTable, NameResolvedAndDescriptionTakesTheCount) {
  tabletest::LogCapture log;
  // The first description uses its placeholder twice and gets the 10 in both places. The second
  // row has ids without a text, and the third asks for "{1}", for which there is no value.
  auto rows = gamedata::ParseReplicData(R"([
    {"PackageID":3,"LocalizingId":"n","LocalizingContext":"c","Count":10},
    {"PackageID":4,"LocalizingId":"missing","LocalizingContext":"missing","Count":1},
    {"PackageID":5,"LocalizingId":"n","LocalizingContext":"bad","Count":2}
  ])",
                                        LookupOver({{"n", "Chest"}, {"c", "Open {0} times, {0}!"}, {"bad", "{1} x"}}));
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0]->LocalizingId, "Chest");
  EXPECT_EQ((*rows)[0]->LocalizingContext, "Open 10 times, 10!");
  // A description that is missing or has another placeholder leaves the chest without one.
  EXPECT_EQ((*rows)[1]->LocalizingId, "");
  EXPECT_EQ((*rows)[1]->LocalizingContext, "");
  EXPECT_EQ((*rows)[2]->LocalizingContext, "");
  // Two lines in all, although the second row lacks a text for its name as well as for its
  // description.
  EXPECT_EQ(log.lines.size(), 2u);
}

// An expected nullopt means that the text is refused as a whole, with no partly filled result.
struct FormatCase {
  const char* text;
  std::optional<std::string> expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ValueFormat : public ::testing::TestWithParam<FormatCase> {};

// The value is 10 in all cases, so the expected texts differ only by what the placeholder asks
// for.
TEST_P(ValueFormat, OnlyPlaceholderZeroAndEscapedBraces) {
  EXPECT_EQ(gamedata::FormatWithValue(GetParam().text, 10), GetParam().expected);
}

// A positive width pads on the left, so "{0,3}" gives " 10"; a negative one pads on the right, so
// "{0,-4}" gives "10" and two spaces. Doubled braces come out single, a lone brace or another
// index refuses the text, and an empty text is a valid result, not a refusal.
INSTANTIATE_TEST_SUITE_P(Texts, ValueFormat,
                         ::testing::Values(FormatCase{"no placeholder", "no placeholder"}, FormatCase{"{0}{0}", "1010"},
                                           FormatCase{"{{0}} is {0}", "{0} is 10"}, FormatCase{"{1}", std::nullopt},
                                           FormatCase{"{0:N0}", "10"}, FormatCase{"{0,3}", " 10"},
                                           FormatCase{"[{0,-4}]", "[10  ]"}, FormatCase{"{0:N1}", "10.0"},
                                           FormatCase{"open {", std::nullopt}, FormatCase{"close }", std::nullopt},
                                           FormatCase{"", ""}));

// The count goes through the same formatting: N0 groups 1500 as "1,500", and a width of 3 puts two
// spaces before the 5.
TEST(RelicTable, ADescriptionWithACompositePlaceholderIsFormatted) {
  auto rows = gamedata::ParseReplicData(R"([
    {"PackageID":1,"LocalizingContext":"n0","Count":1500},
    {"PackageID":2,"LocalizingContext":"width","Count":5}
  ])",
                                        LookupOver({{"n0", "Open {0:N0} chests"}, {"width", "[{0,3}] left"}}));
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ((*rows)[0]->LocalizingContext, "Open 1,500 chests");
  EXPECT_EQ((*rows)[1]->LocalizingContext, "[  5] left");
}

TEST(RelicTable, CloneSharesTheItemsAndStartsAnEmptyPercentMap) {
  TableRecordTypes::RelicClass relic;
  relic.PackageID = 2;
  relic.OriginalCash = 7000;
  // The item list exists from construction on, so it can be filled without creating it first.
  relic.ItemData->push_back({1, 2, 3, 4});
  relic.PercentValue["x"] = 5;
  auto copy = relic.Clone();
  EXPECT_EQ(copy->PackageID, 2);
  EXPECT_EQ(copy->OriginalCash, 7000);
  // Compares pointers: both relics refer to one list, while the map of percentages is a separate
  // one for each.
  EXPECT_EQ(copy->ItemData, relic.ItemData);
  EXPECT_TRUE(copy->PercentValue.empty());
  // The original keeps its entry, so cloning may not move the map or clear it at the source.
  EXPECT_EQ(relic.PercentValue.size(), 1u);
}

// Name and Explanation fall back to an empty string, but EventText is optional and must be absent
// both when the key is missing and when its id has no text. Code that shows the event text can
// then test for presence alone.
TEST(CashShopTable, TextsResolvedAndAbsentEventTextStaysAbsent) {
  auto rows = gamedata::ParseCashShop(R"([
    {"ID":1,"Name":"10","Explanation":"11","EventText":"12","IapPrice":1.99,"Count":"x3"},
    {"ID":2,"Name":"nope","Explanation":"11"},
    {"ID":3,"EventText":"nope","IapPrice":null}
  ])",
                                      LookupOver({{"10", "Pack"}, {"11", "Desc"}, {"12", "Sale"}}));
  ASSERT_TRUE(rows.ok());
  const auto& first = *(*rows)[0];
  EXPECT_EQ(first.Name, "Pack");
  EXPECT_EQ(first.Explanation, "Desc");
  EXPECT_EQ(first.EventText, "Sale");
  EXPECT_EQ(first.IapPrice, 1.99);
  // Count is a text in this table, so "x3" comes through unchanged.
  EXPECT_EQ(first.Count, "x3");
  EXPECT_EQ(first.ItemLabel, "");
  EXPECT_EQ((*rows)[1]->Name, "");
  // This row has no EventText key; the third row has one whose id resolves to nothing.
  EXPECT_FALSE((*rows)[1]->EventText.has_value());
  EXPECT_FALSE((*rows)[1]->IapPrice.has_value());
  EXPECT_FALSE((*rows)[2]->EventText.has_value());
}

// ---- the item catalogue ------------------------------------------------------------------------

class ItemCatalogueTest : public ::testing::Test {
 protected:
  // The ids are out of numeric order and 10 comes twice, so the tests can tell table order from id
  // order and the first row of an id from a later one.
  void SetUp() override {
    auto base = gamedata::ParseBaseItemData(R"([
      {"Id":30,"ItemType":"WEAPON","name":"n30"},{"Id":10,"ItemType":"ETC"},{"Id":20,"ItemType":"TABLE"},
      {"Id":10,"ItemType":"DUPLICATE"}
    ])");
    ASSERT_TRUE(base.ok());
    catalogue = std::move(*base);
  }
  gamedata::ItemCatalogue catalogue;
  // A member, so it is already capturing when SetUp parses the catalogue; the message about the
  // duplicate item falls there.
  tabletest::LogCapture log;
};

TEST_F(ItemCatalogueTest, ItemsByIdInTableOrderAndTheFirstOfAnIdKept) {
  // Four rows but three items, as the second row with id 10 is dropped.
  ASSERT_EQ(catalogue.size(), 3u);
  EXPECT_EQ(catalogue.ordered[0]->Id, 30);
  EXPECT_EQ(catalogue.ordered[1]->Id, 10);
  EXPECT_EQ(catalogue.ordered[2]->Id, 20);
  // "ETC" comes from the first row with this id, so a later duplicate does not overwrite it.
  EXPECT_EQ(catalogue.Find(10)->ItemType, "ETC");
  EXPECT_EQ(catalogue.Find(30)->name, "n30");
  EXPECT_EQ(catalogue.Find(30)->serverBasicItem, nullptr);
  // The dropped duplicate is reported with its id.
  EXPECT_TRUE(log.Mentions("item 10"));
}

// Parsing drops only the row whose id the catalogue does not know. Both rows for item 30 stay, and
// as they are attached in order the last one ends up on the item.
TEST_F(ItemCatalogueTest, BasicRowsAttachByIdTheLaterWinsAndUnknownIdsAreSkipped) {
  auto rows = gamedata::ParseBasicItemData(R"([
    {"Id":30,"Resource":"first","StatClass":{"Power":{"MAX_VALUE":4}}},
    {"Id":99,"Resource":"unknown"},
    {"Id":30,"Resource":"second","StatClass":{"Power":{"MAX_VALUE":6}}},
    {"Id":10}
  ])",
                                           catalogue);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(rows->size(), 3u);
  EXPECT_TRUE(log.Mentions("item 99"));
  // Taken before the attachment, to show afterwards that the record was filled in place and not
  // exchanged.
  auto thirty = catalogue.Find(30);
  gamedata::AttachBasicItems(*rows, catalogue);
  EXPECT_EQ(catalogue.Find(30), thirty);  // the catalogue's records stay in place
  ASSERT_NE(thirty->serverBasicItem, nullptr);
  EXPECT_EQ(thirty->serverBasicItem->Resource, "second");
  // The statistics come from the same second row, so the two rows are not merged: the 4 of the
  // first is gone.
  EXPECT_EQ(thirty->serverBasicItem->StatClass->Power.MAX_VALUE, 6);
  // A row with nothing but its id is attached too; what counts is that the row exists.
  ASSERT_NE(catalogue.Find(10)->serverBasicItem, nullptr);
  EXPECT_EQ(catalogue.Find(20)->serverBasicItem, nullptr);
}

// Here the first row of an id wins, the opposite of the basic rows: the parse result is itself
// keyed by id, so the second row for 20 never gets in.
TEST_F(ItemCatalogueTest, SpecialItemsAttachByIdAndUnknownIdsAreSkipped) {
  auto specials = gamedata::ParseSpecialItemData(R"([
    {"Id":20,"Group":1,"SetEffect":5,"scheduleName":["Fight","Art"]},
    {"Id":77},
    {"Id":20,"Group":2}
  ])",
                                                 catalogue);
  ASSERT_TRUE(specials.ok());
  // Of three rows, one is unknown to the catalogue and one is a duplicate.
  ASSERT_EQ(specials->size(), 1u);
  gamedata::AttachSpecialItems(*specials, catalogue);
  auto table = catalogue.Find(20);
  ASSERT_NE(table->serverSpecialItem, nullptr);
  // Table and catalogue share one record, so either way of reaching it shows the same data.
  EXPECT_EQ(table->serverSpecialItem, specials->Find(20));
  EXPECT_EQ(table->serverSpecialItem->Group, 1);
  EXPECT_EQ(table->serverSpecialItem->scheduleName, (std::vector<std::string>{"Fight", "Art"}));
  EXPECT_EQ(catalogue.Find(30)->serverSpecialItem, nullptr);
  EXPECT_TRUE(log.Mentions("item 77"));
}

// ---- ending tables ------------------------------------------------------------------------------

TEST(EndingTables, AStatisticWithoutBoundsOrWithoutObjectRequiresNothing) {
  // The statistics cover the ways a bound can be absent: an empty object, an object with one bound
  // only, an explicit null, and no object at all. Each leaves the bound unset without touching the
  // other one, so Strength has an upper 50 and Int a lower 20.
  auto rows = gamedata::ParseWorkEndingData(R"([{
    "endingName":"52","requireGold":-100,"requireClearEventId":[3,1],
    "requireStatClass":{"Health":{},"Strength":{"UPPER_VALUE":50},"Int":{"LOWER_VALUE":20,"UPPER_VALUE":null}},
    "RequireEndingClasses":[{"SCHEDULE_NAME":"Fight","REQUIRE_SCHEDULE_COUNT":{"UPPER_VALUE":3}}],
    "RequireEndingItemListClasses":[{"itemId":5,"itemCount":2}],
    "EndingStartConversationClasses":[{"typeId":"1","conversationTextId":"a"},{"typeId":"2","conversationTextId":"b"}],
    "Require_ConditionCount":4
  }])");
  ASSERT_TRUE(rows.ok()) << rows.error;
  const auto& ending = *(*rows)[0];
  const auto& stats = *ending.requireStatClass;
  EXPECT_FALSE(stats.Health.UPPER_VALUE || stats.Health.LOWER_VALUE);
  EXPECT_EQ(stats.Strength.UPPER_VALUE, 50);
  EXPECT_FALSE(stats.Strength.LOWER_VALUE);
  EXPECT_EQ(stats.Int.LOWER_VALUE, 20);
  EXPECT_FALSE(stats.Int.UPPER_VALUE);
  EXPECT_FALSE(stats.Malady.UPPER_VALUE || stats.Malady.LOWER_VALUE);  // left out of the row
  // A statistic can also be found by its field name, and the case of the letters has to match
  // exactly.
  ASSERT_NE(stats.Find("Warrior_E"), nullptr);
  EXPECT_EQ(stats.Find("warrior_e"), nullptr);
  EXPECT_EQ(*ending.requireClearEventId, (std::vector<int>{3, 1}));
  EXPECT_EQ((*ending.RequireEndingClasses)[0].REQUIRE_SCHEDULE_COUNT.UPPER_VALUE, 3);
  EXPECT_EQ((*ending.RequireEndingItemListClasses)[0].itemCount, 2);
  ASSERT_EQ(ending.EndingStartConversationClasses->size(), 2u);
  EXPECT_EQ((*ending.EndingStartConversationClasses)[1].conversationTextId, "b");
  EXPECT_EQ(ending.Require_ConditionCount, 0);  // a working field, never read from the table
}

// Values belong to each clone, lists do not. The 40 set on the copy leaves the row at 0, while the
// 8 pushed through the copy also appears in the row's eventNum.
TEST(EndingTables, ClonesCopyValuesAndShareLists) {
  auto rows = gamedata::ParseMarriageEndingData(
      R"([{"Id":2,"eventNum":[7],"totalMarriageScore":9,"EndingLastConversationClasses":[{"typeId":"3"}]}])");
  ASSERT_TRUE(rows.ok());
  auto& row = *(*rows)[0];
  // The 9 in the text is ignored: the score is worked out later and starts at 0.
  EXPECT_EQ(row.totalMarriageScore, 0);
  auto copy = row.Clone();
  copy->totalMarriageScore = 40;
  copy->eventNum->push_back(8);
  EXPECT_EQ(row.totalMarriageScore, 0);
  EXPECT_EQ(*row.eventNum, (std::vector<int>{7, 8}));
  EXPECT_EQ(copy->EndingLastConversationClasses, row.EndingLastConversationClasses);
}

// Each key has to land in the field of the same name. The sister's conversation is filled from the
// row, and the player's, which the row lacks, is an empty list behind a valid pointer.
TEST(EndingTables, TotalResultAndSkeletonRowsByFieldName) {
  auto totals = gamedata::ParseTotalResultEnding(
      R"([{"Id":4,"SkeletonId":2,"mainBg":"m","TotalResultSisterConversationClasses":[{"typeId":"x"},{"typeId":"y"}]}])");
  auto skeletons = gamedata::ParseSkeletonTextId(
      R"([{"SkeletonId":3,"scheduleName":"Fight","AnimationName":"swing","TextID1":"1","TextID2":"2"}])");
  ASSERT_TRUE(totals.ok() && skeletons.ok());
  EXPECT_EQ((*totals)[0]->SkeletonId, 2);
  EXPECT_EQ((*totals)[0]->TotalResultSisterConversationClasses->at(1).typeId, "y");
  EXPECT_TRUE((*totals)[0]->TotalResultPlayerConversationClasses->empty());
  EXPECT_EQ((*skeletons)[0]->SkeletonId, 3);
  EXPECT_EQ((*skeletons)[0]->TextID2, "2");
}

// ---- the whole load ------------------------------------------------------------------------------

// The text table goes first so later tables resolve against it; the catalogue goes before its rows.
TEST(LoadTable, TablesInLoadOrderSeeTheTextsAndTheCatalogue) {
  gamedata::GameTables tables;
  auto dictionary = gamedata::DefaultLocalizingTexts("us");
  // Holds the dictionary by reference, so ids resolve as soon as the text table has been loaded
  // into it. With a copy taken here the later tables would see only the built-in texts, and
  // creature 9 would have no name.
  gamedata::TableContext context{"us", [&](const std::string& id) -> std::optional<std::string> {
                                   auto it = dictionary.find(id);
                                   return it == dictionary.end() ? std::nullopt : it->second;
                                 }};
  // Only the tables that matter here get rows; the others are loaded as empty arrays in the loop.
  const std::map<TableId, std::string> texts{
      {TableId::LOCALIZING_DATA, R"([{"Id":"500","LocalizingLanguages":{"us":"Slime"}}])"},
      {TableId::BASE_ITEM_DATA, R"([{"Id":1}])"},
      {TableId::BASIC_ITEM_DATA, R"([{"Id":1,"Resource":"sword"}])"},
      {TableId::CREATRE_DATA, R"([{"Id":9,"NameID":"500"}])"},
      {TableId::SPECIAL_ITEM_DATA, R"([{"Id":1,"Group":2}])"},
  };
  // The order of TableKeys is the load order under test. Moving an item table ahead of the base
  // items, or the creatures ahead of the texts, would break the checks below.
  for (const auto& table : TableKeys) {
    auto it = texts.find(table.id);
    auto error = gamedata::LoadTable(table.id, it == texts.end() ? "[]" : it->second, tables, dictionary, context);
    // gtest evaluates the message only when the check fails, so *error is read only when there is
    // an error.
    EXPECT_FALSE(error) << table.key << ": " << *error;
  }
  // "500" became "Slime", which shows that the text table had been loaded before the creatures.
  EXPECT_EQ(tables.monsterClass.at(0)->NameID, "Slime");
  auto item = tables.serverBaseItemClasses.Find(1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->serverBasicItem->Resource, "sword");
  EXPECT_EQ(item->serverSpecialItem->Group, 2);
  // LoadTable attaches by itself: the special item reached through the catalogue is the very
  // record kept in its own table.
  EXPECT_EQ(tables.serverSpecialItems.Find(1), item->serverSpecialItem);
}

}  // namespace
