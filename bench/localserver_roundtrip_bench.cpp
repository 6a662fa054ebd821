// One request and its reply on loopback against the local server, with 1 and 8 keep-alive
// clients at once. Target: median under 2 ms with 8 clients. The median of each run is the
// "median_us" counter (the mean of the clients' medians); the pooled median of all clients is
// printed at the end.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "localserver/LocalServer.h"

namespace {

// Set by `main` before the benchmarks run and shared by all client threads, which only read the
// port from the server.
std::filesystem::path folder;
std::unique_ptr<localserver::LocalServer> server;

// Samples of the last (longest) run of each benchmark, all clients together.
struct Pooled {
  // Iterations per client of the run whose samples are held; `RoundTrip` uses it to tell a longer
  // run from the current one.
  benchmark::IterationCount iterations = 0;
  std::vector<double> micros;
};
std::mutex pooledMutex;
std::map<std::string, Pooled> pooled;

// Takes a copy because `nth_element` reorders its input. With an even count it returns the upper
// of the two middle values: {1, 2, 3, 4} picks index 2 and gives 3. No samples give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Each benchmark thread runs this with a client of its own, so 8 threads mean 8 connections.
void RoundTrip(benchmark::State& state, const char* path, const std::string& body) {
  httplib::Client client("127.0.0.1", server->Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  // Connect outside the measured loop.
  if (!client.Post(path, body, "application/json; charset=utf-8")) {
    state.SkipWithError("no connection");
    return;
  }
  std::vector<double> micros;
  // Room for every sample up front, so the vector does not reallocate between requests.
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto result = client.Post(path, body, "application/json; charset=utf-8");
    const auto end = std::chrono::steady_clock::now();
    // A request counts only with HTTP status 200 and a body that holds `"code":200` written
    // without a space. The check comes after `end` is taken, so it is not part of the sample.
    if (!result || result->status != 200 || result->body.find("\"code\":200") == std::string::npos) {
      state.SkipWithError("request failed");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  // Counters of all threads are added up and divided by their number, which gives the mean of the
  // medians.
  state.counters["median_us"] = benchmark::Counter(Median(micros), benchmark::Counter::kAvgThreads);

  const std::string key =
      std::string(path) + " with " + std::to_string(state.threads()) + (state.threads() == 1 ? " client" : " clients");
  std::lock_guard lock(pooledMutex);
  Pooled& entry = pooled[key];
  // The library repeats a benchmark with growing iteration counts. Say 8 clients finish a run of
  // 1,000 after one of 100: the first to get the lock drops the old samples and sets 1,000, the
  // other seven find an equal count and append, and the entry ends with 8,000 samples. A shorter
  // run changes nothing.
  if (state.iterations() > entry.iterations) entry = Pooled{state.iterations(), {}};
  if (state.iterations() == entry.iterations) {
    entry.micros.insert(entry.micros.end(), micros.begin(), micros.end());
  }
}

void BM_ServerStatus(benchmark::State& state) { RoundTrip(state, "/v1/server/GET_SERVER_STATUS", ""); }

void BM_LogSystem(benchmark::State& state) {
  RoundTrip(state, "/v1/server/LOG_SYSTEM", R"({"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":"benchmark report"})");
}

BENCHMARK(BM_ServerStatus)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_LogSystem)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string pattern = (std::filesystem::temp_directory_path() / "localserver-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  folder = pattern;
  localserver::LocalServer::Options options;
  options.dbPath = (folder / "bench.db").string();
  server = std::make_unique<localserver::LocalServer>(options);
  server->Start();

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  for (const auto& [key, entry] : pooled) {
    std::printf("median round trip, %s: %.1f us (%zu requests)\n", key.c_str(), Median(entry.micros),
                entry.micros.size());
  }
  // Stops the server before its database folder is removed.
  server.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
