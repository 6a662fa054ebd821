// The desktop's device id: made once, kept across starts, and the editor's fixed id taken
// from the settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/services/DeviceId.h"

namespace {

namespace fs = std::filesystem;

// 32 lower-case hex digits, checked apart from the code under test.
bool LooksLikeDeviceId(const std::string& id) {
  // Both halves are needed: find_first_not_of also returns npos for an empty string, which only
  // the length check turns away. Upper-case digits fail the second half.
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// SetUp clears the folder but does not create it, so LoadOrCreate has to make the missing folders
// itself.
struct DeviceIdTest : ::testing::Test {
  void SetUp() override {
    folder = fs::temp_directory_path() / ("device-id-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // Creates the parent folder first, because an ofstream does not make folders and would write
  // nothing.
  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path folder;
};

TEST_F(DeviceIdTest, IsMadeOnceAndKeptForTheNextStart) {
  const std::string first = pf::DeviceId::LoadOrCreate(folder);
  EXPECT_TRUE(LooksLikeDeviceId(first)) << first;
  // A second start of the program reads the same id back.
  EXPECT_EQ(pf::DeviceId::LoadOrCreate(folder), first);
  EXPECT_EQ(pf::DeviceId::LoadOrCreate(folder), first);
  // No temporary file may stay beside the id once it is stored.
  EXPECT_FALSE(fs::exists(folder / "device-id.tmp"));
}

TEST_F(DeviceIdTest, EveryDeviceDrawsItsOwnId) {
  std::set<std::string> ids;
  // Each number is a folder of its own and so plays a separate device. The set drops duplicates,
  // so 20 entries mean 20 different ids.
  for (int i = 0; i < 20; ++i) ids.insert(pf::DeviceId::LoadOrCreate(folder / std::to_string(i)));
  EXPECT_EQ(ids.size(), 20u);
}

TEST_F(DeviceIdTest, ADamagedFileGetsANewIdThatIsKept) {
  // Among these are a text that is too short, 32 upper-case digits, and 32 characters whose last
  // one, g, is not a hex digit. The right length alone is not enough.
  for (const std::string damaged :
       {"", "short", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdeg", "\n"}) {
    Write(folder / "device-id", damaged);
    const std::string id = pf::DeviceId::LoadOrCreate(folder);
    EXPECT_TRUE(LooksLikeDeviceId(id)) << damaged;
    // A second load must give the same id, which shows that the new one replaced the damaged text
    // on disk and was not merely returned.
    EXPECT_EQ(pf::DeviceId::LoadOrCreate(folder), id) << damaged;
  }
}

TEST_F(DeviceIdTest, TheEditorIdIsASettingAndIsChecked) {
  struct Case {
    const char* file;  // nullptr: no settings file
    bool ok;
  };
  // Only the first case passes. The others have upper-case digits, 31 digits instead of 32, a
  // number in place of a string, no such key, broken JSON and no file at all.
  const Case cases[] = {
      {R"({"EditorDeviceId":"00112233445566778899aabbccddeeff"})", true},
      {R"({"EditorDeviceId":"00112233445566778899AABBCCDDEEFF"})", false},
      {R"({"EditorDeviceId":"00112233445566778899aabbccddeef"})", false},
      {R"({"EditorDeviceId":12})", false},
      {R"({"LocalServerUrl":"http://127.0.0.1:1"})", false},
      {"{", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    const fs::path file = folder / "settings.json";
    // Without this the case that has no settings file would read the one left by the case before
    // it.
    fs::remove(file);
    if (c.file) Write(file, c.file);
    std::string error;
    const auto id = pf::DeviceId::EditorId(pf::SettingsFile::Load(file), error);
    EXPECT_EQ(id.has_value(), c.ok) << (c.file ? c.file : "no file");
    if (c.ok) {
      EXPECT_EQ(*id, "00112233445566778899aabbccddeeff");
      EXPECT_TRUE(error.empty());
    } else {
      // The message says which file to fix.
      EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
  }
}

}  // namespace
