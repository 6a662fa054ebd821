#pragma once
// Keeps each run's time so a benchmark's main can print ratios of runs side by side.
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (!run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // The run's time; with --benchmark_repetitions, the median's.
  double TimeOf(const std::string& name) const {
    auto it = times.find(name + "_median");
    if (it == times.end()) it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  }
  std::map<std::string, double> times;
};
