// The ending scene with the server's replies given: the decision at entry with its retries, the
// flow of the three parts with their skips and typing, and the new life's request, reward and
// hand-over.
#include "story/EndingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/LoadingScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

namespace {

using json = nlohmann::json;
using Lines = EndingRecordTypes::Lines;
using tavix::test::OkReply;

// A default-made response serves as the lost reply: both the entry request and the new life's
// request answer it with a pause and another attempt.
pf::HttpResponse Failed() { return {}; }

// Each pair is a line's type and the id of its text in LocalizingDictionary, in playing order, so
// the number of pairs is also the number of taps the list takes.
Lines Say(std::initializer_list<std::pair<const char*, const char*>> lines) {
  Lines out;
  for (auto [type, id] : lines) out.push_back({type, id});
  return out;
}

// The constructor leaves the scene loaded but the ending not begun. A test starts it through
// Enter, or calls ShowDevEnding itself when it has to look at moments that Enter passes over.
// Replies are handed over by Answer and game time is moved on by Frames and Advance, so a request
// or a pause can be checked at a set moment.
class EndingScene : public ::testing::Test {
 protected:
  // Must stay the first member: members are initialised in the order of declaration, and dm binds
  // to an object the world holds.
  tavix::test::GameWorld world;
  DataManager& dm = *world.dm;
  EndingManager* ending = nullptr;

