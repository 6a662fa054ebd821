// The ruby tab: what each ruby pack says for a first and a later purchase, their order, the
// free offers and the video's countdown, and the ruby-priced items with their purchase.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "platform/Scene.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/Cashshop_RubyCell.h"
#include "shop/IAPManager.h"
#include "shop/OfferWallManager.h"
#include "shop/ShopPopup.h"
#include "support/GameWorld.h"

namespace {

using namespace std::chrono_literals;
using Row = TableRecordTypes::CashShopData;
using Config = TableRecordTypes::IAPConfigData;

// The package name is the key that joins three sources: this table row, the configuration from
// Conf and the store's entry from Product. A pack needs the same name in all three to be shown in
// full.
std::shared_ptr<Row> Pack(std::string name, int id = 0) {
  auto row = std::make_shared<Row>();
  row->ID = id;
  row->Type = "Ruby";
  row->PackageName = std::move(name);
  row->Icon = "item_ruby";
  return row;
}
std::shared_ptr<Row> Item(std::string key, int ruby, int itemId, std::string itemType, std::string count = "1") {
  auto row = std::make_shared<Row>();
  row->Type = "Item";
  row->Name = key + " name";
  row->Explanation = key + " text";
  // The key is moved from last, because the name and the explanation above are still built from
  // it.
  row->PackageName = std::move(key);
  row->Ruby = ruby;
  row->ItemId = itemId;
  row->ItemType = std::move(itemType);
  row->Count = std::move(count);
  return row;
}
std::shared_ptr<Config> Conf(std::string name, int ruby, int bonus) {
  auto config = std::make_shared<Config>();
  config->PACKAGE_NAME = std::move(name);
  config->Ruby = ruby;
  config->BONUS_PERCENT = bonus;
  return config;
}
IAPManager::iapInfoList Product(std::string name, double price) {
  // to_string writes six decimals and the first four characters are kept, so 4.99 gives "4.99".
  // This holds for prices below 10; 10.99 would become "10.9".
  return {name, name, "", price, std::to_string(price).substr(0, 4), "USD"};
}

// The tests fill the tables in the data manager and the store's list, open the shop and read its
// cells. Data set after Open shows up once the matching setting method is called again.
class RubyTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.UseServer();
    ServerManager::Instance();
    world.Texts({{"3", "Ruby"}, {"65352", "{0} RUBY PACK"}, {"65688", "FIRST x2"}, {"65403", "Free"},
                 {"65628", "Watch"}, {"65629", "Invite"}, {"65630", "Share"}, {"65325", "{0}:{1}"},
                 {"65155", "Short"}, {"30115", "Cancel"}, {"30114", "OK"}, {"167", "Note"}});
    // The store is a singleton that outlives the fixture, so products left by an earlier test are
    // removed before each one.
    store()._IapInfoLists.clear();
  }
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
  }
  static IAPManager& store() { return *IAPManager::Instance(); }
  // Each call builds a new shop and gives it one frame to start and fill its cells from the tables
  // as they stand at that moment.
  CashShop& Open() {
    auto* shop = world.resources().Instantiate<CashShop>(CashShop::kPath, *world.canvas, "CashShop");
    shop->gameObject().SetActive(true);
    world.Frames(1);
    return *shop;
  }
  Cashshop_RubyCell& PackCell(CashShop& shop, std::size_t i) { return *shop._RubyShopClasses.RubyClasses[i]; }
  // Of the free offers, cell 0 is the offer wall, cell 1 the video and cell 2 the invitation.
  Cashshop_RubyCell& Video(CashShop& shop) { return *shop._FreeRubyClass.RubyClasses[1]; }

  // The world has to be declared before dm, since members are initialised in the order of their
  // declaration and dm is read from it.
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
};

