// The game-data load: progress line and hand-over, the re-download dialog for missing and
// unreadable tables and bad archives (with the game state left as it was), the text merge, the
// reload after an ending, and the shipped archive through the real unzip and cipher.
#include "server/BalanceDataSetting.h"
#include "server/support/FileBytes.h"

#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CipherSettings.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "server/LocalizingTexts.h"
#include "server/TableKeys.h"
#include "support/GameWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kDataFolder = fs::path(TAVIX_SOURCE_DIR) / "data";
const fs::path kShippedArchive = fs::path(TAVIX_BINARY_DIR) / "data" / "BALANCE_DATA.zip";

std::string SampleJson(std::string_view key) { return ReadFile(kDataFolder / (std::string(key) + ".json")); }

// The cipher text of `plain` under key material other than the game's.
std::string EncipherWithOtherKey(const std::string& plain) {
  const std::array<std::uint8_t, 8> salt{1, 2, 3, 4, 5, 6, 7, 8};
  const auto derived = Crypto::DeriveBytes("0123456789abcdef0123456789abcdef", salt, 1000, 48);
  const std::span<const std::uint8_t> all(derived);
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
  return Crypto::ToBase64(*Crypto::AesCbc(true, all.first(32), all.subspan(32, 16), bytes));
}

struct ZipEntry {
  std::string name;
  std::string content;
  std::optional<zip_uint32_t> unixMode;
};

void WriteZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    ASSERT_NE(source, nullptr);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
    if (entry.unixMode) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       *entry.unixMode << 16);
    }
  }
  ASSERT_EQ(zip_close(archive), 0);
}

using Pointers = std::vector<const void*>;
template <class Rows>
Pointers PointersOf(const Rows& rows) {
  Pointers pointers;
  for (const auto& row : rows) pointers.push_back(row.get());
  return pointers;
}

// Every table destination of the game state, by record identity, with the texts and the version.
struct Snapshot {
  std::vector<Pointers> tables;
  gamedata::LocalizingDictionary dictionary;
  int maxAbilityCount = 0;
  std::string storedVersion;
  bool operator==(const Snapshot&) const = default;

  static Snapshot Of(const DataManager& dm) {
    Snapshot s;
    s.tables = {PointersOf(dm.serverBaseItemClasses.ordered),
                PointersOf(dm.serverSpecialItems.ordered),
                PointersOf(dm.ServerSpecialItemUpgrades),
                PointersOf(dm.ServerBuffAllItemClasses),
                PointersOf(dm.EventClasses),
                PointersOf(dm.NpcClasses),
                PointersOf(dm.monsterClass),
                PointersOf(dm.monsterIndun),
                PointersOf(dm.WorkEndingClasses),
                PointersOf(dm.MarriageEndingClasses),
                PointersOf(dm.TotalResultEndingClasses),
                PointersOf(dm.SkeletonAndTextIDClasses),
                PointersOf(dm.CombineMetadatas),
                PointersOf(dm.SocialDataClasses),
                PointersOf(dm.BalanceScheduleDatas),
                PointersOf(dm.talkDatas),
                PointersOf(dm.Peddlings),
                PointersOf(dm.NormalShop),
                PointersOf(dm.VornalList),
                PointersOf(dm.CashShopList),
                PointersOf(dm.EndingIllDatas),
                PointersOf(dm.TravelIllDatas),
                PointersOf(dm.relicDatas),
                PointersOf(dm.FurnitureList),
                PointersOf(dm.TodayItemList)};
    s.dictionary = dm.LocalizingDictionary;
    s.maxAbilityCount = dm.MaxAbilityCount;
    s.storedVersion = Crypto::GetString(BalanceDataSetting::VersionKey, "");
    return s;
  }
};

void PrintTo(const Snapshot& s, std::ostream* out) {
  *out << "tables of sizes";
  for (const auto& table : s.tables) *out << " " << table.size();
  *out << ", " << s.dictionary.size() << " texts, MaxAbilityCount " << s.maxAbilityCount << ", version \""
       << s.storedVersion << "\"";
}

