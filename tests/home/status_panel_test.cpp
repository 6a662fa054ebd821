// The home screen's status panel: the tip rotation, the time left, the story events within reach
// and the three warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "home/DisplayPlayerStatus.h"
#include "home/MainManager.h"
#include "home/support/HomeSceneWorld.h"
#include "platform/Tween.h"

namespace {

using tavix::test::HomeSceneWorld;

// The tests enter the home scene with known texts, change the game state, rebuild the panel and
// read back what its lines show. home is declared before dm because dm is initialised from it.
// SetUp empties EventClasses, so a plain rebuild shows just the tip and the time left.
struct StatusPanel : ::testing::Test {
  HomeSceneWorld home;
  DataManager* dm = home.dm;
  DisplayPlayerStatus* panel = nullptr;

  void SetUp() override {
    // Filled in after HomeSceneWorld is built, because making the server client there starts the
    // dictionary afresh. The 38 tip ids form 19 pairs of title and context, indexes 0 to 18.
    auto& texts = dm->LocalizingDictionary;
    for (int id = 51059; id <= 51096; ++id) texts[std::to_string(id)] = "tip" + std::to_string(id);
    texts["51051"] = "Time\\nleft";
    texts["51054"] = "{0}y{1}m";
    texts["51055"] = "Home {0}";
    texts["51056"] = "{0} at home";
    texts["51052"] = "Field {0}";
    texts["51053"] = "{0} in the field";
    texts["51048"] = "STRESS";
    texts["51049"] = "stress";
    texts["51057"] = "SICK";
    texts["51058"] = "sick";
    texts["65758"] = "ILLNESS";
    texts["65759"] = "illness";
    home.Enter();
    panel = DisplayPlayerStatus::instance();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->lines.size(), 7u);
    dm->EventClasses.clear();
  }
  // Rebuilds the panel before reading it, so a test can change the state and call this alone.
  // Hidden lines are skipped.
  std::vector<std::string> Titles() {
    panel->GetNowWorkingStatus();
    std::vector<std::string> titles;
    for (auto& line : panel->lines)
      if (line->gameObject().activeSelf()) titles.push_back(line->title_Text->text());
    return titles;
  }
};

// Index 18 gives 51059 + 2 * 18 = 51095 for the title and the next id for the context. The stored
// number becomes 19, one past the last pair, so the next rebuild falls back to index 0 and stores
// 1.
TEST_F(StatusPanel, TipsGoRoundAndABadStoredIndexReadsAsTheFirst) {
  Crypto::SetInt("TIP_NUM", 18);
  EXPECT_EQ(Titles().front(), "tip51095");
  EXPECT_EQ(panel->lines[0]->context_Text->text(), "tip51096");
  EXPECT_EQ(Crypto::GetInt("TIP_NUM", 0), 19);
  EXPECT_EQ(Titles().front(), "tip51059");
  EXPECT_EQ(Crypto::GetInt("TIP_NUM", 0), 1);
  for (int stored : {-1, -1000, 19, 5000}) {
    SCOPED_TRACE(stored);
    Crypto::SetInt("TIP_NUM", stored);
    EXPECT_EQ(Titles().front(), "tip51059");
    EXPECT_EQ(Crypto::GetInt("TIP_NUM", 0), 1);
  }
}

TEST_F(StatusPanel, TimeLeftFollowsTheTipWhenNoEventIsWithinReach) {
  dm->Year = 1230;
  dm->Month = 3;
  auto titles = Titles();
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1], "Time\\nleft") << "the title keeps its written break";
  // Counted to month 12 of 1233: three years from 1230, and 12 - 3 = 9 months.
  EXPECT_EQ(panel->lines[1]->context_Text->text(), "3y9m");
  dm->Year = 1233;
  dm->Month = 12;
  Titles();
  EXPECT_EQ(panel->lines[1]->context_Text->text(), "0y0m");
}

