// The item, mail and story reports against the local server on loopback: what the client sends
// is what a later player-data load gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "server/ItemListeners.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "server/TableParsers.h"
#include "server/support/FileBytes.h"
#include "support/GameWorld.h"
#include "support/LocalServerWorld.h"
#include "support/PumpUntil.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ItemsAgainstLocalServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    // Dialogs are collected instead of shown, so a test can wait for their number to grow and then
    // read the message id.
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    // The item catalogue, so the replies' inventories can be read.
    ASSERT_FALSE(server->getBaseItemData(nlohmann::ordered_json::parse(SampleTable("BASE_ITEM_DATA"))).Failed());
    // The basic rows are parsed against the catalogue and then attached to its items, so the
    // catalogue has to be loaded first.
    auto basic = gamedata::ParseBasicItemData(SampleTable("BASIC_ITEM_DATA"), dm->serverBaseItemClasses);
    ASSERT_TRUE(basic.ok());
    gamedata::AttachBasicItems(*basic, dm->serverBaseItemClasses);

    token = local.GuestLogin();
    ASSERT_FALSE(token.empty());
    // The manager and Post use the same token, so both act as the same player and a test can read
    // back through one what the other saved.
    server->SetSessionToken(token);
    ASSERT_EQ(Post("/v1/player/INIT_PLAYER_DATA", R"({"deviceUniqueIdentifier":"d"})").value("code", 0), 200);
  }
  void TearDown() override {
    // The engine's pointer is cleared before the client is destroyed, so the two frames that
    // follow cannot reach a freed client. The last two lines reset static state that would
    // otherwise carry over into the next test.
    world.engine().services().http = nullptr;
    net.curl.reset();
    world.Frames(2);
    ServerAPIController::serverUrl.clear();
    ExtensionMethods::_isAction = false;
  }

  // Talks to the server directly, past the manager, and blocks until the reply is there. An empty
  // body is sent as a form with an empty FCMToken, any other as JSON. A request that gets no reply
  // gives a null value.
  json Post(const std::string& path, const std::string& body = "") {
    auto client = local.NewClient();
    const httplib::Headers headers{{"X-Session-Token", token}};
    auto result = body.empty() ? client->Post(path, headers, httplib::Params{{"FCMToken", ""}})
                               : client->Post(path, headers, body, "application/json");
    return result ? json::parse(result->body) : json();
  }
  json PlayerData() { return Post("/v1/player/GET_PLAYER_DATA")["data"]; }

  // Frames until `done`, bounded by wall time (the requests run on real sockets).
  bool Pump(const std::function<bool()>& done, double wallSeconds = 10) {
    return tavix::test::PumpUntil(world, done, wallSeconds);
  }
  // Counts the first inventory entry with this id; an item that is not held gives 0, so waits can
  // compare the result directly.
  int Held(int itemId) {
    for (const auto& item : dm->PlayerInventoryItemClass)
      if (item->Id == itemId) return item->itemCount;
    return 0;
  }

  // Declared before the references and the pointer below, which are initialised from it in order
  // of declaration.
  tavix::test::LocalServerWorld net;
  localserver::test::TestServer& local = net.local;
  tavix::test::GameWorld& world = net.world;
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  std::vector<ServerDialog> dialogs;
  std::string token;
};

// The month's visit: the statistics without the worn item's bonus, the visit counters and the
// visit's month come back from the server.
TEST_F(ItemsAgainstLocalServer, AVisitSavedIsWhatTheNextLoadGives) {
  dm->PlayerStat->Health = 77;
  dm->PlayerStat->Power = 30;
  dm->PlayerSocial->Tianya = 2;
  dm->PlayerSocial->Sharman = 1;
  dm->Last_PlaySocialDate = "1225-3";
  // Copies the catalogue record, so the count set here stays out of the catalogue. The basic item
  // is a shared pointer that the copy would still share, hence the new one before its bonus is
  // changed.
  auto sword = std::make_shared<ServerBaseItemClass>(*dm->serverBaseItemClasses.Find(101));
  sword->itemCount = 1;
  sword->serverBasicItem = std::make_shared<ServerBasicItem>();
  // The bonus to be taken off again: Power is 30 with the sword worn, so the server should receive
  // 30 - 12 = 18, while Health stays 77.
  sword->serverBasicItem->StatClass->Power.MAX_VALUE = 12;
  dm->PlayerInventoryItemClass.push_back(sword);
  auto worn = std::make_shared<DataManager::EquipmentListClass>();
  worn->Type = "WEAPON";
  // The equipment entry names the sword only by its id; the bonus sits on the inventory record
  // added above.
  worn->itemId = 101;
  dm->PlayerEquipment.push_back(worn);

  server->StartCoroutine(server->SavePlayerSocial());
  json data;
  // The save runs while the frames advance, so the load is repeated until the new month appears.
  // The checks below then read that same reply.
  ASSERT_TRUE(Pump([&] {
    data = PlayerData();
    return data.value("PLAYER_LAST_SOCIAL_DATE", "") == "1225-3";
  }));
  EXPECT_EQ(data["PLAYER_STAT"]["Health"], 77);
  EXPECT_EQ(data["PLAYER_STAT"]["Power"], 18) << "the sword's bonus is not saved";
  EXPECT_EQ(data["PLAYER_NPC_NUM"]["Tianya"], 2);
  EXPECT_EQ(data["PLAYER_NPC_NUM"]["Sharman"], 1);
  EXPECT_EQ(data["PLAY_SOCIAL"], true);

  // The talk save has its own month under its own key. The changed Health shows that this call
  // sends the statistics as well.
  dm->Last_PlayTalkDate = "1225-4";
  dm->PlayerStat->Health = 80;
  server->StartCoroutine(server->SavePlayerTalk());
  ASSERT_TRUE(Pump([&] {
    data = PlayerData();
    return data.value("PLAYER_LAST_TALK_DATE", "") == "1225-4";
  }));
  EXPECT_EQ(data["PLAYER_STAT"]["Health"], 80);
  EXPECT_TRUE(dialogs.empty());
}

