// The home scene's start: its fixed order, the sister's model for her age and costume, the
// worn equipment applied exactly once per start, the mood, the buff icons, the day's popups,
// the festival marker and the server client's view of the scene.
#include <gtest/gtest.h>

#include "support/Replies.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SpriteManager.h"
#include "home/BackgroundSensorScript.h"
#include "home/GameManger.h"
#include "home/HomeResources.h"
#include "home/MainManager.h"
#include "home/support/HomeSceneWorld.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"

namespace {

using tavix::test::HomeSceneWorld;

// Drives the real home scene inside a headless world, with a recording controller standing by and
// a test server address set, so that a test can prepare player data, enter the scene and then look
// at sprites, popups, animations and the requests sent. `home` has to be declared before `dm`,
// because `dm` is initialised from it. The player data outlives a single scene entry, which is why
// tests that enter several times in a loop put back the fields they depend on.
struct HomeSceneStart : ::testing::Test {
  HomeSceneWorld home;
  DataManager* dm = home.dm;
  std::vector<std::string> calls;

  // The home controller, noting each start of its buff count-downs and whether the program's
  // first home start is still running.
  struct NotingMain : MainManager {
    // Null until SetUp points it at the fixture's list; the override records nothing before that.
    std::vector<std::string>* calls = nullptr;
    // Notes the call first and then runs the real count-down start, so the scene behaves as usual.
    // The "(first)" suffix captures FirstStart at the moment of the call, which shows whether the
    // buffs start before or after the scene start clears that flag.
    void useSpeedBuffx2() override {
      if (calls) calls->push_back(std::string("buffs") + (DataManager::instance()->FirstStart ? " (first)" : ""));
      MainManager::useSpeedBuffx2();
    }
  };
  NotingMain* main = nullptr;

  void SetUp() override {
    ServerAPIController::SetBaseUrl("https://game.test");
    // Created in the scene that is active before the home scene is entered; tests keep using this
    // pointer after the scene change.
    main = &home.world.scenes().GetActiveScene().Create("MainManager").AddComponent<NotingMain>();
    main->calls = &calls;
  }
  // The address is static and would otherwise carry over into tests that run later in the same
  // process.
  void TearDown() override { ServerAPIController::serverUrl.clear(); }
  // The operations the scene start asked the server for, in order.
  std::vector<std::string> Operations() {
    std::vector<std::string> out;
    // Keeps what follows the last slash, so a URL ending in "/DAILY_REWARD" gives "DAILY_REWARD".
    for (const auto& r : home.world.http().requests) out.push_back(r.url.substr(r.url.rfind('/') + 1));
    return out;
  }
};

TEST_F(HomeSceneStart, RunsItsStepsInOrderAndEndsTheFirstStart) {
  // The worn table needs three records under the same id 40: the owned item, its entry in the
  // mount list and the special item whose Resource names the sprite. "table_1" must match the name
  // added to the atlas below, or no sprite is found.
  home.Own(40, "TABLE");
  home.ListMount(40, "TABLE");
  auto table = std::make_shared<ServerSpecialItem>();
  table->Id = 40;
  table->Resource = "table_1";
  dm->serverSpecialItems.Add(40, table);
  dm->PlayerStat->Stress = 300;  // (300 + 0) * 1.5 >= 300: ill
  // An empty language counts as not stored yet and makes the start send SET_PLAYER_LANGUAGE.
  dm->environmentPlayerLanguage.clear();
  DataManager::InviteUserId = "friend";
  // Without the first talk done, the start neither asks for the attendance nor opens the notice
  // board, and both are checked below.
  ServerManager::Instance()->_isCompleteFirstTalk = true;
  // The board hides itself when there is nothing to show.
  dm->NoticeEventClasses.push_back(std::make_shared<DataManager::NoticeEventClass>());
  auto furniture = std::make_shared<pf::SpriteAtlas>("Furniture_Atlas");
  furniture->Add({"table_1", 64, 64});
  SpriteManager::instance()->Furniture_Atlas = furniture;
  // With its attendance, as the game enters it.
  home.world.scenes().AddScene(std::string(GameManger::kSceneName), &BuildHomeScene);
  home.world.scenes().LoadScene(GameManger::kSceneName);
  home.world.Frames(2);
  GameManger& manager = *GameManger::instance();
  ASSERT_TRUE(BackgroundSensorScript::instance());
  pf::Image* tableImage = BackgroundSensorScript::instance()->ImageFor("TABLE");
  ASSERT_TRUE(tableImage && tableImage->sprite) << "the worn furniture";
  EXPECT_EQ(tableImage->sprite->name, "table_1");
  EXPECT_TRUE(main->sick);
  // Exactly one entry, marked as first: the buffs start once, while FirstStart is still set.
  // Together with the later check that the flag is false, this fixes the order of the two steps.
  EXPECT_EQ(calls, (std::vector<std::string>{"buffs (first)"}));
  const auto operations = Operations();
  const auto daily = std::find(operations.begin(), operations.end(), "DAILY_REWARD");
  const auto language = std::find(operations.begin(), operations.end(), "SET_PLAYER_LANGUAGE");
  // Both must be found before they are compared. A missing language request would be the end
  // iterator, and the order check would then pass for the wrong reason.
  ASSERT_NE(daily, operations.end());
  ASSERT_NE(language, operations.end());
  EXPECT_LT(daily, language) << "the attendance first, the language request last";
  EXPECT_FALSE(dm->FirstStart);
  EXPECT_EQ(manager.CharInfo[0]->text(), "Mina");
  EXPECT_EQ(manager.CharInfo[1]->text(), "1220");
  EXPECT_EQ(manager.CharInfo[5]->text(), "Age 14");
  ASSERT_TRUE(manager.GameNoticeEventGameObject);
  EXPECT_TRUE(manager.GameNoticeEventGameObject->activeSelf()) << "the notice board opens on the first start";
  EXPECT_FALSE(manager.CashShop->activeSelf());
}

// Looks for the request anywhere in the list, since the start may send others around it; the order
// is checked by the test above.
TEST_F(HomeSceneStart, AsksTheServerClientToStoreALanguageNotStoredYet) {
  ServerAPIController::SetBaseUrl("https://game.test");
  dm->environmentPlayerLanguage.clear();
  home.Enter();
  home.world.Frames(2);
  const auto& requests = home.world.http().requests;
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const auto& r) { return r.url.ends_with("SET_PLAYER_LANGUAGE"); }));
  ServerAPIController::serverUrl.clear();
}

