// The fit check (no window is opened): every screen of the home scene and the planner, with the sample texts in the
// four languages, measured with the game's fonts. A label fails when the kit's rule has to cut
// its text or draws it below the smallest size the kit allows. With TAVIX_SHOT_DIR set, each
// screen is also drawn by the window back end on a private X server and written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "home/BtnManager.h"
#include "home/MainManager.h"
#include "home/support/HomeSceneWorld.h"
#include "platform/Scene.h"
#include "schedule/Schedule_.h"
#include "platform/TextFit.h"
#include "platform/Ui.h"
#include "server/LocalizingTexts.h"
#include "server/ServerManager.h"
#include "server/TableKeys.h"
#include "server/TableLoad.h"
#include "server/TableParsers.h"

#ifdef TAVIX_HAVE_WINDOW
#include <SDL_ttf.h>

#include "platform/sdl/FontSet.h"
#include "platform/sdl/TextCache.h"
#include "platform_sdl/support/ShotWindow.h"
#endif

namespace {

namespace fs = std::filesystem;
using tavix::test::HomeSceneWorld;

std::string ReadSample(std::string_view key) {
  std::ifstream in(fs::path(TAVIX_SOURCE_DIR) / "data" / (std::string(key) + ".json"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample game data in `language`, as the game-data load leaves it in the game state.
void LoadSampleData(DataManager& dm, const std::string& language) {
  gamedata::GameTables tables;
  gamedata::LocalizingDictionary dictionary = gamedata::DefaultLocalizingTexts(language);
  gamedata::TableContext context;
  context.language = language;
  context.lookup = [&dictionary](const std::string& id) { return ExtensionMethods::GetLocalizingText(dictionary, id); };
  for (const TableKey& table : TableKeys) {
    if (table.handling == TableHandling::Dropped) continue;
    const std::string json = ReadSample(table.key);
    ASSERT_FALSE(json.empty()) << table.key;
    auto error = gamedata::LoadTable(table.id, json, tables, dictionary, context);
    ASSERT_FALSE(error) << table.key << ": " << *error;
  }
  gamedata::RewriteLocalizingTexts(dictionary, {dm.SisterName, dm.PlayerName, "WOMAN"}, context.lookup);
  dm.LocalizingDictionary = std::move(dictionary);
  dm.serverBaseItemClasses = std::move(tables.serverBaseItemClasses);
  dm.serverSpecialItems = std::move(tables.serverSpecialItems);
  dm.EventClasses = std::move(tables.EventClasses);
  dm.NpcClasses = std::move(tables.NpcClasses);
  dm.SocialDataClasses = std::move(tables.SocialDataClasses);
  dm.BalanceScheduleDatas = std::move(tables.BalanceScheduleDatas);
  dm.talkDatas = std::move(tables.talkDatas);
  dm.NormalShop = std::move(tables.NormalShop);
  dm.CashShopList = std::move(tables.CashShopList);
  dm.TravelIllDatas = std::move(tables.TravelIllDatas);
  dm.relicDatas = std::move(tables.relicDatas);
  dm.FurnitureList = std::move(tables.FurnitureList);
}

struct Misfit {
  std::string path, text;
  pf::TextFit fit;
  int fontSize;
};

// Every label shown now whose text does not fit its box.
std::vector<Misfit> Misfits(pf::TextMeasure& measure) {
  std::vector<Misfit> out;
  for (pf::Text* label : pf::FindAll<pf::Text>(false)) {
    if (!label->enabled() || !label->gameObject().activeInHierarchy() || label->text().empty()) continue;
    if (label->color.a <= 0) continue;
    const pf::Rect rect = label->gameObject().transform().WorldRect();
    if (rect.w <= 0) continue;
    const pf::TextFit fit = pf::ui::FitText(*label, {rect.w, rect.h}, 1, measure);
    if (fit.cut || fit.pixelSize < pf::ui::kMinFontSize)
      out.push_back({label->gameObject().Path(), label->text(), fit, label->fontSize});
  }
  return out;
}

class ScreenFit : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenFit, EveryLabelOfTheHomeScreensAndThePlannerFitsItsBox) {
#ifndef TAVIX_HAVE_WINDOW
  GTEST_SKIP() << "built without the window: no fonts to measure with";
#else
  const std::string language = GetParam();
  if (!TTF_WasInit() && TTF_Init() != 0) GTEST_SKIP() << "no SDL_ttf: " << TTF_GetError();
  pf::sdl::FontSet fonts(language);
  if (!fonts.Get(36, false)) GTEST_SKIP() << "no font for " << language << " (fonts-noto-cjk)";
  pf::sdl::FontMeasure measure(fonts);

  HomeSceneWorld home;
  DataManager& dm = *home.dm;
  dm.SisterName = "Mina";
  dm.PlayerName = "Jun";
  // A new player's first month, whose neighbours the sample data has.
  dm.Year = 1225;
  dm.Month = 1;
  dm.Age = 10;
  ServerManager::Instance()->localizingLanguage = language;
  ServerManager::Instance()->_isCompleteFirstTalk = true;  // past the first-day introduction
  ASSERT_NO_FATAL_FAILURE(LoadSampleData(dm, language));
  home.Own(7, "FOOD")->name = "Honey bread";
  home.Enter();
  if (!MainManager::instance()) {
    home.world.scenes().GetActiveScene().Create("MainManager").AddComponent<MainManager>();
    home.world.Frames(1);
  }
  BtnManager* hub = BtnManager::instance();
  ASSERT_TRUE(hub);

  struct Screen {
    std::string name;
    std::function<void()> open;
  };
  std::vector<Screen> screens{{"home", [] {}}};
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10})
    screens.push_back({"menu " + std::to_string(i), [hub, i] { hub->Menubtn(i); }});
  // The planner's every tab, with the longer names of the events and travels.
  for (int tab = 0; tab < 5; ++tab)
    screens.push_back({"planner tab " + std::to_string(tab), [hub, tab] {
                         hub->Menubtn(5);
                         Schedule_* planner = Schedule_::instance();
                         if (planner && tab < static_cast<int>(planner->Schedule_Menu.size()))
                           if (pf::Button* b = planner->Schedule_Menu[tab].ScheduleMenuBtn.Get()) b->Press();
                       }});
  for (int i : {1, 4}) screens.push_back({"sub-menu " + std::to_string(i), [hub, i] { hub->SubMenuBtn(i); }});
  screens.push_back({"sub-menu open", [hub] { hub->SubMenu(); }});

  // The pictures, in the language the player's phone is set to here.
  std::unique_ptr<pf::testing::ShotWindow> window;
  const char* shots = std::getenv("TAVIX_SHOT_DIR");
  if (shots && language == "us") {
    window = std::make_unique<pf::testing::ShotWindow>(language);
    fs::create_directories(shots);
  }

  for (const Screen& screen : screens) {
    SCOPED_TRACE(language + ", " + screen.name);
    screen.open();
    home.world.Advance(0.5);  // past the opening effects
    if (window) window->Save(home.world.engine(), fs::path(shots) / (screen.name + ".png"));
    for (const Misfit& m : Misfits(measure))
      ADD_FAILURE() << m.path << " \"" << m.text << "\": size " << m.fontSize << " drawn at " << m.fit.pixelSize
                    << (m.fit.cut ? ", cut to \"" + m.fit.shown + "\"" : std::string(", below the kit's minimum"));
    if (screen.name == "home") continue;  // nothing to close: the back key would ask to quit
    home.PressBack();
    home.world.Advance(0.5);
  }
#endif
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenFit, ::testing::Values("kr", "us", "jp", "ch"));

}  // namespace