// One pack each: the texts for a player who bought before (bonus rounded half to even) and for a
// first purchase (doubled).
TEST_F(RubyTabTest, APackShowsItsBonusOrTheDoubledFirstPurchase) {
  struct Case {
    int ruby, bonus;
    bool bought;
    const char *name, *config, *total;
    bool panel;
  };
  // Ten percent of 25 is 2.5 and goes to 2, ten percent of 35 is 3.5 and goes to 4: halves go to
  // the even neighbour. A first purchase ignores the percentage and doubles the rubies, so 500
  // becomes 1000, which is written as 1K.
  const Case cases[] = {
      {25, 10, true, "10% BONUS!", "25+2", "27 RUBY", true},
      {35, 10, true, "10% BONUS!", "35+4", "39 RUBY", true},
      {550, 10, true, "10% BONUS!", "550+55", "605 RUBY", true},
      {500, 0, true, "500 RUBY PACK", "500", "500 RUBY", false},
      {500, 10, false, "FIRST x2", " 500+500", "1K RUBY", true},
  };
  CashShop& shop = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ruby) + "@" + std::to_string(c.bonus) + (c.bought ? " bought" : " first"));
    dm->IAPCheck = c.bought;
    dm->CashShopList = {Pack("ruby_a")};
    dm->IapConfigList = {Conf("ruby_a", c.ruby, c.bonus)};
    store()._IapInfoLists = {Product("ruby_a", 0.99)};
    // The shop stays open and the same cell is filled again for every case, so each text and the
    // bonus panel must be set both ways and not merely switched on.
    shop.RubyTab_Ruby_Setting();
    Cashshop_RubyCell& cell = PackCell(shop, 0);
    EXPECT_EQ(cell.PackageNameText->text(), c.name);
    EXPECT_EQ(cell.ConfigText->text(), c.config);
    EXPECT_EQ(cell.TotalRewardText->text(), c.total);
    EXPECT_EQ(cell.BonusPanel->gameObject().activeSelf(), c.panel);
    EXPECT_EQ(cell.PriceText->text(), IAPManager::PriceText(&store()._IapInfoLists[0]));
  }
  EXPECT_EQ(CashShop::PackBonus(25, 10), 2);
  EXPECT_EQ(CashShop::PackBonus(35, 10), 4);
}

// Cheapest first, equal prices by name; a pack the store does not list is left out, one without
// a configuration leaves its cell as it was; a pack press goes to the store at once.
TEST_F(RubyTabTest, PacksGoByStorePriceThenName) {
  // With an earlier purchase and a bonus of 0, the configuration text is the bare ruby amount,
  // which identifies the pack in each cell.
  dm->IAPCheck = true;
  dm->CashShopList = {Pack("ruby_b", 1), Pack("ruby_c", 2), Pack("ruby_a", 3), Pack("ruby_unsold", 4),
                      Pack("ruby_d", 5)};
  dm->IapConfigList = {Conf("ruby_a", 100, 0), Conf("ruby_b", 200, 0), Conf("ruby_c", 300, 0),
                       Conf("ruby_unsold", 400, 0)};
  // ruby_a and ruby_c share the price of 0.99, so the name decides between them, against their
  // order in both lists. ruby_unsold is missing here although it has a row and a configuration.
  store()._IapInfoLists = {Product("ruby_b", 4.99), Product("ruby_c", 0.99), Product("ruby_a", 0.99),
                           Product("ruby_d", 9.99)};
  CashShop& shop = Open();
  EXPECT_EQ(PackCell(shop, 0).ConfigText->text(), "100");
  EXPECT_EQ(PackCell(shop, 1).ConfigText->text(), "300");
  EXPECT_EQ(PackCell(shop, 2).ConfigText->text(), "200");
  EXPECT_FALSE(PackCell(shop, 3).IapConfigData) << "ruby_d has no configuration: its cell keeps its content";
  EXPECT_EQ(PackCell(shop, 3).ConfigText->text(), "");
  EXPECT_TRUE(PackCell(shop, 3).gameObject().activeSelf()) << "cells beyond the packs are not hidden";
  EXPECT_EQ(shop._RubyShopClasses.NameBarText->text(), "Ruby");

  world.http().requests.clear();
  PackCell(shop, 0).BuyButton->onClick.Invoke();
  world.Frames(2);
  EXPECT_TRUE(pf::FindAll<ShopPopup>().empty()) << "a pack opens no popup";
}

