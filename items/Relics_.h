#pragma once
// The relic screen of the home menu: the relics the player owns in three tabs (special relics,
// furniture, emotions), the row of relic slots the special relics are mounted in (bought for
// rubies, 14 at most), the row of furniture slots (one piece per kind, drawn in the sister's
// room; ten pieces of one set switch its bonus on), the detail popup with the reinforcement and
// its show, and the small confirmation of the unmount fee. It lives hidden under the menu; its
// set-up runs at the first showing, every later opening refreshes it.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "core/records/StatRecords.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Skeleton.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "server/ItemListeners.h"
#include "server/ScreenListeners.h"

class RelicsPopup;
class ServerManager;

// One catalogue relic's cell: icon, name, level, the reinforcement progress and the mounted mark.
class Cell_Relics : public pf::Component {
 public:
  static pf::GameObject& Build(pf::GameObject& parent);

  int itemId = 0;
  pf::Ref<pf::GameObject> slotObject;
  pf::Ref<pf::Image> Icon;
  pf::Ref<pf::Text> TitleText, NowLevelText, RequireNextText;
  std::shared_ptr<ServerSpecialItem> slotItemData;
  pf::Ref<pf::Image> gauageImage, gaugeArrowImage;
  pf::Ref<pf::GameObject> IsEquipmentGameObject;
  pf::Ref<pf::Button> button;
};

