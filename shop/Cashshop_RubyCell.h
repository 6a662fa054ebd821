#pragma once
// One cell of the ruby tab: a ruby pack for real money, or one of the free offers (the offer
// wall, the video, the invitations).
#include <memory>
#include <string_view>

#include "core/records/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

class Cashshop_RubyCell : public pf::Component {
 public:
  static pf::GameObject& Build(pf::GameObject& parent);

  std::shared_ptr<TableRecordTypes::IAPConfigData> IapConfigData;
  pf::Ref<pf::GameObject> RubySlotObject;
  pf::Ref<pf::Image> BonusPanel;
  pf::Ref<pf::Text> PackageNameText, ConfigText, TotalRewardText;
  pf::Ref<pf::Image> Icon;
  pf::Ref<pf::Button> BuyButton;
  pf::Ref<pf::Text> PriceText;
};

// One ruby-priced item of the chest tab.
class Cashshop_ItemCell : public pf::Component {
 public:
  static pf::GameObject& Build(pf::GameObject& parent);

  std::shared_ptr<TableRecordTypes::IAPConfigData> IapConfigData;  // not read by the page
  pf::Ref<pf::Text> ItemTitleText;
  pf::Ref<pf::Image> Icon;
  pf::Ref<pf::Button> BuyButton;
  pf::Ref<pf::Text> PriceText, ItemCountText;
};
