// One load of the shipped archive with real worker threads: the hooks run on the main thread
// only, the main thread may read the texts throughout, and the result is the same as inline.
#include "server/BalanceDataSetting.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/CipherSettings.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "server/LocalizingTexts.h"
#include "support/GameWorld.h"

namespace fs = std::filesystem;

namespace {

TEST(BalanceLoaderThreads, ShippedArchiveLoadsOnWorkersWithTheHooksOnTheMainThread) {
  const fs::path archive = fs::path(TAVIX_BINARY_DIR) / "data" / "BALANCE_DATA.zip";
  ASSERT_TRUE(fs::exists(archive)) << archive << " is missing: build the game_data target";
  auto settings = BuiltInCipherSettings();
  ASSERT_TRUE(settings) << settings.error;
  Crypto::Configure(*settings.settings);

  tavix::test::GameWorld w{{.scene = "TitleScene"}};
  const fs::path root = fs::temp_directory_path() / ("tavix-loader-threads-" + std::to_string(::getpid()));
  fs::remove_all(root);
  w.app().persistentDataPath = root;
  DataManager* dm = w.dm;
  dm->LocalizingDictionary = gamedata::DefaultLocalizingTexts("us");
  fs::create_directories(BalanceDataSetting::DataFolder());
  fs::copy_file(archive, BalanceDataSetting::ArchivePath());
  w.engine().SetWorkerThreads(3);

  const auto mainThread = std::this_thread::get_id();
  int offMainCalls = 0;
  int progressLines = 0;
  int gameStarts = 0;
  auto onMain = [&] {
    if (std::this_thread::get_id() != mainThread) ++offMainCalls;
  };
  BalanceDataSetting loader;
  auto& hooks = loader.hooks();
  hooks.setProgressText = [&](const std::string&) {
    onMain();
    ++progressLines;
  };
  hooks.setProgressFill = [&](float) { onMain(); };
  hooks.showDialog = [&](const BalanceDataSetting::MissingFileDialog&) { ADD_FAILURE() << "dialog shown"; };
  hooks.localizingLanguage = [] { return std::string("us"); };
  hooks.gameStart = [&] {
    onMain();
    ++gameStarts;
  };

  loader.Load(BalanceDataSetting::ArchivePath(), BalanceDataSetting::DataFolder(), true, "1.0.0");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (loader.IsLoading() && std::chrono::steady_clock::now() < deadline) {
    // A dialog may look texts up while the tables load, and the game may change one: the
    // workers never read the game's texts.
    EXPECT_TRUE(dm->LocalizingDictionary.contains("30114"));
    dm->LocalizingDictionary["TEST_MAIN"] = "changed on the main thread";
    w.Frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_FALSE(loader.IsLoading());
  w.Frames(3);

  EXPECT_EQ(offMainCalls, 0);
  EXPECT_EQ(progressLines, 28);  // the start, tables 2 to 27, the end
  EXPECT_EQ(gameStarts, 1);
  EXPECT_FALSE(dm->serverBaseItemClasses.empty());
  EXPECT_GE(dm->BalanceScheduleDatas.size(), 12u);
  EXPECT_EQ(dm->MaxAbilityCount, 2000);
  EXPECT_EQ(Crypto::GetString(BalanceDataSetting::VersionKey, ""), "1.0.0");

  w.engine().SetWorkerThreads(0);
  fs::remove_all(root);
}

}  // namespace
