// The player-data load and start of play: its requests and their frame, the quit dialogs of a
// failed fetch and of a banned player, the decision new or existing, the prologue and the retry
// of a failed creation, and for an existing player the timed buffs, the music and the scene.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "core/Crypto.h"
#include "core/SoundManager.h"
#include "platform/Ui.h"
#include "server/support/PlayerDataFixture.h"

namespace {

using nlohmann::json;
using playerdata::Envelope;
using playerdata::FullPlayerData;
using playerdata::Ok;

// The reply's time fields of one case, then the flags expected from them. The rows are filled by
// position, so the order of the members is part of the table: x2 follows adAni, x3 cashAni, up20
// and monthlyBought monthly, up30 pointUp, and up50 needs both pointUp and monthly.
struct BuffCase {
  const char* name;
  long long adAni, cashAni, pointUp;
  int monthly;
  bool x2, x3, up20, up30, up50, monthlyBought;
};

void PrintTo(const BuffCase& c, std::ostream* os) { *os << c.name; }

// Drives a whole load through the fake server: a test calls GameStart, feeds the pending request
// with Answer and then looks at the game data, the scene and the recorded requests and dialogs.
class GameStart : public playerdata::PlayerDataTest {
 protected:
  // Gives a test a button on which the input lock can be seen. It starts interactable, so a later
  // false must come from the lock.
  pf::Button& AddButton() {
    auto& b = world.canvas->CreateChild("Menu").AddComponent<pf::Button>();
    b.SetInteractable(true);
    return b;
  }
  // An existing player with these statistics and buff times.
  json Existing(json changes = json::object()) {
    // The changes are written last and replace whole top-level values without merging. A changed
    // PLAYER_STAT therefore holds just the keys the test gives it.
    json data = FullPlayerData();
    data["BANNER_DATA"] = json::array();
    for (auto& [key, value] : changes.items()) data[key] = value;
    return data;
  }
  // The clip on the background source at the moment of the call, so it is read after the reply has
  // been answered.
  const pf::ClipRef& Music() { return world.sound->backgroundAudioSource->clip; }

  // Loads an existing player with these buff times and checks the flags, and that the two
  // count-downs are restarted once, after the flags and before the first-talk flag.
  void ApplyAndCheck(const BuffCase& c) {
    // Filled inside the hook, because flags read after the load could not show whether they were
    // set before or after the restart. If the hook does not run, it stays empty and differs from
    // the expected flags.
    std::vector<bool> atRestart;
    // Starts as true so that a hook that does not run fails the check for false below.
    bool firstTalkAtRestart = true;
    server->restartTimedBuffs = [&] {
      ++buffRestarts;
      atRestart = {dm->_isUseSpeedBuffx2, dm->_isUseSpeedBuffx3, dm->_isUsePointUpBuff20, dm->_isUsePointUpBuff30,
                   dm->_isUsePointUpBuff50};
      firstTalkAtRestart = server->_isCompleteFirstTalk;
    };
    server->GameStart();
    Answer(Ok(Existing({{"USER_AD_ANI", c.adAni},
                        {"USER_CASH_ANI", c.cashAni},
                        {"USER_POINT_UP", c.pointUp},
                        {"USER_MONTHLY_PACKAGE", c.monthly}})));
    // Same order as the two lists of flags it is compared with: double speed, triple speed, then
    // the point buffs 20, 30 and 50.
    const std::vector<bool> expected = {c.x2, c.x3, c.up20, c.up30, c.up50};
    EXPECT_EQ((std::vector<bool>{dm->_isUseSpeedBuffx2, dm->_isUseSpeedBuffx3, dm->_isUsePointUpBuff20,
                                 dm->_isUsePointUpBuff30, dm->_isUsePointUpBuff50}),
              expected);
    EXPECT_EQ(dm->BuyMonthly, c.monthlyBought);
    EXPECT_EQ(buffRestarts, 1);
    EXPECT_EQ(atRestart, expected);
    EXPECT_FALSE(firstTalkAtRestart);
    EXPECT_TRUE(server->_isCompleteFirstTalk);
  }
};

TEST_F(GameStart, FetchesWithTheStoredPushTokenUnderTheBusyFlagAndTheLock) {
  Crypto::SetString("FcmToken", "push-token-1");
  // The button has to exist before the start for the lock to show on it.
  pf::Button& button = AddButton();
  server->GameStart();
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(LastPath(), "/v1/player/GET_PLAYER_DATA");
  // Compares the whole form, so an additional field would fail as well as a wrong token.
  EXPECT_EQ(LastRequest().form, (std::vector<std::pair<std::string, std::string>>{{"FCMToken", "push-token-1"}}));
  EXPECT_TRUE(ExtensionMethods::_isAction);
  EXPECT_FALSE(button.interactable());
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "game_start_session");
  EXPECT_EQ(analytics.events[0].parameter, "percent");
  EXPECT_EQ(analytics.events[0].value, 100);

