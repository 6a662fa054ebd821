// The item, mail, coupon, invitation, language, social, talk, tutorial and ending-log requests:
// their bodies, their outcomes on success, on a failed exchange and on their error field, and
// the rules of their local effects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Scene.h"
#include "platform/services/GameServices.h"
#include "server/ItemListeners.h"
#include "server/RetryDelay.h"
#include "server/ServerAPIController.h"
#include "server/ServerDate.h"
#include "server/ServerManager.h"
#include "server/support/Replies.h"
#include "support/GameWorld.h"

namespace {

using nlohmann::json;

// Every screen the requests call back, recording the calls in order.
class FakeScreens : public pf::Component,
                    public InventoryListener,
                    public RelicsUpgradeListener,
                    public MailListListener,
                    public PlayerStatusListener,
                    public EndingListener,
                    public TutorialListener {
 public:
  // The mail popup writes into this list too, through its static log pointer, so the order of
  // calls across screens and popup can be compared in one place.
  std::vector<std::string> calls;
  // Stays at -1 until ShowEnding runs, which keeps "no ending shown" apart from a balance of 0.
  int goldSeenByEnding = -1;
  void USE_FOOD(const std::shared_ptr<ServerBasicItem>&, const std::shared_ptr<ServerBaseItemClass>&) override {
    calls.push_back("USE_FOOD");
  }
  void ServerDataReSetting() override { calls.push_back("ServerDataReSetting"); }
  void TabConvert(std::string_view tabName) override { calls.push_back("TabConvert " + std::string(tabName)); }
  // The level is read from the record at the moment of the call, so the recorded text shows
  // whether the new level was already in place when the screen was told.
  void upgradeCompleteEvent(int itemId, const std::shared_ptr<ServerSpecialItem>& special) override {
    calls.push_back("upgradeCompleteEvent " + std::to_string(itemId) + " level " +
                    std::to_string(special->nowUpgradeLevel));
  }
  void GetMailList() override { calls.push_back("GetMailList"); }
  void GetNowWorkingStatus() override { calls.push_back("GetNowWorkingStatus"); }
  // Copies the gold while the call is running. Read after the request, the balance could not show
  // whether it was refreshed before or after the ending appeared.
  void ShowEnding() override {
    calls.push_back("ShowEnding");
    if (DataManager* dm = DataManager::instance()) goldSeenByEnding = dm->Gold;
  }
  void ShowTutorialObject() override { calls.push_back("ShowTutorialObject"); }
};

// The prefab factory in ItemWorld creates this popup and no test holds a pointer to it, so what it
// sees goes out through a static log.
class FakeMailReceivedPopup : public pf::Component, public MailReceivedListener {
 public:
  // Points into the calls of the current ItemWorld's screens. The constructor sets it and the
  // destructor clears it, since that vector goes away with the world; while it is null, SetItem
  // records nothing.
  static inline std::vector<std::string>* log = nullptr;
  // Records the three amounts but just the number of items: 100, 2, 3 and one item become "SetItem
  // 100/2/3 items 1". Item ids and counts are not covered by this text.
  void SetItem(int gold, int point, int ruby, const std::vector<PlayerRecordTypes::MailItemClass>& items) override {
    if (log)
      log->push_back("SetItem " + std::to_string(gold) + "/" + std::to_string(point) + "/" + std::to_string(ruby) +
                     " items " + std::to_string(items.size()));
  }
};

// The game state with a small catalogue, the server client answering through the recording
// HTTP client, and the fakes.
struct ItemWorld {
  // Declared first because dm is initialised from it, and members are built in order of
  // declaration. It is also destroyed last, after the other members.
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  FakeScreens* screens = nullptr;
  std::vector<ServerDialog> dialogs;
  int equipmentRedraws = 0;
  pf::FakeGameServices games;

  // Wires the server client to the fakes. The two callbacks capture this, so an ItemWorld must
  // stay where it was built and not be copied or moved.
  ItemWorld() {
    server = ServerManager::Instance();
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    server->playerEquipmentDataSetting = [this] { ++equipmentRedraws; };
    server->cloud.gameServices = &games;
    ServerAPIController::SetBaseUrl("https://game.test");
    // The flag is static and outlives a world. It is lowered here and again in the destructor, so
    // an operation left open in one test cannot influence the next.
    ExtensionMethods::_isAction = false;
    screens = &world.canvas->CreateChild("Screens").AddComponent<FakeScreens>();
    // One fake object fills all six slots, so whichever listener the server picks, the call ends
    // in the same list.
    auto& slots = server->itemScreens;
    slots.inventory.Set(screens);
    slots.relicsUpgrade.Set(screens);
    slots.mailList.Set(screens);
    slots.playerStatus.Set(screens);
    slots.ending.Set(screens);
    slots.tutorial.Set(screens);
    FakeMailReceivedPopup::log = &screens->calls;
    // The popup is registered under the path its listener interface names, so the server code can
    // load it by that path and find a MailReceivedListener on it.
    world.resources().AddPrefab(std::string(MailReceivedListener::kPath),
                                [](pf::GameObject& parent) -> pf::GameObject& {
                                  pf::GameObject& root = parent.CreateChild("MailReceivedSuccessPopup");
                                  root.AddComponent<FakeMailReceivedPopup>();
                                  return root;
                                });
    // Ids outside these four are unknown to the catalogue; the give-list test relies on that with
    // 999. Removing 300 or adding 999 would change what that test proves.
    for (int id : {105, 175, 200, 300}) Catalogue(id);
    dm->PlayerId = "P1";
  }
  // Delivers what is still waiting and runs two frames first, while the game state and the fakes
  // still exist for any coroutine that resumes. Then the static values are reset, because
  // destroying the world does not touch them.
  ~ItemWorld() {
    world.http().Deliver();
    world.Frames(2);
    FakeMailReceivedPopup::log = nullptr;
    ServerAPIController::serverUrl.clear();
    ExtensionMethods::_isAction = false;
    DataManager::InviteUserId.clear();
    DataManager::RecommendUserId.clear();
  }

