// The scripted home talks: the first-day introduction and the greeting after a new life, and
// the texts and hand-overs of the sickness, recovery and running-away talks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "home/BtnManager.h"
#include "home/GameManger.h"
#include "home/MainManager.h"
#include "schedule/Event_Talk.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"

namespace {

using tavix::test::GameWorld;

// Plays the scripted talks on a simulated canvas: time is advanced to let a line type out, a tap
// moves on, and the visible text is compared with the expected ids. Event_Talk takes its lines
// from the DataManager and reports its end through ServerManager, whose requests are recorded for
// inspection. Tests set the player's state first and call Open() after it, because building the
// talk is what starts the introduction. MonthTalks marks the introduction as done and calls the
// month's talks directly.
struct Talks : ::testing::Test {
  GameWorld w;
  DataManager& dm = *w.dm;
  ServerManager* server = nullptr;
  Event_Talk* talk = nullptr;

  void SetUp() override {
    ServerAPIController::SetBaseUrl("https://game.test");
    server = ServerManager::Instance();
    // Replaced by a handler that does nothing, so a server dialog cannot get in the way of the
    // taps.
    server->showDialog = [](const ServerDialog&) {};
    dm.PlayerName = "Hoon";
    dm.SisterName = "Ara";
    // Each text is its own id with a "t" in front, so a wrong line shows at once which id was
    // used.
    for (int id = 43055; id <= 43063; ++id) dm.LocalizingDictionary[std::to_string(id)] = "t" + std::to_string(id);
    for (const char* id : {"65753", "123", "150", "151", "152", "153", "154", "170", "171", "172", "173", "174", "175"})
      dm.LocalizingDictionary[id] = std::string("t") + id;
    // Drops whatever the setup sent, so Operations() starts with the talk's own requests.
    w.http().requests.clear();
  }
  // An answer can lead to another request, so delivery is repeated for a few rounds. The address
  // is static and would otherwise stay set for the next test.
  void TearDown() override {
    for (int i = 0; i < 4; ++i) {
      w.http().Deliver();
      w.Frames(2);
    }
    ServerAPIController::serverUrl.clear();
  }
  // The frame after building lets the talk start before the test looks at it.
  void Open() {
    talk = &Event_Talk::Build(*w.canvas);
    w.Frames(1);
  }
  std::string IntroText() { return talk->text[1]->text(); }
  void TapScreen() { w.Tap({0, 0}); }
  std::vector<std::string> Operations() {
    std::vector<std::string> names;
    for (const auto& request : w.http().requests) {
      // Keeps the part after the last slash. Without any slash, rfind gives npos, and adding 1
      // wraps to 0, which keeps the whole text.
      std::string name = request.url.substr(request.url.rfind('/') + 1);
      // Status requests are left out, as they are not part of the talk's sequence.
      if (name != "GET_SERVER_STATUS") names.push_back(name);
    }
    return names;
  }
};

TEST_F(Talks, TheFirstDayIntroductionPlaysItsNineLinesThenReportsItself) {
  Open();
  ASSERT_TRUE(talk->box[0]->activeSelf());
  EXPECT_TRUE(talk->BBG->activeSelf());
  std::vector<std::string> seen, names;
  for (int line = 0; line < 9; ++line) {
    // Time for the line to be typed in full; a tap before that is ignored and the list would come
    // out shifted.
    w.Advance(0.5);
    seen.push_back(IntroText());
    names.push_back(talk->text[0]->text());
    TapScreen();
    w.Frames(1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"t43055", "t43056", "t43057", "t43058", "t43059", "t43060", "t43061",
                                            "t43062", "t43063"}));
  EXPECT_EQ(names, (std::vector<std::string>{"Ara", "Hoon", "Ara", "Hoon", "Ara", "Ara", "Hoon", "Ara", "Ara"}));
  EXPECT_FALSE(talk->box[0]->activeSelf());
  EXPECT_FALSE(talk->BBG->activeSelf());
  EXPECT_FALSE(talk->Event_check);
  EXPECT_EQ(Operations(), std::vector<std::string>{"SAVE_PLAYER_EVENT_COMPLETE"});
  // Queued only now, so the checks before it see the talk closed while its request is still
  // unanswered. The completion flag and the tutorial check must follow from this answer.
  w.http().QueueResponse([] {
    pf::HttpResponse r;
    r.hasResponse = true;
    r.status = 200;
    r.body = R"({"code":200,"message":"OK","data":{}})";
    return r;
  }());
  w.http().Deliver();
  w.Frames(2);
  EXPECT_TRUE(server->_isCompleteFirstTalk);
  EXPECT_EQ(Operations(), (std::vector<std::string>{"SAVE_PLAYER_EVENT_COMPLETE", "TUTORIAL_COMPLETE_CHECK"}))
      << "the tutorial check of a first life";
}

TEST_F(Talks, ATapWhileALineIsTypedIsIgnored) {
  Open();
  w.Advance(0.5);
  TapScreen();  // to line 1
  w.Frames(2);
  // If this tap counted, the text after the wait would be t43057 instead of t43056.
  TapScreen();  // still typing
  w.Advance(0.5);
  EXPECT_EQ(IntroText(), "t43056");
  TapScreen();
  w.Advance(0.5);
  EXPECT_EQ(IntroText(), "t43057");
}

