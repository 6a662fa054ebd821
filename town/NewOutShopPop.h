#pragma once
// The street shops' buy and sell dialog at "Prefabs/new_shop_pop": the item with its statistic
// preview, a quantity slider and the running gold total; its confirm hands the trade to the
// server client.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/SharedRecords.h"
#include "core/records/TableRecords.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class Cell_P;

class NewOutShopPop : public pf::Component {
 public:
  static constexpr std::string_view kPath = "Prefabs/new_shop_pop";
  static pf::GameObject& Build(pf::GameObject& parent);
  // A fresh dialog under the canvas, on the back-key stack.
  static NewOutShopPop* Show();

  pf::Ref<pf::Text> itemNameText;
  pf::Ref<pf::Image> itemIcon;
  pf::Ref<pf::Text> itemContext, itemAbility;
  pf::Ref<pf::Text> nowItemBuyCount;
  pf::Ref<pf::Button> itemBuybtn;
  pf::Ref<pf::Text> itemBuyPriceText;
  pf::Ref<pf::Button> itemCancelbtn;
  pf::Ref<pf::Text> itemCancelBtnText;
  pf::Ref<pf::Slider> slider;
  std::shared_ptr<ServerBaseItemClass> basicItem;
  int buyTotalRequireGold = 0;

  void Awake() override;
  void BuySetting(const ServerBaseItemClass& item, pf::Ref<Cell_P> cell, std::string okText,
                  std::function<void()> defaultAction);
  void SaleSetting(const ServerBaseItemClass& item, pf::Ref<Cell_P> cell, std::string okText,
                   std::function<void()> defaultAction);
  static std::vector<TableRecordTypes::ScheduleCoreData> StatCheck(const std::shared_ptr<ServerBasicItem>& stat);
  void SetText(std::string title, std::string message, std::string stat, pf::SpriteRef Icon);
  void Cancel();

  // The most that can be bought: the stock left, and the gold for the price when it has one (a
  // free item is bounded by its stock alone).
  static int BuyBound(int gold, int price, int stockLeft);
  // The item's statistic preview; empty for the relic kinds.
  static std::string Preview(const ServerBaseItemClass& item);

 private:
  void Confirm();
  void OnSlider(float value);
  pf::Routine CloseAfter(pf::RoutineHandle sale);
  bool selling_ = false;
  int unitGold_ = 0;
  int shopCount_ = 0;
  pf::Ref<Cell_P> cell_;
  std::function<void()> defaultAction_;
};
