#pragma once
// A button that shows one catalogue item's icon and opens the item dialog for it. Which screens
// carry one, and for which item, is the screen's own data (ItemId).
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Ui.h"

class ItemNotiPopup : public pf::Component {
 public:
  // A button of that item under `parent`; its item is looked up when it wakes.
  static ItemNotiPopup& Build(pf::GameObject& parent, std::string_view name, int itemId);

  pf::Ref<pf::Button> itemBtn;
  pf::Ref<pf::Image> ItemIcon;
  int ItemId = 0;

  void Awake() override;
};
