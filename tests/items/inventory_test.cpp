// The inventory screen: its tabs and cells, the banner, the empty tabs' offers, and what its
// item dialog does: putting on and taking off with the quick slots and saves, and eating.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "core/Reflect.h"
#include "core/SpriteManager.h"
#include "items/HomeLinks.h"
#include "items/InventoryPopup.h"
#include "items/Inventory_.h"
#include "items/PMInventorySlot.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

namespace {

using tavix::test::OkReply;

// What the home scene does for the inventory, recorded.
class FakeHome : public pf::Component, public SisterLink, public MenuLink {
 public:
  void CharSelect(int age, int cloth) override { drawn.push_back({age, cloth}); }
  void Select_Emotions() override { ++moods; }
  // A null picture is recorded as "none", which keeps it apart from the empty string of a slot
  // that was never set.
  void SetQuickSlot(int index, pf::SpriteRef picture) override { slots[index] = picture ? picture->name : "none"; }
  // For the inventory this also destroys the open screen, so a test that leads here must not use
  // its `inventory` pointer afterwards.
  void Setable(std::string_view name) override {
    setable.emplace_back(name);
    if (name == "Inventory")
      if (Inventory_* screen = pf::FindFirst<Inventory_>(true)) screen->gameObject().Destroy();
  }
  void Setdisable() override {}
  void Menubtn(int j) override { menu.push_back(j); }
  void ObjectAddPointUpDown(pf::Button&) override {}
  std::vector<std::pair<int, int>> drawn;
  int moods = 0;
  // Index 0 is the armour's slot and index 1 the weapon's, as the equipping tests expect.
  std::string slots[2];
  std::vector<std::string> setable;
  std::vector<int> menu;
};

class InventoryTest : public ::testing::Test {
 protected:
  // The base address and the server manager are set up before any screen opens, since eating,
  // equipping and buying all send requests.
  void SetUp() override {
    ServerAPIController::SetBaseUrl("https://game.test");
    ServerManager::Instance();
    home = &world.canvas->CreateChild("Home").AddComponent<FakeHome>();
    // High enough not to cap the other tests' values; the test of the limits lowers it to 100.
    dm->MaxAbilityCount = 2000;
    dm->ClothId = 300;
    dm->Age = 12;
    icons = std::make_shared<pf::SpriteAtlas>();
    for (const char* name : {"Icon_101", "Icon_102", "Icon_151"}) icons->Add(pf::Sprite{name});
    information = std::make_shared<pf::SpriteAtlas>();
    information->Add(pf::Sprite{"Slot_Item_00"});
    SpriteManager* sprites = SpriteManager::instance();
    // A manager that already exists is reused, and one is created only when there is none. Either
    // way it gets this test's atlases.
    if (!sprites) sprites = &SpriteManager::Create(world.scenes().GetActiveScene());
    {
      sprites->Icon_Atlas = icons;
      sprites->Information_Atlas = information;
    }
    // The pattern of a cell's count: 3 held should read "x3", which is why the tests search the
    // cell's text for the digit.
    dm->LocalizingDictionary["51046"] = "x{0}";
  }
  // Replies still on their way are delivered and two frames run while the world exists, so their
  // callbacks do not outlive it. The address is static and would otherwise stay set for the next
  // test.
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
    ServerAPIController::serverUrl.clear();
  }
  // Puts the item straight into the inventory and leaves the catalogue alone. A test whose reply
  // brings a new inventory has to add the catalogue row itself.
  std::shared_ptr<ServerBaseItemClass> Own(int id, const char* type, int count) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = type;
    item->itemCount = count;
    item->IconID = "Icon_" + std::to_string(id);
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    item->serverBasicItem->Id = id;
    dm->PlayerInventoryItemClass.push_back(item);
    return item;
  }
  Inventory_& Open() {
    inventory = world.resources().Instantiate<Inventory_>(Inventory_::kPath, *world.canvas, "Inventory");
    world.Frames(1);
    return *inventory;
  }
  // Searches the open tab only. An item held on another tab gives null, so a test must switch tabs
  // before it asks for the cell.
  PMInventorySlot* Cell(int id) {
    for (PMInventorySlot* cell : inventory->ShownCells())
      if (cell->slotItemData && cell->slotItemData->Id == id) return cell;
    return nullptr;
  }
  std::vector<int> Shown() {
    std::vector<int> ids;
    for (PMInventorySlot* cell : inventory->ShownCells()) ids.push_back(cell->slotItemData->Id);
    return ids;
  }
  // False also when the item has no cell on the open tab, so a negative answer means "not worn"
  // only while that item's tab is showing.
  bool Marked(int id) { return Cell(id) && Cell(id)->Equip->activeSelf(); }
  // Presses the cell and the dialog's OK.
  void PressAndOk(int id) {
    // A failed assertion here leaves this helper and not the calling test, which then goes on with
    // the dialog unopened or unanswered.
    ASSERT_NE(Cell(id), nullptr) << id;
    ASSERT_TRUE(world.Click(*Cell(id)->slotObject));
    ASSERT_TRUE(world.Click("Canvas/Inventorypop/Panel/OK"));
    // The frame lets the dialog be removed, so that a following press starts without the old one
    // in the way.
    world.Frames(1);
  }
  std::vector<std::string> SentPaths() {
    std::vector<std::string> paths;
    // Keeps what follows the last slash: an address ending in "/PurchaseEvent" becomes
    // "PurchaseEvent". The order is that of sending.
    for (const auto& r : world.http().requests) paths.push_back(r.url.substr(r.url.rfind('/') + 1));
    return paths;
  }
  // Must stay above `dm`, which is initialised from it.
  tavix::test::GameWorld world{{.scene = "HomeScene"}};
  DataManager* dm = world.dm;
  FakeHome* home = nullptr;
  Inventory_* inventory = nullptr;
  std::shared_ptr<pf::SpriteAtlas> icons, information;
};