  Answer(Ok(Existing()));
  EXPECT_TRUE(button.interactable());
  EXPECT_FALSE(ExtensionMethods::_isAction);
  EXPECT_EQ(ActiveScene(), "mainScene");
  EXPECT_EQ(http.requests.size(), 1u) << "an existing player is not created again";
}

TEST_F(GameStart, TheGameDataLoaderHandsOverToIt) {
  // Calling an empty std::function throws, so the test ends here if the server has not set the
  // hook.
  ASSERT_TRUE(server->balanceDataSetting().hooks().gameStart);
  server->balanceDataSetting().hooks().gameStart();
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(LastPath(), "/v1/player/GET_PLAYER_DATA");
}

// A token that was not stored is sent as an empty value; the field itself is not left out.
TEST_F(GameStart, WithoutAStoredPushTokenTheFieldIsEmpty) {
  server->GameStart();
  EXPECT_EQ(LastRequest().form, (std::vector<std::pair<std::string, std::string>>{{"FCMToken", ""}}));
}

// A reply that makes the fetch fail, and the text expected as the single argument of the quit
// dialog's message.
struct FailedFetch {
  const char* name;
  pf::HttpResponse response;
  std::string message;
};

void PrintTo(const FailedFetch& c, std::ostream* os) { *os << c.name; }

// GameStart is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FailedFetchTest : public GameStart, public ::testing::WithParamInterface<FailedFetch> {};

TEST_P(FailedFetchTest, QuitsWithTheReplysMessageOnALineOfItsOwnAndAppliesNothing) {
  // A marker: the load must leave this name in place when the fetch fails.
  dm->PlayerName = "before";
  pf::Button& button = AddButton();
  server->GameStart();
  Answer(GetParam().response);

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].titleId, "65328");
  EXPECT_EQ(dialogs[0].messageId, "65314");
  EXPECT_EQ(dialogs[0].messageArgs, std::vector<std::string>{GetParam().message});
  EXPECT_TRUE(dialogs[0].quitOnOk);
  // The two guards part here: the busy flag stays set while the dialog waits for the quit, but the
  // buttons are released as soon as the reply is in.
  EXPECT_TRUE(ExtensionMethods::_isAction) << "the program is about to quit";
  EXPECT_TRUE(button.interactable()) << "the lock ends with the reply";
  EXPECT_EQ(dm->PlayerName, "before");
  EXPECT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(ActiveScene(), "TitleScene");
}

// The body reports success, so the failure can come from the HTTP status alone and the message
// from the status text.
pf::HttpResponse Status(int status, const char* text) { return Reply(R"({"code":200,"data":{}})", status, text); }

// Each way to fail has its own source for the message: a fixed text without a response, the status
// text for a bad status, and the envelope's message for a bad code. A reply with code 200 but no
// data fails too, which is why "OK" appears as an error message.
INSTANTIATE_TEST_SUITE_P(
    Replies, FailedFetchTest,
    ::testing::Values(FailedFetch{"no response", pf::HttpResponse{}, "Server Connect Error"},
                      FailedFetch{"status 404", Status(404, "Not Found"), "Not Found"},
                      FailedFetch{"code 401", Envelope({{"code", 401}, {"message", "Unauthorized"}}), "Unauthorized"},
                      FailedFetch{"no data", Envelope({{"code", 200}, {"message", "OK"}}), "OK"}),
    [](const auto& info) {
      // GoogleTest accepts letters, digits and underscores in names, so "status 404" becomes
      // "status_404".
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// The reply is complete apart from the ban, so the ban alone must stop it. The same data gives a
// new player two endings and two inventory items, while here the one seeded ending and the empty
// inventory must remain.
TEST_F(GameStart, ABannedPlayerQuitsWithNothingOfTheReplyApplied) {
  auto ending = std::make_shared<DataManager::PlayerEndingData>();
  ending->EndingName = "kept";
  dm->PlayerEnding->PlayerEndingDatas.push_back(ending);
  dm->Last_PlayTalkDate = "kept";
  json data = FullPlayerData();
  data["PLAYER_BAN"] = true;
  server->GameStart();
  Answer(Ok(data));

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].titleId, "65328");
  EXPECT_EQ(dialogs[0].messageId, "65332");
  EXPECT_TRUE(dialogs[0].messageArgs.empty());
  EXPECT_TRUE(dialogs[0].quitOnOk);
  EXPECT_TRUE(ExtensionMethods::_isAction);
  ASSERT_EQ(dm->PlayerEnding->PlayerEndingDatas.size(), 1u);
  EXPECT_EQ(dm->PlayerEnding->PlayerEndingDatas[0]->EndingName, "kept");
  EXPECT_TRUE(dm->PlayerInventoryItemClass.empty());
  EXPECT_EQ(dm->Last_PlayTalkDate, "kept");
  EXPECT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(ActiveScene(), "TitleScene");
}

