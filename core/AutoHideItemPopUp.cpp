#include "core/AutoHideItemPopUp.h"

#include "core/AutoHidePopUp.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SpriteManager.h"
#include "platform/Tween.h"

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