class BalanceLoader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto settings = BuiltInCipherSettings();
    ASSERT_TRUE(settings) << settings.error;
    Crypto::Configure(*settings.settings);
    ASSERT_TRUE(Crypto::IsReady());
  }

  void SetUp() override {
    root = fs::temp_directory_path() / ("tavix-loader-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    w.app().persistentDataPath = root;
    dm->PlayerId = "P1";
    dm->LocalizingDictionary = gamedata::DefaultLocalizingTexts(language);
    fs::create_directories(Folder());

    auto& hooks = loader.hooks();
    hooks.setProgressText = [this](const std::string& text) { progress.push_back(text); };
    hooks.setProgressFill = [this](float amount) { fills.push_back(amount); };
    hooks.setVersionText = [this](const std::string& text) { versionLines.push_back(text); };
    hooks.resumeTitleAnimation = [this] { ++animationsResumed; };
    hooks.showLoadingScreen = [this](const std::string& text) { loadingScreens.push_back(text); };
    hooks.showDialog = [this](const BalanceDataSetting::MissingFileDialog& dialog) { dialogs.push_back(dialog); };
    hooks.downloadAgain = [this](const std::string& version) { downloads.push_back(version); };
    hooks.isBalanceFileDownloaded = [this] { return downloaded; };
    hooks.localizingLanguage = [this] { return language; };
    hooks.gameStart = [this] { ++gameStarts; };
    w.Frames(1);
  }

  void TearDown() override { fs::remove_all(root); }

  static fs::path Folder() { return BalanceDataSetting::DataFolder(); }
  static fs::path TableFile(std::string_view key) { return Folder() / (std::string(key) + ".TXT"); }

  static void WriteTable(std::string_view key, const std::string& plainJson) {
    WriteFile(TableFile(key), Crypto::Encrypt(plainJson) + "\n");
  }
  static void WriteSampleTables() {
    for (const auto& table : TableKeys) WriteTable(table.key, SampleJson(table.key));
  }

  void ForgetRecorded() {
    progress.clear();
    fills.clear();
    versionLines.clear();
    loadingScreens.clear();
    dialogs.clear();
    downloads.clear();
    animationsResumed = 0;
    gameStarts = 0;
  }

  // Runs one load to its end, and a few frames more to catch anything that follows it.
  void LoadAndWait(const std::string& version, bool unpack = false) {
    loader.Load(BalanceDataSetting::ArchivePath(), Folder(), unpack, version);
    WaitForTheLoad();
  }
  void WaitForTheLoad() {
    ASSERT_TRUE(w.RunUntil([&] { return !loader.IsLoading(); }, 30));
    w.Frames(3);
  }

  // A complete load of the sample tables, version "1.0.0", as the state a later load starts from.
  void LoadBaseline() {
    WriteSampleTables();
    LoadAndWait("1.0.0");
    ASSERT_EQ(gameStarts, 1);
    ASSERT_TRUE(dialogs.empty());
    ForgetRecorded();
  }

  void ExpectMissingFileDialog() {
    ASSERT_EQ(dialogs.size(), 1u);
    const auto& dialog = dialogs[0];
    EXPECT_EQ(dialog.title, "Velmor Days");
    EXPECT_EQ(dialog.message, "Some files were damaged.\nWould you like to try downloading again?");
    EXPECT_EQ(dialog.okText, "Confirm");
    EXPECT_EQ(dialog.cancelText, "Cancel");
    EXPECT_FALSE(dialog.okCentred);
    EXPECT_EQ(gameStarts, 0);
  }

  std::string language = "us";
  tavix::test::GameWorld w{{.scene = "TitleScene"}};
  BalanceDataSetting loader;
  DataManager* dm = w.dm;
  fs::path root;
  bool downloaded = true;

  std::vector<std::string> progress;
  std::vector<float> fills;
  std::vector<std::string> versionLines;
  std::vector<std::string> loadingScreens;
  std::vector<BalanceDataSetting::MissingFileDialog> dialogs;
  std::vector<std::string> downloads;
  int animationsResumed = 0;
  int gameStarts = 0;
};

