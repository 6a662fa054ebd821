#pragma once
// What one learning, work or event day and its period's end change in the game state: the level
// reached, the day's price or wage, relic and furniture gold, the success roll, the statistic
// changes with their relic bonus, the stress relics, the class and play counters, the drops and
// the mixed item. Plain functions on the game state and a random source, so each rule can be
// tried alone; the learn/work panel calls them in the order of a period.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "platform/Services.h"

namespace ScheduleDay {

using Row = DataManager::balanceScheduleData;
using Level = DataManager::ScheduleManageData;
using StatRow = std::shared_ptr<DataManager::ScheduleCoreData>;
// Statistic name to amount, in the order the names first came.
using StatChanges = std::vector<std::pair<std::string, int>>;

inline constexpr const char* kLearning = "배우기";
inline constexpr const char* kWork = "일하기";
inline constexpr const char* kEvent = "행사";

bool IsPaidKind(const std::string& kind);  // learning and events pay their price even on a failure

// The counter of the schedule (the class counter named like its English name), 0 without one.
int LevelCounter(const DataManager& dm, const Row& row);
// The level row reached with `counter`: the schedule row of the table with the same English name
// (the given row when the table has none), its level with the greatest REQUIRE_COUNT at most the
// counter, the first among equals; none when no level qualifies.
std::shared_ptr<Level> LevelRow(const DataManager& dm, const Row& row, int counter);

// The day's price (negative) or wage of a learning/event or work period, single precision.
int DayMoney(const DataManager& dm, const std::string& kind, int learningMoney);
// The same price rule for a rest or travel period (no reverse-package tenth).
int RestPrice(const DataManager& dm, int learningMoney);

bool Itempercentage(const Row& row, pf::Random& random);
int SpecialGoldItemCheck(const DataManager& dm, const Row& row, pf::Random& random);
int GroupGoldItemCheck(const DataManager& dm, const Row& row);
// The day's success threshold p (the draw 1..99 succeeds when at most p).
int SuccessThreshold(const DataManager& dm, bool sick, const Row& row, const Level* level);
bool percentage(const DataManager& dm, bool sick, const Row& row, const Level* level, pf::Random& random);

// The relic bonus of a day. `iconsShown` gets, per relic that triggered, its index among the
// day's relics and its icon name.
StatChanges SpecialItemCheck(const DataManager& dm, const Row& row, pf::Random& random,
                             std::vector<std::pair<int, std::string>>* iconsShown = nullptr);
// The rows of a day: on a success the level's non-zero rows, on a failure its "Stress" rows.
std::vector<StatRow> DayRows(const Level* level, bool success);
// Applies the rows with the bonus; returns the drawn change per statistic.
StatChanges UpgradeStatClass(DataManager& dm, const std::vector<StatRow>& rows, const StatChanges& bonus,
                             pf::Random& random);

void SpecialhalfPercentage(DataManager& dm, pf::Random& random);
void CheckSpecialItemFullPercentage(DataManager& dm, pf::Random& random);
// After both draws: the full relic first, else the half one, takes its share of the stress.
void ApplyStressRelics(DataManager& dm);

void UpgradeClass(DataManager& dm, const std::vector<std::shared_ptr<DataManager::ScheduleClassData>>& classes);
// C_Learning for learning, C_Work for work and events, with the achievement report.
void CountPlay(DataManager& dm, const std::string& kind);
// Adds n of item `id` to the gains list and to the inventory.
void AddItem(DataManager& dm, int id, int n);
// The period-end drops, in list order; each dropped item is added. Returns them (id, count).
std::vector<std::pair<int, int>> RollDrops(DataManager& dm, pf::Random& random);

}  // namespace ScheduleDay
