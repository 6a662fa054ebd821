// The relic screen: its slots and their prices, the cells' progress, mounting and the furniture
// sets, the unmount fee, reinforcement and its show, and the month relics.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "items/HomeLinks.h"
#include "items/RelicsPopup.h"
#include "items/Relics_.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

namespace {

using tavix::test::OkReply;

// What the screen asks of the home: the menu's entries, the shop's pages and the room.
class FakeHome : public pf::Component, public MenuLink, public ShopPageLink, public RoomLink {
 public:
  // The empty methods leave no trace, so a test can assert on menu numbers, shop pages and drawn
  // furniture, but not on these calls.
  void Setable(std::string_view) override {}
  void Setdisable() override {}
  void Menubtn(int j) override { menus.push_back(j); }
  void ObjectAddPointUpDown(pf::Button&) override {}
  void Tab(int page) override { pages.push_back(page); }
  void FurnitureSetting(const std::string& kind, const std::string& resource) override {
    // Kind and resource are joined as one string, for example "BED:res_514", and kept in call
    // order, so back() is the piece drawn last.
    drawn.push_back(kind + ":" + resource);
  }
  std::vector<int> menus, pages;
  std::vector<std::string> drawn;
};

// Common ground for the relic tests. A test fills the catalogue, gives the player items with Own,
// opens the screen and then clicks by scene path or calls the screen directly. The outgoing
// requests pile up in world.http() until the test answers them with Reply or lets them fail with
// Settle, so what happens before an answer can be checked apart from what happens after it.
class RelicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.UseServer();
    ServerManager::Instance();  // made first: it loads the built-in texts
    home = &world.canvas->CreateChild("Home").AddComponent<FakeHome>();
    // The two placeholders make the dialog's numbers visible to the tests: slot 11 at 2000 reads
    // "slot 11 for 2000".
    world.Texts({{"65381", "slot {0} for {1}"}, {"65382", "no free slot"}, {"65360", "points short"},
                 {"65156", "use rubies?"}, {"130", "set one"}, {"131", "set two"}, {"ctx", "first words"},
                 {"lv1", "level one"}, {"lv2", "level two"}});
    // One default piece of each kind, ids 500 to 509, belonging to no set. The bed is index 4, so
    // taking a bed off is expected to draw "default_4".
    for (int i = 0; i < 10; ++i) Catalogue(500 + i, Kind(i), 0, "default_" + std::to_string(i));
  }
  void TearDown() override {
    // Requests still open are completed and their callbacks run while the world and the screen
    // exist.
    world.http().Deliver();
    world.Frames(2);
    // The address is static and would otherwise carry over into the next test.
    ServerAPIController::serverUrl.clear();
  }
  static std::string Kind(int i) {
    // The order matters: tests build ids from the index, so 514 is a BED and 517 a CABINET. The
    // index must stay within 0 to 9.
    static const char* const kinds[] = {"CARPET", "FIREPLACE", "HANGER", "FLOWERPOT", "BED",
                                        "CHANDELIER", "TABLE", "CABINET", "DOOR", "WALLPAPER"};
    return kinds[i];
  }
  // Registers an item under its id in both the base and the special dictionaries. Both lead to the
  // same ServerSpecialItem, so a change made through one is seen through the other. Group 0 stands
  // for no set, and an empty resource becomes "res_" plus the id.
  std::shared_ptr<ServerBaseItemClass> Catalogue(int id, const std::string& type, int group = 0,
                                                 std::string resource = "") {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = type;
    item->name = "n" + std::to_string(id);
    item->context = "ctx";
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    item->serverSpecialItem = std::make_shared<ServerSpecialItem>();
    item->serverSpecialItem->Id = id;
    item->serverSpecialItem->Group = group;
    item->serverSpecialItem->Resource = resource.empty() ? "res_" + std::to_string(id) : resource;
    dm->serverBaseItemClasses.Add(id, item);
    dm->serverSpecialItems.Add(id, item->serverSpecialItem);
    return item;
  }
  std::shared_ptr<ServerBaseItemClass> Own(int id, int count) {
    // The result of Find is dereferenced, so Catalogue must have added the id first.
    auto owned = std::make_shared<ServerBaseItemClass>(*dm->serverBaseItemClasses.Find(id));
    owned->itemCount = count;
    dm->PlayerInventoryItemClass.push_back(owned);
    return owned;
  }
  // One row describes the step to itemLevel: the spare copies it uses up and its price in points
  // or, failing those, in rubies. Row(514, 1, 2, 100, 10, "lv1") means that level 1 takes two
  // spare copies and 100 points or 10 rubies.
  void Row(int id, int level, int quantity, std::optional<int> point, std::optional<int> cash, const char* summary) {
    auto row = std::make_shared<ServerSpecialItemUpgrade>();
    row->Id = id;
    row->itemLevel = level;
    row->itemUpgradeQuantity = quantity;
    row->buyPoint = point;
    row->buyCash = cash;
    row->summaryId = summary;
    dm->ServerSpecialItemUpgrades.push_back(row);
  }
  Relics_& Open() {
    // A test that opens the screen again destroys the earlier one and runs a frame first, since
    // the click paths under Canvas/Relics are meant to name a single screen.
    relics = world.resources().Instantiate<Relics_>(Relics_::kPath, *world.canvas, "Relics");
    EXPECT_TRUE(relics && relics->No_First);
    return *relics;
  }
  Cell_Relics& CellOf(int id) {
    for (const auto& cell : relics->CreatedSpecialItemPrefabList)
      if (cell && cell->itemId == id) return *cell;
    // A missing cell fails the test without ending it; the first cell is returned so that the
    // caller still has a valid reference. This needs a list that is not empty.
    ADD_FAILURE() << "no cell " << id;
    return *relics->CreatedSpecialItemPrefabList.front();
  }
  CommonPopupScript* Dialog() { return pf::FindFirst<CommonPopupScript>(); }
  std::string DialogText() {
    CommonPopupScript* dialog = Dialog();
    // Without a dialog the text is empty, so a comparison with an expected message fails instead
    // of reading through a null pointer.
    return dialog && dialog->message ? dialog->message->text() : std::string();
  }
  // Requests of that operation since the last answer.
  int Requests(std::string_view operation) {
    int n = 0;
    const auto& requests = world.http().requests;
    // Counting starts after the requests already answered or given up, so an earlier step of the
    // same test does not add to the number.
    for (std::size_t i = answered_; i < requests.size(); ++i)
      if (requests[i].url.ends_with(operation)) ++n;
    return n;
  }
  bool Worn(int id) {
    // Looks at the equipment record alone. The item's _isEquip flag and the slot's itemId are kept
    // separately, which is why the tests check them beside this.
    return std::ranges::any_of(dm->PlayerEquipment, [id](const auto& e) { return e && e->itemId == id; });
  }
  // Answers the requests sent since the last answer: `operation` with `data`, the saves with {}.
  void Reply(std::string_view operation, const nlohmann::json& data) {
    auto& http = world.http();
    // Responses are queued one per request and in the order of sending, so each request needs its
    // own entry; leaving out the saves would hand the operation's data to the wrong request.
    for (std::size_t i = answered_; i < http.requests.size(); ++i)
      http.QueueResponse(OkReply(http.requests[i].url.ends_with(operation) ? data : nlohmann::json::object()));
    // Moved forward before delivery, so that requests sent by the reply's own callbacks count as
    // new and can be answered by the next Reply.
    answered_ = http.requests.size();
    http.Deliver();
    world.Frames(2);
  }
  // Every request so far goes unanswered, and the failure dialogs are put away.
  void Settle() {
    // Nothing has been queued at this point, so the open requests end as failures.
    world.http().Deliver();
    // Taken after delivery, unlike in Reply: whatever the failure handling sends is written off
    // too.
    answered_ = world.http().requests.size();
    world.Frames(2);
    // Dialog() returns the first popup it finds, so one left over would be mistaken for the next
    // step's dialog.
    for (auto* dialog : pf::FindAll<CommonPopupScript>()) dialog->gameObject().Destroy();
    world.Frames(1);
  }
  std::size_t answered_ = 0;

  // Declared before dm, because members are initialized in order of declaration and dm is read
  // from the world.
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  FakeHome* home = nullptr;
  Relics_* relics = nullptr;
};

