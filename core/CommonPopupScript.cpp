/*
 * Builds the dialog's tree in two looks, fills it and answers its buttons. Both looks come from
 * BuildDialog and differ only in the DialogLook they pass. SetPopup and SettigPopup run the same
 * three steps, Open, then the texts, then the buttons, and differ in the object they punch. Open
 * has to come before SetButton, which reads the alignAutoCenter flag that Open stores. A click
 * reaches the action through okCallback or cancelCallback, where SetButton has put it together
 * with the button sound.
 */
#include "core/CommonPopupScript.h"

#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "platform/Tween.h"
#include "platform/UiBuild.h"

namespace {

// Build and BuildPMCallback fill this by position. The colours share one type, so a changed field
// order would still compile and paint the wrong parts.
struct DialogLook {
  std::string rootName;
  pf::Vec2 panelSize;
  pf::Color panel;
  pf::Color title;
  pf::Color message;
  pf::Color ok;
  pf::Color cancel;
};

// Laid out for the 1080 x 1920 portrait canvas.
pf::GameObject& BuildDialog(pf::GameObject& parent, const DialogLook& look) {
  pf::GameObject& root = ui::Node(parent, look.rootName, ui::Fill());
  ui::AddImage(root, pf::Color{0, 0, 0, 0.6f});  // dims the scene behind and takes its touches
  auto& dialog = root.AddComponent<CommonPopupScript>();

  const pf::Vec2 size = look.panelSize;
  // Positions count from the panel's centre, so half the height is its top edge. For the 520 high
  // panel top is 260, which puts the title at 260 - 75 = 185 and the buttons at -260 + 90 = -170.
  const float top = size.y / 2;
  pf::GameObject& panel = ui::Node(root, "Panel", ui::At({0, 0}, size));
  ui::AddImage(panel, look.panel);
  dialog.popupObject = &panel;
  dialog.title = &ui::Label(panel, "Title", ui::At({0, top - 75}, {size.x - 100, 80}), {48, look.title, true});
  dialog.message = &ui::Label(panel, "Message", ui::At({0, 15}, {size.x - 100, 250}), {38, look.message});

  dialog.BuildButtons(panel, -top + 90, look.ok, look.cancel);
  return root;
}

void SetLabel(const pf::Ref<pf::Text>& label, const CommonPopupScript::OptionalText& text) {
  if (label) label->SetText(text.value_or(std::string()));
}

// Without a SoundManager the click is silent and the action still runs.
void PlayButtonSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

}  // namespace

void CommonPopupScript::BuildButtons(pf::GameObject& panel, float y, pf::Color ok, pf::Color cancel) {
  const ui::TextStyle label{42, {1, 1, 1, 1}, true};
  // Centres at 190 and -190 with a width of 320 leave 2 * 190 - 320 = 60 between the two buttons.
  ui::ButtonNode okButton = ui::Button(panel, "OK", ui::At({190, y}, {320, 110}), ok, label);
  ui::ButtonNode cancelButton = ui::Button(panel, "Cancel", ui::At({-190, y}, {320, 110}), cancel, label);
  okButtonText = &okButton.label;
  CancelButtonText = &cancelButton.label;
  okGameObject = &okButton.gameObject();
  closeGameObject = &cancelButton.gameObject();
  // The clicks are bound to the methods, not to the callbacks, so SetButton can replace the
  // actions later without wiring the buttons again.
  ui::OnClick(okButton.button, this, &CommonPopupScript::OnOKButton);
  ui::OnClick(cancelButton.button, this, &CommonPopupScript::OnCloseButton);
}

pf::GameObject& CommonPopupScript::Build(pf::GameObject& parent) {
  return BuildDialog(parent, {"AndroidCommonPopup",
                              {860, 520},
                              {0.98f, 0.96f, 0.92f, 1},
                              {0.35f, 0.2f, 0.1f, 1},
                              {0.2f, 0.2f, 0.2f, 1},
                              {0.95f, 0.55f, 0.3f, 1},
                              {0.6f, 0.6f, 0.6f, 1}});
}

pf::GameObject& CommonPopupScript::BuildPMCallback(pf::GameObject& parent) {
  return BuildDialog(parent, {"PMCallbackPopUp",
                              {900, 560},
                              {0.16f, 0.14f, 0.22f, 1},
                              {1, 0.85f, 0.4f, 1},
                              {0.92f, 0.92f, 0.95f, 1},
                              {0.3f, 0.55f, 0.9f, 1},
                              {0.45f, 0.45f, 0.5f, 1}});
}