TEST_F(BalanceLoader, CompleteFolderCountsTheTablesAndHandsOverOnceWithEverythingInPlace) {
  WriteSampleTables();
  // Without an update the archive is not touched, even a broken one.
  WriteFile(BalanceDataSetting::ArchivePath(), "not a zip");
  Snapshot atHandOver;
  loader.hooks().gameStart = [&] {
    ++gameStarts;
    atHandOver = Snapshot::Of(*dm);
  };

  loader.Load(BalanceDataSetting::ArchivePath(), Folder(), false, "1.0.7");
  // A second start while the first runs is refused; the first still hands over once.
  auto second = loader.Load(BalanceDataSetting::ArchivePath(), Folder(), false, "9.9.9");
  EXPECT_TRUE(second.IsDone());
  WaitForTheLoad();
  w.Frames(30);

  std::vector<std::string> expected{"I'm bringing in data."};
  for (int i = 2; i <= 27; ++i) expected.push_back("DATA " + std::to_string(i) + "/27 Loading...");
  expected.push_back("Touch the screen to start.");  // text 65334 of the text table
  EXPECT_EQ(progress, expected);
  EXPECT_EQ(fills, std::vector<float>{1.0f});
  EXPECT_EQ(versionLines, std::vector<std::string>{"USER ID : P1 | Localizing Version : 1.0.7"});
  EXPECT_EQ(animationsResumed, 1);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(gameStarts, 1);

  // At the hand-over the tables, the limit and the version are already in place.
  EXPECT_EQ(atHandOver.maxAbilityCount, 2000);
  EXPECT_EQ(atHandOver.storedVersion, "1.0.7");
  EXPECT_EQ(atHandOver, Snapshot::Of(*dm));
  EXPECT_EQ(dm->serverBaseItemClasses.size(), json::parse(SampleJson("BASE_ITEM_DATA")).size());
  EXPECT_TRUE(dm->FurnitureList.empty());
  EXPECT_TRUE(dm->TodayItemList.empty());
}

TEST_F(BalanceLoader, WaitsForTheDownloadBeforeTouchingAnything) {
  WriteSampleTables();
  downloaded = false;
  loader.Load(BalanceDataSetting::ArchivePath(), Folder(), false, "1.0.7");
  w.Frames(20);
  EXPECT_TRUE(loader.IsLoading());
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(dm->serverBaseItemClasses.empty());
  EXPECT_EQ(Crypto::GetString(BalanceDataSetting::VersionKey, ""), "");

  downloaded = true;
  WaitForTheLoad();
  EXPECT_EQ(gameStarts, 1);
  EXPECT_EQ(dm->serverBaseItemClasses.size(), json::parse(SampleJson("BASE_ITEM_DATA")).size());
}

// The texts in use are copied on the main thread as the load starts, before it moves to a
// worker: the game state is never read there, so a text the game changes in the meantime is
// not half read by the load (and is not the load's).
TEST_F(BalanceLoader, TheTextsInUseAreCopiedBeforeTheWorkLeavesTheMainThread) {
  WriteSampleTables();
  dm->LocalizingDictionary["TEST_BEFORE"] = "before";
  loader.Load(BalanceDataSetting::ArchivePath(), Folder(), false, "1.0.7");
  ASSERT_TRUE(loader.IsLoading());
  dm->LocalizingDictionary["TEST_AFTER"] = "after";
  WaitForTheLoad();
  ASSERT_EQ(gameStarts, 1);
  EXPECT_EQ(dm->LocalizingDictionary["TEST_BEFORE"], "before");
  EXPECT_FALSE(dm->LocalizingDictionary.contains("TEST_AFTER"));
}

// One table of each kind: the text table, a table of rows, a parser table and a dropped one.
TEST_F(BalanceLoader, AnyMissingTableFileEndsInTheDialogWithTheStateUnchanged) {
  LoadBaseline();
  for (const char* key : {"LOCALIZING_DATA", "BUFF_DATA", "SCHEDULE_DATA", "TodayItem_DATA"}) {
    SCOPED_TRACE(key);
    WriteSampleTables();
    fs::remove(TableFile(key));
    const Snapshot before = Snapshot::Of(*dm);

    LoadAndWait("2.0.0");

    ExpectMissingFileDialog();
    EXPECT_EQ(Snapshot::Of(*dm), before);
    EXPECT_EQ(Crypto::GetString(BalanceDataSetting::VersionKey, ""), "1.0.0");
    // No table was read: the line still shows the start of the load.
    EXPECT_EQ(progress, std::vector<std::string>{"I'm bringing in data."});
    ForgetRecorded();
  }
}

