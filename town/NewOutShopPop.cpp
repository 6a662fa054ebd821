/*
 * Runs one purchase or sale of a single kind of item, from choosing the quantity to handing the
 * trade to the server client. A caller gets a dialog from Show and must then call either
 * BuySetting or SaleSetting, which set the item, the unit price, the slider's range and the
 * direction of the trade. OnSlider keeps the count and the total in step with the slider, and
 * Confirm reads both. A purchase closes the dialog at once, while a sale keeps it until the server
 * routine has finished. The caller's callback runs just before the trade is sent.
 */
#include "town/NewOutShopPop.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/DataManager.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "items/InventoryPopup.h"
#include "platform/Log.h"
#include "server/ServerManager.h"
#include "shop/ShopKit.h"
#include "town/Cell_P.h"
#include "town/StreetStock.h"

namespace {
using namespace window_look;
constexpr pf::Color kIconBack{0.80f, 0.74f, 0.66f, 1};

// Item types whose preview stays blank. Preview compares the type string exactly, so a new type of
// this sort has to be added here.
constexpr std::array<std::string_view, 5> kNoPreviewTypes = {"SPECIAL_SCHEDULE_ABILITY", "SPECIAL_SCHEDULE_GOLD",
                                                            "SPECIAL_SCHEDULE_RANDOM", "SPECIAL_SCHEDULE_MONTH",
                                                            "SPECIAL_ABILITY"};
}  // namespace

pf::GameObject& NewOutShopPop::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "new_shop_pop", ui::Fill());
  ui::AddImage(root, kDim);
  auto& pop = root.AddComponent<NewOutShopPop>();
  pf::GameObject& panel = ui::Image(root, "Panel", ui::At({0, 0}, {860, 1000}), kPanel).gameObject();
  pop.itemNameText = &ui::Label(panel, "Name", ui::At({0, 420}, {760, 80}), {44, kInk, true});
  ui::Image(panel, "IconBack", ui::At({0, 250}, {220, 220}), kIconBack);
  pop.itemIcon = &ui::Image(panel, "Icon", ui::At({0, 250}, {180, 180}), ui::ImageLook{kLight, nullptr, false});
  pop.itemAbility = &ui::Label(panel, "Ability", ui::At({0, 100}, {780, 60}), {30, kInk});
  pop.itemContext = &ui::Label(panel, "Context", ui::At({0, 0}, {780, 120}), {30, kInk});
  pop.nowItemBuyCount = &ui::Label(panel, "Count", ui::At({0, -110}, {300, 60}), {38, kInk, true});
  // The range is 1 to 1 until BuySetting or SaleSetting widens it. The slider starts at 1, so a
  // trade of zero pieces can't be picked.
  pop.slider = &ui::Slider(panel, "Slider", ui::At({0, -200}, {700, 60}), 1, 1, 1);
  pop.slider->wholeNumbers = true;
  ui::Listen(pop.slider->onValueChanged, &pop, &NewOutShopPop::OnSlider);
  ui::ButtonNode ok = ui::Button(panel, "BuyBtn", ui::At({190, -390}, {320, 110}), kGreenButton, {36, kLight, true});
  pop.itemBuybtn = &ok.button;
  // The confirm button's own label serves as the price display, which is why it is given no
  // caption here.
  pop.itemBuyPriceText = &ok.label;
  ui::OnClick(ok.button, &pop, &NewOutShopPop::Confirm);
  ui::ButtonNode cancel = ui::Button(panel, "CancelBtn", ui::At({-190, -390}, {320, 110}), kButton, {36, kLight, true});
  pop.itemCancelbtn = &cancel.button;
  pop.itemCancelBtnText = &cancel.label;
  ui::OnClick(cancel.button, &pop, &NewOutShopPop::Cancel);
  return root;
}

NewOutShopPop* NewOutShopPop::Show() { return PopupManagerScript::Show<NewOutShopPop>(kPath, true, true); }

