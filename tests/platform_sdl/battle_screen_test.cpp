// The battle screen over the field with the sample data, in the four languages: at each moment
// of a fight (the encounter, the confirmation, the sister's turn, the result, the victory, the
// rewards with their drops, the boss, the escape) every label shown fits its box. With a display (Xvfb) each moment is also drawn in a window
// and written as battle_<language>_<moment>.png beside the build, for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adventure/ActionManager.h"
#include "adventure/BattleManager.h"
#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Scene.h"
#include "platform/TextFit.h"
#include "platform/Ui.h"
#include "server/LocalizingTexts.h"
#include "server/ServerManager.h"
#include "server/TableKeys.h"
#include "server/TableLoad.h"
#include "server/TableParsers.h"
#include "support/GameWorld.h"

#ifdef TAVIX_HAVE_WINDOW
#include <SDL_ttf.h>

#include "platform/sdl/FontSet.h"
#include "platform/sdl/TextCache.h"
#include "platform_sdl/support/ShotWindow.h"
#endif

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// empty text itself.
std::string ReadSample(std::string_view key) {
  std::ifstream in(fs::path(TAVIX_SOURCE_DIR) / "data" / (std::string(key) + ".json"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The texts, items and monsters of the sample data in `language`, as the game-data load leaves
// them in the game state.
void LoadSampleData(DataManager& dm, const std::string& language) {
  gamedata::GameTables tables;
  gamedata::LocalizingDictionary dictionary = gamedata::DefaultLocalizingTexts(language);
  gamedata::TableContext context;
  context.language = language;
  // The lookup holds the local dictionary by reference, so it reads the texts as they stand at
  // each call, and it must not be used once the dictionary has been moved away below.
  context.lookup = [&dictionary](const std::string& id) { return ExtensionMethods::GetLocalizingText(dictionary, id); };
  for (const TableKey& table : TableKeys) {
    if (table.handling == TableHandling::Dropped) continue;
    const std::string json = ReadSample(table.key);
    // A fatal assertion only leaves this function, which is also why it returns void. The test
    // wraps the call in ASSERT_NO_FATAL_FAILURE so that it stops too.
    ASSERT_FALSE(json.empty()) << table.key;
    auto error = gamedata::LoadTable(table.id, json, tables, dictionary, context);
    ASSERT_FALSE(error) << table.key << ": " << *error;
  }
  // The names go into the texts here, so SisterName and PlayerName must be set on dm before this
  // function is called. The step comes after the loop, when the tables are loaded, and before the
  // dictionary is moved.
  gamedata::RewriteLocalizingTexts(dictionary, {dm.SisterName, dm.PlayerName, "WOMAN"}, context.lookup);
  dm.LocalizingDictionary = std::move(dictionary);
  dm.serverBaseItemClasses = std::move(tables.serverBaseItemClasses);
  dm.monsterClass = std::move(tables.monsterClass);
  dm.monsterIndun = std::move(tables.monsterIndun);
}

#ifdef TAVIX_HAVE_WINDOW
struct Misfit {
  std::string path, text;
  pf::TextFit fit;
};

// Gathers the labels that do not fit, measured with the real fonts against their world rectangle,
// so no window has to be open. Labels nobody can see are passed over: disabled, inactive, empty,
// fully transparent or without a width.
std::vector<Misfit> Misfits(pf::TextMeasure& measure) {
  std::vector<Misfit> out;
  for (pf::Text* label : pf::FindAll<pf::Text>(false)) {
    if (!label->enabled() || !label->gameObject().activeInHierarchy() || label->text().empty()) continue;
    if (label->color.a <= 0) continue;
    const pf::Rect rect = label->gameObject().transform().WorldRect();
    if (rect.w <= 0) continue;
    const pf::TextFit fit = pf::ui::FitText(*label, {rect.w, rect.h}, 1, measure);
    // There are two ways to fail: the text had to be cut, or it was shrunk below the kit's minimum
    // size. A label drawn at exactly the minimum still passes.
    if (fit.cut || fit.pixelSize < pf::ui::kMinFontSize) out.push_back({label->gameObject().Path(), label->text(), fit});
  }
  return out;
}
#endif

class BattleScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(BattleScreen, EveryLabelOfEachMomentOfAFightFitsItsBox) {
#ifndef TAVIX_HAVE_WINDOW
  GTEST_SKIP() << "built without the window: no fonts to measure with";
#else
  const std::string language = GetParam();
  // SDL_ttf stays initialised for the whole process, so a later language in the same run finds it
  // ready and does not start it again.
  if (!TTF_WasInit() && TTF_Init() != 0) GTEST_SKIP() << "no SDL_ttf: " << TTF_GetError();
  pf::sdl::FontSet fonts(language);
  // Asking for one font up front turns a machine without fonts into a skip instead of a row of
  // false misfits.
  if (!fonts.Get(36, false)) GTEST_SKIP() << "no font for " << language << " (fonts-noto-cjk)";
  pf::sdl::FontMeasure measure(fonts);

  tavix::test::GameWorld world;
  DataManager& dm = *world.dm;
  // Both names are set before LoadSampleData, which writes them into the texts.
  dm.SisterName = "Mina";
  dm.PlayerName = "Jun";
  dm.Year = 1226;
  dm.MaxAbilityCount = 999;
  dm.PlayerStat->Health = 120;
  dm.PlayerStat->Strength = 40;
  dm.PlayerStat->Int = 60;
  dm.PlayerStat->Faith = 30;
  dm.PlayerStat->Power = 400;
  dm.PlayerStat->Armor = 30;
  dm.PlayerStat->MagicDefense = 20;
  dm._BonusSpeedPercent = dm._BonusAtkPercent = dm._BonusHiddingPercent = 20;
  dm._BonusDropItemPercent = 100;  // every drop falls, so the rewards list them
  ServerManager::Instance()->localizingLanguage = language;
  ASSERT_NO_FATAL_FAILURE(LoadSampleData(dm, language));
  // The test keeps its own pointer to the zone, because it raises the zone's kill count later to
  // bring on the boss.
  auto zone = std::make_shared<DataManager::battleMapClass>();
  zone->zoneId = "13";
  dm.battleMapData->battleMapClasses.push_back(zone);
  // The data object has to be marked before the scene change, or it would go away with the old
  // scene and leave dm dangling.
  world.scenes().DontDestroyOnLoad(dm.gameObject());
  dm.AdventureDay = 10;
  world.scenes().LoadScene(ActionManager::kSceneName);
  world.Frames(2);
  ActionManager* field = ActionManager::instance();
  ASSERT_TRUE(field && field->battle);
  BattleManager& bm = *field->battle;

  std::unique_ptr<pf::testing::ShotWindow> window;
  // Pictures are taken only when the variable starts with 1. Otherwise window stays null and each
  // moment is only measured.
  if (const char* shots = std::getenv("TAVIX_BATTLE_SHOTS"); shots && *shots == '1')
    window = std::make_unique<pf::testing::ShotWindow>(language);
  const std::string screen = "Canvas/BattleManager/BattleScreen/";
  // Checks the screen as it stands and moves no time, so each caller first advances the world to
  // the moment it wants. The failures are not fatal, so one run reports the misfits of all the
  // moments, each under its language and name.
  auto moment = [&](const std::string& name) {
    SCOPED_TRACE(language + ", " + name);
    for (const Misfit& m : Misfits(measure))
      ADD_FAILURE() << m.path << " \"" << m.text << "\": drawn at " << m.fit.pixelSize
                    << (m.fit.cut ? ", cut to \"" + m.fit.shown + "\"" : std::string(", below the kit's minimum"));
    if (window) window->Save(world.engine(), fs::path(TAVIX_BINARY_DIR) / ("battle_" + language + "_" + name + ".png"));
  };

  moment("field");
  bm.EventStartByType();
  world.Advance(0.5);
  ASSERT_TRUE(bm.isBattle);
  moment("encounter");
  ASSERT_TRUE(world.Click(screen + "Encounter/Fight"));
  world.Advance(0.5);
  moment("confirm");
  ASSERT_TRUE(world.Click(screen + "Encounter/Confirm"));
  world.Advance(1.6);
  // Either side may hold the turn here. If it is not the player's, the notice is clicked and given
  // 0.7 s, so that the attack button can be used below.
  if (!bm._isPlayerTurn) {
    ASSERT_TRUE(world.Click(screen + "Notify"));
    world.Advance(0.7);
  }
  moment("turn");
  // With one hit point left, a single attack is enough to end the fight, and the victory and the
  // rewards below depend on that.
  bm._battleMonsterStat.MonsterRewardClass->HP = 1;
  ASSERT_TRUE(world.Click(screen + "Actions/Attack"));
  // The three waits add up after the click: the result is looked at after 0.3 s, the victory after
  // 1.3 s and the rewards after 2.8 s.
  world.Advance(0.3);
  moment("result");
  world.Advance(1.0);
  moment("victory");
  world.Advance(1.5);
  pf::GameObject* rewards = world.Find("Canvas/BattleRewardPopup");
  ASSERT_TRUE(rewards && rewards->activeInHierarchy());
  moment("rewards");
  ASSERT_TRUE(world.Click("Canvas/BattleRewardPopup/Panel/OK"));
  world.Frames(2);
  // The fight must be over before EventStartByType is called for the next one.
  ASSERT_FALSE(bm.isBattle);

  // The hundredth kill meets the boss, and from a boss she always gets away.
  zone->killCount = 100;
  bm.EventStartByType();
  world.Advance(0.5);
  ASSERT_TRUE(bm._isBoss);
  moment("boss");
  ASSERT_TRUE(world.Click(screen + "Encounter/Escape"));
  world.Frames(2);
  ASSERT_FALSE(bm.isBattle);

  // A monster she runs from tells her so, and the field is hers again.
  dm._BonusEscapePercent = 100;
  bm.EventStartByType();
  world.Advance(0.5);
  ASSERT_TRUE(bm.isBattle && !bm._isBoss);
  ASSERT_TRUE(world.Click(screen + "Encounter/Escape"));
  world.Advance(0.5);
  moment("escape");
  // The teleport popup is of the same type, so it is left out by its name. If several others were
  // active the last one found would count, and with none the pointer stays null and the assertion
  // below stops the test.
  CommonPopupScript* told = nullptr;
  for (CommonPopupScript* d : pf::FindAll<CommonPopupScript>())
    if (d->gameObject().activeInHierarchy() && d->gameObject().name != ActionManager::kTeleportPopupName) told = d;
  ASSERT_TRUE(told) << "the escape's dialog";
  ASSERT_TRUE(world.Click(*told->okGameObject));
  world.Frames(2);
  EXPECT_FALSE(bm.isBattle);
  moment("back");
#endif
}

// No name generator is given, so the tests are numbered 0 to 3 in this order, and the trace in
// moment is what names the language.
INSTANTIATE_TEST_SUITE_P(Languages, BattleScreen, ::testing::Values("kr", "us", "jp", "ch"));

}  // namespace
