// The player-data reply applied to the game state: every key of a full reply with its records,
// the keys of every player and those of an existing one, and the edge cases of the reply (the
// weekly package by presence, the advertisement chance, missing lists and records, the zones of
// the creature table, the dates, the banners).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/Crypto.h"
#include "server/ServerDate.h"
#include "server/support/PlayerDataFixture.h"

namespace {

using nlohmann::json;
using playerdata::FullPlayerData;

// Calls the two apply steps directly on a reply built in memory, so no login or load request is
// involved. The derived banner fixture builds on the same set-up.
class PlayerRecords : public playerdata::PlayerDataTest {
 protected:
  // Both steps take the same reply, the part for every player first and then the part for an
  // existing one.
  void Apply(const json& data) {
    server->ApplyAllPlayersData(data);
    server->ApplyExistingPlayerData(data);
  }
  // Works on a fresh copy, so removing a key does not affect later replies.
  json Without(const char* key) {
    json data = FullPlayerData();
    data.erase(key);
    return data;
  }
  // The expected times are built as UTC. Seconds are not covered, and a caller that needs them
  // adds them.
  static ServerDate::TimePoint Utc(int y, int mo, int d, int h, int mi) {
    using namespace std::chrono;
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi};
  }
};

TEST_F(PlayerRecords, AFullReplyFillsEveryField) {
  world.clock().offset = std::chrono::minutes(540);  // a zone-less date is the device's local time
  Apply(FullPlayerData());

  // Sizes are asserted before elements are read, here and below, so a short list ends the test
  // instead of being read past its end.
  ASSERT_EQ(dm->PlayerEnding->PlayerEndingDatas.size(), 2u);
  EXPECT_EQ(dm->PlayerEnding->PlayerEndingDatas[1]->EndingName, "52");
  EXPECT_EQ(dm->PlayerEnding->PlayerEndingDatas[0]->EndingCount, 2);
  ASSERT_EQ(dm->PlayerInventoryItemClass.size(), 2u);
  EXPECT_EQ(dm->PlayerInventoryItemClass[0]->Id, 30);
  EXPECT_EQ(dm->PlayerInventoryItemClass[0]->itemCount, 2);
  EXPECT_EQ(dm->PlayerInventoryItemClass[0]->limitDate, Utc(2030, 1, 2, 3, 4) + std::chrono::seconds(5));
  ASSERT_EQ(dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.size(), 1u);
  EXPECT_EQ(dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas[0]->Type, "WEAPON");
  EXPECT_EQ(dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas[0]->itemId, 30);
  ASSERT_EQ(dm->playerPurchaseItem->PurchaseItem.size(), 1u);
  EXPECT_EQ(dm->playerPurchaseItem->PurchaseItem[0]->ItemCount, 4);
  EXPECT_EQ(dm->Last_PlaySocialDate, "2024-03-01");
  EXPECT_EQ(dm->Last_PlayTalkDate, "2024-03-02");
  // A static member, so its value is not tied to one DataManager and can outlast it.
  EXPECT_EQ(DataManager::RecommendUserId, "P00000000000000000042");
  EXPECT_EQ(dm->environmentPlayerLanguage, "us");

  EXPECT_EQ(dm->PlayerName, "Jun");
  EXPECT_EQ(dm->SisterName, "Mina");
  EXPECT_EQ(dm->PlayerGender, "WOMAN");
  EXPECT_EQ((std::vector<int>{dm->Age, dm->Year, dm->Month, dm->Day}), (std::vector<int>{11, 1226, 4, 17}));
  EXPECT_EQ((std::vector<int>{dm->Gold, dm->Point, dm->Cash}), (std::vector<int>{12345, 67, 89}));
  // Larger than a 32-bit integer can hold (2147483647), so this shows that the value is read at
  // full width.
  EXPECT_EQ(dm->AD_Ani, 5000000000LL);
  EXPECT_EQ(dm->Cash_Ani, 3600);
  EXPECT_EQ(dm->Point_up, 1800);
  EXPECT_EQ(dm->Monthly_Package, 86400);
  EXPECT_EQ(dm->Slot, 3);
  EXPECT_EQ(dm->ClothId, 301);
  EXPECT_TRUE(dm->IAPCheck);
  EXPECT_EQ(dm->today, 5);

  EXPECT_EQ(dm->PlayerStat->Health, 80);
  EXPECT_EQ(dm->PlayerStat->Stress, 12);
  EXPECT_EQ(dm->PlayerStat->Warrior_E, 7);
  EXPECT_EQ(dm->PlayerStat->TestType_1, 1);
  EXPECT_EQ(dm->PlayerStat->Strength, 0);
  EXPECT_EQ(dm->PlayerPlay->C_Learning, 5);
  EXPECT_EQ(dm->PlayerPlay->Past_life, 1);
  EXPECT_EQ(dm->PlayerClass->Alchemy, 1);
  EXPECT_EQ(dm->PlayerClass->Art_contest, 2);
  EXPECT_EQ(dm->PlayerSocial->Sharman, 4);
  EXPECT_TRUE(dm->PlayerTravel->Spa_17);
  EXPECT_FALSE(dm->PlayerTravel->Beach_17);
  ASSERT_EQ(dm->_PlayerPurchaseIapData.size(), 2u);
  EXPECT_EQ(dm->_PlayerPurchaseIapData[1]->packageName, "monthly");
  EXPECT_EQ(dm->_PlayerPurchaseIapData[1]->purchaseCount, 2);
  EXPECT_TRUE(dm->BuyWeekly) << "present, whatever its value";
  EXPECT_EQ(dm->SCHEDULE_SUCCESS_BONUS_PERCENT, 5);
  EXPECT_EQ(dm->SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT, 15);
  EXPECT_TRUE(dm->PlayerBuyReversePackage);
  EXPECT_FALSE(dm->PlayerBuyMaintainPackage);
  ASSERT_EQ(dm->eventData->eventClasses.size(), 1u);
  EXPECT_EQ(dm->eventData->eventClasses[0]->eventCount, 2);

  // The reply's zones as sent, then the table's zones it lacks, in table order.
  const auto& zones = dm->battleMapData->battleMapClasses;
  // The reply holds zones "2" and "99" and the creature table "1", "2" and "3". Zone "2" is not
  // added twice, "99" is kept although the table does not know it, and "1" and "3" follow at the
  // end.
  std::vector<std::string> ids;
  for (const auto& zone : zones) ids.push_back(zone->zoneId);
  ASSERT_EQ(ids, (std::vector<std::string>{"2", "99", "1", "3"}));
  EXPECT_EQ(zones[0]->killCount, 9);
  EXPECT_TRUE(zones[0]->_isShowHiddenBox);
  ASSERT_EQ(zones[0]->battleEventClasses.size(), 1u);
  // Index 2 is zone "1", which came from the table and so starts with no kills, no box shown and
  // no events.
  EXPECT_EQ(zones[2]->killCount, 0);
  EXPECT_FALSE(zones[2]->_isShowHiddenBox);
  EXPECT_TRUE(zones[2]->battleEventClasses.empty());

  EXPECT_EQ(dm->NEXT_FREEBOX_TIME, Utc(2024, 3, 1, 10, 0));
  EXPECT_EQ(dm->NEXT_ADS_FREE_RUBY_TIME, Utc(2024, 3, 1, 3, 30)) << "12:30 at UTC+9";

  EXPECT_EQ(dm->supportEmailUrl, "help@example.invalid");
  ASSERT_EQ(dm->_scheduleDropItemClasses.size(), 1u);
  EXPECT_EQ(dm->_scheduleDropItemClasses[0]->itemDropPercent, 10);
  EXPECT_FLOAT_EQ(dm->normalSpeedTime, 3.0f);
  EXPECT_FLOAT_EQ(dm->boostX2SpeedTime, 1.5f);
  EXPECT_FLOAT_EQ(dm->boostX3SpeedTime, 1.0f);
  EXPECT_EQ(dm->adMobShowingPercent, 25);
  EXPECT_EQ(dm->AddMainGoldBonusWorkPercent, 10);
  EXPECT_EQ(dm->SubtractMainGoldBonusLearningPercent, 20);
  EXPECT_EQ(dm->AddAdventureGoldBonusPercent, 30);
  // The map is compared exactly, which works because 0.75 and 1.25 have exact float values.
  EXPECT_EQ(dm->_adventureScreenResolution, (std::map<int, float>{{720, 0.75f}, {1080, 1.25f}}));

  ASSERT_EQ(http.requests.size(), 1u) << "the one banner is downloaded";
  EXPECT_EQ(http.requests[0].url, "https://banners.test/b.png");

  ASSERT_EQ(dm->IapConfigList.size(), 1u);
  const auto& offer = *dm->IapConfigList[0];
  EXPECT_EQ(offer.PACKAGE_NAME, "starter");
  EXPECT_EQ((std::vector<int>{offer.Gold, offer.Point, offer.Ruby, offer.BONUS_PERCENT, offer.POSSIBLE_BUY_COUNT}),
            (std::vector<int>{1000, 10, 5, 20, -1}));
  ASSERT_EQ(offer.ItemData.size(), 2u);
  EXPECT_EQ(offer.ItemData[1].Id, 20);
  EXPECT_EQ(offer.ItemData[0].Count, 2);
  ASSERT_EQ(dm->NoticeEventClasses.size(), 1u);
  EXPECT_EQ(dm->NoticeEventClasses[0]->EVENT_HEIGHT, 400);
  EXPECT_EQ(dm->NoticeEventClasses[0]->EVENT_CALLBACK_URL, "https://notices.test/n");
  EXPECT_TRUE(dm->Play_Social);
  EXPECT_FALSE(dm->Play_Talk);
  EXPECT_TRUE(server->_isCompleteFirstTalk);
}

