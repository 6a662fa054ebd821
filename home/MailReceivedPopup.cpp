/*
 * Builds and fills the window that lists what a collected mail held. Build lays out the panel, the
 * boxes and the OK button and stores them on the component; Start sets the texts, the sound and
 * the closing button. SetItem turns currencies and items into pictures and texts through
 * RewardSlots and shows only the boxes that received one.
 */
#include "home/MailReceivedPopup.h"

#include <array>

#include "core/CompositeFormat.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "home/RewardSlots.h"
#include "platform/Tween.h"

namespace {

using namespace window_look;


}  // namespace

pf::GameObject& MailReceivedPopup::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "MailReceivedSuccessPopup", ui::Fill());
  ui::AddImage(root, kDim);
  auto& popup = root.AddComponent<MailReceivedPopup>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {900, 760}), kPanel).gameObject();
  popup.popupObject = &panel;
  popup.titleText = &ui::Label(panel, "Title", ui::At({0, 300}, {800, 90}), {46, kInk, true});
  for (int i = 0; i < kBoxCount; ++i) {
    // Three boxes to a row: box 0 lands at (-260, 120) and box 4 at (0, -120).
    const float x = -260.0f + 260.0f * (i % 3);
    const float y = 120.0f - 240.0f * (i / 3);
    pf::GameObject& node = ui::Image(panel, "Box" + std::to_string(i), ui::At({x, y}, {220, 220}), kSlotPaper).gameObject();
    auto& box = node.AddComponent<Cell_CommonItemBox>();
    box.itemImage = &ui::Image(node, "Icon", ui::At({0, 25}, {120, 120}), ui::ImageLook{kLight, nullptr, false});
    box.itemText = &ui::Label(node, "Text", ui::At({0, -80}, {210, 50}), {26, kInk, true});
    popup.MailItemClasses.push_back(&box);
  }
  ui::ButtonNode ok = ui::Button(panel, "OK", ui::At({0, -300}, {320, 110}), kButton, {40, kLight, true});
  popup.okBtn = &ok.button;
  popup.okBtnText = &ok.label;
  return root;
}

void MailReceivedPopup::Start() {
  if (SoundManager* sound = SoundManager::instance()) sound->SetPopupAudioSource();
  // Springs out to 1.05 and settles back, as the common dialog does.
  if (popupObject) pf::tween::PunchScale(popupObject->transform(), {0.05f, 0.05f, 0.05f}, 0.5);
  if (titleText) titleText->SetText(Localized("65238"));
  if (okBtnText) okBtnText->SetText(Localized("30114"));
  if (okBtn) {
    okBtn->onClick.RemoveAllListeners();
    ui::OnClick(*okBtn, this, [this] { gameObject().Destroy(); });
  }
}

void MailReceivedPopup::SetItem(int gold, int point, int ruby,
                                const std::vector<PlayerRecordTypes::MailItemClass>& mailItemClasses) {
  // Hidden first, so boxes that get nothing below stay out of sight and a repeated call leaves no
  // old content showing.
  for (auto& box : MailItemClasses)
    if (box) box->gameObject().SetActive(false);
  // Indexed by the kind RewardSlots passes to the formatter, so the order of the entries matters.
  static constexpr std::array<std::string_view, 3> kCurrencyTexts = {"65351", "65353", "65352"};
  const RewardTexts texts{
      [](int kind, int amount) { return CompositeFormat::Format(Localized(kCurrencyTexts[kind]), amount); },
      [](const ServerBaseItemClass* item, int count) {
        // An unknown item keeps its count but has no name: a count of 3 reads "X3".
        return CompositeFormat::Format("{0}X{1}", item ? Localized(item->name) : std::string(), count);
      }};
  std::vector<RewardItem> items;
  for (const auto& item : mailItemClasses) items.push_back({item.ItemID, item.ItemCount});
  // The number of boxes is passed along as the limit, because the loop below uses each result's
  // index directly on MailItemClasses.
  const auto filled = RewardSlots(gold, point, ruby, items, MailItemClasses.size(), texts);
  for (std::size_t i = 0; i < filled.size(); ++i) {
    Cell_CommonItemBox* box = MailItemClasses[i].Get();
    if (!box) continue;
    if (box->itemImage) box->itemImage->sprite = filled[i].icon;
    if (box->itemText) box->itemText->SetText(filled[i].text);
    box->gameObject().SetActive(true);
    // Back to full size before the punch, so a punch cut short by an earlier call does not become
    // the new resting size.
    box->transform().localScale = {1, 1, 1};
    pf::tween::PunchScale(box->transform(), {1.2f, 1.2f, 1.2f}, 0.2, 10, 1);
  }
}