// Each skipped request has its own reason. The first talk is not done in either case, which rules
// out the attendance requests and the notice board; the language "kr" is already stored; and
// GAME_INVITE is left out both without an inviter and with an inviter when a recommender is
// already set.
TEST_F(HomeSceneStart, SkipsTheRequestsAndAttendanceTheirConditionsRuleOut) {
  struct Case {
    bool firstTalkDone;
    std::string invite, recommend, language;
  };
  const Case cases[] = {{false, "", "", "kr"}, {false, "friend", "someone", "kr"}};
  for (const Case& c : cases) {
    calls.clear();
    home.world.http().requests.clear();
    // The start of the previous pass cleared the flag. Without setting it again, the second pass
    // would record "buffs" instead of "buffs (first)".
    dm->FirstStart = true;
    ServerManager::Instance()->_isCompleteFirstTalk = c.firstTalkDone;
    DataManager::InviteUserId = c.invite;
    DataManager::RecommendUserId = c.recommend;
    dm->environmentPlayerLanguage = c.language;
    home.world.scenes().AddScene(std::string(GameManger::kSceneName), &BuildHomeScene);
    GameManger& manager = home.Enter();
    EXPECT_EQ(calls, (std::vector<std::string>{"buffs (first)"})) << c.invite;
    const auto operations = Operations();
    for (const char* skipped : {"DAILY_REWARD", "CASH_DAILY_REWARD", "GAME_INVITE", "SET_PLAYER_LANGUAGE"})
      EXPECT_EQ(std::find(operations.begin(), operations.end(), skipped), operations.end()) << skipped << c.invite;
    // FirstStart was set for this entry, so it is the unfinished first talk that keeps the board
    // closed.
    EXPECT_FALSE(manager.GameNoticeEventGameObject->activeSelf()) << "no notice before the first talk";
  }
}