  // Adds a record to the item table. The table and the returned pointer share one object, which
  // the give-list tests use to tell the catalogue's record from a copy.
  std::shared_ptr<ServerBaseItemClass> Catalogue(int id) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = "FOOD";
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    item->serverBasicItem->Id = id;
    dm->serverBaseItemClasses.Add(id, item);
    return item;
  }
  // Puts a new record into the inventory, separate from the catalogue's record of the same id, so
  // changing its count leaves the catalogue alone. ItemType is not set here; a test that needs one
  // sets it itself.
  std::shared_ptr<ServerBaseItemClass> Own(int id, int count) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->itemCount = count;
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    dm->PlayerInventoryItemClass.push_back(item);
    return item;
  }
  // A relic at level 2 with the rows of levels 2 and 3.
  std::shared_ptr<ServerBaseItemClass> OwnRelic(int id) {
    // Ten pieces are enough for the next upgrade, which consumes 3 and leaves 7.
    auto relic = Own(id, 10);
    relic->serverSpecialItem = std::make_shared<ServerSpecialItem>();
    relic->serverSpecialItem->nowUpgradeLevel = 2;
    relic->serverSpecialItem->Group = 1;
    // Each value is derived from the level, so a result reveals which row was used: row 2 gives
    // quantity 2, gold 200 and "relic_2", row 3 gives 3, 300 and "relic_3".
    for (int level : {2, 3}) {
      auto row = std::make_shared<ServerSpecialItemUpgrade>();
      row->Id = id;
      row->itemLevel = level;
      row->itemUpgradeQuantity = level;
      row->Resource = "relic_" + std::to_string(level);
      row->Gold = level * 100;
      row->scheduleName->push_back("Fight");
      // Just row 3 gets a percentage, so an ability of 15 after an upgrade can have come from that
      // row alone.
      if (level == 3) row->AbilityPercentNum = 15;
      dm->ServerSpecialItemUpgrades.push_back(row);
    }
    return relic;
  }
  // Authenticate is answered when Deliver is called, so both calls are needed before the account
  // counts as signed in. Without this step Recommender sends nothing.
  void SignIn() {
    games.signInSucceeds = true;
    games.Authenticate([](bool) {});
    games.Deliver();
  }
  // The reply has to be queued before Deliver hands it to the open request. The two frames then
  // let the waiting coroutine carry on, so its effects are visible when the test looks.
  void Answer(const pf::HttpResponse& reply) {
    world.http().QueueResponse(reply);
    world.http().Deliver();
    world.Frames(2);
  }
  // Needs at least one request, so tests check the count first. The reference points into the
  // client's list; use it before another request is sent.
  const pf::HttpRequest& Last() { return world.http().requests.back(); }
  // Cuts the base address off by its length without comparing it, so the text here must match the
  // address given to SetBaseUrl in the constructor.
  std::string LastPath() { return Last().url.substr(std::string("https://game.test").size()); }
};

// Wraps the data in the envelope of a successful reply. The 200 here is the code inside the body,
// which is separate from whether the exchange itself worked.
pf::HttpResponse Ok(const json& data) { return Reply(json{{"code", 200}, {"message", "OK"}, {"data", data}}.dump()); }

