// The start of play against the local server on loopback, with the sample game data in the game
// state: a new player names themselves in the prologue and reaches the home, a returning player
// reaches it directly with the saved names in the texts, a banned player and a failed fetch quit.
#include <gtest/gtest.h>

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
#include "core/SoundManager.h"
#include "localserver/SqliteConnection.h"
#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/Ui.h"
#include "server/LocalizingTexts.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "server/TableParsers.h"
#include "server/support/FileBytes.h"
#include "support/GameWorld.h"
#include "support/PumpUntil.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test gets its own server, game world and HTTP client. SetUp wires them together, loads the
// tables and logs in, so that a test starts in TitleScene with a valid session and has only to
// shape the server's state and call GameStart.
class PlayerStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client is handed the engine's Post as its way of giving functions back to the game. The
    // lambda holds a plain pointer to the engine, so the client must not outlive the world.
    curl = std::make_unique<pf::CurlHttpClient>(
        [e = &world.engine()](std::function<void()> fn) { e->Post(std::move(fn)); });
    // The engine sees a plain pointer; ownership stays with the fixture.
    world.engine().services().http = curl.get();
    // The tests leave TitleScene and go on reading dm, so its object has to survive the change of
    // scene.
    world.scenes().DontDestroyOnLoad(dm->gameObject());
    // The month names the title scene gives the game state.
    const char* const months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Index 0 is January: the new player's first month is expected as "JAN" on the home.
    for (int i = 0; i < 12; ++i) dm->Md_name[i] = months[i];
    server = ServerManager::Instance();
    // Dialogs are collected instead of shown, so a test can wait for one, read its ids or prove
    // that none came.
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    // The address is built from the port this test's server listens on, so it has to be set before
    // the game sends its first request.
    ServerAPIController::SetBaseUrl(ServerAPIController::LocalServerUrl(local.Port()));
    // A fatal assertion inside these two helpers leaves only the helper, but gtest then skips the
    // test body, because SetUp has recorded a fatal failure.
    LoadSampleData("kr");
    Login();
  }
  // The address is static and would outlive the fixture, leaving the next user with the port of a
  // stopped server.
  void TearDown() override { ServerAPIController::serverUrl.clear(); }

  // The tables the player-data load reads, from the sample data, through the game's parsers.
  void LoadSampleData(const char* language) {
    auto texts = gamedata::ParseLocalizingData(SampleTable("LOCALIZING_DATA"));
    ASSERT_TRUE(texts.ok()) << texts.error;
    // The built-in texts of the language are the base and the parsed table is merged with them, so
    // ids the sample table lacks can still have a text.
    dm->LocalizingDictionary =
        gamedata::MergeLocalizingTexts(gamedata::DefaultLocalizingTexts(language), *texts, language);
    using Rows = nlohmann::ordered_json;
    // ordered_json keeps the keys of each row in the order of the source text, where plain json
    // would sort them.
    auto rows = [](const char* table) { return Rows::parse(SampleTable(table)); };
    const Rows items = rows("BASE_ITEM_DATA"), specials = rows("SPECIAL_ITEM_DATA"), zones = rows("CREATURE_INDUN"),
               schedules = rows("SCHEDULE_DATA"), visits = rows("SOCIAL_DATA");
    // Base items come first: the basic rows below are parsed and attached against
    // dm->serverBaseItemClasses.
    ASSERT_FALSE(server->getBaseItemData(items).Failed());
    auto basic = gamedata::ParseBasicItemData(SampleTable("BASIC_ITEM_DATA"), dm->serverBaseItemClasses);
    ASSERT_TRUE(basic.ok());
    gamedata::AttachBasicItems(*basic, dm->serverBaseItemClasses);
    ASSERT_FALSE(server->getSpecialItem(specials).Failed());
    ASSERT_FALSE(server->getCreatureIndernData(zones).Failed());
    ASSERT_FALSE(server->ScheduleData(schedules).Failed());
    ASSERT_FALSE(server->setSocialData(visits).Failed());
    auto events = gamedata::ParseEventData(SampleTable("EVENT_DATA"));
    ASSERT_TRUE(events.ok());
    // Moved out of the parse result, which is why ok() is asserted first.
    dm->EventClasses = std::move(*events);
    // Makes an empty schedule list fail here, at the load, and not later as a puzzling failure of
    // the start.
    ASSERT_FALSE(dm->BalanceScheduleDatas.empty());
  }
  // A guest login over real HTTP with a fixed device id. The player id is kept for the SQL
  // statements, the token for EarlierRun's headers, and the game gets the token too, since
  // GameStart is called without a login of its own.
  void Login() {
    const json body = {{"loginType", "GUEST"},
                       {"deviceOS", "WINDOWS"},
                       {"loginUniqId", "0123456789abcdef0123456789abcdef"},
                       {"gsMigrationUserId", ""}};
    const auto reply = local.PostJson("/v1/player/DeviceAuthenticationRequest", body.dump());
    // An envelope without a code counts as 0, so the assertion fails and prints the whole reply.
    ASSERT_EQ(reply.envelope.value("code", 0), 200) << reply.envelope;
    playerId = reply.envelope["data"]["playerId"];
    token = reply.envelope["data"]["sessionToken"];
    server->SetSessionToken(token);
  }
  // What an earlier run of the game left on the server: a named player with a game state.
  void EarlierRun(const std::string& playerName, const std::string& sisterName, const std::string& gender) {
    // The requests go straight to the server under the same session, past the game, so dm knows
    // nothing of these names until GameStart fetches them.
    auto client = local.NewClient();
    const httplib::Headers headers{{"X-Session-Token", token}};
    // A request that got no answer has an empty result and counts as code 0, so the body is parsed
    // only when there is one.
    auto code = [](const httplib::Result& result) { return result ? json::parse(result->body).value("code", 0) : 0; };
    ASSERT_EQ(code(client->Post("/v1/player/INIT_PLAYER_DATA", headers, R"({"deviceUniqueIdentifier":"d"})",
                                "application/json")),
              200);
    // Unlike the JSON body of the first call, gender and names travel as form fields, which is
    // what httplib makes of Params.
    ASSERT_EQ(code(client->Post("/v1/player/SAVE_PLAYER_GENDER", headers, httplib::Params{{"gender", gender}})), 200);
    ASSERT_EQ(code(client->Post("/v1/player/SAVE_PLAYER_NAME", headers,
                                httplib::Params{{"playerName", playerName}, {"sisterName", sisterName}})),
              200);
  }
  // Opens a connection of its own to the server's database file for one statement; the temporary
  // object ends with the line. An UPDATE needs the player's row to exist, so it comes after the
  // login or EarlierRun.
  void Sql(const std::string& statement) { localserver::SqliteConnection(local.DbPath().string()).Execute(statement); }

  // Frames until `done`, bounded by wall time (the requests run on real sockets).
  bool Pump(const std::function<bool()>& done, double wallSeconds = 10) {
    return tavix::test::PumpUntil(world, done, wallSeconds);
  }
  std::string Scene() { return world.scenes().GetActiveScene().name(); }
  bool InScene(const char* name) {
    // Waits for the scene instead of just comparing: true as soon as it is active, false when the
    // default ten seconds run out.
    return Pump([&] { return Scene() == name; });
  }
  // A missing object or one without a text component gives "<no path>", so a failed comparison
  // names the path instead of crashing on a null pointer.
  std::string Label(const char* path) {
    pf::GameObject* object = world.Find(path);
    pf::Text* text = object ? object->GetComponent<pf::Text>() : nullptr;
    return text ? text->text() : "<no " + std::string(path) + ">";
  }
  std::string Text(const char* id) { return ExtensionMethods::GetLocalizingText(id).value_or("<none>"); }
  const pf::ClipRef& Music() { return world.sound->backgroundAudioSource->clip; }

  // Declared first and so destroyed last: the server is still there while the client and the world
  // go down.
  localserver::test::TestServer local;
  tavix::test::GameWorld world{{.scene = "TitleScene"}};
  std::unique_ptr<pf::CurlHttpClient> curl;  // declared after the world: goes first
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  std::vector<ServerDialog> dialogs;
  std::string playerId, token;
};