TEST_F(BalanceLoader, DialogOkClearsTheVersionAndDownloadsAgainAndCancelQuits) {
  LoadBaseline();
  fs::remove(TableFile("COMBINE_DATA"));
  LoadAndWait("2.0.0");
  ExpectMissingFileDialog();
  const auto dialog = dialogs[0];

  dialog.cancelAction();
  EXPECT_TRUE(w.app().quitRequested);
  EXPECT_EQ(Crypto::GetString(BalanceDataSetting::VersionKey, ""), "1.0.0");

  dialog.okAction();
  EXPECT_EQ(Crypto::GetString(BalanceDataSetting::VersionKey, "none"), "none");
  EXPECT_EQ(downloads, std::vector<std::string>{"2.0.0"});

  // The download step's new load runs and completes.
  WriteSampleTables();
  LoadAndWait("2.0.0");
  EXPECT_EQ(gameStarts, 1);
  EXPECT_EQ(Crypto::GetString(BalanceDataSetting::VersionKey, ""), "2.0.0");
}

// A table that is there but cannot be read stops at that table, shows the same dialog and
// changes nothing: not even the tables read before it.
TEST_F(BalanceLoader, UnreadableTableEndsInTheDialogWithTheStateUnchanged) {
  struct Case {
    const char* name;
    const char* key;
    std::string content;  // the file as written
  };
  const std::string notJson = Crypto::Encrypt("[{\"Id\": 1,") + "\n";
  const Case cases[] = {
      {"not Base64", "EVENT_DATA", "%%% not cipher text %%%\n"},
      {"Base64 that does not decipher", "BUFF_DATA", "QUJDREVGR0hJSktMTU5P\n"},
      {"text table not an array", "LOCALIZING_DATA", Crypto::Encrypt("{\"Id\": \"1\"}") + "\n"},
      {"parser table not JSON", "SCHEDULE_DATA", notJson},
      {"last table broken", "COMBINE_DATA", notJson},
      {"empty file", "NPC_DATA", ""},
      {"empty first line", "VORNAL_DATA", "\n" + Crypto::Encrypt(SampleJson("VORNAL_DATA")) + "\n"},
      {"dropped table that does not decipher", "FURNITURE_DATA", "QUJDREVGR0hJSktMTU5P\n"},
      {"other key material", "BASE_ITEM_DATA", EncipherWithOtherKey(SampleJson("BASE_ITEM_DATA")) + "\n"},
  };
  LoadBaseline();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSampleTables();
    WriteFile(TableFile(c.key), c.content);
    const Snapshot before = Snapshot::Of(*dm);

    LoadAndWait("2.0.0");

    ExpectMissingFileDialog();
    EXPECT_EQ(Snapshot::Of(*dm), before);
    // The line keeps the count of the table that failed.
    const auto position = static_cast<std::size_t>(*FindTableId(c.key)) + 1;
    const std::string last =
        position == 1 ? "I'm bringing in data." : "DATA " + std::to_string(position) + "/27 Loading...";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), last);
    ForgetRecorded();
  }
}

TEST_F(BalanceLoader, TablesEncipheredWithOtherKeyMaterialEndInTheDialog) {
  LoadBaseline();
  for (const auto& table : TableKeys)
    WriteFile(TableFile(table.key), EncipherWithOtherKey(SampleJson(table.key)) + "\n");
  const Snapshot before = Snapshot::Of(*dm);
  LoadAndWait("2.0.0");
  ExpectMissingFileDialog();
  EXPECT_EQ(Snapshot::Of(*dm), before);
}

