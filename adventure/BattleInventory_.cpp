/*
 * Builds the item window and fills it from two lists of the data manager: the catalogue gives each
 * item its slots, and the player's owned items decide which slots show and with what count. A tap
 * on a slot opens a dialog that leads to Equip, Unequip or Use. Gear changes go through
 * Release_Equipment, while potions and tools act on the battle and then lose one piece in Consume.
 * Slots are found by item Id, so the catalogue pass has to run before a refresh can find its slot.
 */
#include "adventure/BattleInventory_.h"

#include <algorithm>
#include <array>

#include "adventure/ActionManager.h"
#include "adventure/BattleManager.h"
#include "adventure/BattleRules.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/Logger.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "items/InventoryPopup.h"
#include "items/PMInventorySlot.h"
#include "platform/Engine.h"

namespace {

using namespace window_look;
constexpr pf::Color kTabShown{0.85f, 0.55f, 0.2f, 1};

// The key is the tab's identity for Tab, TabsOf and TabConvert. A tab without a button also has no
// title text or button image, so code that touches those must check them.
struct TabLook {
  const char* key;
  const char* labelId;
  bool button;
};
// The window's tabs; the tool box has no button, the battle opens it.
constexpr std::array<TabLook, 5> kTabs = {{{"Weapon", "BattleInventory_Weapon", true},
                                           {"Armor", "BattleInventory_Armor", true},
                                           {"Potion", "BattleInventory_Potion", true},
                                           {"Etc", "Inventory_Etc", true},
                                           {"ToolBox", "30263", false}}};
constexpr std::array<const char*, 3> kGearTypes = {"WEAPON", "ARMOR", "ACCESSORIES"};

// The result shares the player's own record, so a count or _isEquip changed through it changes the
// inventory itself. Null means the player has no record of the item; a record with a count of 0 is
// still returned.
std::shared_ptr<ServerBaseItemClass> Owned(DataManager& dm, int id) {
  for (const auto& item : dm.PlayerInventoryItemClass)
    if (item && item->Id == id) return item;
  return nullptr;
}

// Reads the equipment list, not the item's _isEquip flag. This window sets that flag itself
// whenever it puts gear on or takes it off, so the two must be changed together.
bool Equipped(const DataManager& dm, int id) {
  return std::ranges::any_of(dm.PlayerEquipment, [id](const auto& e) { return e && e->itemId == id; });
}

pf::SpriteRef Icon(std::string_view id) {
  ActionManager* field = ActionManager::instance();
  return field && field->Icon_Atlas ? field->Icon_Atlas->GetSprite(id) : pf::SpriteRef{};
}

}  // namespace

// A potion belongs to two tabs and so gets two slots; whoever updates an item's slots must loop
// over the whole result. An unknown type gives an empty list, which makes the callers skip the
// item. The returned views point at literals and so outlive the argument.
std::vector<std::string_view> BattleInventory_::TabsOf(std::string_view type) {
  if (type == "WEAPON") return {"Weapon"};
  if (type == "ARMOR" || type == "ACCESSORIES") return {"Armor"};
  if (type == "POTION") return {"Potion", "ToolBox"};
  if (type == "BUFF") return {"Potion"};
  if (type == "TOOLBOX") return {"ToolBox"};
  if (type == "ETC") return {"Etc"};
  return {};
}

