#pragma once
// One item cell of the inventory: the item's icon, name, count line and the equipped marker.
#include <memory>
#include <string_view>

#include "core/records/SharedRecords.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

class PMInventorySlot : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/PMInventorySlot";
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::GameObject> slotObject;
  pf::Ref<pf::GameObject> Equip;
  pf::Ref<pf::Image> slotIcon;
  pf::Ref<pf::Text> slotTitle, slotContext;
  pf::Ref<pf::Button> button;
  std::shared_ptr<ServerBasicItem> slotItemData;
};
