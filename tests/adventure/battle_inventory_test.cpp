// The adventure's item window on the real field: the tabs each kind goes to, the owned counts in
// both of a potion's tabs, putting gear on and swapping it (a save each), potions, tools and the
// gains list.
#include <gtest/gtest.h>

#include "adventure/BattleInventory_.h"
#include "adventure/BattleManager.h"
#include "adventure/support/FieldWorld.h"
#include "core/DataManager.h"
#include "items/InventoryPopup.h"
#include "items/PMInventorySlot.h"

namespace {

using tavix::test::FieldWorld;

// A field with ten items in the table, none of them owned yet. A test calls Own and sets the
// player's numbers first, then Enter, then Press, because Enter builds the window and the battle
// from what it finds.
struct InventoryWorld : FieldWorld {
  BattleManager* battle = nullptr;
  std::vector<std::string> saves;  // the equipment as each save found it

  InventoryWorld() {
    Texts({{"65355", "x{0}"}, {"65276", "empty"}, {"Mail", "Mail"}});
    Item(101, "WEAPON", "Sword");
    Item(151, "ARMOR", "Vest", {{"Armor", 5}});
    Item(152, "ARMOR", "Mail", {{"Armor", 9}});
    Item(161, "ACCESSORIES", "Ring");
    Item(801, "POTION", "Red potion");
    Item(802, "BUFF", "Tonic");
    Item(601, "BUFF", "Speed buff");
    Item(851, "TOOLBOX", "Bomb");
    Item(701, "ETC", "Stone");
    Item(201, "FOOD", "Bread");
    auto& potion = *dm->serverBaseItemClasses.Find(801)->serverBasicItem->StatClass;
    // The first number is the maximum and the second the minimum; they differ so that a test can
    // tell which one was used.
    potion.Health_B = {50, 20};
    potion.Mana_B = {20, 0};
    auto& tonic = *dm->serverBaseItemClasses.Find(802)->serverBasicItem->StatClass;
    tonic.Physical_Damage_B = {7, 0};
    auto& bomb = *dm->serverBaseItemClasses.Find(851)->serverBasicItem->StatClass;
    bomb.Physical_Damage_B = {20, 10};
    bomb.Magical_Damage_B = {30, 30};
    // Item 601 is a BUFF like 802; this entry in the buff table sets it apart, and the tests
    // expect that it can't be used.
    auto buff = std::make_shared<BuffItemClass>();
    buff->ItemId = 601;
    dm->ServerBuffAllItemClasses.push_back(buff);
    dm->PlayerStat->Health = 100;
    dm->PlayerStat->Int = 100;
    // Stands in for the save: it writes down the ids worn at that moment, such as "151 ", or an
    // empty string when nothing is worn.
    dm->StartEquipmentSave = [this] {
      std::string s;
      for (auto& e : dm->PlayerEquipment) s += std::to_string(e->itemId) + " ";
      saves.push_back(s);
    };
  }
  // Puts the item in the table and not in the bag. Armor is the one statistic it takes from the
  // list; other names are passed over.
  void Item(int id, std::string type, std::string name, std::vector<std::pair<std::string, int>> stats = {}) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = std::move(type);
    item->name = std::move(name);
    item->serverBasicItem = std::make_shared<ServerBasicItem>();
    item->serverBasicItem->Id = id;
    for (auto& [stat, v] : stats)
      if (stat == "Armor") item->serverBasicItem->StatClass->Armor = {v, v};
    dm->serverBaseItemClasses.Add(id, item);
  }
  // The bag holds the same object as the table, so a count changed through one is seen through the
  // other. The id must have gone through Item before.
  void Own(int id, int count) {
    auto item = dm->serverBaseItemClasses.Find(id);
    item->itemCount = count;
    dm->PlayerInventoryItemClass.push_back(item);
  }
  // The field anew once the items are set.
  void Enter() {
    EnterField(10);
    battle = BattleManager::instance();  // the field builds its own battle
    Frames(2);
    battle->encounterRoutine.Stop();
  }
  BattleInventory_& inv() { return *BattleInventory_::instance(); }
  // Null means that the tab has no slot for the item. An item that isn't owned can still have one,
  // hidden, and Shown is false in both cases, so a test for a missing slot has to ask here.
  PMInventorySlot* Slot(std::string_view tab, int id) {
    for (auto& s : inv().Tab(tab)->tabGameObjectList)
      if (s->slotItemData->Id == id) return s.Get();
    return nullptr;
  }
  bool Shown(std::string_view tab, int id) {
    PMInventorySlot* s = Slot(tab, id);
    return s && s->gameObject().activeSelf();
  }
  // Opens the item's dialog from its slot and presses OK.
  void Press(std::string_view tab, int id) {
    inv().TabConvert(tab);
    field().InventoryShow(true);
    Frames(2);  // the grid lays the slots out
    // A failed assertion here ends just this helper; the test that called it runs on.
    ASSERT_TRUE(Click(Slot(tab, id)->gameObject().Path()));
    // Exactly one, so a dialog left open by an earlier press fails here.
    auto dialogs = pf::FindAll<InventoryPopup>();
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_TRUE(Click(dialogs[0]->okGameObject->Path()));
    Frames(1);
  }
  // Negative for items used up, and 0 both for no change and for no entry.
  int Gain(int id) const {
    for (auto& g : dm->playerBattleGetItem->PurchaseItem)
      if (g->ItemId == id) return g->ItemCount;
    return 0;
  }
};

