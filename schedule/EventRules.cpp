/*
 * Decides which story event may run and works out what it pays. Candidates puts a scene's rows in
 * order, and FirstFailedTest takes one row through its tests and stops at the first failure.
 * ChangeEntries and ApplyStatReward read the same reward record through one shared walk, the first
 * to describe the changes and the second to write them. Percentages are taken from the current
 * value, so entries built after the reward is paid would show other amounts. State is changed only
 * in the statistics and records the caller passes in.
 */
#include "schedule/EventRules.h"

#include <algorithm>
#include <cctype>

#include "core/Reflect.h"

namespace EventRules {

namespace {

// An empty string is blank too, as all_of holds on an empty range. Taking unsigned char keeps
// isspace defined for the bytes of non-ASCII text.
bool Blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Callers read 0 as "no rule", so a bound left out and a bound of 0 mean the same.
int ValueOf(const std::optional<int>& v) { return v.value_or(0); }

// Gives the first inventory entry with the id; the counts of several entries with one id are not
// added up. The entry is shared with the inventory, not a copy.
std::shared_ptr<ServerBaseItemClass> Owned(const DataManager& dm, int id) {
  for (const auto& item : dm.PlayerInventoryItemClass)
    if (item && item->Id == id) return item;
  return nullptr;
}

// Calls f(name, bound, statistic) for each field of `record` the sister's statistics also bear.
template <class Stats, class F>
void ForEachSharedStat(const PlayerStatClass& record, Stats& stats, F&& f) {
  // Follows the record's field order and pairs by name. Find gives a pointer into the statistics,
  // so a callback that takes int& changes the statistic itself.
  reflect::ForEachField(record, [&](std::string_view name, const EventStatClass& bound) {
    if (auto* value = stats.Find(name)) f(name, bound, *value);
  });
}

}  // namespace

// Null rows are dropped here, which lets the comparators below dereference without a check. The
// result shares its rows with the table and is empty when the scene has none.
std::vector<std::shared_ptr<EventClass>> Candidates(const std::vector<std::shared_ptr<EventClass>>& table,
                                                    std::string_view sceneName) {
  std::vector<std::shared_ptr<EventClass>> rows;
  for (const auto& row : table)
    if (row && row->showSceneName == sceneName) rows.push_back(row);
  // The lesser key is sorted first, and the stable second sort keeps its order among equal
  // priorities. A (priority 2, correlated), B (1, none), C (1, correlated) become A, C, B here and
  // then C, B, A.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a->eventCorrelation.has_value() && !b->eventCorrelation.has_value();
  });
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a->EventPriority < b->EventPriority; });
  return rows;
}

bool BeforeEventHappened(const DataManager& dm, int eventId) {
  if (FindRecord(dm.eventData->eventClasses, eventId)) return true;
  for (const auto& zone : dm.battleMapData->battleMapClasses)
    if (zone && FindRecord(zone->battleEventClasses, eventId)) return true;
  return false;
}

bool GoldAllows(const EventClass& row, int gold) {
  if (gold < row.PossessionGold) return false;
  // Kept as the game has it: a paying event passes only while the money is at or below its cost.
  return row.Gold >= 0 || row.Gold >= gold;
}

// A record with no bounds set allows everything. Statistics are tested separately, and one failure
// is enough to refuse.
bool StatisticsAllow(const PlayerStatClass& bounds, const DataManager::PlayerStatClass& stats) {
  bool allowed = true;
  ForEachSharedStat(bounds, stats, [&](std::string_view, const EventStatClass& bound, int value) {
    const int lower = ValueOf(bound.LOWER_VALUE);
    const int upper = ValueOf(bound.UPPER_VALUE);
    // LOWER_VALUE works as a ceiling: with 30, a value of 30 passes and 31 fails.
    if (lower != 0 && value > lower) allowed = false;
    // UPPER_VALUE works as a floor: with 50, a value of 50 passes and 49 fails.
    if (upper != 0 && value < upper) allowed = false;
  });
  return allowed;
}

// An empty list passes, while a row without an id or a count fails the whole test.
bool ItemsPresent(const std::vector<itemClass>& rows, const DataManager& dm) {
  for (const auto& row : rows) {
    auto owned = row.itemId ? Owned(dm, *row.itemId) : nullptr;
    if (!owned || !row.itemCount || owned->itemCount < *row.itemCount) return false;
  }
  return true;
}

bool ItemsToTake(const std::vector<itemClass>& rows, const DataManager& dm) {
  for (const auto& row : rows) {
    auto owned = row.itemId ? Owned(dm, *row.itemId) : nullptr;
    if (!owned || !row.itemCount) return false;
    // With 9999 the entry only has to exist; its count is not looked at.
    if (*row.itemCount != 9999 && owned->itemCount < *row.itemCount) return false;
  }
  return true;
}

