#pragma once
// What every shop screen shares: the purchase-complete banner, the two shortfall dialogs and the
// sprites of the two atlases the shop draws from (the real-money price text is IAPManager's).
#include <functional>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"

namespace shop_kit {

// Where the banner rests, off the right edge; it leaves on the left at minus this.
constexpr float kBannerRestX = 875;
constexpr double kBannerMoveSeconds = 0.07;
constexpr double kBannerStaySeconds = 0.7;

// The backdrop is shown and the banner slides in, stays 0.7 s of game time and slides out; when
// it is out it goes back to its rest and the backdrop is hidden, then `after` runs. A second
// run while one is out plays again over it.
pf::Routine PurchaseBanner(pf::Ref<pf::GameObject> backdrop, pf::Ref<pf::GameObject> banner,
                           std::function<void()> after = nullptr);

// A banner cut off by hiding its screen (its routine stops with it): back to its rest, the
// backdrop hidden.
void PutBannerAway(pf::GameObject* backdrop, pf::GameObject* banner);

// Too few rubies: title 167, text 65155; OK (30114) runs `toRubyTab`, cancel (30115) nothing.
void ShowRubyShortDialog(std::function<void()> toRubyTab);
// Too few points: title 167, text 65360, a lone centred OK.
void ShowPointShortDialog();

// A sprite of the icon or the information atlas; none when the atlas or the name is missing.
pf::SpriteRef IconSprite(std::string_view name);
pf::SpriteRef InformationSprite(std::string_view name);

}  // namespace shop_kit
