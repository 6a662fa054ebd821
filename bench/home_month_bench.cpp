// One month of the home scene, planned in the planner and played by the learn/work and rest panels
// with the day wait set to zero (level rows, prices, rolls and statistic changes), the month end
// with its checks, and the saves it starts against the local server on loopback, until the
// equipment save has its answer: three learning periods, and learning, work and rest. Target:
// under 20 ms a month ("months_per_s").
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "adventure/AdventureResources.h"
#include "core/CoreResources.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "home/HomeResources.h"
#include "home/MainManager.h"
#include "items/ItemsResources.h"
#include "localserver/LocalServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/services/MainPoster.h"
#include "platform/testing/HeadlessWorld.h"
#include "schedule/ScheduleResources.h"
#include "schedule/Schedule_.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "server/ServerResources.h"
#include "shop/ShopResources.h"
#include "story/StoryResources.h"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;
// Sent both as the login's unique id and as the device identifier of the player's initial data, so
// the two requests speak for one device.
constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

// A local server with one player, and that player's session.
struct Setup {
  // Each early return leaves `ok` false, and `PlayMonths` then skips its run with an error. `ok`
  // turns true only when the last of the two requests has a reply.
  Setup() {
    std::string pattern = (fs::temp_directory_path() / "month-bench-XXXXXX").string();
    // `mkdtemp` writes the real folder name over the X's in `pattern`, so `folder` is set only
    // after it succeeds and stays empty otherwise.
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    localserver::LocalServer::Options options;
    options.dbPath = (folder / "server.db").string();
    server = std::make_unique<localserver::LocalServer>(options);
    server->Start();
    url = "http://127.0.0.1:" + std::to_string(server->Port());
    httplib::Client client(url);
    const nlohmann::json login = {
        {"loginType", "GUEST"}, {"deviceOS", "WINDOWS"}, {"loginUniqId", kDeviceId}, {"gsMigrationUserId", ""}};
    auto reply = client.Post("/v1/player/DeviceAuthenticationRequest", login.dump(), "application/json");
    if (!reply) return;
    const auto sessionToken = nlohmann::json::parse(reply->body, nullptr, false)["data"]["sessionToken"];
    // If the reply object lacks `data` or `sessionToken`, the lookup gives null instead of a
    // string, and the set-up stops here without a token.
    if (!sessionToken.is_string()) return;
    token = sessionToken.get<std::string>();
    const nlohmann::json init = {{"deviceUniqueIdentifier", kDeviceId}};
    ok = static_cast<bool>(
        client.Post("/v1/player/INIT_PLAYER_DATA", {{"X-Session-Token", token}}, init.dump(), "application/json"));
  }
  ~Setup() {
    // The server goes first because its database lies in the folder removed next. The `error_code`
    // overload keeps a failed removal from throwing out of the destructor.
    server.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
  std::unique_ptr<localserver::LocalServer> server;
  std::string url, token;
  bool ok = false;
};

// Counts the equipment saves answered: the last link of the month end's chain.
class CountingClient : public pf::HttpClient {
 public:
  explicit CountingClient(pf::HttpClient& inner) : inner_(inner) {}
  void Send(pf::HttpRequest request, Completion done) override {
    // Worked out before the request is moved into the inner client, after which its url can no
    // longer be relied on.
    const bool last = request.url.ends_with("SAVE_PLAYER_EQUIPMENT_DATA");
    inner_.Send(std::move(request), [this, last, done = std::move(done)](pf::HttpResponse response) {
      // The caller's completion runs before the count rises, so whoever sees a new count knows
      // that the game's own handler for that answer has returned.
      done(std::move(response));
      if (last) ++equipmentSaves;
    });
  }
  int equipmentSaves = 0;

