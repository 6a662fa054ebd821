/*
 * Builds the bodies of the shop, chest, item, buff and free-ruby requests and runs each one as a
 * framed server operation whose handler applies the reply. An operation passes a built request and
 * a reply handler to RunFramed or RunFramedAwaited and then awaits the result. In the chest and
 * item purchases the handler stores the reply in the game state before it calls a screen, so the
 * screen reads the new values. Screens are reached through listener slots that may be empty; a
 * missing screen loses its update while the data is still applied.
 */
#include "server/ServerManager.h"

// The requests that spend or earn the three currencies. The server prices and checks every
// purchase; the client only applies the amounts of a successful reply and tells the screen that
// started it, so nothing is granted before the server has answered.
#include <chrono>
#include <string_view>
#include <utility>

#include "core/AutoHidePopUp.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "core/UnicodeSpace.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "server/ServerAPIController.h"
#include "server/ServerDate.h"

namespace {

using EM = ExtensionMethods;
using nlohmann::json;

// A null JSON value that stands for a missing member. It has static storage, so the lookups below
// can return a reference to it instead of to a temporary.
const json kNone;

// The array inside an object member ("PLAYER_EQUIPMENT_ITEM_DATA"."PlayerEquipmentServerDatas").
const json& NestedList(const json& data, std::string_view object, std::string_view list) {
  // A missing outer object and a missing inner list both end in kNone, so callers need no test of
  // their own. Otherwise the result points into data and must not be kept longer than the reply.
  const json* outer = EM::GetGSData(data, object);
  const json* inner = outer ? EM::GetGSData(*outer, list) : nullptr;
  return inner ? *inner : kNone;
}

// The one-level form of NestedList, with the same lifetime rule: the reference is good only as
// long as data is.
const json& Member(const json& data, std::string_view key) {
  const json* value = EM::GetGSData(data, key);
  return value ? *value : kNone;
}

// Without a running engine or a clock service the offset is zero, so ReadDate can still parse
// dates.
std::chrono::minutes LocalOffset() {
  if (pf::Engine::HasCurrent() && pf::Engine::Current().services().clock)
    return pf::Engine::Current().clock().LocalOffset();
  return std::chrono::minutes(0);
}

// A date text that is not blank replaces the time; one that is no date leaves it. True when the
// text was not blank.
bool ReadDate(const json& data, std::string_view key, std::optional<DataManager::TimePoint>& target) {
  auto text = EM::GetString(data, key);
  if (!text || unicode::IsBlank(std::string_view(*text))) return false;
  // The target is assigned only after a successful parse. A bad text is logged and still gives
  // true, so callers that refresh a timer on true do so with the old time.
  if (auto parsed = ServerDate::Parse(*text, LocalOffset())) target = *parsed;
  else
    pf::debuglog::Write(pf::LogLevel::Warning,
                        "ServerManager: " + std::string(key) + " \"" + *text + "\" is no date; the time is kept");
  return true;
}

// Treats a screen that exists but is hidden like one that is absent. Handlers that must reach a
// hidden screen too call Get on the slot instead.
template <class T>
T* Shown(const ListenerSlot<T>& slot) {
  T* screen = slot.Get();
  return screen && screen->IsShown() ? screen : nullptr;
}

// The chest presentation of a chest row; none for a row without one.
std::optional<std::string> ChestKind(int packageId) {
  // Ids 1, 999 and 9999 share presentation "1", while 2 to 5 use their own number, so 3 gives "3".
  // Another id, such as 6, gives no value, and BuyGacha then opens no box.
  switch (packageId) {
    case 1:
    case 999:
    case 9999:
      return "1";
    case 2:
    case 3:
    case 4:
    case 5:
      return std::to_string(packageId);
    default:
      return std::nullopt;
  }
}

// Serves both as the analytics event name and as the key of the stored flag. Changing it would
// make the flag read 0 again, and the one-time event would be sent once more.
constexpr std::string_view kTenCountEvent = "GACHA_SPECIAL_ITEM_TEN_COUNT";

}  // namespace