// The keys every refreshing reply carries.
json Refresh(int gold, json inventory = json::array()) {
  // Callers choose the gold so that a refreshed balance stands out from the starting 0. The
  // inventory is an empty list unless one is passed in.
  return {{"Gold", gold},          {"Point", 7},         {"Cash", 3},
          {"USER_SLOT", 2},        {"USER_POINT_UP", 0}, {"USER_CASH_ANI", 0},
          {"Inventory", inventory}};
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// ---- bodies ----

TEST(ServerItemBodies, EachRequestCarriesItsExactBody) {
  ItemWorld w;
  auto body = [](const pf::HttpRequest& r) { return r.body; };
  // Bodies are compared as text, not as parsed JSON, so key order and spacing count as well. Using
  // an item is sent as a negative count: -1 for one piece.
  EXPECT_EQ(body(ServerManager::UseItemRequest(105, -1)), R"({"itemId":105,"itemCount":-1})");
  EXPECT_EQ(body(ServerManager::ReinforceRequest(7)), R"({"upgradeTargetItemId":7})");
  EXPECT_EQ(ServerManager::UseItemRequest(1, 1).headers, (Fields{{"content-type", "application/json; charset=utf-8"}}));
  // The mail, invitation and language requests send form fields, in contrast to the JSON bodies
  // above, so they are compared as ordered name and value pairs.
  EXPECT_EQ(ServerManager::MailItemRequest("M-1").form, (Fields{{"mailId", "M-1"}}));
  EXPECT_EQ(ServerManager::InviteRequest("P9", "G7").form,
            (Fields{{"invitePlayerID", "P9"}, {"playerGoogleID", "G7"}}));
  EXPECT_EQ(ServerManager::LanguageRequest("jp").form, (Fields{{"systemLanguageCode", "jp"}}));

  // The statistics of the visit and the talk leave out what a worn item gives.
  w.dm->PlayerStat->Health = 50;
  w.dm->PlayerStat->Power = 40;
  // The worn sword gives 15 power. With 40 on the player, the visit and the talk must send 40 - 15
  // = 25, while the ending log sends the full 40.
  auto sword = w.Own(300, 1);
  sword->ItemType = "WEAPON";
  sword->serverBasicItem->StatClass->Power.MAX_VALUE = 15;
  // The equipment entry holds no item itself; its type and id match the sword in the inventory,
  // and the bonus is found there. Both records are needed for the subtraction to happen.
  auto worn = std::make_shared<DataManager::EquipmentListClass>();
  worn->Type = "WEAPON";
  worn->itemId = 300;
  w.dm->PlayerEquipment.push_back(worn);
  w.dm->PlayerSocial->Tianya = 3;
  // The two dates differ in their last digit, so a request that took the other one's date would
  // fail the comparison.
  w.dm->Last_PlaySocialDate = "1225-4";
  w.dm->Last_PlayTalkDate = "1225-5";
  // The order of this list is the order of the keys in the sent text. It is written out by hand,
  // so a renamed, added or moved statistic makes the comparison fail.
  const char* statNames[] = {"Health",    "Strength",   "Int",         "Elegance",      "Allure",    "Morality",
                             "Faith",     "Artistic",   "Sensibility", "Sociability",   "Talk",      "Technology",
                             "Ambition",  "Karma",      "Cooking",     "HouseKeeping",  "Character", "Power",
                             "Armor",     "Luck",       "MagicAttack", "MagicDefense",  "Warrior_E", "Magical_E",
                             "Social_E",  "Artistic_E", "Household_E", "Educational_E", "Stress",    "Malady",
                             "TestType_1"};
  // Builds the expected object with 50 for Health, the given power, and 0 elsewhere. A comma is
  // added once the text is longer than the opening brace, so the first key gets none.
  auto stat = [&](int power) {
    std::string text = "{";
    for (const char* name : statNames) {
      int value = std::string(name) == "Health" ? 50 : std::string(name) == "Power" ? power : 0;
      text += std::string(text.size() > 1 ? "," : "") + "\"" + name + "\":" + std::to_string(value);
    }
    return text + "}";
  };
  // Unlike the statistics, these names come from the class itself, so the check covers the values
  // and the format but follows any change to the list of names.
  std::string npc = "{";
  for (auto name : PlayerRecordTypes::PlayerSocialNum::Names())
    npc += std::string(npc.size() > 1 ? "," : "") + "\"" + std::string(name) + "\":" + (name == "Tianya" ? "3" : "0");
  npc += "}";
  EXPECT_EQ(body(w.server->SocialSaveRequest()),
            R"({"playerStat":)" + stat(25) + R"(,"playerNpcNum":)" + npc + R"(,"playerLastSocialDate":"1225-4"})");
  EXPECT_EQ(body(w.server->TalkSaveRequest()), R"({"playerStat":)" + stat(25) + R"(,"playerLastTalkDate":"1225-5"})");

  // The ending log keeps the bonuses; its events: zone by zone, then home, equal ids kept apart.
  for (auto [zoneId, eventId, count] : {std::tuple{"1", 10, 1}, std::tuple{"2", 12, 2}}) {
    // Zone "1" gets event 10 once and zone "2" gets event 12 twice, so the expected order of the
    // list shows that zones are walked in the order they are stored.
    auto zone = std::make_shared<PlayerRecordTypes::battleMapClass>();
    zone->zoneId = zoneId;
    auto event = std::make_shared<PlayerRecordTypes::MainEventClass>();
    event->eventId = eventId;
    event->eventCount = count;
    zone->battleEventClasses.push_back(event);
    w.dm->battleMapData->battleMapClasses.push_back(zone);
  }
  // Shares id 10 with the event of zone "1" but has its own count. Merging by id would give one
  // entry with 4; the log must hold two, with 1 and 3.
  auto home = std::make_shared<PlayerRecordTypes::MainEventClass>();
  home->eventId = 10;
  home->eventCount = 3;
  w.dm->eventData->eventClasses.push_back(home);
  w.dm->PlayerClass->Alchemy = 4;
  const std::string log = body(ServerManager::EndingLogRequest("Knight", "7"));
  const json sent = json::parse(log);
  std::string classes = "{";
  for (auto name : PlayerRecordTypes::PlayerClassNum::Names())
    classes +=
        std::string(classes.size() > 1 ? "," : "") + "\"" + std::string(name) + "\":" + (name == "Alchemy" ? "4" : "0");
  classes += "}";
  EXPECT_EQ(log, R"({"localizingEndingName":"Knight","endingNum":"7","playerStat":)" + stat(40) +
                     R"(,"scheduleData":)" + classes +
                     R"(,"eventData":{"eventClasses":[{"eventId":10,"eventCount":1},{"eventId":12,"eventCount":2},)"
                     R"({"eventId":10,"eventCount":3}]}})");
  EXPECT_EQ(sent["playerStat"]["Power"], 40);
}

// ---- every operation: success, a failed exchange, its error field ----

TEST(ServerItemOperations, EachOperationOnSuccessOnAFailedExchangeAndOnItsErrorField) {
  enum class Variant { Success, FailedExchange, ErrorField };
  // One row of the table: how to prepare the world, how to start the operation, what the server
  // answers, and what must be visible after each kind of answer.
  struct Case {
    const char* name;
    const char* path;
    std::function<void(ItemWorld&)> arrange;  // may be empty
    std::function<void(ItemWorld&)> start;
    // Also the base of the error reply, in which errorData is laid over these keys.
    json okData;
    std::optional<json> errorData;  // none: the operation tests no field
    // What the world shows afterwards: the screens' calls, and the dialogs' message ids.
    std::function<std::string(ItemWorld&)> state;
    // The expected state texts for the three variants. Where a case has no errorData, errorField
    // is not compared and stays empty.
    std::string applied, failed, errorField;
    std::vector<std::string> appliedDialogs, failedDialogs, errorDialogs;
  };
  // Joins the recorded calls with a semicolon after each, so both their order and their number are
  // part of the comparison. No calls give an empty text.
  auto calls = [](ItemWorld& w) {
    std::string text;
    for (const auto& c : w.screens->calls) text += c + ";";
    return text;
  };
  // Shared by the mail case's arrange and start steps. Each run sets it anew, because the object
  // belongs to that run's canvas and is destroyed with the world or by a successful receipt.
  pf::GameObject* cell = nullptr;
  // A single space means different things in these replies: in the upgrade's "result" it is an
  // error, and an empty text is success; in the coupon's "Error" it is success, and "USED" is an
  // error. The rows below pin both readings, so the two tests must not be merged into one helper.
  const Case cases[] = {
      {"USE_FOOD",
       "/v1/inventory/USE_ITEM_EVENT",
       [](ItemWorld& w) { w.Own(105, 2); },
       [](ItemWorld& w) {
         // Arrange has put the food at index 0, the inventory being empty before. The record is
         // passed along with its basic part, as the request's caller is expected to hold both.
         auto food = w.dm->PlayerInventoryItemClass[0];
         w.server->StartCoroutine(w.server->USE_FOOD(105, food->serverBasicItem, food));
       },
       Refresh(900, json::array({{{"Id", 105}, {"itemCount", 1}}})),
       json{{"result", "FULL"}},
       [&](ItemWorld& w) {
         // The redraw count is included because a refreshing reply must redraw the equipment
         // exactly once, even when the food's own effect is withheld.
         return calls(w) + " gold " + std::to_string(w.dm->Gold) + " redraws " + std::to_string(w.equipmentRedraws);
       },
       "USE_FOOD;ServerDataReSetting;TabConvert Item;GetNowWorkingStatus; gold 900 redraws 1",
       " gold 0 redraws 0",
       // The server kept the effect back; the counts and redraws still come.
       "ServerDataReSetting;TabConvert Item;GetNowWorkingStatus; gold 900 redraws 1",
       {},
       {},
       {}},
      {"SpecialItemUpgrade",
       "/v1/inventory/SPECIAL_ITEM_REINFORCE",
       [](ItemWorld& w) { w.OwnRelic(200); },
       [](ItemWorld& w) { w.server->StartCoroutine(w.server->SpecialItemUpgrade(200)); },
       json{{"Gold", 50}, {"Point", 6}, {"Cash", 5}, {"result", ""}},
       json{{"result", " "}},
       [&](ItemWorld& w) {
         // The three numbers together show that an upgrade is applied as a whole or not at all:
         // 50, 7 and level 3 after success, 0, 10 and level 2 after either failure.
         auto& relic = *w.dm->PlayerInventoryItemClass[0];
         return calls(w) + " gold " + std::to_string(w.dm->Gold) + " count " + std::to_string(relic.itemCount) +
                " level " + std::to_string(relic.serverSpecialItem->nowUpgradeLevel);
       },
       "upgradeCompleteEvent 200 level 3; gold 50 count 7 level 3",
       " gold 0 count 10 level 2",
       " gold 0 count 10 level 2",
       {},
       {"65333"},
       {"65333"}},
      {"GetPlayerMailBox",
       "/v1/event/GET_TIME_EVENT",
       [](ItemWorld& w) { w.dm->MailClasses.push_back(std::make_shared<PlayerRecordTypes::MailClass>()); },
       [](ItemWorld& w) { w.server->StartCoroutine(w.server->GetPlayerMailBox()); },
       json{{"playerMailData", json::array({{{"ID", "M1"}}, {{"ID", "M2"}}})}},
       std::nullopt,
       [&](ItemWorld& w) { return calls(w) + " mails " + std::to_string(w.dm->MailClasses.size()); },
       "GetMailList; mails 2",
       " mails 1",
       "",
       {},
       {"65311"},
       {}},
      {"MAIL_RECEIVED",
       "/v1/mail/GET_MAIL_ITEM",
       [&](ItemWorld& w) { cell = &w.world.canvas->CreateChild("MailCell"); },
       [&](ItemWorld& w) {
         // The popup's 100/2/3 come from these arguments and not from the reply, whose balances
         // are 1100, 7 and 3.
         w.server->StartCoroutine(w.server->MAIL_RECEIVED("M1", cell, 100, 2, 3, {{105, 2}}));
       },
       [] {
         json data = Refresh(1100);
         // Receiving mail reads the equipment data in addition to the usual refresh keys, so the
         // reply carries an empty list of it.
         data["PLAYER_EQUIPMENT_ITEM_DATA"] = {{"PlayerEquipmentServerDatas", json::array()}};
         return data;
       }(),
       std::nullopt,
       [&](ItemWorld& w) {
         // The cell is looked up by name, since after a success the pointer refers to a destroyed
         // object and must not be read.
         return calls(w) + " gold " + std::to_string(w.dm->Gold) + " cell " +
                (pf::FindObject("MailCell") ? "kept" : "gone");
       },
       "SetItem 100/2/3 items 1; gold 1100 cell gone",
       " gold 0 cell kept",
       "",
       {},
       {"65314"},
       {}},
      {"USE_COUPON",
       "/v1/coupon/USE_COUPON",
       nullptr,
       [](ItemWorld& w) { w.server->USE_COUPON("SPRING"); },
       json{{"Error", " "}},
       json{{"Error", "USED"}},
       [&](ItemWorld& w) { return calls(w); },
       "",
       "",
       "",
       {"65319"},
       {"65231"},
       {"65231"}},
      {"Recommender",
       "/v1/invite/GAME_INVITE",
       [](ItemWorld& w) {
         w.SignIn();
         // Must differ from the player's own "P1" and comes with a signed-in account; otherwise no
         // request would leave and the count check in the loop would fail.
         DataManager::InviteUserId = "P9";
       },
       [](ItemWorld& w) { w.server->Recommender(); },
       json{{"RECOMMEND_USER_ID", "P9"}},
       json{{"error_result", "ALREADY"}, {"RECOMMEND_USER_ID", "P9"}},
       [](ItemWorld&) { return "recommender '" + DataManager::RecommendUserId + "'"; },
       "recommender 'P9'",
       "recommender ''",
       "recommender ''",
       {"65686"},
       {},
       {}},
      {"TutorialCompleteCheck",
       "/v1/player/TUTORIAL_COMPLETE_CHECK",
       nullptr,
       [](ItemWorld& w) { w.server->StartCoroutine(w.server->TutorialCompleteCheck()); },
       json{{"TUTORIAL_POSSIBLE", true}},
       std::nullopt,
       [&](ItemWorld& w) { return calls(w); },
       "ShowTutorialObject;",
       "",
       "",
       {},
       {},
       {}},
      {"setFirstTalkComplete",
       "/v1/player/SAVE_PLAYER_EVENT_COMPLETE",
       nullptr,
       [](ItemWorld& w) { w.server->StartCoroutine(w.server->setFirstTalkComplete()); },
       json::object(),
       std::nullopt,
       [](ItemWorld& w) { return std::string("first talk ") + (w.server->_isCompleteFirstTalk ? "done" : "open"); },
       "first talk done",
       "first talk open",
       "",
       {},
       {},
       {}},
      {"getItemCoroutine",
       "/v1/inventory/USE_ITEM_EVENT",
       [](ItemWorld& w) { w.Own(105, 2); },
       [](ItemWorld& w) { w.server->StartCoroutine(w.server->getItemCoroutine(105, 3)); },
       Refresh(5),
       std::nullopt,
       // Only a report: the inventory and the money stay as they are.
       [&](ItemWorld& w) {
         // The reply offers gold 5 and an empty inventory. The unchanged count 2 and gold 0 prove
         // that neither is taken over.
         return calls(w) + "count " + std::to_string(w.dm->PlayerInventoryItemClass[0]->itemCount) + " gold " +
                std::to_string(w.dm->Gold);
       },
       "count 2 gold 0",
       "count 2 gold 0",
       "",
       {},
       {},
       {}},
      {"SavePlayerSocial",
       "/v1/player/SAVE_PLAYER_SOCIAL",
       nullptr,
       [](ItemWorld& w) { w.server->StartCoroutine(w.server->SavePlayerSocial()); },
       json::object(),
       std::nullopt,
       [&](ItemWorld& w) { return calls(w); },
       "",
       "",
       "",
       {},
       {},
       {}},
      {"SavePlayerTalk",
       "/v1/player/SAVE_PLAYER_TALK",
       nullptr,
       [](ItemWorld& w) { w.server->StartCoroutine(w.server->SavePlayerTalk()); },
       json::object(),
       std::nullopt,
       [&](ItemWorld& w) { return calls(w); },
       "",
       "",
       "",
       {},
       {},
       {}},
      {"SERVER_ENDING_LOGGING",
       "/v1/ending/SERVER_ENDING_LOG_SEND",
       nullptr,
       [](ItemWorld& w) { w.server->StartCoroutine(w.server->SERVER_ENDING_LOGGING("Knight", "7")); },
       json::object(),
       std::nullopt,
       [&](ItemWorld& w) { return calls(w); },
       "",
       "",
       "",
       {},
       {},
       {}},
  };

  for (const Case& c : cases) {
    for (Variant variant : {Variant::Success, Variant::FailedExchange, Variant::ErrorField}) {
      // A case without an error field has nothing to lay over the success reply, so a third run
      // would just repeat the first.
      if (variant == Variant::ErrorField && !c.errorData) continue;
      SCOPED_TRACE(std::string(c.name) + (variant == Variant::Success          ? ": success"
                                          : variant == Variant::FailedExchange ? ": failed exchange"
                                                                               : ": error field"));
      // A fresh world for each variant, so that calls, dialogs and balances of one run cannot show
      // up in the next.
      ItemWorld w;
      // An empty std::function throws when called, hence the test before the call.
      if (c.arrange) c.arrange(w);
      // Counted after arrange and before start, so the check below proves that the operation
      // itself sends exactly one request.
      const std::size_t before = w.world.http().requests.size();
      c.start(w);
      ASSERT_EQ(w.world.http().requests.size(), before + 1);
      EXPECT_EQ(w.LastPath(), c.path);
      json data = c.okData;
      // update replaces keys that exist and adds the others: the coupon's "Error" changes from " "
      // to "USED", while the food reply keeps its gold of 900 and gains "result".
      if (variant == Variant::ErrorField) data.update(*c.errorData);
      // A default-built response stands for an exchange that failed, with no body to read.
      w.Answer(variant == Variant::FailedExchange ? pf::HttpResponse{} : Ok(data));
      // The flag has to be down after every outcome, the failures included, not just after a
      // success.
      EXPECT_FALSE(ExtensionMethods::_isAction);
      const std::string& expected = variant == Variant::Success          ? c.applied
                                    : variant == Variant::FailedExchange ? c.failed
                                                                         : c.errorField;
      EXPECT_EQ(c.state(w), expected);
      const auto& expectedDialogs = variant == Variant::Success          ? c.appliedDialogs
                                    : variant == Variant::FailedExchange ? c.failedDialogs
                                                                         : c.errorDialogs;
      // Dialogs are compared by message id, in the order shown; an empty expectation also proves
      // that no dialog appeared.
      std::vector<std::string> shown;
      for (const auto& d : w.dialogs) shown.push_back(d.messageId);
      EXPECT_EQ(shown, expectedDialogs);
    }
  }
}

// ---- the rules of the local effects ----

TEST(ServerItemRules, UsingItem175EndsInTheRegularEndingAfterTheRefresh) {
  ItemWorld w;
  auto item = w.Own(175, 1);
  w.server->StartCoroutine(w.server->USE_FOOD(175, item->serverBasicItem, item));
  w.Answer(Ok(Refresh(640)));
  ASSERT_FALSE(w.screens->calls.empty());
  // The screens are refreshed first and the ending comes last, so it must be the final entry, not
  // merely one of them.
  EXPECT_EQ(w.screens->calls.back(), "ShowEnding");
  EXPECT_EQ(w.screens->goldSeenByEnding, 640) << "the balances were current before the ending";
}

// A give list: a new item is the catalogue's record itself, raised again by a second entry; each
// entry is reported after the one before has been answered.
TEST(ServerItemRules, GivenItemsJoinTheInventoryAsTheCatalogueRecordAndAreReportedInTurn) {
  ItemWorld w;
  w.Own(105, 1);
  // Keeps a second hold on the catalogue's record, so that identity can be compared below instead
  // of equal contents.
  auto catalogue = w.dm->serverBaseItemClasses.Find(300);
  bool ended = false;
  // Runs the give list to its end and then raises the flag. The entries are taken by value and
  // live in the coroutine; server and ended are references, so both must outlive it.
  struct Runner {
    static pf::Routine Run(ServerManager& server, ServerManager::ItemEntries entries, bool& ended) {
      auto giving = server.giveItemFunction(std::move(entries));
      co_await std::move(giving);
      ended = true;
    }
  };
  // Covers four situations: 105 is held, so 1 + 2 = 3; 300 is new and starts at 4; 300 again is
  // now held, so 4 + 1 = 5; 999 is not in the catalogue.
  w.server->StartCoroutine(Runner::Run(*w.server, {{105, 2}, {300, 4}, {300, 1}, {999, 1}}, ended));
  std::vector<std::string> bodies;
  // Four entries give three reports. Each pass finds one more request than the last, and the
  // answer at its end lets the coroutine go on to the next entry.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(w.world.http().requests.size(), static_cast<std::size_t>(i + 1)) << "one report at a time";
    bodies.push_back(w.Last().body);
    w.Answer(pf::HttpResponse{});  // a failed report is not noticed
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(bodies, (std::vector<std::string>{R"({"itemId":105,"itemCount":2})", R"({"itemId":300,"itemCount":4})",
                                              R"({"itemId":300,"itemCount":1})"}))
      << "an item the catalogue lacks is skipped";
  ASSERT_EQ(w.dm->PlayerInventoryItemClass.size(), 2u);
  EXPECT_EQ(w.dm->PlayerInventoryItemClass[0]->itemCount, 3);
  EXPECT_EQ(w.dm->PlayerInventoryItemClass[1], catalogue) << "the record itself, shared";
  EXPECT_EQ(catalogue->itemCount, 5);
  // A reload of the tables drops the catalogue's hold; the inventory's record stays whole.
  w.dm->serverBaseItemClasses.clear();
  catalogue.reset();
  EXPECT_EQ(w.dm->PlayerInventoryItemClass[1]->itemCount, 5);
}

// Given 2, used up (the inventory drops the record), given 1 again: the inventory shows 1, as the
// server counts, not the 2 the shared record still held.
TEST(ServerItemRules, AGivenItemNotHeldStartsAtTheGivenCount) {
  ItemWorld w;
  auto catalogue = w.dm->serverBaseItemClasses.Find(300);
  // The record is in the catalogue but not in the inventory, which is the state after the earlier
  // pieces were used up. Adding to the old count would give 2 + 1 = 3.
  catalogue->itemCount = 2;  // left from an earlier gift of the same item
  bool ended = false;
  struct Runner {
    static pf::Routine Run(ServerManager& server, ServerManager::ItemEntries entries, bool& ended) {
      auto giving = server.giveItemFunction(std::move(entries));
      co_await std::move(giving);
      ended = true;
    }
  };
  w.server->StartCoroutine(Runner::Run(*w.server, {{300, 1}}, ended));
  w.Answer(pf::HttpResponse{});
  ASSERT_TRUE(ended);
  ASSERT_EQ(w.dm->PlayerInventoryItemClass.size(), 1u);
  EXPECT_EQ(w.dm->PlayerInventoryItemClass[0]->itemCount, 1);
}

// A take list: 9999 takes all; more than is held takes what is held, so no count goes negative.
TEST(ServerItemRules, TakenItemsNeverLeaveANegativeCount) {
  // asked is the count in the take list, left the count expected afterwards. The report carries
  // what was really taken: with 4 held and 6 asked that is min(4, 6) = 4, sent as -4.
  struct Case {
    int held, asked, left;
    const char* report;
  };
  const Case cases[] = {
      {4, 9999, 0, R"({"itemId":105,"itemCount":-4})"},
      {4, 3, 1, R"({"itemId":105,"itemCount":-3})"},
      {4, 6, 0, R"({"itemId":105,"itemCount":-4})"},
      {0, 2, 0, R"({"itemId":105,"itemCount":0})"},
  };
  // The last row holds nothing, yet a report still goes out, with a count of 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + " held, " + std::to_string(c.asked) + " asked");
    ItemWorld w;
    auto item = w.Own(105, c.held);
    w.server->StartCoroutine(w.server->takeItemFunction({{105, c.asked}}));
    // Checked before any reply is given: the count drops at once when the coroutine starts and
    // does not wait for the server.
    EXPECT_EQ(item->itemCount, c.left);
    ASSERT_EQ(w.world.http().requests.size(), 1u);
    EXPECT_EQ(w.Last().body, c.report);
    EXPECT_EQ(w.dm->PlayerInventoryItemClass.size(), 1u) << "the record stays at 0";
  }
}

