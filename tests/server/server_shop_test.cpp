// The player-data save and the shop and purchase requests: their bodies, what a reply applies
// and which screens it tells, and that a failed or refused request changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "platform/Analytics.h"
#include "server/ServerAPIController.h"
#include "server/ServerDate.h"
#include "server/ServerManager.h"
#include "server/ServerOperationFrames.h"
#include "server/support/Replies.h"
#include "support/GameWorld.h"

namespace {

using nlohmann::json;

// Every screen at once; each call is written to the log.
class FakeScreens : public SpeedBuffListener,
                    public HomeSceneListener,
                    public MenuHubListener,
                    public ChestListener,
                    public BuffScreenListener,
                    public StreetShopListener,
                    public PeddlerListener,
                    public RewardedAdListener {
 public:
  // The one ordered record shared by the fake, the four views and the two server callbacks the
  // fixture installs. Tests mostly compare the whole vector, so a missing, extra or reordered call
  // fails, and a test that loops must clear it before each pass.
  std::vector<std::string> log;
  // The four views below return these from IsShown. They start false, so a test that expects a
  // call made only to a shown screen has to set the flag first.
  bool cashShopShown = false, todayShown = false, relicsShown = false, scheduleShown = false;
  // The grant callback of the latest rewarded video, kept so that a test can run it by hand. The
  // fake does not run it by itself, which lets a test look at the state between showing the video
  // and granting the reward.
  std::function<void()> lastVideoGrant;

  void useSpeedBuffx2() override { log.push_back("useSpeedBuffx2"); }
  void setPossiblePlayerMailReceivedStatus(bool possible) override {
    log.push_back(std::string("mail ") + (possible ? "true" : "false"));
  }
  void RefreshFreeBoxTime() override { log.push_back("Home.RefreshFreeBoxTime"); }
  void RefreshFreeAdsRubyTime() override { log.push_back("RefreshFreeAdsRubyTime"); }
  void Setable(std::string_view name) override { log.push_back("Setable " + std::string(name)); }
  // The methods without override, here and further down, belong to no interface of this class. The
  // views call them, because the interfaces with an IsShown are implemented there. The "Shop." and
  // "Home." prefixes keep calls of the same name on different screens apart.
  void RefreshFreeBox() { log.push_back("Shop.RefreshFreeBox"); }
  void ExistsAllCostumeCheck() { log.push_back("Shop.ExistsAllCostumeCheck"); }
  void PackageTab_Package_Setting() { log.push_back("Shop.PackageTab_Package_Setting"); }
  void HideResult_BG() { log.push_back("Shop.HideResult_BG"); }
  void OpenBox(const std::string& kind) override { log.push_back("Chest.OpenBox " + kind); }
  // The logged word differs from the method's name. Expected lists have to use the logged text, so
  // renaming the method needs no change in the tests, but changing this string does.
  void SetTutorialTitle(const std::string& type) override { log.push_back("Chest.isTutorialTitle " + type); }
  void R_Setting() { log.push_back("Relics.R_Setting"); }
  // A null item is logged as 0 instead of being dereferenced, so a wrong call shows up as a failed
  // comparison and not as a crash.
  void UnMountEquipItem(const std::shared_ptr<ServerBaseItemClass>& item) {
    log.push_back("Relics.UnMountEquipItem " + std::to_string(item ? item->Id : 0));
  }
  void Full_Schedule() { log.push_back("Schedule.Full_Schedule"); }
  void PurchaseCompleteBuff(const std::string& name) override { log.push_back("Buff.PurchaseCompleteBuff " + name); }
  // This overload takes a type and logs "Out."; the two-argument one below logs "Pedding.". The
  // parameter list alone decides which is called, and the prefix shows in the log which screen was
  // told.
  void Buy_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& type) override {
    log.push_back("Out.Buy_Complete " + CellName(cell) + " " + std::to_string(count) + " " + type);
  }
  void Sale_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& type) override {
    log.push_back("Out.Sale_Complete " + CellName(cell) + " " + std::to_string(count) + " " + type);
  }
  void HideBuy_Sale_BG() override { log.push_back("Out.HideBuy_Sale_BG"); }
  void Buy_Complete(pf::Ref<pf::GameObject> cell, int count) override {
    log.push_back("Pedding.Buy_Complete " + CellName(cell) + " " + std::to_string(count));
  }
  void ShowRewardedVideo(const std::string& name, std::function<void()> onGranted) override {
    log.push_back("ShowRewardedVideo " + name);
    lastVideoGrant = std::move(onGranted);
  }

 private:
  // An empty reference logs "none", since reading its name would dereference nothing.
  static std::string CellName(const pf::Ref<pf::GameObject>& cell) { return cell ? cell->name : "none"; }
};

// The screens whose "shown" the operations ask, each a thin view of the fake.
class ShownCashShop : public CashShopListener {
 public:
  explicit ShownCashShop(FakeScreens& f) : f_(f) {}
  // The flag is read at the time of the call, so a test can hide or show the screen between two
  // requests without registering the view again.
  bool IsShown() const override { return f_.cashShopShown; }
  void Buy_Complete() override { f_.log.push_back("Shop.Buy_Complete"); }
  // FakeScreens logs a method of the same name without a prefix. This one writes its own "Shop."
  // entry, so a test can tell whether the shown shop, the other listener or both were refreshed.
  void RefreshFreeAdsRubyTime() override { f_.log.push_back("Shop.RefreshFreeAdsRubyTime"); }
  void RefreshFreeBox() override { f_.RefreshFreeBox(); }
  void ExistsAllCostumeCheck() override { f_.ExistsAllCostumeCheck(); }
  void PackageTab_Package_Setting() override { f_.PackageTab_Package_Setting(); }
  void HideResult_BG() override { f_.HideResult_BG(); }
  void ToTalRefresh() override { f_.log.push_back("Shop.ToTalRefresh"); }
  void BuyMonthlyPackageCheck() override { f_.log.push_back("Shop.BuyMonthlyPackageCheck"); }
  void BuyDailyPackageCheck() override { f_.log.push_back("Shop.BuyDailyPackageCheck"); }

