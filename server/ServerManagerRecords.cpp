/*
 * Copies the records carried by server replies into DataManager: money and buff counts, inventory,
 * equipment, endings, purchases, gacha results and banners. The list setters empty their target
 * and refill it, passing over elements that cannot be read, so a missing list means an empty one;
 * only the inventory can be added to instead. Inventory entries are joined with the loaded item
 * catalogue and upgrade table, which therefore have to be filled first. CommonDataRefresh combines
 * the inventory, the money and its stamp for replies that carry all of them. Banners are chosen at
 * once, but each enters the list only when its picture has arrived.
 */
#include "server/ServerManager.h"

// The records that replies carry: the common refresh and the player-record setters.
#include <algorithm>
#include <chrono>
#include <string_view>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Reflect.h"
#include "core/UnicodeSpace.h"
#include "platform/ImageFile.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "server/ServerDate.h"

namespace {

// The check matters because a loop over a json object would visit its values, and one over a
// number or text would visit that single value. The empty array is static, so the returned
// reference stays valid.
const nlohmann::json& ArrayOrEmpty(const nlohmann::json& value) {
  static const nlohmann::json empty = nlohmann::json::array();
  return value.is_array() ? value : empty;
}

// Each element read by name into a fresh record; an element that does not fit is skipped.
template <class T, class F>
void ForEachRecord(const nlohmann::json& list, F&& add) {
  for (const auto& element : ArrayOrEmpty(list)) {
    auto record = std::make_shared<T>();
    std::string error;
    // The error text is dropped: an element that does not fit disappears without a log line.
    if (reflect::FromJson(element, *record, error)) add(std::move(record));
  }
}

// Falls back to 0 minutes when there is no engine or clock to ask.
std::chrono::minutes LocalOffset() {
  if (pf::Engine::HasCurrent() && pf::Engine::Current().services().clock)
    return pf::Engine::Current().clock().LocalOffset();
  return std::chrono::minutes(0);
}

}  // namespace

void ServerManager::TakeMoneyStamp(const nlohmann::json& data) {
  // PlayerDataSaveBody sends this number back with the gold, so it has to come from the same reply
  // as the gold in DataManager.
  moneyStamp_ = ExtensionMethods::GetLong(data, "MONEY_STAMP");
}

void ServerManager::CommonDataRefresh(const nlohmann::json& data) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const auto pointUp = ExtensionMethods::GetLong(data, "USER_POINT_UP");
  const auto cashAni = ExtensionMethods::GetLong(data, "USER_CASH_ANI");
  const int slot = ExtensionMethods::GetInt(data, "USER_SLOT");
  const int gold = ExtensionMethods::GetInt(data, "Gold");
  const int point = ExtensionMethods::GetInt(data, "Point");
  const int cash = ExtensionMethods::GetInt(data, "Cash");
  static const nlohmann::json none;
  const auto* inventory = ExtensionMethods::GetGSData(data, "Inventory");
  // A reply without Inventory passes null, and as the flag asks for clearing, the inventory is
  // then empty.
  setPlayerInventoryData(inventory ? *inventory : none, true);
  dm->Point_up = pointUp;
  dm->Cash_Ani = cashAni;
  dm->Slot = slot;
  dm->Point = point;
  dm->Cash = cash;
  dm->Gold = gold;
  // Taken together with the gold just stored, with no suspension in between, so a save cannot pair
  // new gold with an old stamp.
  TakeMoneyStamp(data);
  // Flags are only ever set here; the count-downs clear them.
  if (cashAni >= 1) dm->_isUseSpeedBuffx3 = true;
  if (pointUp >= 1) dm->_isUsePointUpBuff30 = true;
  if (dm->_isUsePointUpBuff20 && dm->_isUsePointUpBuff30) dm->_isUsePointUpBuff50 = true;
  dm->SCHEDULE_SUCCESS_BONUS_PERCENT = ExtensionMethods::GetInt(data, "SCHEDULE_SUCCESS_BONUS_PERCENT");
  dm->SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT =
      ExtensionMethods::GetInt(data, "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT");
  // Called last, when the new counts and flags are in place; the hook may be unset.
  if (restartTimedBuffs) restartTimedBuffs();
}

// ---- player records ----

