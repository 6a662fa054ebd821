#pragma once
// A stand-in of the town's street shop: what the purchase and sale requests call on it. Its
// panels and cells are not built yet; the results it would show are kept as data.
#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "server/ScreenListeners.h"

class ServerManager;

class Out_ : public pf::Component, public StreetShopListener {
 public:
  void Awake() override;
  void OnDestroy() override;

  void Buy_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& type) override;
  // The last sold cell is removed; an empty sale list then says so (167 / 65308).
  void Sale_Complete(pf::Ref<pf::GameObject> cell, int count, const std::string& type) override;
  void HideBuy_Sale_BG() override;

  // Level 0 leaves the town; 1 to 3 go back one panel; 4 returns to the street.
  void Backnum(int level);

  int index = 0;  // the depth of the town menu, 0 = the street
  pf::Ref<pf::GameObject> Buy_Sale_BG;
  int saleListCount = 0;
  // The last result as it would be shown.
  std::string lastResult;

 private:
  pf::Ref<ServerManager> server_;
};