// ---- requests ----

pf::HttpRequest ServerManager::PurchaseCashRequest(const std::string& goodsType, const std::string& itemType,
                                                   const std::string& itemName, const std::string& buyGoodsType,
                                                   int itemID) {
  // The ordered JSON type keeps the members in the order they are added here.
  nlohmann::ordered_json body;
  body["goodsType"] = goodsType;
  body["itemType"] = itemType;
  body["itemName"] = itemName;
  body["buyGoodsType"] = buyGoodsType;
  body["itemID"] = itemID;
  return JsonRequest(ServerAPIController::PurchaseEvent(), body);
}

pf::HttpRequest ServerManager::GachaRequest(int type, const std::string& purchaseType) {
  nlohmann::ordered_json body;
  body["type"] = type;
  body["purchaseType"] = purchaseType;
  return JsonRequest(ServerAPIController::GET_GACHA_EVENT(), body);
}

pf::HttpRequest ServerManager::ShopItemRequest(int itemId, int itemCount, const std::string& buyGoodsType,
                                               const std::string& select, const std::string& shopType) {
  // Buying and selling use this same body and address, so the two differ only in the values the
  // caller passes. The key spelling is mixed, "ItemId" beside "buyGoodsType", and has to stay
  // exactly as written.
  nlohmann::ordered_json body;
  body["ItemId"] = itemId;
  body["ItemCount"] = itemCount;
  body["buyGoodsType"] = buyGoodsType;
  body["Select"] = select;
  body["ShopType"] = shopType;
  return JsonRequest(ServerAPIController::SHOP_ITEM_PURCHASE_EVENT(), body);
}

pf::HttpRequest ServerManager::BuffRequest(std::string buffType) {
  // The text is taken by value so that it can be moved into the form field.
  return FormRequest(ServerAPIController::BUFF(), {{"buffType", std::move(buffType)}});
}

pf::HttpRequest ServerManager::FreeRubyAdsRequest(std::string adsType) {
  return FormRequest(ServerAPIController::FREE_RUBY_ADS(), {{"adsType", std::move(adsType)}});
}

// ---- operations ----

pf::Routine ServerManager::PurchaseCash(std::string Type, std::string ItemType, std::string ItemName,
                                        std::string BuyGoldType, int ItemId, std::function<void()> customAction) {
  // The handler captures customAction by move, because it runs after the reply, when the caller's
  // own copy may be gone.
  auto buying =
      RunFramed(ServerOperationFrames::PurchaseCash, PurchaseCashRequest(Type, ItemType, ItemName, BuyGoldType, ItemId),
                [this, customAction = std::move(customAction)](const FramedReply& reply) {
                  // Comes first, so the screens called below draw from the refreshed state.
                  CommonDataRefresh(*reply.rsp.data);
                  // At most one of the two screens is told: a shown cash shop wins, and the popup
                  // is asked only when the shop is missing or hidden.
                  if (CashShopListener* shop = Shown(screens.cashShop)) shop->Buy_Complete();
                  else if (TodayPopupListener* today = Shown(screens.todayPopup)) today->Buy_Complete();
                  if (playerEquipmentDataSetting) playerEquipmentDataSetting();
                  if (RelicsListener* relics = Shown(screens.relics)) relics->R_Setting();
                  if (ScheduleListener* planner = Shown(screens.schedule)) planner->Full_Schedule();
                  // Runs last, when state and screens are up to date. An empty function is allowed
                  // and has to be tested, since calling one throws.
                  if (customAction) customAction();
                });
  co_await std::move(buying);
}

