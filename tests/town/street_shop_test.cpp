// The street shops: the goods list with its stock, the sell list with what may be sold, the
// completions after the server's answer, the levels of the panel and the buy and sell dialog.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "platform/Scene.h"
#include "support/TradeWorld.h"
#include "town/Cell_P.h"
#include "town/NewOutShopPop.h"
#include "town/Out_.h"

namespace {

using tavix::test::OkReply;

// Fixture for the town's shops, with two weapons and two armours in the catalogue, each given a
// buying and a selling price. Goods, purchases and owned items are added by each test before
// Enter, which builds the list from them.
class StreetShop : public ::testing::Test {
 protected:
  void SetUp() override {
    t.Catalogue(101, "WEAPON", 300, 150);
    t.Catalogue(102, "WEAPON", 600, 300);
    t.Catalogue(151, "ARMOR", 250, 125);
    // Both prices are zero, which the sell list test uses as an item that has no sale price.
    t.Catalogue(152, "ARMOR", 0, 0);
    shop = t.world.resources().Instantiate<Out_>(Out_::kPath, *t.world.canvas, "Town");
    shop->gameObject().SetActive(true);
  }
  // Walks the panel as a player would: to the shops, into the weaponry, then to its buy or sell
  // list. The list is level 3 of the panel, the shop front level 2. The frame at the end lets the
  // list settle before cells are looked up.
  void Enter(bool buying) {
    shop->Shop_Go();
    shop->GoOut("Weaponry");
    if (buying) shop->Buy("Weaponry");
    else shop->Sale("Weaponry");
    t.world.Frames(1);
  }
  // Searches the current cells on each call and gives null when the item is not listed. Look a
  // cell up again after an answer and do not keep the old pointer, since the answer may remove it.
  Cell_P* CellOf(int id) {
    for (Cell_P* cell : shop->Cells())
      if (cell->itemId == id) return cell;
    return nullptr;
  }
  std::string Count(int id) { return CellOf(id) ? CellOf(id)->slotCountext->text() : "none"; }
  tavix::test::TradeWorld t;
  DataManager* dm = t.dm;
  Out_* shop = nullptr;
};

TEST_F(StreetShop, TheGoodsListShowsTheStockLeftAndDisablesWhatIsSoldOut) {
  struct Case {
    int id, stock, bought;
    std::string shown;
    bool buyable;
  };
  const Case cases[] = {
      {101, 5, 0, "5", true},   // no purchase record: the whole stock
      {102, 3, 1, "2", true},   // what is left of it
      {151, 2, 2, "0", false},  // all bought
      {152, 1, 3, "-2", false}, // more bought than the row now holds
  };
  for (const Case& c : cases) {
    t.Goods("Weaponry", c.id, c.stock);
    if (c.bought) t.Bought(c.id, c.bought);
  }
  t.Goods("Restaurant", 201, 9);  // another shop's row
  Enter(true);
  ASSERT_EQ(shop->Cells().size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_NE(CellOf(c.id), nullptr);
    EXPECT_EQ(Count(c.id), c.shown);
    EXPECT_EQ(CellOf(c.id)->slotBuyBtn->interactable(), c.buyable);
  }
  EXPECT_EQ(shop->index, 3);
}

// Of a stock of three one is already bought, so two are left, but 1000 gold pays for one at 600.
// The reply reports three bought in total, more than the one before plus this one. The count must
// follow the reply, 3 - 3 = 0; adding up locally would leave 1.
TEST_F(StreetShop, TheLastPurchaseDisablesTheCellAndShowsZero) {
  t.Goods("Weaponry", 102, 3);
  t.Bought(102, 1);
  Enter(true);
  Cell_P* cell = CellOf(102);
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(t.world.Click(cell->slotBuyBtn->gameObject()));
  auto* pop = pf::FindFirst<NewOutShopPop>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->slider->maxValue, 1);  // 1000 gold buys one at 600
  ASSERT_TRUE(t.world.Click("Canvas/new_shop_pop/Panel/BuyBtn"));
  // The overlay is up from the click until the answer, which covers the panel while the purchase
  // is undecided.
  EXPECT_TRUE(shop->Buy_Sale_BG->activeSelf());
  EXPECT_EQ(t.LastBody(), (nlohmann::json{{"ItemId", 102}, {"ItemCount", 1}, {"buyGoodsType", "Gold"}, {"Select", "Buy"}, {"ShopType", "Shop"}}));
  t.world.http().QueueResponse(OkReply({{"Gold", 400},
                                        {"PlayerPurchaseItemList", {{"PlayerPurchaseDatas", {{{"ItemId", 102}, {"ItemCount", 3}}}}}}}));
  t.world.http().Deliver();
  t.world.Frames(2);
  EXPECT_FALSE(shop->Buy_Sale_BG->activeSelf());
  EXPECT_EQ(Count(102), "0");
  EXPECT_FALSE(CellOf(102)->slotBuyBtn->interactable());
  EXPECT_TRUE(shop->Buy_BG->activeSelf());  // the banner plays
  t.world.Advance(1.0);
  EXPECT_FALSE(shop->Buy_BG->activeSelf());
}

