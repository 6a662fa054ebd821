#include "core/CipherSettings.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/support/BuildSettings.h"

namespace {

// Opens of one file seen through inotify, to show which reads touch it.
class OpenWatch {
 public:
  explicit OpenWatch(const std::filesystem::path& file) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) watch_ = ::inotify_add_watch(fd_, file.c_str(), IN_OPEN);
  }
  ~OpenWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0 && watch_ >= 0; }
  // Whether the file was opened since the last call.
  bool Opened() {
    bool seen = false;
    alignas(inotify_event) char buf[4096];
    while (true) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) break;
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      seen = true;
    }
    return seen;
  }

 private:
  int fd_ = -1;
  int watch_ = -1;
};

// The game carries the values of the settings file the build chose and opens no file for them.
TEST(BuiltInCipherSettings, HoldTheChosenFilesValuesAndReadNoFile) {
  const auto chosen = BuildSetting("TAVIX_CIPHER_SETTINGS");
  ASSERT_TRUE(chosen) << "the build's cache has no TAVIX_CIPHER_SETTINGS";
  const std::filesystem::path file = *chosen;
  OpenWatch watch(file);
  ASSERT_TRUE(watch.ok()) << file;

  auto built = BuiltInCipherSettings();
  EXPECT_FALSE(watch.Opened()) << "the built-in settings read " << file;
  ASSERT_TRUE(built) << built.error;

  auto fromFile = LoadCipherSettings(file);
  ASSERT_TRUE(watch.Opened()) << "the watch sees a read of the file";
  ASSERT_TRUE(fromFile) << fromFile.error;
  EXPECT_EQ(built.settings->salt, fromFile.settings->salt);
  EXPECT_EQ(built.settings->namePassphrase, fromFile.settings->namePassphrase);
  EXPECT_EQ(built.settings->dataPassphrase, fromFile.settings->dataPassphrase);
}

// The settings text on its own, as the file reader and the built-in copy both parse it.
TEST(BuiltInCipherSettings, TheTextParserNamesItsSourceAndNeverQuotesTheText) {
  const std::string name = "00112233445566778899aabbccddeeff";
  auto good = ParseCipherSettings(R"({"salt_hex": "0102030405060708", "name_passphrase": ")" + name +
                                  R"(", "data_passphrase": "ffeeddccbbaa99887766554433221100"})");
  ASSERT_TRUE(good) << good.error;
  EXPECT_EQ(good.settings->namePassphrase, name);
  auto bad = ParseCipherSettings(R"({"salt_hex": "0102030405060708", "name_passphrase": ")" + name + "\"}",
                                 "built-in cipher settings");
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error.rfind("built-in cipher settings: ", 0), 0u) << bad.error;
  EXPECT_EQ(bad.error.find(name), std::string::npos);
}

}  // namespace
