// The shipped sample data: every table file is there and well formed, the rows refer only to
// texts and items that exist, and the archive the build packs deciphers back to the same tables.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CipherSettings.h"
#include "core/Crypto.h"
#include "core/records/StatRecords.h"
#include "server/ArchiveUnpacker.h"
#include "server/TableKeys.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Both roots are compile definitions. The tables are read straight from the source tree, while the
// archive lies in the build tree and exists only once the build has packed it.
const fs::path kDataFolder = fs::path(TAVIX_SOURCE_DIR) / "data";
const fs::path kArchive = fs::path(TAVIX_BINARY_DIR) / "data" / "BALANCE_DATA.zip";

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened reads as
  // an empty string, with no exception.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

json Table(std::string_view key) {
  // The last argument turns parse exceptions off, so a missing or malformed file comes back as a
  // discarded value. The first test looks for that value and names the table at fault.
  return json::parse(ReadFile(kDataFolder / (std::string(key) + ".json")), nullptr, false);
}

TEST(SampleData, EveryTableIsAJsonArrayOfRowsAndNoOtherFileLooksLikeOne) {
  std::set<std::string> expected;
  for (const auto& table : TableKeys) {
    SCOPED_TRACE(std::string(table.key));
    expected.insert(std::string(table.key) + ".json");
    ASSERT_TRUE(fs::is_regular_file(kDataFolder / (std::string(table.key) + ".json")));
    const json rows = Table(table.key);
    ASSERT_FALSE(rows.is_discarded()) << "not valid JSON";
    ASSERT_TRUE(rows.is_array());
    for (const auto& row : rows) EXPECT_TRUE(row.is_object()) << row.dump();
  }
  std::set<std::string> found;
  for (const auto& item : fs::directory_iterator(kDataFolder)) {
    if (item.path().extension() == ".json") found.insert(item.path().filename().string());
  }
  // By now the asserts in the loop have shown that every expected file exists, so a difference
  // here means a .json file in the folder that no entry of TableKeys names.
  EXPECT_EQ(found, expected);
}

// Text ids that the loaded rows show: a missing one would only show up as a blank on screen.
class SampleDataReferences : public ::testing::Test {
 protected:
  // Loads the texts and the item catalogue anew for each test. emplace keeps the first row of a
  // repeated text id and reports the second through its false result, while a repeated item id
  // simply replaces the earlier row.
  void SetUp() override {
    for (const auto& row : Table("LOCALIZING_DATA")) {
      const std::string id = row.at("Id").get<std::string>();
      EXPECT_TRUE(texts.emplace(id, row.at("LocalizingLanguages")).second) << "duplicate text id " << id;
    }
    for (const auto& row : Table("BASE_ITEM_DATA")) items[row.at("Id").get<int>()] = row;
  }

  // An absent field or an empty string means that the row shows no text, and passes. The ASSERT
  // inside leaves only this helper, so the calling test goes on and reports the other rows too. A
  // language that is absent counts the same as one with an empty text.
  void ExpectText(const json& row, const char* field) {
    if (!row.contains(field) || row.at(field).get<std::string>().empty()) return;
    const std::string id = row.at(field).get<std::string>();
    const auto it = texts.find(id);
    ASSERT_NE(it, texts.end()) << field << " " << id << " has no text";
    for (const char* language : {"kr", "us", "jp", "ch"}) {
      EXPECT_FALSE(it->second.value(language, "").empty()) << "text " << id << " lacks " << language;
    }
  }

  std::map<std::string, json> texts;
  std::map<int, json> items;
};

TEST_F(SampleDataReferences, FirstScreensFindTheirTextsInAllFourLanguages) {
  for (const char* id : {"167",   "30114", "30115", "65328", "65313", "65314", "65334", "65335", "Sister", "Brother",
                         "30005", "65210", "30074", "30075", "30076", "30235", "30073", "30221", "22",     "57"}) {
    // These ids come from no table row, so each is wrapped in a one-field object to pass through
    // the same check as the rows.
    ExpectText(json{{"id", id}}, "id");
  }
  for (const auto& row : Table("BASE_ITEM_DATA")) {
    ExpectText(row, "name");
    ExpectText(row, "context");
  }
  for (const auto& row : Table("SCHEDULE_DATA")) {
    for (const char* field : {"ScheduleName", "NpcName", "StartContext", "SuccessContext", "FailContext",
                              "SuccessAfterContext", "FailAfterContext", "NotGoldContext"}) {
      ExpectText(row, field);
    }
    for (const auto& level : row.at("ScheduleManageData")) {
      ExpectText(level, "DATA_LEVEL");
      // The statistic's name, a key of the object, is itself used as a text id, so every statistic
      // a level changes needs a text row spelled the same way.
      for (const auto& [stat, bounds] : level.at("SchedulePlayerStat").items()) ExpectText(json{{"s", stat}}, "s");
    }
  }
  for (const auto& row : Table("EVENT_DATA")) {
    ExpectText(row, "npcName");
    for (const auto& line : row.at("EventConversations")) {
      // REPLACE_ABILITY is let through as a marker and needs no text row; any other non-empty
      // context must be a text id.
      if (line.at("context") != "REPLACE_ABILITY") ExpectText(line, "context");
    }
  }
  for (const auto& row : Table("NPC_DATA")) ExpectText(row, "Name");
  for (const auto& row : Table("CREATRE_DATA")) ExpectText(row, "NameID");
  for (const auto& row : Table("BUFF_DATA")) {
    ExpectText(row, "NameID");
    ExpectText(row, "SummaryID");
  }
}