// Besides the sound and the punch, this stores the two flags for later steps: SetButton reads
// alignAutoCenter, and the click handlers read autoDestoryObject.
void CommonPopupScript::Open(pf::GameObject* punched, bool autoDestoryObeject, bool alignAutoCenter) {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupAudioSource();
  // Springs out to 1.05 of its own scale and settles back.
  if (punched) pf::tween::PunchScale(punched->transform(), {0.05f, 0.05f, 0.05f}, 0.5);
  this->alignAutoCenter = alignAutoCenter;
  autoDestoryObject = autoDestoryObeject;
}

void CommonPopupScript::SetPopup(OptionalText title, OptionalText message, OptionalText okText,
                                 std::function<void()> okCallback, OptionalText cancel,
                                 std::function<void()> cancelCallback, bool autoDestoryObeject, bool alignAutoCenter) {
  Open(popupObject.Get(), autoDestoryObeject, alignAutoCenter);
  SetText(std::move(title), std::move(message));
  SetButton(std::move(okText), std::move(okCallback), std::move(cancel), std::move(cancelCallback));
}

void CommonPopupScript::SettigPopup(OptionalText title, OptionalText message, OptionalText okText,
                                    std::function<void()> okCallback, OptionalText cancel,
                                    std::function<void()> cancelCallback, bool autoDestoryObeject,
                                    bool alignAutoCenter) {
  // The root carries the dimming image as well, so here the whole dialog springs and not just its
  // panel.
  Open(&gameObject(), autoDestoryObeject, alignAutoCenter);
  SetText(std::move(title), std::move(message));
  SettingButton(std::move(okText), std::move(okCallback), std::move(cancel), std::move(cancelCallback));
}

void CommonPopupScript::SetText(OptionalText title, OptionalText message) {
  SetLabel(this->title, title);
  SetLabel(this->message, message);
}

void CommonPopupScript::SetButton(OptionalText okText, std::function<void()> okCallback, OptionalText cancel,
                                  std::function<void()> cancelCallback) {
  SetLabel(okButtonText, okText);
  SetLabel(CancelButtonText, cancel);
  // Wrapped even when no action is given, so that OK still makes its sound before the dialog goes.
  this->okCallback = [given = std::move(okCallback)] {
    PlayButtonSound();
    if (given) given();
  };
  const bool hasCancel = static_cast<bool>(cancelCallback);
  // An empty action leaves the field empty, and OnCloseButton then plays no sound and goes
  // straight to the destroy step. A real one is copied here and replaced by its wrapped form
  // below, which is why the parameter is not moved yet.
  this->cancelCallback = cancelCallback;
  if (hasCancel) {
    // Needed when a dialog is filled again after a fill without a cancel action had hidden the
    // button.
    if (closeGameObject) closeGameObject->SetActive(true);
  } else {
    if (closeGameObject) closeGameObject->SetActive(false);
    // Alone on its line, the title is centred.
    if (title) {
      // A reference into the transform, so the assignment moves the title; its height is kept.
      pf::Vec3& p = title->transform().localPosition;
      p = {0, p.y, 0};
    }
  }
  // OK is built to the right of the centre to leave room for cancel. With cancel hidden it moves
  // to the middle, but only when the caller asked for that.
  if (this->alignAutoCenter && !hasCancel && okGameObject)
    ExtensionMethods::SetLocalPositionX(okGameObject->transform(), 0);
  if (hasCancel) {
    this->cancelCallback = [given = std::move(cancelCallback)] {
      PlayButtonSound();
      // No test for an empty function is needed, since this wrapper is made only when hasCancel is
      // true.
      given();
    };
  }
}

void CommonPopupScript::SettingButton(OptionalText okText, std::function<void()> okCallback, OptionalText cancel,
                                      std::function<void()> cancelCallback) {
  SetButton(std::move(okText), std::move(okCallback), std::move(cancel), std::move(cancelCallback));
}

void CommonPopupScript::OnOKButton() {
  // A copy: the action may fill this dialog anew and replace the field while it runs.
  if (auto action = okCallback) action();
  // The flag is read after the action. If the action refills this dialog through SetPopup, the
  // autoDestoryObeject given there decides whether it stays.
  if (autoDestoryObject) gameObject().Destroy();
}

// Follows the same order as OnOKButton: a copy of the action runs first, then the flag is read.
void CommonPopupScript::OnCloseButton() {
  if (auto action = cancelCallback) action();
  if (autoDestoryObject) gameObject().Destroy();
}
