#pragma once
// The adventure's item window: the sister's weapons, armour and accessories, potions and buff
// items, tools and other items by tab, each with its count. Gear is put on and taken off (saved
// at once), potions are drunk and tools thrown at the monster; the "ToolBox" tab is also the
// battle's tool box. Every catalogue item of the seven kinds gets its hidden slots once at the
// start; gains and uses only show, hide and relabel them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class BattleDice;
class PMInventorySlot;

class BattleInventory_ : public Singleton<BattleInventory_> {
 public:
  using Singleton<BattleInventory_>::instance;

  struct InventoryTab {
    std::string tabNameKorean;  // "Weapon", "Armor", "Potion", "ToolBox", "Etc"
    std::string tabLocalizingText;
    pf::Ref<pf::Text> tabTitleText;
    pf::Ref<pf::Image> tabBtnImage;
    pf::Ref<pf::GameObject> tabGameObject;
    pf::Ref<pf::Button> tabBtn;  // none: shown only by other code (the battle's tool box)
    std::vector<std::shared_ptr<ServerBasicItem>> tabItemList;
    std::vector<pf::Ref<PMInventorySlot>> tabGameObjectList;
    pf::Ref<pf::GameObject> Inventory_View;
  };
  struct EquipmentSlotClass {
    std::string Type;
    pf::Ref<pf::Image> slotImage;
    pf::Ref<pf::Text> slotText;
  };

  // The tabs that hold slots of an item type; none for a type the window does not show.
  static std::vector<std::string_view> TabsOf(std::string_view itemType);

  // The window under the field's canvas, built off screen (the field's InventoryShow moves it).
  static BattleInventory_& Build(pf::GameObject& canvas);

  void Start() override;
  void ServerDataSetting();
  // Shows, hides and relabels the item's slots after its owned count changed.
  void RefreshInventoryData(const ServerBaseItemClass& addItemData);
  void TabConvert(std::string_view key);
  void ShowItemPopup(std::string_view tabKey, PMInventorySlot& slot);
  InventoryTab* Tab(std::string_view key);

  // The dialog's actions.
  void Equip(int itemId, std::string_view tabKey);
  void Unequip(int itemId);
  void Use(int itemId);

  pf::Ref<pf::Button> BackBtn;
  pf::Ref<pf::Text> NameBarText;
  pf::Ref<pf::GameObject> window;
  std::vector<EquipmentSlotClass> _equipmentSlotClasses;
  pf::SpriteRef buffSlotDefaultIcon;
  std::vector<InventoryTab> InventoryTabs;
  pf::SpriteRef Btn2Sprite, Btn1Sprite;
  // The tools' damage rolls; none: the battle's dice.
  BattleDice* dice = nullptr;

 private:
  PMInventorySlot* SlotOf(InventoryTab& tab, int itemId);
  void ShowGear(const ServerBaseItemClass& item);
  void PotionEffect(const ServerBasicItem& item);
  void ToolEffect(const ServerBasicItem& item);
  void Consume(ServerBaseItemClass& owned);
  bool built_ = false;
};