// ---- new or existing ----

struct Decision {
  const char* name;
  json changes;  // to the full reply; a null value removes the key
  bool existing;
};

void PrintTo(const Decision& c, std::ostream* os) { *os << c.name; }

// Needs no game world, because the decision is a static function of the reply's data.
class NewOrExisting : public ::testing::TestWithParam<Decision> {};

TEST_P(NewOrExisting, NeedsBothNamesAndTheFiveRecords) {
  json data = FullPlayerData();
  for (auto& [key, value] : GetParam().changes.items()) {
    // A null in the table erases the key instead of storing a JSON null, so a case with a null
    // value in the reply cannot be written this way.
    if (value.is_null()) data.erase(key);
    else data[key] = value;
  }
  EXPECT_EQ(ServerManager::IsExistingPlayer(data), GetParam().existing);
}

// The records are checked for presence, not for their kind: PLAYER_DATA as the text "x" still
// counts. The names must be texts with something besides blanks, and the full-width space U+3000
// is a blank too. PLAYER_CLASS is not among the required records.
INSTANTIATE_TEST_SUITE_P(
    Replies, NewOrExisting,
    ::testing::Values(Decision{"full", json::object(), true},
                      Decision{"no PLAYER_CLASS", {{"PLAYER_CLASS", nullptr}}, true},
                      Decision{"a record of another kind is still present", {{"PLAYER_DATA", "x"}}, true},
                      Decision{"blank sister name", {{"SISTER_NAME", "  "}}, false},
                      Decision{"full-width space as sister name", {{"SISTER_NAME", "\u3000"}}, false},
                      Decision{"empty player name", {{"PLAYER_NAME", ""}}, false},
                      Decision{"player name not a text", {{"PLAYER_NAME", 5}}, false},
                      Decision{"no sister name", {{"SISTER_NAME", nullptr}}, false},
                      Decision{"no PLAYER_STAT", {{"PLAYER_STAT", nullptr}}, false},
                      Decision{"no PLAYER_DATA", {{"PLAYER_DATA", nullptr}}, false},
                      Decision{"no PLAYER_NPC_NUM", {{"PLAYER_NPC_NUM", nullptr}}, false},
                      Decision{"no PLAYER_TRAVELILL", {{"PLAYER_TRAVELILL", nullptr}}, false},
                      Decision{"no PLAYER_ENDINGILL", {{"PLAYER_ENDINGILL", nullptr}}, false}),
    [](const auto& info) {
      std::string name = info.param.name;
      // The cast matters because isalnum is undefined for negative char values. Names such as
      // "full-width space as sister name" hold a hyphen as well as spaces, so anything but letters
      // and digits is replaced.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(GameStart, ANewPlayerIsCreatedWithoutFrameAndSentToThePrologueWithTheGeneralKeysApplied) {
  world.app().deviceId = "device-77";
  // Set to show that the prologue wins over this setting.
  server->_nextLoadBattleScene = true;  // never for a new player
  json data = FullPlayerData();
  // A blank sister name is enough to make an otherwise full reply that of a new player.
  data["SISTER_NAME"] = " ";
  server->GameStart();
  pf::Button& button = AddButton();
  Answer(Ok(data));

  // Answering the fetch sends the creation at once, so the second request is already waiting here.
  ASSERT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(LastPath(), "/v1/player/INIT_PLAYER_DATA");
  EXPECT_EQ(LastRequest().body, R"({"deviceUniqueIdentifier":"device-77"})");
  EXPECT_FALSE(ExtensionMethods::_isAction);
  EXPECT_TRUE(button.interactable()) << "the creation takes no lock";
  // The keys every player gets are in; the rest is not.
  EXPECT_EQ(dm->PlayerEnding->PlayerEndingDatas.size(), 2u);
  // Items and language come from the same reply whose player name and gold are left out, which
  // shows where the load splits for a new player.
  EXPECT_EQ(dm->PlayerInventoryItemClass.size(), 2u);
  EXPECT_EQ(dm->environmentPlayerLanguage, "us");
  EXPECT_EQ(dm->PlayerName, "");
  EXPECT_EQ(dm->Gold, 0);

  // Answers the creation, not the fetch. An empty data object is enough to go on to the prologue.
  Answer(Ok(json::object()));
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(Music(), world.sound->PrologueSound);
  EXPECT_EQ(ActiveScene(), "prologueScene");
}

TEST_F(GameStart, AFailedCreationOffersARetryThatStartsTheLoadAgain) {
  json data = FullPlayerData();
  // Without this record the reply counts as a new player, which leads to the creation that is made
  // to fail next.
  data.erase("PLAYER_STAT");
  server->GameStart();
  Answer(Ok(data));
  Answer(Envelope({{"code", 500}, {"message", "Internal Server Error"}}));

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].titleId, "167");
  EXPECT_EQ(dialogs[0].messageId, "65314");
  EXPECT_FALSE(dialogs[0].quitOnOk);
  ASSERT_TRUE(dialogs[0].okAction);
  EXPECT_EQ(ActiveScene(), "TitleScene");

  dialogs[0].okAction();
  // The three requests are the fetch, the failed creation and the new fetch: the retry goes back
  // to the beginning and does not just repeat the creation.
  ASSERT_EQ(http.requests.size(), 3u);
  EXPECT_EQ(LastPath(), "/v1/player/GET_PLAYER_DATA");
  EXPECT_EQ(analytics.events.size(), 2u) << "each start is a session";
}

