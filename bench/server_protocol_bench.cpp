// The server client's costs: turning a player-data sized reply into a ServerCommonRsp and
// applying the common keys (target: under 100 us), and one round trip to the local server on
// loopback through our client stack with 8 clients at once (target: median under 2 ms; the
// "median_us" counter, and the pooled median printed at the end).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "localserver/LocalServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/testing/HeadlessWorld.h"
#include "server/ServerAPIController.h"
#include "server/ServerHttpClient.h"
#include "server/ServerManager.h"

namespace {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// About 50 top-level keys, with the inventory and records a returning player has.
std::string PlayerDataReply() {
  nlohmann::ordered_json data;
  data["Gold"] = 125000;
  data["Point"] = 3400;
  data["Cash"] = 120;
  data["USER_SLOT"] = 4;
  data["USER_POINT_UP"] = 1800;
  data["USER_CASH_ANI"] = 3600;
  data["SCHEDULE_SUCCESS_BONUS_PERCENT"] = 5;
  data["SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT"] = 15;
  nlohmann::ordered_json inventory = nlohmann::ordered_json::array();
  for (int i = 1; i <= 30; ++i) {
    inventory.push_back({{"shortCode", "item_" + std::to_string(i)},
                         {"Id", i},
                         {"ItemType", "FOOD"},
                         {"name", "아이템"},
                         {"itemCount", i % 7},
                         {"limitDate", "2024-01-31T12:00:00"},
                         {"UpgradeCount", 0},
                         {"_isEquip", false}});
  }
  data["Inventory"] = inventory;
  DataManager::PlayerStatClass stat;
  data["PLAYER_STAT"] = reflect::Write(stat);
  data["PLAYER_CLASS"] = reflect::Write(DataManager::PlayerClassNum{});
  data["PLAYER_NPC_NUM"] = reflect::Write(DataManager::PlayerSocialNum{});
  data["PLAYER_TRAVELILL"] = reflect::Write(DataManager::PlayerTravelIll{});
  for (int i = static_cast<int>(data.size()); i < 50; ++i) data["KEY_" + std::to_string(i)] = "2024-02-01T00:00:00";
  nlohmann::ordered_json envelope = {{"code", 200},
                                     {"message", "OK"},
                                     {"originalUrl", "/v1/player/GET_PLAYER_DATA"},
                                     {"utcTimeString", "2024-01-31T12:00:00.000Z"},
                                     {"utcTime", 1706702400000},
                                     {"data", data}};
  return envelope.dump();
}

void BM_ParseReplyAndCommonDataRefresh(benchmark::State& state) {
  pf::testing::HeadlessWorld world;
  world.NewScene("TitleScene");
  auto* dm = &world.scenes().GetActiveScene().Create("DataManager").AddComponent<DataManager>();
  for (int i = 1; i <= 30; ++i) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = i;
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    dm->serverBaseItemClasses.Add(i, item);
  }
  world.Frames(1);
  ServerManager* server = ServerManager::Instance();
  pf::HttpResponse response;
  response.hasResponse = true;
  response.status = 200;
  response.statusText = "OK";
  response.body = PlayerDataReply();
  const pf::HttpRequest request = ServerManager::EmptyRequest("http://127.0.0.1/v1/player/GET_PLAYER_DATA");
  for (auto _ : state) {
    ServerCommonRsp reply = ServerData(request, response);
    server->CommonDataRefresh(*reply.data);
    benchmark::DoNotOptimize(dm->PlayerInventoryItemClass.size());
  }
  state.counters["body_bytes"] = static_cast<double>(response.body.size());
}
BENCHMARK(BM_ParseReplyAndCommonDataRefresh)->Unit(benchmark::kMicrosecond);

std::filesystem::path folder;
std::unique_ptr<localserver::LocalServer> local;
std::mutex pooledMutex;
std::vector<double> pooled;

// Each benchmark thread is one client: its own curl client under a ServerHttpClient, the
// completion parsed with ServerData on arrival.
void BM_RoundTripThroughServerClient(benchmark::State& state) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  pf::CurlHttpClient curl([](std::function<void()> fn) { fn(); });
  ServerHttpClient client([&curl] { return static_cast<pf::HttpClient*>(&curl); });
  const std::string base = ServerAPIController::LocalServerUrl(local->Port());
  const pf::HttpRequest request = ServerManager::EmptyRequest(base + "/v1/server/GET_SERVER_STATUS", true);
  auto once = [&]() -> int {
    int code = 0;
    {
      std::lock_guard lock(m);
      done = false;
    }
    client.Send(request, [&](pf::HttpResponse r) {
      const int c = ServerData(request, r).code;
      std::lock_guard lock(m);
      code = c;
      done = true;
      cv.notify_one();
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
    return code;
  };
  if (once() != 200) {  // connect outside the measured loop
    state.SkipWithError("no reply");
    return;
  }
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int code = once();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (code != 200) state.SkipWithError("failed reply");
  }
  state.counters["median_us"] = benchmark::Counter(Median(micros), benchmark::Counter::kAvgThreads);
  std::lock_guard lock(pooledMutex);
  if (state.thread_index() == 0) pooled.clear();
  pooled.insert(pooled.end(), micros.begin(), micros.end());
}
BENCHMARK(BM_RoundTripThroughServerClient)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "server-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  folder = pattern;
  localserver::LocalServer::Options options;
  options.dbPath = (folder / "server.db").string();
  local = std::make_unique<localserver::LocalServer>(options);
  local->Start();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("round trip, 8 clients, pooled median: %.1f us over %zu requests\n", Median(pooled), pooled.size());

  local.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