TEST_F(PlayerStart, ANewPlayerNamesThemselvesInThePrologueAndReachesTheHome) {
  server->GameStart();
  ASSERT_TRUE(InScene("prologueScene")) << world.Dump(true);
  EXPECT_EQ(Music(), world.sound->PrologueSound);
  // The gender question, then taps through the story; a blank sister's name is refused.
  ASSERT_TRUE(Pump([&] { return world.Find("Canvas/AndroidCommonPopup/Panel/Cancel") != nullptr; }));
  // Cancel is the answer that makes the player a woman, as PlayerGender shows at the end.
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/Cancel"));
  // Turns true after the first try at the sister's name: the blank goes in first, "민아" on the next
  // pass.
  bool refused = false;
  // The condition also plays the game. Each call looks at the scene, does one thing and returns
  // false, until the prologue has been left; sixty seconds bound the whole story.
  ASSERT_TRUE(Pump(
      [&] {
        if (Scene() != "prologueScene") return true;
        // An open popup is answered before anything else, and the early return lets the next call
        // look afresh at what the click changed.
        if (pf::GameObject* ok = world.Find("Canvas/AndroidCommonPopup/Panel/OK"); ok && ok->activeInHierarchy()) {
          world.Click(*ok);
          return false;
        }
        // An object that exists but is inactive counts as not shown, so a hidden input panel does
        // not draw the typing.
        auto shown = [&](const char* path) {
          pf::GameObject* o = world.Find(path);
          return o && o->activeInHierarchy();
        };
        if (shown("Canvas/Prologue/Narration/PlayerName")) {
          world.Type("Canvas/Prologue/Narration/PlayerName/InputField", "준석");
          world.Click("Canvas/Prologue/Narration/PlayerName/OK");
        } else if (shown("Canvas/Prologue/Dialogue/SisterName")) {
          world.Type("Canvas/Prologue/Dialogue/SisterName/InputField", refused ? "민아" : " ");
          world.Click("Canvas/Prologue/Dialogue/SisterName/OK");
          refused = true;
        } else {
          // With no popup and no name to enter, a tap moves the story on.
          world.Tap({0, 0});
        }
        return false;
      },
      60))
      << world.Dump(true);
  // The loop above ends on any scene other than the prologue; here it has to be the home.
  ASSERT_TRUE(InScene("mainScene")) << world.Dump(true);
  world.Frames(2);
  // The prologue's popups are objects in the scene and do not pass through showDialog, so an entry
  // here would come from the server manager.
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(dm->PlayerName, "준석");
  EXPECT_EQ(dm->SisterName, "민아");
  EXPECT_EQ(dm->PlayerGender, "WOMAN");
  // The server's starting values, shown by the home.
  EXPECT_EQ(Label("Canvas/Home/Header/SisterName"), "민아");
  EXPECT_EQ(Label("Canvas/Home/PlayerName"), "준석");
  EXPECT_EQ(Label("Canvas/Home/Header/Age"), "Age 10");
  EXPECT_EQ(Label("Canvas/Home/Header/Year"), "1225");
  EXPECT_EQ(Label("Canvas/Home/Header/Month"), "JAN");
  EXPECT_EQ(Label("Canvas/Home/Money/Gold"), "1K");
  EXPECT_EQ(Music(), world.sound->MainSound);
  // The texts speak of the new family, particles fitted.
  EXPECT_EQ(Text("51060"), "스트레스가 너무 높으면 민아가 아플 수 있습니다.");
  // The player is a woman, so the relation word is 언니.
  EXPECT_EQ(Text("92503"), "준석 언니, 오늘 정말 재미있었어!");
  EXPECT_FALSE(ExtensionMethods::_isAction);
}