// Gives true only when the reply was applied. A null row is logged and gives false before a
// request is built.
pf::Task<bool> ServerManager::BuyGacha(std::shared_ptr<TableRecordTypes::RelicClass> targetDataRelic,
                                       std::string buyType) {
  if (!targetDataRelic) {
    pf::debuglog::Write(pf::LogLevel::Error, "ServerManager: BuyGacha without a chest row");
    co_return false;
  }
  // Copied out of the row, so the handlers below need not keep the row alive.
  const int packageId = targetDataRelic->PackageID;
  // The handlers hold this reference and test it before use, because the manager may be gone by
  // the time the answer arrives.
  pf::Ref<ServerManager> self(this);
  auto hideBackdrop = [self](FramedOutcome) {
    if (!self) return;
    // Uses Get rather than Shown, so the backdrop is taken down even if the shop is hidden by now.
    // The outcome passed in makes no difference.
    if (CashShopListener* shop = self->screens.cashShop.Get()) shop->HideResult_BG();
  };
  auto opening = RunFramedAwaited(
      ServerOperationFrames::BuyGacha, GachaRequest(packageId, buyType),
      [self, packageId, buyType](const FramedReply& reply) {
        if (!self) return;
        ServerManager& server = *self;
        const json& data = *reply.rsp.data;
        server.CommonDataRefresh(data);
        // A reply without the list passes a null value on instead of skipping the call.
        server.SetPlayerGachaList(Member(data, "getItemList"));
        server.setPlayerEquipmentInventoryData(
            NestedList(data, "PLAYER_EQUIPMENT_ITEM_DATA", "PlayerEquipmentServerDatas"));
        DataManager* dm = DataManager::instance();
        // The state is tested first because the date is written straight into it. Both free-box
        // displays are refreshed only when the reply carried a date text.
        if (dm && ReadDate(data, "NEXT_FREEBOX_DATE", dm->NEXT_FREEBOX_TIME)) {
          if (HomeSceneListener* home = server.screens.homeScene.Get()) home->RefreshFreeBoxTime();
          if (CashShopListener* shop = server.screens.cashShop.Get()) shop->RefreshFreeBox();
        }
        if (server.playerEquipmentDataSetting) server.playerEquipmentDataSetting();
        // Precedes OpenBox below, so the tutorial title is set before the chest opens.
        if (buyType == "TUTORIAL_SPECIAL_ITEM" || buyType == "TUTORIAL_SPECIAL_FURNITURE")
          if (ChestListener* chest = server.screens.chest.Get()) chest->SetTutorialTitle(buyType);
        // The chest opens only over a visible cash shop. For package 4 with the shop shown,
        // ChestKind gives "4", OpenBox("4") runs, and then the costume check and the package tab
        // are brought up to date.
        if (CashShopListener* shop = Shown(server.screens.cashShop)) {
          if (auto kind = ChestKind(packageId)) {
            if (ChestListener* chest = server.screens.chest.Get()) chest->OpenBox(*kind);
            if (packageId == 4) {
              shop->ExistsAllCostumeCheck();
              shop->PackageTab_Package_Setting();
            }
          }
        }
        if (RelicsListener* relics = Shown(server.screens.relics)) relics->R_Setting();
        // Only package 3 bought with "POINT" is counted. The first such purchase sends both events
        // below; the second finds the flag at 1 and sends only the repeat.
        if (packageId == 3 && buyType == "POINT") {
          auto& analytics = pf::Analytics::Current();
          // The first ten-chest on this device is counted once, every one as a repeat.
          if (Crypto::GetInt(kTenCountEvent, 0) == 0) {
            analytics.LogEvent(kTenCountEvent, "percent", 100);
            Crypto::SetInt(kTenCountEvent, 1);
          }
          analytics.LogEvent("GACHA_SPECIAL_ITEM_TEN_COUNT_REPEAT", "percent", 100);
        }
      },
      hideBackdrop);
  // The outcome is the only thing the caller learns; the contents of the reply have already been
  // applied by the handler.
  const FramedOutcome outcome = co_await opening;
  co_return outcome == FramedOutcome::Applied;
}

namespace {
// With no sound manager the purchase goes on silently.
void PlayBuySound() {
  if (SoundManager* sound = SoundManager::instance()) sound->goldItemBuyPurchaseSound();
}
void PlaySellSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->goldItemSellPurchaseSound();
}
}  // namespace

