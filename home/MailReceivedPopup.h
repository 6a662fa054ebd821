#pragma once
// The window that shows what a collected mail held, made by the collect request itself.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "server/ItemListeners.h"

// One box of the window.
class Cell_CommonItemBox : public pf::Component {
 public:
  pf::Ref<pf::Image> itemImage;
  pf::Ref<pf::Text> itemText;
};

class MailReceivedPopup : public pf::Component, public MailReceivedListener {
 public:
  using MailReceivedListener::kPath;
  static constexpr int kBoxCount = 6;

  pf::Ref<pf::GameObject> popupObject;
  std::vector<pf::Ref<Cell_CommonItemBox>> MailItemClasses;
  pf::Ref<pf::Text> titleText;
  pf::Ref<pf::Button> okBtn;
  pf::Ref<pf::Text> okBtnText;

  static pf::GameObject& Build(pf::GameObject& parent);
  void Start() override;
  void SetItem(int gold, int point, int ruby,
               const std::vector<PlayerRecordTypes::MailItemClass>& mailItemClasses) override;
};
