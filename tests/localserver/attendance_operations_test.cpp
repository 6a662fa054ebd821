// The daily attendance of the local server: one calendar day paid per UTC day, the period
// started over once finished or lapsed, and the paid calendar only for monthly-package holders.
// A later day is stood for by moving the stored dates back.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

using nlohmann::json;

// Describes one calendar so that the same test body can run on both. The field days must equal the
// length of the calendar in the reply, and paid marks the one that needs the monthly package and
// whose reply carries error_result.
struct Kind {
  const char* path;
  const char* period;    // the reply's period key, also the stored kind
  const char* calendar;  // the reply's calendar key
  int days;
  bool paid;
};

constexpr Kind kFree{"/v1/attendance/DAILY_REWARD", "DAILY_REWARD", "BASE_DAILY_REWARD", 28, false};
constexpr Kind kPaid{"/v1/attendance/CASH_DAILY_REWARD", "CASH_DAILY_REWARD", "CASH_BASE_DAILY_REWARD", 30, true};
constexpr Kind kKinds[] = {kFree, kPaid};

// Balances and held counts, from a reply's common keys or from the player data.
struct Wallet {
  // Equality is memberwise and includes the map, so an item held with a count of 0 differs from an
  // item that is absent.
  std::int64_t gold = 0, point = 0, cash = 0;
  std::map<std::int64_t, std::int64_t> held;

  static Wallet Of(const json& gold, const json& point, const json& cash, const json& inventory) {
    Wallet wallet{gold.get<std::int64_t>(), point.get<std::int64_t>(), cash.get<std::int64_t>(), {}};
    // Counts are added per id, so an item spread over several inventory entries compares as one
    // total.
    for (const auto& item : inventory) wallet.held[item.at("Id")] += item.at("itemCount").get<std::int64_t>();
    return wallet;
  }
  static Wallet OfReply(const json& data) { return Of(data["Gold"], data["Point"], data["Cash"], data["Inventory"]); }
  // Plus one calendar day of the reply ("Ruby" is the "Cash" balance).
  Wallet With(const json& day) const {
    // Works on a copy, leaving the caller's earlier wallet intact. An item not held before starts
    // from 0 when its count is added.
    Wallet next = *this;
    next.gold += day.at("Gold").get<std::int64_t>();
    next.point += day.at("Point").get<std::int64_t>();
    next.cash += day.at("Ruby").get<std::int64_t>();
    for (const auto& item : day.at("Items")) next.held[item.at("Id")] += item.at("Count").get<std::int64_t>();
    return next;
  }
  bool operator==(const Wallet&) const = default;
};

// Lets a failed comparison print the balances and items in readable form.
std::ostream& operator<<(std::ostream& out, const Wallet& wallet) {
  out << "gold " << wallet.gold << ", point " << wallet.point << ", cash " << wallet.cash << ", items";
  for (const auto& [id, count] : wallet.held) out << " " << id << "x" << count;
  return out;
}

// The first `count` days marked received, the rest not.
json Marks(int days, int count) {
  // Marks(28, 2) gives two entries with true followed by 26 with false, the shape of the reply's
  // listBase.
  json list = json::array();
  for (int day = 0; day < days; ++day) list.push_back({{"isReceived", day < count}});
  return list;
}

class AttendanceOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order counts: the login gives the token the next request needs, and that request creates
    // the game state whose row SetMonthlyPackage then updates. An update without the row would
    // change nothing.
    token_ = server_.GuestLogin("attendance-device");
    ASSERT_FALSE(token_.empty());
    ASSERT_EQ(server_.PostJson("/v1/player/INIT_PLAYER_DATA", R"({"deviceUniqueIdentifier":"d"})", Session())
                  .envelope["code"],
              200);
    SetMonthlyPackage(30 * 24 * 3600);
  }

  // The header is built from token_ at each call, so assigning another token switches the
  // following requests to that player.
  httplib::Headers Session() const { return {{"X-Session-Token", token_}}; }
  json Attend(const Kind& kind) {
    const Reply reply = server_.PostEmpty(kind.path, Session());
    // A refusal for want of the package also arrives with code 200 and is told apart by the data.
    // Error codes such as 409 need a direct request instead.
    EXPECT_EQ(reply.envelope["code"], 200) << reply.envelope;
    return reply.envelope["data"];
  }
  json PlayerData() {
    return ToReply(client_->Post("/v1/player/GET_PLAYER_DATA", Session(), httplib::Params{{"FCMToken", ""}}))
        .envelope["data"];
  }
  Wallet Stored() {
    // The balances are fetched by a request of their own, so they show what was stored and not
    // just what the attendance reply claimed.
    const json data = PlayerData();
    return Wallet::Of(data["USER_GOLD"], data["USER_POINT"], data["USER_CASH"], data["playerInventory"]);
  }

  // Writes straight to the server's database file, past its rules. That is how the tests reach
  // states that would otherwise take days.
  void Sql(const std::string& statement) { SqliteConnection(server_.DbPath().string()).Execute(statement); }
  // The first column of the first row, as text.
  std::string SqlText(const std::string& query) {
    SqliteConnection connection(server_.DbPath().string());
    auto statement = connection.Prepare(query);
    // A query without rows gives an empty text. The statement is declared after the connection and
    // is therefore destroyed before it.
    return statement.Step() ? statement.ColumnText(0) : "";
  }
  // Today's UTC date moved by `days`, by SQLite's own calendar.
  std::string Date(int days) { return SqlText("SELECT date('now', '" + std::to_string(days) + " days')"); }
  // There is no WHERE clause, so the value goes to every row of player_state.
  void SetMonthlyPackage(int seconds) { Sql("UPDATE player_state SET monthly_package = " + std::to_string(seconds)); }
  // As if the next request came one day later.
  void OneDayLater(const Kind& kind) {
    // Both dates move together and the received count stays. An end 27 days ahead with the last
    // reward today becomes 26 days ahead with the last reward yesterday. Limiting it to one kind
    // keeps the other calendar's days unchanged.
    Sql(std::string("UPDATE player_attendance SET end_date = date(end_date, '-1 day'),"
                    " last_received_date = date(last_received_date, '-1 day') WHERE kind = '") +
        kind.period + "'");
  }

  // The reply of a request that paid `day` of its calendar to a player who had `before`.
  void ExpectPaid(const Kind& kind, const json& data, const Wallet& before, int day) {
    // The wallet in before has to be read ahead of the request. Days count from 1 and the array
    // from 0, and the size is asserted first so that the index is valid.
    const json& calendar = data[kind.calendar];
    ASSERT_EQ(calendar.size(), static_cast<std::size_t>(kind.days));
    ASSERT_EQ(calendar[day - 1]["Day"], day);
    EXPECT_EQ(data["alreadyTodayReward"], false);
    EXPECT_EQ(data[kind.period]["lastReceivedDate"], Date(0));
    // Compares the whole wallet, so a missing reward, a double one or one from the wrong day all
    // fail.
    EXPECT_EQ(Wallet::OfReply(data), before.With(calendar[day - 1])) << "day " << day << ": " << calendar[day - 1];
    EXPECT_EQ(Stored(), Wallet::OfReply(data)) << "the reply shows what was stored";
  }

  TestServer server_;
  std::unique_ptr<httplib::Client> client_ = server_.NewClient();
  std::string token_;
};

