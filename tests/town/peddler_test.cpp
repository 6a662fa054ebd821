// The peddler: its month's goods one at a time, the counts kept while the month lasts and the
// list built again for the next peddler month.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "platform/Scene.h"
#include "shop/ShopPopup.h"
#include "support/TradeWorld.h"
#include "town/Cell_P.h"
#include "town/Pedding_.h"

namespace {

using tavix::test::OkReply;

// Fixture with two peddler months in 1225: March sells three of item 202 at 60 gold, July one of
// item 102 at 600. The panel is made in SetUp but opened by each test, so gold or month can be
// changed before the list is built.
class Peddler : public ::testing::Test {
 protected:
  void SetUp() override {
    t.Catalogue(202, "FOOD", 60, 30);
    t.Catalogue(102, "WEAPON", 600, 300);
    Month(1225, 3, {{202, 3, 60}});
    Month(1225, 7, {{102, 1, 600}});
    dm->Year = 1225;
    dm->Month = 3;
    peddler = t.world.resources().Instantiate<Pedding_>(Pedding_::kPath, *t.world.canvas, "Pedding");
  }
  void Month(int year, int month, std::vector<TableRecordTypes::Product> goods) {
    auto row = std::make_shared<TableRecordTypes::PeddlingData>();
    row->Year = year;
    row->Month = month;
    row->Goodses = std::move(goods);
    dm->Peddlings.push_back(row);
  }
  // Children marked for destruction can still hang under the content for a while after a rebuild.
  // They are skipped, or the old goods would be counted along with the new.
  std::vector<Cell_P*> Cells() {
    std::vector<Cell_P*> cells;
    for (const auto& child : peddler->content->children())
      if (!pf::ui::BeingDestroyed(*child)) cells.push_back(child->GetComponent<Cell_P>());
    return cells;
  }
  void Open() {
    peddler->gameObject().SetActive(true);
    t.world.Frames(1);
  }
  void Close() {
    peddler->Back();
    t.world.Frames(1);
  }
  // Buys one of the first cell through the real dialog. The expected body and the 60 gold in the
  // reply are those of item 202, so it fits the March goods alone.
  void BuyOne() {
    ASSERT_TRUE(t.world.Click(Cells()[0]->slotBuyBtn->gameObject()));
    ASSERT_TRUE(t.world.Click("Canvas/shop_pop/Window/OK"));
    EXPECT_EQ(t.LastBody(), (nlohmann::json{{"ItemId", 202}, {"ItemCount", 1}, {"buyGoodsType", "Gold"}, {"Select", "Buy"}, {"ShopType", "Pedding"}}));
    t.world.http().QueueResponse(OkReply({{"Gold", dm->Gold - 60}}));
    t.world.http().Deliver();
    t.world.Frames(2);
    t.world.Advance(1);  // the banner is out of the way again
  }
  tavix::test::TradeWorld t;
  // Initialised from t, so it has to be declared after it; members are built in the order they are
  // declared.
  DataManager* dm = t.dm;
  Pedding_* peddler = nullptr;
};

// The stock of three goes 2, 1, 0. The first two rounds close and reopen the panel to prove the
// lowered count is kept, and the third must turn the buy button off.
TEST_F(Peddler, EachPurchaseLowersTheCountToZeroAndTheCountsStayOnReopening) {
  Open();
  ASSERT_EQ(Cells().size(), 1u);
  EXPECT_EQ(Cells()[0]->slotCountext->text(), "3");
  EXPECT_FALSE(dm->FirstPedding);
  for (const char* left : {"2", "1"}) {
    BuyOne();
    EXPECT_EQ(Cells()[0]->slotCountext->text(), left);
    EXPECT_TRUE(Cells()[0]->slotBuyBtn->interactable());
    Close();
    Open();
    ASSERT_EQ(Cells().size(), 1u);
    EXPECT_EQ(Cells()[0]->slotCountext->text(), left);  // kept, not rebuilt
  }
  BuyOne();
  EXPECT_EQ(Cells()[0]->slotCountext->text(), "0");
  EXPECT_FALSE(Cells()[0]->slotBuyBtn->interactable());
}

TEST_F(Peddler, TheNextPeddlerMonthOfTheSameYearSellsItsOwnGoods) {
  Open();
  BuyOne();
  Close();
  // FirstPedding is still false here, so the flag cannot be what brings the new goods; the changed
  // month has to do it.
  dm->Month = 7;  // the flag is set again only as the year turns
  EXPECT_FALSE(dm->FirstPedding);
  Open();
  ASSERT_EQ(Cells().size(), 1u);
  EXPECT_EQ(Cells()[0]->itemId, 102);
  EXPECT_EQ(Cells()[0]->slotCountext->text(), "1");
}

TEST_F(Peddler, TooLittleGoldForOneSendsNothing) {
  // One gold short of the price of 60, so the refusal comes before the purchase dialog and before
  // any request.
  dm->Gold = 59;
  Open();
  ASSERT_TRUE(t.world.Click(Cells()[0]->slotBuyBtn->gameObject()));
  EXPECT_EQ(pf::FindFirst<ShopPopup>(), nullptr);
  EXPECT_EQ(t.DialogMessage(), "text 65214");
  EXPECT_TRUE(t.world.http().requests.empty());
}

}  // namespace