void NewOutShopPop::Awake() {
  if (itemCancelBtnText) itemCancelBtnText->SetText(Localized("30115"));
}

void NewOutShopPop::Cancel() { gameObject().Destroy(); }

int NewOutShopPop::BuyBound(int gold, int price, int stockLeft) {
  // A price of 0 would divide by zero: the stock alone bounds a free item.
  if (price <= 0) return stockLeft;
  // Integer division drops the remainder: 250 gold at a price of 100 buys 2, and with a stock of 1
  // the answer is 1. Gold below the price gives 0, which BuySetting raises to 1 for the slider.
  return std::min(gold / price, stockLeft);
}

std::vector<TableRecordTypes::ScheduleCoreData> NewOutShopPop::StatCheck(const std::shared_ptr<ServerBasicItem>& stat) {
  return InventoryPopup::StatCheck(stat);
}

// A listed type returns before its statistics are looked at. For other types the line is put
// together by InventoryPopup, so the shop and the inventory word it alike.
std::string NewOutShopPop::Preview(const ServerBaseItemClass& item) {
  if (std::ranges::find(kNoPreviewTypes, item.ItemType) != kNoPreviewTypes.end()) return "";
  return InventoryPopup::PreviewLine(StatCheck(item.serverBasicItem));
}

void NewOutShopPop::SetText(std::string title, std::string message, std::string stat, pf::SpriteRef Icon) {
  if (itemNameText) itemNameText->SetText(std::move(title));
  if (itemContext) itemContext->SetText(std::move(message));
  if (itemAbility) itemAbility->SetText(std::move(stat));
  if (itemIcon) itemIcon->sprite = std::move(Icon);
}

void NewOutShopPop::BuySetting(const ServerBaseItemClass& item, pf::Ref<Cell_P> cell, std::string /*okText*/,
                               std::function<void()> defaultAction) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // The catalogue's record is preferred over the one passed in. If the id isn't there, the
  // argument is copied, so the dialog holds a record of its own and doesn't depend on the caller's
  // reference staying alive.
  basicItem = dm->serverBaseItemClasses.Find(item.Id);
  if (!basicItem) basicItem = std::make_shared<ServerBaseItemClass>(item);
  selling_ = false;
  cell_ = std::move(cell);
  defaultAction_ = std::move(defaultAction);
  SetText(Localized(basicItem->name), Localized(basicItem->context), Preview(*basicItem),
          shop_kit::IconSprite(basicItem->IconID));
  auto row = street_stock::Row(*dm, basicItem->Id);
  // The goods row's full count is kept apart from what is left. The remainder limits the slider,
  // while the full count goes along with BUY_ITEM.
  shopCount_ = row ? row->Count : 0;
  const int left = row ? street_stock::Left(*dm, *row) : 0;
  unitGold_ = basicItem->Gold;
  if (slider) {
    slider->minValue = 1;
    // The upper end never drops below the lower end of 1. With 50 gold and a price of 100 the
    // slider stays at 1, and Confirm refuses the purchase because 100 is more than 50.
    slider->maxValue = static_cast<float>(std::max(1, BuyBound(dm->Gold, unitGold_, left)));
    slider->SetValue(1, false);
  }
  // Total, count and price label are set by hand to match a quantity of 1, so they are right
  // before the slider is first moved.
  buyTotalRequireGold = unitGold_;
  if (nowItemBuyCount) nowItemBuyCount->SetText("X 1");
  if (itemBuyPriceText) itemBuyPriceText->SetText(std::to_string(unitGold_));
}