// What the home scene's back key does: the last registered window is hidden, its close action
// run and its entry dropped.
void BackKey(DataManager& dm) {
  ASSERT_FALSE(dm._loadSetActiveObject.empty());
  // The entry is copied before it is dropped, because the object and the close action are needed
  // after `pop_back` has destroyed the original. Dropping it first also means that a close action
  // which touches the list no longer finds this entry.
  auto [object, close] = dm._loadSetActiveObject.back();
  dm._loadSetActiveObject.pop_back();
  if (object) object->SetActive(false);
  if (close) close();
}

TEST_F(InventoryTest, ItemsGoToTheTabsOfTheirTypesAndOnlyHeldOnesAreDrawn) {
  Own(300, "COSTUME", 1);
  Own(400, "SPECIAL_COSTUME", 1);
  Own(101, "WEAPON", 1);
  Own(151, "ARMOR", 2);
  Own(201, "FOOD", 0);  // none held: no cell
  Own(601, "BUFFITEM", 3);
  Own(701, "ETC", 1);
  Own(702, "POTION", 1);
  Own(703, "TOOLBOX", 1);
  Own(510, "BED", 1);               // furniture: not on this screen
  Own(1000, "SPECIAL_ABILITY", 1);  // a relic: not on this screen
  Open();
  struct Case {
    const char* tab;
    std::vector<int> ids;
  };
  // The two costume types share a tab, as do weapon and armour, and ETC, POTION and TOOLBOX. The
  // cells keep the order in which the items were added.
  const Case cases[] = {{"Dress", {300, 400}}, {"Equipment", {101, 151}}, {"Item", {601}}, {"Etc", {701, 702, 703}}};
  EXPECT_EQ(inventory->shownTab, "Dress");
  for (const Case& c : cases) {
    inventory->TabConvert(c.tab);
    EXPECT_EQ(Shown(), c.ids) << c.tab;
  }
  // The tab's list holds 201 and 601, though 201 has a count of 0 and gets no cell. The list size
  // is therefore not the number of cells.
  EXPECT_EQ(inventory->Tab("Item")->tabItemList.size(), 2u);  // the list keeps it, the cell is left out
  inventory->TabConvert("Item");
  ASSERT_NE(Cell(601), nullptr);
  EXPECT_NE(Cell(601)->slotContext->text().find('3'), std::string::npos);
}

TEST_F(InventoryTest, AnEmptyInventoryShowsTheClothesTabsOffersAndNoBanner) {
  auto banner = std::make_shared<TableRecordTypes::InventoryBannerClass>();
  // The banner has its picture, so it could be drawn. It is the empty inventory that keeps it
  // hidden.
  banner->IMAGE_URL_TEXTURE = std::make_shared<pf::Sprite>(pf::Sprite{"banner"});
  dm->_InventoryBannerClasses = {banner};
  Open();
  EXPECT_EQ(inventory->shownTab, "Dress");
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(inventory->Tab("Dress")->NonHaveItemGameObject.NonHaveItemGameObject->activeSelf());
  EXPECT_FALSE(inventory->adBannerImage->gameObject().activeSelf());
}

