// The cash shop's frame and its chest page: how a chest is paid (or why not), what its box shows,
// the card lists, the costume chest's disappearance, the tabs and the purchase banner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/ShopKit.h"
#include "shop/ShopPopup.h"
#include "support/GameWorld.h"

namespace {

using Relic = TableRecordTypes::RelicClass;

// Makes one chest row of the catalogue. The arguments after the type are the current points,
// rubies and count, then the original ones, with the count first; a difference between the two
// sets is what makes a box show a bonus or a discount. The texts come from the numbers: id 2 with
// count 6 gives "Chest 2" and "Holds 6".
std::shared_ptr<Relic> Row(int id, std::string buyType, int point, int cash, int count, int originalCount,
                           int originalPoint, int originalCash) {
  auto row = std::make_shared<Relic>();
  row->PackageID = id;
  row->BuyType = std::move(buyType);
  row->LocalizingId = "Chest " + std::to_string(id);
  row->LocalizingContext = "Holds " + std::to_string(count);
  row->Point = point;
  row->Cash = cash;
  row->Count = count;
  row->OriginalCount = originalCount;
  row->OriginalPoint = originalPoint;
  row->OriginalCash = originalCash;
  return row;
}

// The icon name follows from the id, so item 301 is drawn with "Icon_301", the name the card test
// looks for.
std::shared_ptr<ServerBaseItemClass> Item(int id, std::string type) {
  auto item = std::make_shared<ServerBaseItemClass>();
  item->Id = id;
  item->ItemType = std::move(type);
  item->IconID = "Icon_" + std::to_string(id);
  return item;
}

// The fixture fills the data manager with a small catalogue before any shop exists; OpenShop then
// builds the shop from it. Tests change the purse, the free-box flag or the inventory through dm
// and either call the shop or show it again to make it read them. Requests stay in the world's
// HTTP queue until Deliver is called.
class CashShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerAPIController::SetBaseUrl("https://game.test");
    ServerManager::Instance();  // made first: it sets up the built-in texts
    for (const char* id : {"65155", "65360", "16", "122", "30114", "30115", "167"})
      dm->LocalizingDictionary[id] = std::string("text ") + id;
    // Each row serves a check: chest 2 holds 6 instead of 5, chest 3 holds 10 instead of 5, chest
    // 4 costs 15000 rubies instead of 16500, and 999 must not be listed.
    dm->relicDatas = {Row(1, "BOTH", 1500, 1500, 1, 1, 1500, 1500),   Row(2, "POINT", 7000, 7000, 6, 5, 7000, 7000),
                      Row(3, "POINT", 13000, 13000, 10, 5, 13000, 13000), Row(4, "CASH", 99999, 15000, 1, 1, 99999, 16500),
                      Row(999, "CASH", 0, 0, 1, 0, 0, 0),                  Row(5, "CASH", 99999, 3500, 1, 1, 99999, 3500)};
    // Named placeholders, as the app hands out until art ships.
    SpriteManager* sprites = SpriteManager::instance();
    // A manager that already exists is kept; one is created in the active scene just when there is
    // none.
    if (!sprites) sprites = &SpriteManager::Create(world.scenes().GetActiveScene());
    sprites->Icon_Atlas = pf::SpriteAtlas::Placeholders("Icon_Atlas");
    // Besides the ids expected on cards, the list holds near misses: costumes 33, 300 and 400, the
    // carpet 505 just below the first listed one, and a weapon.
    for (auto item : {Item(300, "COSTUME"), Item(301, "COSTUME"), Item(302, "COSTUME"), Item(400, "COSTUME"),
                      Item(33, "COSTUME"), Item(505, "CARPET"), Item(510, "CARPET"), Item(520, "TABLE"),
                      Item(600, "BED"), Item(101, "WEAPON")})
      dm->serverBaseItemClasses.Add(item->Id, item);
  }
  // Open requests are finished first, then the static address is emptied so that it doesn't carry
  // over into later tests.
  void TearDown() override {
    world.http().Deliver();
    ServerAPIController::serverUrl.clear();
  }
  // The shop is activated explicitly, and one frame runs before a test touches it.
  CashShop& OpenShop() {
    auto* shop = world.resources().Instantiate<CashShop>(CashShop::kPath, *world.canvas, "CashShop");
    shop->gameObject().SetActive(true);
    world.Frames(1);
    return *shop;
  }
  // The text of the newest common dialog, or "".
  static std::string DialogText() {
    auto dialogs = pf::FindAll<CommonPopupScript>();
    return dialogs.empty() || !dialogs.back()->message ? "" : dialogs.back()->message->text();
  }

  tavix::test::GameWorld world;
  // Read from world, so it must be declared after it.
  DataManager* dm = world.dm;
};