// With 599 gold against a price of 600 not even one unit can be paid, so a message takes the place
// of the dialog.
TEST_F(StreetShop, TooLittleGoldForOneUnitOpensNoDialog) {
  t.Goods("Weaponry", 102, 3);
  dm->Gold = 599;
  Enter(true);
  ASSERT_TRUE(t.world.Click(CellOf(102)->slotBuyBtn->gameObject()));
  EXPECT_EQ(pf::FindFirst<NewOutShopPop>(), nullptr);
  EXPECT_EQ(t.DialogMessage(), "text 65214");
}

// The count offered is what is owned less the worn copy: three owned and one worn gives 2. An item
// whose count comes to zero, or that has no sale price, gets no cell at all, so of these cases
// just item 102 is listed.
TEST_F(StreetShop, TheSellListOffersWhatMayBeSoldLessTheWornCopy) {
  struct Case {
    int id, owned;
    bool worn;
    std::string shown;  // "none": not offered
  };
  const Case cases[] = {
      {101, 1, true, "none"},  // the only copy is worn
      {102, 3, true, "2"},     // one of three worn
      {151, 0, false, "none"}, // none left
      {152, 4, false, "none"}, // no sale price
  };
  for (const Case& c : cases) {
    t.Own(c.id, c.owned);
    if (c.worn) t.Wear(c.id);
  }
  t.Catalogue(201, "FOOD", 40, 20);
  t.Own(201, 5);  // the restaurant buys it, not the weaponry
  Enter(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Count(c.id), c.shown);
  }
  EXPECT_EQ(shop->Cells().size(), 1u);
  // The sell list shows the selling price of 300, not the 600 the shop asks.
  EXPECT_EQ(CellOf(102)->slotGold->text(), "300");
}

