/*
 * Checks ServerManager against a fake HTTP client: the bytes and headers it sends, how it locks
 * buttons and sets the busy flag, what its operations do with each kind of reply, and how reply
 * data ends up in DataManager. A test starts an operation, looks at the recorded request, queues a
 * reply, delivers it and lets frames run where the operation is a coroutine. The dialogs go into a
 * list instead of opening. ServerRecordsTest builds on the same fixture and adds a small item
 * catalogue for the record setters. Several of the objects involved are global, so the tests put
 * back what they change when it would outlive them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CipherSettings.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Logger.h"
#include "core/Reflect.h"
#include "platform/Analytics.h"
#include "server/ServerAPIController.h"
#include "server/ServerErrorField.h"
#include "server/ServerManager.h"
#include "server/support/ServerManagerTestAccess.h"
#include "support/GameWorld.h"
#include "server/support/Replies.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Compares the name exactly, including case, and returns the first match; none means that the
// header was not sent.
std::optional<std::string> Header(const pf::HttpRequest& r, const std::string& name) {
  for (const auto& [k, v] : r.headers)
    if (k == name) return v;
  return std::nullopt;
}

class ServerProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    // Records the dialogs instead of opening popups, so tests check ids and flags without any
    // localized text.
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    ServerAPIController::SetBaseUrl("https://game.test");
  }
  void TearDown() override { ServerAPIController::serverUrl.clear(); }

  pf::Button& AddButton(const std::string& name, bool interactable = true) {
    auto& b = canvas->CreateChild(name).AddComponent<pf::Button>();
    b.SetInteractable(interactable);
    return b;
  }
  // Delivers the queued replies and lets the waiting routines see them.
  void Answer(const std::vector<pf::HttpResponse>& replies) {
    // Replies are used in the order they are queued. Awaited operations end inside Deliver
    // already, while coroutines need the frames that follow.
    for (const auto& r : replies) world.http().QueueResponse(r);
    world.http().Deliver();
    world.Frames(2);
  }

  // Must stay ahead of canvas and dm, which are initialised from it.
  tavix::test::GameWorld world{{.scene = "TitleScene"}};
  pf::GameObject* canvas = world.canvas;
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  std::vector<ServerDialog> dialogs;
};

// ---- request bytes ----

TEST_F(ServerProtocolTest, BodiesAreCompactOrderedUtf8) {
  // Compares whole bytes, because the order of the keys and the absence of blanks are part of what
  // is checked.
  DataManager::PlayerPlayClass play;
  play.Past_life = 3;
  DataManager::EventClassListData events;
  events.eventClasses.push_back(std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{10, 1}));
  // Keeps the order of insertion, so "zeta" has to come before "alpha"; a sorting JSON type would
  // swap them.
  ordered_json body;
  body["zeta"] = nullptr;
  body["alpha"] = 7;
  body["record"] = reflect::Write(play);
  body["events"] = reflect::Write(events);
  body["text"] = "동생 \"é\"\n";
  // The byte C3 opens a two-byte UTF-8 sequence that never ends. It must come out as the
  // replacement character EF BF BD rather than make the serialiser throw.
  body["broken"] = std::string("a\xC3");
  EXPECT_EQ(ServerManager::JsonText(body),
            "{\"zeta\":null,\"alpha\":7,"
            "\"record\":{\"Past_life\":3,\"Ending\":0,\"C_Point\":0,\"C_Work\":0,\"C_Learning\":0},"
            "\"events\":{\"eventClasses\":[{\"eventId\":10,\"eventCount\":1}]},"
            "\"text\":\"동생 \\\"é\\\"\\n\",\"broken\":\"a\xEF\xBF\xBD\"}");

  // Only both ends of the large record are pinned, which is enough to show that the fields are
  // written in declaration order.
  const auto stat = ServerManager::JsonText(reflect::Write(*dm->PlayerStat));
  EXPECT_TRUE(stat.starts_with(R"({"Health":0,"Strength":0,"Int":0,)")) << stat;
  EXPECT_TRUE(stat.ends_with(R"("Stress":0,"Malady":0,"TestType_1":0})")) << stat;
}

// Each builder gives a complete request without sending it, so url, content type, body and form
// can be compared directly.
TEST_F(ServerProtocolTest, RequestBuildersOfTheBuiltOperations) {
  struct Case {
    pf::HttpRequest request;
    std::string url;
    // None means that the header must be absent, which differs from an empty value.
    std::optional<std::string> contentType;
    std::string body;
    ServerManager::FormFields form;
  };
  const std::string form = "application/x-www-form-urlencoded";
  // The status request announces a form although it has no fields, while the version request sends
  // no content type. An empty gender is still sent as a field. The coupon is the one with a JSON
  // body, where the quotes in the code must be escaped; form values stay raw here, since encoding
  // them is the HTTP client's work.
  const Case cases[] = {
      {ServerManager::ServerStatusRequest(), "https://game.test/v1/server/GET_SERVER_STATUS", form, "", {}},
      {ServerManager::VersionDataRequest(), "https://game.test/v1/server/GET_VERSION_DATA", std::nullopt, "", {}},
      {ServerManager::EventCompleteRequest(),
       "https://game.test/v1/player/SAVE_PLAYER_EVENT_COMPLETE",
       std::nullopt,
       "",
       {}},
      {ServerManager::PlayerNameRequest("나 & you", "동생=1"),
       "https://game.test/v1/player/SAVE_PLAYER_NAME",
       form,
       "",
       {{"playerName", "나 & you"}, {"sisterName", "동생=1"}}},
      {ServerManager::PlayerGenderRequest(""),
       "https://game.test/v1/player/SAVE_PLAYER_GENDER",
       form,
       "",
       {{"gender", ""}}},
      {ServerManager::CouponRequest("AB-12 \"x\""),
       "https://game.test/v1/coupon/USE_COUPON",
       "application/json; charset=utf-8",
       R"({"couponNumber":"AB-12 \"x\""})",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.request.method, "POST");
    EXPECT_EQ(c.request.url, c.url);
    EXPECT_EQ(Header(c.request, "content-type"), c.contentType);
    EXPECT_EQ(c.request.body, c.body);
    EXPECT_EQ(c.request.form, c.form);
  }
}

// ---- what every request carries ----

TEST_F(ServerProtocolTest, EveryRequestCarriesTheTimeoutAndTheTokenWhenSet) {
  // The four requests cover no token, a token set, the log's own route and the token taken away
  // again.
  server->SetRequestTimeout(1.5);
  // Passing no callback is allowed; the request still goes out.
  ServerManagerTestAccess::Send(*server, ServerManager::VersionDataRequest(), nullptr);
  server->SetSessionToken("tok-1");
  // A request that already brings its own token header, in lower case, and its own time-out. Both
  // must give way to the manager's values.
  auto forged = ServerManager::VersionDataRequest();
  forged.headers.emplace_back("x-session-token", "forged");
  forged.timeoutSeconds = 600;
  ServerManagerTestAccess::Send(*server, forged, nullptr);
  Logger::ServerLogger("zone 7");  // the server log goes through the same client
  // An empty token means that no header is sent, not a header with an empty value.
  server->SetSessionToken("");
  ServerManagerTestAccess::Send(*server, ServerManager::VersionDataRequest(), nullptr);

  const auto& sent = world.http().requests;
  ASSERT_EQ(sent.size(), 4u);
  for (const auto& r : sent) EXPECT_EQ(r.timeoutSeconds, 1.5);
  EXPECT_EQ(Header(sent[0], "X-Session-Token"), std::nullopt);
  // Compares the full header list: the caller's token was removed although its name differs in
  // case, and no second header is left beside the manager's.
  EXPECT_EQ(sent[1].headers, (pf::HttpHeaders{{"X-Session-Token", "tok-1"}}));
  EXPECT_EQ(sent[2].url, "https://game.test/v1/server/LOG_SYSTEM");
  EXPECT_EQ(Header(sent[2], "X-Session-Token"), "tok-1");
  EXPECT_EQ(sent[2].body, R"({"logType":"ZENDRI_GAME_ERROR_LOG","logMessage":"zone 7"})");
  EXPECT_EQ(Header(sent[3], "X-Session-Token"), std::nullopt);
  // All four were still waiting, the log report included.
  EXPECT_EQ(world.http().Deliver(), 4);
  EXPECT_EQ(ServerManager::Instance()->RequestTimeout(), 1.5);
}

// A server client that goes takes its error reports with it, but not a later client's.
TEST_F(ServerProtocolTest, AServerClientUnhooksOnlyItsOwnErrorReports) {
  // Makes sure the first client is hooked up, or the comparisons below would prove nothing.
  ASSERT_NE(world.engine().errorReports(), nullptr);
  pf::GameObject& other = world.engine().scenes().CreateHiddenPersistent("second client");
  other.AddComponent<ServerManager>();  // its Awake takes the reports over
  pf::ErrorReports* second = world.engine().errorReports();
  // The older client goes first, at a time when the reports already belong to the second. Its
  // clean-up must leave that pointer alone.
  server->gameObject().Destroy();
  // The destruction takes effect in a frame, so one has to run before the pointer is looked at.
  world.Frames(1);
  EXPECT_EQ(world.engine().errorReports(), second);
  other.Destroy();
  world.Frames(1);
  EXPECT_EQ(world.engine().errorReports(), nullptr);
  // With no reporter left the log call must do nothing; a stale pointer here would reach a
  // destroyed client.
  Logger::ServerLogger("after both");
  EXPECT_TRUE(world.http().requests.empty());
}

TEST_F(ServerProtocolTest, WithoutAnHttpClientARequestFailsAsNoResponse) {
  // Removes the client itself, so the failure has to be made up by the manager and not by a reply.
  world.engine().services().http = nullptr;
  std::optional<ServerCommonRsp> got;
  ServerManagerTestAccess::Send(*server, ServerManager::VersionDataRequest(),
                                [&](ServerCommonRsp r) { got = std::move(r); });
  // Callers can count on the callback coming later, so they may finish setting up their own state
  // after Send. The answer arrives with the next frame.
  EXPECT_FALSE(got) << "never inside Send";
  world.Frames(1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->code, 500);
  EXPECT_EQ(got->message, "Server Connect Error");
}

// ---- button lock ----

TEST_F(ServerProtocolTest, LockTakesOnlyWhatItDisabledAndSkipsDestroyedButtons) {
  // Four buttons, one for each way the lock can meet them: free, already disabled, on an inactive
  // object, and destroyed while locked.
  auto& open = AddButton("Open");
  auto& preDisabled = AddButton("PopupOK", false);
  auto& hidden = AddButton("Hidden");
  hidden.gameObject().SetActive(false);
  auto& doomed = AddButton("Doomed");

  server->AllButtonInteractableControl(false);
  EXPECT_FALSE(open.interactable());
  EXPECT_FALSE(doomed.interactable());
  EXPECT_TRUE(hidden.interactable()) << "inactive objects are not searched";
  // Only Open and Doomed are recorded. PopupOK was off before, so unlocking must not turn it on.
  EXPECT_EQ(server->alreadyControlList.size(), 2u);

  // The second call finds nothing left to disable and adds no entries, so one unlock is enough
  // after two locks.
  server->AllButtonInteractableControl(false);  // locks do not nest
  EXPECT_EQ(server->alreadyControlList.size(), 2u);

  // The list still holds this button when it is destroyed, and the unlock has to step over the
  // entry instead of using it.
  doomed.gameObject().Destroy();
  world.Frames(1);
  server->AllButtonInteractableControl(true);
  EXPECT_TRUE(open.interactable());
  EXPECT_FALSE(preDisabled.interactable());
  EXPECT_TRUE(server->alreadyControlList.empty());
}

// ---- operations and their frames ----

TEST_F(ServerProtocolTest, FirstTalkReportLocksOnlyAndSetsTheFlagOnSuccess) {
  // The flag may be set only by a complete success: code 200 with data present. Each other case
  // fails at a different stage of the exchange.
  struct Case {
    const char* name;
    pf::HttpResponse reply;
    bool flag;
  };
  // An answer did arrive but with a failing HTTP status, unlike the last case, where there is no
  // response at all.
  pf::HttpResponse status404;
  status404.hasResponse = true;
  status404.status = 404;
  status404.statusText = "Not Found";
  const Case cases[] = {
      {"ok", Reply(R"({"code":200,"data":{}})"), true},
      {"no data", Reply(R"({"code":200})"), false},
      {"server code", Reply(R"({"code":500,"message":"x","data":{}})"), false},
      {"http 404", status404, false},
      {"no response", pf::HttpResponse{}, false},
  };
  auto& button = AddButton("Menu");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case sets the flag, so without this reset the later cases could not show that it
    // stays off.
    server->_isCompleteFirstTalk = false;
    server->StartCoroutine(server->setFirstTalkComplete());
    // Checked before any frame runs: starting the coroutine already sends the request and locks
    // the buttons.
    EXPECT_FALSE(button.interactable());
    EXPECT_FALSE(ExtensionMethods::_isAction) << "no busy flag";
    ASSERT_EQ(world.http().requests.back().url, "https://game.test/v1/player/SAVE_PLAYER_EVENT_COMPLETE");
    Answer({c.reply});
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(server->_isCompleteFirstTalk, c.flag);
  }
  // Failures of this report are silent for the player.
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(ServerProtocolTest, CouponTestsTheErrorTextAndAlwaysShowsADialog) {
  struct Case {
    const char* name;
    pf::HttpResponse reply;
    const char* message;
  };
  // Text 65319 is the success message and 65231 the failure. A blank error or one that is not a
  // text still counts as redeemed, whereas code 200 without data is a failure.
  const Case cases[] = {
      {"redeemed", Reply(R"({"code":200,"data":{}})"), "65319"},
      {"blank Error", Reply(R"({"code":200,"data":{"Error":" \t"}})"), "65319"},
      {"Error not a text", Reply(R"({"code":200,"data":{"Error":5}})"), "65319"},
      {"Error text", Reply(R"({"code":200,"data":{"Error":"USED_COUPON"}})"), "65231"},
      {"failure code", Reply(R"({"code":401,"message":"x","data":{}})"), "65231"},
      {"no data", Reply(R"({"code":200})"), "65231"},
      {"not JSON", Reply("<html>"), "65231"},
      {"no response", pf::HttpResponse{}, "65231"},
  };
  auto& button = AddButton("Coupon");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    // The task is kept in a local until its state has been checked.
    auto task = server->USE_COUPON("CODE-1");
    EXPECT_TRUE(ExtensionMethods::_isAction);
    EXPECT_FALSE(button.interactable());
    ASSERT_EQ(world.http().requests.back().body, R"({"couponNumber":"CODE-1"})");
    world.http().QueueResponse(c.reply);
    world.http().Deliver();
    // No frame has run since the request was sent, so the operation must finish within Deliver
    // itself.
    ASSERT_TRUE(task.IsDone());
    // A refused coupon is a normal end of the task, told by the dialog and not by an exception.
    EXPECT_FALSE(task.Failed());
    EXPECT_FALSE(ExtensionMethods::_isAction);
    EXPECT_TRUE(button.interactable());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].titleId, "65328");
    EXPECT_EQ(dialogs[0].messageId, c.message);
    EXPECT_EQ(dialogs[0].okId, "30114");
  }
}

// Runs four exchanges in a row, gender success and failure, then name success and failure. Each
// adds exactly one dialog, so the index below is the order of the calls.
TEST_F(ServerProtocolTest, NameAndGenderChangesShowTheirDialogs) {
  server->StartCoroutine(server->setGender("WOMAN"));
  EXPECT_EQ(world.http().requests.back().form, (ServerManager::FormFields{{"gender", "WOMAN"}}));
  Answer({Reply(R"({"code":200,"data":{}})")});
  server->StartCoroutine(server->setGender("x"));
  // Code 200 without data counts as a failed exchange here too.
  Answer({Reply(R"({"code":200})")});
  server->StartCoroutine(server->savePlayerName("A", "B"));
  Answer({Reply(R"({"code":200,"data":{}})")});
  server->StartCoroutine(server->savePlayerName("A", "B"));
  Answer({pf::HttpResponse{}});

  ASSERT_EQ(dialogs.size(), 4u);
  EXPECT_EQ(dialogs[0].messageId, "65316");
  EXPECT_TRUE(dialogs[0].okCentred);
  EXPECT_EQ(dialogs[1].messageId, "65317");
  EXPECT_FALSE(dialogs[1].okCentred);
  EXPECT_EQ(dialogs[2].titleId, "65328");
  EXPECT_EQ(dialogs[2].messageId, "65237");
  // Only the successful name change ends the game on OK; the failed one lets the player go on.
  EXPECT_TRUE(dialogs[2].quitOnOk);
  EXPECT_TRUE(dialogs[2].stretched);
  EXPECT_EQ(dialogs[3].titleId, "167");
  EXPECT_EQ(dialogs[3].messageId, "65314");
  EXPECT_FALSE(dialogs[3].quitOnOk);
}

// Two requests overlap. The coupon holds the busy flag and the lock, the first-talk report only
// the lock.
TEST_F(ServerProtocolTest, AbandonedRequestReleasesButtonsAndBusyFlag) {
  auto& button = AddButton("Menu");
  std::optional<pf::Task<>> coupon = server->USE_COUPON("C");
  server->StartCoroutine(server->setFirstTalkComplete());
  EXPECT_FALSE(button.interactable());
  // Destroying the routine runs its release even though it never saw a reply. That frees the
  // button while the coupon still waits, because the lock is one shared list and not a count of
  // its users.
  server->StopAllCoroutines();  // the routine's frame goes; the coupon task still waits
  EXPECT_TRUE(button.interactable());
  EXPECT_TRUE(ExtensionMethods::_isAction) << "the coupon request still runs";
  // No reply was queued, but the coupon's request still ends, and with it the busy flag is
  // released.
  world.http().Deliver();
  EXPECT_FALSE(ExtensionMethods::_isAction);
}

// Separates two kinds of error: a closed server shows a dialog and quits, a failed request only
// reports the error to the caller.
TEST_F(ServerProtocolTest, ServerStatusClosesTheGameOnlyOnTheTextFalse) {
  struct Case {
    const char* name;
    pf::HttpResponse reply;
    bool isError;
    bool maintenance;
  };
  // Only the text "FALSE" closes the game. The JSON value false is not a text and therefore counts
  // as open.
  const Case cases[] = {
      {"open", Reply(R"({"code":200,"data":{"SERVER_AVAILABLE_CHECK":"TRUE"}})"), false, false},
      {"boolean false is open", Reply(R"({"code":200,"data":{"SERVER_AVAILABLE_CHECK":false}})"), false, false},
      {"closed", Reply(R"({"code":200,"data":{"SERVER_AVAILABLE_CHECK":"FALSE"}})"), true, true},
      {"failed", pf::HttpResponse{}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    // The closed case leaves the busy flag on, so it must be cleared or the failed case after it
    // would see the old value.
    ExtensionMethods::_isAction = false;
    auto task = server->GET_SERVER_STATUS();
    world.Frames(1);  // its first step moves to the main thread
    ASSERT_EQ(world.http().requests.back().url, "https://game.test/v1/server/GET_SERVER_STATUS");
    world.http().QueueResponse(c.reply);
    world.http().Deliver();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result().first, c.isError);
    // During maintenance the flag stays set after the task is done; the other cases leave it off.
    EXPECT_EQ(ExtensionMethods::_isAction, c.maintenance);
    ASSERT_EQ(dialogs.size(), c.maintenance ? 1u : 0u);
    if (c.maintenance) {
      EXPECT_EQ(dialogs[0].messageId, "65337");
      EXPECT_TRUE(dialogs[0].quitOnOk);
    }
  }
}

// ---- error fields ----

TEST(ServerErrorFieldTest, BlankAndEmptyTests) {
  // Each value is put through both tests. They differ only for white space: " " passes the blank
  // test but fails the empty one, while "" passes both and "x" fails both.
  struct Case {
    json value;  // null: the key is missing
    bool blankTestFails;
    bool emptyTestFails;
  };
  const Case cases[] = {
      {json(), false, false},  {"", false, false},   {" ", false, true},
      {"\t\r\n", false, true}, {"x", true, true},    {" sold out ", true, true},
      {5, false, false},       {true, false, false}, {json::object(), false, false},
  };
  // The same table runs for all four keys, which shows that the tests depend on the key passed in
  // and on nothing else in the data.
  const std::string_view keys[] = {ServerErrorField::Error, ServerErrorField::result, ServerErrorField::error_result,
                                   ServerErrorField::result_error};
  for (auto key : keys) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(key) + " = " + c.value.dump());
      json data = json::object();
      if (!c.value.is_null()) data[std::string(key)] = c.value;
      data["other"] = "x";  // only the operation's own key counts
      EXPECT_EQ(ServerErrorField::NonBlank(data, key).has_value(), c.blankTestFails);
      EXPECT_EQ(ServerErrorField::NonEmpty(data, key).has_value(), c.emptyTestFails);
    }
  }
  // The text comes back as it was sent, with its blanks, since the trimming serves only the
  // decision.
  EXPECT_EQ(ServerErrorField::NonBlank(json::parse(R"({"result":" no "})"), "result"), " no ");
  // Data that is not an object gives no error instead of throwing.
  EXPECT_FALSE(ServerErrorField::NonBlank(json::array(), "Error"));
}

// ---- the common refresh and the record setters ----

class ServerRecordsTest : public ServerProtocolTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since it provides the manager and the hooks the records tests
    // use.
    ServerProtocolTest::SetUp();
    // Item 1 has just the basic record, item 2 a special one as well, so a test can tell the two
    // paths apart.
    AddCatalogueItem(1, false);
    AddCatalogueItem(2, true);
    // Levels 1 to 3 of item 2. Level 2, for example, has the resource "relic_L2" and an ability
    // percentage of 20.
    for (int level : {1, 2, 3}) {
      auto row = std::make_shared<ServerSpecialItemUpgrade>();
      row->Id = 2;
      row->itemLevel = level;
      row->Resource = "relic_L" + std::to_string(level);
      row->AbilityPercentNum = level * 10;
      row->scheduleName->push_back("Fight");
      dm->ServerSpecialItemUpgrades.push_back(row);
    }
  }
  void AddCatalogueItem(int id, bool special) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    item->serverBasicItem->Id = id;
    if (special) {
      item->serverSpecialItem = std::make_shared<ServerSpecialItem>();
      item->serverSpecialItem->Id = id;
      // A value other than the default, so the inventory test can tell a record built from an
      // upgrade row from one copied out of the catalogue.
      item->serverSpecialItem->Group = 4;
    }
    dm->serverBaseItemClasses.Add(id, item);
  }
};

TEST_F(ServerRecordsTest, CommonDataRefreshAppliesEveryKey) {
  int restarts = 0;
  // Counts how often the refresh asks for the timed buffs to start again.
  server->restartTimedBuffs = [&] { ++restarts; };
  dm->_isUsePointUpBuff20 = true;
  // One reply with all the keys the refresh reads in this test. The 3600 and the 90 switch buff
  // flags on in addition to being stored.
  server->CommonDataRefresh(json::parse(R"({"Gold":1500,"Point":20,"Cash":7,"USER_SLOT":3,
      "USER_POINT_UP":90,"USER_CASH_ANI":3600,"SCHEDULE_SUCCESS_BONUS_PERCENT":5,
      "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT":15,"Inventory":[{"Id":1,"itemCount":4}]})"));
  EXPECT_EQ(dm->Gold, 1500);
  EXPECT_EQ(dm->Point, 20);
  EXPECT_EQ(dm->Cash, 7);
  EXPECT_EQ(dm->Slot, 3);
  EXPECT_EQ(dm->Point_up, 90);
  EXPECT_EQ(dm->Cash_Ani, 3600);
  EXPECT_TRUE(dm->_isUseSpeedBuffx3);
  EXPECT_TRUE(dm->_isUsePointUpBuff30);
  EXPECT_TRUE(dm->_isUsePointUpBuff50);
  EXPECT_EQ(dm->SCHEDULE_SUCCESS_BONUS_PERCENT, 5);
  EXPECT_EQ(dm->SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT, 15);
  ASSERT_EQ(dm->PlayerInventoryItemClass.size(), 1u);
  EXPECT_EQ(dm->PlayerInventoryItemClass[0]->itemCount, 4);
  EXPECT_EQ(restarts, 1);

  // Missing keys store 0 and an empty inventory; a text is no number; flags are never cleared.
  server->CommonDataRefresh(json::parse(R"({"Gold":"1500","USER_CASH_ANI":0})"));
  // The text "1500" is not read as a number, and the old 1500 is not kept either, so the value
  // drops to 0.
  EXPECT_EQ(dm->Gold, 0);
  EXPECT_EQ(dm->Cash_Ani, 0);
  EXPECT_EQ(dm->SCHEDULE_SUCCESS_BONUS_PERCENT, 0);
  EXPECT_TRUE(dm->PlayerInventoryItemClass.empty());
  // Cash_Ani is 0 by now, yet the flag it switched on remains; something other than the refresh
  // has to turn it off.
  EXPECT_TRUE(dm->_isUseSpeedBuffx3);
  EXPECT_TRUE(dm->_isUsePointUpBuff30);
}

TEST_F(ServerRecordsTest, InventoryItemsTakeCatalogueRecordsAndUpgradeLevels) {
  // Puts local time nine hours ahead of universal time. The first item's 21:00 has no zone and
  // becomes 12:00, while the second item's 12:00 ends in Z and stays as it is.
  world.clock().offset = std::chrono::minutes(540);
  // Five elements go in and three come out: id 99 is not in the catalogue, and the last one
  // carries its id as a text.
  server->setPlayerInventoryData(json::parse(R"([
      {"Id":1,"itemCount":3,"name":"빵","limitDate":"2024-01-31T21:00:00"},
      {"Id":2,"itemCount":1,"UpgradeCount":2,"limitDate":"2024-01-31T12:00:00Z"},
      {"Id":2,"itemCount":1},
      {"Id":99,"itemCount":1},
      {"Id":"1"}])"),
                                 true);
  // Refers to the live list, so the later calls in this test show through it.
  const auto& inv = dm->PlayerInventoryItemClass;
  ASSERT_EQ(inv.size(), 3u) << "unknown ids and broken elements are left out";
  const auto catalogue1 = dm->serverBaseItemClasses.Find(1);
  const auto catalogue2 = dm->serverBaseItemClasses.Find(2);
  EXPECT_EQ(inv[0]->name, "빵");
  EXPECT_EQ(inv[0]->itemCount, 3);
  // The item must not share this record with the catalogue, or changing one would change the
  // other.
  EXPECT_NE(inv[0]->serverBasicItem, catalogue1->serverBasicItem) << "a copy";
  EXPECT_EQ(inv[0]->serverBasicItem->Id, 1);
  const auto noon = std::chrono::sys_days(std::chrono::year(2024) / 1 / 31) + std::chrono::hours(12);
  EXPECT_EQ(inv[0]->limitDate, noon) << "local time, stored universal";
  EXPECT_EQ(inv[1]->limitDate, noon);

  EXPECT_NE(inv[1]->serverSpecialItem, catalogue2->serverSpecialItem);
  // UpgradeCount 2 picks the matching upgrade row, whose percentage 20 becomes the ability and
  // whose resource and schedule names are taken over.
  EXPECT_EQ(inv[1]->serverSpecialItem->nowUpgradeLevel, 2);
  EXPECT_EQ(inv[1]->serverSpecialItem->Resource, "relic_L2");
  EXPECT_EQ(inv[1]->serverSpecialItem->Ability, 20);
  EXPECT_EQ(inv[1]->serverSpecialItem->scheduleName, std::vector<std::string>{"Fight"});
  // The catalogue's Group is 4, so a 0 proves that the record was built from the upgrade row and
  // not copied from the catalogue.
  EXPECT_EQ(inv[1]->serverSpecialItem->Group, 0) << "fields the row lacks keep their start value";
  EXPECT_EQ(catalogue2->serverSpecialItem->nowUpgradeLevel, 2) << "the catalogue shows the level";
  EXPECT_EQ(inv[2]->serverSpecialItem, catalogue2->serverSpecialItem) << "no level: shared";

  // The flag decides between replacing and adding: the three items stay and one more follows.
  server->setPlayerInventoryData(json::parse(R"([{"Id":1}])"), false);
  EXPECT_EQ(inv.size(), 4u) << "without clearing it appends";
  // A null list together with clearing empties the inventory, so a reply without the list leaves
  // no old items behind.
  server->setPlayerInventoryData(json(), true);
  EXPECT_TRUE(inv.empty());
}

TEST_F(ServerRecordsTest, ListSettersReplaceTheirListsAndCountThreeEndingsOnce) {
  CipherSettings cipher;
  cipher.salt = {1, 2, 3, 4, 5, 6, 7, 8};
  cipher.namePassphrase = "00112233445566778899aabbccddeeff";
  cipher.dataPassphrase = "ffeeddccbbaa99887766554433221100";
  // Crypto is given its settings and a store before the setters run. The store belongs to the
  // world, so it is taken away again at the end of the test.
  Crypto::Configure(cipher);
  Crypto::SetStore(&world.prefs());
  pf::RecordingAnalytics analytics;
  // Registers a local object globally; it must be unregistered before the test returns, or the
  // pointer would dangle.
  pf::Analytics::Set(&analytics);

  // An old entry is put in first, so that two entries after the call mean replaced and three would
  // mean appended.
  dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.push_back(
      std::make_shared<DataManager::PlayerEquipmentServerData>());
  server->setPlayerEquipmentInventoryData(json::parse(R"([{"Type":"WEAPON","itemId":3},{"Type":"ARMOR","itemId":4}])"));
  const auto& equipment = dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas;
  ASSERT_EQ(equipment.size(), 2u);
  EXPECT_EQ(equipment[1]->Type, "ARMOR");
  EXPECT_EQ(equipment[1]->itemId, 4);
  // Null data clears the list as well.
  server->setPlayerEquipmentInventoryData(json());
  EXPECT_TRUE(equipment.empty());

  server->setPlayerPurchaseData(json::parse(R"([{"ItemId":5,"ItemCount":2}])"));
  ASSERT_EQ(dm->playerPurchaseItem->PurchaseItem.size(), 1u);
  EXPECT_EQ(dm->playerPurchaseItem->PurchaseItem[0]->ItemCount, 2);

  server->SetPlayerGachaList(json::parse(R"([{"Id":8,"name":"상자","IconID":"i8"}])"));
  ASSERT_EQ(dm->getGachaClasses.size(), 1u);
  EXPECT_EQ(dm->getGachaClasses[0]->name, "상자");

  // Two of the three lack a count, which does not matter: the rule looks at the number of endings,
  // not at how often each was reached.
  const auto three = json::parse(R"([{"EndingName":"a","EndingCount":1},{"EndingName":"b"},{"EndingName":"c"}])");
  server->setPlayerEndingIllData(json::parse(R"([{"EndingName":"a","EndingCount":2}])"));
  EXPECT_TRUE(analytics.events.empty());
  // Exactly three: a first load of four counts nothing.
  server->setPlayerEndingIllData(json::parse(R"([{"EndingName":"a"},{"EndingName":"b"},{"EndingName":"c"},
                                                  {"EndingName":"d"}])"));
  EXPECT_TRUE(analytics.events.empty()) << "four endings are not three";
  // The earlier loads of one and four endings must not use up the single report. The first of
  // these two calls sends it, and the second, with the same data, must stay silent.
  server->setPlayerEndingIllData(three);
  server->setPlayerEndingIllData(three);
  // Three and not six, as each load replaces the list.
  EXPECT_EQ(dm->PlayerEnding->PlayerEndingDatas.size(), 3u);
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "REINFORCE_THREE_COMPLETE_CHECK");
  EXPECT_EQ(analytics.events[0].value, 100);

  pf::Analytics::Set(nullptr);
  Crypto::SetStore(nullptr);
}

}  // namespace
