#pragma once
// The relic screen's small confirmation: a title, an icon, a message, an OK button with its
// caption and an optional close button. The screen makes one and reuses it; "destroy" after a
// button only hides it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class RelicsPopup : public pf::Component {
 public:
  using Action = std::function<void()>;
  static constexpr std::string_view kPath = "Prefabs/Relics_pop";
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::Text> title_txt;
  pf::Ref<pf::Image> Icon;
  pf::Ref<pf::Text> message;
  pf::Ref<pf::Text> okButtonText;
  pf::Ref<pf::GameObject> okGameObject;
  pf::Ref<pf::GameObject> closeGameObject;
  Action okCallback;
  Action cancelCallback;
  bool autoDestoryObject = true;
  bool alignAutoCenter = false;

  // `cancel` has no caption to go to: the close button is a mark.
  void SetPopup(std::string title, pf::SpriteRef image, std::string message, std::string okText, Action okCallback,
                std::string cancel, Action cancelCallback, bool autoDestoryObeject, bool alignAutoCenter);
  void SetText(std::string title, pf::SpriteRef icon, std::string message);
  void SetButton(std::string okText, Action okCallback, std::string cancel, Action cancelCallback);
  void OnOKButton();
  void OnCloseButton();

 private:
  void Finish(const Action& action);
  // Where the layout puts the title and OK beside a close button: a reused popup goes back there.
  std::optional<float> titleX_, okX_;
};
