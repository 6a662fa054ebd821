#pragma once
// A stand-in of the inventory screen: what the item requests call on it (the eaten item's
// effect, the Item tab's list and redraw), a plain list of what the player owns and its close
// button. Its cells and popups are not built yet; the lists it would draw are kept as data.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/SharedRecords.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "server/ItemListeners.h"

class ServerManager;

class Inventory_ : public pf::Component, public InventoryListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Inventory";
  static pf::GameObject& Build(pf::GameObject& parent);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Adds MAX_VALUE of each statistic the item gives (not the adventure "_B" effects, not a bound
  // of 0 and 0) within 0 and DataManager::MaxAbilityCount, starts the equipment save, hides the
  // item popup's backdrop and marks the popup closed.
  void USE_FOOD(const std::shared_ptr<ServerBasicItem>& targetObjectItemData,
                const std::shared_ptr<ServerBaseItemClass>& targetItem) override;
  void ServerDataReSetting() override;
  void TabConvert(std::string_view tabName) override;

  // The Item tab's records ("FOOD" and "BUFFITEM"), in inventory order.
  std::vector<std::shared_ptr<ServerBaseItemClass>> itemTabItems;
  std::string currentTab;
  // The ids of the cells of the current tab: items with a count of 0 get none.
  std::vector<int> shownCells;
  pf::Ref<pf::GameObject> itemPopupBackdrop;
  bool isItemPopupOpen = false;
  // The close button: what the back key does too.
  void Close();
  static constexpr int kListedItems = 14;
  std::vector<pf::Ref<pf::Text>> ownedLines;

 private:
  pf::Ref<ServerManager> server_;
};
