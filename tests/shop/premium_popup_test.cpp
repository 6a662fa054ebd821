// The premium offer: its two offers from the catalogue, the store and the configuration, the
// second's contents lines, and the banner after which it closes, started by the grant report.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "server/ServerManager.h"
#include "shop/IAPManager.h"
#include "shop/Premium_popup.h"
#include "support/GameWorld.h"

namespace {

// Sets up a catalogue of two packages, of which only the second has a configuration. Each test
// picks the store's products through Show, then reads the popup's texts or applies a grant to the
// server.
class PremiumPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = ServerManager::Instance();
    // Only the first entry spells out std::pair; the element type is deduced from it as a pair of
    // C strings, hence the conversion to std::string when the text is stored.
    for (auto [id, text] : {std::pair{"65351", "Gold {0}"}, {"65352", "Rubies {0}"}, {"65353", "Points {0}"},
                            {"n302", "Dress"}, {"n601", "Tea"}, {"monthly", "Monthly"}, {"special", "Special"}})
      dm->LocalizingDictionary[id] = std::string(text);
    for (auto [id, name] : {std::pair{302, "n302"}, {601, "n601"}}) {
      auto item = std::make_shared<ServerBaseItemClass>();
      item->Id = id;
      item->name = name;
      dm->serverBaseItemClasses.Add(id, item);
    }
    // The explanation is derived from the name, so "Monthly" gives "Monthly explained".
    auto row = [](int id, const char* package, const char* name) {
      auto r = std::make_shared<TableRecordTypes::CashShopData>();
      r->ID = id;
      r->Type = "Package";
      r->PackageName = package;
      r->Name = name;
      r->Explanation = std::string(name) + " explained";
      return r;
    };
    dm->CashShopList = {row(1, "inapp_get_monthly", "Monthly"), row(2, "inapp_special_package_8", "Special")};
    auto config = std::make_shared<TableRecordTypes::IAPConfigData>();
    config->PACKAGE_NAME = "inapp_special_package_8";
    // Gold and points are left at their defaults, which is why the contents text has no line for
    // them.
    config->Ruby = 500;
    config->ItemData = {{302, 1}, {601, 2}};
    dm->IapConfigList = {config};
  }
  // The server holds a plain pointer to the store that the fixture owns, so it is cleared before
  // the store is destroyed.
  void TearDown() override { server->cloud.store = nullptr; }
  // The order matters: the store is attached, its products are loaded, and only then is the popup
  // opened, so the prices are there when it fills its texts. The store must outlive the popup's
  // use of it, hence the member.
  Premium_popup& Show(std::vector<pf::StoreProduct> products) {
    store = std::make_unique<pf::FakePurchaseStore>(std::move(products), nullptr);
    server->cloud.store = store.get();
    IAPManager::Instance()->LoadProducts();
    auto* popup = world.resources().Instantiate<Premium_popup>(Premium_popup::kPath, *world.canvas, "Premium_popup");
    popup->gameObject().SetActive(true);
    world.Frames(1);
    return *popup;
  }

  // Declared first, so it is built before dm reads it and destroyed after the store.
  tavix::test::GameWorld world;
  DataManager* dm = world.dm;
  ServerManager* server = nullptr;
  std::unique_ptr<pf::FakePurchaseStore> store;
};

TEST_F(PremiumPopupTest, TheOffersComeFromTheCatalogueTheStoreAndTheConfiguration) {
  // The second product's id is wrapped in a fake title; its price is found only if that prefix is
  // removed before the comparison with the package name.
  Premium_popup& popup = Show({{"inapp_get_monthly", "", "", 4.99, "4.99", "USD"},
                               {"Fake title for inapp_special_package_8", "", "", 9.99, "9.99", "USD"}});
  EXPECT_EQ(popup.Premium1_Title->text(), "Monthly");
  EXPECT_EQ(popup.Premium1_Context->text(), "Monthly explained");
  EXPECT_EQ(popup.Premium1_PriceText->text(), "USD 4.99");
  EXPECT_EQ(popup.Premium2_Title->text(), "Special");
  EXPECT_EQ(popup.Premium2_PriceText->text(), "USD 9.99") << "found once the fake title is taken out";
  // Only rubies and two items: three lines, the rubies first.
  EXPECT_EQ(popup.Premium2_Context->text(), "Rubies 500\r\nDressX1\r\nTeaX2\r\n");
}

TEST_F(PremiumPopupTest, AnOfferTheStoreDoesNotListKeepsAnEmptyPrice) {
  // Only the second package is listed. The missing first one must leave an empty price and not
  // disturb the lookup of the other.
  Premium_popup& popup = Show({{"inapp_special_package_8", "", "", 9.99, "9.99", "USD"}});
  EXPECT_EQ(popup.Premium1_PriceText->text(), "");
  EXPECT_EQ(popup.Premium2_PriceText->text(), "USD 9.99");
}

TEST_F(PremiumPopupTest, AGrantWhileItShowsPlaysTheBannerThenClosesIt) {
  // An empty store is enough here, since the grant goes straight to the server object and needs no
  // product.
  Premium_popup& popup = Show({});
  server->ApplyPurchaseGrant("inapp_special_package_8", {{"Cash", 500}, {"PLAYER_IAP", true}});
  EXPECT_EQ(dm->Cash, 500);
  EXPECT_TRUE(dm->IAPCheck);
  // Both states are checked before time moves: the banner is up and the popup still open, so the
  // closing seen below is due to the elapsed time and not to the grant itself.
  EXPECT_TRUE(popup.Complete_BG->activeSelf());
  EXPECT_TRUE(popup.gameObject().activeSelf());
  world.Advance(1);
  EXPECT_FALSE(popup.Complete_BG->activeSelf());
  EXPECT_FALSE(popup.gameObject().activeSelf());
}

}  // namespace