void ServerManager::setPlayerInventoryData(const nlohmann::json& playerInventory, bool isClearItem) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // With false the new items are appended, and one that is already listed appears twice.
  if (isClearItem) dm->PlayerInventoryItemClass.clear();
  const auto offset = LocalOffset();
  for (const auto& element : ArrayOrEmpty(playerInventory)) {
    auto item = std::make_shared<ServerBaseItemClass>();
    std::string error;
    if (!reflect::FromJson(element, *item, error)) continue;
    // Read on its own after the general read, so the count always comes from this key.
    item->itemCount = ExtensionMethods::GetInt(element, "itemCount");
    if (auto date = ExtensionMethods::GetString(element, "limitDate")) {
      // A text that is no date becomes the clock's epoch; an element without limitDate keeps what
      // the record already has.
      item->limitDate = ServerDate::Parse(*date, offset).value_or(ServerDate::TimePoint{});
    }
    // An item the loaded catalogue does not know cannot be built; the server and the game data
    // are expected to match, so it is left out rather than shown half-made.
    auto catalogue = dm->serverBaseItemClasses.Find(item->Id);
    if (!catalogue || !catalogue->serverBasicItem) continue;
    // The basic part is cloned, so each owned item has its own. The special part below is shared
    // with the catalogue until an upgrade row replaces it.
    item->serverBasicItem = catalogue->serverBasicItem->Clone();
    item->serverSpecialItem = catalogue->serverSpecialItem;
    const int level = ExtensionMethods::GetInt(element, "UpgradeCount");
    // Level 0 means not upgraded, and an item without a special part has nothing to upgrade; both
    // keep the catalogue's data.
    if (level != 0 && item->serverSpecialItem) {
      item->serverSpecialItem->nowUpgradeLevel = level;  // the catalogue shows the level too
      std::shared_ptr<ServerSpecialItemUpgrade> row;
      int matches = 0;
      for (const auto& upgrade : dm->ServerSpecialItemUpgrades) {
        if (upgrade && upgrade->Id == item->Id && upgrade->itemLevel == level) {
          row = upgrade;
          ++matches;
        }
      }
      // Exactly one row must fit. For Id 7 at level 2, the rows (7,1) and (7,2) give one match and
      // the row is used; with (7,2) listed twice, or not at all, the item keeps the catalogue's
      // special part.
      if (matches == 1) {
        // A separate object, so the row's values reach only this item and not the shared catalogue
        // entry.
        auto special = std::make_shared<ServerSpecialItem>();
        special->nowUpgradeLevel = level;
        special->Id = row->Id;
        special->shortCode = row->shortCode;
        special->Resource = row->Resource;
        special->ScheduleEnglishName = row->ScheduleEnglishName;
        special->ScheduleAbilityCount = row->ScheduleAbilityCount;
        // The row may have no name; the new record then keeps its default. The same goes for
        // Ability below.
        if (row->scheduleName) special->scheduleName = *row->scheduleName;
        special->Gold = row->Gold;
        special->scheduleTriggerPercent = row->scheduleTriggerPercent;
        special->Month = row->Month;
        special->BeforeContext = row->BeforeContext;
        special->MiddleContext = row->MiddleContext;
        special->AfterContext = row->AfterContext;
        special->Type = row->Type;
        special->Probability = row->Probability;
        special->StatClass = row->StatClass;
        if (row->AbilityPercentNum) special->Ability = *row->AbilityPercentNum;
        item->serverSpecialItem = std::move(special);
      }
    }
    dm->PlayerInventoryItemClass.push_back(std::move(item));
  }
}

// Fills the list as the server holds it, both at the load and from the reply to an equipment save.
// PlayerEquipment, from which the save is built, is not touched here.
void ServerManager::setPlayerEquipmentInventoryData(const nlohmann::json& playerEquipmentData) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto& list = dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas;
  list.clear();
  ForEachRecord<DataManager::PlayerEquipmentServerData>(playerEquipmentData,
                                                        [&](auto record) { list.push_back(std::move(record)); });
}

void ServerManager::setPlayerEndingIllData(const nlohmann::json& PlayerEndingIllData) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto& list = dm->PlayerEnding->PlayerEndingDatas;
  list.clear();
  ForEachRecord<DataManager::PlayerEndingData>(PlayerEndingIllData,
                                               [&](auto record) { list.push_back(std::move(record)); });
  constexpr const char* kThreeEndings = "REINFORCE_THREE_COMPLETE_CHECK";
  // Logs once, when a reply holds exactly three endings and the stored mark is still 0. A player
  // who goes from two to four between replies is not logged.
  if (list.size() == 3 && Crypto::GetInt(kThreeEndings, 0) == 0) {
    pf::Analytics::Current().LogEvent(kThreeEndings, "percent", 100);
    // Keeps later replies that still hold three endings from logging the event again.
    Crypto::SetInt(kThreeEndings, 1);
  }
}