 private:
  FakeScreens& f_;
};
// No test here sets todayShown, so this popup counts as hidden throughout. A "Today." entry in the
// log would then fail the purchase test, which expects the shop's Buy_Complete alone.
class ShownToday : public TodayPopupListener {
 public:
  explicit ShownToday(FakeScreens& f) : f_(f) {}
  bool IsShown() const override { return f_.todayShown; }
  void Buy_Complete() override { f_.log.push_back("Today.Buy_Complete"); }

 private:
  FakeScreens& f_;
};
// Forwards to the fake's plain methods, so the entries land in the shared log in the order of the
// calls. The view holds a reference and owns nothing, so the fake has to outlive it.
class ShownRelics : public RelicsListener {
 public:
  explicit ShownRelics(FakeScreens& f) : f_(f) {}
  bool IsShown() const override { return f_.relicsShown; }
  void R_Setting() override { f_.R_Setting(); }
  void UnMountEquipItem(const std::shared_ptr<ServerBaseItemClass>& item) override { f_.UnMountEquipItem(item); }

 private:
  FakeScreens& f_;
};
class ShownSchedule : public ScheduleListener {
 public:
  explicit ShownSchedule(FakeScreens& f) : f_(f) {}
  bool IsShown() const override { return f_.scheduleShown; }
  void Full_Schedule() override { f_.Full_Schedule(); }

 private:
  FakeScreens& f_;
};

// Wires one ServerManager to the fake screens and captures its dialogs. A test starts an
// operation, looks at the recorded request, passes a reply to Answer, and then compares the log,
// the dialogs and the DataManager.
class ServerShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    server->showDialog = [this](const ServerDialog& d) { dialogs.push_back(d); };
    // Both callbacks write to the screens' log, not to counters of their own, so the tests can
    // check where the equipment redraw and the timed buffs fall between the screen calls.
    server->playerEquipmentDataSetting = [this] { fake.log.push_back("equipment"); };
    server->restartTimedBuffs = [this] { fake.log.push_back("timed buffs"); };
    ServerAPIController::SetBaseUrl("https://game.test");
    auto& s = server->screens;
    // The listeners are registered by address and point into this fixture. The fake itself serves
    // the roles without an IsShown, and the views serve the four that have one.
    s.speedBuff.Set(&fake);
    s.homeScene.Set(&fake);
    s.menuHub.Set(&fake);
    s.cashShop.Set(&cashShop);
    s.todayPopup.Set(&today);
    s.chest.Set(&fake);
    s.relics.Set(&relics);
    s.schedule.Set(&schedule);
    s.buffScreen.Set(&fake);
    s.streetShop.Set(&fake);
    s.peddler.Set(&fake);
    s.rewardedAd.Set(&fake);
    // Three different balances that are not zero, so a value written to the wrong currency is
    // noticed. The operation test sets Point and Cash back to these same 200 and 300 before each
    // run.
    dm->Gold = 100;
    dm->Point = 200;
    dm->Cash = 300;
    cell = &world.canvas->CreateChild("Cell");
  }
  // The order matters. Requests still out are delivered and their routines run on while the
  // listeners are in place; then the listeners are dropped, because the fixture's members are
  // destroyed after this and the addresses would dangle. The server address is static and would
  // otherwise carry over into the next test.
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
    server->screens = ScreenListeners{};
    ServerAPIController::serverUrl.clear();
  }

  // Queues the reply, delivers it, then runs two frames so that the waiting routine can resume and
  // finish. A default HttpResponse stands for an exchange that got no answer. Checks on the state
  // in flight have to come before this call.
  void Answer(const pf::HttpResponse& reply) {
    world.http().QueueResponse(reply);
    world.http().Deliver();
    world.Frames(2);
  }
  // The latest request, by reference. At least one must have been recorded, since back() on an
  // empty container is undefined; the body test checks the count first.
  const pf::HttpRequest& Sent() { return world.http().requests.back(); }

  // Has to be declared before dm, whose initialiser reads world.dm. Members are initialised in the
  // order of their declaration, whatever order the initialisers suggest.
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  // Declared before the views, which bind a reference to it on construction. Destruction runs the
  // other way round, so the views go before the fake does.
  FakeScreens fake;
  ShownCashShop cashShop{fake};
  ShownToday today{fake};
  ShownRelics relics{fake};
  ShownSchedule schedule{fake};
  pf::GameObject* cell = nullptr;
  std::vector<ServerDialog> dialogs;
};

// Writes a flat JSON object with the names in the order given and the same value for each:
// Zeros({"Bar", "Art"}) gives {"Bar":0,"Art":0}. The value goes in unquoted, so "false" becomes a
// boolean. The comma is left out while the text is still empty, that is before the first name, and
// an empty list gives {}.
std::string Zeros(std::initializer_list<const char*> names, const char* value = "0") {
  std::string text;
  for (const char* name : names) text += std::string(text.empty() ? "" : ",") + "\"" + name + "\":" + value;
  return "{" + text + "}";
}

