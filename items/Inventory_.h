#pragma once
// The inventory screen, made anew at each opening from the game state: what the sister owns in
// four tabs (clothes, equipment, food and buff items, the rest), each item a cell whose dialog
// puts it on, takes it off or eats it. An empty tab recommends where to get such items; above
// the list a banner of the server's banner table may show.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/records/SharedRecords.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "server/ItemListeners.h"

class ServerManager;
class PMInventorySlot;
class InventoryPopup;

class Inventory_ : public Singleton<Inventory_>, public InventoryListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Inventory";
  static pf::GameObject& Build(pf::GameObject& parent);

  // The empty-tab panel and its two recommendations.
  struct ItemRecommendedClass {
    pf::Ref<pf::GameObject> NonHaveItemGameObject;
    pf::Ref<pf::Text> RecommendedTitleText;
    pf::Ref<pf::Button> NonHaveItemBtn1;
    pf::Ref<pf::Text> TitleText1, SubTitleText1;
    pf::Ref<pf::Button> NonHaveItemBtn2;
    pf::Ref<pf::Text> TitleText2, SubTitleText2;
  };
  struct InventoryTab {
    std::string tabNameKorean;  // "Dress", "Equipment", "Item" or "Etc"
    std::string tabLocalizingText;
    pf::Ref<pf::Text> tabTitleText;
    pf::Ref<pf::Image> tabBtnImage;
    pf::Ref<pf::Button> tabBtn;
    ItemRecommendedClass NonHaveItemGameObject;
    std::vector<std::shared_ptr<ServerBasicItem>> tabItemList;
    std::vector<pf::Ref<PMInventorySlot>> tabGameObjectList;
  };

  // The tab an item type belongs to; empty for types this screen does not show.
  static std::string_view TabOf(std::string_view itemType);
  // The price of the food tab's speed-up, in rubies.
  static constexpr int kSpeedUpRubies = 1000;
  // Opens a banner's address: only the web's own schemes, anything else is logged.
  static bool OpenBannerUrl(std::string_view url);

  pf::Ref<pf::GameObject> Inventory_View;
  pf::Ref<pf::Text> NameBarText;
  pf::Ref<pf::Button> BackBtn;
  pf::Ref<pf::Image> adBannerImage;
  pf::Ref<pf::Button> adBannerButton;
  pf::Ref<pf::GameObject> BG;
  bool popShow = false;
  std::vector<InventoryTab> InventoryTabs;
  std::string shownTab;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ServerDataSetting();
  void ServerDataReSetting() override;
  void TabConvert(std::string_view convertTabName) override;
  void SetBannerAd();
  void ShowItemPopup(std::string_view tabName, PMInventorySlot& targetObject);
  void USE_FOOD(const std::shared_ptr<ServerBasicItem>& targetObjectItemData,
                const std::shared_ptr<ServerBaseItemClass>& targetItem) override;
  // The close button: the menu back, then the month's illness check.
  void Close();

  InventoryTab* Tab(std::string_view key);
  // The cells of the tab shown, in order.
  std::vector<PMInventorySlot*> ShownCells() const;

 private:
  void SetUpRecommendations(InventoryTab& tab);
  void OpenStreetShop(std::string shop);
  void BuyPackage(std::string packageName, std::string price);
  void SpeedUp();
  void CloseDialogState();
  void PutOn(PMInventorySlot& cell, const std::shared_ptr<ServerBaseItemClass>& entry);
  void TakeOff(PMInventorySlot& cell, const std::shared_ptr<ServerBaseItemClass>& entry);
  void Eat(const std::shared_ptr<ServerBaseItemClass>& entry);
  void HideMarkerOf(std::string_view tabKey, int itemId);
  pf::Ref<ServerManager> server_;
  pf::Ref<InventoryPopup> dialog_;
};