// The video cell: ready under a second, the hours and minutes of a longer wait (no days),
// ready at once without a known time, and the same text in any time zone.
TEST_F(RubyTabTest, TheVideoCountdownShowsHoursAndMinutes) {
  struct Case {
    const char* name;
    std::optional<std::chrono::milliseconds> left;
    std::chrono::minutes zone;
    const char* price;
    bool interactable;
  };
  // 26 hours, 5 minutes and 30 seconds show as 02:05: the full day and the seconds are dropped
  // from the text, yet the cell stays locked for the whole wait.
  const Case cases[] = {
      {"half a second", 500ms, 540min, "Watch", true},
      {"a day and two hours", 26h + 5min + 30s, 540min, "02:05", false},
      {"another time zone", 26h + 5min + 30s, -300min, "02:05", false},
      {"no time known", std::nullopt, 540min, "Watch", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.clock().offset = c.zone;
    // The data manager is shared by all cases, so the time of the previous case must be cleared or
    // the case without a known time would inherit it.
    dm->NEXT_ADS_FREE_RUBY_TIME.reset();
    // The time is stored in UTC. The zone offset set above must not shift the remaining time,
    // which is why two zones expect the same text.
    if (c.left) dm->NEXT_ADS_FREE_RUBY_TIME = world.clock().UtcNow() + *c.left;
    CashShop& shop = Open();
    EXPECT_EQ(Video(shop).PriceText->text(), c.price);
    EXPECT_EQ(Video(shop).BuyButton->interactable(), c.interactable);
    // The old shop is destroyed and a frame is run, so the next case does not work beside a second
    // shop with its own countdown.
    shop.gameObject().Destroy();
    world.Frames(1);
  }
}

// A running countdown turns the cell ready when its time comes, and its press asks for a video.
TEST_F(RubyTabTest, TheCountdownEndsInAReadyCell) {
  // Two and a half minutes are 150 seconds. They show as 00:02 because the seconds are cut, and
  // the step of 151 seconds below passes the end.
  dm->NEXT_ADS_FREE_RUBY_TIME = world.clock().UtcNow() + 2min + 30s;
  CashShop& shop = Open();
  EXPECT_EQ(Video(shop).PriceText->text(), "00:02");
  world.Advance(151);
  EXPECT_EQ(Video(shop).PriceText->text(), "Watch");
  ASSERT_TRUE(Video(shop).BuyButton->interactable());
  // Requests made while opening are forgotten, so the one counted below must come from the press.
  world.http().requests.clear();
  EXPECT_TRUE(world.Click(Video(shop).BuyButton->gameObject()));
  world.Frames(1);
  ASSERT_EQ(world.http().requests.size(), 1u);
  EXPECT_EQ(world.http().requests[0].url, "https://game.test/v1/shop/FREE_RUBY_ADS");
}

TEST_F(RubyTabTest, TheFreeOffersAskTheOfferWallAndShowTheInvitations) {
  auto& wall = world.canvas->CreateChild("Ads").AddComponent<OfferWallManager>();
  world.Frames(1);
  CashShop& shop = Open();
  auto& invitations = world.canvas->CreateChild("Invitations");
  invitations.SetActive(false);
  shop._RecommendPopup = &invitations;
  // The free cells are filled a second time now that the invitations object is in place, since
  // Open had already filled them without it.
  shop.RubyTab_FreeRuby_Setting();
  Cashshop_RubyCell& wallCell = *shop._FreeRubyClass.RubyClasses[0];
  Cashshop_RubyCell& inviteCell = *shop._FreeRubyClass.RubyClasses[2];
  EXPECT_EQ(wallCell.PriceText->text(), "Watch");
  EXPECT_EQ(inviteCell.PackageNameText->text(), "Invite");
  EXPECT_FALSE(inviteCell.TotalRewardText->gameObject().activeSelf());
  // The offer wall has to report content under this name before the press, which then asks it to
  // show exactly that content.
  world.offerWall().withContent.insert("REWARD");
  EXPECT_TRUE(world.Click(wallCell.BuyButton->gameObject()));
  world.Frames(1);
  EXPECT_EQ(world.offerWall().calls.back(), "ShowContent REWARD");
  EXPECT_TRUE(world.Click(inviteCell.BuyButton->gameObject()));
  world.Frames(1);
  EXPECT_TRUE(invitations.activeSelf());
  (void)wall;
}

// The items of the catalogue in table order; the speed-up counts hours.
TEST_F(RubyTabTest, TheItemsFillTheirCellsInTableOrder) {
  // The ruby pack between the two items must not take up a cell, so Slot_1 lands in cell 1 and
  // cell 2 is hidden.
  dm->CashShopList = {Item("S_6Time", 1000, 2001, "Speed_Up", "6"), Pack("ruby_a"), Item("Slot_1", 300, 0, "SLOT")};
  CashShop& shop = Open();
  auto& cells = shop._CashShopItemClasses;
  EXPECT_EQ(cells[0]->ItemTitleText->text(), "S_6Time name");
  // The count of a speed-up gets an H for hours. The slot item also has a count, the default "1",
  // but shows none.
  EXPECT_EQ(cells[0]->ItemCountText->text(), "6H");
  EXPECT_EQ(cells[0]->PriceText->text(), "1000");
  EXPECT_EQ(cells[1]->ItemTitleText->text(), "Slot_1 name");
  EXPECT_EQ(cells[1]->ItemCountText->text(), "");
  EXPECT_FALSE(cells[2]->gameObject().activeSelf());
}

// Too few rubies: the short dialog, whose OK opens the ruby tab. Enough: the popup, whose OK buys;
// a "Slot" key logs its first purchase on the device once and every purchase again.
TEST_F(RubyTabTest, ARubyItemIsBoughtThroughThePopup) {
  dm->CashShopList = {Item("Slot_1", 300, 0, "SLOT")};
  CashShop& shop = Open();
  // The shop is moved off the first tab, otherwise the check that OK leads to the ruby tab would
  // pass without any change.
  shop.Tab(2);
  // One ruby below the price of 300, the closest amount that must still be refused. No popup opens
  // and no request is sent.
  dm->Cash = 299;
  shop.BuyCash("Slot_1");
  world.Frames(1);
  EXPECT_TRUE(pf::FindAll<ShopPopup>().empty());
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  world.Frames(1);
  EXPECT_TRUE(shop.Tab_Menu[0]->activeSelf()) << "OK leads to the ruby tab";
  EXPECT_TRUE(world.http().requests.empty());

  // Enough for both rounds of the loop, even if 300 were taken off after each.
  dm->Cash = 1000;
  // The recorder behind the analytics interface keeps the events by name, which lets the test
  // count them at the end.
  auto& analytics = static_cast<pf::RecordingAnalytics&>(world.engine().analytics());
  for (int purchase = 0; purchase < 2; ++purchase) {
    shop.BuyCash("Slot_1");
    world.Frames(1);
    // Exactly one popup in each round also shows that the popup of the round before has gone.
    ASSERT_EQ(pf::FindAll<ShopPopup>().size(), 1u);
    ASSERT_TRUE(world.Click("Canvas/shop_pop/Window/OK"));
    world.Frames(1);
    ASSERT_FALSE(world.http().requests.empty());
    EXPECT_EQ(world.http().requests.back().url, "https://game.test/v1/shop/PurchaseEvent");
    const auto body = nlohmann::json::parse(world.http().requests.back().body);
    EXPECT_EQ(body["itemType"], "SLOT");
    EXPECT_EQ(body["goodsType"], "SLOT");
    EXPECT_EQ(body["itemName"], "Slot_1");
    EXPECT_EQ(body["buyGoodsType"], "Cash");
    world.http().Deliver();
    world.Frames(2);
  }
  int first = 0, repeat = 0;
  for (const auto& event : analytics.events) {
    // Names are compared whole, so a repeat event is not counted as a first one. The first
    // purchase logs both events and the second one just the repeat, which gives 1 and 2.
    first += event.name == "BUY_SLOT";
    repeat += event.name == "BUY_SLOT_REPEAT";
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(repeat, 2);
}

}  // namespace
