// Today's offer: its cells for the day, the points step, the rubies step at the same price, the
// way to the ruby tab when both fall short, and the banner that closes it after a purchase.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/ShopKit.h"
#include "shop/ShopPopup.h"
#include "shop/TodayPopup.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

namespace {

using nlohmann::json;

// The special flag decides whether the item carries a special record. Its ItemType is the same
// either way, so the type alone cannot tell the two kinds apart.
std::shared_ptr<ServerBaseItemClass> Item(int id, bool special) {
  auto item = std::make_shared<ServerBaseItemClass>();
  item->Id = id;
  item->ItemType = "SPECIAL_ABILITY";
  item->name = "name" + std::to_string(id);
  if (special) {
    item->serverSpecialItem = std::make_shared<ServerSpecialItem>();
    item->serverSpecialItem->Id = id;
    item->serverSpecialItem->Type = "SPECIAL_ABILITY";
  }
  return item;
}

// The offer and the cash shop stand side by side in one canvas, because the offer leads to the
// shop's ruby tab when neither balance is enough.
class TodayPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerAPIController::SetBaseUrl("https://game.test");
    ServerManager::Instance();  // made first: it sets up the built-in texts
    for (const char* id : {"65155", "65156", "name1000", "name510"}) dm->LocalizingDictionary[id] = std::string("text ") + id;
    for (auto item : {Item(1000, true), Item(201, false), Item(510, true)}) dm->serverBaseItemClasses.Add(item->Id, item);
    auto day = std::make_shared<TableRecordTypes::VornalData>();
    day->Today = 1;
    // Each row starts with the item's id, its count and its price. Item 201 has a count but no
    // special record, and item 510 has the record but a count of 0, so each one tests a single
    // rule.
    day->ItemClasses = {{1000, 1, 300, 0}, {201, 3, 100, 0}, {510, 0, 500, 0}};
    dm->VornalList = {day};
    dm->today = 1;
    shop = world.resources().Instantiate<CashShop>(CashShop::kPath, *world.canvas, "CashShop");
    today = world.resources().Instantiate<TodayPopup>(TodayPopup::kPath, *world.canvas, "Today_popup");
    // The offer reaches the shop through this pointer, so it must be set before a test takes the
    // way to the ruby tab.
    today->Cash_Shop = &shop->gameObject();
  }
  void TearDown() override {
    world.http().Deliver();
    ServerAPIController::serverUrl.clear();
  }
  void ShowToday() {
    today->gameObject().SetActive(true);
    world.Frames(1);
  }
  // With several dialogs open the last one found is read. With none the result is an empty text,
  // so a comparison fails without a null access.
  std::string DialogText() const {
    auto dialogs = pf::FindAll<CommonPopupScript>();
    return dialogs.empty() ? "" : dialogs.back()->message->text();
  }
  // The body of the one purchase sent after OK of the purchase popup.
  json BuyThroughPopup() {
    // Fatal assertions need a function that returns nothing, so the checks here are non-fatal and
    // the empty list is handled by hand below. The count of one covers everything recorded so far:
    // callers must clear earlier requests first.
    EXPECT_EQ(pf::FindAll<ShopPopup>().size(), 1u);
    EXPECT_TRUE(world.Click("Canvas/shop_pop/Window/OK"));
    world.Frames(1);
    EXPECT_EQ(world.http().requests.size(), 1u);
    if (world.http().requests.empty()) return {};
    EXPECT_EQ(world.http().requests[0].url, "https://game.test/v1/shop/PurchaseEvent");
    return json::parse(world.http().requests[0].body);
  }

  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  CashShop* shop = nullptr;
  TodayPopup* today = nullptr;
};

TEST_F(TodayPopupTest, TheDaysSpecialItemsAreOfferedAndACountOfZeroCannotBePressed) {
  ShowToday();
  pf::GameObject& content = *today->content;
  // The count is a fatal check because the next lines index the children.
  ASSERT_EQ(content.children().size(), 2u) << "an item without a special record is not offered";
  auto* first = content.children()[0]->GetComponent<Cell_Cash>();
  auto* second = content.children()[1]->GetComponent<Cell_Cash>();
  EXPECT_EQ(first->itemId, 1000);
  EXPECT_EQ(first->slotGold->text(), "300");
  EXPECT_EQ(first->slotTitle->text(), "text name1000");
  EXPECT_TRUE(first->Btn->interactable());
  EXPECT_EQ(second->itemId, 510);
  // The index counts the offered cells, not the rows of the day: 510 is the third row but the
  // second cell.
  EXPECT_EQ(second->index, 1);
  EXPECT_FALSE(second->Btn->interactable());
}

