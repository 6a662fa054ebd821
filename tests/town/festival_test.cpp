// The festival panel in the home scene, as a player meets it: the planner entry's developer
// dialog, the contests and the sister's wish, her plea, and whole tournaments to the champion's
// dialog. Also the shipped data the tournament needs.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "home/BtnManager.h"
#include "home/support/HomeSceneWorld.h"
#include "schedule/MainEventManager.h"
#include "schedule/Schedule_.h"
#include "support/FightDice.h"
#include "support/Replies.h"
#include "town/Festival_.h"
#include "town/Festival_Fight.h"

namespace {

using Kind = Festival_::FestivalSelectedEnum;
using tavix::test::FightDice;

// Plays the festival panel through clicks in the home scene, with scripted dice in place of
// chance. FestivalPanel supplies the rows and texts, enters the scene, and opens the panel through
// the developer dialog with a chosen wish. WholeTournament builds on it: it fixes the fighters'
// strength and who opens each duel, then runs game time until the closing event appears. Story
// events stand between the stages, so a test has to tap each one through before the next stage
// starts. The last test needs no world and reads the shipped JSON tables directly.
std::shared_ptr<EventClass> Event(int id, std::vector<eventConversation> lines) {
  auto row = std::make_shared<EventClass>();
  row->Id = id;
  row->EventConversations = std::move(lines);
  return row;
}

// The home world is declared first because dm is taken from it. The hub, festival and fight
// pointers are filled in SetUp and point at objects of the scene.
struct FestivalPanel : ::testing::Test {
  tavix::test::HomeSceneWorld home;
  DataManager* dm = home.dm;
  FightDice dice;
  BtnManager* hub = nullptr;
  Festival_* festival = nullptr;
  Festival_Fight* fight = nullptr;
  std::vector<int> eventsPlayed;

