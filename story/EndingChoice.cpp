/*
 * Decides how a playthrough ends: the work ending, the marriage that may follow, the schedule
 * shown in the total result, and the lines, animations and reward text around them.
 * ChooseWorkEnding runs first, and the row it returns tells ChooseMarriageEnding whether a
 * marriage is possible at all. The choices read the player's records from DataManager through
 * unchecked pointers, so those must be loaded before a call. Record fields are looked up by the
 * names the tables hold, through Counter. Ties are settled by the pf::Random passed in. Work rows
 * are copied before being scored, while marriage rows get their score written into the table
 * itself.
 */
#include "story/EndingChoice.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>

#include "core/CompositeFormat.h"
#include "core/ExtensionMethods.h"
#include "core/Logger.h"
#include "core/Reflect.h"
#include "core/UnicodeSpace.h"

namespace ending_choice {

namespace {

using Bound = EndingRecordTypes::EndingScheduleStatData;

// Takes the list by value, so the shuffle leaves the caller's order alone. An empty list gives
// null.
template <class T>
std::shared_ptr<T> PickOne(std::vector<std::shared_ptr<T>> among, pf::Random& random) {
  if (among.empty()) return nullptr;
  random.OrderByNewGuid(among);
  return among.front();
}

// The int field of that exact name, or none.
template <class Record>
std::optional<int> Counter(const Record& record, std::string_view name) {
  auto member = reflect::MemberByName<Record, int>(name);
  if (!member) return std::nullopt;
  return record.*member;
}

// One inventory entry must hold the whole amount: two entries of 3 do not meet a need for 5.
bool Owned(const DataManager& dm, const EndingRecordTypes::ItemClass& item) {
  return std::any_of(dm.PlayerInventoryItemClass.begin(), dm.PlayerInventoryItemClass.end(), [&](const auto& owned) {
    return owned && owned->Id == item.itemId && owned->itemCount >= item.itemCount;
  });
}

// True for an empty list, so callers that need a real item requirement test for emptiness
// themselves.
bool AllOwned(const DataManager& dm, const std::vector<EndingRecordTypes::ItemClass>& items) {
  return std::all_of(items.begin(), items.end(), [&](const auto& item) { return Owned(dm, item); });
}

bool InEvents(const std::vector<std::shared_ptr<PlayerRecordTypes::MainEventClass>>& events, int id) {
  return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e && e->eventId == id; });
}

// Cleared on any adventure map or as a story event.
bool Cleared(const DataManager& dm, int id) {
  for (const auto& map : dm.battleMapData->battleMapClasses)
    if (map && InEvents(map->battleEventClasses, id)) return true;
  return InEvents(dm.eventData->eventClasses, id);
}

// An at-most bound decides alone; otherwise an at-least bound, if any.
bool ScheduleMet(const Bound& bound, int count) {
  // With LOWER_VALUE 10, a count of 10 passes and 11 fails, whatever UPPER_VALUE says. With only
  // UPPER_VALUE 10, 10 passes and 9 fails. With neither, any count passes.
  if (bound.LOWER_VALUE) return count <= *bound.LOWER_VALUE;
  return !bound.UPPER_VALUE || count >= *bound.UPPER_VALUE;
}

// Calls f(bound pair, the sister's value) for every statistic but TestType_1.
template <class F>
void ForEachStat(const EndingRecordTypes::EndingStatClass& bounds, const PlayerStatClass& stat, F&& f) {
  reflect::ForEachField(bounds, [&](std::string_view name, const Bound& bound) {
    if (name == "TestType_1") return;
    // A statistic the player's record has no int field for counts as 0.
    f(bound, Counter(stat, name).value_or(0));
  });
}

// Sums how far the sister's values lie from the row's bounds. A value of 70 against an UPPER_VALUE
// of 50 adds 20; statistics without bounds add nothing.
int Distance(const EndingClass& row, const PlayerStatClass& stat) {
  int sum = 0;
  ForEachStat(*row.requireStatClass, stat, [&](const Bound& bound, int s) {
    if (bound.UPPER_VALUE) sum += std::abs(*bound.UPPER_VALUE - s);
    if (bound.LOWER_VALUE) sum += std::abs(s - *bound.LOWER_VALUE);
  });
  return sum;
}