// Each request's exact bytes, written out from the record lists (not from the code's records).
TEST_F(ServerShopTest, EachRequestSendsItsBodyInItsKeyOrder) {
  // The fields get values that differ from one another, so two swapped keys in the body would
  // show. Whatever is not set here is expected as 0 or false in the text below.
  dm->Age = 12;
  dm->Year = 1227;
  dm->Month = 3;
  dm->Day = 31;
  dm->Gold = 1500;
  dm->ClothId = 301;
  dm->PlayerStat->Health = 50;
  dm->PlayerStat->Stress = 7;
  dm->PlayerPlay->C_Work = 4;
  auto zone = std::make_shared<DataManager::battleMapClass>();
  // _isShowHiddenBox is not set, and the expected body holds it as false. The zone also carries
  // one event, so that the nested list is written out with an entry in it.
  zone->zoneId = "1";
  zone->killCount = 2;
  zone->battleEventClasses.push_back(std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{9, 1}));
  dm->battleMapData->battleMapClasses = {zone};
  dm->eventData->eventClasses = {std::make_shared<DataManager::MainEventClass>(DataManager::MainEventClass{3, 2})};

  // The 31 statistics in the order they are sent. The comparison is on raw text, so a new, removed
  // or moved statistic has to be changed at the same place here.
  std::string stat =
      Zeros({"Health",       "Strength",     "Int",         "Elegance", "Allure",     "Morality",    "Faith",
             "Artistic",     "Sensibility",  "Sociability", "Talk",     "Technology", "Ambition",    "Karma",
             "Cooking",      "HouseKeeping", "Character",   "Power",    "Armor",      "Luck",        "MagicAttack",
             "MagicDefense", "Warrior_E",    "Magical_E",   "Social_E", "Artistic_E", "Household_E", "Educational_E",
             "Stress",       "Malady",       "TestType_1"});
  // 10 is the length of "Health":0 with its quotes: 8 for the quoted name, 1 for the colon, 1 for
  // the digit. "Stress":0 has the same length. The quotes in the search keep it from matching
  // inside a longer name. If the key were missing, find would give npos and replace would throw.
  stat.replace(stat.find("\"Health\":0"), 10, "\"Health\":50");
  stat.replace(stat.find("\"Stress\":0"), 10, "\"Stress\":7");
  const std::string play = R"({"Past_life":0,"Ending":0,"C_Point":0,"C_Work":4,"C_Learning":0})";
  const std::string classes = Zeros({"Alchemy",
                                     "Theology",
                                     "Sociology",
                                     "Aesthetics",
                                     "literature",
                                     "Art",
                                     "Fight",
                                     "Magic_training",
                                     "Fence",
                                     "Cleaning",
                                     "Childminder",
                                     "Cafee",
                                     "Farming",
                                     "Cathedral",
                                     "Dining_Room",
                                     "Delivery",
                                     "Showroom",
                                     "Smithy",
                                     "Fishing",
                                     "Temple_guard",
                                     "Drugstore",
                                     "Restaurant",
                                     "Magic_show",
                                     "Bar",
                                     "Private_detective",
                                     "Meeting",
                                     "Hoedown",
                                     "Sports",
                                     "Reservist",
                                     "Martial_contest",
                                     "Cooking_contest",
                                     "Fishing_contest",
                                     "Art_contest"});
  // The same builder with "false", because the travel entries are sent as booleans and not as
  // counts.
  const std::string travel = Zeros({"Flower_garden_11", "Bathing_11", "Reading_11", "Walk_11", "Strawberry_Farm_13",
                                    "Valley_13", "Pasture_13", "Sleigh_13", "Picnic_15", "Beach_15", "Halloween_15",
                                    "Christmas_15", "Forest_17", "Beach_17", "Lantern_Festiva_17", "Spa_17"},
                                   "false");
  // Despite names such as jsonStatString, these values are nested objects and not quoted strings.
  // EQUIPMENT is the reverse: the text "false" and not a boolean. Both differences matter in a
  // comparison byte by byte.
  const std::string expectedSave =
      R"({"AGE":12,"YEAR":1227,"MONTH":3,"DAY":31,"GOLD":1500,"CLOTH":301,"EQUIPMENT":"false","jsonStatString":)" +
      stat + R"(,"jsonDataString":)" + play + R"(,"jsonClassString":)" + classes + R"(,"jsonTravelString":)" + travel +
      R"(,"jsonBattleDataString":{"battleMapClasses":[{"zoneId":"1","killCount":2,"_isShowHiddenBox":false,)"
      R"("battleEventClasses":[{"eventId":9,"eventCount":1}]}]},)"
      R"("jsonMainEventDataString":{"eventClasses":[{"eventId":3,"eventCount":2}]}})";

  auto relicRow = std::make_shared<TableRecordTypes::RelicClass>();
  relicRow->PackageID = 3;
  const pf::HttpHeaders json_ = {{"content-type", "application/json; charset=utf-8"}};
  // A case is checked either by its JSON body or by its form fields. A non-empty form selects the
  // second way, and the body text is then not looked at.
  struct Case {
    const char* name;
    std::function<void()> start;
    const char* path;
    std::string body;  // JSON bodies
    ServerManager::FormFields form = {};
  };
  // The starts are stored and run later in the loop. BUY_ITEM and BuyGacha are called directly,
  // while the others return a routine that has to be handed to StartCoroutine.
  const Case cases[] = {
      {"save", [&] { server->StartCoroutine(server->SavePlayerData()); }, "/v1/player/SAVE_PLAYER_DATA", expectedSave},
      {"purchase",
       [&] { server->StartCoroutine(server->PurchaseCash("Speed_Up", "Speed_Up", "S_6Time", "Cash", 2001)); },
       "/v1/shop/PurchaseEvent",
       R"({"goodsType":"Speed_Up","itemType":"Speed_Up","itemName":"S_6Time","buyGoodsType":"Cash","itemID":2001})"},
      {"gacha", [&] { server->BuyGacha(relicRow, "POINT"); }, "/v1/shop/GET_GACHA_EVENT",
       R"({"type":3,"purchaseType":"POINT"})"},
      {"buy", [&] { server->BUY_ITEM(101, 2, "Gold", "Shop", "Buy", "WEAPON", cell, 2); },
       "/v1/shop/SHOP_ITEM_PURCHASE_EVENT",
       R"({"ItemId":101,"ItemCount":2,"buyGoodsType":"Gold","Select":"Buy","ShopType":"Shop"})"},
      {"sale: the count is negative",
       [&] { server->StartCoroutine(server->SALE_ITEM(105, -3, "Gold", "Shop", "Sale", "FOOD", cell, 3)); },
       "/v1/shop/SHOP_ITEM_PURCHASE_EVENT",
       R"({"ItemId":105,"ItemCount":-3,"buyGoodsType":"Gold","Select":"Sale","ShopType":"Shop"})"},
      {"buff",
       [&] { server->StartCoroutine(server->BuyBuff("AD_Speed", "AniSpeedx2")); },
       "/v1/shop/BUFF",
       "",
       {{"buffType", "AD_Speed"}}},
      {"free rubies",
       [&] { server->StartCoroutine(server->AdsFreeRubyTime("VIEW")); },
       "/v1/shop/FREE_RUBY_ADS",
       "",
       {{"adsType", "VIEW"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is taken first, so the check proves that this start sent exactly one request, and
    // did so at once without a frame passing. The assertion also stops the test before Sent()
    // could return the request of an earlier case.
    const auto before = world.http().requests.size();
    c.start();
    ASSERT_EQ(world.http().requests.size(), before + 1);
    EXPECT_EQ(Sent().url, std::string("https://game.test") + c.path);
    EXPECT_EQ(Sent().method, "POST");
    if (c.form.empty()) {
      EXPECT_EQ(Sent().headers, json_);
      EXPECT_EQ(Sent().body, c.body);
    } else {
      EXPECT_EQ(Sent().form, c.form);
    }
    // Ends the request before the next case starts. A save and a purchase wait for one another, so
    // one left open would hold back the next request. The empty reply also leaves the game state
    // alone.
    Answer(pf::HttpResponse{});
  }
}

// Every operation: a success applies the reply and tells the screens in order; a failed exchange
// or a refusal in "Error" changes nothing, shows the row's dialog and tells no screen.
TEST_F(ServerShopTest, EachOperationAppliesOnlyASuccessfulReply) {
  // With these three shown, a successful reply reaches their calls, so their absence after a
  // failure means something. The today popup stays hidden.
  fake.cashShopShown = fake.relicsShown = fake.scheduleShown = true;
  auto relicRow = std::make_shared<TableRecordTypes::RelicClass>();
  relicRow->PackageID = 2;
  auto relic = std::make_shared<ServerBaseItemClass>();
  relic->Id = 1000;
  // A fragment without outer braces, so that it can be put into a reply alone, followed by more
  // fields, or after an "Error". Point 55 and Cash 66 differ from the 200 and 300 set before each
  // run.
  const std::string common = R"("Gold":777,"Point":55,"Cash":66,"USER_SLOT":2,"Inventory":[])";
  struct Case {
    const char* name;
    // A reference to the row itself and not a copy: the checks below recognise an operation by
    // comparing the row's address.
    const OperationFrame& frame;
    std::function<void()> start;
    std::string success;  // the data of a successful reply
    std::vector<std::string> calls;
    // False where the operation does not look at "Error", as with the free rubies: the refused
    // reply is then applied like a success. Where it is true, the row must have an errorField,
    // because the check below reads its dialog.
    bool errorTested = true;
  };
  // Set by the callback passed to PurchaseCash, which has to run after a success and stay unused
  // otherwise. It is declared before the cases because their lambda captures it by reference.
  bool customRan = false;
  const Case cases[] = {
      {"PurchaseCash",
       ServerOperationFrames::PurchaseCash,
       [&] { server->StartCoroutine(server->PurchaseCash("", "SLOT", "", "Cash", 0, [&] { customRan = true; })); },
       common,
       {"timed buffs", "Shop.Buy_Complete", "equipment", "Relics.R_Setting", "Schedule.Full_Schedule"}},
      {"BuyGacha",
       ServerOperationFrames::BuyGacha,
       [&] { server->BuyGacha(relicRow, "CASH"); },
       common + R"(,"getItemList":[{"Id":301,"name":"n","IconID":"i"}],"NEXT_FREEBOX_DATE":"")",
       {"timed buffs", "equipment", "Chest.OpenBox 2", "Relics.R_Setting"}},
      {"BUY_ITEM",
       ServerOperationFrames::BUY_ITEM,
       [&] { server->BUY_ITEM(101, 1, "Gold", "Shop", "Buy", "WEAPON", cell, 1); },
       common + R"(,"PlayerPurchaseItemList":{"PlayerPurchaseDatas":[{"ItemId":101,"ItemCount":1}]})",
       {"timed buffs", "Out.Buy_Complete Cell 1 WEAPON", "equipment"}},
      {"SALE_ITEM",
       ServerOperationFrames::SALE_ITEM,
       [&] { server->StartCoroutine(server->SALE_ITEM(101, -1, "Gold", "Shop", "Sale", "WEAPON", cell, 1)); },
       common,
       {"Out.Sale_Complete Cell 1 WEAPON", "timed buffs"}},
      {"BuyBuff",
       ServerOperationFrames::BuyBuff,
       [&] { server->StartCoroutine(server->BuyBuff("Equipment", "Relics", relic)); },
       R"("USER_AD_ANI":0,"Point":55,"Cash":66)",
       {"Relics.UnMountEquipItem 1000"}},
      {"AdsFreeRubyTime",
       ServerOperationFrames::AdsFreeRubyTime,
       [&] { server->StartCoroutine(server->AdsFreeRubyTime("VIEW")); },
       R"("ADS_POSSIBLE":true,"ADS_POSSIBLE_TIME":"2030-01-02T03:04:05Z")",
       {"ShowRewardedVideo FreeRuby", "Shop.RefreshFreeAdsRubyTime", "RefreshFreeAdsRubyTime"},
       false},
  };
  for (const Case& c : cases) {
    for (const char* outcome : {"success", "failed exchange", "refused"}) {
      SCOPED_TRACE(std::string(c.name) + ": " + outcome);
      const std::string kind = outcome;
      // Each case runs three times, and its success leaves 55 and 66 behind. Without this reset
      // the failed runs would start from the new balances and could not show that nothing changed.
      dm->Point = 200;
      dm->Cash = 300;
      dm->NEXT_ADS_FREE_RUBY_TIME.reset();
      fake.log.clear();
      dialogs.clear();
      customRan = false;
      c.start();
      // Checked before the answer, so that it is the flag in flight that is seen. After the answer
      // it has to be down again for each of the three outcomes, or the player would stay locked
      // out.
      EXPECT_TRUE(ExtensionMethods::_isAction) << "busy while in flight";
      // The failed exchange is an answer with code 500. The refusal has code 200 and carries the
      // full success data behind its "Error", so an operation that applied the data without
      // looking at "Error" would change the balances to 55 and 66 and be caught.
      if (kind == "success") Answer(Reply(R"({"code":200,"data":{)" + c.success + "}}"));
      else if (kind == "failed exchange") Answer(Reply(R"({"code":500,"message":"Busy"})"));
      else Answer(Reply(R"({"code":200,"data":{"Error":"Not enough rubies",)" + c.success + "}}"));
      EXPECT_FALSE(ExtensionMethods::_isAction);

      // A refusal counts as applied where "Error" is not tested. For the free rubies, two of the
      // three outcomes therefore expect the screen calls and the stored time.
      const bool applied = kind == "success" || (kind == "refused" && !c.errorTested);
      std::vector<std::string> calls = applied ? c.calls : std::vector<std::string>{};
      // The gacha's failure hides the shop's backdrop before its dialog.
      if (!applied && &c.frame == &ServerOperationFrames::BuyGacha) calls = {"Shop.HideResult_BG"};
      EXPECT_EQ(fake.log, calls);
      // The free-ruby answer carries no balances.
      const bool paid = applied && &c.frame != &ServerOperationFrames::AdsFreeRubyTime;
      EXPECT_EQ(dm->Point, paid ? 55 : 200);
      EXPECT_EQ(dm->Cash, paid ? 66 : 300) << "rubies change only through a successful reply";
      if (&c.frame == &ServerOperationFrames::PurchaseCash) {
        EXPECT_EQ(customRan, applied);
      }
      if (&c.frame == &ServerOperationFrames::AdsFreeRubyTime) {
        EXPECT_EQ(dm->NEXT_ADS_FREE_RUBY_TIME.has_value(), applied);
      }
      // The two kinds of failure take their dialog from different places in the row. A row may
      // also have no dialog for a failed exchange, and then none is expected.
      const std::optional<FrameDialog> expected =
          applied ? std::nullopt : (kind == "failed exchange" ? c.frame.failedExchange : c.frame.errorField->dialog);
      // An assertion and not an expectation, because the next check reads dialogs[0].
      ASSERT_EQ(dialogs.size(), expected ? 1u : 0u);
      if (expected) {
        EXPECT_EQ(dialogs[0].messageId, expected->messageId);
      }
    }
  }
  EXPECT_EQ(dm->Point, 200);
}

// The chest presentation follows the chest row while the cash shop is shown; the tutorial's
// chests open none from here but leave their kind for the chest.
TEST_F(ServerShopTest, TheGachaReplyOpensTheChestOfItsRow) {
  struct Case {
    int packageId;
    const char* buyType;
    bool shopShown;
    std::vector<std::string> calls;  // after the refresh and the equipment
  };
  // Packages 1, 999 and 9999 share chest 1, while 5 opens its own. Package 4 opens chest 4 and
  // then has the shop check the costumes and set its package tab. Package 6 opens nothing even
  // with the shop shown. The tutorial rows run with the shop hidden.
  const Case cases[] = {
      {1, "FREE", true, {"Chest.OpenBox 1"}},
      {999, "CASH", true, {"Chest.OpenBox 1"}},
      {9999, "CASH", true, {"Chest.OpenBox 1"}},
      {5, "CASH", true, {"Chest.OpenBox 5"}},
      {4, "CASH", true, {"Chest.OpenBox 4", "Shop.ExistsAllCostumeCheck", "Shop.PackageTab_Package_Setting"}},
      {6, "CASH", true, {}},
      {1, "TUTORIAL_SPECIAL_ITEM", false, {"Chest.isTutorialTitle TUTORIAL_SPECIAL_ITEM"}},
      {2, "TUTORIAL_SPECIAL_FURNITURE", false, {"Chest.isTutorialTitle TUTORIAL_SPECIAL_FURNITURE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.packageId) + " " + c.buyType);
    fake.cashShopShown = c.shopShown;
    fake.log.clear();
    auto row = std::make_shared<TableRecordTypes::RelicClass>();
    row->PackageID = c.packageId;
    server->BuyGacha(row, c.buyType);
    Answer(Reply(R"({"code":200,"data":{"getItemList":[{"Id":301,"name":"Dress","IconID":"Icon_Cloth_301"}]}})"));
    // These two come first for each package, also for 6, which adds nothing of its own. For
    // package 5 the full log is "timed buffs", "equipment", "Chest.OpenBox 5".
    std::vector<std::string> expected = {"timed buffs", "equipment"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(fake.log, expected);
    // Still one after several purchases in the same test, so each reply replaces the list of
    // prizes and does not add to it.
    ASSERT_EQ(dm->getGachaClasses.size(), 1u) << "the prizes are kept for the presentation";
    EXPECT_EQ(dm->getGachaClasses[0]->Id, 301);
  }
}

// The next free chest: a date is stored in universal time and both count-downs restart; a text
// that is no date keeps the time but still restarts them; a blank one does neither.
TEST_F(ServerShopTest, TheNextFreeChestTimeIsReadAsUniversalTime) {
  auto row = std::make_shared<TableRecordTypes::RelicClass>();
  row->PackageID = 1;
  // Zero minutes is the offset from universal time, so the expected moment does not depend on the
  // time zone of the machine that runs the test.
  const auto set = ServerDate::Parse("2030-01-02T03:04:05Z", std::chrono::minutes(0));
  struct Case {
    const char* text;
    std::optional<ServerDate::TimePoint> stored;
    bool refreshed;
  };
  const Case cases[] = {
      {"2030-01-02T03:04:05Z", set, true}, {"not a date", std::nullopt, true}, {" ", std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each case, so that an empty value afterwards shows that the reply wrote nothing,
    // and not that an earlier date was removed.
    dm->NEXT_FREEBOX_TIME.reset();
    fake.log.clear();
    server->BuyGacha(row, "FREE");
    Answer(Reply(json{{"code", 200}, {"data", {{"NEXT_FREEBOX_DATE", c.text}}}}.dump()));
    EXPECT_EQ(dm->NEXT_FREEBOX_TIME, c.stored);
    // Searches for the two entries and does not compare the whole log, since a purchase also logs
    // the buffs and the equipment. The cash shop is not shown in this test, yet its refresh is
    // expected: this call does not depend on IsShown.
    const bool refreshed = std::ranges::find(fake.log, "Home.RefreshFreeBoxTime") != fake.log.end() &&
                           std::ranges::find(fake.log, "Shop.RefreshFreeBox") != fake.log.end();
    EXPECT_EQ(refreshed, c.refreshed);
  }
}

// The ten-chest of points is counted once per device and as a repeat every time; other chests
// and payments are not counted.
TEST_F(ServerShopTest, TheTenChestOfPointsIsCountedOncePerDevice) {
  // A static_cast makes no check at run time, so the current analytics has to be the recording one
  // here.
  auto& analytics = static_cast<pf::RecordingAnalytics&>(pf::Analytics::Current());
  // Counts an event by its name and its value of 100 together; one sent with another value would
  // be missed.
  auto count = [&](const std::string& name) {
    return std::ranges::count_if(analytics.events, [&](const auto& e) { return e.name == name && e.value == 100; });
  };
  // Only the first two, package 3 paid with POINT, qualify. They give one first-time event and two
  // repeats, so the first purchase counts under both names. The same package for CASH or FREE, and
  // package 2 for POINT, add nothing.
  const std::pair<int, const char*> purchases[] = {{3, "POINT"}, {3, "POINT"}, {3, "CASH"}, {3, "FREE"}, {2, "POINT"}};
  for (auto [packageId, type] : purchases) {
    auto row = std::make_shared<TableRecordTypes::RelicClass>();
    row->PackageID = packageId;
    server->BuyGacha(row, type);
    Answer(Reply(R"({"code":200,"data":{}})"));
  }
  EXPECT_EQ(count("GACHA_SPECIAL_ITEM_TEN_COUNT"), 1);
  EXPECT_EQ(count("GACHA_SPECIAL_ITEM_TEN_COUNT_REPEAT"), 2);
  // The mark is stored under the event's own name and stays 1 after the second purchase. It is
  // what has to survive for the first-time event to stay single.
  EXPECT_EQ(Crypto::GetInt("GACHA_SPECIAL_ITEM_TEN_COUNT", 0), 1);
}

// A buff's name picks its local effect; the item buffs also take the reply's inventory.
TEST_F(ServerShopTest, TheBuffNamePicksItsEffect) {
  struct Case {
    const char* name;
    std::vector<std::string> calls;
    bool inventoryReplaced;
  };
  // Bomb and Elixir are the two that take the inventory. The schedule is not shown in this test,
  // and AniSpeedx2 still refreshes it. "Other" has no local effect, but its time and balances are
  // part of the same reply.
  const Case cases[] = {
      {"HP_MP", {"Buff.PurchaseCompleteBuff HP_MP"}, false},
      {"Hide", {"Buff.PurchaseCompleteBuff Hide"}, false},
      {"Bomb", {"Buff.PurchaseCompleteBuff Bomb"}, true},
      {"Elixir", {"Buff.PurchaseCompleteBuff Elixir"}, true},
      {"AniSpeedx2", {"useSpeedBuffx2", "Schedule.Full_Schedule"}, false},
      {"Other", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.log.clear();
    dm->_isUseSpeedBuffx2 = false;
    // Starts with one item while the reply sends an empty list, so an empty inventory afterwards
    // means that it was replaced.
    dm->PlayerInventoryItemClass = {std::make_shared<ServerBaseItemClass>()};
    server->StartCoroutine(server->BuyBuff("Cash", c.name));
    Answer(Reply(R"({"code":200,"data":{"USER_AD_ANI":1800,"Point":1,"Cash":2,"Inventory":[]}})"));
    EXPECT_EQ(fake.log, c.calls);
    // The time from the reply is stored for each name, also for those that have nothing to do with
    // speed.
    EXPECT_EQ(dm->AD_Ani, 1800);
    EXPECT_EQ(dm->PlayerInventoryItemClass.empty(), c.inventoryReplaced);
    EXPECT_EQ(dm->_isUseSpeedBuffx2, std::string(c.name) == "AniSpeedx2");
  }
}

// The free-ruby video plays only when the server allows one and the shop asked to view it; the
// countdowns are refreshed either way, and the video's grant ends in the toast.
TEST_F(ServerShopTest, TheFreeRubyVideoPlaysOnlyWhenAllowed) {
  struct Case {
    const char* type;
    bool possible;
    bool video;
  };
  // Both conditions are needed: VIEW with permission plays the video, VIEW without it does not,
  // and CHECK does not even with permission.
  for (const Case& c : {Case{"VIEW", true, true}, Case{"VIEW", false, false}, Case{"CHECK", true, false}}) {
    SCOPED_TRACE(std::string(c.type) + (c.possible ? " possible" : " not possible"));
    fake.log.clear();
    fake.lastVideoGrant = nullptr;
    server->StartCoroutine(server->AdsFreeRubyTime(c.type));
    Answer(Reply(json{{"code", 200}, {"data", {{"ADS_POSSIBLE", c.possible}}}}.dump()));
    // The cash shop is hidden here, so one refresh without a prefix is expected. With the shop
    // shown, as in the operations test, "Shop.RefreshFreeAdsRubyTime" comes before it.
    std::vector<std::string> expected;
    if (c.video) expected.push_back("ShowRewardedVideo FreeRuby");
    expected.push_back("RefreshFreeAdsRubyTime");
    EXPECT_EQ(fake.log, expected);
  }
  // Asked again because the loop ended on CHECK, which hands over no grant. The callback is then
  // run by hand in place of a watched video, and the toast is looked up under the canvas by name.
  server->StartCoroutine(server->AdsFreeRubyTime("VIEW"));
  Answer(Reply(R"({"code":200,"data":{"ADS_POSSIBLE":true}})"));
  ASSERT_TRUE(fake.lastVideoGrant);
  fake.lastVideoGrant();
  EXPECT_NE(world.canvas->Find("AndroidAutoHidePopup"), nullptr) << "the toast";
}

// The street shop's dialogs lift its dimmer on OK, except the peddler's refusal; the purchase
// and sale sounds play whatever the outcome.
TEST_F(ServerShopTest, ShopDialogsLiftTheDimmerAndTheSoundsAlwaysPlay) {
  struct Case {
    const char* name;
    std::function<void()> start;
    pf::HttpResponse reply;
    bool liftsDimmer;
    pf::ClipRef sound;
  };
  // Builds the start for a given shop. where is captured by value because it is a parameter of the
  // outer lambda and would be gone when the start runs in the loop.
  auto buy = [&](const char* where) {
    return [&, where] { server->BUY_ITEM(101, 1, "Gold", where, "Buy", "WEAPON", cell, 1); };
  };
  auto sale = [&] { server->StartCoroutine(server->SALE_ITEM(101, -1, "Gold", "Shop", "Sale", "WEAPON", cell, 1)); };
  const Case cases[] = {
      {"shop, failed", buy("Shop"), pf::HttpResponse{}, true, world.sound->goldItemBuyPurchase},
      {"peddler, failed", buy("Pedding"), pf::HttpResponse{}, true, world.sound->goldItemBuyPurchase},
      {"shop, refused", buy("Shop"), Reply(R"({"code":200,"data":{"Error":"x"}})"), true,
       world.sound->goldItemBuyPurchase},
      {"peddler, refused", buy("Pedding"), Reply(R"({"code":200,"data":{"Error":"x"}})"), false,
       world.sound->goldItemBuyPurchase},
      {"sale, failed", sale, pf::HttpResponse{}, true, world.sound->goldItemSellPurchase},
      {"sale, refused", sale, Reply(R"({"code":200,"data":{"Error":"x"}})"), true, world.sound->goldItemSellPurchase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    fake.log.clear();
    // Cleared so that a match below proves the sound was set in this pass; several cases in a row
    // expect the same clip.
    world.sound->effectAudioSource->clip = nullptr;
    c.start();
    Answer(c.reply);
    EXPECT_EQ(world.sound->effectAudioSource->clip, c.sound);
    ASSERT_EQ(dialogs.size(), 1u);
    // The dimmer has to stay until the player confirms, so the log is checked once before OK is
    // run and once after.
    EXPECT_TRUE(fake.log.empty()) << "nothing before OK";
    // A dialog may come without an action, and calling an empty std::function throws. For the
    // peddler's refusal the log has to stay empty either way.
    if (dialogs[0].okAction) dialogs[0].okAction();
    EXPECT_EQ(fake.log, c.liftsDimmer ? std::vector<std::string>{"Out.HideBuy_Sale_BG"} : std::vector<std::string>{});
  }
}

// The save reply: the buff times, the configuration, the bonuses and the packages; the mail flag
// only where the home scene is. A failed save applies nothing and shows nothing.
TEST_F(ServerShopTest, TheSaveReplyIsAppliedAndAFailureIsSilent) {
  const std::string reply = R"({"code":200,"data":{"USER_POINT_UP":60,"USER_CASH_ANI":0,
      "GAME_CONFIG":{"SCHEDULE_NORMAL_SPEED":3.0,"SCHEDULE_X2_SPEED":1.5,"SCHEDULE_X3_SPEED":1.0,
        "ADD_MAIN_GOLD_WORK_BONUS_PERCENT":5,"SUBTRACT_MAIN_GOLD_LEARNING_BONUS_PERCENT":6,
        "ADD_ADVENTURE_GOLD_BONUS_PERCENT":7,"SUPPORT_EMAIL":"new@example.invalid",
        "ADVENTURE_SCREEN":[{"Width":1080,"Zoom":1.5}],
        "GAME_SCHEDULE_DROP":[{"itemId":201,"itemDropPercent":10,"itemCount":1}]},
      "SCHEDULE_SUCCESS_BONUS_PERCENT":8,"SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT":9,
      "playerMailData":[{"mailId":"m"}],"BUY_REVERSE_PACKAGE":true,"BUY_MAINTAIN_PACKAGE":false}})";
  // An old address against the new one in the configuration, so that the check below can tell
  // whether the save took it over.
  dm->supportEmailUrl = "old@example.invalid";
  // Switched on beforehand, because the reply's USER_CASH_ANI of 0 has to leave it on. A time of 0
  // is stored but does not end the buff here.
  dm->_isUseSpeedBuffx3 = true;
  dm->_isUsePointUpBuff20 = true;
  server->StartCoroutine(server->SavePlayerData());
  // Read while the save is still out. Unlike the purchases, a save must not block the player's
  // actions.
  EXPECT_FALSE(ExtensionMethods::_isAction) << "no busy flag";
  Answer(Reply(reply));
  EXPECT_EQ(dm->Point_up, 60);
  EXPECT_EQ(dm->Cash_Ani, 0);
  EXPECT_TRUE(dm->_isUseSpeedBuffx3) << "a 0 clears no flag";
  EXPECT_TRUE(dm->_isUsePointUpBuff30);
  EXPECT_TRUE(dm->_isUsePointUpBuff50);
  EXPECT_FLOAT_EQ(dm->normalSpeedTime, 3.0f);
  EXPECT_FLOAT_EQ(dm->boostX3SpeedTime, 1.0f);
  EXPECT_EQ(dm->AddMainGoldBonusWorkPercent, 5);
  EXPECT_EQ(dm->SubtractMainGoldBonusLearningPercent, 6);
  EXPECT_EQ(dm->AddAdventureGoldBonusPercent, 7);
  // The configuration above has no entry for this percentage, so the value comes from the
  // fallback.
  EXPECT_EQ(dm->adMobShowingPercent, 100) << "missing: 100";
  EXPECT_EQ(dm->supportEmailUrl, "old@example.invalid") << "the save leaves the support address";
  EXPECT_EQ(dm->SCHEDULE_SUCCESS_BONUS_PERCENT, 8);
  EXPECT_EQ(dm->SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT, 9);
  // The list of screens becomes a map from Width to Zoom: the entry with 1080 and 1.5 is found
  // under 1080.
  EXPECT_EQ(dm->_adventureScreenResolution, (std::map<int, float>{{1080, 1.5f}}));
  ASSERT_EQ(dm->_scheduleDropItemClasses.size(), 1u);
  EXPECT_EQ(dm->_scheduleDropItemClasses[0]->itemId, 201);
  EXPECT_TRUE(dm->PlayerBuyReversePackage);
  EXPECT_EQ(fake.log, (std::vector<std::string>{"timed buffs", "mail true"}));

  // Away from the home scene: no mail flag; without a configuration the defaults.
  server->screens.homeScene.Set(nullptr);
  // The second save starts from the values the first one left, and that is the point: without a
  // configuration the drop list of one entry is emptied and the work bonus goes from 5 back to 0,
  // so old values are not kept.
  fake.log.clear();
  server->StartCoroutine(server->SavePlayerData());
  Answer(Reply(R"({"code":200,"data":{"playerMailData":[]}})"));
  EXPECT_EQ(fake.log, std::vector<std::string>{"timed buffs"});
  EXPECT_EQ(dm->adMobShowingPercent, 100);
  EXPECT_TRUE(dm->_scheduleDropItemClasses.empty());
  EXPECT_EQ(dm->AddMainGoldBonusWorkPercent, 0);

  // A marker that none of the failed replies carries. If a failure were applied, it would be
  // overwritten.
  dm->Point_up = 5;
  fake.log.clear();
  const auto sent = world.http().requests.size();
  // Three ways to fail: no answer, an error code, and code 200 without "data". The last shows that
  // a good code alone is not enough for the reply to be applied.
  for (const auto& failed : {pf::HttpResponse{}, Reply(R"({"code":500,"message":"x"})"), Reply(R"({"code":200})")}) {
    server->StartCoroutine(server->SavePlayerData());
    Answer(failed);
  }
  // One request for each of the three saves, so a failure does not start a second attempt.
  EXPECT_EQ(world.http().requests.size(), sent + 3) << "never sent again";
  EXPECT_EQ(dm->Point_up, 5);
  EXPECT_TRUE(fake.log.empty());
  // The dialogs are not cleared anywhere in this test, so this covers the two successful saves as
  // well.
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