TEST_F(InventoryTest, APayingPlayerSeesOnlyNoticeBannersAndOnlyLoadedOnes) {
  // One held item is needed, because an empty inventory hides the banner whatever its rows say.
  Own(300, "COSTUME", 1);
  auto banner = [](const char* type, bool loaded, const char* url) {
    auto row = std::make_shared<TableRecordTypes::InventoryBannerClass>();
    row->TYPE = type;
    row->CALLBACK_URL = url;
    // The picture is named after the row's type, so the name of the shown sprite tells which row
    // was chosen. A row without a picture counts as not loaded.
    if (loaded) row->IMAGE_URL_TEXTURE = std::make_shared<pf::Sprite>(pf::Sprite{type});
    return row;
  };
  struct Case {
    bool paying;
    std::vector<std::shared_ptr<TableRecordTypes::InventoryBannerClass>> rows;
    const char* shown;  // nullptr: none
  };
  // For a paying player the AD row is passed over even when it is the only loaded one: in the
  // third case the notice has no picture, so nothing is shown.
  const Case cases[] = {
      {false, {banner("AD", true, "")}, "AD"},
      {true, {banner("AD", true, ""), banner("NOTICE", true, "")}, "NOTICE"},
      {true, {banner("AD", true, ""), banner("NOTICE", false, "")}, nullptr},
      {false, {banner("NOTICE", false, "")}, nullptr},
  };
  for (const Case& c : cases) {
    dm->IAPCheck = c.paying;
    dm->_InventoryBannerClasses = c.rows;
    Open();
    pf::Image* image = inventory->adBannerImage.Get();
    EXPECT_EQ(image->gameObject().activeSelf(), c.shown != nullptr);
    if (c.shown) {
      EXPECT_EQ(image->sprite->name, c.shown);
    }
    // The screen is destroyed and a frame run before the next case opens its own, so that two
    // inventories never stand side by side.
    inventory->gameObject().Destroy();
    world.Frames(1);
  }
}

TEST_F(InventoryTest, TheBannerOpensOnlyAWebAddress) {
  const struct {
    const char* url;
    bool opened;
  } cases[] = {{"https://tavix.example/event", true}, {"http://tavix.example/a", true},
               {"file:///etc/passwd", false},        {"javascript:alert(1)", false}, {"tavix://x", false}};
  for (const auto& c : cases) {
    // Emptied for each address, so the count of 0 or 1 belongs to this address alone. Both web
    // schemes open, while a file, a script and an app's own scheme are refused without reaching
    // the platform.
    world.app().openedUrls.clear();
    EXPECT_EQ(Inventory_::OpenBannerUrl(c.url), c.opened) << c.url;
    EXPECT_EQ(world.app().openedUrls.size(), c.opened ? 1u : 0u) << c.url;
  }
}

TEST_F(InventoryTest, TheSpeedUpAsksWithEnoughRubiesAndOtherwiseOpensTheShop) {
  dm->LocalizingDictionary["21"] = "text 21";
  // Exactly the limit: 1000 still asks for the purchase, and the 999 further down leads to the
  // shop.
  dm->Cash = 1000;
  Open();
  inventory->TabConvert("Item");
  ASSERT_TRUE(world.Click("Canvas/Inventory/Panel/NonHaveItem_Item/Btn2"));
  CommonPopupScript* ask = pf::FindFirst<CommonPopupScript>();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->message->text(), "text 21");
  ASSERT_TRUE(world.Click("Canvas/AndroidCommonPopup/Panel/OK"));
  // The request goes out only after OK in the question, and it names the event item 2001.
  ASSERT_EQ(SentPaths(), std::vector<std::string>{"PurchaseEvent"});
  EXPECT_EQ(nlohmann::json::parse(world.http().requests[0].body)["itemID"], 2001);
  // The first purchase is answered and finished before the second press, so that the press meets a
  // screen with no request open.
  world.http().QueueResponse(OkReply({{"Cash", 0}}));
  world.http().Deliver();
  world.Frames(2);

  dm->Cash = 999;
  ASSERT_TRUE(world.Click("Canvas/Inventory/Panel/NonHaveItem_Item/Btn2"));
  EXPECT_FALSE(inventory->gameObject().activeSelf());  // hidden, not closed
  EXPECT_EQ(home->menu, std::vector<int>{8});
  // Still the one request from before: with too few rubies the button opens menu 8 and sends
  // nothing.
  EXPECT_EQ(SentPaths().size(), 1u);
}