// The single weapon is worn, so the list is empty from the start. Closing the message is what
// steps the panel back from the list to the shop front.
TEST_F(StreetShop, NothingToSellSaysSoAndGoesBackToTheShopFront) {
  t.Own(101, 1);
  t.Wear(101);
  Enter(false);
  EXPECT_TRUE(shop->Cells().empty());
  EXPECT_EQ(t.DialogMessage(), "text 65308");
  ASSERT_TRUE(t.world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  EXPECT_EQ(shop->index, 2);
  EXPECT_TRUE(shop->Sequence[0]->activeSelf());
  EXPECT_FALSE(shop->Sequence[1]->activeSelf());
}

TEST_F(StreetShop, SellingTheLastCopyRemovesItsCellAndThenReturnsToTheShopFront) {
  t.Own(102, 10);
  t.Wear(102);
  Enter(false);
  ASSERT_TRUE(t.world.Click(CellOf(102)->slotBuyBtn->gameObject()));
  auto* pop = pf::FindFirst<NewOutShopPop>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->slider->minValue, 1);
  EXPECT_EQ(pop->slider->maxValue, 9);  // ten owned, one worn
  ASSERT_TRUE(t.world.Slide("Canvas/new_shop_pop/Panel/Slider", 9));
  // Nine copies at the selling price of 300 make 2700, which is also why the reply below raises
  // the gold from 1000 to 3700.
  EXPECT_EQ(pop->itemBuyPriceText->text(), "2700");
  ASSERT_TRUE(t.world.Click("Canvas/new_shop_pop/Panel/BuyBtn"));
  // A sale goes out through the same fields as a purchase, with the count negative and Select set
  // to Sale.
  EXPECT_EQ(t.LastBody()["ItemCount"], -9);
  EXPECT_EQ(t.LastBody()["Select"], "Sale");
  // The dialog stays under the overlay until the answer.
  EXPECT_NE(pf::FindFirst<NewOutShopPop>(), nullptr);
  t.world.http().QueueResponse(OkReply({{"Gold", 3700}, {"Inventory", {{{"Id", 102}, {"ItemType", "WEAPON"}, {"itemCount", 1}}}}}));
  t.world.http().Deliver();
  t.world.Frames(3);
  EXPECT_EQ(pf::FindFirst<NewOutShopPop>(), nullptr);
  EXPECT_EQ(CellOf(102), nullptr);  // only the worn copy is left
  // The message about an empty list comes a moment after the cell is gone, so time has to pass
  // before it is checked.
  t.world.Advance(0.2);
  EXPECT_EQ(t.DialogMessage(), "text 65308");
  ASSERT_TRUE(t.world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  EXPECT_EQ(shop->index, 2);
}

// From the list at level 3 each press goes up one level, to 2, 1 and 0, where the first box shows
// again. Just the press made at level 0 closes the panel.
TEST_F(StreetShop, TheBackButtonWalksUpTheLevelsAndThenClosesThePanel) {
  t.Goods("Weaponry", 101, 5);
  Enter(true);
  const int levels[] = {2, 1, 0};
  for (int level : levels) {
    ASSERT_TRUE(t.world.Click("Canvas/Town/BackBtn"));
    EXPECT_EQ(shop->index, level);
  }
  EXPECT_TRUE(shop->Box[0]->activeSelf());
  EXPECT_FALSE(shop->Box[1]->activeSelf());
  ASSERT_TRUE(t.world.Click("Canvas/Town/BackBtn"));
  EXPECT_FALSE(shop->gameObject().activeSelf());
}

// The bound is the smaller of the stock and the whole units the gold can pay: 1000 / 300 gives 3
// and 200 / 300 gives 0. A price of zero cannot be divided by, so the stock alone decides, even
// with no gold.
TEST(NewOutShopPopBound, TheStockAloneBoundsAFreeItem) {
  struct Case {
    int gold, price, stock, most;
  };
  const Case cases[] = {{1000, 300, 5, 3}, {1000, 100, 5, 5}, {1000, 0, 5, 5}, {0, 0, 2, 2}, {200, 300, 5, 0}};
  for (const Case& c : cases) EXPECT_EQ(NewOutShopPop::BuyBound(c.gold, c.price, c.stock), c.most) << c.gold << " " << c.price;
}

// Here the gold sets the limit: 1000 at 300 each pays for three of the five in stock. The slider
// starts at one, and moving it to three must change the count, the total of 900 and the number
// sent.
TEST_F(StreetShop, TheBuySliderRunsToWhatTheGoldAndTheStockAllow) {
  t.Goods("Weaponry", 101, 5);
  Enter(true);
  ASSERT_TRUE(t.world.Click(CellOf(101)->slotBuyBtn->gameObject()));
  auto* pop = pf::FindFirst<NewOutShopPop>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->slider->minValue, 1);
  EXPECT_EQ(pop->slider->maxValue, 3);
  EXPECT_EQ(pop->nowItemBuyCount->text(), "X 1");
  ASSERT_TRUE(t.world.Slide("Canvas/new_shop_pop/Panel/Slider", 3));
  EXPECT_EQ(pop->nowItemBuyCount->text(), "X 3");
  EXPECT_EQ(pop->itemBuyPriceText->text(), "900");
  ASSERT_TRUE(t.world.Click("Canvas/new_shop_pop/Panel/BuyBtn"));
  EXPECT_EQ(t.LastBody()["ItemCount"], 3);
}

}  // namespace