// The seeded mailbox is collected into the inventory, a food is eaten from it, a coupon pays
// once, and the tutorial is offered once.
TEST_F(ItemsAgainstLocalServer, MailCouponFoodAndTutorialGoThroughTheServer) {
  struct Mailbox : pf::Component, MailListListener {
    int filled = 0;
    // Only counts the calls, which tells the test that the mail list has arrived.
    void GetMailList() override { ++filled; }
  };
  auto& mailbox = world.canvas->CreateChild("Mail").AddComponent<Mailbox>();
  // Registered before the request starts, so the listener is in place when the reply comes in.
  server->itemScreens.mailList.Set(&mailbox);
  server->StartCoroutine(server->GetPlayerMailBox());
  ASSERT_TRUE(Pump([&] { return mailbox.filled == 1; }));
  ASSERT_EQ(dm->MailClasses.size(), 2u);
  // A copy of the mail, because its id and contents are still used after it has been collected.
  const auto welcome = *dm->MailClasses[0];
  EXPECT_EQ(welcome.receivedMailId, "WELCOME");
  EXPECT_GT(welcome.Time, std::chrono::system_clock::now());

  pf::GameObject& cell = world.canvas->CreateChild("MailCell");
  server->StartCoroutine(server->MAIL_RECEIVED(welcome.receivedMailId, &cell, welcome.Gold, welcome.Point, welcome.Ruby,
                                               welcome.ItemClasses));
  ASSERT_TRUE(Pump([&] { return Held(201) == 2; }));
  EXPECT_EQ(dm->Gold, 1500);
  EXPECT_EQ(dm->Cash, 5);

  // A mail is collected once.
  server->StartCoroutine(server->MAIL_RECEIVED(welcome.receivedMailId, nullptr, 0, 0, 0, {}));
  // The repeated request is answered with a dialog, so the wait goes by the number of dialogs.
  // That number keeps growing through the test: 1 here, 2 and 3 after the two coupon calls.
  ASSERT_TRUE(Pump([&] { return dialogs.size() == 1; }));
  EXPECT_EQ(dialogs[0].messageId, "65314");

  // The result can be dereferenced unchecked because the wait above has already found item 201.
  // food is a shared pointer of its own and keeps the record alive even if the inventory list is
  // rebuilt.
  auto food = *std::ranges::find_if(dm->PlayerInventoryItemClass, [](const auto& i) { return i->Id == 201; });
  server->StartCoroutine(server->USE_FOOD(201, food->serverBasicItem, food));
  ASSERT_TRUE(Pump([&] { return Held(201) == 1; }));

  // Not handed to StartCoroutine like the calls above; the result is held in a local while the
  // frames run.
  auto coupon = server->USE_COUPON("TAVIX-GOLD");
  ASSERT_TRUE(Pump([&] { return dialogs.size() == 2; }));
  EXPECT_EQ(dialogs[1].messageId, "65319");
  auto again = server->USE_COUPON("TAVIX-GOLD");
  ASSERT_TRUE(Pump([&] { return dialogs.size() == 3; }));
  EXPECT_EQ(dialogs[2].messageId, "65231") << "a code pays once";
  // The mail left 1500 gold and the coupon adds 1000 once. A second payment would make it 3500.
  EXPECT_EQ(PlayerData()["USER_GOLD"], 2500);

  // Asking uses up the offer: the first reply says true, the same request sent again says false.
  for (bool expected : {true, false}) {
    const json reply = Post("/v1/player/TUTORIAL_COMPLETE_CHECK", "{}");
    EXPECT_EQ(reply["data"]["TUTORIAL_POSSIBLE"], expected);
  }
}

}  // namespace