TEST(ServerItemRules, AReinforcementFromLevel2TakesRow3) {
  ItemWorld w;
  auto relic = w.OwnRelic(200);
  w.server->StartCoroutine(w.server->SpecialItemUpgrade(200));
  // The reply brings just the three balances and no "result" key, which counts as success. Level,
  // count, picture name and ability must therefore come from the local table.
  w.Answer(Ok({{"Gold", 10}, {"Point", 20}, {"Cash", 30}}));
  const auto& special = *relic->serverSpecialItem;
  EXPECT_EQ(special.nowUpgradeLevel, 3);
  EXPECT_EQ(relic->itemCount, 7) << "row 3 consumes 3";
  EXPECT_EQ(special.Resource, "relic_3");
  EXPECT_EQ(special.Gold, 300);
  EXPECT_EQ(special.Ability, 15);
  // The row's list replaces the relic's own. Appending it to a list already filled would leave
  // more than the single "Fight" after repeated upgrades.
  EXPECT_EQ(special.scheduleName, std::vector<std::string>{"Fight"});
  EXPECT_EQ(special.Group, 1) << "its own fields stay";
  EXPECT_EQ((std::tuple{w.dm->Gold, w.dm->Point, w.dm->Cash}), (std::tuple{10, 20, 30}));
}

