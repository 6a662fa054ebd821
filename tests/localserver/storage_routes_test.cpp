// The cloud-storage stand-in: the configured archive's size and bytes over plain HTTP, and a
// plain 404 (not the game server's envelope) for everything else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

namespace fs = std::filesystem;

class StorageRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("storage-" + std::to_string(::getpid()) + "-" + test->name());
    fs::create_directories(folder_);
    archive_ = folder_ / "BALANCE_DATA.zip";
    for (int i = 0; i < 200'000; ++i) bytes_ += static_cast<char>(i * 7 % 251);
    std::ofstream(archive_, std::ios::binary) << bytes_;
    std::ofstream(folder_ / "secret.txt") << "not an object";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  fs::path archive_;
  std::string bytes_;
};

TEST_F(StorageRoutesTest, TheArchiveIsServedWithItsSizeAndBytes) {
  TestServer server(Setup::Config({{"archivePath", archive_.string()}}));
  auto client = server.NewClient();

  const auto metadata = client->Get("/storage/BALANCE_DATA.zip/metadata");
  ASSERT_TRUE(metadata);
  ASSERT_EQ(metadata->status, 200);
  EXPECT_EQ(nlohmann::json::parse(metadata->body),
            nlohmann::json({{"name", "BALANCE_DATA.zip"}, {"size", bytes_.size()}}));

  const auto object = client->Get("/storage/BALANCE_DATA.zip");
  ASSERT_TRUE(object);
  ASSERT_EQ(object->status, 200);
  EXPECT_EQ(object->get_header_value("Content-Length"), std::to_string(bytes_.size()));
  EXPECT_TRUE(object->body == bytes_);
}

TEST_F(StorageRoutesTest, AnythingButTheConfiguredArchiveIsAPlain404) {
  TestServer server(Setup::Config({{"archivePath", archive_.string()}}));
  auto client = server.NewClient();
  const char* paths[] = {
      "/storage/BALANCE_DATA_test.zip",
      "/storage/BALANCE_DATA_test.zip/metadata",
      "/storage/secret.txt",
      "/storage/..%2Fsecret.txt",
      "/storage/%2E%2E",
      "/storage/.hidden",
      "/storage/BALANCE_DATA.zip/other",
      "/storage/",
  };
  for (const char* path : paths) {
    const auto reply = client->Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
    EXPECT_EQ(reply->body.find("secret"), std::string::npos) << path;
    EXPECT_EQ(reply->body.find("\"code\""), std::string::npos) << path;
  }
}

TEST_F(StorageRoutesTest, AMissingOrUnsetArchiveIsNotServed) {
  const std::string settings[] = {(folder_ / "gone" / "BALANCE_DATA.zip").string(), ""};
  for (const std::string& setting : settings) {
    TestServer server(Setup::Config({{"archivePath", setting}}));
    auto client = server.NewClient();
    for (const char* path : {"/storage/BALANCE_DATA.zip", "/storage/BALANCE_DATA.zip/metadata"}) {
      const auto reply = client->Get(path);
      ASSERT_TRUE(reply) << path;
      EXPECT_EQ(reply->status, 404) << setting << " " << path;
    }
  }
}

}  // namespace
}  // namespace localserver::test
