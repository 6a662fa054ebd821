#pragma once
// A toast: a title and a line that stay 2 s of real time, fade out and remove themselves.
// Toasts are not closed by the back key.
#include <optional>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class AutoHidePopUp : public pf::Component {
 public:
  pf::Ref<pf::Text> titleText;
  pf::Ref<pf::Text> context;

  static constexpr double kShowSeconds = 2;

  static constexpr std::string_view kPath = "Prefabs/AndroidAutoHidePopup";
  static pf::GameObject& Build(pf::GameObject& parent);

  // A toast of that resource as the canvas's last child, at its centre; none (logged) when
  // there is no canvas or no such resource.
  static pf::GameObject* ShowPopup(std::string_view popupName);
  void SetPopup(std::optional<std::string> title, std::optional<std::string> context, float hideTime);

  // Fades the toast's root (background and everything on it) out, then destroys it.
  static void FadeOutAndDestroy(pf::GameObject& root, float hideTime);

 private:
  pf::Routine HideLater(float hideTime);
};