void NewOutShopPop::SaleSetting(const ServerBaseItemClass& item, pf::Ref<Cell_P> cell, std::string /*okText*/,
                                std::function<void()> defaultAction) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  basicItem = dm->serverBaseItemClasses.Find(item.Id);
  if (!basicItem) basicItem = std::make_shared<ServerBaseItemClass>(item);
  selling_ = true;
  cell_ = std::move(cell);
  defaultAction_ = std::move(defaultAction);
  SetText(Localized(basicItem->name), Localized(basicItem->context), Preview(*basicItem),
          shop_kit::IconSprite(basicItem->IconID));
  auto owned = street_stock::Owned(*dm, basicItem->Id);
  // An item the player doesn't own can't be sold, so the dialog removes itself before any quantity
  // or price is set.
  if (!owned) {
    gameObject().Destroy();
    return;
  }
  // One piece is held back when the item is equipped: owning 3 with one in use allows a sale of 2.
  const int most = owned->itemCount - (street_stock::Equipped(*dm, basicItem->Id) ? 1 : 0);
  unitGold_ = basicItem->ReturnGold;
  if (slider) {
    slider->minValue = 1;
    slider->maxValue = static_cast<float>(std::max(1, most));
    slider->SetValue(1, false);
  }
  buyTotalRequireGold = unitGold_;
  if (nowItemBuyCount) nowItemBuyCount->SetText("X 1");
  if (itemBuyPriceText) itemBuyPriceText->SetText(std::to_string(unitGold_));
}

void NewOutShopPop::OnSlider(float value) {
  if (!slider) return;
  if (value < slider->minValue) {
    slider->SetValue(slider->minValue, false);
    value = slider->minValue;
  }
  // The slider's value is a float, so it is rounded to the nearest whole count. Confirm rounds in
  // the same way, which keeps the count sent equal to the count shown.
  const int count = static_cast<int>(std::lround(value));
  if (nowItemBuyCount) nowItemBuyCount->SetText("X " + std::to_string(count));
  // The total is always the unit price times the count, so 3 pieces at 120 give 360. Confirm
  // compares this field with the player's gold and doesn't work it out again.
  buyTotalRequireGold = unitGold_ * count;
  if (itemBuyPriceText) itemBuyPriceText->SetText(std::to_string(buyTotalRequireGold));
}

void NewOutShopPop::Confirm() {
  DataManager* dm = DataManager::instance();
  if (!dm || !basicItem) return;
  const int count = slider ? static_cast<int>(std::lround(slider->value())) : 1;
  pf::Ref<pf::GameObject> cellObject(cell_ ? &cell_->gameObject() : nullptr);
  ServerManager* server = ServerManager::Instance();
  if (!selling_) {
    // The check comes before the callback, so a refused purchase sends nothing, never runs the
    // caller's action and leaves the dialog open for a smaller quantity. The log line says the
    // purchase is impossible for lack of gold.
    if (buyTotalRequireGold > dm->Gold) {
      pf::debuglog::Write(pf::LogLevel::Info, "구매 불가. 골드 부족");
      return;
    }
    if (defaultAction_) defaultAction_();
    server->BUY_ITEM(basicItem->Id, count, "Gold", "Shop", "Buy", basicItem->ItemType, cellObject, shopCount_);
    gameObject().Destroy();
    return;
  }
  if (defaultAction_) defaultAction_();
  // The dialog stays up while the sale runs, so the button is disabled to stop a second press from
  // sending the same sale again.
  if (itemBuybtn) itemBuybtn->SetInteractable(false);
  // The sale runs on the server client, so a dialog taken away meanwhile loses no reply.
  pf::RoutineHandle sale = server->StartCoroutine(
      server->SALE_ITEM(basicItem->Id, -count, "Gold", "Shop", "Sale", basicItem->ItemType, cellObject, count));
  StartCoroutine(CloseAfter(sale));
}

// Waits for the sale routine to end and then removes the dialog. It looks at completion only, not
// at whether the sale succeeded.
pf::Routine NewOutShopPop::CloseAfter(pf::RoutineHandle sale) {
  // Held in a local: GCC 12 may destroy a co_await's temporary twice.
  pf::WaitUntil saleDone{[sale] { return sale.IsDone(); }};
  co_await saleDone;
  gameObject().Destroy();
}
