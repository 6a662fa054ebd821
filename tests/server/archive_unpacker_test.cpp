/*
 * Checks that unpacking writes exactly the known tables from a zip into the data folder, and that
 * a bad archive leaves nothing new there or beside it. Tests describe an archive as a list of
 * Entry values, WriteZip turns the list into a real file, and byte-level helpers then forge what
 * libzip would not write. Names lists the data folder and its parent for comparison afterwards.
 * TableEntries follows the order of TableKeys and several tests index into it, so that order
 * matters.
 */
#include "server/ArchiveUnpacker.h"
#include "server/TableKeys.h"
#include "server/support/FileBytes.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside ArchiveUnpacker and not in the unnamed one below.
void PrintTo(ArchiveUnpacker::Status status, std::ostream* out) { *out << ArchiveUnpacker::StatusName(status); }

namespace {

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (const auto& table : TableKeys) keys.emplace_back(table.key);
  return keys;
}
const std::vector<std::string> kKeys = Keys();

struct Entry {
  Entry(std::string name, std::string content, std::optional<zip_uint32_t> unixMode = std::nullopt,
        bool directory = false)
      : name(std::move(name)), content(std::move(content)), unixMode(unixMode), directory(directory) {}
  std::string name;
  std::string content;
  std::optional<zip_uint32_t> unixMode;  // file type and mode of a Unix zip
  bool directory = false;
};

std::vector<Entry> TableEntries() {
  std::vector<Entry> entries;
  for (const auto& key : kKeys) entries.push_back({key + ".TXT", "cipher text of " + key + "\nsecond line\n"});
  return entries;
}

std::vector<Entry> Without(std::vector<Entry> entries, const std::string& name) {
  std::erase_if(entries, [&](const Entry& e) { return e.name == name; });
  return entries;
}

std::vector<Entry> With(std::vector<Entry> entries, Entry extra) {
  entries.push_back(std::move(extra));
  return entries;
}

// Returns void because the ASSERT macros need it; a failed one leaves this function but not the
// calling test.
void WriteZip(const fs::path& path, const std::vector<Entry>& entries, bool store = false) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& entry : entries) {
    zip_int64_t index = -1;
    if (entry.directory) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      // libzip reads the buffer when the archive is closed and makes no copy here, so entries must
      // live until zip_close.
      zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
      ASSERT_NE(source, nullptr);
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
      // A successful add takes over the source; after a failed one it still belongs to the caller
      // and has to be freed.
      if (index < 0) zip_source_free(source);
    }
    ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
    // Stored uncompressed, the data can be altered in place without upsetting a decoder, which
    // leaves the CRC to notice.
    if (store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (entry.unixMode) {
      // For Unix entries the file type and mode sit in the upper 16 bits of the external
      // attributes.
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       *entry.unixMode << 16);
    }
  }
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