  EndingScene() {
    ServerAPIController::SetBaseUrl("https://game.test");
    // Made first: the server client starts with the built-in texts.
    ServerManager::Instance();
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // other braces then convert to it. The {0} in a text is filled in later: E:{0} becomes
    // E:Knight in the reward popup.
    for (auto [id, text] : {std::pair{"t1", "Hello"}, {"t2", "Yes"}, {"t3", "Bye"}, {"sys", "System line"},
                            {"m1", "We marry"}, {"r1", "Years"}, {"name_w", "Knight"}, {"65348", "Reward"},
                            {"65347", "New life"}, {"65375", "E:{0}"}, {"65376", "T:{0}"}, {"167", "Notice"},
                            {"65314", "The server is not answering"}, {"30114", "OK"}})
      dm.LocalizingDictionary[id] = text;
    dm.SisterName = "Mia";
    dm.PlayerName = "Leo";
    // The four rows give the four routes: W has a marriage and a total result, 42 has only the
    // total result, 43 is what an unknown name falls back to, and Z goes straight to the new life.
    // Keep the order, since a test reads index 1 as the row of 42.
    AddWork("W", true, 1);
    AddWork("42", false, 1);
    AddWork("43", false, 0);
    AddWork("Z", false, 0);
    auto marriage = std::make_shared<EndingRecordTypes::MarriageEndingClass>();
    marriage->npcEnglishName = "Tianya";
    *marriage->EndingStartConversationClasses = Say({{"1", "m1"}});
    *marriage->EndingMiddleConversationClasses = Say({{"0", "t2"}});
    *marriage->EndingLastConversationClasses = Say({{"2", "t3"}});
    dm.MarriageEndingClasses = {marriage};
    dm.battleMapData->battleMapClasses = {std::make_shared<PlayerRecordTypes::battleMapClass>()};
    auto total = std::make_shared<EndingRecordTypes::TotalResultEndingClass>();
    // W and 42 refer to this row with totalResultId 1. The 0 of 43 and Z matches no row and means
    // that there is no total result.
    total->Id = 1;
    *total->TotalResultStartConversationClasses = Say({{"1", "r1"}});
    *total->TotalResultPlayerConversationClasses = Say({{"0", "t3"}});
    dm.TotalResultEndingClasses = {total};

    // The game state and the sound live through scene loads, as in the game.
    world.scenes().DontDestroyOnLoad(dm.gameObject());
    if (world.sound) world.scenes().DontDestroyOnLoad(world.sound->gameObject());
    // Comes after the DontDestroyOnLoad calls, because the load destroys what the earlier scene
    // held and dm would then refer to a dead object.
    world.scenes().LoadScene(std::string(EndingManager::kSceneName));
    world.Frames(1);
    pf::GameObject* host = pf::FindObject(EndingManager::kObjectName);
    // ASSERT_ cannot be used in a constructor, so a missing host leaves a null pointer here, which
    // the first test checks for.
    ending = host ? host->GetComponent<EndingManager>() : nullptr;
  }
  // Every row gets one start line, two middle lines and one last line, which is why the tests tap
  // a work part 1 + 2 + 1 = 4 times. The marriage row has three lines and the total result two,
  // hence 3 and 2 taps there.
  void AddWork(std::string name, bool marriage, int totalResult) {
    auto row = std::make_shared<EndingRecordTypes::EndingClass>();
    row->endingName = std::move(name);
    row->localizingEndingName = "name_w";
    row->possiableMarriageCheck = marriage;
    row->totalResultId = totalResult;
    *row->EndingStartConversationClasses = Say({{"1", "t1"}});
    *row->EndingMiddleConversationClasses = Say({{"2", "t2"}, {"1", "sys"}});
    *row->EndingLastConversationClasses = Say({{"0", "t3"}});
    dm.WorkEndingClasses.push_back(row);
  }
  // The reply is queued before Deliver hands it over, and the two frames let the scene act on it
  // before the test looks.
  void Answer(const pf::HttpResponse& reply) {
    world.http().QueueResponse(reply);
    world.http().Deliver();
    world.Frames(2);
  }
  // Counts over the whole test, answered requests included, so an expected number is the sum of
  // all attempts so far.
  int Requests(std::string_view operation) {
    int n = 0;
    for (const auto& r : world.http().requests)
      if (r.url.ends_with(operation)) ++n;
    return n;
  }
  static int Loadings() { return static_cast<int>(pf::FindAll<LoadingScript>().size()); }
  // The scene entered with the server naming `workEnding`, its loading screen gone.
  void Enter(const std::string& workEnding = "W", std::optional<int> special = std::nullopt) {
    // The frame lets the request go out before it is answered. The reply is given with a special
    // id too, since the request is still sent. The closing 0.2 s outlasts the 0.1 s that the
    // marriage choice waits, so the work narration is on screen on return.
    ending->ShowDevEnding(special);
    world.Frames(1);
    Answer(OkReply({{"WorkEnding", workEnding}}));
    world.Advance(0.2);
  }
  // An object inside a hidden parent is not shown, and neither is a path that finds nothing, so a
  // negative check also holds for an object that does not exist.
  bool Shown(const char* path) {
    pf::GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
  }
  // Lets the line being typed (and a fade between parts) finish, then taps the part's tap
  // target that is shown.
  bool TapOn(const std::string& part, double wait = 2.5) {
    // The wait comes first because a tap on a line still being typed is ignored, and the part
    // would then fall one tap behind the count in the test.
    world.Advance(wait);
    // The first target shown wins, so the order decides when several are visible. A part that
    // shows none of them gives false, which stops the calling test at that tap.
    for (const char* target :
         {"SisterNarration/NEXT_SISTER_NARRATION_AREA", "Narration/NEXT_NARRATION_AREA", "Conversation/NEXT_MIDDLE_SYSTEM",
          "Conversation/NEXT_MAIN_SYSTEM", "Conversation/NEXT_FINISH_SYSTEM", "Conversation/Middle/NEXT_CONVERSATION_AREA",
          "Conversation/Last/NEXT_CONVERSATION_AREA", "Conversation/Main/NEXT_CONVERSATION_AREA",
          "Conversation/Finish/NEXT_CONVERSATION_AREA"}) {
      const std::string path = "Canvas/Ending/" + part + "/" + target;
      if (Shown(path.c_str())) return world.Click(path);
    }
    return false;
  }
  std::string WorkEnding() {
    return ending->_showLastEndingClass.WorkEnding ? ending->_showLastEndingClass.WorkEnding->endingName : "<none>";
  }
};

// Answers are given step by step instead of through Enter, to see the time between attempts. The
// first pause is 1 s: nothing at 0.5 s, a second request by 0.5 + 0.6 = 1.1 s. The next is 2 s:
// nothing at 1.5 s, a third request by 2.1 s.
TEST_F(EndingScene, AFailedReplyIsAskedAgainAfterAPauseUnderOneLoadingScreen) {
  ASSERT_TRUE(ending);
  ending->ShowDevEnding(std::nullopt);
  world.Frames(1);
  ASSERT_EQ(Requests("/v1/player/GET_ENDING_DATA"), 1);
  EXPECT_EQ(world.http().requests.back().form, (std::vector<std::pair<std::string, std::string>>{
                                                    {"getEndingFrom", "WorkEnding"}}));
  EXPECT_EQ(Loadings(), 1);
  Answer(Failed());
  world.Advance(0.5);
  EXPECT_EQ(Requests("/v1/player/GET_ENDING_DATA"), 1) << "not sent again without a pause";
  world.Advance(0.6);
  EXPECT_EQ(Requests("/v1/player/GET_ENDING_DATA"), 2);
  EXPECT_EQ(Loadings(), 1) << "one loading screen across the attempts";
  Answer(Failed());
  world.Advance(1.5);
  EXPECT_EQ(Requests("/v1/player/GET_ENDING_DATA"), 2) << "the pause grows to 2 s";
  world.Advance(0.6);
  ASSERT_EQ(Requests("/v1/player/GET_ENDING_DATA"), 3);
  Answer(OkReply({{"WorkEnding", "W"}}));
  world.Advance(0.2);
  EXPECT_EQ(Loadings(), 0);
  EXPECT_EQ(WorkEnding(), "W");
  EXPECT_TRUE(Shown("Canvas/Ending/Work/Narration"));
  EXPECT_EQ(ending->shownEndings.size(), 1u);
  // Five more seconds are longer than either pause, so a retry left running after the good reply
  // would show up as a fourth request.
  world.Advance(5);
  EXPECT_EQ(Requests("/v1/player/GET_ENDING_DATA"), 3) << "the scene started once";
  EXPECT_EQ(dm.MarriageEndingClasses[0]->totalMarriageScore, 0);
}

TEST_F(EndingScene, ASpecialIdReplacesTheServersEnding) {
  Enter("W", 42);
  EXPECT_EQ(WorkEnding(), "42");
  // Compares pointers, so a copy of the row with equal contents would fail.
  EXPECT_EQ(ending->_showLastEndingClass.WorkEnding, dm.WorkEndingClasses[1]) << "the row itself";
  EXPECT_FALSE(ending->_showLastEndingClass.MarriageEnding) << "the illness row allows none";
}

// No row is named 999, and the scene must still play something instead of staying on the loading
// screen.
TEST_F(EndingScene, AnUnknownEndingPlaysTheFallback) {
  Enter("999");
  EXPECT_EQ(WorkEnding(), "43");
  EXPECT_TRUE(Shown("Canvas/Ending/Work/Narration"));
}

// Enter is not used because its closing 0.2 s would run past the state checked here. After the
// reply's two frames the choice still waits; 0.12 s more passes the 0.1 s, and the loading screen
// gives way to the narration.
TEST_F(EndingScene, WithAMarriageTheLoadingScreenStaysAFifthOfASecond) {
  ending->ShowDevEnding(std::nullopt);
  world.Frames(1);
  Answer(OkReply({{"WorkEnding", "W"}}));
  EXPECT_EQ(Loadings(), 1) << "the marriage choice waits 0.1 s";
  EXPECT_FALSE(Shown("Canvas/Ending/Work/Narration"));
  world.Advance(0.12);
  EXPECT_EQ(Loadings(), 0);
  EXPECT_TRUE(ending->_showLastEndingClass.MarriageEnding);
  EXPECT_TRUE(Shown("Canvas/Ending/Work/Narration"));
}

TEST_F(EndingScene, LinesAreTypedAndATapDuringTypingDoesNothing) {
  Enter();
  pf::Text* narration = ending->workConversationClass.narrationClass.NarrationText.Get();
  ASSERT_TRUE(narration);

  // Narration lines are typed whatever their kind.
  world.Advance(0.1);
  // Five characters at 0.02 s take 0.1 s, so Hello is complete by now and the next tap counts.
  EXPECT_EQ(narration->text(), "Hello");
  ASSERT_TRUE(world.Click("Canvas/Ending/Work/Narration/NEXT_NARRATION_AREA"));
  world.Frames(1);
  EXPECT_TRUE(Shown("Canvas/Ending/Work/Conversation"));
  pf::Text* context = ending->workConversationClass.ENDING_CONVERSATION_MIDDLE_DATA.CONTEXT_TEXT.Get();
  EXPECT_TRUE(ending->_isActiveConversation);
  EXPECT_FALSE(context->text().empty());
  EXPECT_LT(context->text().size(), 3u) << "a character every 0.02 s";
  world.Click("Canvas/Ending/Work/Conversation/Middle/NEXT_CONVERSATION_AREA");
  world.Frames(1);
  // The index moves on when a line has been typed to its end, not when it starts: it is 0 while
  // Yes is being typed and 1 once the text is whole.
  EXPECT_EQ(ending->workConversationIdx, 0) << "no tap completes a line";
  world.Advance(0.2);
  EXPECT_EQ(context->text(), "Yes");
  EXPECT_EQ(ending->workConversationClass.ENDING_CONVERSATION_MIDDLE_DATA.TITLE_TEXT->text(), "Mia");
  EXPECT_EQ(ending->workLastConversationType, EndingManager::LastConversationType::Sister);
  EXPECT_EQ(ending->workConversationIdx, 1);
}

// The half second after each part covers the fade to the next one. The request for the new life
// may go out only after the last tap of the total result, so its count is checked as 0 just before
// those taps.
TEST_F(EndingScene, ThePartsPlayInOrderToTheNewLife) {
  Enter();
  for (int tap = 0; tap < 4; ++tap) ASSERT_TRUE(TapOn("Work")) << tap;
  world.Advance(0.5);
  EXPECT_TRUE(Shown("Canvas/Ending/Marriage/Narration"));
  EXPECT_TRUE(Shown("Canvas/Ending/Skip_marriageEnding"));
  EXPECT_FALSE(Shown("Canvas/Ending/Skip_workEnding"));
  for (int tap = 0; tap < 3; ++tap) ASSERT_TRUE(TapOn("Marriage")) << tap;
  world.Advance(0.5);
  EXPECT_TRUE(Shown("Canvas/Ending/Total/Narration"));
  EXPECT_TRUE(Shown("Canvas/Ending/Skip_totalEnding"));
  EXPECT_TRUE(ending->_showLastEndingClass.TotalResultEndingClass);
  EXPECT_EQ(Requests("REINCARNATE_PLAYER_DATA"), 0);
  for (int tap = 0; tap < 2; ++tap) ASSERT_TRUE(TapOn("Total")) << tap;
  world.Frames(2);
  ASSERT_EQ(Requests("REINCARNATE_PLAYER_DATA"), 1);
  EXPECT_EQ(world.http().requests.back().form,
            (std::vector<std::pair<std::string, std::string>>{{"reincarnateEndingName", "W"}}));
}

TEST_F(EndingScene, WithoutAMarriageTheTotalResultFollows) {
  Enter("42");
  for (int tap = 0; tap < 4; ++tap) ASSERT_TRUE(TapOn("Work")) << tap;
  world.Advance(0.5);
  EXPECT_TRUE(Shown("Canvas/Ending/Total/Narration"));
  EXPECT_FALSE(Shown("Canvas/Ending/Skip_marriageEnding")) << "not left visible";
  EXPECT_TRUE(Shown("Canvas/Ending/Skip_totalEnding"));
}

// With no marriage and no total result there is no further part to fade to, so two frames after
// the last tap are enough for the request.
TEST_F(EndingScene, TotalResultZeroGoesToTheNewLife) {
  Enter("Z");
  for (int tap = 0; tap < 4; ++tap) ASSERT_TRUE(TapOn("Work")) << tap;
  world.Frames(2);
  EXPECT_EQ(Requests("REINCARNATE_PLAYER_DATA"), 1);
  EXPECT_FALSE(Shown("Canvas/Ending/Total/Narration"));
}

TEST_F(EndingScene, EachSkipWorksOnceAndAWorkSkipWhileTypingStartsTheMarriage) {
  Enter();
  ASSERT_TRUE(world.Click("Canvas/Ending/Work/Narration/NEXT_NARRATION_AREA"));
  world.Frames(1);
  ASSERT_TRUE(ending->_isActiveConversation);
  ASSERT_TRUE(world.Click("Canvas/Ending/Skip_workEnding"));
  world.Frames(1);
  EXPECT_TRUE(Shown("Canvas/Ending/Marriage/Narration")) << "at once, while the line is still typed";
  EXPECT_FALSE(Shown("Canvas/Ending/Work/Conversation"));
  // Called directly, not through the button, to show that the manager itself remembers the kind.
  // If it did not, the repeat would move the story past the marriage.
  ending->SkipEnding("workEnding");
  EXPECT_TRUE(Shown("Canvas/Ending/Marriage/Narration")) << "a second skip of the kind does nothing";
  world.Advance(0.5);
  ASSERT_TRUE(world.Click("Canvas/Ending/Skip_marriageEnding"));
  world.Frames(1);
  EXPECT_TRUE(Shown("Canvas/Ending/Total/Narration"));
  EXPECT_FALSE(Shown("Canvas/Ending/Marriage/Narration"));
  ASSERT_TRUE(world.Click("Canvas/Ending/Skip_totalEnding"));
  world.Frames(1);
  // The total skip has already asked for the new life. A repeated skip and a direct call must both
  // add nothing, or one ending would be sent to the server more than once.
  ending->SkipEnding("totalEnding");
  ending->SetServerEnding("W");
  world.Frames(1);
  EXPECT_EQ(Requests("REINCARNATE_PLAYER_DATA"), 1) << "sent once";
  EXPECT_FALSE(Shown("Canvas/Ending/Skip_totalEnding"));
}

class NewLife : public EndingScene {
 protected:
  // Goes to the request without playing the parts, and the frame sends it. The tests then start
  // with exactly one new life request waiting for its answer.
  void Send() {
    Enter("Z");
    ending->SetServerEnding("Z");
    world.Frames(1);
  }
};

TEST_F(NewLife, TheRewardIsShownThenTheLifeIsCountedLoggedAndReloaded) {
  auto earlier = std::make_shared<PlayerRecordTypes::PlayerEndingData>();
  earlier->EndingName = "43";
  // The event name carries the number of lives over all endings: two recorded for 43 plus the
  // present one for Z give NEW_REBIRTH_TIME_3. Counting Z alone would give 1.
  earlier->EndingCount = 2;
  dm.PlayerEnding->PlayerEndingDatas.push_back(earlier);
  Send();
  EXPECT_EQ(Loadings(), 1);
  Answer(OkReply({{"ENDING_GOODS_RESULT", 100}}));
  EXPECT_EQ(Loadings(), 0);
  // The loading screen goes as soon as the reply is in, while the reward popup needs up to 3.2 s
  // more to appear.
  world.Advance(3.2);
  auto* dialog = pf::FindFirst<CommonPopupScript>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->message->text(), "E:Knight\r\nT:100");
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  world.Frames(2);
  auto& events = static_cast<pf::RecordingAnalytics&>(world.engine().analytics()).events;
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "NEW_REBIRTH_TIME_3");
  EXPECT_EQ(events.back().parameter, "percent");
  EXPECT_EQ(events.back().value, 100);
  ASSERT_EQ(Requests("SERVER_ENDING_LOG_SEND"), 1);
  EXPECT_EQ(Loadings(), 0) << "the reload waits for the log's reply";
  Answer(OkReply());
  world.Frames(2);
  EXPECT_GE(Loadings(), 1) << "the game data reload has begun";
}