BattleInventory_& BattleInventory_::Build(pf::GameObject& canvas) {
  pf::GameObject& root = ui::Node(canvas, "BattleInventory", ui::Fill());
  ui::AddImage(root, kDim);
  auto& inventory = root.AddComponent<BattleInventory_>();
  inventory.window = &root;
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1600}), kPanel).gameObject();
  ui::Image(panel, "Bar", ui::At({0, 740}, {1000, 120}), kBar);
  inventory.NameBarText = &ui::Label(panel, "Title", ui::At({0, 740}, {700, 100}), {46, kLight, true});
  ui::ButtonNode close = ui::Button(panel, "CloseButton", ui::At({420, 740}, {120, 100}), kBar, {44, kLight, true}, "X");
  // The close button asks the field to hide the window instead of hiding the root here, so opening
  // and closing share the same path.
  ui::OnClick(close.button, &inventory, [] {
    if (ActionManager* field = ActionManager::instance()) field->InventoryShow(false);
  });

  // The equipment boxes: one per kind of gear.
  for (std::size_t i = 0; i < kGearTypes.size(); ++i) {
    pf::GameObject& box =
        ui::Image(panel, std::string("Equip_") + kGearTypes[i], ui::At({-320.f + 320.f * i, 520}, {300, 180}), kDim)
            .gameObject();
    EquipmentSlotClass slot;
    slot.Type = kGearTypes[i];
    slot.slotImage = &ui::Image(box, "Icon", ui::At({-90, 0}, {120, 120}), ui::ImageLook{kLight, nullptr, false});
    slot.slotText = &ui::Label(box, "Text", ui::At({55, 0}, {170, 160}), {24, kLight});
    slot.slotText->SetText(Localized("65276"));
    inventory._equipmentSlotClasses.push_back(slot);
  }

  int buttons = 0;
  for (const TabLook& look : kTabs) {
    InventoryTab tab;
    tab.tabNameKorean = look.key;
    tab.tabLocalizingText = look.labelId;
    if (look.button) {
      // The position counts only tabs that have a button, so the tool box leaves no gap: the four
      // buttons stand at x -375, -125, 125 and 375.
      ui::ButtonNode b = ui::Button(panel, std::string("Tab_") + look.key,
                                    ui::At({-375.f + 250.f * buttons++, 360}, {240, 100}), kButton, {32, kLight, true});
      tab.tabBtn = &b.button;
      tab.tabBtnImage = b.gameObject().GetComponent<pf::Image>();
      tab.tabTitleText = &b.label;
      ui::OnClick(b.button, &inventory, [&inventory, key = std::string(look.key)] { inventory.TabConvert(key); });
    }
    pf::GameObject& page = ui::Node(panel, std::string("Page_") + look.key, ui::At({0, -290}, {960, 1160}));
    ui::ScrollList list = ui::Scroll(page, "List", ui::Fill(), 0);
    auto& grid = list.content.AddComponent<pf::GridLayoutGroup>();
    grid.cellSize = {220, 280};
    grid.spacing = {15, 15};
    grid.constraintCount = 4;
    tab.tabGameObject = &page;
    tab.Inventory_View = &list.content;
    page.SetActive(false);
    inventory.InventoryTabs.push_back(std::move(tab));
  }
  inventory.Btn1Sprite = nullptr;
  inventory.Btn2Sprite = nullptr;
  root.transform().localPosition = {-999, 0, 0};
  return inventory;
}

// The pointer leads into the InventoryTabs vector, so it must not be kept across an insertion
// there. An unknown key gives null.
BattleInventory_::InventoryTab* BattleInventory_::Tab(std::string_view key) {
  for (auto& tab : InventoryTabs)
    if (tab.tabNameKorean == key) return &tab;
  return nullptr;
}

// Compares the Id of the slot's basic part, not the slot's position, and returns null when the tab
// has no slot for the item.
PMInventorySlot* BattleInventory_::SlotOf(InventoryTab& tab, int itemId) {
  for (const auto& slot : tab.tabGameObjectList)
    if (slot && slot->slotItemData && slot->slotItemData->Id == itemId) return slot.Get();
  return nullptr;
}

// The flag makes a second call do nothing. Without it ServerDataSetting would append a second set
// of slots to each tab.
void BattleInventory_::Start() {
  if (built_) return;
  built_ = true;
  if (ActionManager* field = ActionManager::instance()) field->InventoryShow(false);
  if (NameBarText) NameBarText->SetText(Localized("30130"));
  for (auto& tab : InventoryTabs)
    if (tab.tabBtn && tab.tabTitleText) tab.tabTitleText->SetText(Localized(tab.tabLocalizingText));
  ServerDataSetting();
}