TEST_F(RelicsTest, TheSlotsOpenByTheServersCountAndTheNextIsSoldAtItsPrice) {
  // The price is flat up to the tenth slot. The figures checked after it fit a doubling per slot:
  // 2000 for the eleventh, and 2000 x 2 x 2 x 2 = 16000 for the fourteenth.
  EXPECT_EQ(Relics_::SlotPrice(1), 1000);
  EXPECT_EQ(Relics_::SlotPrice(10), 1000);
  EXPECT_EQ(Relics_::SlotPrice(11), 2000);
  EXPECT_EQ(Relics_::SlotPrice(14), 16000);
  struct Case {
    int slot;
    int open;
    int offered;  // the slot number the first closed slot offers
    int price;
  };
  // Scene names count slots from 0 and the offer counts from 1. With 10 slots open, the first
  // closed one is Slot10, and it offers slot 11 for 2000.
  for (const Case c : {Case{0, 0, 1, 1000}, Case{9, 9, 10, 1000}, Case{10, 10, 11, 2000}, Case{13, 13, 14, 16000}}) {
    SCOPED_TRACE(c.slot);
    dm->Slot = c.slot;
    if (relics) relics->gameObject().Destroy();
    world.Frames(1);
    Relics_& screen = Open();
    EXPECT_EQ(std::ranges::count_if(screen.EquipmentSlotClasses, &Relics_::EquipmentSlotClass::isOpen), c.open);
    // The player may decline the price: nothing is sent, no shop opens.
    dm->Cash = c.price;
    home->menus.clear();
    ASSERT_TRUE(world.Click("Canvas/Relics/Panel/EquipmentSlot/Slot" + std::to_string(c.open)));
    ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/Cancel"));
    world.Frames(1);
    EXPECT_EQ(Requests("PurchaseEvent"), 0);
    EXPECT_TRUE(home->menus.empty());
    EXPECT_EQ(Dialog(), nullptr);
    // The two sides of the limit: with 1999 rubies for a price of 2000 the player lands on menu 8
    // and shop page 0, with exactly 2000 the purchase is sent.
    for (const int cash : {c.price - 1, c.price}) {
      dm->Cash = cash;
      home->menus.clear();
      home->pages.clear();
      ASSERT_TRUE(world.Click("Canvas/Relics/Panel/EquipmentSlot/Slot" + std::to_string(c.open)));
      EXPECT_EQ(DialogText(), "slot " + std::to_string(c.offered) + " for " + std::to_string(c.price));
      ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
      world.Frames(1);
      if (cash < c.price) {
        EXPECT_EQ(Requests("PurchaseEvent"), 0);
        EXPECT_EQ(home->menus, std::vector<int>{8});
        EXPECT_EQ(home->pages, std::vector<int>{0});
      } else {
        ASSERT_EQ(Requests("PurchaseEvent"), 1);
        EXPECT_NE(world.http().requests.back().body.find("SLOT"), std::string::npos);
        EXPECT_TRUE(home->menus.empty());
      }
      // The purchase is left unanswered, so no bought slot is carried into the next case.
      Settle();
    }
  }
  // Past 14 the row opens 14, and a relic finding no free slot is told so.
  dm->Slot = 20;
  relics->gameObject().Destroy();
  world.Frames(1);
  Catalogue(1005, "SPECIAL_SCHEDULE_GOLD");
  Open();
  EXPECT_EQ(std::ranges::count_if(relics->EquipmentSlotClasses, &Relics_::EquipmentSlotClass::isOpen), 14);
  // Any id in a slot marks it as taken. Filling them by hand avoids having to mount 14 relics.
  for (auto& slot : relics->EquipmentSlotClasses) slot.itemId = 1;
  relics->MountEquipItem(Own(1005, 1));
  EXPECT_EQ(DialogText(), "no free slot");
  EXPECT_FALSE(Worn(1005));
}

