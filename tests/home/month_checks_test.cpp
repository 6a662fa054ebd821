// The month end's checks: illness, running away, the peddler, and the endings they start.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "core/SoundManager.h"
#include "home/BtnManager.h"
#include "home/GameManger.h"
#include "home/support/HomeSceneWorld.h"
#include "home/MainManager.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "schedule/Event_Talk.h"
#include "server/ServerManager.h"
#include "story/EndingManager.h"
#include "support/GameWorld.h"

namespace {

using tavix::test::GameWorld;

// Runs the month-end checks one at a time on a MainManager in a title scene and reads what each of
// them set off. Stats puts the player's numbers in place, a test calls checkmalady, checkrunaway
// or CheckPedding, and the result shows up in the talk boxes, the background music, the ending
// scene or the count of interstitials. TalkText, Music and EndingShown all let time pass, so the
// order in which a test reads them matters. EndingShown has to come after any look at main or
// talk, because an ending scene replaces the scene they live in.
struct MonthChecks : ::testing::Test {
  GameWorld w{{.scene = "TitleScene"}};
  DataManager* dm = w.dm;
  MainManager* main = nullptr;
  Event_Talk* talk = nullptr;
  BtnManager* hub = nullptr;
  int interstitials = 0;

  void SetUp() override {
    // Loading the ending scene drops the objects of the current one; the data manager has to
    // outlive that.
    w.scenes().DontDestroyOnLoad(dm->gameObject());
    main = &w.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
    w.ads().onInterstitial = [this] { ++interstitials; };
    hub = &BtnManager::Build(*w.canvas);
    ServerManager::Instance()->_isCompleteFirstTalk = true;  // no first-day introduction over the checks
    // The talk is built under the hub's menu, so the hub comes first; the tap paths such as
    // Canvas/Menu/Event_Talk/MaladyBox depend on this nesting.
    talk = &Event_Talk::Build(*hub->Menu);
    w.Frames(1);
    dm->IAPCheck = true;  // no ad draws unless a test asks for them
    for (const char* id : {"123", "150", "151", "152", "153", "154", "170", "171", "172", "173", "174", "175"})
      dm->LocalizingDictionary[id] = std::string("line ") + id;
  }
  // The default morality and character add up to 80, well past the 50 up to which the running-away
  // table expects trouble.
  void Stats(int stress, int malady, int health, int strength, int morality = 40, int character = 40) {
    auto& s = *dm->PlayerStat;
    s.Stress = stress;
    s.Malady = malady;
    s.Health = health;
    s.Strength = strength;
    s.Morality = morality;
    s.Character = character;
  }
  // The ending the ending scene was asked for, once its load is done; none when none loaded.
  std::optional<std::optional<int>> EndingShown() {
    w.Frames(3);
    pf::GameObject* host = pf::FindObject(EndingManager::kObjectName);
    auto* ending = host ? host->GetComponent<EndingManager>() : nullptr;
    if (!ending || ending->shownEndings.empty()) return std::nullopt;
    // The two optionals mean different things: an empty outer one says no ending was shown, an
    // empty inner one says an ending was shown without an id.
    return ending->shownEndings.back();
  }
  // Gives the clip's name after 1.5 s, or an empty string when there is no source or no clip.
  std::string Music() {
    w.Advance(1.5);
    auto& source = w.sound->backgroundAudioSource;
    return source && source->clip ? source->clip->name : std::string();
  }
  bool TalkShown() const { return talk->box[1]->activeSelf() || talk->box[2]->activeSelf(); }
  // The line of the box on show, once typed.
  std::string TalkText() {
    w.Advance(0.5);
    // The boxes and their texts are offset by one: box 1 writes to txt 0 and box 2 to txt 1. With
    // neither box on show this still returns txt 1, so check TalkShown first.
    return talk->box[1]->activeSelf() ? talk->txt[0]->text() : talk->txt[1]->text();
  }
};

// One row of the illness table: the four statistics, whether the sister was already ill, and what
// the check should do. The same statistics can lead to different outcomes depending on wasSick.
struct IllnessCase {
  const char* name;
  int stress, malady, health, strength;
  bool wasSick;
  enum { IllnessEnding, FallsIll, Recovers, NoChange } outcome;
};

// GoogleTest prints a failing parameter through this function, so a report names the row instead
// of dumping its bytes.
void PrintTo(const IllnessCase& c, std::ostream* os) { *os << c.name; }

class Illness : public MonthChecks, public ::testing::WithParamInterface<IllnessCase> {};

TEST_P(Illness, FollowsStressMaladyHealthAndStrength) {
  const IllnessCase& c = GetParam();
  // Morality and character total 120, so an ending seen here cannot come from running away.
  Stats(c.stress, c.malady, c.health, c.strength, 60, 60);
  main->sick = c.wasSick;
  main->checkmalady();
  switch (c.outcome) {
    case IllnessCase::IllnessEnding:
      // Read before EndingShown, whose frames replace the scene that owns main.
      EXPECT_FALSE(main->sick) << "cleared before every ending";
      EXPECT_EQ(EndingShown(), std::optional<std::optional<int>>(42));
      break;
    case IllnessCase::FallsIll:
      EXPECT_TRUE(main->sick);
      EXPECT_TRUE(TalkShown());
      EXPECT_EQ(TalkText(), "line 150") << "the first sickness line";
      EXPECT_EQ(Music(), "bgm_main_sick");
      EXPECT_EQ(EndingShown(), std::nullopt);
      break;
    case IllnessCase::Recovers:
      EXPECT_FALSE(main->sick);
      EXPECT_TRUE(TalkShown());
      EXPECT_EQ(TalkText(), "line 153");
      break;
    case IllnessCase::NoChange:
      EXPECT_EQ(main->sick, c.wasSick);
      EXPECT_FALSE(TalkShown());
      EXPECT_EQ(EndingShown(), std::nullopt);
      break;
  }
}

// The rows sit on both sides of each limit. Stress 301 ends the game where 300 changes nothing.
// Lowering health from 450 to 400 takes health plus strength from 750 to 700, which 3.5 x 200 just
// reaches, and so turns falling ill into the ending. StillSick repeats the numbers of FallsIll
// with the illness already there, and no second talk opens.
INSTANTIATE_TEST_SUITE_P(Table, Illness,
                         ::testing::Values(IllnessCase{"Stress301", 301, 0, 1000, 1000, false,
                                                       IllnessCase::IllnessEnding},
                                           IllnessCase{"Stress300", 300, 0, 1000, 1000, false, IllnessCase::NoChange},
                                           // x = 450 >= 450 but 700 < 750: ill, not the ending.
                                           IllnessCase{"FallsIll", 100, 200, 450, 300, false, IllnessCase::FallsIll},
                                           // 3.5 x 200 = 700 = 400 + 300, and x = 450 >= 400.
                                           IllnessCase{"MaladyEqualsHealthAndStrength", 100, 200, 400, 300, false,
                                                       IllnessCase::IllnessEnding},
                                           IllnessCase{"StillSick", 100, 200, 450, 300, true, IllnessCase::NoChange},
                                           IllnessCase{"Recovers", 0, 10, 450, 300, true, IllnessCase::Recovers},
                                           IllnessCase{"Healthy", 0, 10, 450, 300, false, IllnessCase::NoChange}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the statistics of the FallsIll row, but morality and character of 5 each: their sum of 10
// is the highest for which the running-away table expects ending 41. The third tap closes the
// talk, and only then does that check run.
TEST_F(MonthChecks, TheSicknessTalkPlaysItsThreeLinesThenTheRunningAwayCheck) {
  Stats(100, 200, 450, 300, 5, 5);  // so the running-away check ends the game
  main->checkmalady();
  for (const char* line : {"line 150", "line 151", "line 152"}) {
    ASSERT_TRUE(TalkShown());
    // TalkText also gives the line half a second to be typed before the tap that follows.
    EXPECT_EQ(TalkText(), line);
    ASSERT_TRUE(w.Click("Canvas/Menu/Event_Talk/MaladyBox"));
  }
  // The ending scene replaces this one, talk and all.
  EXPECT_EQ(EndingShown(), std::optional<std::optional<int>>(41));
}

// In the home scene the talks turn its cover on; their boxes must show over it and take taps.
TEST(MonthTalksOnTheHomeScene, TheSicknessTalkShowsOverTheCover) {
  tavix::test::HomeSceneWorld home;
  ServerManager::Instance()->_isCompleteFirstTalk = true;
  home.dm->LocalizingDictionary["150"] = "line 150";
  home.dm->LocalizingDictionary["151"] = "line 151";
  GameManger& scene = home.Enter();
  MainManager* main = MainManager::instance();
  // Uses the scene's own manager when there is one and adds one only when there is none.
  if (!main) main = &home.world.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
  Event_Talk* talk = pf::FindFirst<Event_Talk>(true);
  ASSERT_TRUE(talk);
  main->sick = true;
  talk->Malady_num = 0;
  talk->Malady_Talk();
  home.world.Advance(0.5);
  ASSERT_TRUE(scene.WBG && scene.WBG->activeSelf());
  const auto order = pf::ui::DrawOrder();
  // Gives an object's position in the draw order; a higher number is drawn later and so lies on
  // top.
  auto at = [&order](const pf::GameObject* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
  EXPECT_GT(at(talk->box[1].Get()), at(scene.WBG.Get()));
  // The tap goes through the screen like a player's, so the next line appears only if the cover
  // does not catch it.
  ASSERT_TRUE(home.world.Click(talk->box[1]->Path()));
  home.world.Advance(0.5);
  EXPECT_EQ(talk->txt[0]->text(), "line 151");
}

// A dialog shows over the sister even while a talk or a period raises her over the home screen.
TEST(MonthTalksOnTheHomeScene, ADialogShowsOverTheRaisedSister) {
  tavix::test::HomeSceneWorld home;
  ServerManager::Instance()->_isCompleteFirstTalk = true;
  GameManger& scene = home.Enter();
  // Raises the sister by hand, as a talk or a period would, before the dialog opens.
  MainManager::SetSisterSortingOrder(2);
  auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  ASSERT_TRUE(dialog);
  home.world.Frames(1);
  const auto order = pf::ui::DrawOrder();
  auto at = [&order](const pf::GameObject* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
  pf::GameObject* panel = dialog->gameObject().Find("Panel");
  ASSERT_TRUE(panel && scene.cha);
  EXPECT_GT(at(panel), at(&scene.cha->gameObject()));
}

// A row holds only the sum of morality and character, because the outcome depends on the sum and
// not on how it is split.
struct RunawayCase {
  int moralityAndCharacter;
  bool sick;
  enum { RunawayEnding, TwoMonths, OneMonth, Discontent, Peddler } outcome;
};

void PrintTo(const RunawayCase& c, std::ostream* os) { *os << c.moralityAndCharacter << (c.sick ? " sick" : ""); }

class RunningAway : public MonthChecks, public ::testing::WithParamInterface<RunawayCase> {};

TEST_P(RunningAway, FollowsMoralityAndCharacter) {
  const RunawayCase& c = GetParam();
  // Splits the sum without losing the odd point: 11 becomes 5 and 6.
  Stats(0, 0, 500, 500, c.moralityAndCharacter / 2, c.moralityAndCharacter - c.moralityAndCharacter / 2);
  main->sick = c.sick;
  dm->Year = 1230;
  dm->Month = 5;
  dm->Day = 31;
  main->checkrunaway();
  // Taps until the box closes, at most 8 times so that a talk that never ends cannot hang the
  // test. A failed ASSERT_TRUE leaves only this lambda, not the test around it.
  auto tapThrough = [&] {
    for (int i = 0; i < 8 && TalkShown(); ++i) ASSERT_TRUE(w.Click("Canvas/Menu/Event_Talk/RunawayBox"));
  };
  switch (c.outcome) {
    case RunawayCase::RunawayEnding:
      EXPECT_FALSE(TalkShown());
      EXPECT_EQ(EndingShown(), std::optional<std::optional<int>>(41));
      break;
    case RunawayCase::TwoMonths:
    case RunawayCase::OneMonth: {
      const int months = c.outcome == RunawayCase::TwoMonths ? 2 : 1;
      // The length of the absence is fixed when the talk opens; the calendar is looked at after
      // the taps, when May (5) has become July (7) for two months or June (6) for one.
      EXPECT_EQ(main->RunAwayNum, months);
      EXPECT_EQ(TalkText(), "line 170");
      tapThrough();
      EXPECT_EQ(dm->Month, 5 + months);
      EXPECT_EQ(Music(), "bgm_main");
      break;
    }
    case RunawayCase::Discontent:
      EXPECT_EQ(main->RunAwayNum, 0);
      EXPECT_EQ(TalkText(), "line 123");
      // Discontent marks isRunWay although she stays: no months are lost, and the date is still in
      // May after the talk.
      EXPECT_TRUE(dm->isRunWay);
      tapThrough();
      EXPECT_EQ(dm->Month, 5);
      break;
    case RunawayCase::Peddler:
      EXPECT_FALSE(TalkShown());
      EXPECT_EQ(Music(), "bgm_main");
      EXPECT_FALSE(dm->isRunWay);
      break;
  }
  if (c.outcome != RunawayCase::RunawayEnding) {
    EXPECT_EQ(EndingShown(), std::nullopt);
  }
}

// Each band is tested at its edges: up to 10 the ending, 11 to 20 two months away, 21 to 30 one
// month, 31 to 50 discontent, and from 51 on the peddler. The last row has a sum of 35, which
// would mean discontent, but an ill sister goes straight on to the peddler.
INSTANTIATE_TEST_SUITE_P(
    Table, RunningAway,
    ::testing::Values(RunawayCase{10, false, RunawayCase::RunawayEnding},
                      RunawayCase{11, false, RunawayCase::TwoMonths}, RunawayCase{20, false, RunawayCase::TwoMonths},
                      RunawayCase{21, false, RunawayCase::OneMonth}, RunawayCase{30, false, RunawayCase::OneMonth},
                      RunawayCase{31, false, RunawayCase::Discontent}, RunawayCase{50, false, RunawayCase::Discontent},
                      RunawayCase{51, false, RunawayCase::Peddler}, RunawayCase{35, true, RunawayCase::Peddler}),
    [](const auto& info) { return std::to_string(info.param.moralityAndCharacter) + (info.param.sick ? "Sick" : ""); });

TEST_F(MonthChecks, ThePeddlerButtonShowsOnlyInThePeddlersMonths) {
  auto row = std::make_shared<DataManager::PeddlingData>();
  row->Year = 1230;
  row->Month = 6;
  dm->Peddlings.push_back(row);
  dm->Year = 1230;
  // June comes first, so the July round must hide a button that is already showing, not just leave
  // it hidden.
  for (auto [month, shown] : {std::pair{6, true}, {7, false}}) {
    dm->Month = month;
    main->CheckPedding();
    EXPECT_EQ(hub->PeddingBtn->activeSelf(), shown) << month;
  }
}

TEST_F(MonthChecks, TheInterstitialFollowsTheRandomDrawAgainstTheAdPercentage) {
  dm->IAPCheck = false;
  for (int percent : {0, 30, 50, 70, 100}) {
    for (int round = 0; round < 10; ++round) {
      dm->adMobShowingPercent = percent;
      // Drawing from a copy foretells the number CheckPedding will get without using it up. This
      // holds only while CheckPedding's first draw is this same range of 0 to 100. The limit is
      // inclusive: a draw of 30 at 30 percent shows the ad, and even at 0 percent a draw of 0
      // does.
      pf::Random copy = w.engine().random();
      const int r = copy.RangeInclusive(0, 100);
      const int before = interstitials;
      main->CheckPedding();
      EXPECT_EQ(interstitials - before, r <= percent ? 1 : 0) << "r " << r << ", percent " << percent;
    }
  }
  dm->IAPCheck = true;
  // At 100 percent every draw would show an ad, so its absence can only come from IAPCheck.
  dm->adMobShowingPercent = 100;
  const int before = interstitials;
  main->CheckPedding();
  EXPECT_EQ(interstitials, before) << "a paying player never gets one";
}

TEST_F(MonthChecks, TheRegularEndingGoesWithoutAnId) {
  main->sick = true;
  main->ShowEnding();
  EXPECT_FALSE(main->sick);
  // std::in_place fills the outer optional with an empty inner one; a plain std::nullopt would
  // instead mean that no ending was shown.
  EXPECT_EQ(EndingShown(), std::optional<std::optional<int>>(std::in_place, std::nullopt));
}

}  // namespace