// The key is absent first and null second. The first step leaves the flag false, so the true at
// the end can come only from the null.
TEST_F(PlayerRecords, TheWeeklyPackageIsBoughtWhenTheKeyIsThere) {
  Apply(Without("USER_WEEKLY_PACKAGE"));
  EXPECT_FALSE(dm->BuyWeekly);
  json data = FullPlayerData();
  data["USER_WEEKLY_PACKAGE"] = nullptr;
  Apply(data);
  EXPECT_TRUE(dm->BuyWeekly);
}

TEST_F(PlayerRecords, TheAdvertisementChanceIsAHundredUnlessAnIntegerIsSent) {
  struct Case {
    // The value is put into the configuration as it is, so its JSON type matters: 50 is an
    // integer, while 50.0 and "50" are not and fall back to 100. An explicit 0 is an integer and
    // stays 0.
    json value;  // null: no key
    int percent;
  };
  for (const Case& c : {Case{nullptr, 100}, Case{0, 0}, Case{50, 50}, Case{50.0, 100}, Case{"50", 100}}) {
    json data = FullPlayerData();
    if (c.value.is_null()) data["GAME_CONFIG"].erase("ADMOB_SHOWING_PERCENT");
    else data["GAME_CONFIG"]["ADMOB_SHOWING_PERCENT"] = c.value;
    // Several cases expect the same 100, so the field is spoiled first. Otherwise a value left
    // over from the case before could pass.
    dm->adMobShowingPercent = -1;
    Apply(data);
    EXPECT_EQ(dm->adMobShowingPercent, c.percent) << c.value;
  }
}