TEST_F(RelicsTest, ACellShowsItsProgressTowardsTheNextLevel) {
  Catalogue(1005, "SPECIAL_SCHEDULE_GOLD");
  Row(1005, 1, 1, 100, 10, "lv1");
  struct Case {
    int count, level;
    const char* text;
    float fill;
    bool ready;
  };
  // One copy is the relic itself and the others are spare: a count of 1 gives 0/1, a count of 2
  // gives 1/1 and a full gauge. At level 1 there is no row for level 2, so the text is MAX and the
  // gauge empty, however many copies are left.
  for (const Case c : {Case{1, 0, "0/1", 0, false}, Case{2, 0, "1/1", 1, true}, Case{5, 1, "MAX", 0, false}}) {
    SCOPED_TRACE(c.text);
    dm->PlayerInventoryItemClass.clear();
    auto owned = Own(1005, c.count);
    // The level is set on a separate special item, so the catalogue's entry keeps its own level
    // for the cases that follow.
    owned->serverSpecialItem = std::make_shared<ServerSpecialItem>(*owned->serverSpecialItem);
    owned->serverSpecialItem->nowUpgradeLevel = c.level;
    if (relics) relics->gameObject().Destroy();
    world.Frames(1);
    Open();
    Cell_Relics& cell = CellOf(1005);
    EXPECT_TRUE(cell.gameObject().activeSelf());
    EXPECT_EQ(cell.RequireNextText->text(), c.text);
    EXPECT_FLOAT_EQ(cell.gauageImage->fillAmount, c.fill);
    EXPECT_EQ(cell.NowLevelText->text(), "+" + std::to_string(c.level));
    if (std::string_view(c.text) == "MAX") {
      EXPECT_EQ(cell.RequireNextText->color, (pf::Color{1, 0, 0, 1}));
      // At the top level there is nothing to progress towards, so the arrow is hidden and its
      // colour is not checked.
      EXPECT_FALSE(cell.gaugeArrowImage->gameObject().activeSelf());
    } else {
      EXPECT_EQ(cell.gaugeArrowImage->color.g > cell.gaugeArrowImage->color.b, c.ready) << "green when ready";
    }
  }
  // A relic not held keeps an invisible cell until a purchase brings it.
  Catalogue(1006, "SPECIAL_SCHEDULE_MONTH");
  relics->gameObject().Destroy();
  world.Frames(1);
  Open();
  // An inventory entry with a count of 0 gets a cell that is present but inactive. Once the count
  // is 1, running R_Setting again shows it without the screen being reopened.
  auto later = Own(1006, 0);
  relics->R_Setting();
  EXPECT_FALSE(CellOf(1006).gameObject().activeSelf());
  later->itemCount = 1;
  relics->R_Setting();
  EXPECT_TRUE(CellOf(1006).gameObject().activeSelf());
}

