// The desktop's cloud storage against the local server's storage route: the archive's size,
// its download with progress, and a failed download that leaves the file already there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "localserver/support/TestServer.h"
#include "platform/services/HttpCloudStorage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that cannot be opened gives an empty string, not an error, so a missing file shows up as
// a failed comparison in the test that reads it.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets a folder of its own, named after the process id and the test, so runs side by
// side do not touch each other's files. "bucket" holds what the server hands out, "device" is
// where downloads land.
struct CloudStorageTest : ::testing::Test {
  void SetUp() override {
    folder = fs::temp_directory_path() / ("cloud-storage-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder / "bucket");
    fs::create_directories(folder / "device");
    // 3 << 20 is 3,145,728 bytes. The values repeat every 253 bytes, which lines up with no
    // power-of-two buffer size, so a block lost, doubled or swapped on the way changes the
    // comparison.
    for (int i = 0; i < 3 << 20; ++i) bytes += static_cast<char>(i * 31 % 253);
    // The unnamed stream closes at the end of this statement, so the whole archive is on disk
    // before the server is given its path.
    std::ofstream(folder / "bucket" / "BALANCE_DATA.zip", std::ios::binary) << bytes;
    server = std::make_unique<localserver::test::TestServer>(
        localserver::test::Setup::Config({{"archivePath", (folder / "bucket" / "BALANCE_DATA.zip").string()}}));
    storage = std::make_unique<pf::HttpCloudStorage>("http://127.0.0.1:" + std::to_string(server->Port()) + "/storage");
  }
  void TearDown() override {
    // The client goes before the server it talks to, and the folder last, once neither of them
    // uses the files in it.
    storage.reset();
    server.reset();
    fs::remove_all(folder);
  }

  // Turns the asynchronous GetFile into a blocking call. Running past 30 s only records a failure;
  // get() goes on waiting, so the locals that the callbacks hold by reference live until the
  // result is in.
  pf::StorageDownloadResult Download(const std::string& name, const fs::path& to,
                                     std::vector<pf::StorageProgress>* reports = nullptr) {
    std::promise<pf::StorageDownloadResult> done;
    std::mutex mutex;
    storage->GetReference(name).GetFile(
        to,
        [&](pf::StorageProgress p) {
          // The lock covers the pushes only. Callers read the vector without it after Download
          // returns, so no report may follow the result.
          std::lock_guard lock(mutex);
          if (reports) reports->push_back(p);
        },
        [&](pf::StorageDownloadResult r) { done.set_value(std::move(r)); });
    auto future = done.get_future();
    EXPECT_EQ(future.wait_for(30s), std::future_status::ready);
    return future.get();
  }

  fs::path folder;
  std::string bytes;
  std::unique_ptr<localserver::test::TestServer> server;
  std::unique_ptr<pf::HttpCloudStorage> storage;
};

TEST_F(CloudStorageTest, MetadataGivesTheArchivesSize) {
  std::promise<pf::StorageMetadataResult> done;
  storage->GetReference("BALANCE_DATA.zip").GetMetadata([&](pf::StorageMetadataResult r) { done.set_value(r); });
  // Asking for the future after the request has started loses nothing: the promise keeps a value
  // that was set earlier.
  auto future = done.get_future();
  ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
  const auto result = future.get();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.metadata.sizeBytes, static_cast<std::int64_t>(bytes.size()));

  std::promise<pf::StorageMetadataResult> missing;
  storage->GetReference("BALANCE_DATA_test.zip").GetMetadata([&](pf::StorageMetadataResult r) {
    missing.set_value(r);
  });
  auto missingFuture = missing.get_future();
  ASSERT_EQ(missingFuture.wait_for(30s), std::future_status::ready);
  const auto notThere = missingFuture.get();
  EXPECT_FALSE(notThere.ok);
  EXPECT_NE(notThere.error.find("404"), std::string::npos) << notThere.error;
}

TEST_F(CloudStorageTest, DownloadReportsRisingProgressUpToTheWholeArchive) {
  const fs::path to = folder / "device" / "Tavix.zip";
  std::vector<pf::StorageProgress> reports;
  const auto result = Download("BALANCE_DATA.zip", to, &reports);
  ASSERT_TRUE(result.ok) << result.error;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of binary data.
  EXPECT_TRUE(ReadFile(to) == bytes);

  // Has to stop the test when it fails, because back() on an empty vector is undefined.
  ASSERT_FALSE(reports.empty());
  const auto total = static_cast<std::int64_t>(bytes.size());
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].bytesTransferred, reports[i - 1].bytesTransferred);
  }
  EXPECT_EQ(reports.back().bytesTransferred, total);
  EXPECT_EQ(reports.back().totalByteCount, total);
  EXPECT_FALSE(fs::exists(folder / "device" / "Tavix.zip.part"));
}

TEST_F(CloudStorageTest, AFailedDownloadKeepsTheFileThatWasThere) {
  const fs::path to = folder / "device" / "Tavix.zip";
  std::ofstream(to, std::ios::binary) << "the old archive";
  // One name the bucket lacks and one that steps up a folder are among those that must fail in the
  // same way, leaving the target's old text in place.
  for (const char* name : {"BALANCE_DATA_test.zip", "../BALANCE_DATA.zip", ""}) {
    std::vector<pf::StorageProgress> reports;
    const auto result = Download(name, to, &reports);
    EXPECT_FALSE(result.ok) << name;
    // The server's error page is no part of the archive.
    EXPECT_TRUE(reports.empty() || reports.back().bytesTransferred == 0) << name;
    EXPECT_FALSE(result.error.empty()) << name;
    EXPECT_EQ(ReadFile(to), "the old archive") << name;
    EXPECT_FALSE(fs::exists(folder / "device" / "Tavix.zip.part")) << name;
  }
}

}  // namespace