TEST_F(NewLife, FailuresAreSentAgainAfterGrowingPausesAndTheFifthAsks) {
  Send();
  // The pause doubles after each failure: 1, 2, 4 and 8 s. Each round looks 0.2 s before the pause
  // ends and again 0.1 s after it, so both a request sent too early and one sent too late fail.
  double pause = 1;
  for (int failure = 1; failure <= 4; ++failure) {
    Answer(Failed());
    EXPECT_FALSE(pf::FindFirst<CommonPopupScript>()) << failure;
    world.Advance(pause - 0.2);
    EXPECT_EQ(Requests("REINCARNATE_PLAYER_DATA"), failure) << "waits " << pause << " s";
    world.Advance(0.3);
    ASSERT_EQ(Requests("REINCARNATE_PLAYER_DATA"), failure + 1);
    pause *= 2;
  }
  Answer(Failed());
  // A sixth automatic attempt at the next doubling would come after 16 s. Sixty seconds without
  // one show that the scene waits for the player's OK.
  world.Advance(60);
  EXPECT_EQ(Requests("REINCARNATE_PLAYER_DATA"), 5) << "the fifth failure asks first";
  auto* dialog = pf::FindFirst<CommonPopupScript>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title->text(), "Notice");
  EXPECT_EQ(dialog->message->text(), "The server is not answering");
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  world.Frames(1);
  EXPECT_EQ(Requests("REINCARNATE_PLAYER_DATA"), 6);
}