TEST_F(SampleDataReferences, ItemsThatOtherRowsNameAreInTheCatalogue) {
  // This has to be an ASSERT: operator[] on the next line would insert a null row for a missing
  // 300, and at() on that row would throw.
  ASSERT_TRUE(items.contains(300)) << "the default clothes";
  EXPECT_EQ(items[300].at("ItemType"), "COSTUME");
  for (int furniture : {510, 520}) EXPECT_TRUE(items.contains(furniture)) << furniture;

  std::set<int> basicIds;
  for (const auto& row : Table("BASIC_ITEM_DATA")) basicIds.insert(row.at("Id").get<int>());
  // Together with the next loop this demands the same ids in both tables. An id found only in the
  // catalogue fails here, one found only among the basic rows fails there.
  for (const auto& [id, row] : items) EXPECT_TRUE(basicIds.contains(id)) << "item " << id << " has no basic row";
  for (int id : basicIds) EXPECT_TRUE(items.contains(id)) << "basic row " << id;
  for (const auto& row : Table("SPECIAL_ITEM_DATA")) EXPECT_TRUE(items.contains(row.at("Id").get<int>()));
  for (const auto& row : Table("BUFF_DATA")) EXPECT_TRUE(items.contains(row.at("ItemId").get<int>()));
  for (const auto& row : Table("EVENT_DATA")) {
    for (const char* list : {"giveItem", "takeItem", "existCheckItem"}) {
      // An event may leave out any of the three lists, which then counts as empty, but an entry
      // that is present must carry an itemId.
      for (const auto& entry : row.value(list, json::array()))
        EXPECT_TRUE(items.contains(entry.at("itemId").get<int>()));
    }
  }
  for (const auto& row : Table("VORNAL_DATA")) {
    for (const auto& entry : row.at("ItemClasses")) EXPECT_TRUE(items.contains(entry.at("ItemId").get<int>()));
  }
}

// The planner and the period runners look a schedule up by its English name and need a level
// that a counter of 0 reaches, with bounds on real statistics.
TEST(SampleData, SchedulesHaveAStartingLevelAndRealStatistics) {
  std::set<std::string> englishNames;
  std::set<std::string> kinds;
  for (const auto& row : Table("SCHEDULE_DATA")) {
    const std::string name = row.at("ScheduleEnglishName");
    SCOPED_TRACE(name);
    EXPECT_TRUE(englishNames.insert(name).second) << "two rows share the name";
    // The kind is recorded before the skip below. With the two lines swapped, 모험 would never enter
    // the set and the last check of this test would fail.
    kinds.insert(row.at("ScheduleType").get<std::string>());
    if (row.at("ScheduleType") == "모험") continue;
    bool startLevel = false;
    for (const auto& level : row.at("ScheduleManageData")) {
      // One level has to meet both conditions at once. If the levels require counts 0 and 10 and
      // only the second has LEARNING_MONEY, startLevel stays false.
      startLevel |= level.at("REQUIRE_COUNT") == 0 && level.contains("LEARNING_MONEY");
      ASSERT_TRUE(level.at("SchedulePlayerStat").is_object());
      for (const auto& [stat, bounds] : level.at("SchedulePlayerStat").items()) {
        StatRecordTypes::PlayerStatClass statistics;
        // The lookup goes by the name in the data against a default record, so a misspelt
        // statistic gives null. Equal bounds pass the next check, as a fixed amount.
        EXPECT_NE(statistics.Find(stat), nullptr) << stat << " is no statistic";
        EXPECT_LE(bounds.at("MIN_VALUE").get<int>(), bounds.at("MAX_VALUE").get<int>()) << stat;
      }
    }
    EXPECT_TRUE(startLevel);
  }
  for (const char* kind : {"배우기", "일하기", "요양", "자유시간", "모험"}) EXPECT_TRUE(kinds.contains(kind)) << kind;
}

TEST(SampleData, BuiltArchiveDeciphersBackToTheSameTables) {
  ASSERT_TRUE(fs::exists(kArchive)) << kArchive << " is missing: build the game_data target";
  auto settings = BuiltInCipherSettings();
  ASSERT_TRUE(settings) << settings.error;
  ASSERT_TRUE(Crypto::Configure(*settings.settings));

  // The process id keeps test runs going on at the same time out of each other's folder. Clearing
  // it first matters because a failed ASSERT below returns before the final remove_all and leaves
  // files behind.
  const fs::path folder = fs::temp_directory_path() / ("tavix-sample-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const auto result = ArchiveUnpacker().Unpack(kArchive, folder);
  ASSERT_TRUE(result.Ok()) << ArchiveUnpacker::StatusName(result.status) << " " << result.entry;

  for (const auto& table : TableKeys) {
    SCOPED_TRACE(std::string(table.key));
    const std::string file = ReadFile(folder / (std::string(table.key) + ".TXT"));
    // Only the first line is cipher text. Without a line break find gives npos, and substr then
    // takes the whole file.
    const auto plain = Crypto::Decrypt(file.substr(0, file.find('\n')));
    ASSERT_TRUE(plain.has_value());
    // Parsed values are compared, not text, so spacing and the order of keys within an object may
    // differ between the source file and the packed one.
    EXPECT_EQ(json::parse(*plain), Table(table.key));
  }
  fs::remove_all(folder);
}

}  // namespace