std::uint32_t Le16(const std::string& b, std::size_t at) {
  // Without the casts a signed char above 0x7f would be extended with ones and spoil the length.
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

void PutLe32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Calls patch(bytes, headerOffset, isCentral) for the local and central header of an entry.
void ForEachHeader(std::string& bytes, const std::string& name,
                   const std::function<void(std::string&, std::size_t, bool)>& patch) {
  int found = 0;
  for (std::size_t p = 0; p + 46 < bytes.size(); ++p) {
    const bool local = bytes.compare(p, 4, "PK\x03\x04") == 0;
    const bool central = bytes.compare(p, 4, "PK\x01\x02") == 0;
    if (!local && !central) continue;
    // A local header has 30 fixed bytes with the name length at 26, a central one 46 with the
    // length at 28; the name follows the fixed part.
    const std::size_t nameAt = p + (local ? 30 : 46);
    const std::size_t nameLength = Le16(bytes, p + (local ? 26 : 28));
    // The name check also weeds out signature bytes that merely occur in the data.
    if (nameLength == name.size() && bytes.compare(nameAt, nameLength, name) == 0) {
      patch(bytes, p, central);
      ++found;
    }
  }
  // One local and one central header must match; another count means the patch missed a header or
  // hit too many.
  ASSERT_EQ(found, 2) << name;
}

// The central directory and the local header agree on the forged size, so only the bytes
// that actually come out of the entry can give it away.
void ForgeUncompressedSize(const fs::path& path, const std::string& name, std::uint32_t size) {
  std::string bytes = ReadFile(path);
  // The uncompressed size lies at byte 22 of the local header and at byte 24 of the central one.
  ForEachHeader(bytes, name,
                [&](std::string& b, std::size_t p, bool central) { PutLe32(b, p + (central ? 24 : 22), size); });
  WriteFile(path, bytes);
}

void RenameEntry(const fs::path& path, const std::string& from, const std::string& to) {
  // A name of another length would shift the bytes after it and break the offsets stored in the
  // archive.
  ASSERT_EQ(from.size(), to.size());
  std::string bytes = ReadFile(path);
  ForEachHeader(bytes, from, [&](std::string& b, std::size_t p, bool central) {
    b.replace(p + (central ? 46 : 30), to.size(), to);
  });
  WriteFile(path, bytes);
}

// Flips a byte in the stored data of an entry: the archive stays consistent, the CRC fails.
void CorruptData(const fs::path& path, const std::string& name) {
  std::string bytes = ReadFile(path);
  ForEachHeader(bytes, name, [&](std::string& b, std::size_t p, bool central) {
    if (central) return;
    // The data starts behind the 30 fixed bytes, the name and the extra field, whose lengths are
    // at 26 and 28. The entry needs at least 4 bytes, as byte 3 is the one changed.
    const std::size_t dataAt = p + 30 + Le16(b, p + 26) + Le16(b, p + 28);
    b[dataAt + 3] ^= 0x5a;
  });
  WriteFile(path, bytes);
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  // directory_iterator throws on a missing folder, so that case counts as empty. Subfolders are
  // listed by name but not entered.
  if (!fs::exists(folder)) return names;
  for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename().string());
  return names;
}

// A sandbox laid out as on the device: root/TavixData/Tavix.zip. Anything that appears next to
// TavixData in root was written outside the data folder.
class ArchiveUnpackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart; leftovers under the same name are removed
    // before use.
    root = fs::temp_directory_path() / ("tavix-unpack-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(folder());
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path folder() const { return root / "TavixData"; }
  fs::path archive() const { return folder() / "Tavix.zip"; }

  fs::path root;
};

TEST_F(ArchiveUnpackerTest, GoodArchiveGivesEveryTableByteForByteAndSkipsOtherEntries) {
  auto entries = TableEntries();
  // The literal is 21 bytes long, so a length of 22 also takes in its terminating zero. The
  // byte-order mark, the CRLF and that zero must all come out unchanged.
  entries[0].content = std::string("\xEF\xBB\xBFline one\r\nline two", 22);
  // An empty table is still a table: its file has to exist with no bytes.
  entries[1].content.clear();
  entries.push_back({"README.md", "not a table"});
  entries.push_back({"notes/BASE_ITEM_DATA.TXT", "nested copy"});
  entries.push_back({"base_item_data.txt", "wrong case"});
  entries[2].unixMode = S_IFREG | 0644;
  WriteZip(archive(), entries);

  const auto result = ArchiveUnpacker().Unpack(archive(), folder());
  ASSERT_TRUE(result.Ok()) << ArchiveUnpacker::StatusName(result.status) << " " << result.entry;

  std::set<std::string> expected = {"Tavix.zip"};
  for (const auto& key : kKeys) expected.insert(key + ".TXT");
  EXPECT_EQ(Names(folder()), expected);
  EXPECT_EQ(Names(root), std::set<std::string>{"TavixData"});
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const auto path = folder() / (kKeys[i] + ".TXT");
    // symlink_status looks at the path itself, where a plain status would accept a link to a
    // regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
    EXPECT_EQ(ReadFile(path), entries[i].content) << kKeys[i];
  }
}

// Zip tools write an entry for every folder ("tables/") beside the files; such an archive
// unpacks, and no folder is made for them, inside the data folder or beside it.
TEST_F(ArchiveUnpackerTest, FolderEntriesBesideTheTablesAreSkipped) {
  auto entries = TableEntries();
  entries.insert(entries.begin(), {"tables/", "", std::nullopt, true});
  entries.push_back({"tables/old/", "", S_IFDIR | 0755, true});
  entries.push_back({"tables/old/BASE_ITEM_DATA.TXT", "nested copy"});
  WriteZip(archive(), entries);

  const auto result = ArchiveUnpacker().Unpack(archive(), folder());
  ASSERT_TRUE(result.Ok()) << ArchiveUnpacker::StatusName(result.status) << " " << result.entry;

  std::set<std::string> expected = {"Tavix.zip"};
  for (const auto& key : kKeys) expected.insert(key + ".TXT");
  EXPECT_EQ(Names(folder()), expected);
  EXPECT_EQ(Names(root), std::set<std::string>{"TavixData"});
  // The folder entry put in front moves the tables up by one, so BASE_ITEM_DATA, at index 1
  // elsewhere, is at 2.
  EXPECT_EQ(ReadFile(folder() / "BASE_ITEM_DATA.TXT"), entries[2].content);
}