TEST_F(RelicsTest, TheDetailPopupPaysWithPointsThenAsksForRubiesThenSendsToTheShop) {
  Catalogue(1005, "SPECIAL_SCHEDULE_GOLD");
  Row(1005, 1, 1, 100, 10, "lv1");
  Own(1005, 2);
  Open();
  relics->SetPopup(dm->PlayerInventoryItemClass[0]->serverSpecialItem, dm->PlayerInventoryItemClass[0]);
  EXPECT_EQ(relics->specialItemUpgradeDisplayClass.itemContext->text(), "first words") << "level 0 shows the context";
  EXPECT_EQ(relics->specialItemUpgradeDisplayClass.StrengthenValueText->text(), "100");
  struct Case {
    const char* name;
    int point, cash;
    bool asksRubies;
    bool sends;
  };
  // The price is 100 points or 10 rubies. 100 points pay at once, 99 points with 10 rubies lead to
  // the question, and 99 points with 9 rubies lead to menu 8.
  for (const Case c : {Case{"points exactly", 100, 0, false, true}, Case{"rubies", 99, 10, true, true},
                       Case{"both short", 99, 9, false, false}}) {
    SCOPED_TRACE(c.name);
    dm->Point = c.point;
    dm->Cash = c.cash;
    home->menus.clear();
    relics->SetPopup(dm->PlayerInventoryItemClass[0]->serverSpecialItem, dm->PlayerInventoryItemClass[0]);
    // Declined at the question, the reinforcement sends nothing.
    ASSERT_TRUE(world.Click("Canvas/Relics/Detail/Panel/Strengthen"));
    ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/Cancel"));
    world.Frames(1);
    EXPECT_EQ(Requests("SPECIAL_ITEM_REINFORCE"), 0);
    // The popup is set again after the refusal, so the accepted attempt starts from the same state
    // as the declined one.
    relics->SetPopup(dm->PlayerInventoryItemClass[0]->serverSpecialItem, dm->PlayerInventoryItemClass[0]);
    ASSERT_TRUE(world.Click("Canvas/Relics/Detail/Panel/Strengthen"));
    ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
    world.Frames(1);
    // Comparing two booleans also checks that the question stays away in the cases that don't need
    // it.
    EXPECT_EQ(DialogText() == "use rubies?", c.asksRubies);
    if (c.asksRubies) {
      EXPECT_EQ(Requests("SPECIAL_ITEM_REINFORCE"), 0) << "not before the player agrees";
      EXPECT_TRUE(Dialog()->closeGameObject->activeSelf()) << "the rubies may be refused";
      // This second OK answers the question about rubies, which has the same scene path as the
      // first confirmation.
      ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
      world.Frames(1);
    }
    EXPECT_EQ(Requests("SPECIAL_ITEM_REINFORCE"), c.sends ? 1 : 0);
    EXPECT_EQ(home->menus, c.sends ? std::vector<int>{} : std::vector<int>{8});
    Settle();
  }
}