// An absent configuration still runs through the same defaults: the speeds become 0, the lists are
// emptied and the advertisement chance becomes 100.
TEST_F(PlayerRecords, AMissingConfigurationReadsAsAnEmptyOne) {
  Apply(Without("GAME_CONFIG"));
  EXPECT_EQ(dm->normalSpeedTime, 0);
  EXPECT_EQ(dm->boostX3SpeedTime, 0);
  EXPECT_EQ(dm->adMobShowingPercent, 100);
  EXPECT_EQ(dm->supportEmailUrl, "");
  EXPECT_TRUE(dm->_scheduleDropItemClasses.empty());
  EXPECT_TRUE(dm->_adventureScreenResolution.empty());
  // Whole numbers are no speeds: the server must send reals.
  json data = FullPlayerData();
  // The number 3 has the wrong JSON type for a speed, although 3.0 would be accepted.
  data["GAME_CONFIG"]["SCHEDULE_NORMAL_SPEED"] = 3;
  Apply(data);
  EXPECT_EQ(dm->normalSpeedTime, 0);
}

TEST_F(PlayerRecords, MissingListsAndRecordsLeaveNothingOfTheStateBefore) {
  // The state is filled first, because on an empty one a list that was not cleared would go
  // unnoticed.
  Apply(FullPlayerData());
  ASSERT_FALSE(dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.empty());
  // Keeps hold of the event record that is in use before the second reply, so that it can be
  // examined afterwards.
  auto events = dm->eventData;
  json data = FullPlayerData();
  for (const char* key : {"PLAYER_EQUIPMENT_ITEM_DATA", "PLAYER_PURCHASEITEM_DATA", "playerInventory",
                          "PLAYER_PURCHASE_DATA", "PLAYER_CLASS", "PLAYER_MAIN_EVENT_DATA", "PLAYER_BATTLE_DATA",
                          "IAP_CONFIG_DATA", "NOTICE_DATA", "PLAYER_LAST_SOCIAL_DATE", "SYSTEM_LANGUAGE_CODE"})
    data.erase(key);
  // The endings take the other route: the record is present but has no list in it, which must
  // empty the endings just as well.
  data["PLAYER_ENDINGILL"] = json::object();
  Apply(data);

  EXPECT_TRUE(dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.empty());
  EXPECT_TRUE(dm->playerPurchaseItem->PurchaseItem.empty());
  EXPECT_TRUE(dm->PlayerInventoryItemClass.empty());
  EXPECT_TRUE(dm->PlayerEnding->PlayerEndingDatas.empty());
  EXPECT_TRUE(dm->_PlayerPurchaseIapData.empty());
  EXPECT_EQ(dm->PlayerClass->Alchemy, 0) << "no class record: every counter starts at zero";
  EXPECT_TRUE(dm->eventData->eventClasses.empty());
  // Code that still holds the old record must not go on seeing its events, so replacing the
  // pointer alone would not be enough.
  EXPECT_TRUE(events->eventClasses.empty()) << "the record in use is emptied too";
  std::vector<std::string> ids;
  for (const auto& zone : dm->battleMapData->battleMapClasses) {
    ids.push_back(zone->zoneId);
    EXPECT_EQ(zone->killCount, 0);
  }
  // Zone "99" came only with the first reply and has to be gone, and zone "2" has lost its 9
  // kills.
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"})) << "only the table's zones, each once";
  EXPECT_TRUE(dm->IapConfigList.empty());
  EXPECT_TRUE(dm->NoticeEventClasses.empty());
  EXPECT_EQ(dm->Last_PlaySocialDate, "");
  EXPECT_EQ(dm->environmentPlayerLanguage, "");
}

