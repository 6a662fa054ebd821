/*
 * Shows a title, an icon and a message with an OK button and, when a cancel action is given, a
 * close button. SetPopup fills it through SetText and SetButton; a tap on either button ends in
 * Finish, which runs the stored action and then may hide the popup.
 */
#include "items/RelicsPopup.h"

#include "core/ScreenKit.h"
#include "core/SoundManager.h"

using namespace window_look;

pf::GameObject& RelicsPopup::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "Relics_pop", ui::Fill());
  ui::AddImage(root, kDim);
  auto& popup = root.AddComponent<RelicsPopup>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {820, 640}), kPanel).gameObject();
  popup.title_txt = &ui::Label(panel, "Title", ui::At({-40, 245}, {620, 80}), {44, kInk, true});
  popup.Icon = &ui::Image(panel, "Icon", ui::At({0, 90}, {180, 180}), ui::ImageLook{kLight, nullptr, false});
  popup.message = &ui::Label(panel, "Message", ui::At({0, -80}, {740, 140}), {36, kInk});
  ui::ButtonNode ok = ui::Button(panel, "OK", ui::At({170, -240}, {320, 110}), kButton, {42, kLight, true});
  popup.okGameObject = &ok.gameObject();
  popup.okButtonText = &ok.label;
  ui::OnClick(ok.button, &popup, &RelicsPopup::OnOKButton);
  ui::ButtonNode close = ui::Button(panel, "Close", ui::At({350, 255}, {90, 90}), kBar, {40, kLight, true}, "X");
  popup.closeGameObject = &close.gameObject();
  ui::OnClick(close.button, &popup, &RelicsPopup::OnCloseButton);
  return root;
}

void RelicsPopup::SetPopup(std::string title, pf::SpriteRef image, std::string text, std::string okText,
                           Action onOk, std::string cancel, Action onCancel, bool autoDestroy, bool centre) {
  // The flags come first because SetButton reads alignAutoCenter when it places the OK button.
  autoDestoryObject = autoDestroy;
  alignAutoCenter = centre;
  SetText(std::move(title), std::move(image), std::move(text));
  SetButton(std::move(okText), std::move(onOk), std::move(cancel), std::move(onCancel));
}

void RelicsPopup::SetText(std::string title, pf::SpriteRef icon, std::string text) {
  if (title_txt) title_txt->SetText(std::move(title));
  if (Icon) Icon->sprite = std::move(icon);
  if (message) message->SetText(std::move(text));
}

void RelicsPopup::SetButton(std::string okText, Action onOk, std::string /*cancel*/, Action onCancel) {
  if (okButtonText) okButtonText->SetText(std::move(okText));
  okCallback = std::move(onOk);
  cancelCallback = std::move(onCancel);
  const bool withClose = static_cast<bool>(cancelCallback);
  if (closeGameObject) closeGameObject->SetActive(withClose);
  if (title_txt) {
    pf::Transform& t = title_txt->transform();
    // The built x is remembered once, before the first move, as later calls find a position
    // already changed here. The title stands at -40 beside the close button and at 0 without it.
    if (!titleX_) titleX_ = t.localPosition.x;
    t.localPosition = {withClose ? *titleX_ : 0, t.localPosition.y, withClose ? t.localPosition.z : 0};
  }
  if (okGameObject) {
    pf::Transform& t = okGameObject->transform();
    if (!okX_) okX_ = t.localPosition.x;
    // OK moves from its built 170 to 0 only when centring is asked for and there is no close
    // button.
    t.localPosition = {alignAutoCenter && !withClose ? 0 : *okX_, t.localPosition.y, t.localPosition.z};
  }
}

void RelicsPopup::OnOKButton() { Finish(okCallback); }

void RelicsPopup::OnCloseButton() { Finish(cancelCallback); }

void RelicsPopup::Finish(const Action& action) {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
  // The action may fill the popup anew: run a copy.
  if (Action run = action) run();
  // The flag is read after the action, so a refill inside the action decides with its own value
  // whether the popup stays. The object is only deactivated and can be filled again.
  if (autoDestoryObject) gameObject().SetActive(false);
}