// Counts R and P on the candidate; false when a stage fails.
bool Survives(const DataManager& dm, const PlayerStatClass& stat, EndingClass& c,
              std::set<std::string>& reportedSchedules) {
  // Both counters are kept on the candidate because ChooseWorkEnding ranks the survivors by
  // Require_ConditionCount afterwards.
  int& r = c.Require_ConditionCount;
  int& p = c.Player_ConditionCount;
  if (c.requireGold != 0) {
    ++r;
    ++p;
    // A positive requireGold is a minimum, a negative one a ceiling: 500 needs at least 500 gold,
    // -500 needs less than 500. Zero sets no condition and is not counted.
    const bool met = c.requireGold > 0 ? dm.Gold >= c.requireGold : dm.Gold < -static_cast<long long>(c.requireGold);
    if (!met) return false;
  }
  const auto& schedules = *c.RequireEndingClasses;
  int metSchedules = 0;
  for (const auto& condition : schedules) {
    const auto count = Counter(*dm.PlayerClass, condition.SCHEDULE_NAME);
    if (!count) {
      // A name the schedule record lacks cannot be met; said once per run.
      if (reportedSchedules.insert(condition.SCHEDULE_NAME).second)
        Logger::ServerLogger("WORK_ENDING_DATA " + c.endingName + ": no schedule counter " + condition.SCHEDULE_NAME);
      // Skipping leaves metSchedules one short, so the row fails the check after the loop.
      continue;
    }
    if (ScheduleMet(condition.REQUIRE_SCHEDULE_COUNT, *count)) ++metSchedules;
  }
  if (!schedules.empty() && metSchedules != static_cast<int>(schedules.size())) return false;
  // All schedules together count as one condition, and so do all cleared events below. Both count
  // even when their lists are empty, so a row with a gold condition and two bounded statistics
  // that are met reaches 1 + 1 + 1 + 2 = 5.
  ++r;
  ++p;
  const auto& events = *c.requireClearEventId;
  if (!std::all_of(events.begin(), events.end(), [&](int id) { return Cleared(dm, id); })) return false;
  ++r;
  ++p;
  // Items are a gate and add nothing to the counters. ChooseWorkEnding comes here only when no
  // candidate's item list was fully owned, so this drops each row that lists items.
  if (!AllOwned(dm, *c.RequireEndingItemListClasses)) return false;
  // Statistics don't stop the check early. A missed bound raises r but not p, and the comparison
  // at the end then rejects the row.
  ForEachStat(*c.requireStatClass, stat, [&](const Bound& bound, int s) {
    if (bound.UPPER_VALUE || bound.LOWER_VALUE) ++r;
    if (bound.UPPER_VALUE && s >= *bound.UPPER_VALUE) ++p;
    if (bound.LOWER_VALUE && s <= *bound.LOWER_VALUE) ++p;
  });
  return p == r && p != 0;
}

std::shared_ptr<EndingClass> Row(const DataManager& dm, std::string_view name) {
  for (const auto& row : dm.WorkEndingClasses)
    if (row && row->endingName == name) return row;
  return nullptr;
}

}  // namespace

// Picks in three steps: a row whose listed items are all owned wins outright; otherwise the rows
// that pass Survives are narrowed down by rank; if none passes, the row named kFallbackEnding is
// used. The result's workEnding stays unset only when that row is missing too.
WorkEndingResult ChooseWorkEnding(const DataManager& dm, const PlayerStatClass& stat, pf::Random& random) {
  WorkEndingResult result;
  std::vector<std::shared_ptr<EndingClass>> candidates;
  for (const auto& row : dm.WorkEndingClasses) {
    // The runaway and illness endings are kept out of the contest, so they cannot be drawn here
    // even if their conditions would hold.
    if (!row || row->endingName == kRunawayEnding || row->endingName == kIllnessEnding) continue;
    // Survives writes its counters into the candidate, so it works on copies and the table rows
    // stay as loaded.
    candidates.push_back(row->Clone());
  }

  std::vector<std::shared_ptr<EndingClass>> byItems;
  // The list must be non-empty, because AllOwned is true for an empty one and would let rows
  // without items win here.
  for (const auto& c : candidates)
    if (!c->RequireEndingItemListClasses->empty() && AllOwned(dm, *c->RequireEndingItemListClasses))
      byItems.push_back(c);
  if (!byItems.empty()) {
    // Only this path fills possibleAll; the ranked and fallback paths leave it as it was created.
    result.possibleAll = byItems;
    result.workEnding = PickOne(byItems, random)->Clone();
    return result;
  }

  // Shared by all candidates, so a schedule name missing for several rows is logged once.
  std::set<std::string> reportedSchedules;
  std::vector<std::shared_ptr<EndingClass>> survivors;
  for (const auto& c : candidates) {
    if (!Survives(dm, stat, *c, reportedSchedules)) continue;
    c->ConditionPercent = static_cast<float>(c->Player_ConditionCount / c->Require_ConditionCount);
    survivors.push_back(c);
  }
  if (survivors.empty()) {
    if (auto fallback = Row(dm, kFallbackEnding)) result.workEnding = fallback->Clone();
    return result;
  }

  // Keeps the entries that tie for the highest key. It reads list.front(), so the list must not be
  // empty, and it never empties it, since the best entry always stays.
  auto keepLargest = [](std::vector<std::shared_ptr<EndingClass>>& list, auto key) {
    auto best = key(*list.front());
    for (const auto& c : list) best = std::max(best, key(*c));
    std::erase_if(list, [&](const auto& c) { return key(*c) != best; });
  };
  // The row that asked for more conditions wins: a survivor with 5 beats one with 3.
  keepLargest(survivors, [](const EndingClass& c) { return c.Require_ConditionCount; });
  keepLargest(survivors, [](const EndingClass& c) { return c.ConditionPercent; });
  if (survivors.size() > 1) {
    keepLargest(survivors, [](const EndingClass& c) { return c.requireClearEventId->size(); });
    // After the previous step the remaining rows all list the same number of events, so the first
    // one speaks for all. Only when none needs an event does the distance decide, and the larger
    // one wins: for a value of 80, an UPPER_VALUE of 30 (50 away) beats one of 60 (20 away).
    if (survivors.front()->requireClearEventId->empty())
      keepLargest(survivors, [&](const EndingClass& c) { return Distance(c, stat); });
  }
  result.workEnding = PickOne(survivors, random)->Clone();
  return result;
}