TEST_F(ArchiveUnpackerTest, CreatesTheFolderWhenAbsent) {
  const auto zipPath = root / "elsewhere.zip";
  WriteZip(zipPath, TableEntries());
  fs::remove_all(folder());
  ASSERT_TRUE(ArchiveUnpacker().Unpack(zipPath, folder()).Ok());
  EXPECT_EQ(Names(folder()).size(), kKeys.size());
}

// Old tables are replaced; links planted in the folder are replaced, never written through.
TEST_F(ArchiveUnpackerTest, ReplacesOldTablesAndPlantedLinksWithoutFollowingThem) {
  const auto outside = root / "outside.TXT";
  WriteFile(outside, "keep");
  WriteFile(folder() / "BASE_ITEM_DATA.TXT", "old table");
  fs::create_symlink(outside, folder() / "LOCALIZING_DATA.TXT");
  // This link sits at the table's name with .unpacking added; it must be gone after unpacking,
  // with its target unchanged.
  fs::create_symlink(outside, folder() / "CASH_SHOP.TXT.unpacking");
  const auto entries = TableEntries();
  WriteZip(archive(), entries);

  ASSERT_TRUE(ArchiveUnpacker().Unpack(archive(), folder()).Ok());

  EXPECT_EQ(ReadFile(outside), "keep");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder() / "LOCALIZING_DATA.TXT")));
  // Indices 0, 1 and 24 are the places of these tables in TableKeys; reordering that list means
  // changing them.
  EXPECT_EQ(ReadFile(folder() / "LOCALIZING_DATA.TXT"), entries[0].content);
  EXPECT_EQ(ReadFile(folder() / "BASE_ITEM_DATA.TXT"), entries[1].content);
  EXPECT_EQ(ReadFile(folder() / "CASH_SHOP.TXT"), entries[24].content);
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder() / "CASH_SHOP.TXT.unpacking")));
}

struct BadArchive {
  const char* label;
  std::function<void(const fs::path&)> build;
  ArchiveUnpacker::Status expected;
  ArchiveUnpacker::Limits limits = {};
};

// Has to name the last table of TableKeys, because the case with the forged size fills
// entries.back() and then patches the headers by this name. A fault in the last table also shows
// whether tables unpacked before it are removed.
const std::string kLast = "COMBINE_DATA.TXT";

