// Purchases of one player sent at once from many connections: the same gold is never spent
// twice, and every purchase that was answered as made is in the inventory.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

using nlohmann::json;

TEST(ShopPurchaseThreadsTest, ConcurrentPurchasesNeverSpendTheSameGoldTwice) {
  TestServer server(Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}}));
  auto client = server.NewClient();
  const Reply login = ToReply(client->Post(
      "/v1/player/DeviceAuthenticationRequest",
      json{{"loginType", "GUEST"}, {"deviceOS", "WINDOWS"}, {"loginUniqId", "threads"}, {"gsMigrationUserId", ""}}
          .dump(),
      "application/json"));
  const std::string token = login.envelope["data"].value("sessionToken", "");
  ASSERT_FALSE(token.empty());
  const httplib::Headers session = {{"X-Session-Token", token}};
  ASSERT_EQ(ToReply(client->Post("/v1/player/INIT_PLAYER_DATA", session, R"({"deviceUniqueIdentifier":"d"})",
                                 "application/json"))
                .envelope["code"],
            200);
  // Enough for five dresses of 800 gold.
  SqliteConnection(server.DbPath().string()).Execute("UPDATE player_state SET gold = 4000");

  constexpr int kThreads = 8, kEach = 3;
  const std::string body = R"({"ItemId":301,"ItemCount":1,"buyGoodsType":"Gold","Select":"Buy","ShopType":"Shop"})";
  std::atomic<int> bought = 0, refused = 0, other = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      auto own = server.NewClient();
      for (int i = 0; i < kEach; ++i) {
        const Reply reply = ToReply(own->Post("/v1/shop/SHOP_ITEM_PURCHASE_EVENT", session, body, "application/json"));
        if (reply.envelope.value("code", 0) != 200) ++other;
        else if (reply.envelope["data"].contains("Error")) ++refused;
        else ++bought;
      }
    });
  }
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(other.load(), 0);
  EXPECT_EQ(bought.load(), 5);
  EXPECT_EQ(refused.load(), kThreads * kEach - 5);
  const Reply data = ToReply(client->Post("/v1/player/GET_PLAYER_DATA", session, httplib::Params{{"FCMToken", ""}}));
  EXPECT_EQ(data.envelope["data"]["USER_GOLD"], 0);
  ASSERT_EQ(data.envelope["data"]["playerInventory"].size(), 1u);
  EXPECT_EQ(data.envelope["data"]["playerInventory"][0]["itemCount"], 5);
}

}  // namespace
}  // namespace localserver::test
