// One whole life played by the scripted player against the local server with the day wait at
// zero, from the boot to the ending (the new life's first month once the ending scene has one),
// with every check of the play test. Target: at least 50 months a second ("months_per_s").
#include <benchmark/benchmark.h>

#include "play/support/Player.h"

namespace {

void WholeLife(benchmark::State& state) {
  int months = 0;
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
  }
  state.counters["months_per_s"] = benchmark::Counter(months, benchmark::Counter::kIsRate);
}
BENCHMARK(WholeLife)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