TEST_F(InventoryTest, APackageTheShopCannotSellHasItsOfferDisabled) {
  Open();  // no cash-shop row, product or configuration in this world
  // The second button sells the package and depends on the shop's data. The first leads to the
  // street shop, needs none of it and stays usable.
  EXPECT_FALSE(inventory->Tab("Dress")->NonHaveItemGameObject.NonHaveItemBtn2->interactable());
  EXPECT_TRUE(inventory->Tab("Dress")->NonHaveItemGameObject.NonHaveItemBtn1->interactable());
}

TEST_F(InventoryTest, TheStreetShopOfferClosesTheInventoryAndOpensTheTown) {
  Open();
  ASSERT_TRUE(world.Click("Canvas/Inventory/Panel/NonHaveItem_Dress/Btn1"));
  // Here the screen is closed through the home scene, unlike the way to the ruby shop, which
  // merely hides it. Menu 1 is then opened.
  EXPECT_EQ(home->setable, std::vector<std::string>{"Inventory"});
  EXPECT_EQ(home->menu, std::vector<int>{1});
}

// ---- eating ----

TEST_F(InventoryTest, EatingAddsEachGainWithinZeroAndTheHighestValueAndSaves) {
  // A low limit lets small numbers reach it: Health 95 + 10 would be 105 and stops at 100.
  dm->MaxAbilityCount = 100;
  struct Case {
    const char* field;
    int before;
    // The first number is `MAX_VALUE` and the second `MIN_VALUE`. So {-2, 0} takes Malady from 4
    // to 2, and {0, 4} adds 0 and leaves Int at 10.
    StatData bound;
    int after;
  };
  const Case cases[] = {
      {"Health", 95, {10, 10}, 100},  // capped at the highest value
      {"Stress", 3, {-5, -5}, 0},     // floored at 0
      {"Malady", 4, {-2, 0}, 2},      // MAX_VALUE counts, MIN_VALUE does not
      {"Int", 10, {0, 4}, 10},        // a MIN_VALUE alone adds MAX_VALUE, 0
      {"Power", 100, {5, 1}, 100},    // already at the top
      {"Faith", 7, {0, 0}, 7},        // both 0: skipped
  };
  auto food = Own(201, "FOOD", 2);
  auto& stat = *food->serverBasicItem->StatClass;
  for (const Case& c : cases) {
    *dm->PlayerStat->Find(c.field) = c.before;
    // Finds the member by the same name as the player's statistic, so one table row drives both
    // the bound and the value it acts on.
    stat.*reflect::MemberByName<ItemStatClass, StatData>(c.field) = c.bound;
  }
  stat.Health_B.MAX_VALUE = 50;  // an adventure effect: no statistic
  Open();
  // `USE_FOOD` is called directly, with no dialog before it, so the state of an open dialog is set
  // by hand. Otherwise the checks that it is cleared would pass without proving anything.
  inventory->popShow = true;
  inventory->BG->SetActive(true);
  inventory->USE_FOOD(food->serverBasicItem, food);
  for (const Case& c : cases) EXPECT_EQ(*dm->PlayerStat->Find(c.field), c.after) << c.field;
  EXPECT_FALSE(inventory->popShow);
  EXPECT_FALSE(inventory->BG->activeSelf());
  // One save for all the changes together, and no use request, as that belongs to the dialog's
  // path.
  EXPECT_EQ(SentPaths(), std::vector<std::string>{"SAVE_PLAYER_EQUIPMENT_DATA"});
}

TEST_F(InventoryTest, AnItemOfZerosOrAdventureEffectsOnlyChangesNothingButSaves) {
  // A copy by value, taken before anything is eaten; a pointer would follow the changes and
  // compare equal to itself.
  const auto before = *dm->PlayerStat;
  auto plain = Own(202, "FOOD", 1);
  auto adventure = Own(203, "FOOD", 1);
  adventure->serverBasicItem->StatClass->Mana_B = {30, 20};
  Open();
  inventory->USE_FOOD(plain->serverBasicItem, plain);
  inventory->USE_FOOD(adventure->serverBasicItem, adventure);
  // Comparing the written form covers all the written statistics at once, not just those an item
  // names.
  EXPECT_EQ(reflect::Write(*dm->PlayerStat), reflect::Write(before));
  // The second save waits until the first is answered, so both paths can be seen only after a
  // delivery.
  world.http().Deliver();
  world.Frames(1);
  EXPECT_EQ(SentPaths(), (std::vector<std::string>{"SAVE_PLAYER_EQUIPMENT_DATA", "SAVE_PLAYER_EQUIPMENT_DATA"}));
}

