// The ruby tab, the package tab, the item page and the buff panel drawn in the window back end
// with the sample data and the sample store (no window is opened): every label fits its box.
// With TAVIX_SHOT_DIR set, each screen is also written there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CoreResources.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Http.h"
#include "platform/Scene.h"
#include "platform/TextFit.h"
#include "platform_sdl/support/SdlWorld.h"
#include "server/LocalizingTexts.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "server/ServerResources.h"
#include "server/TableKeys.h"
#include "server/TableLoad.h"
#include "server/TableParsers.h"
#include "shop/CashShop.h"
#include "shop/IAPManager.h"
#include "shop/PlayerBuffStatus.h"
#include "shop/ShopResources.h"
#include "support/Replies.h"

#ifdef TAVIX_HAVE_WINDOW
#include <SDL_ttf.h>

#include "platform/sdl/FontSet.h"
#include "platform/sdl/TextCache.h"
#endif

namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string. For the two store files that makes the JSON parser
// throw, which fails the test.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fills the data manager and also the product list of the IAPManager singleton. It returns void
// because it uses fatal assertions, and the test checks for them around the call.
void LoadSample(DataManager& dm) {
  gamedata::GameTables tables;
  gamedata::LocalizingDictionary dictionary = gamedata::DefaultLocalizingTexts("us");
  gamedata::TableContext context;
  context.language = "us";
  // The lookup refers to the local dictionary, so the tables must all be loaded before the
  // dictionary is moved into dm.
  context.lookup = [&dictionary](const std::string& id) { return ExtensionMethods::GetLocalizingText(dictionary, id); };
  for (const TableKey& table : TableKeys) {
    if (table.handling == TableHandling::Dropped) continue;
    auto error = gamedata::LoadTable(table.id, Read(fs::path(TAVIX_SOURCE_DIR) / "data" / (std::string(table.key) + ".json")),
                                     tables, dictionary, context);
    ASSERT_FALSE(error) << table.key << ": " << *error;
  }
  dm.LocalizingDictionary = std::move(dictionary);
  dm.serverBaseItemClasses = std::move(tables.serverBaseItemClasses);
  dm.CashShopList = std::move(tables.CashShopList);
  dm.relicDatas = std::move(tables.relicDatas);
  for (const auto& entry : nlohmann::json::parse(Read(fs::path(TAVIX_SOURCE_DIR) / "data/store/IAP_CONFIG_DATA.json"))) {
    auto config = std::make_shared<TableRecordTypes::IAPConfigData>();
    // The entry is const, so [] cannot add a missing key: each key named here has to be present in
    // the store file, for every package.
    config->PACKAGE_NAME = entry["PACKAGE_NAME"];
    config->Gold = entry["Gold"];
    config->Point = entry["Point"];
    config->Ruby = entry["Ruby"];
    config->BONUS_PERCENT = entry["BONUS_PERCENT"];
    config->POSSIBLE_BUY_COUNT = entry["POSSIBLE_BUY_COUNT"];
    for (const auto& item : entry["Items"]) config->ItemData.push_back({item["Id"], item["Count"]});
    dm.IapConfigList.push_back(config);
  }
  // This is a reference to the manager's own list, not a copy. The singleton outlives a single
  // load, so the list is emptied first and a second load does not double the products.
  auto& products = IAPManager::Instance()->_IapInfoLists;
  products.clear();
  for (const auto& p : nlohmann::json::parse(Read(fs::path(TAVIX_SOURCE_DIR) / "data/store/products.json")))
    products.push_back({p["packageName"], p["localizingName"], p["localizedDescription"], p["localizedPrice"],
                        p["localizedPriceString"], p["isoCurrencyCode"]});
}