TEST_F(BalanceLoader, OnlyTheFirstLineOfATableFileCounts) {
  WriteSampleTables();
  WriteFile(TableFile("BUFF_DATA"), Crypto::Encrypt(SampleJson("BUFF_DATA")) + "\r\n" + "garbage that is no cipher\n");
  LoadAndWait("1.0.0");
  EXPECT_EQ(gameStarts, 1);
  EXPECT_EQ(dm->ServerBuffAllItemClasses.size(), 1u);
}

// A table file written by a text editor may begin with a UTF-8 byte-order mark, before the
// cipher text or inside the deciphered text; the table reads all the same.
TEST_F(BalanceLoader, ATableFileStartingWithAByteOrderMarkReads) {
  const std::string bom = "\xEF\xBB\xBF";
  WriteSampleTables();
  WriteFile(TableFile("BUFF_DATA"), bom + Crypto::Encrypt(SampleJson("BUFF_DATA")) + "\r\n");
  WriteFile(TableFile("NPC_DATA"), Crypto::Encrypt(bom + SampleJson("NPC_DATA")) + "\n");
  LoadAndWait("1.0.0");
  ASSERT_EQ(gameStarts, 1);
  EXPECT_EQ(dm->ServerBuffAllItemClasses.size(), 1u);
  EXPECT_EQ(dm->NpcClasses.size(), json::parse(SampleJson("NPC_DATA")).size());
}

// Unsafe or broken archives are refused by the unpacker; the load must end in the dialog, write
// nothing outside the data folder, and not fall back on tables of an earlier archive.
TEST_F(BalanceLoader, BadArchiveEndsInTheDialogWithNothingWrittenOutside) {
  std::vector<ZipEntry> tables;
  for (const auto& table : TableKeys) {
    tables.push_back({std::string(table.key) + ".TXT", Crypto::Encrypt(SampleJson(table.key)) + "\n", {}});
  }
  auto with = [&](ZipEntry extra) {
    auto entries = tables;
    entries.push_back(std::move(extra));
    return entries;
  };
  auto replaced = [&](const std::string& name, ZipEntry entry) {
    auto entries = tables;
    for (auto& e : entries)
      if (e.name == name) e = std::move(entry);
    return entries;
  };
  const std::string truncated = [&] {
    const fs::path scratch = root / "scratch.zip";
    WriteZip(scratch, tables);
    std::string bytes = ReadFile(scratch);
    fs::remove(scratch);
    return bytes.substr(0, bytes.size() / 2);
  }();

  struct Case {
    const char* name;
    std::optional<std::vector<ZipEntry>> entries;  // else `bytes`
    std::string bytes;
    bool staleTables;  // tables of an earlier archive lie in the folder
  };
  const Case cases[] = {
      {"traversal name", with({"../evil.TXT", "escaped", {}}), "", false},
      {"absolute name", with({(root / "abs.TXT").string(), "escaped", {}}), "", false},
      {"link entry", replaced("BUFF_DATA.TXT", {"BUFF_DATA.TXT", "../../outside", 0120777}), "", false},
      {"oversized entry", replaced("TALK_DATA.TXT", {"TALK_DATA.TXT", std::string((64u << 20) + 1, 'A'), {}}), "",
       false},
      {"truncated file", std::nullopt, truncated, false},
      {"truncated file over earlier tables", std::nullopt, truncated, true},
      {"not an archive", std::nullopt, "plain text, no zip", false},
  };

  LoadBaseline();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    if (c.staleTables) WriteSampleTables();
    if (c.entries) {
      WriteZip(BalanceDataSetting::ArchivePath(), *c.entries);
    } else {
      WriteFile(BalanceDataSetting::ArchivePath(), c.bytes);
    }
    const Snapshot before = Snapshot::Of(*dm);

    LoadAndWait("2.0.0", /*unpack=*/true);

    ExpectMissingFileDialog();
    EXPECT_EQ(Snapshot::Of(*dm), before);
    std::vector<std::string> outside;
    for (const auto& item : fs::directory_iterator(root)) outside.push_back(item.path().filename().string());
    EXPECT_EQ(outside, std::vector<std::string>{"TavixData"});
    if (!c.staleTables) {
      for (const auto& table : TableKeys) EXPECT_FALSE(fs::exists(TableFile(table.key))) << table.key;
    }
    ForgetRecorded();
  }
}