 private:
  // Not owned: the wrapped client must outlive this one, which is why `PlayMonths` declares `curl`
  // before `http`.
  pf::HttpClient& inner_;
};

// A period of the plan: its kind, name, daily money and the statistic it raises.
struct Period {
  const char* kind;
  const char* english;
  int money;
  const char* stat;
};

// The benchmark library may call this several times while it looks for an iteration count. The
// static `Setup` is shared by those calls and by both benchmarks, so the server and its player
// carry over, while the world, its managers and the schedule rows are built anew in each call,
// outside the timed loop.
void PlayMonths(benchmark::State& state, const std::array<Period, 3>& periods) {
  static Setup setup;
  if (!setup.ok) {
    state.SkipWithError("the local server or its player could not be set up");
    return;
  }
  pf::testing::HeadlessWorld world;
  // Hands the client's completions to the engine instead of running them on the thread that
  // received them. It captures a plain pointer, so the world has to outlive the client.
  const pf::MainPoster post = [e = &world.engine()](std::function<void()> fn) { e->Post(std::move(fn)); };
  pf::CurlHttpClient curl(post);
  CountingClient http(curl);
  world.engine().services().http = &http;
  RegisterCoreResources(world.engine());
  RegisterServerResources(world.engine());
  RegisterHomeResources(world.engine());
  RegisterItemsResources(world.engine());
  RegisterShopResources(world.engine());
  RegisterScheduleResources(world.engine());
  RegisterAdventureResources(world.engine());
  RegisterStoryResources(world.engine());
  world.NewScene("TitleScene");
  pf::Scene& title = world.scenes().GetActiveScene();
  auto& dm = title.Create("DataManager").AddComponent<DataManager>();
  // Loading `mainScene` below replaces the title scene. The data manager and the sound host are
  // kept through that change, and `dm` stays usable for the rest of the run.
  world.scenes().DontDestroyOnLoad(dm.gameObject());
  world.scenes().DontDestroyOnLoad(SoundManager::CreateHost(title).gameObject());
  title.Create("MainManager").AddComponent<MainManager>();
  ServerAPIController::SetBaseUrl(setup.url);
  ServerManager::Instance()->SetSessionToken(setup.token);
  dm.Year = 1230;
  dm.Age = 13;
  dm.Month = 2;
  dm.Day = 28;
  dm.IAPCheck = true;  // no ad service here
  dm.PlayerStat->Health = dm.PlayerStat->Strength = 500;
  dm.PlayerStat->Morality = dm.PlayerStat->Character = 100;
  dm.normalSpeedTime = 0;
  world.scenes().LoadScene("mainScene");
  world.Frames(3);

  // Builds a schedule row with a single level that requires a count of 0 and changes one statistic
  // by 1 to 2. The same shared row goes into the data manager's list and back to the caller, so
  // the planner is given the very object the list holds. `dm` and the captures are only used
  // within this call of `PlayMonths`.
  auto make = [&](const char* kind, const char* english, int money, const char* stat) {
    auto row = std::make_shared<DataManager::balanceScheduleData>();
    row->ScheduleType = kind;
    row->ScheduleEnglishName = english;
    row->ScheduleName = english;
    row->IconImg = english;
    auto level = std::make_shared<DataManager::ScheduleManageData>();
    level->REQUIRE_COUNT = 0;
    level->LEARNING_MONEY = money;
    auto change = std::make_shared<DataManager::ScheduleCoreData>();
    change->STAT_NAME = stat;
    change->MIN_VALUE = 1;
    change->MAX_VALUE = 2;
    level->SchedulePlayerStat = {change};
    row->ScheduleManageData = {level};
    dm.BalanceScheduleDatas.push_back(row);
    return row;
  };
  std::array<std::shared_ptr<DataManager::balanceScheduleData>, 3> rows;
  for (int i = 0; i < 3; ++i) {
    const Period& p = periods[i];
    rows[i] = make(p.kind, p.english, p.money, p.stat);
  }
  // Large enough that money does not run short: at 5 a day, a 30-day month of learning costs 150,
  // so a million covers more than 6,600 such months.
  dm.Gold = 1'000'000;
  long long months = 0;
  for (auto _ : state) {
    // The counter is never reset, so a month is recognised by a change from this value. It must be
    // read before `StartClick`, or an early answer could be missed.
    const int saved = http.equipmentSaves;
    // Looked up again each month, so no pointer from an earlier month is used.
    auto* planner = pf::FindFirst<Schedule_>(true);
    if (!planner) {
      state.SkipWithError("no planner");
      break;
    }
    for (int i = 0; i < 3; ++i) planner->Choose(i, rows[i]);
    planner->StartClick();
    // A limit in real time: a save that never gets its answer ends the run with an error after
    // about 20 seconds instead of hanging it.
    const auto giveUp = Steady::now() + std::chrono::seconds(20);
    while (http.equipmentSaves == saved && Steady::now() < giveUp) {
      world.Frames(1);
      // Answers come from the client's thread: a short wait instead of spinning.
      if (!ExtensionMethods::_isAction) std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    // Tests the counter and not the clock, so a month whose answer came in the very last frame
    // before the limit still counts.
    if (http.equipmentSaves == saved) {
      state.SkipWithError("the month end's saves did not finish");
      break;
    }
    // Reached only by months whose equipment save was answered; the two error paths leave the loop
    // before it.
    ++months;
  }
  state.counters["months_per_s"] = benchmark::Counter(static_cast<double>(months), benchmark::Counter::kIsRate);
  // `http` and `curl` are locals declared after `world`, so they are destroyed first. Clearing the
  // pointer keeps the engine from holding a dead client while the world is torn down. The error
  // paths inside the loop use `break`, not `return`, so that they pass through here too.
  world.engine().services().http = nullptr;
  ServerAPIController::serverUrl.clear();
}
void BM_MonthOfLearning(benchmark::State& state) {
  const Period learning{"배우기", "Theology", -5, "Faith"};
  PlayMonths(state, {learning, learning, learning});
}
void BM_MonthOfThreePeriods(benchmark::State& state) {
  PlayMonths(state, {Period{"배우기", "Theology", -5, "Faith"}, Period{"일하기", "Cafee", 10, "HouseKeeping"},
                     Period{"요양", "Rest", -3, "Health"}});
}
// Wall time is used because part of a month is spent waiting for the server and sleeping, which
// the main thread's CPU time would leave out.
BENCHMARK(BM_MonthOfLearning)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MonthOfThreePeriods)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
