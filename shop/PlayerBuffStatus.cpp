/*
 * Drives the buff panel from one server reply: each activation runs Setting, which hides the rows,
 * sends the request and hands the reply to Fill. Fill writes the rows by fixed index, from the
 * reply and from DataManager, and gives the first five their buttons. The buttons lead to
 * BuySpeedUp, BuyPointUp and BuyPackage; the first two buy with Cash and then go through Rebuild,
 * which asks the server again instead of guessing the new state. Callbacks that may run later hold
 * a pf::Ref to the panel and test it first.
 */
#include "shop/PlayerBuffStatus.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/CommonPopupScript.h"
#include "core/CompositeFormat.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PopupManagerScript.h"
#include "core/ScreenKit.h"
#include "core/SoundManager.h"
#include "items/HomeLinks.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerDate.h"
#include "server/ServerManager.h"
#include "shop/CashShop.h"
#include "shop/Cell_PlayerBuff.h"
#include "shop/IAPManager.h"
#include "shop/ShopKit.h"
#include "shop/ShopPopup.h"

namespace {

using namespace window_look;
using EM = ExtensionMethods;

// Its own request: the scene's buttons locked while it runs, no busy flag, no dialog.
const OperationFrame kBuffStatusFrame{"GET_PLAYER_BUFF_STATUS", &ServerAPIController::GET_PLAYER_BUFF_STATUS,
                                      FrameStyle::Callback, /*busy=*/false, /*lock=*/true, std::nullopt,
                                      std::nullopt};

// The colour tag is part of the string, so this text can take the place of a formatted bonus or an
// end date in the same label.
std::string RedNone() { return "<color=red>" + Localized("65711") + "</color>"; }

// Labels are optional: an empty reference is skipped, so the callers need no test of their own.
void Set(const pf::Ref<pf::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// The first matching row wins and null entries are skipped. Null means either no DataManager or no
// such package. The shared pointer lets a popup's callback keep the row after this call is over.
std::shared_ptr<TableRecordTypes::CashShopData> CatalogueRow(std::string_view packageName) {
  DataManager* dm = DataManager::instance();
  if (!dm) return nullptr;
  for (const auto& row : dm->CashShopList)
    if (row && row->PackageName == packageName) return row;
  return nullptr;
}

// The same search in the purchase configuration, whose rows carry the name in PACKAGE_NAME; here
// too the first match wins.
std::shared_ptr<TableRecordTypes::IAPConfigData> ConfigRow(std::string_view packageName) {
  DataManager* dm = DataManager::instance();
  if (!dm) return nullptr;
  for (const auto& entry : dm->IapConfigList)
    if (entry && entry->PACKAGE_NAME == packageName) return entry;
  return nullptr;
}

// A package is sold only when the store, the catalogue and the configuration all know it.
bool Sellable(const std::string& productId) {
  return IAPManager::Instance()->Find(productId) && CatalogueRow(productId) && ConfigRow(productId);
}

// A bonus row: the percentage in the row's format, or red "none".
std::string Bonus(int percent, std::string_view format) {
  // Zero is the only value that counts as no bonus. 20 with "<color=red>{0}%</color>UP!" becomes
  // "<color=red>20%</color>UP!", while 0 never reaches the format.
  return percent != 0 ? CompositeFormat::Format(format, percent) : RedNone();
}

}  // namespace

// Creates the frame, the close button and the row cells; the cells get no content here, since that
// depends on the server's reply.
pf::GameObject& PlayerBuffStatus::Build(pf::GameObject& parent) {
  pf::GameObject& root = ui::Node(parent, "PlayerBuffStatus", ui::Fill());
  ui::AddImage(root, kDim);
  auto& panel = root.AddComponent<PlayerBuffStatus>();
  pf::GameObject& window = ui::Image(root, "Panel", ui::At({0, 0}, {1000, 1700}), kPanel).gameObject();
  ui::Image(window, "Bar", ui::At({0, 790}, {1000, 120}), kBar);
  ui::Label(window, "Title", ui::At({0, 790}, {700, 100}), {44, kLight, true}, "BUFF");
  ui::ButtonNode close = ui::Button(window, "CloseButton", ui::At({420, 790}, {120, 100}), kBar, {44, kLight, true}, "X");
  panel.CloseButton = &close.button;
  ui::OnClick(close.button, &panel, &PlayerBuffStatus::Back);
  for (int i = 0; i < kRows; ++i) {
    auto& cell = ui::Row<Cell_PlayerBuff>(window, "Row" + std::to_string(i));
    // The rows run downwards in steps of 136: row 0 sits at 650 and row 10 at 650 - 1360 = -710,
    // both inside the 1700 high window, whose edges are at 850 and -850.
    cell.gameObject().transform().localPosition = {0, 650.0f - 136.0f * static_cast<float>(i), 0};
    // The place in CellList is the row number that Fill uses, so the cells must be added from top
    // to bottom.
    panel.CellList.push_back(&cell);
  }
  // Left hidden, so that the next activation runs OnEnable and with it a fresh request.
  root.SetActive(false);
  return root;
}

// Asks on every activation, so a panel closed and shown again does not keep the state of its last
// showing.
void PlayerBuffStatus::OnEnable() { StartCoroutine(Setting()); }

void PlayerBuffStatus::ObjectOpen() {
  // The back key's action holds a reference that is tested first: pressed after the panel is gone,
  // it does nothing.
  EM::setBackGameObject(gameObject(), true, [self = pf::Ref<PlayerBuffStatus>(this)] {
    if (self) self->Back();
  });
}

// Only hides the panel. The cells stay built and are filled again by the next showing.
void PlayerBuffStatus::Back() { gameObject().SetActive(false); }

// The year is left out. With withTime false the text stops after the day, as in "~12.31"; an
// unreadable text gives no value, and the callers choose what to show instead.
std::optional<std::string> PlayerBuffStatus::EndTimeText(std::string_view text, bool withTime) {
  // Read as written: no zone is added or taken away.
  const auto parsed = ServerDate::Parse(text, std::chrono::minutes(0));
  if (!parsed) return std::nullopt;
  // Rounding down to whole days splits the time point into a date and a time of day that is never
  // negative: 23:59:59 is left as 86399 seconds past midnight.
  const auto days = std::chrono::floor<std::chrono::days>(*parsed);
  const std::chrono::year_month_day date{days};
  const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::seconds>(*parsed - days)};
  // The longer form, such as "~12.31(23:59:59)", takes 16 characters and a terminator, and
  // snprintf cuts off rather than writing past the end.
  char out[40];
  if (withTime)
    std::snprintf(out, sizeof out, "~%02u.%02u(%02d:%02d:%02d)", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
  else
    std::snprintf(out, sizeof out, "~%02u.%02u", static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return std::string(out);
}

pf::Routine PlayerBuffStatus::Setting() {
  for (const auto& cell : CellList) {
    if (!cell) continue;
    // Hidden before the request goes out, so that old values and buttons are not on show while the
    // answer is awaited.
    cell->gameObject().SetActive(false);
    // Fill attaches a handler with every reply, so those of the previous fill are dropped first.
    if (cell->ItemBuyBtn) cell->ItemBuyBtn->onClick.RemoveAllListeners();
  }
  ServerManager* server = ServerManager::Instance();
  pf::HttpRequest request = ServerManager::EmptyRequest(ServerAPIController::GET_PLAYER_BUFF_STATUS());
  request.timeoutSeconds = 30;
  // The panel may be gone when the answer arrives, so the callback tests this reference before it
  // fills anything.
  pf::Ref<PlayerBuffStatus> self(this);
  // A failed reply leaves every row hidden, without a word.
  auto asking = server->RunFramed(kBuffStatusFrame, std::move(request), [self](const ServerManager::FramedReply& reply) {
    if (self) self->Fill(*reply.rsp.data);
  });
  co_await asking;
}

// A purchase can finish after the panel was closed. Nothing is asked then, because the next
// showing sends its own request anyway.
void PlayerBuffStatus::Rebuild() {
  if (gameObject().activeInHierarchy()) StartCoroutine(Setting());
}

// Writes all the rows from one reply. Rows 0 to 4 get a button, rows 5 to 10 only inform.
void PlayerBuffStatus::Fill(const nlohmann::json& data) {
  // The row helper below indexes without a test of its own, so the number of cells is checked once
  // here, before any row is shown.
  if (CellList.size() < static_cast<std::size_t>(kRows)) return;
  DataManager* dm = DataManager::instance();
  // Returning here leaves the rows hidden, as Setting made them.
  if (!dm) return;
  auto row = [this](int i) -> Cell_PlayerBuff& { return *CellList[static_cast<std::size_t>(i)]; };
  for (const auto& cell : CellList)
    if (cell) cell->gameObject().SetActive(true);
  auto fill = [](Cell_PlayerBuff& cell, std::string title, std::string_view icon, std::string context, std::string status) {
    Set(cell.TitleText, std::move(title));
    if (cell.IconImage) cell.IconImage->sprite = shop_kit::IconSprite(icon);
    Set(cell.Context, std::move(context));
    Set(cell.ItemLimitTimeText, std::move(status));
  };
  // A missing key means that the buff is not running and gives the plain "65711" text. A text that
  // is there but cannot be read shows the same and is logged as well, so the two cases can be told
  // apart.
  auto timeRow = [](const nlohmann::json& reply, std::string_view key) {
    const auto text = EM::GetString(reply, key);
    if (!text) return Localized("65711");
    if (auto shown = EndTimeText(*text, true)) return *shown;
    pf::debuglog::Write(pf::LogLevel::Warning, "PlayerBuffStatus: " + std::string(key) + " \"" + *text + "\" is no time");
    return Localized("65711");
  };
  // Interactable has three cases: true and false set the button, no value leaves its state as it
  // is. The label is written even when the cell has no button.
  auto button = [this](Cell_PlayerBuff& cell, std::string label, std::optional<bool> interactable, auto action) {
    if (cell.ItemBuyBtn) {
      cell.ItemBuyBtn->gameObject().SetActive(true);
      if (interactable) cell.ItemBuyBtn->SetInteractable(*interactable);
      ui::OnClick(*cell.ItemBuyBtn, this, std::move(action));
    }
    Set(cell.ItemBuyText, std::move(label));
  };
  // Hides the whole button, not just its click, since these rows have nothing to sell.
  auto noButton = [](Cell_PlayerBuff& cell) {
    if (cell.ItemBuyBtn) cell.ItemBuyBtn->gameObject().SetActive(false);
  };
  // An owned package shows "65712" on a disabled button; one not owned shows "Buy". The click
  // handler copies the product id because it runs long after this call has returned.
  auto packageButton = [&](Cell_PlayerBuff& cell, bool owned, const std::string& productId) {
    // Unsold (no price yet) stays disabled rather than opening a half-filled popup.
    button(cell, owned ? Localized("65712") : "Buy", !owned && Sellable(productId),
           [this, productId] { BuyPackage(productId); });
  };

  fill(row(0), Localized("2"), "space_time_3", Localized("65706") + " X5", timeRow(data, "CASH_ANI_LIMIT_TIME"));
  // The button is left as it is whatever the player's Cash, since BuySpeedUp tests the price on
  // the click. The 1000 in the label is written out, so it has to change together with
  // kSpeedUpPrice.
  button(row(0), "1000 (6H)", std::nullopt, [this] { BuySpeedUp(); });

  fill(row(1), Localized("65423"), "reverse_package", Localized("65697"), Localized("65713"));
  packageButton(row(1), EM::GetBoolean(data, "BUY_REVERSE_PACKAGE"), "reverse_package");
  fill(row(2), Localized("78"), "maintain_package", Localized("65435"), Localized("65713"));
  packageButton(row(2), EM::GetBoolean(data, "BUY_MAINTAIN_PACKAGE"), "maintain_package");

  fill(row(3), Localized("65426"), "vornal_relics", Localized("65701"), timeRow(data, "CASH_POINT_UP_LIMIT_TIME"));
  // Without its catalogue row the point-up has nothing to sell.
  button(row(3), "2000", CatalogueRow("P_7Day") != nullptr, [this] { BuyPointUp(); });

  // The presence of the text is what marks the monthly package as owned. Its content only decides
  // which end date is shown.
  const auto monthly = EM::GetString(data, "BUY_MONTHLY_PACKAGE");
  std::optional<std::string> monthlyEnd = monthly ? EndTimeText(*monthly, false) : std::nullopt;
  if (monthly && !monthlyEnd) monthlyEnd = *monthly;  // owned all the same; shown as sent
  fill(row(4), Localized("43204"), "monthly_package_1", "", monthlyEnd.value_or(RedNone()));
  // Ownership is taken from the reply's text and not from monthlyEnd, so an unreadable date still
  // disables the button.
  packageButton(row(4), monthly.has_value(), "inapp_get_monthly");

  const std::string event = "[EVENT] ";
  fill(row(5), event + Localized("65714"), "game_event_working_bonus", Localized("65714"),
       Bonus(dm->AddMainGoldBonusWorkPercent, "[EVENT] <color=red>{0}%</color>UP!"));
  fill(row(6), event + Localized("65715"), "game_event_learning_bonus", Localized("65715"),
       Bonus(dm->SubtractMainGoldBonusLearningPercent, "[EVENT] <color=red>{0}%</color>DOWN!"));
  fill(row(7), event + Localized("65716"), "game_event_adventure_gold_bonus", Localized("65716"),
       Bonus(dm->AddAdventureGoldBonusPercent, "[EVENT] <color=red>{0}%</color>UP!"));
  // The one bonus percentage that is read from this reply; the other bonus rows take theirs from
  // DataManager.
  fill(row(8), event + Localized("65717"), "game_event_point_bonus", Localized("65717"),
       Bonus(EM::GetInt(data, "GAME_EVENT_REVERSE_BONUS_POINT_UP"), "[EVENT] <color=red>{0}%</color>UP!"));
  fill(row(9), Localized("65754"), "schedule_increased", "",
       Bonus(dm->SCHEDULE_SUCCESS_BONUS_PERCENT, "<color=red>{0}%</color>UP!"));
  fill(row(10), Localized("65755"), "schedule_increased", "",
       Bonus(dm->SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT, "<color=red>{0}%</color>UP!"));
  // Starts right after the last row with a button. Giving row 5 a button would mean moving this
  // start too.
  for (int i = 5; i < kRows; ++i) noButton(row(i));
}

// ---- the five buttons ----

void PlayerBuffStatus::BuySpeedUp() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  if (dm->Cash < kSpeedUpPrice) {
    // With too little Cash the panel closes first, so that the menu opened next is not behind it.
    Back();
    if (MenuLink* menu = MenuLink::Find()) menu->Menubtn(8);
    return;
  }
  auto* dialog = PopupManagerScript::Show<CommonPopupScript>(true, true);
  if (!dialog) return;
  pf::Ref<PlayerBuffStatus> self(this);
  dialog->SetPopup(Localized("167"), Localized("21"), Localized("30114"), [self] {
    DataManager* data = DataManager::instance();
    // Cash is tested again on confirming, because it may have been spent while the dialog was
    // open.
    if (!data || data->Cash < kSpeedUpPrice) return;
    ServerManager* server = ServerManager::Instance();
    // Started on the ServerManager and not on this panel, so the purchase belongs to an object
    // that Back does not switch off.
    server->StartCoroutine(server->PurchaseCash("Speed_Up", "Speed_Up", "S_6Time", "Cash", 2001, [self] {
      if (self) self->Rebuild();
    }));
  }, Localized("30115"), [] {}, true, false);
}

void PlayerBuffStatus::BuyPointUp() {
  DataManager* dm = DataManager::instance();
  const auto row = CatalogueRow("P_7Day");
  // Without its catalogue row nothing can be sold: never a half-filled popup.
  if (!dm || !row) return;
  if (dm->Cash < row->Ruby) {
    // The shop is activated before its tab is chosen, as it may be hidden when found. Unlike in
    // BuySpeedUp, this panel stays open.
    if (CashShop* shop = pf::FindFirst<CashShop>(true)) {
      shop->gameObject().SetActive(true);
      shop->Tab(0);
    }
    return;
  }
  ShopPopup* popup = ShopPopup::Show();
  if (!popup) return;
  pf::Ref<PlayerBuffStatus> self(this);
  popup->SetRubyItem(row->Name, row->Explanation, row->Icon, row->Count, "", std::to_string(row->Ruby),
                     row->PackageName, "",
                     [self, row] {
                       // The captured shared pointer keeps the catalogue row alive until the
                       // player confirms, even if the list has changed by then.
                       if (SoundManager* sound = SoundManager::instance()) sound->cashItemBuyPurchaseSound();
                       ServerManager* server = ServerManager::Instance();
                       server->StartCoroutine(server->PurchaseCash(row->ItemType, row->ItemType, "P_7Day", "Cash",
                                                                   row->ItemId, [self] {
                                                                     if (self) self->Rebuild();
                                                                   }));
                     },
                     Localized("30115"), [] {}, true, true);
}

void PlayerBuffStatus::BuyPackage(const std::string& productId) {
  // Looked up again on the click, since the lists may have changed after Fill enabled the button.
  // The product pointer is used only during this call; the callback below keeps the id instead.
  const IAPManager::iapInfoList* product = IAPManager::Instance()->Find(productId);
  const auto row = CatalogueRow(productId);
  const auto config = ConfigRow(productId);
  // The store, the catalogue and the configuration must all know it: never a half-filled popup.
  if (!product || !row || !config) {
    pf::debuglog::Write(pf::LogLevel::Warning, "PlayerBuffStatus: " + productId + " is not sold now");
    return;
  }
  ShopPopup* popup = ShopPopup::Show();
  if (!popup) return;
  pf::Ref<PlayerBuffStatus> self(this);
  popup->SetIAP(*row, *config, IAPManager::PriceText(product), row->Explanation, "",
                [self, productId] {
                  // The panel closes before the store is called, and the purchase goes on even if
                  // the panel is already gone. No rebuild is asked for here: the next showing
                  // fetches the state.
                  if (self) self->Back();
                  IAPManager::Instance()->BuyProductID(productId);
                },
                Localized("30115"), [] {}, true, true);
}