TEST_F(InventoryTest, EatingSendsTheUseAndARefusalChangesNoStatisticButRedrawsTheTab) {
  auto food = Own(201, "FOOD", 2);
  food->serverBasicItem->StatClass->Health = {10, 10};
  dm->PlayerStat->Health = 50;
  Open();
  inventory->TabConvert("Item");
  PressAndOk(201);
  ASSERT_EQ(SentPaths(), std::vector<std::string>{"USE_ITEM_EVENT"});
  // The use is sent as a change of -1, not as the number left.
  EXPECT_EQ(nlohmann::json::parse(world.http().requests[0].body), (nlohmann::json{{"itemId", 201}, {"itemCount", -1}}));
  EXPECT_FALSE(inventory->popShow);
  // The reply refuses the use but still carries an inventory, with a count of 1 in place of 2.
  // Health must stay at 50, while the cell must follow the list.
  world.http().QueueResponse(OkReply({{"result", "NOT_NOW"}, {"Inventory", {{{"Id", 201}, {"ItemType", "FOOD"}, {"itemCount", 1}}}}}));
  // The reply's row has just an id, a type and a count. The catalogue item supplies the rest and
  // so has to be there before the delivery.
  dm->serverBaseItemClasses.Add(201, std::make_shared<ServerBaseItemClass>(*food));
  world.http().Deliver();
  world.Frames(2);
  EXPECT_EQ(dm->PlayerStat->Health, 50);
  ASSERT_NE(Cell(201), nullptr);
  // The old text, "x2", contains no 1, so finding the digit proves that the cell was drawn anew.
  EXPECT_NE(Cell(201)->slotContext->text().find('1'), std::string::npos);
}

TEST_F(InventoryTest, PressingAFoodCellTwiceOpensOneDialog) {
  Own(201, "FOOD", 2);
  Open();
  inventory->TabConvert("Item");
  ASSERT_TRUE(world.PressDirect("Canvas/Inventory/Panel/List/Viewport/Content/Slot0"));
  // No frame runs between the two presses, so the second arrives while the first dialog is open
  // and must not add another.
  ASSERT_TRUE(world.PressDirect("Canvas/Inventory/Panel/List/Viewport/Content/Slot0"));
  world.Frames(1);
  EXPECT_EQ(pf::FindAll<InventoryPopup>().size(), 1u);
}

TEST_F(InventoryTest, AFoodDialogOpensAgainAfterTheBackKeyRemovedOne) {
  Own(201, "FOOD", 2);
  Open();
  inventory->TabConvert("Item");
  ASSERT_TRUE(world.Click(*Cell(201)->slotObject));
  ASSERT_EQ(pf::FindAll<InventoryPopup>().size(), 1u);
  EXPECT_TRUE(inventory->popShow);
  // The back key goes round the dialog's own buttons. Clearing `popShow` and the dark background
  // is then up to the close action registered with the window.
  BackKey(*dm);
  world.Frames(2);
  EXPECT_TRUE(pf::FindAll<InventoryPopup>().empty());
  EXPECT_FALSE(inventory->popShow);
  EXPECT_FALSE(inventory->BG->activeSelf());
  // The real point of the test: a mark left behind by the removed dialog would keep this press
  // from opening a new one.
  ASSERT_TRUE(world.Click(*Cell(201)->slotObject));
  EXPECT_EQ(pf::FindAll<InventoryPopup>().size(), 1u);
}

TEST_F(InventoryTest, AnEtcItemGetsOneCentredOk) {
  Own(701, "ETC", 1);
  Open();
  inventory->TabConvert("Etc");
  ASSERT_TRUE(world.Click(*Cell(701)->slotObject));
  auto* dialog = pf::FindFirst<InventoryPopup>();
  ASSERT_NE(dialog, nullptr);
  // There is nothing to refuse with such an item, so the close button is off and OK moves to the
  // middle.
  EXPECT_FALSE(dialog->closeGameObject->activeSelf());
  EXPECT_EQ(dialog->okGameObject->transform().localPosition.x, 0);
}

