// One frame of a busy scene: 2,000 objects, 1,000 running routines, 500 tweens and 200
// observers. The target is at most 3% of a 16.67 ms frame. And a search of that scene for a
// component type it does not hold (what a manager's lookup does each frame until its object
// exists): at most 100 us, so a dozen of them stay under 10% of a frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/testing/HeadlessWorld.h"

namespace {

struct Ticker : pf::Component {
  int ticks = 0;
  int value = 0;
  pf::Routine Loop() {
    for (;;) {
      ++ticks;
      co_await pf::WaitForSeconds(0.05);
    }
  }
  void Update() override { ++value; }
};

void BM_BusyFrame(benchmark::State& state) {
  pf::testing::HeadlessWorld w;
  w.NewScene("Bench");
  auto& canvas = w.CreateCanvas();
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 2000; ++i) {
    auto& o = canvas.CreateChild("o" + std::to_string(i));
    if (i % 2 == 0) tickers.push_back(&o.AddComponent<Ticker>());
  }
  w.Frames(1);
  for (Ticker* t : tickers) t->StartCoroutine(t->Loop());
  for (int i = 0; i < 500; ++i)
    pf::tween::MoveLocalX(canvas.children()[i]->transform(), 100, 1000).SetLoops(pf::kLoopForever, pf::LoopType::Yoyo);
  for (int i = 0; i < 200; ++i)
    pf::ObserveEveryValueChanged<int>(
        *tickers[i], [t = tickers[i]] { return t->value / 10; }, [](const int&) {});
  auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) w.Frames(1);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  double perFrame = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
  // Share of a 60 fps frame; the target is at most 3.
  state.counters["percent_of_16.67ms"] = perFrame / 0.016667 * 100;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

struct Panel : pf::Component {};
struct Row : Panel {};
struct Absent : pf::Component {};

void BM_SearchForAnAbsentType(benchmark::State& state) {
  pf::testing::HeadlessWorld w;
  w.NewScene("Bench");
  auto& canvas = w.CreateCanvas();
  for (int i = 0; i < 2000; ++i) {
    auto& o = canvas.CreateChild("o" + std::to_string(i));
    o.AddComponent<Ticker>();
    if (i % 2 == 0) o.AddComponent<Row>();
  }
  w.Frames(1);
  for (auto _ : state) benchmark::DoNotOptimize(pf::FindAll<Absent>());
}
BENCHMARK(BM_SearchForAnAbsentType)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