class Relics_ : public Singleton<Relics_>, public RelicsUpgradeListener, public RelicsListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Relics";
  static constexpr std::string_view kUpgradeSkeletonPath = "Relics/upgrade_SkeletonData";
  static pf::GameObject& Build(pf::GameObject& parent);
  // The reinforcement show's animations ("idle" ends in the show's "end", then "upgrade").
  static void RegisterSkeleton(pf::Engine& engine);

  static constexpr int kSlotCount = 14;
  static constexpr int kUnmountFee = 50;
  static constexpr double kBlinkSeconds = 0.8;
  // The rubies of relic slot n (1 to 14); 0 outside.
  static int SlotPrice(int n);
  // The tab of an item type: "Item", "Furniture", "Emot", or empty for types not shown here.
  static std::string_view TabOf(std::string_view itemType);
  static bool IsFurniture(std::string_view itemType);
  static bool IsSpecial(std::string_view itemType);
  // The catalogue item whose picture stands in the room when no piece of that kind is mounted.
  static int DefaultPiece(std::string_view kind);

  struct InventoryTab {
    std::string tabNameKorean;
    std::string tabLocalizingText;
    pf::Ref<pf::Text> tabTitleText;
    pf::Ref<pf::Image> tabBtnImage;
    pf::Ref<pf::Button> tabBtn;
    std::vector<std::shared_ptr<ServerSpecialItem>> tabItemList;
    std::vector<pf::Ref<Cell_Relics>> tabGameObjectList;
    pf::Ref<pf::GameObject> Inventory_View;
  };
  struct EquipmentSlotClass {
    pf::Ref<pf::GameObject> equipmentSlotObject;
    bool isOpen = false;
    std::optional<int> itemId;
    pf::Ref<pf::Image> slotImage;
    pf::Ref<pf::Image> plusImage;
  };
  struct FurnitureSlotSlotClass {
    pf::Ref<pf::GameObject> equipmentSlotObject;
    bool isOpen = true;
    std::optional<int> itemId;
    pf::Ref<pf::Image> slotImage;
  };
  struct SpecialItemUpgradeDisplayClass {
    pf::Ref<pf::GameObject> popupObject;
    pf::Ref<pf::Button> closeBtn;
    pf::Ref<pf::Image> iconImage;
    pf::Ref<pf::Text> nowLevelText, itemTitleText, itemContext;
    pf::Ref<pf::Image> UpgradeGuage, ArrowImage;
    pf::Ref<pf::Text> requireUpgradeText;
    pf::Ref<pf::Image> EquipmentBtn;
    pf::Ref<pf::Text> EquipmentBtnText;
    pf::Ref<pf::Image> StrengthenBtn;
    pf::Ref<pf::Text> StrengthenTitleText;
    pf::Ref<pf::Image> StrengthenRequireGoodsImage;
    pf::Ref<pf::Text> StrengthenValueText, StrengthenMaxText;
    pf::SpriteRef equipmentBtnSprite, noEquipmentBtnSprite;
  };

  int playerUsedSlotCount = 0;
  int FurnitureSlotCount = 0;
  int defaultOpenSlotCount = 0;
  pf::Ref<RelicsPopup> commonPopup;
  bool No_First = false;
  pf::Ref<pf::Text> SetText;
  pf::Ref<pf::GameObject> SetBtnobj, SetTextobj;
  std::array<pf::Ref<pf::Text>, 4> SetobjText;
  pf::Ref<pf::Text> RelicsTitleNameBarText, RelicsEquipmentNameBarText, RelicsPlayerHaveEquipmentNameBarText,
      RelicsMoveShopText;
  std::vector<EquipmentSlotClass> EquipmentSlotClasses;
  std::vector<FurnitureSlotSlotClass> FurnitureSlotClasses;
  std::array<pf::Ref<pf::GameObject>, 2> Slotobj;
  pf::Ref<pf::Button> backBtn;
  SpecialItemUpgradeDisplayClass specialItemUpgradeDisplayClass;
  std::vector<pf::Ref<Cell_Relics>> CreatedSpecialItemPrefabList;
  std::vector<InventoryTab> InventoryTabs;
  pf::Ref<pf::SkeletonAnimation> upgradeAnimation;
  pf::Ref<pf::Image> upgradeSpecialIconImage;
  pf::Ref<pf::GameObject> upgradeObject;
  pf::Ref<pf::Text> abilityText;
  // Its LetterTextLink plays the show's caption; without one the caption is set plainly.
  pf::Ref<pf::GameObject> upgradeEffectText;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // ---- the screen ----
  bool IsShown() const override { return gameObject().activeInHierarchy(); }
  void R_Setting() override;
  void Back();
  void TabConvert(std::string_view convertTabName);
  void OpenSlotCheck();
  void Set_effect();
  void TabSetting();
  void playerHaveSpecialItemRefresh();
  void SettingOpenSlot();
  void RefreshInventory();
  void RefreshInventoryData(const ServerBaseItemClass& addItemData);
  void RefreshSpecialItemData(Cell_Relics& targetPrefabData);
  // The set banner's blinking; started again it goes on where it stopped.
  void StartBlinking();
  void StopBlinking();
  bool Blinking() const { return blink_.running(); }

  // ---- mounting ----
  void MountEquipItem(const std::shared_ptr<ServerBaseItemClass>& itemData);
  void UnMountEquipItem(const std::shared_ptr<ServerBaseItemClass>& itemData) override;
  void FirstServerEquipmentSetting();
  void EquipmentSetting();
  // The detail popup's unmount of a mounted piece or relic: the default piece drawn, or the fee.
  void UnmountWithDefaultPiece(const std::shared_ptr<ServerBaseItemClass>& itemData);
  void AskUnmountFee(const std::shared_ptr<ServerBaseItemClass>& itemData);
  void PayUnmountFee(const std::shared_ptr<ServerBaseItemClass>& itemData);

  // ---- the detail popup and reinforcement ----
  void SetPopup(const std::shared_ptr<ServerSpecialItem>& specialItem,
                const std::shared_ptr<ServerBaseItemClass>& specialBaseItem);
  void HideDetail();
  void upgradeCompleteEvent(int itemId, const std::shared_ptr<ServerSpecialItem>& refreshLevelData) override;
  // Whether a relic of that kind is offered reinforcement at all.
  static bool Reinforceable(std::string_view itemType);

  // ---- month relics ----
  void beforeRefreshMonthStatData();
  void Release_Equipment(const ItemStatClass& targetObjectItemData);

 private:
  void ConfirmReinforcement(std::shared_ptr<ServerBaseItemClass> base);
  void ChoosePayment(std::shared_ptr<ServerBaseItemClass> base);
  void Reinforce(std::shared_ptr<ServerBaseItemClass> base);
  pf::Routine Reinforcing(int itemId, bool remountAfterFailure, bool remountAfterSuccess);
  pf::Routine UpgradeShow(int itemId, int level);
  void OpenCashShop(int page);
  void ShowBanner(std::string_view textId);
  void HideBanner();
  void PlayUpgradeShow(const ServerBaseItemClass& owned, int level);
  Cell_Relics* CellOf(int itemId) const;

  pf::Ref<ServerManager> server_;
  std::vector<pf::Ref<pf::GameObject>> contents_;  // each tab's list content, in tab order
  pf::RoutineHandle showRoutine_;
  pf::Routine Blink();
  pf::RoutineHandle blink_;
  bool blinkUp_ = true;  // the next half of the blink fades in
  std::map<int, bool> upgraded_;  // reinforcements answered since their request went out
  int show_ = 0;                   // the reinforcement show playing (earlier ones no longer react)
};