  void SetUp() override {
    dm->LocalizingDictionary["65182"] = "오빠";
    dm->LocalizingDictionary["167"] = "안내";
    dm->LocalizingDictionary["30114"] = "확인";
    tavix::test::AddTournamentRows(*dm);
    // The number of lines matters to the tests: 142 and 145 take one tap each and 143 takes two.
    // Row 143 is also read by its place, EventClasses[1]. Its "-" is no speaker's name but the
    // place where the champion's goes.
    dm->EventClasses = {Event(142, {{"시스템", "Opening"}}), Event(143, {{"시스템", "Final"}, {"-", "Mine!"}}),
                        Event(145, {{"동생", "Fine."}})};
    // The rows, the texts and this flag are set before Enter, so the scene finds them when it
    // comes up.
    ServerManager::Instance()->_isCompleteFirstTalk = true;  // past the first-day introduction
    home.Enter();
    hub = BtnManager::instance();
    ASSERT_TRUE(hub);
    festival = hub->festivalPanel.Get();
    ASSERT_TRUE(festival);
    // The panel and the fight draw from the same dice, so one script covers both the wish and the
    // duels.
    festival->dice = &dice;
    fight = festival->_FestivalStartClass.FightObject.Get();
    fight->dice = &dice;
    hub->adminMenu = true;
  }
  void TearDown() override {
    // Each round queues one reply and then runs two frames, so a request sent in response to one
    // reply is met in the next round.
    for (int i = 0; i < 6; ++i) {
      home.world.http().QueueResponse(tavix::test::OkReply());
      home.world.http().Deliver();
      home.world.Frames(2);
    }
  }
  // The planner entry, then the developer dialog's festival button.
  void Open(int wish) {
    // The wish is the draw over the range {0, 4}: 0 means she wants nothing, and 3 makes it 댄스대회,
    // the contest behind Cell2.
    dice.ints[{0, 4}] = {wish};
    hub->Menubtn(5);
    home.world.Frames(1);
    // In this dialog Cancel is no refusal: it carries the festival button, while OK opens the
    // planner.
    ASSERT_TRUE(home.world.Click("Canvas/AndroidCommonPopup/Panel/Cancel"));
    home.world.Frames(2);
    ASSERT_TRUE(festival->gameObject().activeInHierarchy());
  }
  bool Click(const std::string& path) { return home.world.Click("Canvas/Menu/Festival/" + path); }
  // False for an empty reference, and also for an object that is itself active under a hidden
  // parent.
  bool Shown(const pf::Ref<pf::GameObject>& o) const { return o && o->activeInHierarchy(); }
  // Taps through the story event on show, one tap for each of its lines left.
  void PlayEvent(int lines) {
    MainEventManager* events = MainEventManager::instance();
    ASSERT_TRUE(events && events->eventGameObject && events->eventGameObject->activeSelf());
    for (int i = 0; i < lines; ++i) {
      // 1.5 s is enough for these short lines to be written out, so the tap goes on to the next
      // line. Asking for fewer lines than are left keeps the event open.
      home.world.Advance(1.5);
      ASSERT_TRUE(home.world.Click("Canvas/MainEvent/Bottom"));
      home.world.Frames(1);
    }
  }
};

TEST_F(FestivalPanel, TheDeveloperDialogOffersThePlannerOrTheFestivalWithANewWishEachOpening) {
  hub->Menubtn(5);
  home.world.Frames(1);
  pf::GameObject* message = home.world.Find("Canvas/AndroidCommonPopup/Panel/Message");
  ASSERT_TRUE(home.world.Find("Canvas/AndroidCommonPopup"));
  if (message) {
    EXPECT_EQ(message->GetComponent<pf::Text>()->text(), "관리자 모드");
  }
  ASSERT_TRUE(home.world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  home.world.Frames(2);
  EXPECT_TRUE(pf::FindFirst<Schedule_>(false)) << "일반 스케줄 opens the planner";
  EXPECT_FALSE(festival->gameObject().activeSelf());

  hub->Setable("");
  Open(3);
  EXPECT_EQ(festival->_sisterWantedFestivalName, Kind::댄스대회);
  // The wish is drawn at the opening, but nothing is selected yet, so there is a way to leave and
  // no confirm.
  EXPECT_EQ(festival->_NowSelectedFestivalSelectedEnum, Kind::None);
  EXPECT_TRUE(Shown(festival->_FestivalSelect.CloseGameObject));
  EXPECT_FALSE(Shown(festival->_FestivalSelect.ReadyGameObject));
  EXPECT_EQ(festival->_FestivalSelect.FestivalTitleText->text(), "대회");
  // Leaving gives the menu back.
  ASSERT_TRUE(Click("Select/Close/Leave"));
  home.world.Frames(2);
  EXPECT_FALSE(festival->gameObject().activeSelf());
  EXPECT_TRUE(hub->_menuBtnClasses[5].MenuBtn->interactable());
}

TEST_F(FestivalPanel, WithoutAWishTheMeetStartsAtOnceAndTheSameContestTwiceChangesNothing) {
  Open(0);
  ASSERT_TRUE(Click("Select/Cells/Cell0"));
  EXPECT_EQ(festival->_NowSelectedFestivalSelectedEnum, Kind::FightFestival);
  auto& animation = *festival->_FestivalSelect.skeletonAnimation;
  EXPECT_EQ(animation.CurrentAnimationName(0), "1_cherch");
  EXPECT_EQ(animation.GetCurrent(0)->timeScale, 3);
  EXPECT_NE(festival->_FestivalSelect.FestivalSelectedContext->text().find("무술가들과"), std::string::npos);
  EXPECT_EQ(festival->_FestivalSelect.ReadyTitleText->text(), "무투회를 정말 실행하시겠습니까??? 진짜?");
  // The count of animations played so far would grow if the second press started the same one
  // again.
  const std::size_t played = animation.played().size();
  ASSERT_TRUE(Click("Select/Cells/Cell0"));
  EXPECT_EQ(animation.played().size(), played) << "the same contest again changes nothing";
  // Another contest replaces the animation and, having no rules, offers no confirm.
  festival->FestivalSelect(Kind::요리대회);
  EXPECT_EQ(animation.CurrentAnimationName(0), "3_academy");
  EXPECT_FALSE(Shown(festival->_FestivalSelect.ReadyGameObject));
  // Back to the fight contest, the one here with a confirm, so that Start can be pressed.
  festival->FestivalSelect(Kind::FightFestival);

  ASSERT_TRUE(Click("Select/Ready/Start"));
  EXPECT_FALSE(Shown(festival->_selectedInvaildSisterClass.InvalidGameObject));
  EXPECT_TRUE(Shown(festival->_FestivalStartClass.FestivalGameObject));
  EXPECT_FALSE(fight->gameObject().activeSelf()) << "event 142 comes first";
  // Event 142 has a single line here, so one tap ends it, and only then does the fight come up.
  PlayEvent(1);
  EXPECT_TRUE(fight->gameObject().activeInHierarchy());
  EXPECT_EQ(fight->_npcDataLists.size(), 66u);
  EXPECT_EQ(fight->_NowGrade, 0);
}

TEST_F(FestivalPanel, AWishForAnotherContestBringsHerPleaWhichMayBeRespectedOrOverruled) {
  // Her age picks the picture: 15 gives "Event_Stand_15" below.
  dm->Age = 15;
  Open(3);
  ASSERT_TRUE(Click("Select/Cells/Cell0"));
  ASSERT_TRUE(Click("Select/Ready/Start"));
  auto& plea = festival->_selectedInvaildSisterClass;
  ASSERT_TRUE(Shown(plea.InvalidGameObject));
  EXPECT_FALSE(Shown(festival->_FestivalSelect.popupObject));
  EXPECT_EQ(plea.ReadyTitleText->text(), "선택하신 무투회 대회를 그대로 진행하시겠습니까?");
  ASSERT_TRUE(plea.SisterStandImage->sprite);
  EXPECT_EQ(plea.SisterStandImage->sprite->name, "Event_Stand_15");
  home.world.Advance(1);
  // size() counts bytes, and a Korean syllable takes three in UTF-8. The whole plea is 27
  // syllables and 11 other characters, 81 + 11 = 92 bytes, so a third of it after one second is
  // about 31, well under 60.
  EXPECT_LT(plea.SisterConversationText->text().size(), 60u) << "typed out over three seconds";
  // Together with the first second this makes 3.5 s, past the three seconds of typing.
  home.world.Advance(2.5);
  EXPECT_EQ(plea.SisterConversationText->text(), "오빠, 나는 무투회도 좋지만 댄스대회을 하고싶어. 바꿔줄 수 있을까?");

  // Respecting her wish: back to the selection, where her contest offers no confirm.
  ASSERT_TRUE(Click("Invalid/Cancel"));
  // Giving way clears the selection rather than choosing her contest, so the player has to pick
  // again.
  EXPECT_EQ(festival->_NowSelectedFestivalSelectedEnum, Kind::None);
  EXPECT_TRUE(Shown(festival->_FestivalSelect.popupObject));
  EXPECT_TRUE(Shown(festival->_FestivalSelect.CloseGameObject));
  EXPECT_FALSE(Shown(festival->_FestivalSelect.ReadyGameObject));
  EXPECT_EQ(festival->_FestivalSelect.FestivalSelectedContext->text(), "");
  ASSERT_TRUE(Click("Select/Cells/Cell2"));
  EXPECT_EQ(festival->_FestivalSelect.skeletonAnimation->CurrentAnimationName(0), "2_museum");
  EXPECT_FALSE(Shown(festival->_FestivalSelect.ReadyGameObject));

  // Going on against it: event 145, then 142, then the tournament.
  ASSERT_TRUE(Click("Select/Cells/Cell0"));
  ASSERT_TRUE(Click("Select/Ready/Start"));
  ASSERT_TRUE(Click("Invalid/Start"));
  MainEventManager* events = MainEventManager::instance();
  // The first event is only read here; PlayEvent then waits again and taps it away. The same
  // pattern follows for 142, and the fight must stay hidden until that one is gone too.
  home.world.Advance(1.5);
  EXPECT_EQ(events->bottomContext->text(), "Fine.");
  PlayEvent(1);
  home.world.Advance(1.5);
  EXPECT_EQ(events->bottomContext->text(), "Opening");
  EXPECT_FALSE(fight->gameObject().activeSelf());
  PlayEvent(1);
  EXPECT_TRUE(fight->gameObject().activeInHierarchy());
}

// Adds what a full run needs. StrongAndFrail and ScriptOpeners have to be called before StartMeet,
// because duels begin as soon as the opening event is tapped away.
struct WholeTournament : FestivalPanel {
  // Every fighter kills with one hit and is killed by one: the opener wins each duel.
  void StrongAndFrail() {
    auto& s = *dm->PlayerStat;
    // Clearing everything first leaves the other stats at their defaults, so no value from the
    // world's setup can sway a duel.
    s = {};
    s.Health = 100;
    s.Power = 200;
  }
  // The opener draws: the sister's side opens when `sisterWins`, else the other side; the left in
  // duels without her.
  void ScriptOpeners(bool sisterWins) {
    // The callback looks at the two fighters at the time of each draw, so one script serves the
    // whole tournament. For any range but the two opening draws it returns nullopt and so scripts
    // nothing.
    dice.byRange = [this, sisterWins](int lo, int hi) -> std::optional<int> {
      if (lo != 0 || (hi != 54 && hi != 44)) return std::nullopt;
      const auto& panels = fight->_BattleDisplayClasses;
      const bool sisterLeft = panels[0].NpcData && panels[0].NpcData->isMe;
      const bool sisterRight = panels[1].NpcData && panels[1].NpcData->isMe;
      // A duel without the sister keeps this value, so the left fighter opens and wins it.
      bool leftOpens = true;
      if (sisterLeft) leftOpens = sisterWins;
      // With her on the right the answer flips: if she is to win, the left must not open.
      if (sisterRight) leftOpens = !sisterWins;
      // b < a: the left opens.
      if (hi == 54) return leftOpens ? 10 : 0;
      return leftOpens ? 0 : 10;
    };
  }
  // Plays on, choosing her opening attack when asked, until the closing event shows.
  void PlayToTheEnd() {
    MainEventManager* events = MainEventManager::instance();
    // 600 steps of 0.1 s allow 60 s of game time before the run counts as stuck.
    for (int step = 0; step < 600; ++step) {
      // StartMeet has already played the opening event, so an event on show at this point is the
      // closing one.
      if (events->eventGameObject && events->eventGameObject->activeSelf()) return;
      // This button is visible while the fight waits for her opening attack; without a press the
      // duel would not go on.
      if (fight->PlayerControlPhysicalBtn->gameObject().activeInHierarchy()) {
        ++choices;
        ASSERT_TRUE(Click("Stage/Fight/Physical"));
      }
      home.world.Advance(0.1);
    }
    FAIL() << "the tournament did not end";
  }
  void StartMeet() {
    // Wish 0 keeps her plea out of the way, so Start leads straight to event 142.
    Open(0);
    ASSERT_TRUE(Click("Select/Cells/Cell0"));
    ASSERT_TRUE(Click("Select/Ready/Start"));
    PlayEvent(1);
  }
  std::string DialogMessage() {
    pf::GameObject* message = home.world.Find("Canvas/AndroidCommonPopup/Panel/Message");
    // Gives an empty string when no dialog is open, so a missing dialog fails the comparison
    // instead of crashing.
    return message ? message->GetComponent<pf::Text>()->text() : "";
  }
  int choices = 0;
};

TEST_F(WholeTournament, TheSisterOutInRoundZeroLeavesAnNpcChampionAndOkClosesThePanel) {
  StrongAndFrail();
  ScriptOpeners(false);
  // A copy taken after the stats were set, so the comparison at the end shows only what the
  // tournament itself changed.
  const DataManager::PlayerStatClass before = *dm->PlayerStat;
  const int gold = dm->Gold;
  StartMeet();
  PlayToTheEnd();
  EXPECT_EQ(choices, 0) << "she never opened";
  Festival_Fight::Entrant champion;
  // Key 2 holds the final's fighters, and the one not marked isDie is the champion.
  for (const auto& e : fight->_battleMatchDictionary[2])
    if (!e->isDie) champion = e;
  ASSERT_TRUE(champion);
  EXPECT_FALSE(champion->isMe);
  for (const auto& e : fight->_npcDataLists)
    if (e->isMe) {
      EXPECT_TRUE(e->isDie);
    }
  MainEventManager* events = MainEventManager::instance();
  home.world.Advance(1.5);
  // Taps away the first line, "Final", so that the "-" line is on show when the speaker's title is
  // read.
  ASSERT_TRUE(home.world.Click("Canvas/MainEvent/Bottom"));
  home.world.Advance(1.5);
  EXPECT_EQ(events->bottomTitleText->text(), champion->NpcName) << "the champion speaks the \"-\" line";
  PlayEvent(1);
  home.world.Frames(1);
  EXPECT_EQ(DialogMessage(), "최종 우승은 " + champion->NpcName + "입니다!! ");
  ASSERT_TRUE(home.world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  home.world.Frames(2);
  EXPECT_FALSE(festival->gameObject().activeSelf());
  EXPECT_TRUE(hub->_menuBtnClasses[5].MenuBtn->interactable());
  // Nothing written to the game state, and the table keeps its "-".
  for (auto name : DataManager::PlayerStatClass::Names())
    EXPECT_EQ(*dm->PlayerStat->Find(name), *before.Find(name)) << name;
  EXPECT_EQ(dm->Gold, gold);
  // The champion's name must go into a copy. Written into the row itself, it would replace the "-"
  // and the next tournament would announce the old champion.
  EXPECT_EQ(dm->EventClasses[1]->EventConversations[1].contextType, "-");
}

TEST_F(WholeTournament, ASisterChampionSpeaksTheClosingLinesAndTheTableRowStaysAsItWas) {
  StrongAndFrail();
  ScriptOpeners(true);
  StartMeet();
  PlayToTheEnd();
  EXPECT_GE(choices, 1) << "her first duel, on the right, waits for the player";
  Festival_Fight::Entrant champion;
  for (const auto& e : fight->_battleMatchDictionary[2])
    if (!e->isDie) champion = e;
  ASSERT_TRUE(champion);
  EXPECT_TRUE(champion->isMe);
  MainEventManager* events = MainEventManager::instance();
  home.world.Advance(1.5);
  ASSERT_TRUE(home.world.Click("Canvas/MainEvent/Bottom"));
  home.world.Advance(1.5);
  EXPECT_EQ(events->bottomTitleText->text(), "Mina");
  // Checked while the closing event is still open, when her name is on show in place of the "-".
  EXPECT_EQ(dm->EventClasses[1]->EventConversations[1].contextType, "-");
  PlayEvent(1);
  home.world.Frames(1);
  EXPECT_EQ(DialogMessage(), "최종 우승은 Mina입니다!! ");
  ASSERT_TRUE(home.world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  home.world.Frames(2);
  EXPECT_FALSE(festival->gameObject().activeSelf());
}

TEST(FestivalData, TheShippedTablesHoldEveryEntrantAndTheThreeEvents) {
  // A file that is missing or malformed makes parse throw, which gtest reports as a failure of
  // this test.
  auto load = [](const char* file) {
    std::ifstream in(std::string(TAVIX_SOURCE_DIR) + "/data/" + file);
    return nlohmann::json::parse(in);
  };
  const auto npcs = load("NPC_DATA.json");
  const auto texts = load("LOCALIZING_DATA.json");
  const auto events = load("EVENT_DATA.json");
  std::map<std::string, nlohmann::json> textById;
  // If two texts shared an Id, the later one would replace the earlier.
  for (const auto& t : texts) textById[t["Id"].get<std::string>()] = t["LocalizingLanguages"];
  std::set<std::string> ids;
  for (const auto& n : npcs) {
    ids.insert(n["Id"].get<std::string>());
    const auto found = textById.find(n["Name"].get<std::string>());
    ASSERT_NE(found, textById.end()) << n["Id"];
    // A language that is absent reads as an empty string here, so a missing translation fails just
    // like a blank one.
    for (const char* language : {"kr", "us", "jp", "ch"})
      EXPECT_FALSE(found->second.value(language, "").empty()) << n["Id"] << " " << language;
    EXPECT_FALSE(n["Image"].get<std::string>().empty());
  }
  // The ids must run from 0 to kPoolSize - 1 without a gap; further rows beyond them do no harm.
  for (int i = 0; i < Festival_Fight::kPoolSize; ++i) EXPECT_TRUE(ids.count(std::to_string(i))) << i;
  std::map<int, nlohmann::json> eventById;
  for (const auto& e : events) eventById[e["Id"].get<int>()] = e;
  for (int id : {142, 143, 145}) {
    // This has to come before the [] below, which would insert an empty entry for a missing id.
    ASSERT_TRUE(eventById.count(id)) << id;
    EXPECT_NE(eventById[id]["showSceneName"], "메인") << "never a month-end event";
  }
  bool championLine = false;
  // One "-" line is enough; without any, event 143 would have no place for the champion to speak.
  for (const auto& line : eventById[143]["EventConversations"]) championLine |= line["contextType"] == "-";
  EXPECT_TRUE(championLine);
  for (const char* id : {"65182", "Spirit", "94099", "98427"}) EXPECT_TRUE(textById.count(id)) << id;
}

}  // namespace