// Works in two passes. The first creates a hidden slot per catalogue item and tab and marks the
// gear already worn; the second goes through the owned items and lets RefreshInventoryData show
// their slots. An owned item that the catalogue lacks is logged and gets no slot. Each call
// appends, so it must run once only.
void BattleInventory_::ServerDataSetting() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  for (const auto& record : dm->serverBaseItemClasses.ordered) {
    if (!record) continue;
    const auto tabs = TabsOf(record->ItemType);
    if (tabs.empty()) continue;
    // A catalogue entry without its basic part still gets a slot, identified by a part of its own.
    if (!record->serverBasicItem) {
      // The new part is stored in the catalogue record itself, so an item with two tabs uses the
      // same part in both slots and SlotOf can find it by Id.
      record->serverBasicItem = std::make_shared<ServerBasicItem>();
      record->serverBasicItem->Id = record->Id;
    }
    for (std::string_view key : tabs) {
      InventoryTab* tab = Tab(key);
      if (!tab || !tab->Inventory_View) continue;
      tab->tabItemList.push_back(record->serverBasicItem);
      PMInventorySlot& slot =
          ui::Row<PMInventorySlot>(*tab->Inventory_View, "Slot" + std::to_string(tab->tabGameObjectList.size()));
      slot.slotItemData = record->serverBasicItem;
      if (slot.slotTitle) slot.slotTitle->SetText(Localized(record->name));
      if (slot.slotIcon) slot.slotIcon->sprite = Icon(record->IconID);
      if (slot.slotContext) slot.slotContext->SetText(CompositeFormat::Format(Localized("65355"), record->itemCount));
      // Slots begin hidden, and only a refresh with a count above 0 shows them, so catalogue items
      // the player doesn't own stay out of sight.
      slot.gameObject().SetActive(false);
      tab->tabGameObjectList.emplace_back(&slot);
      if (slot.button)
        ui::OnClick(*slot.button, this, [this, key = std::string(key), ref = pf::Ref<PMInventorySlot>(&slot)] {
          if (ref) ShowItemPopup(key, *ref);
        });
      // Gear worn before the window was built needs the same marks that Equip would set: the flag,
      // the slot's badge, the battle's statistics and the equipment box.
      if (Equipped(*dm, record->Id))
        if (auto owned = Owned(*dm, record->Id)) {
          owned->_isEquip = true;
          if (slot.Equip) slot.Equip->SetActive(true);
          if (BattleManager* battle = BattleManager::instance()) battle->RefreshBattlePlayerStat();
          ShowGear(*owned);
        }
    }
  }
  for (const auto& owned : dm->PlayerInventoryItemClass) {
    if (!owned) continue;
    for (std::string_view key : TabsOf(owned->ItemType)) {
      InventoryTab* tab = Tab(key);
      if (!tab) continue;
      const bool listed = std::ranges::any_of(tab->tabItemList, [&](const auto& i) { return i && i->Id == owned->Id; });
      if (!listed) {
        Logger::ServerLogger(CompositeFormat::Format("{0}와 매칭되는 ID를 탭 리스트에서 찾지 못했습니다.", owned->Id));
        continue;
      }
      RefreshInventoryData(*owned);
    }
  }
  TabConvert("Potion");
}

// The owned record only supplies the type and proves the item is known; the count shown comes from
// the argument. Callers must therefore pass a record with the current total, not the amount
// gained: a total of 3 shows the slot with 3, and 0 hides it.
void BattleInventory_::RefreshInventoryData(const ServerBaseItemClass& addItemData) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto owned = Owned(*dm, addItemData.Id);
  if (!owned) {
    Logger::ServerLogger(CompositeFormat::Format(
        "{0}는 없는 아이템인데 외부에서 리플래시가 시도되었습니다. (RefreshInventoryData)", addItemData.Id));
    return;
  }
  for (std::string_view key : TabsOf(owned->ItemType)) {
    InventoryTab* tab = Tab(key);
    if (!tab) continue;
    const bool listed = std::ranges::any_of(tab->tabItemList, [&](const auto& i) { return i && i->Id == owned->Id; });
    if (!listed) {
      Logger::ServerLogger(CompositeFormat::Format("{0}는 탭 리스트에 없는데.. (RefreshInventoryData)", owned->Id));
      continue;
    }
    PMInventorySlot* slot = SlotOf(*tab, owned->Id);
    if (!slot) {
      Logger::ServerLogger(
          CompositeFormat::Format("{0}는 미리 생성된 아이템 오브젝트 리스트에 없는데.. (RefreshInventoryData)", owned->Id));
      continue;
    }
    slot->gameObject().SetActive(addItemData.itemCount > 0);
    if (slot->slotContext) slot->slotContext->SetText(CompositeFormat::Format(Localized("65355"), addItemData.itemCount));
  }
}

// Exactly the page whose key matches is shown, so an unknown key hides them all. While both button
// sprites are null, as Build leaves them, the colour alone marks the chosen tab.
void BattleInventory_::TabConvert(std::string_view key) {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
  for (auto& tab : InventoryTabs) {
    const bool chosen = tab.tabNameKorean == key;
    if (tab.tabBtnImage) {
      tab.tabBtnImage->sprite = chosen ? Btn2Sprite : Btn1Sprite;
      tab.tabBtnImage->color = chosen ? kTabShown : kButton;
    }
    if (tab.tabGameObject) tab.tabGameObject->SetActive(chosen);
  }
}

void BattleInventory_::ShowGear(const ServerBaseItemClass& item) {
  for (auto& box : _equipmentSlotClasses)
    if (box.Type == item.ItemType) {
      if (box.slotImage) box.slotImage->sprite = Icon(item.IconID);
      if (box.slotText) box.slotText->SetText(Localized(item.name));
    }
}

