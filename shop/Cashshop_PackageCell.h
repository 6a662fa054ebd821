#pragma once
// One package of the package tab: its name, picture, label, purchase limit, price and contents
// (gold, points, rubies, then items; a long list is told by its description only).
#include <memory>
#include <vector>

#include "core/records/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

class Cashshop_PackageCell : public pf::Component {
 public:
  static pf::GameObject& Build(pf::GameObject& parent);
  static constexpr int kSlots = 8;
  // From this many items on, a package is described by its text only.
  static constexpr std::size_t kTextOnlyItems = 8;

  struct ItemClass {
    pf::Ref<pf::Image> ItemIcon;
    pf::Ref<pf::Button> ItemIconBtn;
    pf::Ref<pf::Text> ItemCount, MathItemContext;
  };

  std::shared_ptr<TableRecordTypes::IAPConfigData> IapConfigData;
  pf::Ref<pf::GameObject> RubySlotObject;
  pf::Ref<pf::Image> ReferencePanel, PackageImageLabel;
  pf::Ref<pf::Text> PackageLabelText;
  pf::Ref<pf::Image> PackageIcon;
  pf::Ref<pf::Text> ReferenceText, PackageNameText;
  pf::Ref<pf::Button> BuyButton;
  pf::Ref<pf::Text> PriceText, PackageContext;
  std::vector<ItemClass> _ItemClasses;

  // Fills the content slots from the configuration.
  void ItemSetting(const TableRecordTypes::IAPConfigData& config);
};