TEST_F(AttendanceOperationsTest, TheFirstRequestOfADayPaysTheNextDayAndAnotherPaysNothing) {
  // Both kinds on one player: each keeps its own period.
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.period);
    // Read anew for each kind, since the paid calendar starts from a wallet that already holds the
    // free calendar's first reward.
    const Wallet before = Stored();
    const json first = Attend(kind);
    ExpectPaid(kind, first, before, 1);
    // The first day counts as part of the period: 28 days starting today end 27 days from now.
    EXPECT_EQ(first[kind.period]["endDate"], Date(kind.days - 1));
    EXPECT_EQ(first[kind.period]["listBase"], Marks(kind.days, 1));
    if (kind.paid) {
      EXPECT_EQ(first["error_result"], "");
    } else {
      EXPECT_FALSE(first.contains("error_result"));
    }
    for (const char* key : {"Gold", "Point", "Cash", "USER_SLOT", "USER_POINT_UP", "USER_CASH_ANI",
                            "SCHEDULE_SUCCESS_BONUS_PERCENT", "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT", "Inventory"})
      EXPECT_TRUE(first.contains(key)) << key << ": the client's money-and-inventory refresh reads it";

    const json again = Attend(kind);
    // The second request reports the same period and the same balances, and the stored wallet
    // stays at what the first one paid.
    EXPECT_EQ(again["alreadyTodayReward"], true);
    EXPECT_EQ(again[kind.period], first[kind.period]);
    EXPECT_EQ(Wallet::OfReply(again), Wallet::OfReply(first));
    EXPECT_EQ(Stored(), Wallet::OfReply(first));
  }
}

TEST_F(AttendanceOperationsTest, EachLaterDayPaysTheFollowingDayOfTheSamePeriod) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.period);
    Attend(kind);
    for (int day = 2; day <= 3; ++day) {
      OneDayLater(kind);
      const Wallet before = Stored();
      const json data = Attend(kind);
      ExpectPaid(kind, data, before, day);
      EXPECT_EQ(data[kind.period]["listBase"], Marks(kind.days, day));
      // After one shift the end, first 27 days ahead for 28 days, is 26 days ahead, which is 28 -
      // 2. A period prolonged by each visit would still show 27.
      EXPECT_EQ(data[kind.period]["endDate"], Date(kind.days - day)) << "the period's end stays where it was";
    }
  }
}

TEST_F(AttendanceOperationsTest, APeriodStartsOverWhenFinishedOrPastItsEnd) {
  struct Case {
    const char* name;
    int endDay;       // the stored end date, in days from today
    int missingDays;  // the days of the period not received
    int lastDay;      // the stored last received date, in days from today
    bool startsOver, pays;
  };
  const Case cases[] = {
      {"every day received, the last yesterday", 2, 0, -1, true, true},
      {"past its end with days missing", -1, 20, -2, true, true},
      {"its last day is today, one day left", 0, 1, -1, false, true},
      {"every day received, the last today", 2, 0, 0, false, false},
  };
  for (const Kind& kind : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.period) + ": " + c.name);
      // For the free calendar, 20 missing days mean 8 received and one missing day means 27. The
      // latter pays day 28 even though the period ends today, so the end date still belongs to the
      // period.
      const int received = kind.days - c.missingDays;
      // Puts the wanted state in place directly, replacing the row the case before left for this
      // kind. The player's id is taken from player_state.
      Sql(std::string("INSERT OR REPLACE INTO player_attendance"
                      " (player_id, kind, end_date, last_received_date, received_count)"
                      " SELECT player_id, '") +
          kind.period + "', '" + Date(c.endDay) + "', '" + Date(c.lastDay) + "', " + std::to_string(received) +
          " FROM player_state");
      const Wallet before = Stored();
      const json data = Attend(kind);
      // A new period pays day 1 and drops what was missed. A period still running pays the day
      // after those received.
      const int paidDay = c.startsOver ? 1 : received + 1;
      if (c.pays) {
        ExpectPaid(kind, data, before, paidDay);
      } else {
        EXPECT_EQ(data["alreadyTodayReward"], true);
        EXPECT_EQ(Stored(), before);
      }
      // A finished period stays fully marked for the rest of the day of its last reward; the fresh
      // calendar comes with the next day's request.
      EXPECT_EQ(data[kind.period]["listBase"], Marks(kind.days, c.startsOver ? 1 : received + (c.pays ? 1 : 0)));
      EXPECT_EQ(data[kind.period]["endDate"], c.startsOver ? Date(kind.days - 1) : Date(c.endDay));
    }
  }
}