// The item type picks the dialog: ETC can only be confirmed, gear can be put on or taken off, and
// other types can be used. The callbacks keep the item's id and a checked Ref instead of the
// record, and look the item up again when pressed, since the inventory may have changed while the
// dialog was open.
void BattleInventory_::ShowItemPopup(std::string_view tabKey, PMInventorySlot& slot) {
  DataManager* dm = DataManager::instance();
  if (!dm || !slot.slotItemData) return;
  auto owned = Owned(*dm, slot.slotItemData->Id);
  if (!owned) return;
  auto* dialog = PopupManagerScript::Show<InventoryPopup>(true, false);
  if (!dialog) return;
  const std::string& type = owned->ItemType;
  const int id = owned->Id;
  const std::string title = Localized(owned->name);
  const std::string message = Localized(owned->context);
  pf::Ref<BattleInventory_> self(this);
  if (type == "ETC") {
    dialog->SetPopup(title, Icon(owned->IconID), slot.slotItemData, message, Localized("30114"), nullptr, std::nullopt,
                     nullptr, true, true, false);
  } else if (type == "WEAPON" || type == "ARMOR" || type == "ACCESSORIES") {
    // The state is read once, at opening, and captured, so the button does what its label says.
    const bool equipped = Equipped(*dm, id);
    dialog->SetPopup(title, Icon(owned->IconID), slot.slotItemData, message, Localized(equipped ? "65216" : "65215"),
                     [self, id, equipped, key = std::string(tabKey)] {
                       if (!self) return;
                       if (equipped) self->Unequip(id);
                       else self->Equip(id, key);
                     },
                     Localized("30115"), [] {}, true, false, false);
  } else {
    dialog->SetPopup(title, Icon(owned->IconID), slot.slotItemData, message, Localized("30119"),
                     [self, id] {
                       if (self) self->Use(id);
                     },
                     Localized("30115"), [] {}, true, false, false);
  }
}

void BattleInventory_::Equip(int itemId, std::string_view tabKey) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto item = dm->serverBaseItemClasses.Find(itemId);
  auto owned = Owned(*dm, itemId);
  if (!item || !owned) return;
  // One piece of a kind: the one worn comes off first, with its own save.
  for (const auto& entry : std::vector(dm->PlayerEquipment))
    if (entry && entry->Type == item->ItemType && entry->itemId != itemId) {
      const int worn = entry->itemId;
      dm->Release_Equipment(worn, false, true);
      if (auto old = Owned(*dm, worn)) old->_isEquip = false;
      if (InventoryTab* tab = Tab(tabKey))
        if (PMInventorySlot* s = SlotOf(*tab, worn); s && s->Equip) s->Equip->SetActive(false);
    }
  // The same call serves both directions: true as second argument puts the item on, while Unequip
  // passes false. It follows the removal of the old piece, so no moment has two pieces of a kind
  // worn.
  dm->Release_Equipment(itemId, true, true);
  owned->_isEquip = true;
  if (InventoryTab* tab = Tab(tabKey))
    if (PMInventorySlot* s = SlotOf(*tab, itemId); s && s->Equip) s->Equip->SetActive(true);
  ShowGear(*owned);
  // The battle takes a fresh copy of the player's statistics here, so this has to stay after the
  // equipment changes.
  if (BattleManager* battle = BattleManager::instance()) battle->RefreshBattlePlayerStat();
}

// Undoes what Equip did, in all tabs of the item's type, and returns the equipment box to the
// default icon and the same empty-slot text that Build gave it.
void BattleInventory_::Unequip(int itemId) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto owned = Owned(*dm, itemId);
  if (!owned) return;
  dm->Release_Equipment(itemId, false, true);
  owned->_isEquip = false;
  for (std::string_view key : TabsOf(owned->ItemType))
    if (InventoryTab* tab = Tab(key))
      if (PMInventorySlot* s = SlotOf(*tab, itemId); s && s->Equip) s->Equip->SetActive(false);
  for (auto& box : _equipmentSlotClasses)
    if (box.Type == owned->ItemType) {
      if (box.slotImage) box.slotImage->sprite = buffSlotDefaultIcon;
      if (box.slotText) box.slotText->SetText(Localized("65276"));
    }
  if (BattleManager* battle = BattleManager::instance()) battle->RefreshBattlePlayerStat();
}