// Which dialog or popup each chest and purse lead to, and what OK then sends.
TEST_F(CashShopTest, BuyPopupPaysEachChestTheWayThePlayerCan) {
  CashShop& shop = OpenShop();
  struct Case {
    const char* name;
    std::shared_ptr<Relic> row;
    bool freeBox;
    int point, cash;
    const char* expect;  // the purchase type sent, or the dialog's text id
    // Null marks a refused purchase: expect is then the dialog's text id instead of a purchase
    // type.
    const char* okLabel;
  };
  // A lambda, so that each case gets a row of its own and no case can see a change made by
  // another.
  const auto both = [] { return Row(2, "BOTH", 700, 900, 5, 5, 700, 900); };
  // The purses sit on both sides of each price: 699 and 700 points against 700, 899 and 900 rubies
  // against 900. When both purses suffice, points are spent first; when both fall short, the
  // player gets the ruby dialog 65155, not the points dialog 65360. The free box overrides the
  // price of chest 1 alone.
  const Case cases[] = {
      {"free box, no points", Row(1, "BOTH", 1500, 1500, 1, 1, 1500, 1500), true, 0, 0, "FREE", "FREE BUY"},
      {"free box is only chest 1", Row(2, "POINT", 7000, 7000, 5, 5, 7000, 7000), true, 0, 0, "65360", nullptr},
      {"points short", Row(2, "POINT", 700, 0, 5, 5, 700, 0), false, 699, 5000, "65360", nullptr},
      {"points enough", Row(2, "POINT", 700, 0, 5, 5, 700, 0), false, 700, 0, "POINT", "700"},
      {"rubies short", Row(4, "CASH", 0, 900, 1, 1, 0, 900), false, 5000, 899, "65155", nullptr},
      {"rubies enough", Row(4, "CASH", 0, 900, 1, 1, 0, 900), false, 0, 900, "CASH", "900"},
      {"either: points suffice, rubies too", both(), false, 700, 900, "POINT", "700"},
      {"either: points short", both(), false, 699, 900, "CASH", "900"},
      {"either: both short", both(), false, 699, 899, "65155", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm->POSSIBLE_FREEBOX = c.freeBox;
    dm->Point = c.point;
    dm->Cash = c.cash;
    // The way of paying is chosen per purchase. If the choice were written into the row, a BOTH
    // chest would stay fixed to it when the purse changes later.
    const std::string buyTypeBefore = c.row->BuyType;
    world.http().requests.clear();
    shop.BuyPopup(c.row);
    world.Frames(1);
    EXPECT_EQ(c.row->BuyType, buyTypeBefore) << "the row itself is never changed";
    auto popups = pf::FindAll<ShopPopup>();
    if (!c.okLabel) {
      EXPECT_TRUE(popups.empty());
      EXPECT_EQ(DialogText(), Localized(c.expect));
      // DialogText reads the newest dialog, so a leftover one could answer for the next refused
      // case.
      for (auto* dialog : pf::FindAll<CommonPopupScript>()) dialog->gameObject().Destroy();
      world.Frames(1);
      continue;
    }
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->okButtonText->text(), c.okLabel);
    // A free chest has no currency to show beside its label.
    EXPECT_EQ(popups[0]->GoodIcon->gameObject().activeSelf(), std::string(c.expect) != "FREE");
    EXPECT_TRUE(world.Click("Canvas/shop_pop/Window/OK"));
    world.Frames(1);
    ASSERT_EQ(world.http().requests.size(), 1u);
    const auto body = nlohmann::json::parse(world.http().requests[0].body);
    EXPECT_EQ(world.http().requests[0].url, "https://game.test/v1/shop/GET_GACHA_EVENT");
    EXPECT_EQ(body["purchaseType"], c.expect);
    EXPECT_EQ(body["type"], c.row->PackageID);
    // The request is finished and two frames run before the next case, which counts the popups
    // afresh.
    world.http().Deliver();
    world.Frames(2);
  }
}

