// The operations that run by their rows, and the equipment save that equipping starts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/testing/HeadlessWorld.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "server/ServerOperationFrames.h"
#include "server/support/Replies.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

class ServerSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.NewScene("HomeScene");
    canvas = &world.CreateCanvas();
    dm = &world.scenes().GetActiveScene().Create("DataManager").AddComponent<DataManager>();
    world.Frames(1);
    server = ServerManager::Instance();
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    ServerAPIController::SetBaseUrl("https://game.test");
    ExtensionMethods::_isAction = false;
    button = &canvas->CreateChild("Menu").AddComponent<pf::Button>();
    button->SetInteractable(true);
  }
  void TearDown() override {
    // A routine still waiting when the world goes would keep its frame.
    world.http().Deliver();
    world.Frames(2);
    ServerAPIController::serverUrl.clear();
    ExtensionMethods::_isAction = false;
  }

  // An owned item whose basic and special blocks give the Power bonuses.
  std::shared_ptr<ServerBaseItemClass> Own(int id, const char* type, int basicPower, int specialPower = 0) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = type;
    item->itemCount = 1;
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    item->serverBasicItem->StatClass->Power.MAX_VALUE = basicPower;
    item->serverSpecialItem = std::make_shared<ServerSpecialItem>();
    item->serverSpecialItem->StatClass->Power.MAX_VALUE = specialPower;
    dm->PlayerInventoryItemClass.push_back(item);
    return item;
  }
  void Equip(int id, const char* type) {
    auto entry = std::make_shared<DataManager::EquipmentListClass>();
    entry->Type = type;
    entry->itemId = id;
    dm->PlayerEquipment.push_back(std::move(entry));
  }
  std::vector<int> EquippedIds() const {
    std::vector<int> ids;
    for (const auto& e : dm->PlayerEquipment) ids.push_back(e->itemId);
    return ids;
  }
  void Answer(const pf::HttpResponse& reply) {
    world.http().QueueResponse(reply);
    world.http().Deliver();
    world.Frames(2);
  }

  pf::testing::HeadlessWorld world;
  pf::GameObject* canvas = nullptr;
  pf::Button* button = nullptr;
  DataManager* dm = nullptr;
  ServerManager* server = nullptr;
  std::vector<ServerDialog> dialogs;
};