TEST(BattleInventory, EachKindHasItsTabsAndOtherKindsNone) {
  using Tabs = std::vector<std::string_view>;
  const std::pair<const char*, Tabs> table[] = {
      {"WEAPON", {"Weapon"}},   {"ARMOR", {"Armor"}},  {"ACCESSORIES", {"Armor"}}, {"POTION", {"Potion", "ToolBox"}},
      {"BUFF", {"Potion"}},     {"TOOLBOX", {"ToolBox"}}, {"ETC", {"Etc"}},       {"FOOD", {}},
      {"COSTUME", {}},
  };
  for (const auto& [type, tabs] : table) EXPECT_EQ(BattleInventory_::TabsOf(type), tabs) << type;

  InventoryWorld w;
  w.Own(801, 3);
  w.Own(201, 2);
  w.Enter();
  EXPECT_TRUE(w.inv().Tab("Potion")->tabGameObject->activeSelf()) << "it opens on the potions";
  EXPECT_TRUE(w.Shown("Potion", 801));
  EXPECT_TRUE(w.Shown("ToolBox", 801));
  EXPECT_EQ(w.Slot("Potion", 801)->slotContext->text(), "x3");
  EXPECT_EQ(w.Slot("ToolBox", 801)->slotContext->text(), "x3");
  EXPECT_FALSE(w.Shown("ToolBox", 851)) << "not owned";
  EXPECT_EQ(w.Slot("Etc", 201), nullptr) << "food has no slot here";
  // Slots are made for the table and not for the bag: the sword has one though it isn't owned, and
  // vest, mail and ring make three.
  EXPECT_EQ(w.inv().Tab("Weapon")->tabGameObjectList.size(), 1u);
  EXPECT_EQ(w.inv().Tab("Armor")->tabGameObjectList.size(), 3u);
}

TEST(BattleInventory, GearSwapsOutItsOwnKindWithTwoSavesAndSitsBesideOtherKinds) {
  InventoryWorld w;
  w.Own(151, 1);
  w.Own(152, 1);
  w.Own(161, 1);
  w.dm->PlayerStat->Armor = 10;
  w.Enter();
  w.Press("Armor", 151);
  EXPECT_EQ(w.saves, std::vector<std::string>{"151 "});
  EXPECT_EQ(w.dm->PlayerStat->Armor, 15);
  EXPECT_TRUE(w.Slot("Armor", 151)->Equip->activeSelf());

  w.Press("Armor", 152);
  // Three saves in all: the vest on, the vest off with nothing worn, the mail on. The armour goes
  // 10 + 5 = 15, then 10 + 9 = 19, so the vest's 5 must be gone before the mail counts.
  EXPECT_EQ(w.saves, (std::vector<std::string>{"151 ", "", "152 "})) << "the old one off and saved first";
  EXPECT_EQ(w.dm->PlayerStat->Armor, 19);
  EXPECT_FALSE(w.Slot("Armor", 151)->Equip->activeSelf());
  EXPECT_TRUE(w.Slot("Armor", 152)->Equip->activeSelf());
  EXPECT_EQ(w.inv()._equipmentSlotClasses[1].slotText->text(), "Mail");
  EXPECT_EQ(w.battle->_battlePlayerStat.playerStat.Armor, 19) << "the battle's copy follows";

  w.Press("Armor", 161);
  EXPECT_EQ(w.dm->PlayerEquipment.size(), 2u) << "a ring beside the armour";

  w.Press("Armor", 152);  // now its dialog takes it off
  EXPECT_EQ(w.dm->PlayerStat->Armor, 10);
  EXPECT_EQ(w.inv()._equipmentSlotClasses[1].slotText->text(), "empty");
}

