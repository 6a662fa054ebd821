// The buff status panel: one request per showing, the eleven rows from the reply and the game
// state, a failed reply, and the five buttons.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/ScreenKit.h"
#include "platform/Scene.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/Cell_PlayerBuff.h"
#include "shop/IAPManager.h"
#include "shop/PlayerBuffStatus.h"
#include "shop/ShopPopup.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

namespace {

using tavix::test::OkReply;

// Each test drives the panel through a scripted HTTP layer: Show opens it, checks the single
// request and delivers the reply, and the test then reads the rows through Row and Status. What
// can be bought is set up beforehand with Sell or directly in the data manager, because the rows
// are filled when the reply arrives.
class BuffStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.UseServer();
    // Made before the texts are given, because creating the manager sets up the built-in texts,
    // which could otherwise replace the ones below.
    ServerManager::Instance();
    world.Texts({{"65711", "None"}, {"65712", "Owned"}, {"65713", "Forever"}, {"2", "Speed"}, {"65754", "Success"},
                 {"167", "Note"}, {"21", "Buy it?"}, {"30114", "OK"}, {"30115", "Cancel"}});
    panel = world.resources().Instantiate<PlayerBuffStatus>(PlayerBuffStatus::kPath, *world.canvas, "PlayerBuffStatus");
    // The product list belongs to a shared instance, so what Sell pushed in an earlier test could
    // still be there and enable buttons this test expects disabled.
    IAPManager::Instance()->_IapInfoLists.clear();
  }
  void TearDown() override {
    // Finishes any request still open while the panel and the world exist, since TearDown runs
    // before the fixture's members are destroyed.
    world.http().Deliver();
    world.Frames(2);
  }
  // Shows the panel and answers its request.
  void Show(const pf::HttpResponse& reply) {
    // Emptied first so that the count of one below covers this showing and not earlier requests of
    // the same test.
    world.http().requests.clear();
    panel->gameObject().SetActive(true);
    panel->ObjectOpen();
    world.Frames(1);
    // A failed ASSERT here returns from Show, not from the calling test.
    ASSERT_EQ(world.http().requests.size(), 1u);
    EXPECT_EQ(world.http().requests[0].url, "https://game.test/v1/player/GET_PLAYER_BUFF_STATUS");
    EXPECT_EQ(world.http().requests[0].timeoutSeconds, 30);
    world.http().QueueResponse(reply);
    world.http().Deliver();
    world.Frames(1);
  }
  // The store, the catalogue and the configuration all know the package.
  void Sell(const std::string& id) {
    // The same id goes into three lists: the catalogue's PackageName, the configuration's
    // PACKAGE_NAME and the store product. Entries are appended, so repeated calls sell several
    // packages side by side.
    auto row = std::make_shared<TableRecordTypes::CashShopData>();
    row->Type = "Package";
    row->PackageName = id;
    row->Name = id + " name";
    dm->CashShopList.push_back(row);
    auto config = std::make_shared<TableRecordTypes::IAPConfigData>();
    config->PACKAGE_NAME = id;
    dm->IapConfigList.push_back(config);
    IAPManager::Instance()->_IapInfoLists.push_back({id, id, "", 9.99, "9.99", "USD"});
  }
  // The index isn't checked, so callers keep it from 0 to kRows - 1.
  Cell_PlayerBuff& Row(int i) { return *panel->CellList[static_cast<std::size_t>(i)]; }
  std::string Status(int i) { return Row(i).ItemLimitTimeText->text(); }

  // Must stay ahead of dm: members are initialised in declaration order, and dm is read from the
  // world.
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  PlayerBuffStatus* panel = nullptr;
};

// A reply without any key: the packages are buyable, no time runs, every bonus is none.
TEST_F(BuffStatusTest, AnEmptyReplyOffersEverything) {
  // The ids belong to rows 1, 2 and 4 in this order.
  for (const char* id : {"reverse_package", "maintain_package", "inapp_get_monthly"}) Sell(id);
  Show(OkReply());
  const std::string red = "<color=red>None</color>";
  EXPECT_EQ(Row(0).TitleText->text(), "Speed");
  EXPECT_EQ(Status(0), "None") << "a missing end time is plain";
  EXPECT_EQ(Row(0).ItemBuyText->text(), "1000 (6H)");
  // Row 3, the point-up, is left out: it sells through its own catalogue row, which this test
  // doesn't add.
  for (int i : {1, 2, 4}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Row(i).ItemBuyText->text(), "Buy");
    EXPECT_TRUE(Row(i).ItemBuyBtn->interactable());
  }
  // The permanent package reads "Forever" even while unowned; ownership shows in the button, not
  // here.
  EXPECT_EQ(Status(1), "Forever");
  EXPECT_EQ(Status(4), red);
  // From row 5 on the rows show bonuses, which have nothing to sell, so the button object is
  // hidden instead of being disabled.
  for (int i = 5; i < PlayerBuffStatus::kRows; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Status(i), red);
    EXPECT_FALSE(Row(i).ItemBuyBtn->gameObject().activeSelf());
  }
  EXPECT_EQ(Row(9).TitleText->text(), "Success");
  EXPECT_EQ(Row(10).TitleText->text(), "") << "an id without text";
}

