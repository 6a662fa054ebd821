#include "core/AutoHideItemPopUp.h"

#include "core/AutoHidePopUp.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "platform/Tween.h"
#include "platform/UiBuild.h"

pf::GameObject& AutoHideItemPopUp::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "AndroidAutoHideItemPopup", ui::At({0, 0}, {720, 180}));
  ui::AddImage(root, {.color = {0.1f, 0.1f, 0.1f, 0.85f}, .raycastTarget = false});
  root.AddComponent<pf::CanvasGroup>().blocksRaycasts = false;
  auto& toast = root.AddComponent<AutoHideItemPopUp>();
  toast.ItemImage =
      &ui::Image(root, "ItemImage", ui::At({-270, 0}, {140, 140}), {.raycastTarget = false, .preserveAspect = true});
  toast.titleText = &ui::Label(root, "Title", ui::At({70, 40}, {520, 60}), {40, {1, 0.85f, 0.3f, 1}, true});
  toast.context = &ui::Label(root, "Context", ui::At({70, -35}, {520, 70}), {36, {1, 1, 1, 1}});
  return root;
}

pf::GameObject* AutoHideItemPopUp::ShowPopup(std::string_view popupName) { return AutoHidePopUp::ShowPopup(popupName); }

void AutoHideItemPopUp::SetPopup(std::optional<std::string> title, std::optional<std::string> context, float hideTime,
                                 int ItemId, float delay, float addYPos) {
  ExtensionMethods::SetLocalPositionX(transform(), kOutOfViewX);
  if (titleText) titleText->SetText(title.value_or(std::string()));
  if (this->context) this->context->SetText(context.value_or(std::string()));
  if (ItemImage) {
    // An item the catalogue does not know shows no icon rather than failing the reward.
    DataManager* dm = DataManager::instance();
    SpriteManager* sprites = SpriteManager::instance();
    auto item = dm ? dm->serverBaseItemClasses.Find(ItemId) : nullptr;
    ItemImage->sprite = item && sprites && sprites->Icon_Atlas ? sprites->Icon_Atlas->GetSprite(item->IconID) : nullptr;
  }
  StartCoroutine(ShowLater(hideTime, delay, addYPos));
}

pf::Routine AutoHideItemPopUp::ShowLater(float hideTime, float delay, float addYPos) {
  co_await pf::WaitForSecondsRealtime(delay);
  ExtensionMethods::SetLocalPositionX(transform(), 0);
  pf::Ref<pf::GameObject> root(&gameObject());
  pf::tween::MoveLocalY(transform(), transform().localPosition.y + addYPos, kRiseSeconds).OnComplete([root, hideTime] {
    if (root) AutoHidePopUp::FadeOutAndDestroy(*root, hideTime);
  });
}