TEST(ServerItemRules, MailboxRepliesBecomeMailRecords) {
  // The first mail is complete except that its gold is a text, the second has an unreadable date,
  // and the third has nothing but an id. One odd entry must not cost the others.
  const json data = json::parse(R"({"playerMailData":[
      {"ID":"M1","Title":"Hi","Context":"Gift","Gold":"100","Point":2,"Ruby":3,
       "endTime":"2030-01-02T03:04:05Z","Items":[{"Id":105,"Count":2}]},
      {"ID":"M2","endTime":"not a date"},
      {"ID":"M3"}]})");
  auto mails = ServerManager::ParseMailBox(data);
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(mails[0]->mailTitle, "Hi");
  EXPECT_EQ(mails[0]->Gold, 0) << "only JSON integers count";
  EXPECT_EQ(mails[0]->Ruby, 3);
  ASSERT_EQ(mails[0]->ItemClasses.size(), 1u);
  EXPECT_EQ((std::pair{mails[0]->ItemClasses[0].ItemID, mails[0]->ItemClasses[0].ItemCount}), (std::pair{105, 2}));
  EXPECT_TRUE(mails[0]->SelectedItemClasses.empty());
  // 2030-01-02 begins at 1893542400 seconds since 1970 in UTC; 03:04:05 adds 11045, which gives
  // 1893553445. A conversion through local time would miss this on a machine outside UTC.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(mails[0]->Time.time_since_epoch()).count(), 1893553445);
  // An unreadable date and an absent one end in the same value, the earliest time point, so code
  // that uses the time can meet it and must allow for it.
  EXPECT_EQ(mails[1]->Time, ServerDate::TimePoint::min());
  EXPECT_EQ(mails[2]->Time, ServerDate::TimePoint::min());
  EXPECT_TRUE(ServerManager::ParseMailBox(json::object()).empty()) << "no list: an empty mailbox";
}

