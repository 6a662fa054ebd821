/*
 * Slides a banner in and out with tweens, opens the shortfall dialogs through PopupManagerScript
 * and looks sprites up in SpriteManager's atlases. PurchaseBanner ends its routine while the last
 * slide still runs, so the tidying and `after` hang on that tween's completion and not on the
 * routine.
 */
#include "shop/ShopKit.h"

#include <utility>

#include "core/CommonPopupScript.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SpriteManager.h"
#include "platform/Tween.h"

namespace shop_kit {

namespace {

void MoveX(pf::GameObject& banner, float x, std::function<void()> done) {
  pf::tween::MoveLocalX(banner.transform(), x, kBannerMoveSeconds).SetEase(pf::Ease::OutQuad).OnComplete(std::move(done));
}

// The atlas comes as a pointer to a SpriteManager member, so one null check of manager and atlas
// serves both public lookups.
pf::SpriteRef FromAtlas(const std::shared_ptr<pf::SpriteAtlas> SpriteManager::*atlas, std::string_view name) {
  SpriteManager* sprites = SpriteManager::instance();
  if (!sprites || !(sprites->*atlas)) return {};
  return (sprites->*atlas)->GetSprite(name);
}

// Only x is reset; the banner keeps its own height and depth.
void Rest(pf::GameObject* backdrop, pf::GameObject* banner) {
  if (banner) {
    pf::Vec3 rest = banner->transform().localPosition;
    rest.x = kBannerRestX;
    banner->transform().localPosition = rest;
  }
  if (backdrop) backdrop->SetActive(false);
}

}  // namespace

pf::Routine PurchaseBanner(pf::Ref<pf::GameObject> backdrop, pf::Ref<pf::GameObject> banner,
                           std::function<void()> after) {
  if (backdrop) backdrop->SetActive(true);
  if (banner) MoveX(*banner, 0, nullptr);
  co_await pf::WaitForSeconds(kBannerStaySeconds);
  if (!banner) co_return;
  // The references are captured by value and read again at the end, since either object may be
  // gone by then.
  MoveX(*banner, -kBannerRestX, [banner, backdrop, after = std::move(after)] {
    Rest(backdrop.Get(), banner.Get());
    if (after) after();
  });
}

void PutBannerAway(pf::GameObject* backdrop, pf::GameObject* banner) {
  // The tweens go first: one still running would move the banner off its rest again.
  if (banner) pf::tween::KillAll(banner->transform());
  Rest(backdrop, banner);
}

void ShowRubyShortDialog(std::function<void()> toRubyTab) {
  if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
    dialog->SetPopup(Localized("167"), Localized("65155"), Localized("30114"), std::move(toRubyTab), Localized("30115"),
                     [] {}, true, false);
}

void ShowPointShortDialog() {
  if (auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true))
    dialog->SetPopup(Localized("167"), Localized("65360"), Localized("30114"), nullptr, std::nullopt, nullptr, true,
                     true);
}

pf::SpriteRef IconSprite(std::string_view name) { return FromAtlas(&SpriteManager::Icon_Atlas, name); }
pf::SpriteRef InformationSprite(std::string_view name) { return FromAtlas(&SpriteManager::Information_Atlas, name); }

}  // namespace shop_kit