// The ages sit on both sides of each limit: 12 still uses "11" and 13 starts "13", 14 and 15 part
// the next pair, 17 and 18 the last. From 18 on the key stays "18". The key appears twice in the
// path, once before "Y" and once before "y".
TEST(SisterModel, AgeKeysAndTheirDataPaths) {
  const std::pair<int, const char*> cases[] = {{11, "11"}, {12, "11"}, {13, "13"}, {14, "13"},
                                               {15, "15"}, {17, "15"}, {18, "18"}, {25, "18"}};
  for (auto [age, key] : cases) EXPECT_EQ(GameManger::ModelAgeKey(age), key) << age;
  EXPECT_EQ(GameManger::ModelDataPath("13"), "Character/13Y/13y_SkeletonData");
}

// The player starts at age 14, so the "13" model is the one loaded on entry.
TEST_F(HomeSceneStart, TheModelIsReloadedOnlyWhenTheAgeKeyChangesAndWearsTheCostumeSkins) {
  GameManger& manager = home.Enter();
  ASSERT_TRUE(manager.cha);
  ASSERT_TRUE(manager.cha->skeleton());
  EXPECT_EQ(manager.cha->skeleton()->name, "Character/13Y/13y_SkeletonData");

  // A marker data set stays in place while the key stays the same.
  auto marker = std::make_shared<const pf::SkeletonData>(pf::SkeletonData{"marker", {{"01_idle", 1}}, {}});
  // Swapping in a data set the loader would never produce makes a reload visible: were the model
  // loaded again, the marker would be gone.
  manager.cha->skeletonDataAsset = marker;
  // Age 13 gives the same key as 14, so only the skin is put together again.
  manager.CharSelect(13, 2);
  EXPECT_EQ(manager.cha->skeleton(), marker) << "same key: the data is not loaded again";
  ASSERT_TRUE(manager.cha->skin());
  // Age 18 changes the key, so the marker is replaced by the loaded data. The second argument
  // counts costumes from 0 and the attachments from 1: 2 gives "legs_3" and "top_3".
  manager.CharSelect(18, 2);
  EXPECT_EQ(manager.LastModelAgeString, "18");
  EXPECT_EQ(manager.cha->skeleton()->name, "Character/18Y/18y_SkeletonData");
  ASSERT_TRUE(manager.cha->skin());
  EXPECT_EQ(manager.cha->skin()->name, "Equips");
  EXPECT_EQ(manager.cha->skin()->attachments, (std::vector<std::string>{"legs_3", "top_3"}));
}

// The fallback is written back to the player data, not just used for drawing: ClothId goes from
// 305 to 300 during the entry.
TEST_F(HomeSceneStart, ACostumeThePlayerDoesNotOwnFallsBackToTheDefault) {
  dm->ClothId = 305;
  GameManger& manager = home.Enter();
  EXPECT_EQ(dm->ClothId, 300);
  const std::string n = std::to_string(DataManager::ClothNum(300) + 1);
  EXPECT_EQ(manager.cha->skin()->attachments, (std::vector<std::string>{"legs_" + n, "top_" + n}));

  home.Own(305, "COSTUME");
  // Has to be set again, because the first entry replaced it with 300.
  dm->ClothId = 305;
  GameManger& again = home.Enter();
  EXPECT_EQ(dm->ClothId, 305) << "an owned costume is kept";
  const std::string owned = std::to_string(DataManager::ClothNum(305) + 1);
  EXPECT_EQ(again.cha->skin()->attachments, (std::vector<std::string>{"legs_" + owned, "top_" + owned}));
}

