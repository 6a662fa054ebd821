#include "server/ServerManager.h"

// Real-money purchases. The store only ever gives the client a signed receipt; the client hands
// it to the server's receipt check and applies what the server answers, so nothing is credited
// on the client's word: a forged, replayed or other player's receipt is refused there and the
// refusal is shown like any other shop error.
#include <string>
#include <utility>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Reflect.h"
#include "platform/Log.h"
#include "server/ServerAPIController.h"

namespace {

using EM = ExtensionMethods;
using nlohmann::json;

const json kNone;

const json& Member(const json& data, std::string_view key) {
  const json* value = EM::GetGSData(data, key);
  return value ? *value : kNone;
}

template <class T>
T* Shown(const ListenerSlot<T>& slot) {
  T* screen = slot.Get();
  return screen && screen->IsShown() ? screen : nullptr;
}

}  // namespace

pf::HttpRequest ServerManager::PurchaseReceiptRequest(const std::string& receipt, const std::string& signature) {
  nlohmann::ordered_json body;
  body["receipt"] = receipt;
  body["signature"] = signature;
  return JsonRequest(ServerAPIController::StoreReceipt(), body);
}

pf::Routine ServerManager::PurchaseReceipt(std::string productId, std::string receipt, std::string signature) {
  auto checking = RunFramed(ServerOperationFrames::PurchaseReceipt, PurchaseReceiptRequest(receipt, signature),
                            [this, productId](const FramedReply& reply) {
                              // The server names what it granted; a receipt is for one product.
                              const std::string granted = EM::GetString(*reply.rsp.data, "productId").value_or(productId);
                              ApplyPurchaseGrant(granted, *reply.rsp.data);
                            });
  co_await std::move(checking);
}

void ServerManager::ApplyPurchaseGrant(const std::string& productId, const json& data) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  CommonDataRefresh(data);
  dm->IAPCheck = EM::GetBoolean(data, "PLAYER_IAP");
  if (const json* equipment = EM::GetGSData(data, "PLAYER_EQUIPMENT_ITEM_DATA"))
    setPlayerEquipmentInventoryData(Member(*equipment, "PlayerEquipmentServerDatas"));
  dm->_PlayerPurchaseIapData.clear();
  for (const json& element : Member(data, "PLAYER_PURCHASE_DATA").is_array() ? Member(data, "PLAYER_PURCHASE_DATA")
                                                                              : json::array()) {
    auto count = std::make_shared<DataManager::PlayerPurchaseIapDataClass>();
    std::string error;
    if (reflect::FromJson(element, *count, error)) dm->_PlayerPurchaseIapData.push_back(std::move(count));
  }
  dm->Monthly_Package = EM::GetInt(data, "USER_MONTHLY_PACKAGE");
  if (dm->Monthly_Package >= 1) {
    dm->BuyMonthly = true;
    dm->_isUsePointUpBuff20 = true;
    if (dm->_isUsePointUpBuff30) dm->_isUsePointUpBuff50 = true;
  }
  dm->BuyWeekly = data.contains("USER_WEEKLY_PACKAGE");
  if (playerEquipmentDataSetting) playerEquipmentDataSetting();

  CashShopListener* shop = Shown(screens.cashShop);
  if (shop) {
    shop->ToTalRefresh();
    shop->Buy_Complete();
  } else if (PremiumPopupListener* premium = Shown(screens.premiumPopup)) {
    premium->Buy_Complete();
  }
  if (productId == "inapp_get_monthly") {
    if (PaidAttendanceListener* paid = screens.paidAttendance.Get()) paid->OpenPaidAttendance();
    if (shop) shop->BuyMonthlyPackageCheck();
  } else if (productId == "inapp_get_weekly") {
    if (shop) shop->BuyDailyPackageCheck();
  }
}
