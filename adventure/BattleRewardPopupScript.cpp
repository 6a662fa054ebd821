/*
 * Builds the dialog's node tree once, hidden, and refills it in place for a victory. SetPopup
 * shows the root, fills the rows and the gold, then hands over to SetText and SetButton. The
 * buttons are bound to OnOKButton and OnCloseButton, which run whatever action SetButton stored
 * last, so a refill never has to bind the clicks again. Either press ends in Dismiss, which
 * destroys or hides the dialog as autoDestoryObject says.
 */
#include "adventure/BattleRewardPopupScript.h"

#include "adventure/ActionManager.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "platform/Log.h"
#include "platform/Tween.h"

pf::GameObject& BattleRewardPopupScript::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "BattleRewardPopup", ui::Fill());
  ui::AddImage(root, window_look::kDim);
  auto& popup = root.AddComponent<BattleRewardPopupScript>();
  pf::GameObject& panel = ui::Node(root, "Panel", ui::At({0, 0}, {860, 1100}));
  ui::AddImage(panel, window_look::kPanel);
  popup.punched = &panel;
  const ui::TextStyle ink{40, window_look::kInk, true};
  popup.title = &ui::Label(panel, "Title", ui::At({0, 470}, {760, 80}), ink);
  // Lies over the same area as the rows, so SetPopup gives it text only when there are no drops to
  // list.
  popup.message = &ui::Label(panel, "Message", ui::At({0, 120}, {760, 70}), {34, window_look::kInk});
  // The rows stay inside the panel: there are as many as fit, and no more are filled.
  pf::GameObject& rows = ui::Node(panel, "Rows", ui::At({0, 120}, {760, 600}));
  // Row centres step down by 100 from 250 to -250, and a height of 90 leaves a gap of 10 between
  // neighbours. A change of kRows has to fit the 600 of the container.
  for (int i = 0; i < kRows; ++i) {
    pf::GameObject& row = ui::Node(rows, "Row" + std::to_string(i), ui::At({0, 250 - 100.f * i}, {760, 90}));
    RewardItemClass r;
    r.ItemObject = &row;
    r.iconImage = &ui::Image(row, "Icon", ui::At({-320, 0}, {80, 80}), pf::Color{1, 1, 1, 1});
    r.iconText = &ui::Label(row, "Text", ui::At({60, 0}, {600, 80}), {34, window_look::kInk});
    row.SetActive(false);
    popup.RewardItemData.push_back(r);
  }
  popup.rewardGoldText = &ui::Label(panel, "Gold", ui::At({0, -290}, {760, 70}), {38, window_look::kInk, true});
  const ui::TextStyle light{34, window_look::kLight};
  ui::ButtonNode ok = ui::Button(panel, "OK", ui::At({190, -440}, {320, 110}), window_look::kButton, light);
  ui::ButtonNode cancel = ui::Button(panel, "Cancel", ui::At({-190, -440}, {320, 110}), window_look::kBar, light);
  popup.okGameObject = &ok.gameObject();
  popup.closeGameObject = &cancel.gameObject();
  popup.okButtonText = &ok.label;
  popup.CancelButtonText = &cancel.label;
  ui::OnClick(ok.button, &popup, &BattleRewardPopupScript::OnOKButton);
  ui::OnClick(cancel.button, &popup, &BattleRewardPopupScript::OnCloseButton);
  root.SetActive(false);
  return root;
}