// Owned packages, end times as written, the bonuses of the game state and the reply.
TEST_F(BuffStatusTest, AFullReplyShowsOwnershipTimesAndBonuses) {
  // These three values reach rows 5, 6 and 9, while row 8 takes its 20 from the reply. Nothing
  // sets row 7, so it must still read none.
  dm->AddMainGoldBonusWorkPercent = 10;
  dm->SubtractMainGoldBonusLearningPercent = 5;
  dm->SCHEDULE_SUCCESS_BONUS_PERCENT = 3;
  for (const char* id : {"reverse_package", "maintain_package", "inapp_get_monthly"}) Sell(id);
  // The monthly package is reported by an end time where the other two use a bool; having one
  // counts as owned and disables row 4's button.
  Show(OkReply({{"CASH_ANI_LIMIT_TIME", "2026-12-31T23:05:09Z"},
                {"CASH_POINT_UP_LIMIT_TIME", "2027-01-02 04:00:00"},
                {"BUY_MONTHLY_PACKAGE", "2027-01-30T00:00:00"},
                {"BUY_REVERSE_PACKAGE", true},
                {"BUY_MAINTAIN_PACKAGE", false},
                {"GAME_EVENT_REVERSE_BONUS_POINT_UP", 20}}));
  // The trailing Z causes no shift to local time: 23:05:09 stays 23:05:09. Row 3 shows that a
  // space between date and time works as well as a T.
  EXPECT_EQ(Status(0), "~12.31(23:05:09)");
  EXPECT_EQ(Status(3), "~01.02(04:00:00)");
  // The monthly row leaves out the time of day.
  EXPECT_EQ(Status(4), "~01.30");
  EXPECT_EQ(Row(1).ItemBuyText->text(), "Owned");
  EXPECT_FALSE(Row(1).ItemBuyBtn->interactable());
  EXPECT_TRUE(Row(2).ItemBuyBtn->interactable());
  EXPECT_FALSE(Row(4).ItemBuyBtn->interactable());
  EXPECT_EQ(Status(5), "[EVENT] <color=red>10%</color>UP!");
  EXPECT_EQ(Status(6), "[EVENT] <color=red>5%</color>DOWN!");
  EXPECT_EQ(Status(7), "<color=red>None</color>");
  EXPECT_EQ(Status(8), "[EVENT] <color=red>20%</color>UP!");
  EXPECT_EQ(Status(9), "<color=red>3%</color>UP!");
}