TEST_F(PlayerRecords, BlankTextsAndDatesKeepWhatTheRulesSay) {
  // A known earlier time, so that keeping it can be told apart from clearing it.
  dm->NEXT_FREEBOX_TIME = Utc(2020, 1, 1, 0, 0);
  json data = FullPlayerData();
  data["PLAYER_FREEBOX_TIME"] = " ";
  data["ADS_POSSIBLE_TIME"] = "not a date";
  // A no-break space counts as blank, just like an ordinary one.
  data["PLAYER_LAST_TALK_DATE"] = "\u00a0";
  data["PLAYER_RECOMMEND_DATA"] = 42;
  Apply(data);
  EXPECT_EQ(dm->NEXT_FREEBOX_TIME, Utc(2020, 1, 1, 0, 0)) << "a blank time is no change";
  // Blank and unreadable differ: a blank time keeps the old value, while a text that is no date
  // clears it.
  EXPECT_FALSE(dm->NEXT_ADS_FREE_RUBY_TIME.has_value());
  EXPECT_EQ(dm->Last_PlayTalkDate, "");
  // The number 42 is not turned into the text "42".
  EXPECT_EQ(DataManager::RecommendUserId, "");
}

// One bad field spoils the whole record. Stress is valid in the reply and would be 12, yet it
// becomes 0 along with Health, and the 55 from before does not survive either.
TEST_F(PlayerRecords, ARecordOfTheWrongShapeIsReadAsANewOne) {
  dm->PlayerStat->Health = 55;
  json data = FullPlayerData();
  data["PLAYER_STAT"]["Health"] = "80";
  Apply(data);
  EXPECT_EQ(dm->PlayerStat->Health, 0);
  EXPECT_EQ(dm->PlayerStat->Stress, 0);
}

