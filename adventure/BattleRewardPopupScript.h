#pragma once
// The dialog after a won fight: a row per dropped item (icon, name and count), the gold gained,
// OK and an optional cancel. The battle keeps one and fills it again after each victory.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

class BattleRewardPopupScript : public pf::Component {
 public:
  static constexpr int kRows = 6;
  struct RewardItemClass {
    pf::Ref<pf::GameObject> ItemObject;
    pf::Ref<pf::Image> iconImage;
    pf::Ref<pf::Text> iconText;
  };
  using Drop = DataManager::MonsterRewardItemClass;

  // Hidden, under the canvas, named "BattleRewardPopup".
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::Text> title, message, okButtonText, CancelButtonText, rewardGoldText;
  pf::Ref<pf::GameObject> okGameObject, closeGameObject;
  pf::Ref<pf::GameObject> punched;  // the panel that pops
  std::vector<RewardItemClass> RewardItemData;
  std::function<void()> okCallback;
  std::function<void()> cancelCallback;
  bool autoDestoryObject = true;
  bool alignAutoCenter = false;

  void SetPopup(std::string title, std::string message, std::string okText, const std::vector<Drop>& drops, int Gold,
                std::function<void()> okCallback, std::string cancel, std::function<void()> cancelCallback,
                bool autoDestoryObeject, bool alignAutoCenter);
  void SetText(std::string title, std::string message);
  void SetButton(std::string okText, std::function<void()> okCallback, std::string cancel,
                 std::function<void()> cancelCallback);
  void OnOKButton();
  void OnCloseButton();

 private:
  void Dismiss();
  std::function<void()> okAction_, cancelAction_;
};