TEST_F(RelicsTest, RelicsWithoutAReinforcementRequestAreNotOffered) {
  Catalogue(1000, "SPECIAL_ABILITY");
  Catalogue(1100, "EMOTIONS");
  Row(1000, 1, 1, 100, 10, "lv1");
  Row(1100, 1, 1, 100, 10, "lv1");
  // Three copies cover the single spare copy that level 1 asks for, so a lack of copies cannot be
  // what disables the button.
  Own(1000, 3);
  Own(1100, 3);
  Open();
  for (const auto& owned : dm->PlayerInventoryItemClass) {
    relics->SetPopup(owned->serverSpecialItem, owned);
    auto* button = relics->specialItemUpgradeDisplayClass.StrengthenBtn->GetComponent<pf::Button>();
    EXPECT_FALSE(button->interactable()) << owned->ItemType;
  }
  // An emotion is listed, never mounted.
  relics->MountEquipItem(dm->PlayerInventoryItemClass[1]);
  // Both the equipment record and the flag must stay clear; the screen and the saved state would
  // disagree if just one of them changed.
  EXPECT_FALSE(Worn(1100));
  EXPECT_FALSE(dm->PlayerInventoryItemClass[1]->_isEquip);
}

TEST_F(RelicsTest, FurnitureReplacesItsKindAndTenOfASetCompleteIt) {
  std::vector<std::shared_ptr<ServerBaseItemClass>> set;
  for (int i = 0; i < 10; ++i) {
    // Ids 510 to 519 form set 1 with one piece of each kind, so all ten can be worn together. The
    // extra bed 520 belongs to set 2 and competes with 514 for the same place.
    Catalogue(510 + i, Kind(i), 1);
    set.push_back(Own(510 + i, 1));
  }
  Catalogue(520, "BED", 2);
  auto otherBed = Own(520, 1);
  Open();
  relics->MountEquipItem(otherBed);
  EXPECT_EQ(dm->Group2, 1);
  relics->MountEquipItem(set[4]);  // a second bed
  // A replacement has to undo everything the first bed brought: its equipment record, its flag and
  // its share in the count of its set.
  EXPECT_FALSE(Worn(520));
  EXPECT_FALSE(otherBed->_isEquip);
  EXPECT_EQ(dm->Group2, 0) << "the first bed left its set";
  EXPECT_EQ(home->drawn.back(), "BED:res_514");
  // The bed at index 4 is already on. The flag is checked before each of the other nine is
  // mounted, that is with one to nine pieces worn, and has to stay false until the tenth.
  for (int i = 0; i < 10; ++i)
    if (i != 4) {
      EXPECT_FALSE(dm->Furniture1) << "before the tenth piece";
      relics->MountEquipItem(set[i]);
    }
  EXPECT_EQ(dm->Group1, 10);
  EXPECT_TRUE(dm->Furniture1);
  EXPECT_EQ(relics->SetText->text(), "set one");
  EXPECT_TRUE(relics->SetText->gameObject().activeSelf());
  EXPECT_TRUE(relics->Blinking());
  EXPECT_EQ(relics->FurnitureSlotCount, 10);

  // Taking the bed off by the popup draws the default bed, costs nothing and breaks the set.
  relics->SetPopup(set[4]->serverSpecialItem, set[4]);
  ASSERT_TRUE(world.Click("Canvas/Relics/Detail/Panel/Equipment"));
  EXPECT_EQ(home->drawn.back(), "BED:default_4");
  // With nine pieces left, the flag, the set's text and the blinking must all go together.
  EXPECT_FALSE(dm->Furniture1);
  EXPECT_FALSE(relics->SetText->gameObject().activeSelf());
  EXPECT_FALSE(relics->Blinking());
  EXPECT_FALSE(Worn(514));
  EXPECT_EQ(Requests("BUFF"), 0) << "no fee";
}

