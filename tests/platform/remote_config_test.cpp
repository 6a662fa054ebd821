// Remote configuration: fetched values take effect only when activated, a failed fetch keeps
// the defaults and says why, and the desktop reads the four server addresses from its
// settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/RemoteConfig.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every default is empty, so an empty value in a check below means that no fetched value is in
// force.
const std::map<std::string, std::string> kDefaults = {
    {"DevServerUrl", ""}, {"IosReviewServerUrl", ""}, {"LocalServerUrl", ""}, {"ProductionServerUrl", ""}};

// Stands in for the main thread: the service hands its callbacks to post, which only queues them,
// and nothing runs until Drain is called. The folder name holds the process id and the test name,
// so tests do not share a settings file.
struct DesktopRemoteConfigTest : ::testing::Test {
  void SetUp() override {
    folder = fs::temp_directory_path() / ("remote-config-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    file = folder / "settings.json";
  }
  void TearDown() override { fs::remove_all(folder); }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so a
  // following fetch sees the complete text.
  void Write(const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }
  // Runs what the service handed to the main thread, as a frame's drain would.
  int Drain() {
    int n = 0;
    while (!queue.empty()) {
      auto fn = std::move(queue.front());
      // The entry is taken off the queue before it runs, because a callback may post further work.
      // That work runs in the same drain and is counted too.
      queue.pop_front();
      fn();
      ++n;
    }
    return n;
  }
  // Both flags are captured by reference, so the callbacks must run before this returns; the
  // drains see to that. A failed ASSERT leaves only this helper, and the calling test goes on.
  void FetchAndActivate(pf::RemoteConfig& config, std::chrono::seconds cacheAge = 0s) {
    bool fetched = false, activated = false;
    config.Fetch(cacheAge, [&] { fetched = true; });
    ASSERT_FALSE(fetched);  // never inside the call
    Drain();
    ASSERT_TRUE(fetched);
    config.Activate([&] { activated = true; });
    Drain();
    ASSERT_TRUE(activated);
  }

  fs::path folder, file;
  std::deque<std::function<void()>> queue;
  pf::MainPoster post = [this](std::function<void()> fn) { queue.push_back(std::move(fn)); };
};

TEST_F(DesktopRemoteConfigTest, FetchedAddressesTakeEffectOnlyWhenActivated) {
  Write(R"({"LocalServerUrl":"http://127.0.0.1:8080","DevServerUrl":"https://qa.example.invalid",
            "Unrelated":"x"})");
  pf::DesktopRemoteConfig config(file, post);
  bool defaultsSet = false;
  config.SetDefaults(kDefaults, [&] { defaultsSet = true; });
  Drain();
  ASSERT_TRUE(defaultsSet);

  bool fetched = false;
  // A fetch stores its result apart from the active values; GetValue goes on answering from the
  // defaults until Activate has run.
  config.Fetch(0s, [&] { fetched = true; });
  Drain();
  ASSERT_TRUE(fetched);
  EXPECT_EQ(config.LastFetch(), pf::LastFetchStatus::Success);
  EXPECT_EQ(config.GetValue("LocalServerUrl"), "");  // fetched, not yet active

  config.Activate([] {});
  Drain();
  EXPECT_EQ(config.GetValue("LocalServerUrl"), "http://127.0.0.1:8080");
  EXPECT_EQ(config.GetValue("DevServerUrl"), "https://qa.example.invalid");
  EXPECT_EQ(config.GetValue("ProductionServerUrl"), "");  // not in the file: the default
  EXPECT_EQ(config.GetValue("Unrelated"), "");            // not one of the four keys
}