// Scores each marriage row and draws among those with the highest score. There is no minimum
// score, so a row with 0 can win. When the work ending allows no marriage, the default result
// comes back at once.
MarriageResult ChooseMarriageEnding(const DataManager& dm, const EndingClass& work, pf::Random& random) {
  MarriageResult result;
  if (!work.possiableMarriageCheck) return result;
  const auto& battle = dm.battleMapData->battleMapClasses;
  std::vector<std::shared_ptr<MarriageEndingClass>> best;
  int bestScore = 0;
  for (const auto& row : dm.MarriageEndingClasses) {
    if (!row) continue;
    int score = 0;
    if (!unicode::IsBlank(std::string_view(row->npcEnglishName))) {
      const auto counter = Counter(*dm.PlayerSocial, row->npcEnglishName);
      if (!counter) {
        Logger::ServerLogger(row->npcEnglishName + "는 플레이어 데이터의 사교 리스트에 해당하는 npc가 아닙니다.");
        // One unknown npc name gives up the whole choice, not just this row; rows before it keep
        // the scores already written.
        return {};
      }
      // A worked score: a social counter of 7 gives 70, a schedule count of 45 gives 4 since the
      // division drops the rest, and two cleared events give 60, 134 in all.
      score = 10 * *counter;
    }
    if (!unicode::IsBlank(std::string_view(row->eventScheduleName)))
      score += Counter(*dm.PlayerClass, row->eventScheduleName).value_or(0) / 10;
    for (int id : *row->eventNum) {
      // Only the first map counts here.
      const bool onFirstMap = !battle.empty() && battle.front() && InEvents(battle.front()->battleEventClasses, id);
      // An event found in both places still scores 30 only once.
      if (onFirstMap || InEvents(dm.eventData->eventClasses, id)) score += 30;
    }
    row->totalMarriageScore = score;
    // Testing for an empty list makes the first row the starting best whatever its score, so
    // bestScore's initial 0 is never compared.
    if (best.empty() || score > bestScore) {
      best = {row};
      bestScore = score;
    } else if (score == bestScore) {
      best.push_back(row);
    }
  }
  // Null when the table holds no rows; waits is still set in that case.
  result.marriage = PickOne(best, random);
  result.waits = true;
  return result;
}

// Finds the schedules done most often and returns the first, in random order, that has both a
// schedule row and a text row. If none has both, schedule and textRow stay unset and draws equals
// the number of tied names.
ScheduleResult ChooseTotalResultSchedule(const DataManager& dm, pf::Random& random) {
  ScheduleResult result;
  std::vector<std::string> tied;
  int most = 0;
  reflect::ForEachField(*dm.PlayerClass, [&](std::string_view name, int count) {
    // The first counter is taken whatever its value, so a player with all counters at 0 ties every
    // schedule.
    if (tied.empty() || count > most) {
      tied = {std::string(name)};
      most = count;
    } else if (count == most) {
      tied.emplace_back(name);
    }
  });
  // Drawing again among the same tied schedules until one has lines is drawing them in a random
  // order; this ends once each was tried.
  random.OrderByNewGuid(tied);
  for (const std::string& name : tied) {
    ++result.draws;
    std::shared_ptr<TableRecordTypes::balanceScheduleData> schedule;
    // Both lookups run to the end of their tables, so the last matching row counts.
    for (const auto& row : dm.BalanceScheduleDatas)
      if (row && row->ScheduleEnglishName == name) schedule = row;
    std::shared_ptr<SkeletonAndTextIdClass> byName;
    for (const auto& row : dm.SkeletonAndTextIDClasses)
      if (row && row->scheduleName == name) byName = row;
    if (!schedule || !byName) {
      Logger::LogError("total result: no schedule row or SKELETON_TEXT_ID row for ", name);
      continue;
    }
    result.schedule = schedule;
    // The text row is the first one sharing the skeleton, which need not be the row found by name.
    for (const auto& row : dm.SkeletonAndTextIDClasses)
      if (row && row->SkeletonId == byName->SkeletonId) {
        result.textRow = row;
        break;
      }
    return result;
  }
  return result;
}

