#pragma once
// One row of the buff status panel: a buff, a package or a bonus, its status, and for five rows
// a button that buys it.
#include "platform/GameObject.h"
#include "platform/Ui.h"

class Cell_PlayerBuff : public pf::Component {
 public:
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::Text> TitleText, Context;
  pf::Ref<pf::Image> IconImage;
  pf::Ref<pf::Text> ItemLimitTimeText;
  pf::Ref<pf::Button> ItemBuyBtn;
  pf::Ref<pf::Text> ItemBuyText;
};
