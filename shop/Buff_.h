#pragma once
// The pre-adventure buff screen: a slot per boost, each paid with a rewarded video or with
// rubies, and the three real-money adventure packages, which apply by themselves when owned.
// A completed slot adds its percentages to the adventure's bonus percentages; the start button
// leaves for the adventure.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "server/ScreenListeners.h"

class Buff_ : public pf::Component, public BuffScreenListener {
 public:
  static constexpr std::string_view kPath = "Prefabs/Buff";
  static pf::GameObject& Build(pf::GameObject& parent);

  enum class PriceType { Normal = 0, IAP = 1 };
  struct BuffClass {
    std::string buffTitleLocalizing, buffContextLocalizing;
    std::string buffOriginalString;  // the slot key
    pf::Ref<pf::Text> title, Context;
    pf::Ref<pf::Image> bgSprite;
    pf::Ref<pf::Button> RubyBuyBtn, AdBuyBtn;
    PriceType BuffPriceType = PriceType::Normal;
    pf::Ref<pf::Text> IapBuffPriceText;
  };

  pf::Ref<pf::Text> NameBarText, Use, Use_Contents, BtnAdventureStartText;
  std::vector<BuffClass> BuffClasses;
  std::map<std::string, BuffClass*, std::less<>> buffDictionary;
  bool ApplyExplorerPackage = false, ApplyCombatPackage = false, ApplyRichPackage = false;

  void Start() override;
  // A pay button's kind ("AdSpeed", "BuySpeed", ..., or a package's product id).
  void Buff(std::string_view kind);
  void PurchaseCompleteBuff(const std::string& name) override;
  void IAP_BUFF_REFRESH() override;
  // The start button: the adventure begins.
  void BattleStart();
  // Whether the slot of that key has been taken on this screen.
  bool Taken(std::string_view key) const;
};