// ---- equipping ----

TEST_F(InventoryTest, SwappingTheWeaponMovesTheMarkerAndTheSlotAndSavesTwiceInOrder) {
  Own(101, "WEAPON", 1)->serverBasicItem->StatClass->Power = {5, 5};
  Own(102, "WEAPON", 1)->serverBasicItem->StatClass->Power = {12, 12};
  dm->PlayerStat->Power = 10;
  // Puts 101 on directly, before the screen opens, so that its marker is there from the first
  // drawing and no save is sent yet.
  dm->Release_Equipment(101, true, false);
  Open();
  inventory->TabConvert("Equipment");
  EXPECT_TRUE(Marked(101));
  PressAndOk(102);
  EXPECT_FALSE(Marked(101));
  EXPECT_TRUE(Marked(102));
  EXPECT_EQ(home->slots[1], "Icon_102");
  // Her own 10 plus the 12 of the new weapon. If the 5 of the old one were not taken off, this
  // would be 27.
  EXPECT_EQ(dm->PlayerStat->Power, 22);
  ASSERT_EQ(dm->PlayerEquipment.size(), 1u);
  EXPECT_EQ(dm->PlayerEquipment[0]->itemId, 102);
  // The first save is still on its way: the second waits for it.
  ASSERT_EQ(SentPaths(), std::vector<std::string>{"SAVE_PLAYER_EQUIPMENT_DATA"});
  // Time alone does not release the second save; it goes out only once the first has its reply.
  // This keeps an older state from arriving after a newer one.
  world.Advance(5);
  EXPECT_EQ(world.http().requests.size(), 1u);
  world.http().QueueResponse(OkReply());
  world.http().Deliver();
  world.Frames(1);
  ASSERT_EQ(SentPaths().size(), 2u);
  const auto last = nlohmann::json::parse(world.http().requests[1].body);
  // The later save must name the new weapon, as it is the one that stays on the server.
  EXPECT_EQ(last["PLAYER_EQUIPMENT_DATA"]["PlayerEquipmentServerDatas"][0]["itemId"], 102);
  // The saved statistic is her own 10, although 22 is in use. Saving 22 would have the bonus of 12
  // added again when the weapon is next applied.
  EXPECT_EQ(last["PLAYER_STAT"]["Power"], 10);  // without the equipment's bonus
}

TEST_F(InventoryTest, TakingOffTheArmourEmptiesItsSlot) {
  Own(151, "ARMOR", 1);
  // The armour is already on when the screen opens, so pressing its cell and OK takes it off.
  dm->Release_Equipment(151, true, false);
  Open();
  inventory->TabConvert("Equipment");
  PressAndOk(151);
  EXPECT_FALSE(Marked(151));
  EXPECT_TRUE(dm->PlayerEquipment.empty());
  // An emptied slot gets the picture of an empty slot and not a null one, which would have been
  // recorded as "none".
  EXPECT_EQ(home->slots[0], "Slot_Item_00");
}

TEST_F(InventoryTest, ACostumeAndASpecialCostumeAreWornTogetherAndEitherOffShowsTheDefault) {
  Own(301, "COSTUME", 1);
  Own(400, "SPECIAL_COSTUME", 1);
  Open();
  // No tab change is needed, because the screen opens on the clothes tab, where both costume types
  // are.
  PressAndOk(301);
  PressAndOk(400);
  EXPECT_TRUE(Marked(301));
  EXPECT_TRUE(Marked(400));
  EXPECT_EQ(dm->PlayerEquipment.size(), 2u);
  EXPECT_EQ(dm->ClothId, 400);  // the last one put on shows
  EXPECT_EQ(home->drawn.back(), (std::pair<int, int>{12, DataManager::ClothNum(400)}));
  // This press takes 301 off. The default 300 is then drawn although 400 is still in the
  // equipment, whose size falls from 2 to 1.
  PressAndOk(301);
  EXPECT_EQ(dm->ClothId, 300);
  EXPECT_EQ(home->drawn.back(), (std::pair<int, int>{12, DataManager::ClothNum(300)}));
  EXPECT_EQ(dm->PlayerEquipment.size(), 1u);
  // Two costumes on and one off make three changes, and each one has her mood chosen again.
  EXPECT_EQ(home->moods, 3);
}

}  // namespace
