#pragma once
// The item toast: an icon and a line that appear after a delay, rise, fade out and remove
// themselves; staggered delays make several rise one after another.
#include <optional>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class AutoHideItemPopUp : public pf::Component {
 public:
  pf::Ref<pf::Text> titleText;
  pf::Ref<pf::Text> context;
  pf::Ref<pf::Image> ItemImage;

  static constexpr float kOutOfViewX = -9999;
  static constexpr double kRiseSeconds = 1.2;

  static constexpr std::string_view kPath = "Prefabs/AndroidAutoHideItemPopup";
  static pf::GameObject& Build(pf::GameObject& parent);

  // Same placement as the plain toast's.
  static pf::GameObject* ShowPopup(std::string_view popupName);
  void SetPopup(std::optional<std::string> title, std::optional<std::string> context, float hideTime, int ItemId,
                float delay, float addYPos);

 private:
  pf::Routine ShowLater(float hideTime, float delay, float addYPos);
};