// A failed reply shows no row and no dialog; the buttons of the scene are usable again and the
// close button still closes the panel.
TEST_F(BuffStatusTest, AFailedReplyLeavesTheRowsHidden) {
  pf::HttpResponse failed;
  // A server that answers with an error, as distinct from a request that gets no response at all.
  failed.hasResponse = true;
  failed.status = 500;
  Show(failed);
  for (int i = 0; i < PlayerBuffStatus::kRows; ++i) EXPECT_FALSE(Row(i).gameObject().activeSelf()) << i;
  EXPECT_TRUE(pf::FindAll<CommonPopupScript>().empty());
  EXPECT_TRUE(panel->CloseButton->interactable());
  EXPECT_TRUE(world.Click("Canvas/PlayerBuffStatus/Panel/CloseButton"));
  world.Frames(1);
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

// 1000 rubies ask first and buy the speed-up; 999 send the player to the shop.
TEST_F(BuffStatusTest, TheSpeedUpAsksWithEnoughRubies) {
  // Stands ready for the last part, where the player is sent to the shop; the test never reads the
  // pointer, hence the cast below.
  auto* shop = world.resources().Instantiate<CashShop>(CashShop::kPath, *world.canvas, "CashShop");
  (void)shop;
  // Exactly the price, so this is the lowest purse that gets the question.
  dm->Cash = 1000;
  Show(OkReply());
  ASSERT_TRUE(world.Click("Canvas/PlayerBuffStatus/Panel/Row0/Buy"));
  world.Frames(1);
  ASSERT_EQ(pf::FindAll<CommonPopupScript>().size(), 1u);
  // Leaves the purchase sent by OK as the first entry checked below.
  world.http().requests.clear();
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  world.Frames(1);
  ASSERT_EQ(world.http().requests.size(), 1u);
  const auto body = nlohmann::json::parse(world.http().requests[0].body);
  EXPECT_EQ(body["itemName"], "S_6Time");
  EXPECT_EQ(body["itemID"], 2001);
  // Its success rebuilds the panel: another status request.
  world.http().QueueResponse(OkReply({{"Cash", 0}}));
  world.http().Deliver();
  world.Frames(2);
  ASSERT_FALSE(world.http().requests.empty());
  EXPECT_EQ(world.http().requests.back().url, "https://game.test/v1/player/GET_PLAYER_BUFF_STATUS");
  // Answers the repeated status request so that row 0 is filled again before it is clicked a
  // second time.
  world.http().QueueResponse(OkReply());
  world.http().Deliver();
  world.Frames(1);

  // One ruby below the price: the panel closes and no question is asked.
  dm->Cash = 999;
  world.http().requests.clear();
  ASSERT_TRUE(world.Click("Canvas/PlayerBuffStatus/Panel/Row0/Buy"));
  world.Frames(1);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_TRUE(pf::FindAll<CommonPopupScript>().empty());
}

// Without its catalogue row the point-up, and without its store product a package, keeps its
// button disabled: nothing opens half-filled. Once they are known the next showing sells them.
TEST_F(BuffStatusTest, UnsoldRowsKeepTheirButtonsDisabled) {
  // More than the 2000 rubies the point-up costs below, so a short purse can't be the reason for a
  // disabled button.
  dm->Cash = 5000;
  Show(OkReply());
  for (int i : {1, 2, 3, 4}) EXPECT_FALSE(Row(i).ItemBuyBtn->interactable()) << i;
  // The results of both clicks are ignored on purpose; what counts is that no popup follows.
  world.Click("Canvas/PlayerBuffStatus/Panel/Row3/Buy");
  world.Click("Canvas/PlayerBuffStatus/Panel/Row1/Buy");
  world.Frames(1);
  EXPECT_TRUE(pf::FindAll<ShopPopup>().empty());

  auto row = std::make_shared<TableRecordTypes::CashShopData>();
  row->PackageName = "P_7Day";
  row->Ruby = 2000;
  row->ItemType = "Point_Up";
  row->ItemId = 2002;
  // This assignment replaces the whole list, so it has to come before Sell, which appends to it.
  dm->CashShopList = {row};
  Sell("reverse_package");
  // The rows are refilled by a new showing, so the panel is closed and shown again to pick up the
  // new entries.
  panel->Back();
  world.Frames(1);
  Show(OkReply());
  EXPECT_TRUE(Row(1).ItemBuyBtn->interactable());
  EXPECT_FALSE(Row(2).ItemBuyBtn->interactable());
  ASSERT_TRUE(world.Click("Canvas/PlayerBuffStatus/Panel/Row3/Buy"));
  world.Frames(1);
  ASSERT_EQ(pf::FindAll<ShopPopup>().size(), 1u);
  // Removed so that the final count of one can only be the popup of row 1.
  pf::FindFirst<ShopPopup>()->gameObject().Destroy();
  world.Frames(1);
  ASSERT_TRUE(world.Click("Canvas/PlayerBuffStatus/Panel/Row1/Buy"));
  world.Frames(1);
  EXPECT_EQ(pf::FindAll<ShopPopup>().size(), 1u);
}

// The flag chooses whether the time follows the date, and the year is dropped: 2027-03-04T05:06:07
// becomes ~03.04(05:06:07). Text that isn't a date gives no value, which leaves the fallback to
// the caller.
TEST(BuffStatusTimes, EndTimesAreShownAsWritten) {
  EXPECT_EQ(PlayerBuffStatus::EndTimeText("2027-03-04T05:06:07", true), "~03.04(05:06:07)");
  EXPECT_EQ(PlayerBuffStatus::EndTimeText("2027-03-04", false), "~03.04");
  EXPECT_EQ(PlayerBuffStatus::EndTimeText("soon", true), std::nullopt);
}

}  // namespace
