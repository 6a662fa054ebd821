// Copying into the data folder replaces what is at the target's name and never writes through it.
#include "core/SafeFile.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// not as an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// The temporary stream closes at the end of the statement, so the bytes are on file before the
// caller goes on. An existing file is truncated first.
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Directory iteration has no defined order, so the names are sorted to compare with a fixed list.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A data folder and, beside it, a folder of files the game must never touch.
struct SafeFileFixture : ::testing::Test {
  fs::path root, data, elsewhere, source, target;
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer; pattern then
    // holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "tavix-safefile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    data = root / "data";
    elsewhere = root / "elsewhere";
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    source = root / "shipped.zip";
    Write(source, "the shipped archive");
    target = data / "Tavix.zip";
  }
  // remove_all deletes a symlink itself and does not follow it.
  void TearDown() override { fs::remove_all(root); }
};

enum class AtTarget { Nothing, LongerFile, LinkToFile, LinkToMissingFile };

struct CopyCase {
  const char* name;
  AtTarget atTarget;
};
void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

struct CopyReplacing : SafeFileFixture, ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyReplacing, LeavesTheSourceBytesInARegularFileAndTouchesNothingElse) {
  // Only LinkToFile creates this file. With LinkToMissingFile it must still be absent afterwards,
  // since writing through the link would have created it.
  const fs::path victim = elsewhere / "victim";
  switch (GetParam().atTarget) {
    case AtTarget::Nothing:
      break;
    case AtTarget::LongerFile:
      // 49 bytes against the 19 of the new content: overwriting in place without truncating would
      // leave 30 old bytes at the end.
      Write(target, "an older archive that was longer than the new one");
      break;
    case AtTarget::LinkToFile:
      Write(victim, "someone else's file");
      fs::create_symlink(victim, target);
      break;
    case AtTarget::LinkToMissingFile:
      fs::create_symlink(victim, target);
      break;
  }

  // The result converts to true on failure, so false here means the copy succeeded.
  EXPECT_FALSE(safefile::CopyReplacing(source, target));

  // is_regular_file follows links and would accept a link to a regular file, so the link itself
  // has to be ruled out first.
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(Read(target), "the shipped archive");
  if (GetParam().atTarget == AtTarget::LinkToFile) {
    EXPECT_EQ(Read(victim), "someone else's file");
  }
  if (GetParam().atTarget == AtTarget::LinkToMissingFile) {
    EXPECT_FALSE(fs::exists(victim));
  }
  EXPECT_EQ(Names(data), std::vector<std::string>{"Tavix.zip"}) << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Targets, CopyReplacing,
                         ::testing::Values(CopyCase{"Nothing", AtTarget::Nothing},
                                           CopyCase{"LongerFile", AtTarget::LongerFile},
                                           CopyCase{"LinkToFile", AtTarget::LinkToFile},
                                           CopyCase{"LinkToMissingFile", AtTarget::LinkToMissingFile}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeFileFixture, AFailedCopyKeepsTheOldFileAndLeavesNoTemporaryFile) {
  Write(target, "the archive from last time");
  // The source cannot be read, and the old target must survive that.
  EXPECT_TRUE(safefile::CopyReplacing(root / "no-such-archive.zip", target));
  EXPECT_EQ(Read(target), "the archive from last time");

  // A folder at the target's name cannot be replaced by a file.
  fs::remove(target);
  fs::create_directory(target);
  // Here the source is readable and the obstacle is the target, so the listing below shows that
  // this kind of failure leaves no extra file either.
  EXPECT_TRUE(safefile::CopyReplacing(source, target));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(Names(data), std::vector<std::string>{"Tavix.zip"});
}

}  // namespace
