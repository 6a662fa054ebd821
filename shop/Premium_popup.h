#pragma once
// The premium offer: the monthly package and the special package 8 side by side, shown by the
// home scene at two moments of the sister's life. Its buttons only hand the product id to the
// store; a grant reported while it shows plays the banner, after which it closes.
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

class Premium_popup : public Singleton<Premium_popup>, public PremiumPopupListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Premium_popup";
  static constexpr std::string_view kFirstProduct = "inapp_get_monthly";
  static constexpr std::string_view kSecondProduct = "inapp_special_package_8";
  // Built hidden: the texts are filled at the first showing.
  static pf::GameObject& Build(pf::GameObject& parent);

  pf::Ref<pf::GameObject> Complete_BG;
  pf::Ref<pf::GameObject> Complete;
  pf::Ref<pf::Button> BackBtn;
  pf::Ref<pf::Text> Premium1_Title;
  pf::Ref<pf::Image> Premium1_Icon;
  pf::Ref<pf::Text> Premium1_Context;
  pf::Ref<pf::Text> Premium1_PriceText;
  pf::Ref<pf::Text> Premium2_Title;
  pf::Ref<pf::Image> Premium2_Icon;
  pf::Ref<pf::Text> Premium2_Context;
  pf::Ref<pf::Text> Premium2_PriceText;
  pf::Ref<pf::Text> IAP_HELP_TEXT;

  void Awake() override;
  bool IsShown() const override;
  void BuyProduct(const std::string& productId);
  void Back();
  void Buy_Complete() override;
  // The second offer's contents: gold, points, rubies, then the items, one line each.
  static std::string Contents(std::string_view packageName);
};