// Each operation takes its endpoint, busy flag, lock and failure dialog from its own row.
TEST_F(ServerSavesTest, OperationsRunByTheirRows) {
  struct Case {
    const OperationFrame& frame;
    std::function<pf::Routine()> start;
  };
  const Case cases[] = {
      {ServerOperationFrames::setFirstTalkComplete, [&] { return server->setFirstTalkComplete(); }},
      {ServerOperationFrames::savePlayerName, [&] { return server->savePlayerName("A", "B"); }},
      {ServerOperationFrames::setGender, [&] { return server->setGender("WOMAN"); }},
      {ServerOperationFrames::SavePlayerEquipmentData, [&] { return server->SavePlayerEquipmentData(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.frame.operation));
    dialogs.clear();
    server->StartCoroutine(c.start());
    ASSERT_FALSE(world.http().requests.empty());
    EXPECT_EQ(world.http().requests.back().url, c.frame.endpoint());
    EXPECT_EQ(ExtensionMethods::_isAction, c.frame.busy);
    EXPECT_EQ(button->interactable(), !c.frame.lock);
    Answer(pf::HttpResponse{});
    EXPECT_TRUE(button->interactable());
    ASSERT_EQ(dialogs.size(), c.frame.failedExchange ? 1u : 0u);
    if (c.frame.failedExchange) {
      EXPECT_EQ(dialogs[0].messageId, c.frame.failedExchange->messageId);
      EXPECT_EQ(dialogs[0].okCentred, c.frame.failedExchange->okCentred);
    }
  }
}

// Equipping with a server save sends the clothes, the statistics without the item's bonus and
// the equipped items; without a save nothing is sent.
TEST_F(ServerSavesTest, EquippingWithAServerSaveSendsTheEquipmentSave) {
  Own(7, "WEAPON", 30);
  dm->PlayerStat->Power = 10;
  dm->ClothId = 33;
  dm->Release_Equipment(7, true, false);
  dm->Release_Equipment(7, false, false);
  EXPECT_TRUE(world.http().requests.empty());

  dm->Release_Equipment(7, true, true);
  ASSERT_EQ(world.http().requests.size(), 1u);
  const auto& sent = world.http().requests[0];
  EXPECT_EQ(sent.url, "https://game.test/v1/player/SAVE_PLAYER_EQUIPMENT_DATA");
  EXPECT_EQ(sent.headers, (pf::HttpHeaders{{"content-type", "application/json; charset=utf-8"}}));
  const auto body = ordered_json::parse(sent.body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Cloth", "PLAYER_STAT", "PLAYER_EQUIPMENT_DATA"}));
  EXPECT_EQ(body["Cloth"], 33);
  EXPECT_EQ(body["PLAYER_STAT"]["Power"], 10);
  EXPECT_EQ(body["PLAYER_STAT"].size(), 31u);
  EXPECT_EQ(body["PLAYER_EQUIPMENT_DATA"].dump(), R"({"PlayerEquipmentServerDatas":[{"Type":"WEAPON","itemId":7}]})");
  EXPECT_EQ(dm->PlayerStat->Power, 40) << "the game state keeps the bonus";
  EXPECT_FALSE(ExtensionMethods::_isAction);
  EXPECT_TRUE(button->interactable()) << "no lock";
}

TEST_F(ServerSavesTest, OriginalStatTakesEachKindsBonusOffAndDropsItemsNoLongerOwned) {
  Own(1, "WEAPON", 30, 100);  // the basic block counts
  Own(2, "BED", 100, 5);      // the special block counts
  Own(3, "FOOD", 50, 50);     // no bonus block
  auto costume = Own(4, "COSTUME", 0);
  costume->serverBasicItem->StatClass->Int.MAX_VALUE = 10;
  costume->serverBasicItem->StatClass->Stress.MAX_VALUE = -20;
  costume->serverBasicItem->StatClass->Health_B.MAX_VALUE = 7;  // no such statistic
  auto armor = Own(5, "ARMOR", 0);
  armor->serverBasicItem = nullptr;
  for (auto [id, type] :
       {std::pair{1, "WEAPON"}, {98, "WEAPON"}, {99, "BED"}, {2, "BED"}, {3, "FOOD"}, {4, "COSTUME"}, {5, "ARMOR"}})
    Equip(id, type);
  dm->PlayerStat->Power = 100;
  dm->PlayerStat->Int = 3;
  dm->PlayerStat->Stress = -20;
  dm->PlayerStat->Health = 9;

  const auto stat = server->getOriginalStat();
  EXPECT_EQ(stat->Power, 100 - 30 - 5);
  EXPECT_EQ(stat->Int, 0) << "not below 0";
  EXPECT_EQ(stat->Stress, 20) << "floored at 0 by the first item, then the costume's -20 gives back";
  EXPECT_EQ(stat->Health, 9);
  EXPECT_EQ(EquippedIds(), (std::vector<int>{1, 2, 3, 4, 5})) << "both unowned entries go, the rest are all visited";
  EXPECT_EQ(dm->PlayerStat->Power, 100) << "a copy";
  EXPECT_EQ(dm->PlayerStat->Int, 3);
}

// Each worn item's bonus comes off on its own, floored at 0 after each: 3 less 5 is 0, then less
// -2 is 2; the other way round 3 less -2 is 5, then less 5 is 0.
TEST_F(ServerSavesTest, OriginalStatFloorsAfterEachWornItem) {
  auto weapon = Own(1, "WEAPON", 0);
  weapon->serverBasicItem->StatClass->Stress.MAX_VALUE = 5;
  auto costume = Own(2, "COSTUME", 0);
  costume->serverBasicItem->StatClass->Stress.MAX_VALUE = -2;
  struct Case {
    std::vector<std::pair<int, const char*>> order;
    int stress;
  };
  for (const auto& c : {Case{{{1, "WEAPON"}, {2, "COSTUME"}}, 2}, Case{{{2, "COSTUME"}, {1, "WEAPON"}}, 0}}) {
    dm->PlayerEquipment.clear();
    for (auto [id, type] : c.order) Equip(id, type);
    dm->PlayerStat->Stress = 3;
    dm->PlayerStat->Int = 4;  // neither item gives Int
    const auto stat = server->getOriginalStat();
    EXPECT_EQ(stat->Stress, c.stress) << "worn first: " << c.order[0].second;
    EXPECT_EQ(stat->Int, 4);
  }
}

// The body is read when the save starts; the equipment list is taken before the statistics
// prune it, so an entry they drop is still sent.
TEST_F(ServerSavesTest, TheBodyIsReadAtTheStartAndKeepsEntriesTheStatisticsDrop) {
  Own(1, "WEAPON", 30);
  Equip(99, "WEAPON");
  auto saving = server->SavePlayerEquipmentData();
  Equip(1, "WEAPON");
  dm->ClothId = 34;
  EXPECT_TRUE(world.http().requests.empty());
  server->StartCoroutine(std::move(saving));
  ASSERT_EQ(world.http().requests.size(), 1u);
  const auto body = json::parse(world.http().requests.back().body);
  EXPECT_EQ(body["Cloth"], 34);
  EXPECT_EQ(body["PLAYER_EQUIPMENT_DATA"]["PlayerEquipmentServerDatas"],
            json::parse(R"([{"Type":"WEAPON","itemId":99},{"Type":"WEAPON","itemId":1}])"));
  EXPECT_EQ(EquippedIds(), std::vector<int>{1});
}

// The server's copy of the equipment is replaced on success only, and nothing is ever shown.
TEST_F(ServerSavesTest, TheReplyReplacesTheServerCopyOfTheEquipment) {
  struct Case {
    const char* name;
    pf::HttpResponse reply;
    std::vector<int> serverCopy;
    int redraws;
  };
  const Case cases[] = {
      {"saved",
       Reply(R"({"code":200,"data":{"PlayerEquipemntInventoryData":{"PlayerEquipmentServerDatas":[
           {"Type":"BED","itemId":8},{"Type":"WEAPON","itemId":9}]}}})"),
       {8, 9},
       1},
      {"no object", Reply(R"({"code":200,"data":{}})"), {}, 1},
      {"the usual spelling is not the key",
       Reply(R"({"code":200,"data":{"PlayerEquipmentInventoryData":{"PlayerEquipmentServerDatas":[
           {"Type":"BED","itemId":8}]}}})"),
       {},
       1},
      {"failure code", Reply(R"({"code":500,"message":"x","data":{}})"), {1}, 0},
      {"no response", pf::HttpResponse{}, {1}, 0},
  };
  int redraws = 0;
  server->playerEquipmentDataSetting = [&] { ++redraws; };
  auto& serverCopy = dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    redraws = 0;
    serverCopy.clear();
    serverCopy.push_back(
        std::make_shared<DataManager::PlayerEquipmentServerData>(DataManager::PlayerEquipmentServerData{"WEAPON", 1}));
    server->StartCoroutine(server->SavePlayerEquipmentData());
    Answer(c.reply);
    std::vector<int> ids;
    for (const auto& e : serverCopy) ids.push_back(e->itemId);
    EXPECT_EQ(ids, c.serverCopy);
    EXPECT_EQ(redraws, c.redraws);
  }
  EXPECT_TRUE(dialogs.empty());
}

