// The package tab: which packages are offered (store, limits, the growth package after the start
// package, an owned costume), their labels and contents, their order and the running packages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "platform/Scene.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/Cashshop_PackageCell.h"
#include "shop/IAPManager.h"
#include "shop/ShopPopup.h"
#include "support/GameWorld.h"

namespace {

using Row = TableRecordTypes::CashShopData;
using Config = TableRecordTypes::IAPConfigData;

// Builds a catalogue row whose visible strings all derive from the package name: "third" gives the
// name "third name", the text "third text" and the package name "third". Tests compare cells
// against these derived strings.
std::shared_ptr<Row> Package(int id, std::string name, std::string label = "") {
  auto row = std::make_shared<Row>();
  row->ID = id;
  row->Type = "Package";
  row->Name = name + " name";
  row->Explanation = name + " text";
  // The move comes after Name and Explanation have read the string; any earlier and they would be
  // built from a moved-from value.
  row->PackageName = std::move(name);
  row->ItemLabel = std::move(label);
  return row;
}
// Builds the configuration that is tied to a row by an equal PACKAGE_NAME. A limit of -1 stands
// for unlimited in these tests, and Gold stays 0 unless given.
std::shared_ptr<Config> Conf(std::string name, int limit, std::vector<int> items = {}, int gold = 0) {
  auto config = std::make_shared<Config>();
  config->PACKAGE_NAME = std::move(name);
  config->POSSIBLE_BUY_COUNT = limit;
  config->Gold = gold;
  // Every item gets the count 2, which is the "2" the slot check reads back.
  for (int id : items) config->ItemData.push_back({id, 2});
  return config;
}
// Serves both as a catalogue entry and as an owned item, so the costume case puts a second object
// with id 301 into the inventory, not the catalogue's own.
std::shared_ptr<ServerBaseItemClass> Thing(int id, std::string type) {
  auto item = std::make_shared<ServerBaseItemClass>();
  item->Id = id;
  item->ItemType = std::move(type);
  item->name = "N" + std::to_string(id);
  item->IconID = "I" + std::to_string(id);
  return item;
}
// A record with count 0 is still a record: the growth package case relies on its presence, not on
// its count.
std::shared_ptr<DataManager::PlayerPurchaseIapDataClass> Bought(std::string name, int count) {
  auto record = std::make_shared<DataManager::PlayerPurchaseIapDataClass>();
  record->packageName = std::move(name);
  record->purchaseCount = count;
  return record;
}

class PackageTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.UseServer();
    ServerManager::Instance();
    world.Texts({{"65677", "{0} left"}, {"65351", "{0} gold"}, {"30115", "Cancel"}});
    // Only 301 is a costume; 101 to 108 are ordinary items for filling slots, one more than a cell
    // can list beside a currency.
    for (int id : {301, 101, 102, 103, 104, 105, 106, 107, 108}) dm->serverBaseItemClasses.Add(id, Thing(id, id == 301 ? "COSTUME" : "WEAPON"));
    // Tests that skip Offer, such as the contents test, therefore open the shop with no store
    // products.
    IAPManager::Instance()->_IapInfoLists.clear();
  }
  // Requests still waiting are answered here, while the world and its objects exist; the fixture's
  // members are destroyed only after TearDown.
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
  }
  // The packages of the rows, each with its configuration and a store product.
  void Offer(std::vector<std::pair<std::shared_ptr<Row>, std::shared_ptr<Config>>> packages) {
    // All three lists are replaced together, so a second Offer in the same test leaves nothing of
    // the first.
    dm->CashShopList.clear();
    dm->IapConfigList.clear();
    auto& products = IAPManager::Instance()->_IapInfoLists;
    products.clear();
    for (auto& [row, config] : packages) {
      dm->CashShopList.push_back(row);
      // A null configuration is left out while its row and product stay, which is how a test makes
      // a row that must be skipped.
      if (config) dm->IapConfigList.push_back(config);
      // The numeric price falls as the ID rises (ID 1 costs 9.0, ID 3 costs 7.0), so sorting by
      // ascending price would reverse the ID order. The price string is the same for all, and is
      // what the cell shows.
      products.push_back({row->PackageName, row->PackageName, "", 10.0 - row->ID, "9.99", "USD"});
    }
  }
  // The offer and the player's data must be set before this call, since the frame run here fills
  // the cells from them. A test that opens several shops destroys each one itself.
  CashShop& Open() {
    auto* shop = world.resources().Instantiate<CashShop>(CashShop::kPath, *world.canvas, "CashShop");
    shop->gameObject().SetActive(true);
    world.Frames(1);
    return *shop;
  }
  static bool Shown(const CashShop& shop, std::size_t i) { return shop.PackageClass[i]->gameObject().activeSelf(); }

  // Declared before dm, whose initializer reads world.dm; members are initialized in declaration
  // order.
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
};

