/*
 * Serves the two attendance calendars, one free and one tied to the monthly package, as operations
 * that pay out at most one day's reward per player and day. Both run through Attend, which takes
 * an AttendanceKind holding the reward table and keys. It loads the stored Period or starts a new
 * one, grants the entry the received count points at, saves the row and builds the reply. Progress
 * counts attendances, not elapsed days, so a missed day delays the later rewards instead of
 * skipping one. The stored row is the only state kept between calls.
 */
#include "localserver/AttendanceOperations.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "localserver/ItemOperations.h"
#include "localserver/OperationContext.h"
#include "localserver/PlayerStore.h"

namespace localserver {

namespace {

// Tables fill this by position, so the order gold, ruby, point matters: {1000, 10, 0, "[]"} is
// 1000 gold and 10 rubies. The item text is parsed only at run time, so a malformed entry compiles
// and then throws when it is paid or listed.
struct DayReward {
  std::int64_t gold, ruby, point;
  std::string_view items;  // JSON array of {"Id","Count"}
};

// Four weeks, each ending on a bigger day.
constexpr std::array<DayReward, 28> kFreeDays = {{
    {500, 0, 0, "[]"},
    {0, 0, 0, R"([{"Id":201,"Count":2}])"},
    {0, 0, 10, "[]"},
    {1000, 0, 0, "[]"},
    {0, 0, 0, R"([{"Id":202,"Count":1}])"},
    {0, 0, 20, "[]"},
    {1000, 10, 0, "[]"},
    {700, 0, 0, "[]"},
    {0, 0, 0, R"([{"Id":201,"Count":3}])"},
    {0, 0, 20, "[]"},
    {1200, 0, 0, "[]"},
    {0, 0, 0, R"([{"Id":202,"Count":2}])"},
    {0, 0, 30, "[]"},
    {1500, 20, 0, "[]"},
    {1000, 0, 0, "[]"},
    {0, 0, 0, R"([{"Id":201,"Count":3}])"},
    {0, 0, 30, "[]"},
    {1500, 0, 0, "[]"},
    {0, 0, 0, R"([{"Id":601,"Count":1}])"},
    {0, 0, 40, "[]"},
    {2000, 20, 0, "[]"},
    {1200, 0, 0, "[]"},
    {0, 0, 0, R"([{"Id":201,"Count":4}])"},
    {0, 0, 40, "[]"},
    {2000, 0, 0, "[]"},
    {0, 0, 0, R"([{"Id":202,"Count":2}])"},
    {0, 0, 50, "[]"},
    {3000, 50, 0, R"([{"Id":601,"Count":1}])"},
}};

// The monthly package's calendar: rubies every day, on top of what the free one gives.
constexpr std::array<DayReward, 30> kPaidDays = {{
    {0, 30, 0, "[]"},
    {1000, 20, 0, "[]"},
    {0, 20, 0, R"([{"Id":201,"Count":2}])"},
    {0, 30, 0, "[]"},
    {0, 20, 50, "[]"},
    {0, 20, 0, R"([{"Id":202,"Count":1}])"},
    {0, 100, 0, "[]"},
    {1500, 20, 0, "[]"},
    {0, 30, 0, "[]"},
    {0, 20, 0, R"([{"Id":201,"Count":3}])"},
    {0, 20, 80, "[]"},
    {0, 30, 0, "[]"},
    {0, 20, 0, R"([{"Id":202,"Count":2}])"},
    {0, 100, 0, R"([{"Id":601,"Count":1}])"},
    {2000, 20, 0, "[]"},
    {0, 30, 0, "[]"},
    {0, 20, 0, R"([{"Id":201,"Count":4}])"},
    {0, 20, 100, "[]"},
    {0, 30, 0, "[]"},
    {0, 20, 0, R"([{"Id":202,"Count":2}])"},
    {0, 150, 0, "[]"},
    {2500, 20, 0, "[]"},
    {0, 30, 0, "[]"},
    {0, 20, 0, R"([{"Id":201,"Count":5}])"},
    {0, 20, 120, "[]"},
    {0, 30, 0, "[]"},
    {0, 20, 0, R"([{"Id":601,"Count":1}])"},
    {0, 200, 0, R"([{"Id":601,"Count":1}])"},
    {3000, 30, 0, "[]"},
    {0, 300, 0, R"([{"Id":202,"Count":3},{"Id":601,"Count":1}])"},
}};

// The name is also part of the stored row's key, so renaming a kind makes every player start that
// calendar anew. The length of days sets both the number of rewards and the length of a period.
struct AttendanceKind {
  const char* name;      // the operation, the reply's period key and the stored kind
  const char* calendar;  // the reply's calendar key
  std::span<const DayReward> days;
  bool paid;  // only while the monthly package lasts
};

constexpr AttendanceKind kFree{"DAILY_REWARD", "BASE_DAILY_REWARD", kFreeDays, false};
constexpr AttendanceKind kPaid{"CASH_DAILY_REWARD", "CASH_BASE_DAILY_REWARD", kPaidDays, true};

// A value-initialised Period means nothing received yet; receivedCount is also the zero-based
// index of the next reward.
struct Period {
  std::string endDate;
  std::optional<std::string> lastReceivedDate;
  std::int64_t receivedCount = 0;
};

// system_clock counts in UTC, so the day changes at midnight UTC whatever the player's time zone.
std::chrono::sys_days Today() { return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()); }

// "yyyy-MM-dd", which also orders as text.
std::string DateText(std::chrono::sys_days day) {
  // Zero padding keeps text order equal to date order, which Attend relies on when it compares
  // today with the end date.
  const std::chrono::year_month_day date{day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

// A player without a row counts as having no package, the same as a stored 0.
std::int64_t MonthlyPackage(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare("SELECT monthly_package FROM player_state WHERE player_id = ?1");
  s.BindText(1, playerId);
  return s.Step() ? s.ColumnInt(0) : 0;
}

std::optional<Period> LoadPeriod(Transaction& tx, const std::string& playerId, const char* kind) {
  auto s = tx.Prepare(
      "SELECT end_date, last_received_date, received_count FROM player_attendance"
      " WHERE player_id = ?1 AND kind = ?2");
  s.BindText(1, playerId).BindText(2, kind);
  // No row means this player has never attended this kind; Attend then opens the first period.
  if (!s.Step()) return std::nullopt;
  Period period{s.ColumnText(0), std::nullopt, s.ColumnInt(2)};
  // The server wrote it; a damaged count is a server fault, not a day to pay out.
  if (period.receivedCount < 0) throw std::runtime_error("stored attendance count is negative");
  if (!s.ColumnIsNull(1)) period.lastReceivedDate = s.ColumnText(1);
  return period;
}

// There is one row per player and kind, so saving a new period overwrites the finished or expired
// one.
void SavePeriod(Transaction& tx, const std::string& playerId, const char* kind, const Period& period) {
  tx.Prepare(
        "INSERT INTO player_attendance (player_id, kind, end_date, last_received_date, received_count)"
        " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (player_id, kind) DO UPDATE SET"
        " end_date = excluded.end_date, last_received_date = excluded.last_received_date,"
        " received_count = excluded.received_count")
      .BindText(1, playerId)
      .BindText(2, kind)
      .BindText(3, period.endDate)
      .BindOptionalText(4, period.lastReceivedDate)
      .BindInt(5, period.receivedCount)
      .Run();
}

void Grant(Transaction& tx, const std::string& playerId, const DayReward& reward) {
  // AddMoney takes point before ruby, unlike the field order of DayReward.
  ItemStore::AddMoney(tx, playerId, reward.gold, reward.point, reward.ruby);
  for (const auto& item : nlohmann::json::parse(reward.items)) {
    ItemStore::Change(tx, playerId, item.at("Id").get<std::int64_t>(), item.at("Count").get<std::int64_t>());
  }
}

nlohmann::json Calendar(std::span<const DayReward> days) {
  nlohmann::json list = nlohmann::json::array();
  std::int64_t day = 1;
  for (const DayReward& reward : days) {
    list.push_back({{"Day", day++},
                    {"Gold", reward.gold},
                    {"Ruby", reward.ruby},
                    {"Point", reward.point},
                    {"Items", nlohmann::json::parse(reward.items)}});
  }
  return list;
}

// The package is checked before the period is touched, so a lapsed package leaves the stored
// progress alone. If it is renewed before the end date, the calendar goes on from the same count.
OperationResult Attend(OperationContext& context, const AttendanceKind& kind) {
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  if (!PlayerStore::HasState(tx, playerId)) return OperationResult::NoState();
  if (kind.paid && MonthlyPackage(tx, playerId) <= 0)
    return OperationResult::Ok({{"error_result", "NO_MONTHLY_PACKAGE"}});

  const auto todayDay = Today();
  const std::string today = DateText(todayDay);
  const auto dayCount = static_cast<std::int64_t>(kind.days.size());
  std::optional<Period> stored = LoadPeriod(tx, playerId, kind.name);
  // A period finished today starts over tomorrow: started today, its first day could not be
  // paid before tomorrow and its last day never.
  const bool finished = stored && stored->receivedCount >= dayCount && stored->lastReceivedDate != today;
  Period period;
  bool changed = false;
  // The end date itself still belongs to the period; only a later day expires it, even with
  // rewards left unclaimed.
  if (!stored || finished || today > stored->endDate) {
    // Today is the first day, hence the minus one: 28 rewards started on the 1st end on the 28th.
    // Claiming every reward therefore needs attendance on each day of the period.
    period.endDate = DateText(todayDay + std::chrono::days(dayCount - 1));
    changed = true;
  } else {
    period = *stored;
  }
  // Taken before the grant, because the reply reports it: false on the call that pays, true on
  // repeats that day. An absent date compares unequal to today.
  const bool alreadyToday = period.lastReceivedDate == today;
  if (!alreadyToday) {
    // The count is used before it is raised: with 6 received, index 6 pays the seventh day and the
    // count becomes 7. The index stays in range because a full count either was reached today,
    // which skips this branch, or has started a new period above.
    Grant(tx, playerId, kind.days[static_cast<std::size_t>(period.receivedCount)]);
    ++period.receivedCount;
    period.lastReceivedDate = today;
    changed = true;
  }
  // A repeated call on the same day changes nothing and writes nothing.
  if (changed) SavePeriod(tx, playerId, kind.name, period);

  nlohmann::json received = nlohmann::json::array();
  // Built after the grant, so today's reward is already marked: a count of 3 gives three true
  // flags, then false up to the table's length.
  for (std::int64_t day = 0; day < dayCount; ++day) received.push_back({{"isReceived", day < period.receivedCount}});
  nlohmann::json data = nlohmann::json::object();
  ItemStore::AddCommonData(tx, playerId, data);
  data[kind.name] = {{"lastReceivedDate", period.lastReceivedDate.value_or("")},
                     {"endDate", period.endDate},
                     {"listBase", std::move(received)}};
  data["alreadyTodayReward"] = alreadyToday;
  data[kind.calendar] = Calendar(kind.days);
  if (kind.paid) data["error_result"] = "";
  return OperationResult::Ok(std::move(data));
}

}  // namespace

void RegisterAttendanceOperations(OperationRegistry& registry) {
  // An existing table is left as it is, so editing these columns has no effect on a database that
  // already has it.
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_attendance ("
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " kind TEXT NOT NULL,"
      " end_date TEXT NOT NULL,"
      " last_received_date TEXT,"
      " received_count INTEGER NOT NULL DEFAULT 0,"
      " PRIMARY KEY (player_id, kind))");
  registry.Add({"attendance", kFree.name, BodyKind::None, Access::Session,
                [](OperationContext& context) { return Attend(context, kFree); }});
  registry.Add({"attendance", kPaid.name, BodyKind::None, Access::Session,
                [](OperationContext& context) { return Attend(context, kPaid); }});
}

}  // namespace localserver