TEST_F(Talks, AfterANewLifeOnlyTheGreeting) {
  // An ending on record together with a past life replaces the nine lines by the single greeting.
  auto ending = std::make_shared<DataManager::PlayerEndingData>();
  ending->EndingName = "41";
  ending->EndingCount = 1;
  dm.PlayerEnding->PlayerEndingDatas = {ending};
  dm.PlayerPlay->Past_life = 1;
  Open();
  w.Advance(0.5);
  EXPECT_EQ(IntroText(), "t65753");
  TapScreen();
  w.Frames(1);
  EXPECT_FALSE(talk->box[0]->activeSelf());
  w.http().Deliver();
  w.Frames(2);
  EXPECT_EQ(Operations(), std::vector<std::string>{"SAVE_PLAYER_EVENT_COMPLETE"}) << "no tutorial after a new life";
}

// The first-day introduction and the greeting keep the home menu off until their end.
TEST_F(Talks, TheIntroductionAndTheGreetingDisableTheMenuUntilTheirEnd) {
  for (const bool greeting : {false, true}) {
    SCOPED_TRACE(greeting ? "greeting" : "first day");
    if (greeting) {
      auto ending = std::make_shared<DataManager::PlayerEndingData>();
      ending->EndingName = "41";
      ending->EndingCount = 1;
      dm.PlayerEnding->PlayerEndingDatas = {ending};
    }
    BtnManager& menu = BtnManager::Build(*w.canvas);
    w.Frames(1);
    ASSERT_FALSE(menu._menuBtnClasses.empty());
    pf::Button* first = menu._menuBtnClasses[0].MenuBtn.Get();
    ASSERT_NE(first, nullptr);
    Open();
    w.Advance(0.5);
    EXPECT_FALSE(first->interactable());
    // Nine taps are enough for the longer talk; the greeting leaves the loop early once
    // Event_check turns false. The assertion after it catches a talk that never ends.
    for (int line = 0; line < 9 && talk->Event_check; ++line) {
      TapScreen();
      w.Advance(0.5);
    }
    ASSERT_FALSE(talk->Event_check);
    EXPECT_TRUE(first->interactable());
    // Both objects go before the second pass, which builds its own menu and talk on the same
    // canvas.
    talk->gameObject().Destroy();
    menu.gameObject().Destroy();
    w.Frames(1);
  }
}

TEST_F(Talks, NothingOnceTheServerHasTheIntroduction) {
  server->_isCompleteFirstTalk = true;
  Open();
  EXPECT_FALSE(talk->box[0]->activeSelf());
  EXPECT_FALSE(talk->BBG->activeSelf());
  TapScreen();
  w.Frames(2);
  EXPECT_TRUE(Operations().empty());
}

// The month end's talks with the home controller.
struct MonthTalks : Talks {
  MainManager* main = nullptr;
  void SetUp() override {
    Talks::SetUp();
    // Set before Open(), so the introduction does not start and hold the screen.
    server->_isCompleteFirstTalk = true;
    // Created before the talk is built, so the controller already exists when the talk starts.
    main = &w.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
    dm.IAPCheck = true;
    Open();
  }
  // Takes the box number counted from 1, so box 2 reads txt[1], after waiting for the line to
  // finish typing.
  std::string Line(int box) {
    w.Advance(0.5);
    return talk->txt[box - 1]->text();
  }
};

// The first text is made long so that it is still being typed after two frames. The second call
// must stop it, or leftover letters would mix with t151; each call also moves Malady_num on by
// one, from 0 to 2.
TEST_F(MonthTalks, ASecondCallCutsTheTypedLineShort) {
  main->sick = true;
  dm.LocalizingDictionary["150"] = "a rather long first line of the sickness talk";
  talk->Malady_num = 0;
  talk->Malady_Talk();
  w.Frames(2);
  talk->Malady_Talk();
  EXPECT_EQ(Line(1), "t151");
  EXPECT_EQ(talk->Malady_num, 2);
}

// The month is noted with each line: 5 for the first two, then 7, so both months pass at once
// between the second and third line. The fourth tap closes the box.
TEST_F(MonthTalks, RunningAwayForTwoMonthsMovesTheCalendarBeforeItsLastLines) {
  dm.Year = 1230;
  dm.Month = 5;
  dm.Day = 31;
  main->RunAwayNum = 2;
  talk->Runaway_num = 0;
  std::vector<std::string> lines;
  std::vector<int> months;
  talk->Runaway_Talk();
  for (int i = 0; i < 4; ++i) {
    lines.push_back(Line(2));
    months.push_back(dm.Month);
    ASSERT_TRUE(w.Click("Canvas/Event_Talk/RunawayBox"));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"t170", "t171", "t174", "t175"}));
  EXPECT_EQ(months, (std::vector<int>{5, 5, 7, 7}));
  EXPECT_FALSE(talk->box[2]->activeSelf());
}

}  // namespace
