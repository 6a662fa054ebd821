/*
 * Keeps each player's mailbox, and handles fixed coupon codes and the report of who invited a
 * player. Mail rows are marked as received rather than deleted, and both the once-only seeding and
 * the once-only collecting rest on that. Gifts from mail and coupons are paid through ItemStore in
 * the same transaction that records them as taken, so a failure part way undoes both. Refused
 * coupons and invites are Ok results with a reason in the data, while a mail that cannot be
 * collected is a 404.
 */
#include "localserver/MailOperations.h"

#include <array>
#include <chrono>
#include <ctime>
#include <string_view>

#include "localserver/ItemOperations.h"
#include "localserver/OperationContext.h"
#include "localserver/PlayerStore.h"
#include "localserver/RequestError.h"
#include "localserver/UtcTime.h"

namespace localserver {

namespace {

constexpr std::int64_t kMailDays = 30;
constexpr std::size_t kMaxIdBytes = 128;

// InsertMail is a template that reads these members by name, so a mail type passed to it needs the
// same names.
struct SeedMail {
  std::string_view id, title, context;
  std::int64_t gold, point, ruby;
  std::string_view items;  // JSON array of {"Id","Count"}
};

// Every player's mailbox starts with these, once.
constexpr std::array<SeedMail, 2> kSeedMails = {{
    {"WELCOME", "Welcome", "A gift for the start of your journey.", 500, 10, 5, R"([{"Id":201,"Count":2}])"},
    {"SUPPORT", "Supplies", "Something for the first adventure.", 0, 0, 0,
     R"([{"Id":202,"Count":1},{"Id":601,"Count":1}])"},
}};

struct Coupon {
  std::string_view code;
  std::int64_t gold, point, cash;
};

// The fixed codes of this server, each usable once per player.
constexpr std::array<Coupon, 2> kCoupons = {{{"TAVIX-GOLD", 1000, 0, 0}, {"TAVIX-RUBY", 0, 0, 10}}};

// One mail into the box (a seed or an outgoing one: the same fields).
template <class Mail>
void InsertMail(Transaction& tx, const std::string& playerId, const Mail& mail, std::int64_t endTime) {
  tx.Prepare(
        "INSERT INTO player_mail (player_id, mail_id, title, context, gold, point, ruby, items, end_time)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
      .BindText(1, playerId)
      .BindText(2, mail.id)
      .BindText(3, mail.title)
      .BindText(4, mail.context)
      .BindInt(5, mail.gold)
      .BindInt(6, mail.point)
      .BindInt(7, mail.ruby)
      .BindText(8, mail.items)
      .BindInt(9, endTime)
      .Run();
}

// Any row counts, received and expired ones included, so a player who has emptied the mailbox is
// not given the seed mails again. Deleting old rows would break this.
void SeedOnce(Transaction& tx, const std::string& playerId) {
  auto seeded = tx.Prepare("SELECT 1 FROM player_mail WHERE player_id = ?1 LIMIT 1");
  seeded.BindText(1, playerId);
  if (seeded.Step()) return;
  // 30 days come to 2,592,000 seconds, counted from the moment of seeding, so the seed mails
  // expire by each player's own clock.
  const std::int64_t endTime = NowSeconds() + kMailDays * 24 * 3600;
  for (const SeedMail& mail : kSeedMails) {
    InsertMail(tx, playerId, mail, endTime);
  }
}

OperationResult GetTimeEvent(OperationContext& context) {
  auto& tx = context.Tx();
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  SeedOnce(tx, context.PlayerId());
  // A mail is gone at the very second of its end_time, because the comparison is strict.
  // GetMailItem uses the same two conditions, so an expired mail is neither listed nor
  // collectable. Ordering by rowid lists mails as they were inserted.
  auto s = tx.Prepare(
      "SELECT mail_id, title, context, gold, point, ruby, items, end_time FROM player_mail"
      " WHERE player_id = ?1 AND received = 0 AND end_time > ?2 ORDER BY rowid");
  s.BindText(1, context.PlayerId()).BindInt(2, NowSeconds());
  nlohmann::json mails = nlohmann::json::array();
  while (s.Step()) {
    // Column numbers follow the SELECT, not the order of the reply: end_time is 7 and items is 6.
    // The stored items text must be valid JSON, or parse throws and the whole listing fails.
    mails.push_back({{"ID", s.ColumnText(0)},
                     {"Title", s.ColumnText(1)},
                     {"Context", s.ColumnText(2)},
                     {"Gold", s.ColumnInt(3)},
                     {"Point", s.ColumnInt(4)},
                     {"Ruby", s.ColumnInt(5)},
                     {"endTime", UtcText(s.ColumnInt(7))},
                     {"Items", nlohmann::json::parse(s.ColumnText(6))},
                     {"SelectedItems", nlohmann::json::array()}});
  }
  return OperationResult::Ok({{"playerMailData", std::move(mails)}});
}

// Collecting pays the balances, adds the items and then marks the mail, all in one transaction. A
// repeated request finds received = 1 and gets the 404. WELCOME, for instance, adds 500 gold, 10
// points, 5 rubies and 2 of item 201.
OperationResult GetMailItem(OperationContext& context) {
  const std::string& mailId = context.FormField("mailId");
  if (mailId.size() > kMaxIdBytes) throw RequestError("mailId is too long");
  auto& tx = context.Tx();
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  auto s = tx.Prepare(
      "SELECT gold, point, ruby, items FROM player_mail"
      " WHERE player_id = ?1 AND mail_id = ?2 AND received = 0 AND end_time > ?3");
  s.BindText(1, context.PlayerId()).BindText(2, mailId).BindInt(3, NowSeconds());
  // Collected, expired or never sent: nothing to collect.
  if (!s.Step()) return OperationResult::Failure(404, "Not Found: mail");
  // The mail's ruby column is paid into the cash balance, AddMoney's third amount.
  ItemStore::AddMoney(tx, context.PlayerId(), s.ColumnInt(0), s.ColumnInt(1), s.ColumnInt(2));
  // A missing "Id" or "Count" throws here, and the money added above is then not committed either.
  for (const auto& item : nlohmann::json::parse(s.ColumnText(3))) {
    ItemStore::Change(tx, context.PlayerId(), item.at("Id").get<std::int64_t>(), item.at("Count").get<std::int64_t>());
  }
  tx.Prepare("UPDATE player_mail SET received = 1 WHERE player_id = ?1 AND mail_id = ?2")
      .BindText(1, context.PlayerId())
      .BindText(2, mailId)
      .Run();
  nlohmann::json data = nlohmann::json::object();
  ItemStore::AddCommonData(tx, context.PlayerId(), data);
  const auto player = PlayerStore::Find(tx, context.PlayerId());
  // Equipment is not among the keys AddCommonData fills, so it is taken from the full player data,
  // with an empty object when the player or the key is absent.
  data["PLAYER_EQUIPMENT_ITEM_DATA"] =
      player ? PlayerStore::PlayerData(tx, *player).value("PLAYER_EQUIPMENT_ITEM_DATA", nlohmann::json::object())
             : nlohmann::json::object();
  return OperationResult::Ok(std::move(data));
}

// The text sent is only compared, case included, with the fixed codes; what gets stored is the
// matching entry's own code. An unknown code therefore leaves no row behind.
OperationResult UseCoupon(OperationContext& context) {
  const std::string& code = context.Text("couponNumber");
  auto& tx = context.Tx();
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  const Coupon* coupon = nullptr;
  for (const Coupon& c : kCoupons)
    if (c.code == code) coupon = &c;
  if (!coupon) return OperationResult::Ok({{"Error", "INVALID_COUPON"}});
  auto used = tx.Prepare("SELECT 1 FROM player_coupon WHERE player_id = ?1 AND code = ?2");
  used.BindText(1, context.PlayerId()).BindText(2, coupon->code);
  if (used.Step()) return OperationResult::Ok({{"Error", "ALREADY_USED"}});
  // The use is recorded before the payment. The table's primary key backs up the check above: a
  // second row for the same player and code fails the insert, and nothing is paid.
  tx.Prepare("INSERT INTO player_coupon (player_id, code) VALUES (?1, ?2)")
      .BindText(1, context.PlayerId())
      .BindText(2, coupon->code)
      .Run();
  ItemStore::AddMoney(tx, context.PlayerId(), coupon->gold, coupon->point, coupon->cash);
  return OperationResult::Ok({{"Error", ""}});
}

// Only the platform account of the session's own player may report its inviter, once, and
// never itself.
OperationResult GameInvite(OperationContext& context) {
  const std::string& inviter = context.FormField("invitePlayerID");
  const std::string& account = context.FormField("playerGoogleID");
  if (inviter.size() > kMaxIdBytes || account.size() > kMaxIdBytes) throw RequestError("id is too long");
  auto& tx = context.Tx();
  const auto player = PlayerStore::Find(tx, context.PlayerId());
  if (!player) return OperationResult::Failure(401, "Unauthorized");
  auto refuse = [](const char* reason) { return OperationResult::Ok({{"error_result", reason}}); };
  auto login = tx.Prepare("SELECT login_kind, login_id FROM player WHERE id = ?1");
  login.BindText(1, player->id);
  // Step must succeed before the columns are read, and the order of the || terms ensures it. A
  // guest login ends here, since its kind is not PLATFORM.
  if (!login.Step() || login.ColumnText(0) != "PLATFORM" || login.ColumnText(1) != account)
    return refuse("ACCOUNT_MISMATCH");
  if (inviter == player->id) return refuse("SELF_INVITE");
  // An empty stored inviter counts as none, so such a player may still report one.
  if (player->recommendUserId && !player->recommendUserId->empty()) return refuse("ALREADY_INVITED");
  if (!PlayerStore::Find(tx, inviter)) return refuse("NO_SUCH_PLAYER");
  tx.Prepare("UPDATE player SET recommend_user_id = ?2 WHERE id = ?1")
      .BindText(1, player->id)
      .BindText(2, inviter)
      .Run();
  return OperationResult::Ok({{"error_result", ""}, {"RECOMMEND_USER_ID", inviter}});
}

}  // namespace

// Seeding must come first: SeedOnce looks for any mail row, so a mail inserted before it would
// cost the player the seed mails for good. The caller commits. The mail id must be new for this
// player, or the primary key makes the insert fail.
void SendMail(Transaction& tx, const std::string& playerId, const OutgoingMail& mail) {
  SeedOnce(tx, playerId);
  InsertMail(tx, playerId, mail, NowSeconds() + kMailDays * 24 * 3600);
}

// LocalServer::CreateSchema runs these statements whenever a database is opened; IF NOT EXISTS
// lets them pass over tables already there. InsertMail does not set received and relies on its
// default of 0.
void RegisterMailOperations(OperationRegistry& registry) {
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_mail ("
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " mail_id TEXT NOT NULL,"
      " title TEXT NOT NULL,"
      " context TEXT NOT NULL,"
      " gold INTEGER NOT NULL,"
      " point INTEGER NOT NULL,"
      " ruby INTEGER NOT NULL,"
      " items TEXT NOT NULL,"
      " end_time INTEGER NOT NULL,"
      " received INTEGER NOT NULL DEFAULT 0,"
      " PRIMARY KEY (player_id, mail_id))");
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_coupon ("
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " code TEXT NOT NULL,"
      " PRIMARY KEY (player_id, code))");
  // The body kind must match how the handler reads its input: Answer fills the form fields only
  // for Form and the JSON object only for Json. GET_TIME_EVENT needs neither, as it works from the
  // session's player alone.
  registry.Add({"event", "GET_TIME_EVENT", BodyKind::None, Access::Session, GetTimeEvent});
  registry.Add({"mail", "GET_MAIL_ITEM", BodyKind::Form, Access::Session, GetMailItem});
  registry.Add({"coupon", "USE_COUPON", BodyKind::Json, Access::Session, UseCoupon});
  registry.Add({"invite", "GAME_INVITE", BodyKind::Form, Access::Session, GameInvite});
}

}  // namespace localserver