TEST_F(PlayerStart, AReturningPlayerReachesTheHomeDirectlyWithTheSavedNamesInTheTexts) {
  EarlierRun("준", "<b>하나</b>", "MAN");
  // A game in progress: INIT_PLAYER_DATA would have put the gold back to the start.
  Sql("UPDATE player_state SET gold = 4321 WHERE player_id = '" + playerId + "'");
  server->GameStart();
  // Waits for any change of scene, not for mainScene, so that a detour through the prologue is
  // caught by the next line.
  ASSERT_TRUE(Pump([&] { return Scene() != "TitleScene"; })) << world.Dump(true);
  EXPECT_EQ(Scene(), "mainScene") << "no prologue for a returning player";
  world.Frames(2);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(dm->Gold, 4321);
  // 4321 is 4.321 thousand, shown with two decimals.
  EXPECT_EQ(Label("Canvas/Home/Money/Gold"), "4.32K");
  EXPECT_EQ(Label("Canvas/Home/Header/SisterName"), "<b>하나</b>") << "a name is shown as typed";
  // In the texts the name's markup is plain text, and the brother's word is used.
  EXPECT_EQ(Text("93102"), "네! 준 오빠 덕분에요.");
  // The three escaped bytes stand where the name had its "<". The literal is split after them
  // because a hex escape takes in every hex digit that follows, and "b" is one.
  EXPECT_EQ(Text("92201"),
            "\xEF\xBC\x9C"
            "b>하나\xEF\xBC\x9C/b>가 수업을 잘 따라왔다.")
      << "after the closing sign, which is no syllable, the particle takes its second form";
}

TEST_F(PlayerStart, ABannedPlayerQuitsWithTheBanDialog) {
  EarlierRun("준", "하나", "MAN");
  // The ban is written after EarlierRun, whose requests still have to be answered with 200.
  Sql("UPDATE player SET banned = 1 WHERE id = '" + playerId + "'");
  server->GameStart();
  ASSERT_TRUE(Pump([&] { return !dialogs.empty(); }));
  EXPECT_EQ(dialogs[0].titleId, "65328");
  EXPECT_EQ(dialogs[0].messageId, "65332");
  EXPECT_TRUE(dialogs[0].quitOnOk);
  // Two more frames show that the start does not carry on behind the dialog.
  world.Frames(2);
  EXPECT_EQ(Scene(), "TitleScene");
  EXPECT_EQ(dm->PlayerName, "");
}

TEST_F(PlayerStart, AFetchFromAServerThatIsDownQuitsWithTheConnectionError) {
  // Stopped only now, since the login in SetUp needed it: token and address are set, and the fetch
  // is what fails.
  local.Server().Stop();
  server->GameStart();
  ASSERT_TRUE(Pump([&] { return !dialogs.empty(); }));
  EXPECT_EQ(dialogs[0].messageId, "65314");
  EXPECT_EQ(dialogs[0].messageArgs, std::vector<std::string>{"Server Connect Error"});
  EXPECT_TRUE(dialogs[0].quitOnOk);
  EXPECT_EQ(Scene(), "TitleScene");
}

}  // namespace