TEST_F(GameStart, AnExistingPlayerStartsInTheBattleSceneWhenTheSettingIsMade) {
  server->_nextLoadBattleScene = true;
  // The scene is registered before the reply arrives, because the load switches to it while the
  // reply is handled.
  world.scenes().AddScene("battleScene", [](pf::Scene&) {});
  server->GameStart();
  Answer(Ok(Existing()));
  EXPECT_EQ(ActiveScene(), "battleScene");
}

// ---- an existing player ----

struct MusicCase {
  // The three statistics sent in PLAYER_STAT and whether the sick theme is expected for them.
  int health, stress, malady;
  bool sick;
};

void PrintTo(const MusicCase& c, std::ostream* os) {
  *os << "health " << c.health << " stress " << c.stress << " malady " << c.malady;
}

class MusicTest : public GameStart, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicTest, TheSickThemeWhenStressAndMaladyWeighAsMuchAsHealth) {
  const auto& c = GetParam();
  server->GameStart();
  Answer(Ok(Existing({{"PLAYER_STAT", {{"Health", c.health}, {"Stress", c.stress}, {"Malady", c.malady}}}})));
  EXPECT_EQ(Music(), c.sick ? world.sound->MainSickSound : world.sound->MainSound);
}

// The rows sit on both sides of the limit: with stress and malady at 20 together, health 30 is
// sick and 31 is not; at 10 together, 15 is sick and 16 is not. They fit a limit of one and a half
// times the sum, limit included, so all zeros is sick as well.
INSTANTIATE_TEST_SUITE_P(Statistics, MusicTest,
                         ::testing::Values(MusicCase{0, 0, 0, true}, MusicCase{100, 10, 0, false},
                                           MusicCase{30, 10, 10, true}, MusicCase{31, 10, 10, false},
                                           MusicCase{15, 5, 5, true}, MusicCase{16, 5, 5, false},
                                           MusicCase{1, 1, 0, true}));

class TimedBuffs : public GameStart, public ::testing::WithParamInterface<BuffCase> {};

TEST_P(TimedBuffs, FlagsAreSetFromTheTimesAndTheCountDownsRestarted) {
  const auto& c = GetParam();
  ApplyAndCheck(c);
}

// A time counts as running from 1 upwards; zero and negative times set no flag. Point up and
// package together give the 50 flag in addition to the 20 and 30 ones, not in place of them.
INSTANTIATE_TEST_SUITE_P(
    Times, TimedBuffs,
    ::testing::Values(BuffCase{"none", 0, 0, 0, 0, false, false, false, false, false, false},
                      BuffCase{"triple speed", 0, 1, 0, 0, false, true, false, false, false, false},
                      BuffCase{"double speed", 1, 0, 0, 0, true, false, false, false, false, false},
                      BuffCase{"package", 0, 0, 0, 1, false, false, true, false, false, true},
                      BuffCase{"point up", 0, 0, 1, 0, false, false, false, true, false, false},
                      BuffCase{"point up with package", 0, 0, 60, 60, false, false, true, true, true, true},
                      BuffCase{"negative times", -5, -1, -1, -1, false, false, false, false, false, false}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// All times are zero here, so the flags expected as true can come only from the three lines that
// set them before the load. The load switches flags on but leaves those already set alone.
TEST_F(GameStart, BuffFlagsAlreadySetAreNotCleared) {
  dm->_isUseSpeedBuffx3 = true;
  dm->_isUsePointUpBuff50 = true;
  dm->BuyMonthly = true;
  ApplyAndCheck(BuffCase{"", 0, 0, 0, 0, false, true, false, false, true, true});
}

}  // namespace