std::optional<Test> FirstFailedTest(const EventClass& row, const DataManager& dm,
                                    const std::array<std::string, 3>& periodNames) {
  // A blank name switches off both the period test here and the counter test further down.
  const bool hasSchedule = !Blank(row.scheduleName);
  if (hasSchedule && std::find(periodNames.begin(), periodNames.end(), row.scheduleName) == periodNames.end())
    return Test::Schedule;
  if (dm.Year < row.EventLowerLimitYear) return Test::Year;
  if (dm.Month < row.EventLowerLimitMonth) return Test::Month;
  if (row.MonsterkillCount) {
    int kills = 0;
    for (const auto& zone : dm.battleMapData->battleMapClasses)
      if (zone) kills += zone->killCount;
    if (kills < *row.MonsterkillCount) return Test::MonsterKills;
  }
  // Without a record this test passes whatever the limit. With a limit of 1, a record that counts
  // 1 fails.
  if (const auto* record = FindRecord(dm.eventData->eventClasses, row.Id);
      record && record->eventCount >= row.eventPossibleCount)
    return Test::Count;
  if (row.eventCorrelation && !BeforeEventHappened(dm, *row.eventCorrelation)) return Test::BeforeEvent;
  if (hasSchedule && row.scheduleCount) {
    // A name that is no counter is a table error; it reads as a counter of 0.
    const int* counter = dm.PlayerClass->Find(row.scheduleName);
    if ((counter ? *counter : 0) < *row.scheduleCount) return Test::Counter;
  }
  if (!GoldAllows(row, dm.Gold)) return Test::Gold;
  if (!StatisticsAllow(row.eventPossibleStat, *dm.PlayerStat)) return Test::Statistics;
  if (!ItemsPresent(row.existCheckItem, dm)) return Test::ItemsPresent;
  if (!ItemsToTake(row.takeItem, dm)) return Test::ItemsToTake;
  return std::nullopt;
}

std::vector<ChangeAbilityClass> ChangeEntries(const PlayerStatClass& give, const DataManager::PlayerStatClass& stats) {
  std::vector<ChangeAbilityClass> entries;
  ForEachSharedStat(give, stats, [&](std::string_view name, const EventStatClass& bound, int d) {
    const int lower = ValueOf(bound.LOWER_VALUE);
    const int upper = ValueOf(bound.UPPER_VALUE);
    const int percent = ValueOf(bound.PERCENT_VALUE);
    const std::string field(name);
    // Integer division drops the fraction: 15 percent of 50 gives 7. A negative percentage gives
    // "SUB" with a negative count: -10 percent of 55 is -5.
    if (percent != 0) entries.push_back({percent <= 0 ? "SUB" : "ADD", field, percent * d / 100});
    if (upper != 0) entries.push_back({"ADD", field, upper});
    if (lower != 0) entries.push_back({"SUB", field, lower});
  });
  return entries;
}

void ApplyStatReward(const PlayerStatClass& give, DataManager::PlayerStatClass& stats, int maxAbility) {
  ForEachSharedStat(give, stats, [&](std::string_view, const EventStatClass& bound, int& value) {
    // Kept apart because value is overwritten below. From 50 with percent 10, upper 20 and lower
    // 5, the rules give 55, 70 and 45, and 45 stays.
    const int d = value;
    const int lower = ValueOf(bound.LOWER_VALUE);
    const int upper = ValueOf(bound.UPPER_VALUE);
    const int percent = ValueOf(bound.PERCENT_VALUE);
    // Each rule starts from the value before the event; the last one given decides.
    if (percent != 0) value = d + percent * d / 100;
    if (upper != 0) value = std::min(d + upper, maxAbility);
    if (lower != 0) value = std::max(d - lower, 0);
  });
}

// Raising an existing record keeps one per event, which FindRecord relies on, since it stops at
// the first match.
void AddCompletion(std::vector<std::shared_ptr<DataManager::MainEventClass>>& records, int eventId) {
  for (const auto& record : records)
    if (record && record->eventId == eventId) {
      ++record->eventCount;
      return;
    }
  records.push_back(std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{eventId, 1}));
}

// The pointer is borrowed from the list's shared record, so it must not be kept beyond that
// record's life.
const DataManager::MainEventClass* FindRecord(const std::vector<std::shared_ptr<DataManager::MainEventClass>>& records,
                                              int eventId) {
  for (const auto& record : records)
    if (record && record->eventId == eventId) return record.get();
  return nullptr;
}

}  // namespace EventRules