void ServerManager::setPlayerPurchaseData(const nlohmann::json& PlayerPurchaseData) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto& list = dm->playerPurchaseItem->PurchaseItem;
  // The reply holds the full list, so the old entries go instead of being merged.
  list.clear();
  ForEachRecord<DataManager::PlayerPurchaseItem>(PlayerPurchaseData,
                                                 [&](auto record) { list.push_back(std::move(record)); });
}

void ServerManager::SetPlayerGachaList(const nlohmann::json& gachGsDatas) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  dm->getGachaClasses.clear();
  ForEachRecord<GetGACHAClass>(gachGsDatas, [&](auto record) { dm->getGachaClasses.push_back(std::move(record)); });
}

// ---- banners ----

namespace {

// The platform words of a banner's "PLATFORM".
std::string_view PlatformWord() {
  // Needs a current engine, which is not tested here as it is in LocalOffset. Every platform but
  // the two named counts as "editor".
  switch (pf::Engine::Current().app().Platform()) {
    case pf::RuntimePlatform::Android:
      return "aos";
    case pf::RuntimePlatform::IPhonePlayer:
      return "ios";
    default:
      return "editor";
  }
}

// Whole words are compared, case included. An empty list holds nothing, so a banner that names no
// platform or no language is not shown.
bool Holds(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// A banner picture comes from an address of the server's choice, so it goes out through the
// engine's plain client: the game server's session token is not sent to it.
pf::Task<pf::HttpResponse> FetchPicture(pf::HttpClient& client, pf::HttpRequest request) {
  // Kept in a local so that the exchange lives in this coroutine's frame until the response is
  // there.
  auto exchange = pf::SendAsync(client, std::move(request));
  pf::HttpResponse response = co_await exchange;
  co_return response;
}

}  // namespace

void ServerManager::setBannerData(const nlohmann::json& bannerData) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const std::string_view platform = PlatformWord();
  // Emptied at once, while the pictures come in later, so the list starts out empty and its order
  // follows the downloads, not the reply.
  dm->_InventoryBannerClasses.clear();
  for (const auto& element : ArrayOrEmpty(bannerData)) {
    auto banner = std::make_shared<TableRecordTypes::InventoryBannerClass>();
    std::string error;
    // The first banner that is not shown ends the walk: the later ones are not looked at.
    if (!reflect::FromJson(element, *banner, error)) break;
    // The roll comes last and is drawn only when the other tests pass. It runs from 0 to 100: a
    // SHOWING_PERCENT of 50 passes on 0 to 50, 100 always passes, and 0 still passes on a roll of
    // 0.
    if (unicode::IsBlank(std::string_view(banner->IMAGE_URL)) || !Holds(banner->PLATFORM, platform) ||
        !Holds(banner->LANGUAGE, dm->environmentPlayerLanguage) ||
        pf::Engine::Current().random().RangeInclusive(0, 100) > banner->SHOWING_PERCENT)
      break;
    StartCoroutine(LoadBannerImage(std::move(banner)));
  }
}

// The record is taken by value, so the coroutine's frame shares its ownership and it outlives the
// caller's loop during the download.
pf::Routine ServerManager::LoadBannerImage(std::shared_ptr<TableRecordTypes::InventoryBannerClass> loadBannerInfo) {
  pf::HttpClient* client = pf::Engine::Current().services().http;
  if (!client || !loadBannerInfo) co_return;
  pf::HttpRequest request;
  request.url = loadBannerInfo->IMAGE_URL;
  request.method = "GET";
  auto fetching = FetchPicture(*client, std::move(request));
  pf::HttpResponse response = co_await fetching;
  // Anything but a plain 200 drops this banner alone; the others have coroutines of their own.
  if (!response.hasResponse || response.status != 200) co_return;
  // A reply that is no picture (an error page, say) leaves the banner out.
  pf::SpriteRef sprite = pf::SpriteFromImageFile(std::move(response.body), loadBannerInfo->IMAGE_URL);
  if (!sprite) co_return;
  // The loader returns a pointer to a const sprite while the field wants a mutable one; the cast
  // changes only the type, and ownership stays shared.
  loadBannerInfo->IMAGE_URL_TEXTURE = std::const_pointer_cast<pf::Sprite>(sprite);
  // DataManager is looked up only now, since it may have gone while the picture was loading.
  // Adding the banner last means the list never holds one without its picture.
  if (DataManager* dm = DataManager::instance()) dm->_InventoryBannerClasses.push_back(std::move(loadBannerInfo));
}