TEST_F(DesktopRemoteConfigTest, CacheAgeZeroReadsTheFileAgainAndALongerOneReusesTheFetch) {
  Write(R"({"LocalServerUrl":"http://127.0.0.1:1"})");
  pf::DesktopRemoteConfig config(file, post);
  FetchAndActivate(config);
  Write(R"({"LocalServerUrl":"http://127.0.0.1:2"})");

  // The fetch still calls back and can be activated, but within the hour allowed it reuses the
  // earlier result, so the rewritten file goes unnoticed.
  FetchAndActivate(config, 3600s);
  EXPECT_EQ(config.GetValue("LocalServerUrl"), "http://127.0.0.1:1");
  FetchAndActivate(config, 0s);
  EXPECT_EQ(config.GetValue("LocalServerUrl"), "http://127.0.0.1:2");
}

TEST_F(DesktopRemoteConfigTest, AMissingOrMalformedFileFailsTheFetchWithTheDefaultsKept) {
  // Missing, empty, cut short, an array instead of an object, and a value that is not a string. In
  // the last one DevServerUrl is valid, yet it must not be taken: one wrong value fails the whole
  // file.
  const char* files[] = {
      nullptr,  // no file at all
      "",
      "{\"LocalServerUrl\": ",
      R"(["LocalServerUrl", "http://127.0.0.1:1"])",
      R"({"LocalServerUrl": 8080, "DevServerUrl": "http://127.0.0.1:1"})",
  };
  for (const char* text : files) {
    // Removed first, so that the null entry really finds no file and no text is left over from the
    // previous case.
    fs::remove(file);
    if (text) Write(text);
    // A new service for each case, so no earlier fetch can supply values.
    pf::DesktopRemoteConfig config(file, post);
    config.SetDefaults({{"LocalServerUrl", "default"}}, [] {});
    FetchAndActivate(config);
    const std::string shown = text ? text : "(no file)";
    EXPECT_EQ(config.LastFetch(), pf::LastFetchStatus::Failure) << shown;
    // The message has to name the file, so that a user can tell which one to mend.
    EXPECT_NE(config.LastFetchError().find(file.string()), std::string::npos) << config.LastFetchError();
    EXPECT_EQ(config.GetValue("LocalServerUrl"), "default") << shown;
    // This key was given no default here, so it reads as empty.
    EXPECT_EQ(config.GetValue("DevServerUrl"), "") << shown;
  }
}

TEST_F(DesktopRemoteConfigTest, AFailedFetchLeavesTheActiveValuesOfAnEarlierOne) {
  Write(R"({"LocalServerUrl":"http://127.0.0.1:1"})");
  pf::DesktopRemoteConfig config(file, post);
  FetchAndActivate(config);
  fs::remove(file);
  // Activating after a failed fetch must not clear what is active or fall back to the defaults.
  FetchAndActivate(config);
  EXPECT_EQ(config.LastFetch(), pf::LastFetchStatus::Failure);
  EXPECT_EQ(config.GetValue("LocalServerUrl"), "http://127.0.0.1:1");
}

// The fake holds every answer until Deliver, which runs them in the order of the requests and
// returns how many it ran.
TEST(FakeRemoteConfig, AnswersWaitForDeliverAndFollowTheTestsSettings) {
  pf::FakeRemoteConfig config;
  config.values = {{"LocalServerUrl", "http://127.0.0.1:9"}};
  std::vector<std::string> order;
  config.CheckAndFixDependencies([&](pf::DependencyStatus s) {
    order.push_back(s == pf::DependencyStatus::Available ? "available" : "unavailable");
  });
  config.Fetch(0s, [&] { order.push_back("fetched"); });
  config.Activate([&] { order.push_back("activated"); });
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(config.Deliver(), 3);
  EXPECT_EQ(order, (std::vector<std::string>{"available", "fetched", "activated"}));
  EXPECT_EQ(config.GetValue("LocalServerUrl"), "http://127.0.0.1:9");

  config.fetchFails = true;
  // The new values are in place, but with fetchFails set they must not come through: port 9 stays
  // active after the second Activate. The failed fetch still adds to fetchCount.
  config.values = {{"LocalServerUrl", "http://127.0.0.1:10"}};
  config.Fetch(0s, [] {});
  config.Activate([] {});
  config.Deliver();
  EXPECT_EQ(config.LastFetch(), pf::LastFetchStatus::Failure);
  EXPECT_EQ(config.GetValue("LocalServerUrl"), "http://127.0.0.1:9");
  EXPECT_EQ(config.fetchCount, 2);
}

}  // namespace