// What a package's limit, record and contents make of its cell.
TEST_F(PackageTabTest, LimitsRecordsAndCostumesDecideWhatIsOffered) {
  struct Case {
    const char* name;
    std::shared_ptr<Config> config;
    std::vector<std::shared_ptr<DataManager::PlayerPurchaseIapDataClass>> bought;
    bool ownsCostume;
    bool shown;
    const char* reference;  // the remaining count, or none shown
  };
  // With a limit of 3 and one purchase, 3 - 1 = 2 goes into "{0} left" and gives "2 left". With
  // three purchases nothing remains and the cell is hidden. At -1 even 40 purchases neither hide
  // the cell nor show a count.
  const Case cases[] = {
      {"limit 3, bought 1", Conf("pack", 3), {Bought("pack", 1)}, false, true, "2 left"},
      {"limit 3, bought 3", Conf("pack", 3), {Bought("pack", 3)}, false, false, nullptr},
      {"unlimited", Conf("pack", -1), {Bought("pack", 40)}, false, true, nullptr},
      {"growth before start", Conf("growth_package", -1), {}, false, false, nullptr},
      {"growth after start (count 0)", Conf("growth_package", -1), {Bought("start_package", 0)}, false, true, nullptr},
      {"costume not owned", Conf("pack", -1, {301}), {}, false, true, nullptr},
      {"costume owned", Conf("pack", -1, {301}), {}, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row takes its name from the configuration, so the growth cases run under the real
    // package name and the pair always matches.
    Offer({{Package(1, c.config->PACKAGE_NAME), c.config}});
    dm->_PlayerPurchaseIapData = c.bought;
    // Inventory and purchase records are reset for each case, or the owned costume would carry
    // over into later ones.
    dm->PlayerInventoryItemClass.clear();
    if (c.ownsCostume) dm->PlayerInventoryItemClass.push_back(Thing(301, "COSTUME"));
    CashShop& shop = Open();
    // A failed ASSERT leaves the whole test, not just this case; the checks below depend on the
    // cell being in the expected state.
    ASSERT_EQ(Shown(shop, 0), c.shown);
    Cashshop_PackageCell& cell = *shop.PackageClass[0];
    EXPECT_EQ(cell.ReferencePanel->gameObject().activeSelf(), c.reference != nullptr);
    if (c.reference) { EXPECT_EQ(cell.ReferenceText->text(), c.reference); }
    if (c.shown) { EXPECT_TRUE(cell.BuyButton->interactable()); }
    // Each case ends its own shop so that the next Open builds fresh cells from that case's data.
    shop.gameObject().Destroy();
    world.Frames(1);
  }
}

// ID order whatever the prices; a row without configuration leaves a hidden cell in its place;
// a press opens the package popup, whose OK goes to the store.
TEST_F(PackageTabTest, PackagesGoByIdAndSkippedRowsLeaveHoles) {
  // The rows go in as 3, 1, 2 with prices 7, 9, 8. List order and ascending price would both put
  // "third" first, so finding "first" in cell 0 shows that the ID decides.
  Offer({{Package(3, "third"), Conf("third", -1)}, {Package(1, "first", "BEST"), Conf("first", -1)},
         {Package(2, "second", "LIMITED"), nullptr}});
  CashShop& shop = Open();
  EXPECT_EQ(shop.PackageClass[0]->PackageNameText->text(), "first name");
  EXPECT_TRUE(shop.PackageClass[0]->PackageImageLabel->gameObject().activeSelf());
  EXPECT_FALSE(Shown(shop, 1));
  EXPECT_EQ(shop.PackageClass[2]->PackageNameText->text(), "third name");
  EXPECT_EQ(shop.PackageClass[0]->PriceText->text(), "USD 9.99");

  Offer({{Package(1, "labelled", "LIMITED"), Conf("labelled", -1)}});
  // Refills the cells of the open shop directly. Cell 0 changes from the BEST image to a LIMITED
  // text, so the image left by the previous fill has to be switched off.
  shop.PackageTab_Package_Setting();
  EXPECT_EQ(shop.PackageClass[0]->PackageLabelText->text(), "LIMITED");
  EXPECT_FALSE(shop.PackageClass[0]->PackageImageLabel->gameObject().activeSelf());

  shop.Tab(1);
  // Asserted so that a press that does not land fails here and not as a missing popup below.
  ASSERT_TRUE(world.Click(shop.PackageClass[0]->BuyButton->gameObject()));
  world.Frames(1);
  EXPECT_EQ(pf::FindAll<ShopPopup>().size(), 1u);
}

// Currencies first, then items; 7 items fill the slots left, 8 are told by the text only.
TEST_F(PackageTabTest, ContentsFillTheSlotsOrGiveWayToTheText) {
  CashShop& shop = Open();
  Cashshop_PackageCell& cell = *shop.PackageClass[0];
  // Adds up the active flags of the slot icons, each counting as 0 or 1.
  auto shownSlots = [&] {
    int n = 0;
    for (auto& slot : cell._ItemClasses) n += slot.ItemIcon->gameObject().activeSelf();
    return n;
  };
  const std::vector<int> seven = {101, 102, 103, 104, 105, 106, 107};
  std::vector<int> eight = seven;
  eight.push_back(108);
  // The configuration carries no description; "p text" can only come from this row, found by the
  // package name.
  dm->CashShopList = {Package(1, "p")};

  // The gold takes slot 0 and the seven items slots 1 to 7, so 1 + 7 = 8 are shown. 5000 is
  // shortened to 5K before it goes into "{0} gold".
  cell.ItemSetting(*Conf("p", -1, seven, 5000));
  EXPECT_EQ(shownSlots(), 8);
  EXPECT_EQ(cell._ItemClasses[0].MathItemContext->text(), "5K gold");
  EXPECT_EQ(cell._ItemClasses[1].ItemCount->text(), "2");
  EXPECT_FALSE(cell.PackageContext->gameObject().activeSelf());

  // The same cell is filled again, so the eight slots shown before must be cleared. Eight items
  // without any currency would also need just eight slots, yet the text replaces them: the limit
  // is on the items, not on the total.
  cell.ItemSetting(*Conf("p", -1, eight));
  EXPECT_EQ(shownSlots(), 0);
  EXPECT_TRUE(cell.PackageContext->gameObject().activeSelf());
  EXPECT_EQ(cell.PackageContext->text(), "p text");

  cell.ItemSetting(*Conf("p", -1));
  EXPECT_TRUE(cell.PackageContext->gameObject().activeSelf()) << "nothing to list: the text";
}

// The running monthly and weekly packages stay shown but cannot be pressed, from the grant of the
// store purchase on while the shop is shown.
TEST_F(PackageTabTest, RunningSubscriptionsAreDisabled) {
  Offer({{Package(1, "inapp_get_monthly"), Conf("inapp_get_monthly", -1)},
         {Package(2, "inapp_get_weekly"), Conf("inapp_get_weekly", -1)}});
  CashShop& shop = Open();
  EXPECT_TRUE(shop.PackageClass[0]->BuyButton->interactable());
  // The grant is applied without a store or a request, and no frame runs before the checks, so the
  // open shop has to update its button within this call.
  ServerManager::Instance()->ApplyPurchaseGrant("inapp_get_monthly", {{"USER_MONTHLY_PACKAGE", 1}});
  EXPECT_FALSE(shop.PackageClass[0]->BuyButton->interactable());
  EXPECT_TRUE(Shown(shop, 0));
  EXPECT_TRUE(shop.PackageClass[1]->BuyButton->interactable());
  // The monthly flag is sent again with the weekly one, and both buttons must end up disabled.
  ServerManager::Instance()->ApplyPurchaseGrant("inapp_get_weekly",
                                                {{"USER_MONTHLY_PACKAGE", 1}, {"USER_WEEKLY_PACKAGE", 1}});
  EXPECT_FALSE(shop.PackageClass[1]->BuyButton->interactable());
  EXPECT_FALSE(shop.PackageClass[0]->BuyButton->interactable());
}

}  // namespace