// Type, select and Where are sent to the server. The lower-case type, obj and Count stay on the
// client and are handed to the screen that started the purchase. Where also picks that screen:
// "Pedding" for the peddler, "Shop" for the street shop.
pf::Task<> ServerManager::BUY_ITEM(int itemId, int itemCount, std::string Type, std::string Where, std::string select,
                                   std::string type, pf::Ref<pf::GameObject> obj, int Count) {
  pf::Ref<ServerManager> self(this);
  // The street shop's dimmer is lifted by OK of its dialog; the peddler has none to lift.
  auto dialogOk = [self, Where](FramedOutcome outcome) -> std::function<void()> {
    // A purchase from "Shop" gets an OK action for every outcome. One from "Pedding" gets it only
    // for ExchangeFailed, and otherwise nullptr, meaning no action.
    if (outcome != FramedOutcome::ExchangeFailed && Where != "Shop") return nullptr;
    return [self] {
      // Manager and screen are looked up when OK is pressed, not when the dialog is built, since
      // either may have gone in between.
      if (StreetShopListener* shop = self ? self->screens.streetShop.Get() : nullptr) shop->HideBuy_Sale_BG();
    };
  };
  auto buying = RunFramedAwaited(
      ServerOperationFrames::BUY_ITEM, ShopItemRequest(itemId, itemCount, Type, select, Where),
      [self, Where, type, obj, Count](const FramedReply& reply) {
        // Needs no manager, so it plays before the test of self.
        PlayBuySound();
        if (!self) return;
        ServerManager& server = *self;
        const json& data = *reply.rsp.data;
        server.CommonDataRefresh(data);
        server.setPlayerEquipmentInventoryData(
            NestedList(data, "PLAYER_EQUIPMENT_ITEM_DATA", "PlayerEquipmentServerDatas"));
        server.setPlayerPurchaseData(NestedList(data, "PlayerPurchaseItemList", "PlayerPurchaseDatas"));
        // Any other value of Where still has its data applied above, but no screen is told.
        if (Where == "Pedding") {
          if (PeddlerListener* peddler = server.screens.peddler.Get()) peddler->Buy_Complete(obj, Count);
        } else if (Where == "Shop") {
          if (StreetShopListener* shop = server.screens.streetShop.Get()) shop->Buy_Complete(obj, Count, type);
        }
        if (server.playerEquipmentDataSetting) server.playerEquipmentDataSetting();
      },
      [](FramedOutcome) { PlayBuySound(); }, dialogOk);
  co_await buying;
}

pf::Routine ServerManager::SALE_ITEM(int itemId, int itemCount, std::string Type, std::string Where, std::string select,
                                     std::string type, pf::Ref<pf::GameObject> obj, int Count) {
  pf::Ref<ServerManager> self(this);
  // Unlike in BUY_ITEM, the OK action is given for every outcome and whatever Where holds.
  auto dialogOk = [self](FramedOutcome) -> std::function<void()> {
    return [self] {
      if (StreetShopListener* shop = self ? self->screens.streetShop.Get() : nullptr) shop->HideBuy_Sale_BG();
    };
  };
  auto selling = RunFramed(
      ServerOperationFrames::SALE_ITEM, ShopItemRequest(itemId, itemCount, Type, select, Where),
      [this, type, obj, Count](const FramedReply& reply) {
        PlaySellSound();
        if (StreetShopListener* shop = screens.streetShop.Get()) shop->Sale_Complete(obj, Count, type);
        CommonDataRefresh(*reply.rsp.data);
      },
      [](FramedOutcome) { PlaySellSound(); }, dialogOk);
  co_await std::move(selling);
}