// A player-data save is not built while a purchase is out, and a purchase waits while a save is
// out: the save's gold is never older than what the server has taken.
TEST_F(ServerSavesTest, ThePlayerDataSaveAndTheMoneyRequestsNeverOverlap) {
  auto paths = [this] {
    std::vector<std::string> names;
    for (const auto& r : world.http().requests) names.push_back(r.url.substr(r.url.rfind('/') + 1));
    return names;
  };
  auto ok = [](json data) { return Reply(json{{"code", 200}, {"message", "OK"}, {"data", std::move(data)}}.dump()); };
  const auto bought = ok({{"Gold", 800}, {"Point", 0}, {"Cash", 0}, {"Inventory", json::array()}});

  // A purchase out: the save waits for its reply and then carries its gold.
  dm->Gold = 1600;
  server->BUY_ITEM(301, 1, "Gold", "Shop", "Buy", "COSTUME", nullptr, 1);
  server->StartCoroutine(server->SavePlayerData());
  world.Frames(3);
  EXPECT_EQ(paths(), std::vector<std::string>{"SHOP_ITEM_PURCHASE_EVENT"}) << "no save while the purchase is out";
  Answer(bought);
  ASSERT_EQ(paths().size(), 2u);
  EXPECT_EQ(paths()[1], "SAVE_PLAYER_DATA");
  EXPECT_EQ(json::parse(world.http().requests[1].body)["GOLD"], 800);

  // A save out: the purchase is sent only once its reply is in.
  Answer(ok(json::object()));
  world.http().requests.clear();
  server->StartCoroutine(server->SavePlayerData());
  server->BUY_ITEM(301, 1, "Gold", "Shop", "Buy", "COSTUME", nullptr, 1);
  world.Frames(3);
  EXPECT_EQ(paths(), std::vector<std::string>{"SAVE_PLAYER_DATA"}) << "no purchase while the save is out";
  Answer(ok(json::object()));
  EXPECT_EQ(paths(), (std::vector<std::string>{"SAVE_PLAYER_DATA", "SHOP_ITEM_PURCHASE_EVENT"}));
  Answer(bought);
}

}  // namespace