// Calls Select_Emotions directly for each row on one scene. The rows pair up: morality 20 brings
// discontent, yet the same value on the first start leaves her idle; and a content sister plays
// the end of the discontent only if she was discontent before.
TEST_F(HomeSceneStart, TheMoodFollowsIllnessDiscontentAndTheFirstStart) {
  struct Case {
    const char* rule;
    int stress, morality;
    bool firstStart, wasRunAway;
    std::vector<std::string> played;
    bool sick, runAway;
  };
  // By the illness rule noted in the first test, stress 200 gives (200 + 0) * 1.5 = 300, which
  // just reaches the limit. Discontent plays two animations and sets isRunWay; calming down clears
  // it and passes through the closing animation to idle.
  const Case cases[] = {
      {"ill", 200, 100, false, false, {"09_illness_middle"}, true, false},
      {"discontent", 0, 20, false, false, {"04_discontent_start", "04_discontent_middle"}, false, true},
      {"calmed down", 0, 100, false, true, {"04_discontent_end", "01_idle"}, false, false},
      {"content", 0, 100, false, false, {"01_idle"}, false, false},
      {"first start", 0, 20, true, false, {"01_idle"}, false, false},
  };
  GameManger& manager = home.Enter();
  for (const Case& c : cases) {
    // Cleared so that the "ill" row cannot make a later row look sick.
    main->sick = false;
    dm->PlayerStat->Stress = c.stress;
    dm->PlayerStat->Morality = c.morality;
    dm->PlayerStat->Character = 0;
    dm->FirstStart = c.firstStart;
    dm->isRunWay = c.wasRunAway;
    // played() keeps growing over the whole life of the character, so only the entries added after
    // this point belong to the current row.
    const std::size_t before = manager.cha->played().size();
    manager.Select_Emotions();
    std::vector<std::string> played;
    for (std::size_t i = before; i < manager.cha->played().size(); ++i)
      played.push_back(manager.cha->played()[i].animation);
    EXPECT_EQ(played, c.played) << c.rule;
    EXPECT_EQ(main->sick, c.sick) << c.rule;
    EXPECT_EQ(dm->isRunWay, c.runAway) << c.rule;
  }
}

// The bonus is added to the stored Strength itself, so a second start must first take it off: 100
// + 15 = 115 after both entries, where adding twice would give 130.
TEST_F(HomeSceneStart, EnteringTwiceAppliesTheWornEquipmentOnce) {
  auto sword = home.Own(10, "WEAPON", "icon_sword");
  sword->serverBasicItem->StatClass->Strength.MAX_VALUE = 15;
  home.ListMount(10, "WEAPON");
  home.ListMount(11, "ARMOR");  // listed but not owned: skipped
  // The value before any equipment; it must be set ahead of the first entry, which adds the
  // sword's 15.
  dm->PlayerStat->Strength = 100;

  GameManger& first = home.Enter();
  EXPECT_EQ(dm->PlayerStat->Strength, 115);
  ASSERT_TRUE(first.QuickSlot[1]->sprite);
  EXPECT_EQ(first.QuickSlot[1]->sprite->name, "icon_sword");
  EXPECT_FALSE(first.QuickSlot[0]->sprite) << "no armour owned";
  home.Enter();
  EXPECT_EQ(dm->PlayerStat->Strength, 115) << "taken off and put on again, not added twice";
}

// Groups are counted apart: 9 pieces of group 1 and 10 of group 2 complete only the second set,
// although 19 pieces are worn.
TEST_F(HomeSceneStart, TenPiecesOfOneFurnitureGroupCompleteTheSet) {
  struct Case {
    int group1, group2;
    bool furniture1, furniture2;
  };
  const Case cases[] = {{10, 0, true, false}, {9, 0, false, false}, {0, 10, false, true}, {9, 10, false, true}};
  for (const Case& c : cases) {
    // All four collections live in the player data and would keep the previous row's pieces, while
    // the ids start at 100 again in each row.
    dm->PlayerInventoryItemClass.clear();
    dm->PlayerEquipment.clear();
    dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.clear();
    dm->serverSpecialItems.clear();
    // Runs on across both groups so that no id repeats: the 9/10 row uses 100 to 118 and leaves
    // 119 for the bed.
    int id = 100;
    for (int group : {1, 2})
      for (int i = 0; i < (group == 1 ? c.group1 : c.group2); ++i, ++id) {
        home.Own(id, "CARPET");
        home.ListMount(id, "CARPET");
        auto special = std::make_shared<ServerSpecialItem>();
        special->Id = id;
        special->Group = group;
        dm->serverSpecialItems.Add(id, special);
      }
    // The bed is owned and worn but belongs to no group, so it must not lift a count of 9 to 10.
    home.Own(id, "BED");
    home.ListMount(id, "BED");  // without a special record: skipped
    home.Enter();
    EXPECT_EQ(dm->Group1, c.group1);
    EXPECT_EQ(dm->Group2, c.group2);
    EXPECT_EQ(dm->Furniture1, c.furniture1) << c.group1 << "/" << c.group2;
    EXPECT_EQ(dm->Furniture2, c.furniture2) << c.group1 << "/" << c.group2;
  }
}

