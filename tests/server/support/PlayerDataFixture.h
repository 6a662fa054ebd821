/*
 * Runs the server client against a game state built in memory, with replies that the test releases
 * one by one. A request sent through StepHttpClient is kept for inspection and its completion is
 * held until Answer is called, so a test can look at the state between two steps of a longer
 * exchange. SetUp points the client's hooks and the global analytics at members of the fixture;
 * TearDown drains open requests before it takes the globals away. Envelope and Ok wrap test data
 * as a reply body, and FullPlayerData is the fullest data to wrap.
 */
#pragma once
// The world of the player-data tests: the game state with a small item catalogue and creature
// table, the server client answering through the recording HTTP client, its dialogs and the
// analytics events collected, and a reply that carries every key of the player data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Analytics.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "server/support/Replies.h"

namespace playerdata {

using nlohmann::json;

// Every key of the player-data reply, of an existing player.
inline json FullPlayerData() {
  // Parsed anew on each call, so a test may change or erase keys in its own copy. Some values sit
  // at edges: USER_AD_ANI of 5000000000 does not fit a 32-bit integer, the second inventory row
  // has neither limitDate nor _isEquip, and battle zone 99 matches no creature from SetUp, whose
  // zones are 1, 2 and 3. Item ids 30 and 20 are the two in SetUp's catalogue, so both places must
  // change together.
  return json::parse(R"({
    "PLAYER_BAN": false,
    "PLAYER_ENDINGILL": {"PlayerEndingDatas": [{"EndingName": "41", "EndingCount": 2}, {"EndingName": "52", "EndingCount": 1}]},
    "playerInventory": [{"Id": 30, "itemCount": 2, "limitDate": "2030-01-02T03:04:05Z", "_isEquip": true},
                        {"Id": 20, "itemCount": 1}],
    "PLAYER_EQUIPMENT_ITEM_DATA": {"PlayerEquipmentServerDatas": [{"Type": "WEAPON", "itemId": 30}]},
    "PLAYER_PURCHASEITEM_DATA": {"PlayerPurchaseDatas": [{"ItemId": 30, "ItemCount": 4}]},
    "PLAYER_LAST_SOCIAL_DATE": "2024-03-01",
    "PLAYER_LAST_TALK_DATE": "2024-03-02",
    "PLAYER_RECOMMEND_DATA": "P00000000000000000042",
    "SYSTEM_LANGUAGE_CODE": "us",
    "PLAYER_NAME": "Jun",
    "SISTER_NAME": "Mina",
    "PLAYER_GENDER": "WOMAN",
    "USER_AGE": 11, "USER_YEAR": 1226, "USER_MONTH": 4, "USER_DAY": 17,
    "USER_GOLD": 12345, "USER_POINT": 67, "USER_CASH": 89,
    "USER_AD_ANI": 5000000000, "USER_CASH_ANI": 3600, "USER_POINT_UP": 1800, "USER_MONTHLY_PACKAGE": 86400,
    "USER_SLOT": 3, "USER_CHACLOTH": 301, "PLAYER_IAP": true, "Today": 5,
    "PLAYER_STAT": {"Health": 80, "Stress": 12, "Malady": 3, "Warrior_E": 7, "TestType_1": 1},
    "PLAYER_DATA": {"Past_life": 1, "Ending": 2, "C_Point": 3, "C_Work": 4, "C_Learning": 5},
    "PLAYER_CLASS": {"Alchemy": 1, "Art_contest": 2},
    "PLAYER_NPC_NUM": {"Tianya": 3, "Sharman": 4},
    "PLAYER_TRAVELILL": {"Flower_garden_11": true, "Spa_17": true},
    "PLAYER_PURCHASE_DATA": [{"packageName": "starter", "purchaseCount": 1}, {"packageName": "monthly", "purchaseCount": 2}],
    "USER_WEEKLY_PACKAGE": false,
    "SCHEDULE_SUCCESS_BONUS_PERCENT": 5,
    "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT": 15,
    "BUY_REVERSE_PACKAGE": true,
    "BUY_MAINTAIN_PACKAGE": false,
    "PLAYER_MAIN_EVENT_DATA": {"eventClasses": [{"eventId": 7, "eventCount": 2}]},
    "PLAYER_BATTLE_DATA": {"battleMapClasses": [
      {"zoneId": "2", "killCount": 9, "_isShowHiddenBox": true, "battleEventClasses": [{"eventId": 3, "eventCount": 1}]},
      {"zoneId": "99", "killCount": 1}]},
    "PLAYER_FREEBOX_TIME": "2024-03-01T10:00:00Z",
    "ADS_POSSIBLE_TIME": "2024-03-01T12:30:00",
    "GAME_CONFIG": {
      "SUPPORT_EMAIL": "help@example.invalid",
      "GAME_SCHEDULE_DROP": [{"itemId": 30, "itemDropPercent": 10, "itemCount": 1}],
      "SCHEDULE_NORMAL_SPEED": 3.0, "SCHEDULE_X2_SPEED": 1.5, "SCHEDULE_X3_SPEED": 1.0,
      "ADMOB_SHOWING_PERCENT": 25,
      "ADD_MAIN_GOLD_WORK_BONUS_PERCENT": 10, "SUBTRACT_MAIN_GOLD_LEARNING_BONUS_PERCENT": 20,
      "ADD_ADVENTURE_GOLD_BONUS_PERCENT": 30,
      "ADVENTURE_SCREEN": [{"Width": 1080, "Zoom": 1.25}, {"Width": 720, "Zoom": 0.75}]},
    "BANNER_DATA": [{"LANGUAGE": ["us"], "PLATFORM": ["editor"], "TYPE": "shop", "SHOWING_PERCENT": 100,
                     "CALLBACK_URL": "https://banners.test/cb", "IMAGE_URL": "https://banners.test/b.png"}],
    "IAP_CONFIG_DATA": [{"PACKAGE_NAME": "starter", "Gold": 1000, "Point": 10, "Ruby": 5, "BONUS_PERCENT": 20,
                         "POSSIBLE_BUY_COUNT": -1, "Items": [{"Id": 30, "Count": 2}, {"Id": 20, "Count": 1}]}],
    "NOTICE_DATA": [{"EVENT_TITLE": "News", "EVENT_HEIGHT": 400, "EVENT_IMAGE_URL": "https://notices.test/n.png",
                     "EVENT_CALLBACK_URL": "https://notices.test/n"}],
    "PLAY_SOCIAL": true,
    "PLAY_TALK": false,
    "USER_EVENT_TALK_COMPLETE": true
  })");
}