TEST(ServerItemRules, NoInvitationIsSentForOneselfOrWithoutASignedInAccount) {
  {
    // Each block has its own world, whose destructor clears the static invitation id before the
    // next block starts.
    ItemWorld w;
    // Signed in on purpose, so that the player's own id is the one remaining reason for sending
    // nothing.
    w.SignIn();
    DataManager::InviteUserId = "P1";  // the player's own id
    w.server->Recommender();
    EXPECT_TRUE(w.world.http().requests.empty());
  }
  {
    // Here the id belongs to someone else and the sign-in is left out, which isolates the second
    // condition.
    ItemWorld w;
    DataManager::InviteUserId = "P9";
    w.server->Recommender();
    EXPECT_TRUE(w.world.http().requests.empty());
  }
  {
    // The counterpart with both conditions met. Without it, the two blocks above would also pass
    // if Recommender sent nothing at all.
    ItemWorld w;
    w.SignIn();
    DataManager::InviteUserId = "P9";
    w.server->Recommender();
    ASSERT_EQ(w.world.http().requests.size(), 1u);
    // The second field is the id the fake game service gives its signed-in player, so it shows
    // that the id is read from that service and not from the game's PlayerId.
    EXPECT_EQ(w.Last().form, (Fields{{"invitePlayerID", "P9"}, {"playerGoogleID", "fake-player-1"}}));
  }
}