TEST(BattleInventory, APotionHealsByItsMaximumAndIsUsedUpFromBothTabs) {
  InventoryWorld w;
  w.Own(801, 2);
  w.Enter();
  auto& p = w.battle->_battlePlayerStat;
  ASSERT_EQ(p.PlayerMaxMP, 70);
  p.PlayerHP = 40;
  p.PlayerMP = 10;
  w.Press("Potion", 801);
  EXPECT_EQ(p.PlayerHP, 90) << "MAX_VALUE 50, never MIN_VALUE";
  EXPECT_EQ(p.PlayerMP, 24) << "20 % of 70";
  EXPECT_EQ(w.Slot("ToolBox", 801)->slotContext->text(), "x1");
  // Used from the other tab this time: 90 + 50 is cut at the maximum, and using the last one hides
  // both slots.
  w.Press("ToolBox", 801);
  EXPECT_EQ(p.PlayerHP, p.PlayerMaxHP) << "up to the maximum";
  EXPECT_FALSE(w.Shown("Potion", 801));
  EXPECT_FALSE(w.Shown("ToolBox", 801));
  EXPECT_EQ(w.Gain(801), -2);

  // The shared item gets a count again; the refresh alone has to bring back the hidden slot.
  auto potion = w.dm->serverBaseItemClasses.Find(801);
  potion->itemCount = 1;
  w.inv().RefreshInventoryData(*potion);
  EXPECT_TRUE(w.Shown("Potion", 801)) << "a later gain shows it at its old place";
}

TEST(BattleInventory, DamagePotionsRaiseTheFightQuietlyAndTableBuffsCannotBeUsed) {
  InventoryWorld w;
  w.Own(802, 1);
  w.Own(601, 1);
  w.dm->PlayerStat->Power = 20;
  w.Enter();
  w.Press("Potion", 802);
  EXPECT_EQ(w.battle->_battlePlayerStat.playerStat.Power, 27);
  EXPECT_EQ(w.dm->PlayerStat->Power, 20) << "only the battle's copy";
  w.Press("Potion", 601);
  EXPECT_EQ(w.dm->serverBaseItemClasses.Find(601)->itemCount, 1);
  EXPECT_EQ(w.Gain(601), 0);
}

TEST(BattleInventory, AToolDrawsBelowItsMaximumAndHitsPhysicalFirst) {
  InventoryWorld w;
  w.Own(851, 1);
  w.Enter();
  struct Ranges : BattleDice {
    std::vector<std::pair<int, int>> asked;
    // Returns the top of the range it is asked for and notes each request, so the test sees both
    // the bounds and the damage.
    int Int(int lo, int hi) override {
      asked.emplace_back(lo, hi);
      return hi;
    }
    float Real(float lo, float) override { return lo; }
  } dice;
  w.inv().dice = &dice;
  w.battle->_battleMonsterStat.MonsterRewardClass = std::make_shared<battle::Monster>();
  w.battle->_battleMonsterStat.MonsterRewardClass->HP = 500;
  w.battle->_battleMonsterStat.monsterMaxHp = 500;
  w.Press("ToolBox", 851);
  // From a minimum of 10 and a maximum of 20 the tool asks for 10 to 19. Magic's 30 to 30 needs no
  // die, so one request is noted and 500 - 19 - 30 = 451 HP are left.
  EXPECT_EQ(dice.asked, (std::vector<std::pair<int, int>>{{10, 19}})) << "never the maximum; an equal range draws nothing";
  EXPECT_EQ(w.battle->_battleMonsterStat.MonsterRewardClass->HP, 500 - 19 - 30) << "both fields hit";
  EXPECT_EQ(w.Gain(851), -1);
  EXPECT_FALSE(w.inv().Tab("ToolBox")->Inventory_View->activeSelf()) << "the tool box closes";
}

}  // namespace