// The HTTP status stays 200 whatever code the envelope carries; a test of a failed transfer builds
// its response with Reply or by hand.
inline pf::HttpResponse Envelope(const json& envelope) { return Reply(envelope.dump()); }

inline pf::HttpResponse Ok(const json& data) { return Envelope({{"code", 200}, {"message", "OK"}, {"data", data}}); }

// Answers one request at a time, in the order they were sent; a request sent from inside a
// completion waits for its own answer.
class StepHttpClient : public pf::HttpClient {
 public:
  // Never runs the completion itself, so the caller always gets control back before its answer
  // arrives.
  void Send(pf::HttpRequest request, Completion done) override {
    // This list is a history and does not shrink when a request is answered, unlike pending_.
    requests.push_back(std::move(request));
    pending_.push_back(std::move(done));
  }
  // False when no request waits.
  bool Answer(pf::HttpResponse response) {
    if (pending_.empty()) return false;
    // The completion is moved out and removed from the queue before it runs, because it may call
    // Send again. That push_back can reallocate the vector, and the new request must queue behind
    // those already waiting.
    Completion done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    done(std::move(response));
    return true;
  }
  std::size_t Waiting() const { return pending_.size(); }
  std::vector<pf::HttpRequest> requests;

 private:
  // Oldest first: Send appends at the back and Answer takes from the front.
  std::vector<Completion> pending_;
};

class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be in place before the client sends anything, since the tests answer through this
    // object.
    world.engine().services().http = &http;
    pf::Analytics::Set(&analytics);
    server = ServerManager::Instance();
    // The hooks record instead of showing or restarting anything; both capture the fixture, so
    // they write to dialogs and buffRestarts of the running test.
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    server->restartTimedBuffs = [this] { ++buffRestarts; };
    ServerAPIController::SetBaseUrl("https://game.test");
    // The game state outlives the scene loads, as the title scene's does.
    world.scenes().DontDestroyOnLoad(dm->gameObject());
    dm->LocalizingDictionary = {{"65314", "Could not reach the server."}, {"Sister", "sister"}, {"Brother", "brother"}};

    // Builds a catalogue record whose basic part carries the same id. The special part is set just
    // for special items, here id 20 and not id 30.
    auto item = [](int id, bool special) {
      auto record = std::make_shared<ServerBaseItemClass>();
      record->Id = id;
      record->serverBasicItem = std::make_shared<ServerBasicItem>();
      record->serverBasicItem->Id = id;
      if (special) {
        record->serverSpecialItem = std::make_shared<ServerSpecialItem>();
        record->serverSpecialItem->Id = id;
      }
      return record;
    };
    dm->serverBaseItemClasses.Add(30, item(30, false));
    dm->serverBaseItemClasses.Add(20, item(20, true));
    // Zone 2 appears twice, so four creatures cover three distinct zones and code that walks the
    // table meets a repeated zone name.
    for (const char* zone : {"1", "2", "3", "2"}) {
      auto creature = std::make_shared<DataManager::CreatureClass>();
      creature->zoneName = zone;
      dm->monsterIndun.push_back(creature);
    }
  }
  void TearDown() override {
    // Requests still open end without an answer, so no waiting step is left behind.
    for (int i = 0; i < 100 && http.Answer({}); ++i) {
    }
    // The base address is static and would otherwise carry over into the next test; it is cleared
    // after the draining loop, whose completions may still send. The loop's limit of 100 ends it
    // even if each completion sends a new request.
    ServerAPIController::serverUrl.clear();
    pf::Analytics::Set(nullptr);
  }

  // Answers the oldest request that waits.
  void Answer(const pf::HttpResponse& response) { ASSERT_TRUE(http.Answer(response)) << "no request waits"; }
  // Not a plain read: each call advances the world by one frame before it looks at the scene.
  std::string ActiveScene() {
    world.Frames(1);
    return world.scenes().GetActiveScene().name();
  }
  // Needs at least one sent request. The reference points into the vector, so a later Send may
  // invalidate it.
  const pf::HttpRequest& LastRequest() { return http.requests.back(); }
  // Cuts off as many characters as the base address from SetUp has, without comparing them, so
  // both literals must stay equal. A URL shorter than that makes substr throw.
  std::string LastPath() {
    const std::string& url = LastRequest().url;
    return url.substr(std::string("https://game.test").size());
  }

  StepHttpClient http;  // outlives the world that sends through it
  tavix::test::GameWorld world{{.scene = "TitleScene"}};
  // Copied from world, so it must be declared after it.
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  pf::RecordingAnalytics analytics;
  std::vector<ServerDialog> dialogs;
  int buffRestarts = 0;
};

}  // namespace playerdata
