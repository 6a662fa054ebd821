/*
 * Shows a player the friends they invited and pays a reward for reaching certain numbers of them.
 * Friends are the player rows whose recommend_user_id is the asking player, looked up afresh for
 * each request. A claim passes three checks, for the reward, the number of friends and an earlier
 * claim, before it is recorded and mailed through the same transaction. A refused claim is still
 * an Ok reply, with the reason in error_result; success leaves that field empty.
 */
#include "localserver/InviteOperations.h"

#include <array>
#include <chrono>
#include <ctime>
#include <string_view>

#include "localserver/MailOperations.h"
#include "localserver/OperationContext.h"
#include "localserver/PlayerStore.h"
#include "localserver/UtcTime.h"

namespace localserver {

namespace {

// requireInviteCount is also what a claim stores as invite_count, so it must be unique in the
// table, and changing one detaches the claims already made for it. The items must be valid JSON,
// since GetUserInviteInfo parses them on each request and a parse error would throw.
struct InviteReward {
  std::int64_t requireInviteCount, gold, point, ruby;
  std::string_view items;  // JSON array of {"Id","Count"}
};

// The rewards of this server, by the number of friends invited.
constexpr std::array<InviteReward, 4> kRewards = {{
    {1, 0, 0, 50, "[]"},
    {3, 3000, 300, 0, "[]"},
    {5, 0, 0, 200, R"([{"Id":201,"Count":3}])"},
    {10, 0, 1000, 500, R"([{"Id":202,"Count":1}])"},
}};

std::int64_t InvitedCount(Transaction& tx, const std::string& playerId) {
  auto s = tx.Prepare("SELECT COUNT(*) FROM player WHERE recommend_user_id = ?1");
  s.BindText(1, playerId);
  return s.Step() ? s.ColumnInt(0) : 0;
}

OperationResult GetUserInviteInfo(OperationContext& context) {
  auto& tx = context.Tx();
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  nlohmann::json invited = nlohmann::json::array();
  auto friends = tx.Prepare("SELECT id FROM player WHERE recommend_user_id = ?1 ORDER BY rowid");
  friends.BindText(1, context.PlayerId());
  while (friends.Step()) invited.push_back({{"PLAYER_ID", friends.ColumnText(0)}});
  nlohmann::json received = nlohmann::json::array();
  auto claims =
      tx.Prepare("SELECT invite_count, received_date FROM player_invite_reward WHERE player_id = ?1 ORDER BY rowid");
  claims.BindText(1, context.PlayerId());
  while (claims.Step())
    received.push_back({{"RECEIVED_DATE", claims.ColumnText(1)}, {"INVITE_COUNT", claims.ColumnInt(0)}});
  nlohmann::json rewards = nlohmann::json::array();
  for (const InviteReward& reward : kRewards) {
    rewards.push_back({{"RequireInviteCount", reward.requireInviteCount},
                       {"Gold", reward.gold},
                       {"Point", reward.point},
                       {"Ruby", reward.ruby},
                       {"Items", nlohmann::json::parse(reward.items)}});
  }
  return OperationResult::Ok({{"INVITE_USER_INFO", std::move(invited)},
                              {"INVITE_ALREADY_RECEIVED_REWARD_LIST", std::move(received)},
                              {"SERVER_INVITE_REWARD", std::move(rewards)}});
}

OperationResult GetUserInviteReward(OperationContext& context) {
  const std::int64_t count = context.Integer("attemptInviteCount");
  auto& tx = context.Tx();
  if (!PlayerStore::HasState(tx, context.PlayerId())) return OperationResult::NoState();
  auto refuse = [](const char* reason) { return OperationResult::Ok({{"error_result", reason}}); };
  const InviteReward* reward = nullptr;
  // The count has to match a reward exactly: 4 is refused with NO_SUCH_REWARD even if the player
  // has five friends.
  for (const InviteReward& r : kRewards)
    if (r.requireInviteCount == count) reward = &r;
  if (!reward) return refuse("NO_SUCH_REWARD");
  // Claims do not use up invitations, so a player with five friends can claim the rewards for 1, 3
  // and 5, each once.
  if (InvitedCount(tx, context.PlayerId()) < count) return refuse("NOT_ENOUGH_INVITES");
  auto claimed = tx.Prepare("SELECT 1 FROM player_invite_reward WHERE player_id = ?1 AND invite_count = ?2");
  claimed.BindText(1, context.PlayerId()).BindInt(2, count);
  if (claimed.Step()) return refuse("ALREADY_RECEIVED");
  // Without this row the ALREADY_RECEIVED check would find nothing, and the same reward could be
  // claimed again.
  tx.Prepare("INSERT INTO player_invite_reward (player_id, invite_count, received_date) VALUES (?1, ?2, ?3)")
      .BindText(1, context.PlayerId())
      .BindInt(2, count)
      .BindText(3, UtcTextFromNow(0))
      .Run();
  SendMail(tx, context.PlayerId(),
           {"INVITE_" + std::to_string(count), "Invitation reward",
            "For inviting " + std::to_string(count) + (count == 1 ? " friend." : " friends."), reward->gold,
            reward->point, reward->ruby, std::string(reward->items)});
  return OperationResult::Ok({{"error_result", ""}});
}

}  // namespace

void RegisterInviteOperations(OperationRegistry& registry) {
  // The primary key over both columns allows one claim per player and reward, so the table itself
  // also rejects a second insert.
  registry.AddSchema(
      "CREATE TABLE IF NOT EXISTS player_invite_reward ("
      " player_id TEXT NOT NULL REFERENCES player (id),"
      " invite_count INTEGER NOT NULL,"
      " received_date TEXT NOT NULL,"
      " PRIMARY KEY (player_id, invite_count))");
  registry.Add({"invite", "GET_USER_INVITE_INFO", BodyKind::None, Access::Session, GetUserInviteInfo});
  registry.Add({"invite", "GET_USER_INVITE_REWARD", BodyKind::Json, Access::Session, GetUserInviteReward});
}

}  // namespace localserver