// The speed icon needs a flag and remaining time: x3 goes with Cash_Ani and x2 with AD_Ani, x3
// wins when both are set, and a flag whose time is 0 turns the icon gray. With neither flag the
// icon is left alone. The point icon adds up its two sources: Point_up gives 30, the monthly
// package 20, both 50, none gray.
TEST_F(HomeSceneStart, BuffIconsFollowTheBuffFlagsAndTimes) {
  struct Case {
    bool x3, x2;
    long long cashAni, adAni, pointUp;
    int package;
    const char* speed;
    const char* point;
  };
  const Case cases[] = {
      {true, true, 5, 5, 1, 1, "Play_Speedx3", "Buff_50"},  {true, false, 0, 0, 1, 0, "Play_Gray", "Buff_30"},
      {false, true, 0, 5, 0, 1, "Play_Speedx2", "Buff_20"}, {false, true, 0, 0, 0, 0, "Play_Gray", "Buff_Gray"},
      {false, false, 0, 0, 0, 0, "kept", "Buff_Gray"},
  };
  GameManger& manager = home.Enter();
  for (const Case& c : cases) {
    // Put in before each call so that a slot BUFF() does not touch can be told from one it sets to
    // gray.
    manager.QuickSlot[2]->sprite = std::make_shared<const pf::Sprite>(pf::Sprite{"kept"});
    dm->_isUseSpeedBuffx3 = c.x3;
    dm->_isUseSpeedBuffx2 = c.x2;
    dm->Cash_Ani = c.cashAni;
    dm->AD_Ani = c.adAni;
    dm->Point_up = c.pointUp;
    dm->Monthly_Package = c.package;
    manager.BUFF();
    EXPECT_EQ(manager.QuickSlot[2]->sprite->name, c.speed);
    EXPECT_EQ(manager.QuickSlot[3]->sprite->name, c.point);
  }
}

// Age and month must fit together: 13 with month 1, or 15 with month 3; the crossed pairs show
// nothing. A past purchase hides the offer at 13 but not at 15.
TEST_F(HomeSceneStart, ThePremiumOfferFollowsAgeMonthAndPurchases) {
  struct Case {
    int age, month;
    bool paying, shown;
  };
  const Case cases[] = {{13, 1, false, true}, {13, 1, true, false},  {15, 3, true, true},
                        {15, 3, false, true}, {13, 3, false, false}, {15, 1, false, false}};
  GameManger& manager = home.Enter();
  for (const Case& c : cases) {
    // The popup and the back-key list both keep their state between calls; clearing them makes the
    // list size 1 exactly when this call opened the offer.
    manager.Premium_popup->SetActive(false);
    dm->_loadSetActiveObject.clear();
    dm->Age = c.age;
    dm->Month = c.month;
    dm->IAPCheck = c.paying;
    manager.start_Premium_popup();
    EXPECT_EQ(manager.Premium_popup->activeSelf(), c.shown) << c.age << "/" << c.month << " " << c.paying;
    EXPECT_EQ(dm->_loadSetActiveObject.size(), c.shown ? 1u : 0u) << "registered for the back key";
  }
}

// The draw is random, so the share is checked with a wide margin. With one chance in ten, 1000
// draws give about 100 with a standard deviation near 9.5, so the limits of 60 and 140 lie about
// four deviations away and a chance failure is very rare.
TEST_F(HomeSceneStart, TodaysOfferShowsOnAboutOneDrawInTen) {
  GameManger& manager = home.Enter();
  int shown = 0;
  for (int i = 0; i < 1000; ++i) {
    // A popup left open by an earlier draw would be counted again on each following pass.
    manager.Today_popup->SetActive(false);
    manager.start_today_popup();
    if (manager.Today_popup->activeSelf()) ++shown;
  }
  EXPECT_GT(shown, 60);
  EXPECT_LT(shown, 140);
  // Passing the draw in takes the chance out and fixes the limit itself: 10 still shows the offer,
  // 11 does not.
  for (const auto& [draw, expected] : {std::pair{10, true}, std::pair{11, false}}) {
    manager.Today_popup->SetActive(false);
    manager.start_today_popup(draw);
    EXPECT_EQ(manager.Today_popup->activeSelf(), expected) << draw;
  }
}