TEST_F(AttendanceOperationsTest, ThePaidCalendarNeedsTheMonthlyPackage) {
  // Neither 0 nor a negative remainder counts as holding the package.
  for (const int seconds : {0, -1}) {
    SCOPED_TRACE(seconds);
    SetMonthlyPackage(seconds);
    const json before = PlayerData();
    // The whole data object is compared, so a refusal carries no calendar, period or balances
    // beside the reason.
    EXPECT_EQ(Attend(kPaid), json({{"error_result", "NO_MONTHLY_PACKAGE"}}));
    EXPECT_EQ(PlayerData(), before) << "a refusal changes nothing";
    EXPECT_EQ(SqlText("SELECT COUNT(*) FROM player_attendance"), "0");
  }
  EXPECT_EQ(Attend(kFree)["alreadyTodayReward"], false) << "the free calendar needs no package";

  // One remaining second is enough, and the refused requests before it have not used up a day: the
  // first payment is day 1.
  SetMonthlyPackage(1);
  const Wallet before = Stored();
  ExpectPaid(kPaid, Attend(kPaid), before, 1);
}

TEST_F(AttendanceOperationsTest, APlayerWithoutGameStateIsRefused) {
  // A new login without INIT_PLAYER_DATA has a valid session but no game state. The fixture's
  // first player has not attended either, so the table must be empty as a whole.
  token_ = server_.GuestLogin("attendance-no-state");
  for (const Kind& kind : kKinds) {
    EXPECT_EQ(server_.PostEmpty(kind.path, Session()).envelope["code"], 409) << kind.period;
  }
  EXPECT_EQ(SqlText("SELECT COUNT(*) FROM player_attendance"), "0");
}

// A calendar day that pays nothing, or an item the catalogue lacks, would show the player an
// empty or broken reward.
TEST_F(AttendanceOperationsTest, EveryCalendarDayPaysSomethingTheCatalogueHas) {
  std::ifstream file(std::string(TAVIX_SOURCE_DIR) + "/data/BASE_ITEM_DATA.json");
  std::map<std::int64_t, bool> catalogue;
  // The map serves as a set of known ids for the lookup below.
  for (const auto& item : json::parse(file)) catalogue[item.at("Id")] = true;
  std::map<std::string, std::int64_t> rubies;
  for (const Kind& kind : kKinds) {
    // A single request returns the full calendar, so each day can be checked without moving any
    // dates.
    const json calendar = Attend(kind)[kind.calendar];
    ASSERT_EQ(calendar.size(), static_cast<std::size_t>(kind.days)) << kind.period;
    for (int day = 1; day <= kind.days; ++day) {
      SCOPED_TRACE(std::string(kind.period) + " day " + std::to_string(day));
      const json& reward = calendar[day - 1];
      EXPECT_EQ(reward["Day"], day);
      EXPECT_TRUE(reward["Gold"] > 0 || reward["Ruby"] > 0 || reward["Point"] > 0 || !reward["Items"].empty());
      for (const auto& item : reward["Items"]) {
        EXPECT_TRUE(catalogue.contains(item["Id"])) << item;
        EXPECT_GT(item["Count"], 0) << item;
      }
      if (kind.paid) {
        EXPECT_GT(reward["Ruby"], 0) << "the package's calendar pays rubies every day";
      }
      rubies[kind.period] += reward["Ruby"].get<std::int64_t>();
    }
  }
  // Compares the totals over the whole calendars, 30 paid days against 28 free ones, so a single
  // free day may still give more rubies than a paid one.
  EXPECT_GT(rubies[kPaid.period], rubies[kFree.period]);
}

}  // namespace
}  // namespace localserver::test