// The two entries share the width 720, so the zoom stays at 0.5 and the later 2.0 is ignored.
TEST_F(PlayerRecords, TheFirstScreenEntryOfAWidthIsKept) {
  json data = FullPlayerData();
  data["GAME_CONFIG"]["ADVENTURE_SCREEN"] = json::parse(R"([{"Width":720,"Zoom":0.5},{"Width":720,"Zoom":2.0}])");
  Apply(data);
  EXPECT_EQ(dm->_adventureScreenResolution, (std::map<int, float>{{720, 0.5f}}));
}

// ---- banners ----

class Banners : public PlayerRecords {
 protected:
  // The base set-up has to run first, since it prepares the game state that the language is
  // written to. Banners are filtered by that language.
  void SetUp() override {
    PlayerRecords::SetUp();
    dm->environmentPlayerLanguage = "us";
  }
  // The head of a PNG file: what the size is read from.
  static std::string Png(unsigned width, unsigned height) {
    // The length is given because the bytes contain zeros, and without it the string would end at
    // the first one.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Each size is written as four bytes with the highest first: 640 becomes 0, 0, 2, 128.
    for (unsigned v : {width, height})
      for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xff));
    return b + std::string("\x08\x06\0\0\0", 5);
  }
  // The defaults describe a banner that passes every filter, so a test states only what it wants
  // to differ.
  static json Banner(const char* image, json platforms = {"editor"}, json languages = {"us"}, int percent = 100) {
    return {{"LANGUAGE", languages},      {"PLATFORM", platforms}, {"TYPE", "shop"},
            {"SHOWING_PERCENT", percent}, {"CALLBACK_URL", "cb"},  {"IMAGE_URL", image}};
  }
  std::vector<std::string> Requested() {
    std::vector<std::string> urls;
    for (const auto& request : http.requests) urls.push_back(request.url);
    return urls;
  }
  // A successful reply needs both the flag and the status. A default HttpResponse, which the tests
  // also use, stands for a failed download.
  static pf::HttpResponse Picture(std::string bytes) {
    pf::HttpResponse response;
    response.hasResponse = true;
    response.status = 200;
    response.body = std::move(bytes);
    return response;
  }
};

// A banner that does not pass ends the walk and is not merely skipped. In the second case "c"
// would pass every filter, but it comes after "b" and so only "a" is requested.
TEST_F(Banners, TheWalkEndsAtTheFirstBannerThatIsNotShown) {
  struct Case {
    const char* name;
    json banners;
    std::vector<std::string> downloaded;
  };
  const Case cases[] = {
      {"another platform first", {Banner("a", {"aos"}), Banner("b")}, {}},
      {"another language second", {Banner("a"), Banner("b", {"editor"}, {"kr"}), Banner("c")}, {"a"}},
      {"a blank picture address", {Banner("a"), Banner(" "), Banner("c")}, {"a"}},
      {"every banner shown", {Banner("a", {"ios", "editor"}), Banner("b", {"editor"}, {"jp", "us"})}, {"a", "b"}},
  };
  for (const auto& c : cases) {
    http.requests.clear();
    server->setBannerData(c.banners);
    EXPECT_EQ(Requested(), c.downloaded) << c.name;
    // Answers every open download, so that none is left over to disturb the next case.
    while (http.Answer(Picture(Png(4, 4)))) {
    }
  }
}