// Nothing happens without a piece left. The catalogue's basic part is preferred, and the owned
// record's part serves when the catalogue has none. The effect is applied before Consume, which
// lowers the count and refreshes the slots.
void BattleInventory_::Use(int itemId) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto owned = Owned(*dm, itemId);
  if (!owned || owned->itemCount <= 0) return;
  auto item = dm->serverBaseItemClasses.Find(itemId);
  const ServerBasicItem* basic = item && item->serverBasicItem ? item->serverBasicItem.get() : owned->serverBasicItem.get();
  if (owned->ItemType == "TOOLBOX") {
    if (basic) ToolEffect(*basic);
    Consume(*owned);
    if (InventoryTab* tab = Tab("ToolBox"); tab && tab->Inventory_View) tab->Inventory_View->SetActive(false);
    return;
  }
  // A buff item of the buff table is used at home, not here.
  if (std::ranges::any_of(dm->ServerBuffAllItemClasses, [itemId](const auto& b) { return b && b->ItemId == itemId; }))
    return;
  if (basic) PotionEffect(*basic);
  Consume(*owned);
}

// The two heals use the same field with different units. A health value of 30 restores 30 HP, but
// a mana value of 30 restores 30 percent of the maximum MP, because PlayerSideManaHeal takes a
// percentage.
void BattleInventory_::PotionEffect(const ServerBasicItem& item) {
  if (!item.StatClass) return;
  const ItemStatClass& s = *item.StatClass;
  BattleManager* battle = BattleManager::instance();
  SoundManager* sound = SoundManager::instance();
  if (const int v = s.Health_B.MAX_VALUE; v != 0) {
    if (battle) battle->PlayerSideHeal(v);
    if (sound) sound->SetUsePotionEffectSound();
  }
  if (const int v = s.Mana_B.MAX_VALUE; v != 0) {
    if (battle) battle->PlayerSideManaHeal(v);
    if (sound) sound->SetUsePotionEffectSound();
  }
  // These raises go only to the battle's copy of the statistics, so they last until
  // RefreshBattlePlayerStat copies the player's values again.
  if (battle) {
    battle->_battlePlayerStat.playerStat.Power += s.Physical_Damage_B.MAX_VALUE;
    battle->_battlePlayerStat.playerStat.MagicAttack += s.Magical_Damage_B.MAX_VALUE;
  }
}

void BattleInventory_::ToolEffect(const ServerBasicItem& item) {
  BattleManager* battle = BattleManager::instance();
  if (!item.StatClass || !battle) return;
  // Without an assigned dice, one is made for this call only; the unique_ptr keeps it alive until
  // the loop below has finished rolling.
  std::unique_ptr<BattleDice> own;
  BattleDice* roll = dice;
  if (!roll) roll = (own = std::make_unique<EngineDice>(pf::Engine::Current().random())).get();
  const std::pair<std::string_view, const StatData*> fields[] = {
      {BattleManager::kToolPhysical, &item.StatClass->Physical_Damage_B},
      {BattleManager::kToolMagical, &item.StatClass->Magical_Damage_B}};
  for (const auto& [name, bound] : fields) {
    // Two zero bounds mean the tool lacks this kind of damage. Otherwise bounds of 10 and 20 roll
    // 10 to 19, and equal bounds give exactly that value.
    if (bound->MIN_VALUE == 0 && bound->MAX_VALUE == 0) continue;
    // The maximum itself is never drawn.
    const int damage = bound->MIN_VALUE >= bound->MAX_VALUE ? bound->MIN_VALUE
                                                            : roll->Int(bound->MIN_VALUE, bound->MAX_VALUE - 1);
    battle->ToolAttack(name, damage);
  }
}

// Besides the owned count, the adventure's tally of item changes is lowered. That tally is signed:
// an entry of 3 becomes 2, and an item with no entry starts at -1, so a use without an earlier
// gain is still recorded.
void BattleInventory_::Consume(ServerBaseItemClass& owned) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  owned.itemCount -= 1;
  bool found = false;
  for (const auto& entry : dm->playerBattleGetItem->PurchaseItem)
    if (entry && entry->ItemId == owned.Id) {
      entry->ItemCount -= 1;
      found = true;
      break;
    }
  if (!found)
    dm->playerBattleGetItem->PurchaseItem.push_back(
        std::make_shared<DataManager::PlayerPurchaseItem>(DataManager::PlayerPurchaseItem{owned.Id, -1}));
  // Must follow the decrement, since the refresh reads the count from this record; the last piece
  // used brings it to 0 and hides the slot.
  RefreshInventoryData(owned);
}
