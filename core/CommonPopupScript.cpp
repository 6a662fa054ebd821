#include "core/CommonPopupScript.h"

#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "platform/Tween.h"

namespace {

void SetLabel(const pf::Ref<pf::Text>& label, const CommonPopupScript::OptionalText& text) {
  if (label) label->SetText(text.value_or(std::string()));
}

void PlayButtonSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
}

}  // namespace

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
  this->okCallback = [given = std::move(okCallback)] {
    PlayButtonSound();
    if (given) given();
  };
  const bool hasCancel = static_cast<bool>(cancelCallback);
  this->cancelCallback = cancelCallback;
  if (hasCancel) {
    if (closeGameObject) closeGameObject->SetActive(true);
  } else {
    if (closeGameObject) closeGameObject->SetActive(false);
    // Alone on its line, the title is centred.
    if (title) {
      pf::Vec3& p = title->transform().localPosition;
      p = {0, p.y, 0};
    }
  }
  if (this->alignAutoCenter && !hasCancel && okGameObject)
    ExtensionMethods::SetLocalPositionX(okGameObject->transform(), 0);
  if (hasCancel) {
    this->cancelCallback = [given = std::move(cancelCallback)] {
      PlayButtonSound();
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
  if (autoDestoryObject) gameObject().Destroy();
}

void CommonPopupScript::OnCloseButton() {
  if (auto action = cancelCallback) action();
  if (autoDestoryObject) gameObject().Destroy();
}
