#pragma once
// A stand-in of the relic screen: what the requests call on it (a reinforcement's result, the
// redraw after purchases, taking a relic off its slot). Its panels are not built yet; what it
// would show is kept as data.
#include <memory>
#include <string>

#include "core/records/SharedRecords.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "server/ItemListeners.h"
#include "server/ScreenListeners.h"

class ServerManager;

class Relics_ : public pf::Component, public RelicsUpgradeListener, public RelicsListener {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Stores the special record in the item's inventory record, shows the result (the item's
  // "context" at level 1, else the text of the level row's summaryId), and mounts the item
  // again when its set is 1 or 2.
  void upgradeCompleteEvent(int itemId, const std::shared_ptr<ServerSpecialItem>& special) override;
  bool IsShown() const override { return gameObject().activeInHierarchy(); }
  void R_Setting() override;
  void UnMountEquipItem(const std::shared_ptr<ServerBaseItemClass>& nowdata) override;

  bool No_First = false;
  // The reinforcement result panel as it would be drawn.
  int resultItemId = 0;
  std::string resultText;
  int redraws = 0;

 private:
  pf::Ref<ServerManager> server_;
};