TEST(CurrencyScreens, EveryLabelFitsAndTheScreensDraw) {
#ifndef TAVIX_HAVE_WINDOW
  GTEST_SKIP() << "built without the window";
#else
  if (!TTF_WasInit() && TTF_Init() != 0) GTEST_SKIP() << "no SDL_ttf: " << TTF_GetError();
  pf::sdl::SdlSettings settings;
  settings.language = "us";
  settings.resourceFolder = fs::path(TAVIX_SOURCE_DIR) / "resources";
  pf::testing::SdlWorld world(settings);
  // Requests go to this recording client, so the test needs no server and decides itself which
  // reply the buff panel gets and when.
  pf::RecordingHttpClient http;
  world.engine().services().http = &http;
  // The prefabs are made by path further down, so the three sets of resources are registered
  // before the first Instantiate.
  RegisterCoreResources(world.engine());
  RegisterServerResources(world.engine());
  RegisterShopResources(world.engine());
  pf::Scene& scene = world.engine().scenes().GetActiveScene();
  DataManager& dm = scene.Create("DataManager").AddComponent<DataManager>();
  ServerAPIController::SetBaseUrl("https://game.test");
  ServerManager::Instance()->localizingLanguage = "us";
  ASSERT_NO_FATAL_FAILURE(LoadSample(dm));
  dm.SisterName = "Mina";
  dm.Gold = 12000;
  dm.Cash = 1500;
  dm.IAPCheck = true;
  dm.AddMainGoldBonusWorkPercent = 10;
  // The time is taken from the engine's clock, the same one the game runs on, so it lies 47
  // minutes ahead whatever that clock says.
  dm.NEXT_ADS_FREE_RUBY_TIME = world.engine().clock().UtcNow() + std::chrono::minutes(47);
  // One purchase record is enough for a bought package. The list has to hold it before index 0 is
  // used on the next line.
  dm._PlayerPurchaseIapData = {std::make_shared<DataManager::PlayerPurchaseIapDataClass>()};
  dm._PlayerPurchaseIapData[0]->packageName = "start_package";
  pf::GameObject& canvas = world.CreateCanvas();

  pf::sdl::FontSet fonts("us");
  pf::sdl::FontMeasure measure(fonts);
  const char* shots = std::getenv("TAVIX_SHOT_DIR");
  // Runs three frames so that the last change is laid out and drawn, then measures each visible
  // label and saves the picture if asked. The checks are not fatal, so one bad label does not hide
  // those of the later screens.
  auto look = [&](const std::string& name) {
    world.Frames(3);
    for (pf::Text* label : pf::FindAll<pf::Text>(false)) {
      if (!label->gameObject().activeInHierarchy() || label->text().empty() || label->color.a <= 0) continue;
      const pf::Rect rect = label->gameObject().transform().WorldRect();
      // A label without a width has no box to be measured against.
      if (rect.w <= 0) continue;
      const pf::TextFit fit = pf::ui::FitText(*label, {rect.w, rect.h}, 1, measure);
      EXPECT_FALSE(fit.cut || fit.pixelSize < pf::ui::kMinFontSize)
          << name << ": " << label->gameObject().Path() << " \"" << label->text() << "\" at " << fit.pixelSize
          << " px in " << rect.w << "x" << rect.h;
    }
    if (shots) {
      EXPECT_TRUE(world.backend().SaveScreenshot(world.engine(), fs::path(shots) / (name + ".png")));
    }
  };

  auto* shop = world.engine().resources().Instantiate<CashShop>(CashShop::kPath, canvas, "CashShop");
  ASSERT_TRUE(shop);
  shop->gameObject().SetActive(true);
  look("ruby_tab");
  // Tabs count from zero: the ruby tab is the one open at the start, 1 is the package tab and 2
  // the item page.
  shop->Tab(1);
  look("package_tab");
  shop->Tab(2);
  // With the three frames of look, 153 frames pass between the change of tab and the check of the
  // item page.
  world.Frames(150);
  look("item_page");
  // The ruby-priced items sit below the chests.
  auto* items = shop->gameObject().Find("Page2/Items");
  ASSERT_TRUE(items && items->GetComponent<pf::ScrollRect>());
  // The view is moved down by 1100 units, so the second picture shows a part of the list that the
  // first one could not.
  items->GetComponent<pf::ScrollRect>()->ScrollBy({0, 1100});
  look("ruby_items");
  // The shop is put away first, so its labels are no longer active and the last check and picture
  // are of the buff panel alone.
  shop->gameObject().SetActive(false);

  auto* buffs = world.engine().resources().Instantiate<PlayerBuffStatus>(PlayerBuffStatus::kPath, canvas, "Buffs");
  ASSERT_TRUE(buffs);
  buffs->gameObject().SetActive(true);
  world.Frames(1);
  // The panel has had one frame to start before its answer is queued and handed over, and look
  // then judges it with these values filled in.
  http.QueueResponse(tavix::test::OkReply({{"CASH_ANI_LIMIT_TIME", "2027-01-02T10:30:00Z"},
                                           {"BUY_REVERSE_PACKAGE", true},
                                           {"GAME_EVENT_REVERSE_BONUS_POINT_UP", 20}}));
  http.Deliver();
  look("buff_panel");
  // The address is static and would outlive this test, so it is emptied again for whatever runs
  // next in the process.
  ServerAPIController::serverUrl.clear();
#endif
}

}  // namespace