TEST_F(CashShopTest, TheBoxesShowCountsDiscountsAndTheFreeChest) {
  CashShop& shop = OpenShop();
  auto& boxes = shop._TreasureBoxClasses;
  // Six rows give five boxes, and the box at index i holds chest i + 1.
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[4].RelicClass->PackageID, 5) << "999 is never listed";
  EXPECT_EQ(boxes[0].GachaCountText->text(), "1<size=20>ea</size>");
  EXPECT_FALSE(boxes[0].CountBonusGameObject->activeSelf());
  // With 6 instead of 5 the bonus badge takes over the count, and the plain count text is left
  // empty.
  EXPECT_TRUE(boxes[1].CountBonusGameObject->activeSelf());
  EXPECT_EQ(boxes[1].CountBonusText->text(), "6");
  EXPECT_EQ(boxes[1].GachaCountText->text(), "");
  // The two-digit count is wrapped in a size tag; the 6 above is not.
  EXPECT_EQ(boxes[2].CountBonusText->text(), "<size=43>10</size>");
  // A ruby chest sold below its price strikes its point price.
  EXPECT_TRUE(boxes[3].PriceScaleGameObject->activeSelf());
  // The struck figure is 99999 from the points column, although the discount is found in the
  // rubies, 15000 against 16500.
  EXPECT_EQ(boxes[3].PriceOriginalText->text(), "99999");
  EXPECT_EQ(boxes[3].PriceText->text(), "15000");
  // Chest 5 costs its original 3500, so nothing is struck.
  EXPECT_FALSE(boxes[4].PriceScaleGameObject->activeSelf());
  EXPECT_EQ(boxes[0].PriceText->text(), "1500");

  dm->POSSIBLE_FREEBOX = true;
  // The flag alone changes nothing on screen; opening the chest tab redraws the prices.
  shop.Tab(2);
  EXPECT_EQ(boxes[0].PriceText->text(), "FREE");
  EXPECT_FALSE(boxes[0].GachaIcon->gameObject().activeSelf());
  EXPECT_TRUE(shop.Tab_Menu[2]->activeSelf());
  EXPECT_FALSE(shop.Tab_Menu[0]->activeSelf());
  // Opening tab 2 fades the chests in again.
  EXPECT_FLOAT_EQ(boxes[0].SkeletonBox->color.a, 0);
  // The fade starts from alpha 0 and has ended by 2.1 seconds.
  world.Advance(2.1);
  EXPECT_FLOAT_EQ(boxes[0].SkeletonBox->color.a, 1);
  dm->POSSIBLE_FREEBOX = false;
  // Redraws the price and brings back the icon without a change of tab.
  shop.RefreshFreeBox();
  EXPECT_EQ(boxes[0].PriceText->text(), "1500");
  EXPECT_TRUE(boxes[0].GachaIcon->gameObject().activeSelf());
}