// Builds the reward text from the server's reply: the ending's name, the tags of the bonuses that
// applied, then the total. With a base of 1000, a booster of 200 and the other bonuses at 0, it
// shows the booster's tag alone and 1200.
std::string RewardMessage(const nlohmann::json& data, const std::string& endingName) {
  using EM = ExtensionMethods;
  auto text = [](std::string_view id) { return EM::GetLocalizingText(id).value_or(""); };
  struct Bonus {
    const char* key;
    std::string tag;
  };
  const Bonus bonuses[] = {
      {"ENDING_GAME_EVENT_RESULT", "<color=#D2A139>GAME EVENT</color>"},
      {"ENDING_BOOSTER_RESULT", "<color=red>" + text("1") + "</color>"},
      {"ENDING_MONTHLY_PACKAGE_BOOSTER_RESULT", "<color=blue>" + text("65356") + "</color>"},
      {"ENDING_MAINTAIN_PACKAGE_BOOSTER_RESULT", "<color=yellow>" + text("78") + "</color>"},
  };
  // A reply without a base reward counts it as 0.
  long long total = EM::GetInt(data, "ENDING_GOODS_RESULT");
  std::string tags;
  for (const Bonus& bonus : bonuses) {
    const int value = EM::GetInt(data, bonus.key);
    // A bonus that is absent, zero or negative adds neither tag nor amount.
    if (value < 1) continue;
    if (!tags.empty()) tags += ",";
    tags += bonus.tag;
    total += value;
  }
  std::string message = CompositeFormat::Format(text("65375"), endingName) + "\r\n";
  if (!tags.empty()) message += CompositeFormat::Format(text("65374"), tags);
  message += CompositeFormat::Format(text("65376"), total);
  if (EM::GetBoolean(data, "ALREADY_ENDING_SHOWING")) message += text("65377");
  return message;
}

// The number of the current life: one more than all endings reached so far. Ending counts of 2 and
// 1 give 4.
int LifeNumber(const DataManager& dm) {
  int lives = 1;
  for (const auto& ending : dm.PlayerEnding->PlayerEndingDatas)
    if (ending) lives += ending->EndingCount;
  return lives;
}

// Puts together a shorter closing: the first line, up to three random lines of other types than 1,
// 2 and 9999, then the lines at indexes 10 and 11. Twelve lines with enough candidates give six; a
// shorter list is logged and simply yields fewer.
EndingRecordTypes::Lines RebuildMarriageLast(const EndingRecordTypes::Lines& last, pf::Random& random) {
  EndingRecordTypes::Lines rebuilt;
  if (last.size() < 12) Logger::ServerLogger("marriage ending: " + std::to_string(last.size()) + " last lines, 12 wanted");
  if (!last.empty()) rebuilt.push_back(last[0]);
  // Indexes are shuffled rather than lines, so last itself is left untouched.
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < last.size(); ++i)
    if (last[i].typeId != "1" && last[i].typeId != "2" && last[i].typeId != "9999") candidates.push_back(i);
  random.OrderByNewGuid(candidates);
  for (std::size_t i = 0; i < candidates.size() && i < 3; ++i) rebuilt.push_back(last[candidates[i]]);
  for (std::size_t i : {std::size_t{10}, std::size_t{11}})
    if (i < last.size()) rebuilt.push_back(last[i]);
  return rebuilt;
}

// Returns four names, or none if there are none to draw from. Each round goes through the whole
// shuffled pool before a name can repeat: six names give four different ones, two names give each
// twice.
std::vector<std::string> DrawGrowthAnimations(const std::vector<std::string>& all, pf::Random& random) {
  constexpr std::size_t kDraws = 4;
  std::vector<std::string> pool;
  for (const auto& name : all)
    if (name.find("start") == std::string::npos && name.find("last") == std::string::npos) pool.push_back(name);
  // A skeleton of only start and last poses still grows.
  if (pool.empty()) pool = all;
  std::vector<std::string> drawn;
  // Needed before the loop, which could never reach four names from an empty pool.
  if (pool.empty()) return drawn;
  while (drawn.size() < kDraws) {
    std::vector<std::string> round = pool;
    random.OrderByNewGuid(round);
    for (const auto& name : round)
      if (drawn.size() < kDraws) drawn.push_back(name);
  }
  return drawn;
}

}  // namespace ending_choice
