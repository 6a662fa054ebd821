#pragma once
// The cash shop of the home scene: three tabs (0 rubies and free rubies, 1 packages, 2 relic
// chests and ruby-priced items), the money header, the purchase-complete banner and the chest
// page. It lives hidden in the home scene; showing it refreshes it, hiding it is its back action.
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "core/records/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Skeleton.h"
#include "platform/Ui.h"
#include "items/HomeLinks.h"
#include "server/ScreenListeners.h"
#include "shop/IAPManager.h"

class Chest;
class Cashshop_RubyCell;
class Cashshop_ItemCell;
class Cashshop_PackageCell;

class CashShop : public Singleton<CashShop>, public CashShopListener, public ShopPageLink {
 public:
  using RelicClass = TableRecordTypes::RelicClass;
  using CashShopData = TableRecordTypes::CashShopData;

  static constexpr std::string_view kPath = "Prefabs/CashShop";
  // The shop's tree, hidden: it sets itself up when first shown.
  static pf::GameObject& Build(pf::GameObject& parent);

  // One chest box of tab 2.
  struct TreasureBoxClass {
    pf::Ref<pf::GameObject> treasureBoxSlot;
    std::shared_ptr<TableRecordTypes::RelicClass> RelicClass;
    pf::Ref<pf::Text> TitleText;
    pf::Ref<pf::SkeletonAnimation> SkeletonBox;
    pf::Ref<pf::Image> GachaCardIcon;
    pf::Ref<pf::Image> GachaIcon;
    pf::Ref<pf::Text> GachaCountText;
    pf::Ref<pf::Text> PriceText;
    pf::Ref<pf::Button> BuyButton;
    pf::Ref<pf::GameObject> CountBonusGameObject;
    pf::Ref<pf::Text> CountBonusText;
    pf::Ref<pf::GameObject> PriceScaleGameObject;
    pf::Ref<pf::Text> PriceOriginalText;
  };

  std::array<pf::Ref<pf::Button>, 3> Shop_tab;
  std::array<pf::Ref<pf::Text>, 3> Tab_Text;
  std::array<pf::Ref<pf::GameObject>, 3> Tab_Menu;
  pf::Ref<pf::Button> BackBtn;
  pf::Ref<pf::GameObject> Help;
  pf::Ref<pf::Text> IAPHelpText;
  std::vector<TreasureBoxClass> _TreasureBoxClasses;
  pf::Ref<pf::Text> CashShop_SisterNameText, CashShop_GoldText, CashShop_PointText, CashShop_RubyText;
  pf::Ref<pf::GameObject> _RecommendPopup;
  pf::Ref<pf::Text> HelpText;
  pf::Ref<pf::GameObject> Result_BG, Complete_BG;
  pf::Ref<pf::Text> CompleteText;
  pf::Ref<pf::GameObject> Complete;
  // The outing panel; while it shows, the shop was entered from it.
  pf::Ref<pf::GameObject> Out;
  std::array<pf::SpriteRef, 2> BtnImg;
  std::array<std::string, 3> Name_Bar;
  // A section of the ruby tab: its header and its cells.
  struct RubyShopClass {
    pf::Ref<pf::Text> NameBarText;
    std::vector<pf::Ref<Cashshop_RubyCell>> RubyClasses;
  };
  // The ruby packs, and the free offers: 0 the offer wall, 1 the video, 2 the invitations.
  RubyShopClass _RubyShopClasses, _FreeRubyClass;
  std::vector<pf::Ref<Cashshop_PackageCell>> PackageClass;
  std::array<pf::Ref<pf::Text>, 2> cashShopItemNameBar;
  std::vector<pf::Ref<Cashshop_ItemCell>> _CashShopItemClasses;
  pf::Ref<Chest> chest;
  pf::RoutineHandle checkNextAdsFreeRubyCoroutine;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Tab(int Menu) override;
  void Back();
  void ToTalRefresh() override;
  void Buy_Complete() override;
  void Set_Help();
  bool IsShown() const override;
  void HideResult_BG() override;

  // ---- tab 0 and 1 ----
  void RubyTab_Ruby_Setting();
  void RubyTab_FreeRuby_Setting();
  void PackageTab_Package_Setting() override;
  void BuyMonthlyPackageCheck() override;
  void BuyDailyPackageCheck() override;
  void RefreshFreeAdsRubyTime() override;
  pf::Routine checkNextPossibleTime();
  // A pack (a store purchase at once) or a package (through the package popup).
  void BuyProduct(const std::string& packageName, const IAPManager::iapInfoList& product);
  // A ruby-priced item by its key.
  void BuyCash(const std::string& key);
  // The bonus of a pack for a player who has bought before, rounded half to even.
  static int PackBonus(int ruby, int bonusPercent);

  // ---- tab 2 ----
  void ItemTab_Setting();
  void RefreshFreeBox() override;
  void ExistsAllCostumeCheck() override;
  void BuyPopup(const std::shared_ptr<RelicClass>& relic);
  pf::Routine CardCoroutine(int box, std::vector<pf::SpriteRef> pictures, int index);

  // The catalogue items whose icons a chest's cards cycle through (package 4 the costumes, 5 the
  // furniture); none for other chests.
  static std::vector<std::shared_ptr<ServerBaseItemClass>> CardItems(int packageId);
  // The costumes the costume chest can give: not 33, 34 or 300, below 400.
  static bool ListedCostume(const ServerBaseItemClass& item);

 private:
  void SetPrice(TreasureBoxClass& box);
  void ItemTab_ItemSetting();
  void SetVideoCellReady();
  std::array<std::string, 4> shownHeader_;
};
