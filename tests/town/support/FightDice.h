#pragma once
// The tournament's draws for its tests: scripted answers by range, the seeded engine source for
// the rest, and a log of what was drawn.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "town/Festival_Fight.h"

namespace tavix::test {

class FightDice : public Festival_Fight::Dice {
 public:
  // Answers for draws of exactly that range, in order; then `byRange` if given; then the engine.
  std::map<std::pair<int, int>, std::deque<int>> ints;
  std::function<std::optional<int>(int lo, int hi)> byRange;
  // Reals as a fraction of their range (0 the low end, 1 the high end), in order.
  std::deque<float> fractions;
  std::vector<std::pair<float, float>> realRanges;

  int RangeInclusive(int lo, int hi) override {
    auto& queue = ints[{lo, hi}];
    if (!queue.empty()) {
      const int v = queue.front();
      queue.pop_front();
      return v;
    }
    if (byRange)
      if (auto v = byRange(lo, hi)) return *v;
    return Dice::RangeInclusive(lo, hi);
  }
  float Range(float lo, float hi) override {
    realRanges.emplace_back(lo, hi);
    if (fractions.empty()) return Dice::Range(lo, hi);
    const float t = fractions.front();
    fractions.pop_front();
    return lo + t * (hi - lo);
  }
};

// The 65 fighters the tournament needs, named "Fighter n" (text id "940nn").
inline void AddTournamentRows(DataManager& dm) {
  dm.NpcClasses.clear();
  for (int n = 0; n < Festival_Fight::kPoolSize; ++n) {
    auto row = std::make_shared<DataManager::NPCClass>();
    row->Id = std::to_string(n);
    row->Name = std::to_string(94000 + n);
    row->Image = "npc_fighter";
    dm.NpcClasses.push_back(row);
    dm.LocalizingDictionary[row->Name] = "Fighter " + std::to_string(n);
  }
}

}  // namespace tavix::test