TEST(ServerItemRules, OnlyAJsonTrueShowsTheTutorial) {
  // The text "true" and the number 1 look true in looser readings, but the field must be a JSON
  // boolean. The case of a real true is in the table of operations above.
  for (const json& possible : {json("true"), json(1), json(false)}) {
    SCOPED_TRACE(possible.dump());
    ItemWorld w;
    w.server->StartCoroutine(w.server->TutorialCompleteCheck());
    w.Answer(Ok({{"TUTORIAL_POSSIBLE", possible}}));
    EXPECT_TRUE(w.screens->calls.empty());
  }
}

// Against a server that keeps failing, the language is asked again after ever longer pauses
// (the start-up chain's), then stored once it is answered.
TEST(ServerItemRules, ALanguageThatFailsIsSentAgainAfterAGrowingPause) {
  ItemWorld w;
  // The system reports a language name, while the request carries the game's own code, here "jp".
  w.world.app().systemLanguage = "Japanese";
  w.server->SetPlayerLanguage();
  ASSERT_EQ(w.world.http().requests.size(), 1u);
  // A second copy of the same delay sequence, stepped once for each failure alongside the
  // server's. The test thus holds no pause lengths of its own and follows a change to RetryDelay.
  RetryDelay expected;
  for (int failure = 0; failure < 4; ++failure) {
    const double pause = expected.Next();
    // The exchange itself works and the body reports the failure, so this covers an error code in
    // the envelope, not a lost connection.
    w.Answer(Reply(R"({"code":500,"message":"down"})"));
    const std::size_t sent = w.world.http().requests.size();
    // Stops 0.1 s short of the pause, then steps 0.2 s to land 0.1 s past it. Together the two
    // checks fix the new try to that small window.
    w.world.Advance(pause - 0.1);
    EXPECT_EQ(w.world.http().requests.size(), sent) << "no new try before " << pause << " s";
    w.world.Advance(0.2);
    ASSERT_EQ(w.world.http().requests.size(), sent + 1) << "a new try after " << pause << " s";
  }
  EXPECT_EQ(w.Last().form, (Fields{{"systemLanguageCode", "jp"}}));
  // Four failures have passed and a fifth request is open; the language must not be stored before
  // the server has accepted it.
  EXPECT_TRUE(w.dm->environmentPlayerLanguage.empty());
  w.Answer(Ok(json::object()));
  EXPECT_EQ(w.dm->environmentPlayerLanguage, "jp");
  // A minute gives any leftover timer the chance to fire, so the count below can show that the
  // success ended the retries.
  w.world.Advance(60);
  int tries = 0;
  // Counts by the end of the address, so other requests do not matter: the first try and four
  // repeats make 5.
  for (const auto& request : w.world.http().requests) tries += request.url.ends_with("/SET_PLAYER_LANGUAGE");
  EXPECT_EQ(tries, 5) << "no more tries after the success";
  // The retries stay silent: even after four failures in a row the player sees no dialog.
  EXPECT_TRUE(w.dialogs.empty());
}

TEST(ServerItemRules, WithoutANetworkTheLanguageIsNotSent) {
  ItemWorld w;
  // Set before the call, because the check happens when the language is about to be sent.
  w.world.app().reachability = pf::NetworkReachability::NotReachable;
  w.server->SetPlayerLanguage();
  EXPECT_TRUE(w.world.http().requests.empty());
}

}  // namespace