TEST_F(HomeSceneStart, TheFestivalMarkerPulsesInFestivalMonthsOnly) {
  dm->Month = 4;
  GameManger& manager = home.Enter();
  pf::GameObject& marker = manager.MainFestival_Possible_Notice_Image->gameObject();
  EXPECT_TRUE(marker.activeSelf());
  // Up to 1.25 in 0.45 s, back to 1 in 0.3 s, and again.
  auto range = [&](double seconds) {
    // Start values outside the pulse's range, so the first sample replaces both.
    float low = 10, high = 0;
    for (double t = 0; t < seconds; t += 0.0167) {
      home.world.Frames(1);
      low = std::min(low, marker.transform().localScale.x);
      high = std::max(high, marker.transform().localScale.x);
    }
    return std::pair{low, high};
  };
  EXPECT_NEAR(range(0.45).second, 1.25f, 0.01f);
  // The stretches are cut to whole frames and need not end exactly where the pulse turns, hence
  // the wider tolerance from here on.
  EXPECT_NEAR(range(0.3).first, 1.0f, 0.03f);
  EXPECT_NEAR(range(0.45).second, 1.25f, 0.03f) << "the pulse goes on";

  dm->Month = 5;
  // Runs the month check again on the same scene; the marker goes away without a new entry.
  manager.Schedule_FestivalStatusCheck();
  EXPECT_FALSE(marker.activeSelf());
}

// The server client outlives the scene and reaches it through registered screens and a callback.
// They must be filled on entry and emptied when the scene goes, or a late reply would act on
// objects that no longer exist.
TEST_F(HomeSceneStart, TheServerClientReachesTheSceneOnlyWhileItExists) {
  auto sword = home.Own(10, "WEAPON", "icon_sword");
  GameManger& manager = home.Enter();
  ServerManager* server = ServerManager::Instance();
  ASSERT_EQ(server->screens.homeScene.Get(), &manager);
  server->screens.homeScene.Get()->setPossiblePlayerMailReceivedStatus(true);
  EXPECT_TRUE(manager.PlayerMailReceive_Possible_Notice_Image->gameObject().activeSelf());

  auto worn = std::make_shared<DataManager::EquipmentListClass>();
  worn->Type = "WEAPON";
  // The id of the owned sword; it ties the worn entry to the inventory item that gets marked and
  // drawn.
  worn->itemId = 10;
  dm->PlayerEquipment.push_back(worn);
  ASSERT_TRUE(server->playerEquipmentDataSetting);
  server->playerEquipmentDataSetting();
  EXPECT_TRUE(sword->_isEquip);
  EXPECT_EQ(manager.QuickSlot[1]->sprite->name, "icon_sword");

  // The server's permission for the tutorial shows the scene's tutorial object.
  server->StartCoroutine(server->TutorialCompleteCheck());
  home.world.http().QueueResponse(tavix::test::OkReply({{"TUTORIAL_POSSIBLE", true}}));
  home.world.http().Deliver();
  home.world.Frames(1);
  EXPECT_TRUE(manager.tutorialObject->activeSelf());

  // Any scene other than home will do here; what counts is that the home scene is left.
  home.world.scenes().LoadScene("TitleScene");
  home.world.Frames(2);
  EXPECT_EQ(server->screens.homeScene.Get(), nullptr);
  EXPECT_EQ(server->itemScreens.tutorial.Get(), nullptr);
  EXPECT_FALSE(server->playerEquipmentDataSetting);
}

