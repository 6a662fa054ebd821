#pragma once
// The purchase popup of every shop but the street shops: a fresh one per purchase at
// "Prefabs/shop_pop", filled by one of six variants. It never buys: its OK runs the caller's
// action (a chest, a ruby-priced item, a real-money package, the today offer, ...).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/records/SharedRecords.h"
#include "core/records/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class ShopPopup : public pf::Component {
 public:
  using RelicClass = TableRecordTypes::RelicClass;
  using CashShopData = TableRecordTypes::CashShopData;
  using IAPConfigData = TableRecordTypes::IAPConfigData;
  using Action = std::function<void()>;

  static constexpr std::string_view kPath = "Prefabs/shop_pop";
  static pf::GameObject& Build(pf::GameObject& parent);
  // A fresh popup under the canvas (position reset, not stretched), on the back-key stack.
  static ShopPopup* Show();

  // One content slot of the package and ruby-item forms: its picture, button and "Text".
  struct Slot {
    pf::Ref<pf::GameObject> object;
    pf::Ref<pf::Image> image;
    pf::Ref<pf::Button> button;
    pf::Ref<pf::Text> text;
  };

  pf::Ref<pf::Text> title_txt;
  pf::Ref<pf::Image> Icon;
  pf::Ref<pf::Text> stat_txt;
  pf::Ref<pf::Text> message;
  pf::Ref<pf::Text> IAP_Text;
  pf::Ref<pf::Text> Good_Text;
  pf::Ref<pf::Text> okButtonText;
  pf::Ref<pf::Text> noButtonText;
  pf::Ref<pf::GameObject> okGameObject;
  pf::Ref<pf::GameObject> closeGameObject;
  pf::Ref<pf::Image> GoodIcon;
  pf::Ref<pf::GameObject> Good;
  pf::Ref<pf::Text> GAChA_Text;
  std::array<pf::Ref<pf::GameObject>, 3> Icons;
  pf::Ref<pf::Button> Btn;
  pf::Ref<pf::Text> BtnText;
  pf::Ref<pf::GameObject> Panel;
  std::array<Slot, 5> IconObj;
  Action okCallback;
  Action cancelCallback;
  bool autoDestoryObject = true;
  bool alignAutoCenter = false;
  // Where the monthly package's explanation lives; a setting of the game (see Explanation).
  std::string explanationUrl = std::string(kMonthlyExplanationUrl);
  static constexpr std::string_view kMonthlyExplanationUrl = "https://tavix.example.invalid/monthly-package";

  // The peddler's item.
  void SetPopup(std::string title, pf::SpriteRef image, const std::shared_ptr<ServerBasicItem>& stat,
                std::string message, const std::string& type, std::string iapText, std::string secondText,
                std::string okText, Action okAction, std::string cancelText, Action cancelAction, bool autoDestroy,
                bool centre);
  // The today offer's special item; `currency` "Cash" shows the ruby icon, anything else points.
  void SetCashPopup(std::string title, pf::SpriteRef image, const std::shared_ptr<ServerSpecialItem>& stat,
                    std::string message, const std::string& type, std::string iapText, std::string secondText,
                    std::string okText, const std::string& currency, Action okAction, std::string cancelText,
                    Action cancelAction, bool autoDestroy, bool centre);
  // A relic chest, paid by `purchaseType` ("POINT", "CASH" or "FREE").
  void SetPopup(const RelicClass& relic, const std::string& purchaseType, std::string okText, Action okAction,
                std::string cancelText, Action cancelAction);
  void SetNoGoods(std::string contents, std::string iapText, std::string secondText, std::string okText,
                  Action okAction, std::string cancelText, Action cancelAction, bool autoDestroy, bool centre);
  // A real-money package of the catalogue with its purchase configuration.
  void SetIAP(const CashShopData& row, const IAPConfigData& config, std::string iapText, std::string secondText,
              std::string okText, Action okAction, std::string cancelText, Action cancelAction, bool autoDestroy,
              bool centre);
  // A ruby-priced item; `packageName` is not read.
  void SetRubyItem(std::string title, std::string message, std::string_view iconName, std::string count,
                   std::string iapText, std::string secondText, const std::string& packageName, std::string okText,
                   Action okAction, std::string cancelText, Action cancelAction, bool autoDestroy, bool centre);

  void SetButton(std::string iapText, std::string secondText, std::string okText, Action okAction,
                 std::string cancelText, Action cancelAction);
  void OnOKButton();
  void OnCloseButton();
  void Explanation();

  // The stat lines of a basic or a special item ("" when it changes nothing).
  static std::string StatCheck(const std::shared_ptr<ServerBasicItem>& stat);
  static std::string StatCashChack(const std::shared_ptr<ServerSpecialItem>& stat);

 private:
  void SetText(std::string title, pf::SpriteRef image, std::string stat, std::string message);
  void ShowItemForm(std::string statText);
  Slot* NextSlot(int& used);
};
