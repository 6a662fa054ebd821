#pragma once
// One list cell of the street shops and the peddler: the item's icon (a tap shows the item),
// name, description, count and price, and its action button "ActionBtn" (buy or sell).
#include <memory>
#include <string>
#include <string_view>

#include "core/records/SharedRecords.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

class Cell_P : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/Cell_P";
  static pf::GameObject& Build(pf::GameObject& parent);

  int itemId = 0;
  pf::Ref<pf::GameObject> slotObject;
  pf::Ref<pf::Image> slotIcon;
  pf::Ref<pf::Button> slotIconBtn;
  std::string Type;
  pf::Ref<pf::Text> slotTitle, slotContext, slotCountext, slotGold;
  pf::Ref<pf::Button> slotBuyBtn;
  std::shared_ptr<ServerBasicItem> slotItemData;
  // The peddler's cell: what is left of the goods offered.
  int remaining = 0;

  // Fills the item's name, icon and description; the count and price are the caller's.
  void Fill(const ServerBaseItemClass& item);
  void SetCount(int count);
};