TEST_F(BalanceLoader, TextTableAddsOnlyAbsentIdsSoBuiltInAndEarlierTextsWin) {
  const json rows = json::array({
      {{"Id", "30114"}, {"LocalizingLanguages", {{"us", "Table OK"}, {"jp", "表のOK"}}}},
      {{"Id", "T1"}, {"LocalizingLanguages", {{"us", "first"}, {"jp", "一つ目，です。"}}}},
      {{"Id", "T1"}, {"LocalizingLanguages", {{"us", "second"}, {"jp", "二つ目"}}}},
      {{"Id", "KEPT"}, {"LocalizingLanguages", {{"us", "table"}, {"jp", "表"}}}},
      {{"Id", "NOTEXT"}, {"LocalizingLanguages", {{"kr", "only Korean"}}}},
  });
  // Monster 1's name is the text id "T1": later tables see the merged texts while they load.
  json monsters = json::parse(SampleJson("CREATRE_DATA"));
  monsters[0]["NameID"] = "T1";

  struct Case {
    const char* language;
    bool builtInsInstalled;  // the server client put the built-in texts in place
    const char* ok;
    const char* monsterName;
  };
  const Case cases[] = {
      {"us", true, "Confirm", "first"},
      {"jp", true, "確認", "一つ目， です。 "},
      // The loader adds no built-in text: the server client puts them in place once, when it is made.
      {"jp", false, "表のOK", "一つ目， です。 "},
      {"xx", true, "Confirm", "first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.builtInsInstalled ? "" : ", no built-in texts yet"));
    language = c.language;
    dm->LocalizingDictionary =
        c.builtInsInstalled ? gamedata::DefaultLocalizingTexts(c.language) : gamedata::LocalizingDictionary{};
    dm->LocalizingDictionary["KEPT"] = "rewritten earlier";
    WriteSampleTables();
    WriteTable("LOCALIZING_DATA", rows.dump());
    WriteTable("CREATRE_DATA", monsters.dump());

    LoadAndWait("1.0.0");

    ASSERT_EQ(gameStarts, 1);
    const auto& texts = dm->LocalizingDictionary;
    EXPECT_EQ(texts.at("30114"), c.ok);
    if (c.builtInsInstalled) {
      EXPECT_EQ(texts.at("65335"), gamedata::DefaultLocalizingTexts(c.language).at("65335"));
    } else {
      EXPECT_FALSE(texts.contains("65335"));
    }
    EXPECT_EQ(texts.at("KEPT"), "rewritten earlier");
    EXPECT_EQ(texts.at("T1"), std::string(c.language) == "jp" ? "一つ目，です。" : "first");
    ASSERT_TRUE(texts.contains("NOTEXT"));
    EXPECT_FALSE(texts.at("NOTEXT").has_value());
    ASSERT_FALSE(dm->monsterClass.empty());
    EXPECT_EQ(dm->monsterClass[0]->NameID, c.monsterName);
    ForgetRecorded();
  }
}

TEST_F(BalanceLoader, ReloadEmptiesTheEquipmentAndLoadsTheDeviceTablesWithoutTheTitleLine) {
  LoadBaseline();
  dm->LocalizingDictionary["43236"] = "Rewritten with the sister's name";
  dm->PlayerEquipment.push_back(std::make_shared<DataManager::EquipmentListClass>());
  dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.push_back(
      std::make_shared<DataManager::PlayerEquipmentServerData>());
  // The tables on the device changed since the first load.
  WriteTable("BUFF_DATA", "[]");
  json texts = json::parse(SampleJson("LOCALIZING_DATA"));
  texts.push_back({{"Id", "NEW"}, {"LocalizingLanguages", {{"us", "new text"}}}});
  WriteTable("LOCALIZING_DATA", texts.dump());

  loader.Reload();
  // Emptied before anything else, and the loading screen is up at once.
  EXPECT_TRUE(dm->PlayerEquipment.empty());
  EXPECT_TRUE(dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.empty());
  EXPECT_EQ(loadingScreens, std::vector<std::string>{"Initializing..."});
  WaitForTheLoad();

  EXPECT_EQ(gameStarts, 1);
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(fills.empty());
  EXPECT_TRUE(versionLines.empty());
  EXPECT_EQ(animationsResumed, 0);
  EXPECT_TRUE(dm->ServerBuffAllItemClasses.empty());
  EXPECT_EQ(dm->LocalizingDictionary.at("43236"), "Rewritten with the sister's name");
  EXPECT_EQ(dm->LocalizingDictionary.at("NEW"), "new text");
  EXPECT_EQ(Crypto::GetString(BalanceDataSetting::VersionKey, ""), "1.0.0");

  // A reload that meets a broken table keeps the tables it had.
  ForgetRecorded();
  WriteFile(TableFile("EVENT_DATA"), "broken\n");
  const Snapshot before = Snapshot::Of(*dm);
  loader.Reload();
  WaitForTheLoad();
  ExpectMissingFileDialog();
  EXPECT_EQ(Snapshot::Of(*dm), before);
}

// The archive the build packs, through the real unzip and cipher, into the game state.
TEST_F(BalanceLoader, ShippedArchiveLoadsIntoTheGameState) {
  ASSERT_TRUE(fs::exists(kShippedArchive)) << kShippedArchive << " is missing: build the game_data target";
  language = "kr";
  dm->LocalizingDictionary = gamedata::DefaultLocalizingTexts(language);
  fs::copy_file(kShippedArchive, BalanceDataSetting::ArchivePath());

  LoadAndWait("1.0.0", /*unpack=*/true);

  ASSERT_TRUE(dialogs.empty());
  ASSERT_EQ(gameStarts, 1);
  auto rowsOf = [](std::string_view key) { return json::parse(SampleJson(key)).size(); };
  const std::map<std::string, std::size_t> counts{
      {"BASE_ITEM_DATA", dm->serverBaseItemClasses.size()},
      {"SPECIAL_ITEM_DATA", dm->serverSpecialItems.size()},
      {"BUFF_DATA", dm->ServerBuffAllItemClasses.size()},
      {"CREATRE_DATA", dm->monsterClass.size()},
      {"EVENT_DATA", dm->EventClasses.size()},
      {"VORNAL_DATA", dm->VornalList.size()},
      {"NPC_DATA", dm->NpcClasses.size()},
      {"SCHEDULE_DATA", dm->BalanceScheduleDatas.size()},
      {"SHOP_DATA", dm->NormalShop.size()},
      {"CASH_SHOP", dm->CashShopList.size()},
      {"COMBINE_DATA", dm->CombineMetadatas.size()},
  };
  for (const auto& [key, count] : counts) EXPECT_EQ(count, rowsOf(key)) << key;
  EXPECT_GE(dm->BalanceScheduleDatas.size(), 12u);  // the sample data grows with the planner
  EXPECT_EQ(dm->monsterIndun.size(), 23u);  // one creature per zone entry, not per row
  // Every monster shown in a zone has its slot of the encounter roll, up to the field's zone 17.
  for (const auto& placed : dm->monsterIndun) {
    if (placed->_isShowing && placed->Probability != 0) {
      EXPECT_GT(placed->StartProbability, 0) << "creature " << placed->CreatureID << " in zone " << placed->zoneName;
    }
  }
  for (const auto& item : dm->serverBaseItemClasses.ordered) EXPECT_NE(item->serverBasicItem, nullptr) << item->Id;
  for (int id : {510, 520, 1000}) EXPECT_NE(dm->serverBaseItemClasses.Find(id)->serverSpecialItem, nullptr) << id;
  for (const auto& row : json::parse(SampleJson("LOCALIZING_DATA"))) {
    EXPECT_TRUE(dm->LocalizingDictionary.contains(row.at("Id").get<std::string>()));
  }
  EXPECT_EQ(dm->LocalizingDictionary.at("30114"), "확인");
  EXPECT_EQ(dm->MaxAbilityCount, 2000);
  EXPECT_EQ(Crypto::GetString(BalanceDataSetting::VersionKey, ""), "1.0.0");
  EXPECT_EQ(progress.back(), "화면을 터치해 주세요.");
}

}  // namespace
