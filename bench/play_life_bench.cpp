// One whole life played by the scripted player against the local server with the day wait at
// zero, from the boot to the ending (the new life's first month once the ending scene has one),
// with every check of the play test. Target: at least 50 months a second ("months_per_s").
#include <benchmark/benchmark.h>

#include "play/support/Player.h"

namespace {

void WholeLife(benchmark::State& state) {
  int months = 0, adventures = 0;
  for (auto _ : state) {
    play::PlayOptions options;
    options.seed = 2;  // a careful life that reaches the time limit
    options.quiet = true;
    play::Player player(options);
    try {
      player.PlayLife();
    } catch (const play::PlayFailure& failure) {
      state.SkipWithError(failure.what());
      return;
    }
    months += player.monthsPlayed;
    adventures += player.adventures;
  }
  state.counters["months_per_s"] = benchmark::Counter(months, benchmark::Counter::kIsRate);
  // Lives of one seed differ a little (real-time waits), and their adventures take most of
  // their frames: shown beside the rate to explain it.
  state.counters["adventures_per_life"] = benchmark::Counter(adventures, benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeLife)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