TEST_F(RelicsTest, TakingASpecialRelicOffCostsFiftyPoints) {
  dm->Slot = 3;
  Catalogue(1005, "SPECIAL_SCHEDULE_GOLD");
  auto relic = Own(1005, 1);
  Open();
  relics->MountEquipItem(relic);
  ASSERT_TRUE(Worn(1005));
  EXPECT_EQ(relics->playerUsedSlotCount, 1);
  // The fee is 50 points, so 49 is the largest balance refused and 50 the smallest accepted. The
  // refused pass leaves the relic mounted, which lets the second pass click the same slot.
  for (const int points : {49, 50}) {
    SCOPED_TRACE(points);
    dm->Point = points;
    ASSERT_TRUE(world.Click("Canvas/Relics/Panel/EquipmentSlot/Slot0")) << "the mounted slot opens its popup";
    ASSERT_TRUE(world.Click("Canvas/Relics/Detail/Panel/Equipment"));
    // This is the relic screen's own popup under Relics_pop, not the common dialog. It shows the
    // fee on its OK button and offers no close button.
    EXPECT_EQ(relics->commonPopup->okButtonText->text(), "50");
    EXPECT_FALSE(relics->commonPopup->closeGameObject->activeSelf());
    ASSERT_TRUE(world.Click("Canvas/Relics_pop/Panel/OK"));
    world.Frames(1);
    EXPECT_EQ(Requests("BUFF"), points < 50 ? 0 : 1);
    if (points < 50) {
      EXPECT_EQ(DialogText(), "points short");
      // The message is removed so that it is not found again as the dialog of the next pass.
      Dialog()->gameObject().Destroy();
      world.Frames(1);
    }
  }
  // The request alone has not been taken as done; the record, the flag, the slot count and the
  // slot itself are checked once the server has answered.
  Reply("BUFF", {{"Point", 0}, {"Cash", 0}, {"USER_AD_ANI", 0}});
  EXPECT_FALSE(Worn(1005));
  EXPECT_FALSE(relic->_isEquip);
  EXPECT_EQ(relics->playerUsedSlotCount, 0);
  EXPECT_FALSE(relics->EquipmentSlotClasses[0].itemId.has_value());
}

TEST_F(RelicsTest, ASavedRelicWithoutAFreeSlotStaysRecorded) {
  dm->Slot = 1;
  Catalogue(1005, "SPECIAL_SCHEDULE_GOLD");
  Catalogue(1006, "SPECIAL_SCHEDULE_MONTH");
  Own(1005, 1);
  Own(1006, 1);
  // Each relic is entered twice, as the saved server data and as the equipment already loaded, the
  // way a player with two worn relics would arrive at the screen.
  for (int id : {1005, 1006}) {
    auto saved = std::make_shared<StatRecordTypes::PlayerEquipmentServerData>();
    saved->Type = dm->serverBaseItemClasses.Find(id)->ItemType;
    saved->itemId = id;
    dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.push_back(saved);
    auto worn = std::make_shared<StatRecordTypes::EquipmentListClass>();
    worn->Type = saved->Type;
    worn->itemId = id;
    dm->PlayerEquipment.push_back(worn);
  }
  Open();
  // The slots are filled in the order of the records, so 1005 takes the single open slot and 1006
  // finds none.
  EXPECT_EQ(relics->EquipmentSlotClasses[0].itemId, 1005);
  EXPECT_EQ(relics->playerUsedSlotCount, 1);
  EXPECT_TRUE(Worn(1006)) << "not shown, yet worn";
  // A refresh must not drop 1006 for want of a slot. Its flag follows the record rather than the
  // slots.
  relics->R_Setting();
  EXPECT_TRUE(dm->PlayerInventoryItemClass[1]->_isEquip);
}

class RelicsReinforcement : public RelicsTest {
 protected:
  void SetUp() override {
    RelicsTest::SetUp();
    // 1000 points cover the price of 100, so no question about rubies comes up and Reinforce needs
    // a single OK.
    dm->Point = 1000;
    Row(514, 1, 2, 100, 10, "lv1");
    Row(514, 2, 1, 100, 10, "lv2");
  }
  // Confirms the reinforcement of `owned` from its popup.
  void Reinforce(const std::shared_ptr<ServerBaseItemClass>& owned) {
    relics->SetPopup(owned->serverSpecialItem, owned);
    ASSERT_TRUE(world.Click("Canvas/Relics/Detail/Panel/Strengthen"));
    ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
    world.Frames(1);
  }
};