// The home scene carries the touch effects: pressing the sister opens her emoji wheel and a
// release over an emoji makes her react; a touch of the background shows the ripple, a drag its trail.
TEST_F(HomeSceneStart, TheSisterOpensHerEmojiWheelAndTheBackgroundRipples) {
  ServerManager::Instance()->_isCompleteFirstTalk = true;  // no first-day introduction over the room
  GameManger& manager = home.Enter();
  pf::GameObject* wheel = home.world.Find("Canvas/EmojiWheel");
  ASSERT_NE(wheel, nullptr) << home.world.Dump();
  auto& input = home.world.engine().input();
  const pf::Vec2 sister = manager.cha->transform().position().xy();
  pf::GameObject* ripple = home.world.Find("Canvas/TouchEffect");
  ASSERT_NE(ripple, nullptr);
  input.QueuePointer({pf::PointerEvent::Kind::Down, sister});
  home.world.Frames(1);
  // The room behind her takes the touch too: the ripple shows where it was.
  EXPECT_TRUE(ripple->activeSelf());
  EXPECT_EQ(ripple->transform().position().xy(), sister);
  // The finger stays down without moving; the wheel is expected to be open once this hold is over.
  home.world.Advance(0.2);
  ASSERT_TRUE(wheel->activeSelf()) << "the sister has her collider";
  // Read from the open wheel, so the drag ends on the emoji wherever the layout puts it.
  const pf::Vec2 affirm = wheel->Find("emoji1")->transform().position().xy();
  input.QueuePointer({pf::PointerEvent::Kind::Move, affirm});
  home.world.Frames(1);
  // The drag over the room leaves its trail where the finger is.
  pf::GameObject* trail = home.world.Find("Canvas/TouchSideEffect");
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(trail->activeSelf());
  EXPECT_EQ(trail->transform().position().xy(), affirm);
  input.QueuePointer({pf::PointerEvent::Kind::Up, affirm});
  home.world.Frames(1);
  EXPECT_FALSE(wheel->activeSelf());
  std::vector<std::string> played;
  // The list also holds what the scene start played, so the reaction is searched for rather than
  // expected at a fixed place.
  for (const auto& p : manager.cha->played()) played.push_back(p.animation);
  EXPECT_NE(std::find(played.begin(), played.end(), "02_affirm"), played.end());
}

TEST_F(HomeSceneStart, TheGoldOfferLeadsToTheVideoOrAway) {
  struct Ads : RewardedAdListener {
    std::vector<std::string> videos;
    // Only notes which video was asked for. The callback is dropped, so nothing that would follow
    // a watched video happens here.
    void ShowRewardedVideo(const std::string& name, std::function<void()>) override { videos.push_back(name); }
  } ads;
  std::vector<std::string>& videos = ads.videos;
  ServerManager::Instance()->screens.rewardedAd.Set(&ads);
  // The label of the reward text comes from this entry; the scene adds ": 500G" to it.
  dm->LocalizingDictionary["137"] = "Reward";
  GameManger& manager = home.Enter();
  manager.Add_Event();
  EXPECT_TRUE(manager.Gold_Add->activeSelf());
  EXPECT_EQ(manager.Gold_Add_Reward->text(), "Reward: 500G");
  ASSERT_TRUE(home.world.Click("Canvas/Gold_Add/Panel/OK")) << home.world.Dump(true);
  EXPECT_FALSE(manager.Gold_Add->activeSelf());
  EXPECT_EQ(videos, (std::vector<std::string>{"Gold"}));

  // Opened a second time because OK closed the offer. Refusing also hides the button that leads to
  // it, and the list still holds just the one video from before.
  manager.Add_Event();
  ASSERT_TRUE(home.world.Click("Canvas/Gold_Add/Panel/NO"));
  EXPECT_FALSE(manager.Gold_Add->activeSelf());
  EXPECT_FALSE(manager.Add_Btn[0]->activeSelf());
  EXPECT_EQ(videos.size(), 1u) << "no video for the no button";
  // The listener is a local of this test, so the long-lived server client must let go of it before
  // the test returns.
  ServerManager::Instance()->screens.rewardedAd.Set(nullptr);
}

}  // namespace

// Holds in both kinds of build, since each check compares with IsDev instead of a fixed value:
// outside development the field is empty and no object of that name is found.
TEST_F(HomeSceneStart, TheEndingShortcutExistsInDevelopmentBuildsOnly) {
  GameManger& manager = home.Enter();
  EXPECT_EQ(static_cast<bool>(manager.Dev_EndingBtn), static_cast<bool>(ExtensionMethods::IsDev));
  EXPECT_EQ(pf::FindObject("DevEnding") != nullptr, static_cast<bool>(ExtensionMethods::IsDev));
}