// The call and the skip arrive while the first request is still unanswered, so the refusal cannot
// depend on a reply.
TEST_F(NewLife, ASecondCallSendsNothing) {
  Send();
  ending->SetServerEnding("Z");
  ending->SkipEnding("totalEnding");
  world.Frames(1);
  EXPECT_EQ(Requests("REINCARNATE_PLAYER_DATA"), 1);
}

TEST_F(EndingScene, ThePlayerLogListsStatisticsAndSchedules) {
  dm.PlayerId = "P1";
  dm.Year = 1233;
  dm.Month = 12;
  dm.Day = 31;
  dm.PlayerStat->Int = 77;
  dm.PlayerClass->Fight = 9;
  dm.LocalizingDictionary["Int"] = "Intelligence";
  const std::string log = ending->GetPlayerNowInfoLog();
  // rfind with position 0 looks for a match at the very start only, so a result of 0 means that
  // the log begins with this text.
  EXPECT_EQ(log.rfind("엔딩 정보 안내 [ PlayerID : P1 / SisterName : Mia ]\r\n플레이어 육성 종료 년도 : 1233 12 31\r\n\r\n"
                      "-플레이어 스텟-\r\n",
                      0),
            0u);
  EXPECT_NE(log.find("Intelligence[Int]-77\r\n"), std::string::npos);
  EXPECT_NE(log.find("\r\n-플레이어 스케쥴-\r\n"), std::string::npos);
  // Only the key and the value are matched, as the dictionary has no text for Fight here; the line
  // for Int above shows the full form, label[key]-value.
  EXPECT_NE(log.find("[Fight]-9\r\n"), std::string::npos);
}

}  // namespace