TEST_F(RelicsReinforcement, ASetPieceIsMountedAgainWithItsNewLevel) {
  Catalogue(514, "BED", 1);
  Catalogue(524, "BED", 2);
  // Three copies are the bed itself and two spare ones, which shows as 2/2. Level 1 uses up both,
  // leaving 3 - 2 = 1 copy, and level 2 asks for one more, hence 0/1 afterwards.
  auto bed = Own(514, 3);
  auto other = Own(524, 1);
  Open();
  relics->MountEquipItem(other);
  relics->SetPopup(bed->serverSpecialItem, bed);
  EXPECT_EQ(relics->specialItemUpgradeDisplayClass.requireUpgradeText->text(), "2/2");
  Reinforce(bed);
  ASSERT_EQ(Requests("SPECIAL_ITEM_REINFORCE"), 1);
  Reply("SPECIAL_ITEM_REINFORCE", {{"Gold", 0}, {"Point", 900}, {"Cash", 0}, {"result", ""}});
  EXPECT_EQ(bed->itemCount, 1);
  EXPECT_EQ(bed->serverSpecialItem->nowUpgradeLevel, 1);
  EXPECT_EQ(CellOf(514).RequireNextText->text(), "0/1");
  EXPECT_TRUE(Worn(514)) << "an unmounted set piece is mounted after";
  EXPECT_FALSE(Worn(524)) << "replacing the bed of its kind";
  // The show begins with the words of the level before. That was level 0, which has no row and
  // uses the item's context.
  EXPECT_EQ(relics->abilityText->text(), "first words");
}

TEST_F(RelicsReinforcement, AFailedReinforcementPutsTheMountedPieceBack) {
  Catalogue(514, "BED", 1);
  Catalogue(517, "CABINET", 0);  // of no set
  Row(517, 1, 1, 100, 10, "lv1");
  auto bed = Own(514, 3);
  auto cabinet = Own(517, 2);
  Open();
  relics->MountEquipItem(bed);
  relics->MountEquipItem(cabinet);
  Reinforce(bed);
  // The piece is taken off before the answer is known, so a failure has to restore it.
  EXPECT_FALSE(Worn(514)) << "off while the server is asked";
  Settle();  // no reply: the exchange failed
  EXPECT_TRUE(Worn(514));
  EXPECT_TRUE(bed->_isEquip);
  // Restoring counts the bed into its set once: neither lost nor counted twice. No copies are
  // spent either.
  EXPECT_EQ(dm->Group1, 1);
  EXPECT_EQ(bed->itemCount, 3);

  // A piece of no set is not mounted again by its level's data: it is put back all the same.
  Reinforce(cabinet);
  Reply("SPECIAL_ITEM_REINFORCE", {{"Gold", 0}, {"Point", 900}, {"Cash", 0}, {"result", ""}});
  EXPECT_EQ(cabinet->serverSpecialItem->nowUpgradeLevel, 1);
  EXPECT_TRUE(Worn(517));
}

TEST_F(RelicsReinforcement, AMountedScheduleRelicStaysAndOnlyTheLastShowPlays) {
  Catalogue(1005, "SPECIAL_SCHEDULE_GOLD");
  Row(1005, 1, 1, 100, 10, "lv1");
  Row(1005, 2, 1, 100, 10, "lv2");
  dm->Slot = 2;
  // Four copies leave three spare ones, more than the two levels need at one copy each.
  auto relic = Own(1005, 4);
  Open();
  relics->MountEquipItem(relic);
  Reinforce(relic);
  Reply("SPECIAL_ITEM_REINFORCE", {{"Gold", 0}, {"Point", 900}, {"Cash", 0}, {"result", ""}});
  EXPECT_TRUE(Worn(1005));
  EXPECT_EQ(relics->EquipmentSlotClasses[0].itemId, 1005) << "its slot keeps showing it";
  // The second slot is open, so mounting the relic again would show up here. An empty slot may
  // hold no value or 0.
  EXPECT_EQ(relics->EquipmentSlotClasses[1].itemId.value_or(0), 0);
  EXPECT_TRUE(relics->upgradeObject->activeSelf());
  // A second result while the first show waits for its end (the server's call, as the reply makes it).
  auto second = std::make_shared<ServerSpecialItem>(*relic->serverSpecialItem);
  second->nowUpgradeLevel = 2;
  relics->upgradeCompleteEvent(1005, second);
  // The level is stored at once while the text still waits for the show, so the data does not
  // depend on the animation being played to its end.
  EXPECT_EQ(relic->serverSpecialItem->nowUpgradeLevel, 2);
  EXPECT_EQ(relics->abilityText->text(), "level one") << "the level before";
  world.Advance(1.1);  // the idle run ends: the show goes on, once
  EXPECT_EQ(relics->abilityText->text(), "level two");
  world.Advance(3.6 + 4.1);
  EXPECT_FALSE(relics->upgradeObject->activeSelf());
  // Two results came in but the upgrade animation may run once. A first show still listening would
  // start it a second time.
  int upgrades = 0;
  for (const auto& played : relics->upgradeAnimation->played())
    if (played.animation == "upgrade") ++upgrades;
  EXPECT_EQ(upgrades, 1) << "the first show no longer answers";
}