TEST_F(StatusPanel, WarningsAtTheirThresholdsInTheirOrder) {
  // Illness needs both malady * 4.5 >= health + strength and (malady + stress) * 2.5 >= health.
  // The second row meets only the latter (0 < 300, but 500 >= 300), so it shows STRESS alone.
  struct Case {
    int stress, malady, health, strength;
    bool sick;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {199, 0, 300, 0, false, {}},
      {200, 0, 300, 0, false, {"STRESS"}},
      {0, 0, 300, 0, true, {"SICK"}},
      // Both illness conditions: 34 * 4.5 = 153 >= 150 and (34 + 6) * 2.5 = 100 >= 100.
      {6, 34, 100, 50, false, {"ILLNESS"}},
      // 33 * 4.5 = 148.5 < 150.
      {6, 33, 100, 50, false, {}},
      // The first condition holds, the second not: (40 + 0) * 2.5 = 100 < 101.
      {0, 40, 101, 0, false, {}},
      {200, 100, 100, 50, true, {"STRESS", "SICK", "ILLNESS"}},
  };
  MainManager* main = MainManager::instance();
  if (!main) {
    main = &home.world.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
    home.world.Frames(1);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stress << " " << c.malady << " " << c.sick);
    dm->PlayerStat->Stress = c.stress;
    dm->PlayerStat->Malady = c.malady;
    dm->PlayerStat->Health = c.health;
    dm->PlayerStat->Strength = c.strength;
    main->sick = c.sick;
    // An earlier case may have left the panel open; it has to start closed for _isShowStatus to
    // tell what this case's warnings did.
    if (panel->_isShowStatus) panel->ShowStatus();
    auto titles = Titles();
    ASSERT_EQ(titles.size(), 2 + c.warnings.size());
    EXPECT_EQ(std::vector<std::string>(titles.begin() + 2, titles.end()), c.warnings);
    EXPECT_EQ(panel->_isShowStatus, !c.warnings.empty()) << "a warning slides the panel in, once";
    EXPECT_EQ(panel->arrowInImage->color.g, c.warnings.empty() ? 1.0f : 0.0f);
  }
}

// A rebuild stops the pulse of the warning line it replaces: three rebuilds leave one pulse.
TEST_F(StatusPanel, ARebuildStopsThePulsesItReplaces) {
  dm->PlayerStat->Stress = 200;
  for (int i = 0; i < 3; ++i) Titles();
  pf::GameObject& warning = panel->lines[2]->gameObject();
  ASSERT_EQ(panel->lines[2]->title_Text->text(), "STRESS");
  // Killing the pulse can leave the line at any size between its extremes, so the rebuild below
  // has to restore the scale itself.
  EXPECT_EQ(pf::tween::KillAll(warning.transform()), 1);
  dm->PlayerStat->Stress = 0;
  Titles();
  EXPECT_EQ(warning.transform().localScale.x, 1) << "back to its size";
}

TEST_F(StatusPanel, EventsAreCountedByTheirSceneWithoutThePlannedMonth) {
  auto row = [](int id, const char* scene, const char* schedule) {
    auto e = std::make_shared<EventClass>();
    e->Id = id;
    e->showSceneName = scene;
    e->scheduleName = schedule;
    e->eventPossibleCount = 1;
    return e;
  };
  // A schedule name outside the month's plan does not keep a row out of reach.
  dm->EventClasses = {row(1, "메인", "Dance"), row(2, "모험", ""), row(3, "모험", ""), row(4, "축제", "")};
  auto late = row(5, "메인", "");
  late->EventLowerLimitYear = 1300;
  dm->EventClasses.push_back(late);
  // The fifth row opens in 1300 and the world stands in 1220, so four remain. The row with the
  // fourth scene name is within reach too, but adds to neither the home count nor the field count.
  EXPECT_EQ(panel->ActionEventCheck().size(), 4u);
  auto titles = Titles();
  ASSERT_EQ(titles.size(), 4u);
  EXPECT_EQ(titles[1], "Home 1");
  EXPECT_EQ(titles[2], "Field 2");
}

}  // namespace