TEST_F(CashShopTest, TheCardsAndTheCostumeChestFollowTheCatalogue) {
  auto ids = [](int packageId) {
    std::vector<int> out;
    for (const auto& item : CashShop::CardItems(packageId)) out.push_back(item->Id);
    return out;
  };
  // Of the five costumes in the catalogue, 33, 300 and 400 are left out.
  EXPECT_EQ(ids(4), (std::vector<int>{301, 302}));
  EXPECT_EQ(ids(5), (std::vector<int>{510, 520, 600})) << "carpets from 510 on, every other furniture kind";
  EXPECT_TRUE(ids(1).empty());

  CashShop& shop = OpenShop();
  // Each box draws its chest idling and its own card until a card picture comes.
  for (const auto& box : shop._TreasureBoxClasses) {
    const std::string kind = std::to_string(box.RelicClass->PackageID);
    SCOPED_TRACE(kind);
    ASSERT_TRUE(box.GachaCardIcon->sprite);
    EXPECT_EQ(box.GachaCardIcon->sprite->name, "gacha_card_" + kind);
    EXPECT_EQ(box.SkeletonBox->CurrentAnimationName(), kind + "_8chsest_idle");
  }
  // After about a second, box 4 has moved from its own picture to its first item. Box 1 keeps its
  // picture because its list of cards is empty.
  world.Advance(1.1);
  EXPECT_EQ(shop._TreasureBoxClasses[3].GachaCardIcon->sprite->name, "Icon_301") << "the costume cards cycle";
  EXPECT_EQ(shop._TreasureBoxClasses[0].GachaCardIcon->sprite->name, "gacha_card_1");
  pf::GameObject& costumeBox = *shop._TreasureBoxClasses[3].treasureBoxSlot;
  shop.ExistsAllCostumeCheck();
  EXPECT_TRUE(costumeBox.activeSelf());
  // Costume 300 is owned but not listed, so it doesn't count; 302 is the one still missing.
  dm->PlayerInventoryItemClass = {Item(301, "COSTUME"), Item(300, "COSTUME")};
  shop.ExistsAllCostumeCheck();
  EXPECT_TRUE(costumeBox.activeSelf()) << "one listed costume is still missing";
  dm->PlayerInventoryItemClass.push_back(Item(302, "COSTUME"));
  // No explicit check follows here: showing the shop has to run it.
  shop.gameObject().SetActive(false);
  shop.gameObject().SetActive(true);  // the next showing checks again
  EXPECT_FALSE(costumeBox.activeSelf());
}

TEST_F(CashShopTest, TheBannerSlidesInAndOutEveryTime) {
  CashShop& shop = OpenShop();
  pf::GameObject& banner = *shop.Complete;
  EXPECT_FLOAT_EQ(banner.transform().localPosition.x, shop_kit::kBannerRestX);
  // The second run shows that the first one left the banner where it can start again.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    shop.Buy_Complete();
    EXPECT_TRUE(shop.Complete_BG->activeSelf());
    // The banner is at the centre after 0.2 seconds and back at rest by 0.9.
    world.Advance(0.2);
    EXPECT_FLOAT_EQ(banner.transform().localPosition.x, 0);
    world.Advance(0.7);
    EXPECT_FLOAT_EQ(banner.transform().localPosition.x, shop_kit::kBannerRestX);
    EXPECT_FALSE(shop.Complete_BG->activeSelf());
  }
  EXPECT_EQ(shop.CompleteText->text(), Localized("16"));
  // Closed while the banner is out, the shop shows again without it over its pages.
  shop.Buy_Complete();
  world.Advance(0.2);
  shop.gameObject().SetActive(false);
  // Time passes while the shop is hidden; the banner must be put away by the next showing even
  // though its own slide was cut off.
  world.Advance(2);
  shop.gameObject().SetActive(true);
  world.Frames(1);
  EXPECT_FALSE(shop.Complete_BG->activeSelf());
  EXPECT_FLOAT_EQ(banner.transform().localPosition.x, shop_kit::kBannerRestX);
  EXPECT_TRUE(world.Click("Canvas/CashShop/Tabs/Tab1")) << "the tabs take taps";
  shop.Buy_Complete();
  world.Advance(0.2);
  EXPECT_FLOAT_EQ(banner.transform().localPosition.x, 0) << "the next purchase's banner plays";
}

TEST_F(CashShopTest, ThePurchaseNoticeIsSetOnceWhenTheShopIsMade) {
  // Set before the shop is opened, because the notice is chosen while it is made; the later change
  // to true and the new showing leave text 122 in place.
  dm->IAPCheck = false;
  CashShop& shop = OpenShop();
  EXPECT_EQ(shop.IAPHelpText->text(), Localized("122"));
  dm->IAPCheck = true;
  shop.gameObject().SetActive(false);
  shop.gameObject().SetActive(true);
  EXPECT_EQ(shop.IAPHelpText->text(), Localized("122"));
}

}  // namespace