TEST_F(RelicsTest, MonthRelicsGiveTheirBonusForOneMonth) {
  Catalogue(1006, "SPECIAL_SCHEDULE_MONTH");
  Catalogue(1007, "SPECIAL_SCHEDULE_MONTH");
  for (int id : {1006, 1007}) {
    // Month and bonuses are filled in before Own makes the held entry from the catalogue's.
    auto special = dm->serverSpecialItems.Find(id);
    special->Month = 5;
    special->StatClass = std::make_shared<ItemStatClass>();
    // The two relics add 3 and 4 to Allure, so 10 becomes 17 and the recorded sum is 7.
    special->StatClass->Allure.MAX_VALUE = id == 1006 ? 3 : 4;
    special->StatClass->Stress.MAX_VALUE = 0;
    Own(id, 1)->_isEquip = true;
  }
  Open();
  dm->Month = 5;
  dm->PlayerStat->Allure = 10;
  relics->beforeRefreshMonthStatData();
  EXPECT_EQ(dm->PlayerStat->Allure, 17);
  EXPECT_EQ(dm->serverSpecialScheduleMonthAffectedStat.at("Allure"), 7) << "summed";
  EXPECT_FALSE(dm->serverSpecialScheduleMonthAffectedStat.contains("Stress")) << "a 0 bonus adds no entry";
  relics->beforeRefreshMonthStatData();
  EXPECT_EQ(dm->PlayerStat->Allure, 17) << "twice a month is once";
  // The recorded 7 is taken off again, 17 - 7 = 10. Without that record, the bonus could not be
  // undone exactly once the month has changed.
  dm->Month = 6;
  relics->beforeRefreshMonthStatData();
  EXPECT_EQ(dm->PlayerStat->Allure, 10) << "taken back";
  EXPECT_TRUE(dm->serverSpecialScheduleMonthAffectedStat.empty());
}

// One popup, reused: each use sets its close button, its layout and whether it hides.
TEST(RelicsPopupTest, EachUseSetsItsButtonsLayoutAndHiding) {
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  RelicsPopup* popup = PopupManagerScript::Show<RelicsPopup>(true, false);
  ASSERT_TRUE(popup);
  // The positions are read before the first SetPopup, which may move both. They must not be 0, or
  // a centred element could not be told from one left in its place.
  const float titleX = popup->title_txt->transform().localPosition.x;
  const float okX = popup->okGameObject->transform().localPosition.x;
  ASSERT_NE(titleX, 0);
  ASSERT_NE(okX, 0);
  struct Use {
    bool withOk, withClose, autoHide, centre;
    const char* press;
    float titleAt, okAt;
    bool shownAfter;
  };
  // The title sits at 0 when there is no close button and keeps its place beside one. OK is
  // centred when centring is asked for and there is no close button. The popup stays visible after
  // a press exactly when autoHide is false. Uses with different settings follow each other, so a
  // value left from the one before would show.
  for (const Use u : {Use{true, false, true, true, "OK", 0, 0, false},
                      Use{true, true, false, true, "Close", titleX, okX, true},
                      Use{false, false, true, false, "OK", 0, okX, false},
                      Use{true, false, false, false, "OK", 0, okX, true}}) {
    SCOPED_TRACE(u.press);
    std::vector<std::string> ran;
    // The use before may have hidden the popup, and a hidden one could not be clicked.
    popup->gameObject().SetActive(true);
    // Leaving out the close action is what hides the close button. Both actions hold ran by
    // reference and are pressed within the same pass, while it exists.
    popup->SetPopup("t", nullptr, "m", "50", u.withOk ? RelicsPopup::Action([&] { ran.push_back("OK"); }) : nullptr,
                    "30115", u.withClose ? RelicsPopup::Action([&] { ran.push_back("Close"); }) : nullptr,
                    u.autoHide, u.centre);
    EXPECT_EQ(popup->closeGameObject->activeSelf(), u.withClose);
    EXPECT_EQ(popup->title_txt->transform().localPosition.x, u.titleAt);
    EXPECT_EQ(popup->okGameObject->transform().localPosition.x, u.okAt);
    ASSERT_TRUE(world.Click(std::string("Canvas/Relics_pop/Panel/") + u.press));
    // In the third use no action is given: pressing OK runs nothing, yet the popup still hides.
    EXPECT_EQ(ran, u.withOk || u.withClose ? std::vector<std::string>{u.press} : std::vector<std::string>{});
    EXPECT_EQ(popup->gameObject().activeSelf(), u.shownAfter);
  }
}

}  // namespace