// Only type goes to the server. What happens to the reply depends on name, so the two must
// describe the same purchase.
pf::Routine ServerManager::BuyBuff(std::string type, std::string name, std::shared_ptr<ServerBaseItemClass> nowdata) {
  auto buying =
      RunFramed(ServerOperationFrames::BuyBuff, BuffRequest(type), [this, name, nowdata](const FramedReply& reply) {
        const json& data = *reply.rsp.data;
        DataManager* dm = DataManager::instance();
        // Without a game state nothing is applied and no screen is told of the purchase.
        if (!dm) return;
        dm->AD_Ani = EM::GetLong(data, "USER_AD_ANI");
        dm->Point = EM::GetInt(data, "Point");
        dm->Cash = EM::GetInt(data, "Cash");
        // These two are kept as items, so the inventories are read from the reply for them alone.
        // They then share the buff screen's completion call with the four timed names below.
        const bool item = name == "Bomb" || name == "Elixir";
        if (item) {
          setPlayerInventoryData(Member(data, "Inventory"), true);
          setPlayerEquipmentInventoryData(NestedList(data, "PLAYER_EQUIPMENT_ITEM_DATA", "PlayerEquipmentServerDatas"));
        }
        if (item || name == "HP_MP" || name == "SpeedUp" || name == "Damage" || name == "Hide") {
          if (BuffScreenListener* buffs = screens.buffScreen.Get()) buffs->PurchaseCompleteBuff(name);
        } else if (name == "Relics") {
          // The only branch that uses nowdata; other names may leave it null.
          if (RelicsListener* relics = screens.relics.Get()) relics->UnMountEquipItem(nowdata);
        } else if (name == "AniSpeedx2") {
          // Set before the two screens are called, so they find the faster speed already on. A
          // name that matches no branch changes only the three amounts above.
          dm->_isUseSpeedBuffx2 = true;
          if (SpeedBuffListener* home = screens.speedBuff.Get()) home->useSpeedBuffx2();
          if (ScheduleListener* planner = screens.schedule.Get()) planner->Full_Schedule();
        }
      });
  co_await std::move(buying);
}

// Type "VIEW" asks to watch a video; with another Type the reply only updates the stamp and the
// next possible time.
pf::Routine ServerManager::AdsFreeRubyTime(std::string Type) {
  auto asking = RunFramed(ServerOperationFrames::AdsFreeRubyTime, FreeRubyAdsRequest(Type),
                          [this, Type](const FramedReply& reply) {
                            const json& data = *reply.rsp.data;
                            // The grant moved the wallet on the server: later saves are built after it.
                            if (data.contains("MONEY_STAMP")) TakeMoneyStamp(data);
                            // Both conditions are needed: the server must allow an ad and the call
                            // must have been made for viewing.
                            if (EM::GetBoolean(data, "ADS_POSSIBLE") && Type == "VIEW") {
                              // No request follows the video: it only ends in a toast.
                              if (RewardedAdListener* ads = screens.rewardedAd.Get())
                                ads->ShowRewardedVideo("FreeRuby", [] {
                                  // The callback captures nothing, so it can run after the manager
                                  // is gone. The popup object and its component are both tested
                                  // before the text is set.
                                  if (pf::GameObject* toast = AutoHidePopUp::ShowPopup(AutoHidePopUp::kPath))
                                    if (auto* popup = toast->GetComponent<AutoHidePopUp>())
                                      popup->SetPopup(EM::GetLocalizingText("167"), EM::GetLocalizingText("65751"), 3);
                                });
                            }
                            // The result of ReadDate is ignored, as both displays below are
                            // refreshed in either case.
                            if (DataManager* dm = DataManager::instance())
                              ReadDate(data, "ADS_POSSIBLE_TIME", dm->NEXT_ADS_FREE_RUBY_TIME);
                            // The shop is refreshed only while shown, the menu hub whenever it
                            // exists.
                            if (CashShopListener* shop = Shown(screens.cashShop)) shop->RefreshFreeAdsRubyTime();
                            if (MenuHubListener* hub = screens.menuHub.Get()) hub->RefreshFreeAdsRubyTime();
                          });
  co_await std::move(asking);
}