const BadArchive kBadArchives[] = {
    {"traversal name",
     [](auto& p) {
       WriteZip(p, With(TableEntries(), {"../x.TXT", "escaped"}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"traversal through a folder",
     [](auto& p) {
       WriteZip(p, With(TableEntries(), {"a/../../BASE_ITEM_DATA.TXT", "escaped"}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"backslash traversal",
     [](auto& p) {
       WriteZip(p, With(TableEntries(), {"..\\x.TXT", "escaped"}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"absolute name",
     [](auto& p) {
       WriteZip(p, With(TableEntries(), {"/tmp/tavix-abs.TXT", "escaped"}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"symlink as a table",
     [](auto& p) {
       // The plain table is taken out first so that the link is the sole entry with this name;
       // otherwise the duplicate could be the reason for the refusal.
       WriteZip(p, With(Without(TableEntries(), "BASE_ITEM_DATA.TXT"),
                        {"BASE_ITEM_DATA.TXT", "../outside.TXT", S_IFLNK | 0777}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"folder entry that climbs out",
     [](auto& p) {
       WriteZip(p, With(TableEntries(), {"../sub/", "", std::nullopt, true}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"folder entry with content",
     [](auto& p) {
       WriteZip(p, With(TableEntries(), {"sub/", "data"}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"link named as a folder",
     [](auto& p) {
       WriteZip(p, With(TableEntries(), {"sub/", "", S_IFLNK | 0777, true}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"folder without the trailing slash",
     [](auto& p) {
       WriteZip(p, With(TableEntries(), {"sub", "", S_IFDIR | 0755}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"fifo entry",
     [](auto& p) {
       WriteZip(p, With(TableEntries(), {"pipe", "", S_IFIFO | 0644}));
     },
     ArchiveUnpacker::Status::UnsafeEntry},
    {"declared size over the entry cap",
     [](auto& p) {
       auto entries = TableEntries();
       entries.back().content.assign(200, 'x');
       WriteZip(p, entries);
     },
     ArchiveUnpacker::Status::EntryTooLarge,
     {.maxEntryBytes = 100, .maxTotalBytes = 1 << 20}},
    {"declared sizes over the total cap",
     [](auto& p) { WriteZip(p, TableEntries()); },
     ArchiveUnpacker::Status::TotalTooLarge,
     {.maxEntryBytes = 1 << 20, .maxTotalBytes = 27 * 40}},
    {"header lying about the size",
     [](auto& p) {
       // The headers declare 50 bytes, which passes the cap of 1000, so the refusal has to come
       // from counting the 100000 that come out.
       auto entries = TableEntries();
       entries.back().content.assign(100000, 'x');
       WriteZip(p, entries);
       ForgeUncompressedSize(p, kLast, 50);
     },
     ArchiveUnpacker::Status::EntryTooLarge,
     {.maxEntryBytes = 1000, .maxTotalBytes = 1 << 20}},
    {"truncated archive",
     [](auto& p) {
       WriteZip(p, TableEntries());
       const auto bytes = ReadFile(p);
       // A zip keeps its central directory at the end, so the first half of the file has lost it.
       WriteFile(p, bytes.substr(0, bytes.size() / 2));
     },
     ArchiveUnpacker::Status::NotAnArchive},
    {"corrupt data in the last table",
     [](auto& p) {
       WriteZip(p, TableEntries(), true);
       CorruptData(p, kLast);
     },
     ArchiveUnpacker::Status::ReadFailed},
    {"duplicate table name",
     [](auto& p) {
       // libzip refuses to add a name twice, so the copy goes in under a name of equal length and
       // is renamed in the bytes.
       WriteZip(p, With(TableEntries(), {"BASE_ITEM_DATA.TXX", "second copy"}));
       RenameEntry(p, "BASE_ITEM_DATA.TXX", "BASE_ITEM_DATA.TXT");
     },
     ArchiveUnpacker::Status::NotAnArchive},
    {"not a zip", [](auto& p) { WriteFile(p, "<html>404 Not Found</html>"); }, ArchiveUnpacker::Status::NotAnArchive},
    {"no archive at all", [](auto&) {}, ArchiveUnpacker::Status::NotAnArchive},
    {"missing table", [](auto& p) { WriteZip(p, Without(TableEntries(), "TodayItem_DATA.TXT")); },
     ArchiveUnpacker::Status::MissingTable},
};

TEST_F(ArchiveUnpackerTest, BadArchivesFailAndLeaveNoTableBehind) {
  for (const auto& bad : kBadArchives) {
    SCOPED_TRACE(bad.label);
    fs::remove_all(root);
    fs::create_directories(folder());
    bad.build(archive());
    // Taken after build, since the case without an archive leaves the folder empty while the
    // others put Tavix.zip there.
    const std::set<std::string> before = Names(folder());

    const auto result = ArchiveUnpacker(bad.limits).Unpack(archive(), folder());

    EXPECT_EQ(result.status, bad.expected) << "at " << result.entry;
    EXPECT_EQ(Names(folder()), before);
    EXPECT_EQ(Names(root), std::set<std::string>{"TavixData"});
  }
  EXPECT_FALSE(fs::exists("/tmp/tavix-abs.TXT"));
}

TEST_F(ArchiveUnpackerTest, ResultNamesTheEntryAtFault) {
  WriteZip(archive(), Without(TableEntries(), "TodayItem_DATA.TXT"));
  EXPECT_EQ(ArchiveUnpacker().Unpack(archive(), folder()).entry, "TodayItem_DATA.TXT");

  WriteZip(archive(), With(TableEntries(), {"../x.TXT", "escaped"}));
  EXPECT_EQ(ArchiveUnpacker().Unpack(archive(), folder()).entry, "../x.TXT");
}

}  // namespace