TEST_F(Banners, AreListedInTheOrderTheirPicturesArriveAndAFailedOneIsLeftOut) {
  // Set so that the loop below has something to find: picture addresses may belong to other hosts,
  // so the session token must not travel with these requests.
  server->SetSessionToken("secret-session");
  server->setBannerData(json::array({Banner("first"), Banner("second"), Banner("third"), Banner("fourth")}));
  ASSERT_EQ(http.requests.size(), 4u);
  for (const auto& request : http.requests) {
    EXPECT_EQ(request.method, "GET");
    for (const auto& [name, value] : request.headers) EXPECT_NE(value, "secret-session") << name;
  }
  world.Frames(1);
  EXPECT_TRUE(dm->_InventoryBannerClasses.empty()) << "a banner is listed once its picture is there";
  // Answered in the order sent: "first" fails, "second" and "third" arrive, "fourth" is no picture.
  http.Answer(pf::HttpResponse{});
  http.Answer(Picture(Png(640, 200)));
  http.Answer(Picture(Png(320, 100)));
  // The request itself succeeds, but the body is no picture, so this banner is left out like the
  // failed one. Two of the four remain.
  http.Answer(Picture("<html>moved</html>"));
  world.Frames(2);
  ASSERT_EQ(dm->_InventoryBannerClasses.size(), 2u);
  EXPECT_EQ(dm->_InventoryBannerClasses[0]->IMAGE_URL, "second");
  // The field does not have the sprite type itself and the cast is not checked, so this relies on
  // a sprite having been stored there.
  auto sprite = std::static_pointer_cast<pf::Sprite>(dm->_InventoryBannerClasses[0]->IMAGE_URL_TEXTURE);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "second");
  // The size is the one given to the second answer, which shows that each picture stayed with its
  // own banner.
  EXPECT_EQ(sprite->width, 640);
  EXPECT_EQ(sprite->height, 200);
  EXPECT_EQ(dm->_InventoryBannerClasses[1]->IMAGE_URL, "third");
}

// A banner is shown when a draw from 0 to 100, both included, is not above its percentage. At 37
// that is 38 of the 101 possible draws, at 100 it is all of them, and even at 0 a draw of 0 still
// shows it.
TEST_F(Banners, AShowingChanceIsADrawFromZeroToAHundred) {
  for (int percent : {0, 37, 100}) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      // The engine and the test's own generator get the same seed and so produce the same draws.
      // This holds only as long as the walk takes exactly one draw for each banner it reaches and
      // nothing else draws in between; an extra draw would shift the expected counts.
      world.engine().random().Seed(seed);
      pf::Random draws(seed);
      std::size_t expected = 0;
      while (expected < 5 && draws.RangeInclusive(0, 100) <= percent) ++expected;
      http.requests.clear();
      json banners = json::array();
      // Five equal banners that pass the other filters, so the draws alone decide how far the walk
      // gets.
      for (int i = 0; i < 5; ++i) banners.push_back(Banner("b", {"editor"}, {"us"}, percent));
      server->setBannerData(banners);
      EXPECT_EQ(http.requests.size(), expected) << "percent " << percent << " seed " << seed;
      if (percent == 100) {
        EXPECT_EQ(expected, 5u);
      }
      // Fails the open downloads, so each round starts with none waiting.
      while (http.Answer(pf::HttpResponse{})) {
      }
    }
  }
}

}  // namespace
