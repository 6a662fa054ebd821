// The game-data load of the sample tables scaled to about 10 MB of JSON: reading, deciphering,
// parsing and mapping into the game state should cost at most 1.3 times what parsing the same
// JSON alone costs. Then one load with real worker threads, timing every main-thread frame: none
// may take longer than 2 ms.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CipherSettings.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "platform/testing/HeadlessWorld.h"
#include "server/BalanceDataSetting.h"
#include "server/LocalizingTexts.h"
#include "server/TableKeys.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::size_t TargetBytes = 10 * 1024 * 1024;
// The source tree, from this file's path (the bench build defines no source folder).
const fs::path kSourceDir = fs::path(__FILE__).parent_path().parent_path();

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The sample tables, each row repeated with fresh ids until all tables together hold about
// TargetBytes of JSON.
std::map<std::string, std::string> ScaledTables() {
  const fs::path data = kSourceDir / "data";
  std::map<std::string, json> sample;
  std::size_t sampleBytes = 0;
  for (const auto& table : TableKeys) {
    json rows = json::parse(ReadFile(data / (std::string(table.key) + ".json")));
    sampleBytes += rows.dump().size();
    sample[std::string(table.key)] = std::move(rows);
  }
  // Each copy of the creatures gets zones of its own, so every zone still adds up to 100.
  int zones = 0;
  for (const auto& row : sample["CREATURE_INDUN"])
    for (const auto& entry : row.value("IndernCreatureClass", json::array()))
      zones = std::max(zones, std::stoi(entry.value("zoneName", std::string("0"))));
  const int copies = static_cast<int>(TargetBytes / std::max<std::size_t>(sampleBytes, 1)) + 1;
  std::map<std::string, std::string> scaled;
  for (auto& [key, rows] : sample) {
    json out = json::array();
    for (int copy = 0; copy < copies; ++copy) {
      for (json row : rows) {
        if (copy > 0 && row.contains("Id")) {
          // The same offset in every table keeps the item rows attached to their items.
          if (row["Id"].is_number_integer()) row["Id"] = row["Id"].get<int>() + copy * 100000;
          if (row["Id"].is_string()) row["Id"] = row["Id"].get<std::string>() + "#" + std::to_string(copy);
        }
        if (copy > 0 && key == "CREATURE_INDUN") {
          for (auto& entry : row["IndernCreatureClass"])
            entry["zoneName"] = std::to_string(std::stoi(entry["zoneName"].get<std::string>()) + copy * zones);
        }
        out.push_back(std::move(row));
      }
    }
    scaled[key] = out.dump();
  }
  return scaled;
}

struct Fixture {
  Fixture() {
    auto settings = BuiltInCipherSettings();
    if (!settings) throw std::runtime_error(settings.error);
    Crypto::Configure(*settings.settings);
    world.app().persistentDataPath = fs::temp_directory_path() / ("tavix-loader-bench-" + std::to_string(::getpid()));
    Crypto::SetStore(&world.prefs());
    world.NewScene("TitleScene");
    dm = &world.scenes().GetActiveScene().Create("DataManager").AddComponent<DataManager>();
    fs::create_directories(BalanceDataSetting::DataFolder());
    tables = ScaledTables();
    for (const auto& [key, text] : tables) {
      bytes += text.size();
      std::ofstream(BalanceDataSetting::DataFolder() / (key + ".TXT"), std::ios::binary)
          << Crypto::Encrypt(text) << "\n";
    }
    loader.hooks().localizingLanguage = [] { return std::string("us"); };
    loader.hooks().gameStart = [this] { ++gameStarts; };
    world.Frames(1);
  }
  ~Fixture() {
    Crypto::SetStore(nullptr);
    fs::remove_all(world.app().persistentDataPath);
  }

  // A first load: only the built-in texts in place.
  void ResetTexts() { dm->LocalizingDictionary = gamedata::DefaultLocalizingTexts("us"); }

  pf::testing::HeadlessWorld world;
  DataManager* dm = nullptr;
  BalanceDataSetting loader;
  std::map<std::string, std::string> tables;
  std::size_t bytes = 0;
  int gameStarts = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_ParseAlone(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    for (const auto& [key, text] : f.tables) {
      auto parsed = json::parse(text);
      benchmark::DoNotOptimize(parsed);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

void BM_LoadTables(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    f.ResetTexts();
    const int before = f.gameStarts;
    state.ResumeTiming();
    f.loader.Load(BalanceDataSetting::ArchivePath(), BalanceDataSetting::DataFolder(), false, "bench");
    while (f.loader.IsLoading()) f.world.Frames(1);
    state.PauseTiming();
    if (f.gameStarts != before + 1) state.SkipWithError("the load did not complete");
    f.world.Frames(2);  // the tables of the previous round are freed here
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

BENCHMARK(BM_ParseAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

// Longest single main-thread frame over one load with worker threads, in milliseconds.
double LongestMainThreadFrame() {
  auto& f = Shared();
  f.ResetTexts();
  f.world.engine().SetWorkerThreads(2);
  using Clock = std::chrono::steady_clock;
  double longest = 0;
  auto timed = [&](auto&& step) {
    const auto start = Clock::now();
    step();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  };
  timed([&] { f.loader.Load(BalanceDataSetting::ArchivePath(), BalanceDataSetting::DataFolder(), false, "bench"); });
  while (f.loader.IsLoading()) {
    timed([&] { f.world.Frames(1); });
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  for (int i = 0; i < 5; ++i) {
    timed([&] { f.world.Frames(1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  f.world.engine().SetWorkerThreads(0);
  return longest;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto timeOf = [&](const std::string& name) { return reporter.TimeOf(name); };
  const double megabytes = static_cast<double>(Shared().bytes) / (1024.0 * 1024.0);
  const double alone = timeOf("BM_ParseAlone");
  const double load = timeOf("BM_LoadTables");
  if (alone > 0 && load > 0) {
    std::printf("%.1f MB of JSON: parse alone %.1f MB/s, load %.1f MB/s\n", megabytes, megabytes / (alone / 1e3),
                megabytes / (load / 1e3));
    std::printf("load / parse alone = %.2f (target at most 1.30)\n", load / alone);
  }
  double worst = 0;
  for (int run = 0; run < 3; ++run) worst = std::max(worst, LongestMainThreadFrame());
  std::printf("longest main-thread frame during a load with workers: %.3f ms (target at most 2 ms)\n", worst);
  benchmark::Shutdown();
  return 0;
}