// The body text is chosen here from the drops; the caller's second string has no part in it.
void BattleRewardPopupScript::SetPopup(std::string titleText, std::string, std::string okText,
                                       const std::vector<Drop>& drops, int Gold, std::function<void()> onOk,
                                       std::string cancel, std::function<void()> onCancel, bool autoDestoryObeject,
                                       bool alignCenter) {
  gameObject().SetActive(true);
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupAudioSource();
  // Our punch adds its strength to the scale it starts from: toward 1.05 is a strength of 0.05.
  if (punched) pf::tween::PunchScale(punched->transform(), {0.05f, 0.05f, 0.05f}, 0.5);
  // Both flags must be set before SetButton runs at the end, since it reads alignAutoCenter to
  // place OK. Dismiss reads the other one later, when a button is pressed.
  alignAutoCenter = alignCenter;
  autoDestoryObject = autoDestoryObeject;
  // The rows are reused, so all are hidden first; otherwise a win with two drops after one with
  // five would still show the last three old rows.
  for (RewardItemClass& row : RewardItemData)
    if (row.ItemObject) row.ItemObject->SetActive(false);
  if (rewardGoldText) rewardGoldText->SetText("+" + std::to_string(Gold));
  std::string line;
  if (!drops.empty()) {
    // Surplus drops are cut from the display and logged: with eight drops and six rows, the first
    // six appear.
    if (drops.size() > RewardItemData.size())
      pf::debuglog::Write(pf::LogLevel::Warning, "reward popup: " + std::to_string(drops.size()) + " drops for " +
                                                     std::to_string(RewardItemData.size()) + " rows; the rest not shown");
    DataManager* dm = DataManager::instance();
    ActionManager* field = ActionManager::instance();
    for (std::size_t i = 0; i < drops.size() && i < RewardItemData.size(); ++i) {
      RewardItemClass& row = RewardItemData[i];
      auto item = dm ? dm->serverBaseItemClasses.Find(drops[i].itemId) : nullptr;
      if (row.ItemObject) row.ItemObject->SetActive(true);
      if (row.iconImage && item && field && field->Icon_Atlas) row.iconImage->sprite = field->Icon_Atlas->GetSprite(item->IconID);
      // An item that can't be looked up is shown by its id, so id 41 with a count of 2 reads
      // "41X2".
      const std::string name = item ? Localized(item->name) : std::to_string(drops[i].itemId);
      if (row.iconText) row.iconText->SetText(name + "X" + std::to_string(drops[i].Count));
    }
  } else {
    // Only a win without drops gets a message. Otherwise the line stays empty, which clears the
    // text of the previous fill.
    line = Localized("65266");
  }
  SetText(std::move(titleText), std::move(line));
  SetButton(std::move(okText), std::move(onOk), std::move(cancel), std::move(onCancel));
}

void BattleRewardPopupScript::SetText(std::string titleText, std::string messageText) {
  if (title) title->SetText(std::move(titleText));
  if (message) message->SetText(std::move(messageText));
}

// Whether a cancel callback was given decides the layout: with one, the cancel button is shown;
// without one it is hidden and the title is centred. The stored actions play the click sound
// first, then look up the callback member at the moment of the press.
void BattleRewardPopupScript::SetButton(std::string okText, std::function<void()> onOk, std::string cancel,
                                        std::function<void()> onCancel) {
  if (okButtonText) okButtonText->SetText(std::move(okText));
  if (CancelButtonText) CancelButtonText->SetText(std::move(cancel));
  okCallback = std::move(onOk);
  cancelCallback = std::move(onCancel);
  okAction_ = [this] {
    if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
    if (okCallback) okCallback();
  };
  if (cancelCallback) {
    if (closeGameObject) closeGameObject->SetActive(true);
    cancelAction_ = [this] {
      if (SoundManager* sound = SoundManager::instance()) sound->SetPopupBtnAudioSource();
      if (cancelCallback) cancelCallback();
    };
  } else {
    if (closeGameObject) closeGameObject->SetActive(false);
    cancelAction_ = nullptr;
    if (title) {
      pf::Vec3 p = title->transform().localPosition;
      title->transform().localPosition = {0, p.y, 0};
    }
  }
  // With nothing beside it, OK moves from x 190 to the middle, but only when the caller asked for
  // centring.
  if (alignAutoCenter && !cancelAction_ && okGameObject) {
    pf::Vec3 p = okGameObject->transform().localPosition;
    okGameObject->transform().localPosition = {0, p.y, p.z};
  }
}

void BattleRewardPopupScript::Dismiss() {
  if (autoDestoryObject) gameObject().Destroy();
  else gameObject().SetActive(false);
}

void BattleRewardPopupScript::OnOKButton() {
  // Runs a copy, because the callback may call SetButton and so replace okAction_ while it is
  // still executing. Dismiss follows the callback, which therefore still finds the dialog shown.
  if (auto action = okAction_) action();
  Dismiss();
}

void BattleRewardPopupScript::OnCloseButton() {
  // cancelAction_ is null when no cancel callback was given; the press then only dismisses.
  if (auto action = cancelAction_) action();
  Dismiss();
}
