#pragma once
// The rules a story event is chosen and paid by, shared by the home scene's events and the
// adventure field's: the order candidates are tried in, the eleven tests of a candidate, the
// statistic reward and the completion records. Plain functions over the game state; they keep
// nothing.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "core/records/SharedRecords.h"

namespace EventRules {

// The tests of a candidate, in the order they are tried.
enum class Test {
  Schedule = 1,  // scheduleName is one of the month's three periods
  Year,          // Year >= EventLowerLimitYear
  Month,         // Month >= EventLowerLimitMonth, on its own whatever the year
  MonsterKills,  // kills over all zones >= MonsterkillCount
  Count,         // the completion record has not reached eventPossibleCount
  BeforeEvent,   // eventCorrelation happened, at home or in any zone
  Counter,       // the schedule's counter >= scheduleCount
  Gold,          // Gold >= PossessionGold (and a negative event Gold >= Gold)
  Statistics,    // eventPossibleStat bounds
  ItemsPresent,  // existCheckItem owned in their amounts
  ItemsToTake,   // takeItem owned in their amounts (9999: any)
};

// The rows of `sceneName` in the order they are tried: ascending EventPriority, rows with an
// eventCorrelation first among equals, then table order.
std::vector<std::shared_ptr<EventClass>> Candidates(const std::vector<std::shared_ptr<EventClass>>& table,
                                                    std::string_view sceneName);

// The first test the row fails, or none when it passes them all.
std::optional<Test> FirstFailedTest(const EventClass& row, const DataManager& dm,
                                    const std::array<std::string, 3>& periodNames);

// Single tests the field events reuse on their own.
bool BeforeEventHappened(const DataManager& dm, int eventId);
bool GoldAllows(const EventClass& row, int gold);
bool StatisticsAllow(const PlayerStatClass& bounds, const DataManager::PlayerStatClass& stats);
bool ItemsPresent(const std::vector<itemClass>& rows, const DataManager& dm);
bool ItemsToTake(const std::vector<itemClass>& rows, const DataManager& dm);

// One statistic change as a conversation line names it.
struct ChangeAbilityClass {
  std::string Type;  // "ADD" or "SUB"
  std::string AbilityName;
  int AbilityCount = 0;
  bool operator==(const ChangeAbilityClass&) const = default;
};

// The change entries of `give` against the sister's current statistics, in the record's order:
// per statistic the percentage, then the addition, then the subtraction.
std::vector<ChangeAbilityClass> ChangeEntries(const PlayerStatClass& give, const DataManager::PlayerStatClass& stats);

// Pays `give` into `stats`: per statistic the percentage (no bounds), the addition capped at
// `maxAbility`, the subtraction floored at 0, each from the value before; the last one given
// decides.
void ApplyStatReward(const PlayerStatClass& give, DataManager::PlayerStatClass& stats, int maxAbility);

// One more completion of `eventId`: its record's count grows, or a record of 1 is appended.
void AddCompletion(std::vector<std::shared_ptr<DataManager::MainEventClass>>& records, int eventId);
// The record of `eventId`, or nullptr.
const DataManager::MainEventClass* FindRecord(const std::vector<std::shared_ptr<DataManager::MainEventClass>>& records,
                                              int eventId);

}  // namespace EventRules