TEST_F(TodayPopupTest, PointsThenRubiesAtTheSamePrice) {
  const struct {
    const char* name;
    // The price is 300. Points are tried first and must cover it in full; one point less leads to
    // the rubies, which must cover the same 300 on their own. The two balances are never added
    // together.
    int point, cash;
    const char* currency;  // what is bought with; none: the way to the ruby tab
  } cases[] = {
      {"points exact", 300, 0, "Point"},
      {"one point short, rubies exact", 299, 300, "Cash"},
      {"both short", 299, 299, nullptr},
  };
  ShowToday();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dm->Point = c.point;
    dm->Cash = c.cash;
    world.http().requests.clear();
    // The case before may have closed the offer and opened the shop, so both are put back to their
    // starting state.
    today->gameObject().SetActive(true);
    shop->gameObject().SetActive(false);
    ASSERT_TRUE(world.Click("Canvas/Today_popup/Panel/content/Cell_Cash0/Btn"));
    world.Frames(1);
    // The first dialog offers to go on with rubies, and its OK is what starts the check of the
    // ruby balance.
    if (c.point < 300) {
      EXPECT_EQ(DialogText(), "text 65156");
      ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
      world.Frames(1);
    }
    if (!c.currency) {
      // The second dialog replaces the purchase popup, and its OK closes the offer and opens the
      // shop on the ruby tab. Nothing has been sent to the server on this path.
      EXPECT_EQ(DialogText(), "text 65155");
      EXPECT_TRUE(pf::FindAll<ShopPopup>().empty());
      ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
      world.Frames(1);
      EXPECT_TRUE(shop->gameObject().activeSelf());
      EXPECT_TRUE(shop->Tab_Menu[0]->activeSelf()) << "the ruby tab";
      EXPECT_FALSE(today->gameObject().activeSelf());
      EXPECT_TRUE(world.http().requests.empty());
      continue;
    }
    auto* popup = pf::FindAll<ShopPopup>().back();
    EXPECT_EQ(popup->Good_Text->text(), "300");
    const json body = BuyThroughPopup();
    // The body is compared as a whole, so an extra or missing field fails too. The cases differ in
    // buyGoodsType alone.
    EXPECT_EQ(body, json::parse(std::string(R"({"goodsType":"VORNAL","itemType":"Today","itemName":"",)") +
                                R"("buyGoodsType":")" + c.currency + R"(","itemID":1000})"));
    world.http().Deliver();  // unanswered: the failure dialog, taken away for the next case
    world.Frames(2);
    // DialogText and the click path would otherwise find the dialog left over from this case.
    for (auto* dialog : pf::FindAll<CommonPopupScript>()) dialog->gameObject().Destroy();
    world.Frames(1);
  }
}

TEST_F(TodayPopupTest, AnAcceptedPurchasePlaysTheBannerAndClosesThePopup) {
  ShowToday();
  dm->Point = 300;
  ASSERT_TRUE(world.Click("Canvas/Today_popup/Panel/content/Cell_Cash0/Btn"));
  world.Frames(1);
  BuyThroughPopup();
  // This empties the record of requests. The purchase itself is still waiting and is answered by
  // the Deliver below.
  world.http().requests.clear();
  world.http().QueueResponse(tavix::test::OkReply({{"Gold", 0}, {"Point", 0}, {"Cash", 0}}));
  world.http().Deliver();
  world.Frames(2);
  EXPECT_TRUE(today->Complete_BG->activeSelf());
  EXPECT_EQ(dm->Point, 0) << "the server's balances";
  // One second is enough for the banner to run its course. Until then the offer stays open with
  // the banner's background shown.
  world.Advance(1);
  EXPECT_FALSE(today->gameObject().activeSelf());
  EXPECT_FALSE(today->Complete_BG->activeSelf());
  // The banner is back at its resting place, so the next purchase can play it from the start.
  EXPECT_FLOAT_EQ(today->Complete->transform().localPosition.x, shop_kit::kBannerRestX);
}

TEST_F(TodayPopupTest, ADayWithoutARowShowsNoCells) {
  // The one row in the list is for day 1, so no row matches. The popup still opens, with an empty
  // content.
  dm->today = 7;
  ShowToday();
  EXPECT_TRUE(today->content->children().empty());
}

}  // namespace
