// Real money end to end on loopback: a package bought through the desktop's store is granted by
// the local server and bannered in the shop; a replayed, forged or another player's receipt is
// refused there, shown as a shop error, and grants nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/IAPManager.h"
#include "support/GameWorld.h"
#include "support/PumpUntil.h"

namespace {

using nlohmann::json;

// Joins a real local server, a real HTTP client and a fake store in one fixture. SetUp logs a
// guest in and gives the client the same session, so what the server grants to that player arrives
// in dm, where the tests read it.
class RealMoney : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client's callbacks are posted to the engine and so run as part of its frames; a test
    // sees no answer until it pumps them.
    curl = std::make_unique<pf::CurlHttpClient>(
        [e = &world.engine()](std::function<void()> fn) { e->Post(std::move(fn)); });
    world.engine().services().http = curl.get();
    ServerAPIController::SetBaseUrl(ServerAPIController::LocalServerUrl(local.Port()));
    // The login goes through the test server's own helper, not the client under test. Its answer
    // supplies both the session token and the player id used below.
    const auto login = local.PostJson("/v1/player/DeviceAuthenticationRequest",
                                      R"({"loginType":"GUEST","deviceOS":"WINDOWS","loginUniqId":"money","gsMigrationUserId":""})");
    token = login.envelope["data"].value("sessionToken", "");
    ASSERT_FALSE(token.empty());
    // The player's data is created under the new token before the client uses the session; the
    // purchase test counts on the starting gold this player has.
    ASSERT_EQ(local.PostJson("/v1/player/INIT_PLAYER_DATA", R"({"deviceUniqueIdentifier":"d"})",
                             {{"X-Session-Token", token}})
                  .envelope["code"],
              200);
    server = ServerManager::Instance();
    server->SetSessionToken(token);
    // Dialogs are collected instead of shown, so a test can check both their content and their
    // absence.
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    dm->PlayerId = login.envelope["data"].value("playerId", "");
    std::string error;
    // The store offers the products of the shared data file and obtains its orders through the
    // callback.
    store = std::make_unique<pf::FakePurchaseStore>(
        pf::FakePurchaseStore::LoadProducts(std::string(TAVIX_SOURCE_DIR) + "/data/store/products.json", error),
        [] { return ServerAPIController::StoreOrder(); });
    ASSERT_EQ(error, "");
    server->cloud.store = store.get();
    IAPManager::Instance()->LoadProducts();
    // The shop is opened in SetUp because the banner of a grant appears on it.
    shop = world.resources().Instantiate<CashShop>(CashShop::kPath, *world.canvas, "CashShop");
    shop->gameObject().SetActive(true);
    world.Frames(1);
  }
  // These pointers, the callback and the static server URL refer to things the fixture owns, so
  // they are reset before its members go away.
  void TearDown() override {
    server->cloud.store = nullptr;
    server->showDialog = nullptr;
    world.engine().services().http = nullptr;
    ServerAPIController::serverUrl.clear();
  }
  // Runs the world until the condition holds and reports whether it did. Answers over a real
  // connection take no fixed number of frames, so counting frames would not do.
  bool Pump(const std::function<bool()>& done) { return tavix::test::PumpUntil(world, done, 10, 0.05); }
  // A receipt of the store for this product and account.
  pf::StoreReceipt Receipt(const std::string& product, const std::string& account) {
    // Stays empty until the store answers, which keeps "no answer yet" apart from a failed
    // purchase. On no answer the function returns an empty receipt after recording the failure.
    std::optional<pf::PurchaseOutcome> outcome;
    store->Buy(product, account, [&](pf::PurchaseOutcome o) { outcome = std::move(o); });
    EXPECT_TRUE(Pump([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome && outcome->ok);
    return outcome ? outcome->receipt : pf::StoreReceipt{};
  }
  // Hands the receipt to the server and waits for the answer; the dialogs shown meanwhile.
  std::vector<ServerDialog> Send(const pf::StoreReceipt& r) {
    // Cleared first, so the result holds only what this receipt caused.
    dialogs.clear();
    server->StartCoroutine(server->PurchaseReceipt(r.productId, r.receipt, r.signature));
    // The busy flag marks the end of the request. The wait works only if the coroutine has raised
    // it before the first check; otherwise it would end at once.
    EXPECT_TRUE(Pump([] { return !ExtensionMethods::_isAction; }));
    world.Frames(2);
    return dialogs;
  }

  // Declared first, so the server is up before the world is built and is the last to be destroyed.
  // The HTTP client comes after the world, so it goes before the engine its callbacks post to.
  localserver::test::TestServer local{
      localserver::test::Setup::Config({{"sampleDataPath", std::string(TAVIX_SOURCE_DIR) + "/data"}})};
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  std::unique_ptr<pf::CurlHttpClient> curl;
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  std::unique_ptr<pf::FakePurchaseStore> store;
  CashShop* shop = nullptr;
  std::string token;
  std::vector<ServerDialog> dialogs;
};

TEST_F(RealMoney, APackageBoughtThroughTheStoreIsGrantedAndBannered) {
  IAPManager::Instance()->BuyProductID("start_package");
  EXPECT_EQ(dm->Cash, 0) << "the page only hands the id to the store";
  // The rubies arrive only with the server's grant, so reaching 100 is the sign that store,
  // request and answer are all done.
  ASSERT_TRUE(Pump([&] { return dm->Cash == 100; }));
  world.Frames(1);
  EXPECT_EQ(dm->Gold, 1000 + 5000) << "the server's balance: its starting gold and the package's";
  EXPECT_EQ(dm->Point, 500);
  EXPECT_TRUE(dm->IAPCheck);
  ASSERT_EQ(dm->_PlayerPurchaseIapData.size(), 1u);
  EXPECT_EQ(dm->_PlayerPurchaseIapData[0]->packageName, "start_package");
  EXPECT_TRUE(shop->Complete_BG->activeSelf()) << "the banner";
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(RealMoney, ReplayedForgedAndOtherPlayersReceiptsGrantNothing) {
  const pf::StoreReceipt good = Receipt("ruby_100", dm->PlayerId);
  EXPECT_TRUE(Send(good).empty());
  // 100 + 10 = 110. This first use must succeed, as it is what makes the same receipt a replay
  // later.
  ASSERT_EQ(dm->Cash, 110) << "100 rubies and their 10% bonus";

  // The altered receipts start from new purchases; altering the used one could be refused as a
  // replay and hide the reason being tested.
  pf::StoreReceipt forged = Receipt("ruby_100", dm->PlayerId);
  // Picks a character different from the present one whatever it is, so the signature always
  // changes while its length stays.
  forged.signature[0] = forged.signature[0] == 'a' ? 'b' : 'a';
  pf::StoreReceipt swapped = Receipt("ruby_100", dm->PlayerId);
  // Replaces the 8 characters of "ruby_100" inside the receipt text and keeps the old signature.
  // If the text lacked the id, find would give npos and replace would throw.
  swapped.receipt.replace(swapped.receipt.find("ruby_100"), 8, "start_package");
  const struct {
    const char* name;
    pf::StoreReceipt receipt;
    const char* error;
  } refused[] = {
      {"replayed", good, "ALREADY_USED"},
      {"signature forged", forged, "BAD_SIGNATURE"},
      {"product swapped", swapped, "BAD_SIGNATURE"},
      {"another player's", Receipt("ruby_100", "P0000000000000000000000"), "OTHER_PLAYER"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const auto shown = Send(c.receipt);
    // Exactly one dialog per refusal; the size checks also guard the indexing that follows.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].messageId, "65318");
    ASSERT_FALSE(shown[0].messageArgs.empty());
    EXPECT_EQ(shown[0].messageArgs[0], c.error);
    // The balance is compared after every case, so a single wrong grant is reported under the name
    // of its receipt.
    EXPECT_EQ(dm->Cash, 110);
  }
}

}  // namespace
