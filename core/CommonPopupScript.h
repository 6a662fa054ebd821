#pragma once
// The common dialog: a title, a message, an OK button and an optional cancel button, each with
// an action; it opens with a short punch of its panel and the popup sound.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Ui.h"

class CommonPopupScript : public pf::Component {
 public:
  using OptionalText = std::optional<std::string>;  // a text by id may be missing: shown empty

  static constexpr std::string_view kPath = "Prefabs/AndroidCommonPopup";
  // The battle's and the laboratory's look of the same dialog.
  static constexpr std::string_view kPMCallbackPath = "Prefabs/PMCallbackPopUp";
  // The dialog's tree in each look, over the whole canvas, with its fields and buttons wired.
  static pf::GameObject& Build(pf::GameObject& parent);
  static pf::GameObject& BuildPMCallback(pf::GameObject& parent);
  // The OK (right) and cancel (left) buttons at height y of a dialog's panel, wired to it: the
  // common dialog's and those of the dialogs built on it.
  void BuildButtons(pf::GameObject& panel, float y, pf::Color ok, pf::Color cancel);

  // Set by the resource.
  pf::Ref<pf::GameObject> popupObject;
  pf::Ref<pf::Text> title;
  pf::Ref<pf::Text> message;
  pf::Ref<pf::Text> okButtonText;
  pf::Ref<pf::Text> CancelButtonText;
  pf::Ref<pf::GameObject> okGameObject;
  pf::Ref<pf::GameObject> closeGameObject;
  // Set by the code.
  std::function<void()> okCallback;
  std::function<void()> cancelCallback;
  bool autoDestoryObject = true;
  bool alignAutoCenter = false;

  // Fills the dialog and plays its opening. Without a cancel action the cancel button is hidden.
  void SetPopup(OptionalText title, OptionalText message, OptionalText okText, std::function<void()> okCallback,
                OptionalText cancel, std::function<void()> cancelCallback, bool autoDestoryObeject,
                bool alignAutoCenter);
  // The same, with the punch on the dialog's root (the quit dialog).
  void SettigPopup(OptionalText title, OptionalText message, OptionalText okText, std::function<void()> okCallback,
                   OptionalText cancel, std::function<void()> cancelCallback, bool autoDestoryObeject,
                   bool alignAutoCenter);
  void SetText(OptionalText title, OptionalText message);
  void SetButton(OptionalText okText, std::function<void()> okCallback, OptionalText cancel,
                 std::function<void()> cancelCallback);
  void SettingButton(OptionalText okText, std::function<void()> okCallback, OptionalText cancel,
                     std::function<void()> cancelCallback);

  // Button clicks: the button sound, the caller's action, then (with autoDestoryObject) the
  // dialog goes; a window the action opens appears while this one still exists.
  void OnOKButton();
  void OnCloseButton();

 private:
  void Open(pf::GameObject* punched, bool autoDestoryObeject, bool alignAutoCenter);
};
