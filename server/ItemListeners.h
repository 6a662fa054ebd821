#pragma once
// What the item, mail, tutorial and ending requests call back on the screens of the feature
// folders, which server/ may not include. A screen implements the interface and puts itself
// into its slot of ServerManager::itemScreens while it exists (ListenerSlot of
// ScreenListeners.h); an empty slot is a screen that is not there. The received-mail popup is
// made by the request itself and found on the popup's root.
#include <memory>
#include <string_view>
#include <vector>

#include "core/records/PlayerRecords.h"
#include "core/records/SharedRecords.h"
#include "server/ScreenListeners.h"

// The inventory screen.
class InventoryListener {
 public:
  virtual ~InventoryListener() = default;
  // The eaten item's effect on the sister's statistics, then the equipment save; closes the
  // item popup.
  virtual void USE_FOOD(const std::shared_ptr<ServerBasicItem>& targetObjectItemData,
                        const std::shared_ptr<ServerBaseItemClass>& targetItem) = 0;
  // Rebuilds the Item tab's list from the inventory's "FOOD" and "BUFFITEM" records.
  virtual void ServerDataReSetting() = 0;
  // Selects the tab and redraws its cells from the inventory.
  virtual void TabConvert(std::string_view tabName) = 0;
};

// The relic screen's result of a reinforcement.
class RelicsUpgradeListener {
 public:
  virtual ~RelicsUpgradeListener() = default;
  virtual void upgradeCompleteEvent(int itemId, const std::shared_ptr<ServerSpecialItem>& special) = 0;
};

// The mailbox fills itself from DataManager::MailClasses.
class MailListListener {
 public:
  virtual ~MailListListener() = default;
  virtual void GetMailList() = 0;
};

// The component on the root of "Prefabs/MailReceivedSuccessPopup": what a collected mail held.
class MailReceivedListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/MailReceivedSuccessPopup";
  virtual ~MailReceivedListener() = default;
  virtual void SetItem(int gold, int point, int ruby,
                       const std::vector<PlayerRecordTypes::MailItemClass>& mailItemClasses) = 0;
};

// The status panel's redraw of the sister's current values.
class PlayerStatusListener {
 public:
  virtual ~PlayerStatusListener() = default;
  virtual void GetNowWorkingStatus() = 0;
};

// The home controller's ending: the regular one when no special ending is named.
class EndingListener {
 public:
  virtual ~EndingListener() = default;
  virtual void ShowEnding() = 0;
};

// The home scene's entry of the tutorial (its tutorial object).
class TutorialListener {
 public:
  virtual ~TutorialListener() = default;
  virtual void ShowTutorialObject() = 0;
};

struct ItemScreenListeners {
  ListenerSlot<InventoryListener> inventory;
  ListenerSlot<RelicsUpgradeListener> relicsUpgrade;
  ListenerSlot<MailListListener> mailList;
  ListenerSlot<PlayerStatusListener> playerStatus;
  ListenerSlot<EndingListener> ending;
  ListenerSlot<TutorialListener> tutorial;
};
