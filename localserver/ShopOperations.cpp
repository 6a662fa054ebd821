/*
 * Runs the shop: purchases, chests, trade for gold, buffs and free rubies, all paid from or into
 * the player's wallet. A handler that changes it reads the wallet into a local value, checks price
 * and balance, changes that value, stores it with WriteWallet and builds the reply from it. A
 * refusal returns before WriteWallet, so changes made to the local value until then are dropped.
 * Malformed requests throw RequestError, while refusals meant for the player go out as a
 * successful reply with an Error member.
 */
#include "localserver/ShopOperations.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "localserver/OperationContext.h"
#include "localserver/PlayerInventory.h"
#include "localserver/PlayerStore.h"
#include "localserver/RequestError.h"
#include "localserver/ServerConfig.h"
#include "localserver/ShopCatalog.h"
#include "localserver/UtcTime.h"

namespace localserver {

namespace {

using nlohmann::json;

// Prices and effects of this stand-in (README.md, "Shop").
constexpr std::int64_t kSpeedUpPrice = 1000;  // rubies
// Six hours, 21600 seconds, added to the wallet's cashAni by each Speed_Up purchase.
constexpr std::int64_t kSpeedUpSeconds = 6 * 3600;
// Shared by SlotPrice and the SLOT purchase, so the price rule and the limit end at the same slot.
constexpr std::int64_t kMaxSlots = 14;

// The rubies of relic slot n: 1000 up to the tenth, then doubling from 2000.
std::int64_t SlotPrice(std::int64_t n) {
  // Outside 1 to 14 the price is 0, which Purchase refuses as not for sale.
  if (n < 1 || n > kMaxSlots) return 0;
  // Slot 11 shifts by 0 and costs 2000, slot 12 costs 4000, slot 13 costs 8000 and slot 14 costs
  // 16000.
  return n <= 10 ? 1000 : std::int64_t{2000} << (n - 11);
}
// Charged for the buffs Cash, Bomb and Elixir; the AD_ kinds cost nothing.
constexpr std::int64_t kRubyBuffPrice = 30;      // rubies
constexpr std::int64_t kRelicTakeOffPrice = 50;  // points
constexpr std::int64_t kAdSpeedSeconds = 1800;
constexpr std::int64_t kFreeRubies = 10;
// The wait in seconds after a paid view, counted from the moment the rubies were given.
constexpr std::int64_t kFreeRubySeconds = 3600;
constexpr std::int64_t kFreeBoxSeconds = 24 * 3600;
// The most pieces one trade may move, in either direction.
constexpr std::int64_t kMaxShopCount = 99;
constexpr std::int64_t kPointUpPrice = 2000;  // rubies
// Seven days, 604800 seconds, added to the wallet's pointUp by each Point_Up purchase.
constexpr std::int64_t kPointUpSeconds = 7 * 24 * 3600;

// packageId is matched against the request's "type", and count is the number of prizes one opening
// gives. prizes must not be empty, since Gacha divides by its size.
struct Chest {
  std::int64_t packageId, count, point, cash;  // a price of 0 is not sold that way
  std::vector<std::int64_t> prizes;            // drawn in turn, from where the last opening stopped
};
// Each prize id has to exist in the catalogue, otherwise opening the chest throws.
const std::vector<Chest>& Chests() {
  static const std::vector<Chest> chests = {
      {1, 1, 1500, 1500, {1000, 510, 520}},
      {2, 5, 7000, 7000, {1000, 510, 520}},
      {3, 10, 13000, 13000, {1000, 510, 520}},
      {4, 1, 16500, 0, {301, 302, 400}},
      {5, 1, 3500, 0, {510, 520}},
  };
  return chests;
}

// A refusal the client shows: the reply succeeds, nothing is written.
OperationResult Refused(const char* reason) { return OperationResult::Ok({{"Error", reason}}); }

// The folder is read from the settings on each call, so a changed sampleDataPath takes effect with
// the next request; the files of a folder already loaded are not read again.
std::shared_ptr<const ShopCatalog> Catalog(OperationContext& context) {
  return ShopCatalog::Of(ServerConfig::Get(context.Tx(), ServerConfig::SampleDataPath));
}

// name and IconID come from the raw catalogue row and are empty texts when the row lacks them.
json PrizeEntry(const CatalogItem& item) {
  return {{"Id", item.id}, {"name", item.row.value("name", "")}, {"IconID", item.row.value("IconID", "")}};
}

// Works in three stages: a branch picks the price and perhaps an item, one shared check tests
// price and balance, and one block of writes applies the result. A new itemType needs a branch in
// the first stage and, if it changes the wallet, a line in the last.
OperationResult Purchase(OperationContext& context) {
  // A missing itemType becomes the empty text, which matches no special kind and so buys the
  // catalogue item itemID.
  const std::string itemType = context.TextOrNull("itemType").value_or("");
  const std::string& buyGoodsType = context.Text("buyGoodsType");
  const std::int64_t itemId = context.Integer("itemID");
  context.TextOrNull("goodsType");
  context.TextOrNull("itemName");
  // Checked up front because the code below takes whatever is not Cash to be Point.
  if (buyGoodsType != "Cash" && buyGoodsType != "Point") throw RequestError("buyGoodsType must be Cash or Point");
  auto& tx = context.Tx();
  auto wallet = PlayerInventory::ReadWallet(tx, context.PlayerId());
  if (!wallet) return OperationResult::NoState();
  const auto catalog = Catalog(context);

  std::int64_t price = 0;
  const CatalogItem* granted = nullptr;
  std::int64_t grantedCount = 0;
  if (itemType == "Speed_Up") {
    if (buyGoodsType != "Cash") return Refused("NOT_FOR_SALE");
    price = kSpeedUpPrice;
  } else if (itemType == "Point_Up") {
    if (buyGoodsType != "Cash") return Refused("NOT_FOR_SALE");
    price = kPointUpPrice;
  } else if (itemType == "SLOT") {
    if (buyGoodsType != "Cash") return Refused("NOT_FOR_SALE");
    // Has to come before the price: with 14 slots SlotPrice(15) gives 0, and the player would be
    // told NOT_FOR_SALE instead of SLOT_FULL.
    if (wallet->slot >= kMaxSlots) return Refused("SLOT_FULL");
    // The price is that of the next slot: a player with 9 slots pays 1000 for the tenth, one with
    // 11 pays 4000 for the twelfth.
    price = SlotPrice(wallet->slot + 1);
  } else if (itemType == "Today") {
    // The day comes from the wallet and not from the request, so an item offered on another day is
    // refused.
    const TodayOffer* offer = catalog->Offer(wallet->today, itemId);
    if (!offer) return Refused("NOT_FOR_SALE");
    price = buyGoodsType == "Cash" ? offer->cash : offer->point;
    // The offer sets price and count, the catalogue supplies the item. The item may be missing
    // there, which the check after the branches catches.
    granted = catalog->Item(offer->itemId);
    grantedCount = offer->count;
  } else {
    granted = catalog->Item(itemId);
    if (!granted) return Refused("NO_SUCH_ITEM");
    price = buyGoodsType == "Cash" ? granted->cash : granted->point;
    grantedCount = 1;
  }
  // A price of 0 means not sold for that currency. This must stand before the balance test,
  // because a balance of 0 would cover a price of 0.
  if (price <= 0 || (itemType == "Today" && (!granted || grantedCount <= 0))) return Refused("NOT_FOR_SALE");
  // A reference into the wallet, so the subtraction below changes the value that WriteWallet
  // stores.
  std::int64_t& balance = buyGoodsType == "Cash" ? wallet->cash : wallet->point;
  if (balance < price) return Refused(buyGoodsType == "Cash" ? "NOT_ENOUGH_CASH" : "NOT_ENOUGH_POINT");

  balance -= price;
  // Bought time is added to what is left: 3600 seconds remaining become 25200.
  if (itemType == "Speed_Up") wallet->cashAni += kSpeedUpSeconds;
  if (itemType == "Point_Up") wallet->pointUp += kPointUpSeconds;
  if (itemType == "SLOT") wallet->slot += 1;
  PlayerInventory::WriteWallet(tx, context.PlayerId(), *wallet);
  if (granted) PlayerInventory::AddItem(tx, context.PlayerId(), *granted, grantedCount);
  return OperationResult::Ok(PlayerInventory::CommonData(tx, context.PlayerId(), *wallet));
}

// First settles which prizes are due and how they are paid for, then gives them out in one loop
// shared by tutorial and ordinary chests.
OperationResult Gacha(OperationContext& context) {
  const std::int64_t packageId = context.Integer("type");
  const std::string& purchaseType = context.Text("purchaseType");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  auto wallet = PlayerInventory::ReadWallet(tx, playerId);
  if (!wallet) return OperationResult::NoState();
  const auto catalog = Catalog(context);

  std::vector<std::int64_t> prizes;
  if (purchaseType == "TUTORIAL_SPECIAL_ITEM" || purchaseType == "TUTORIAL_SPECIAL_FURNITURE") {
    // The tutorial's chest is given once per player.
    if (!PlayerInventory::TakeFlag(tx, playerId, purchaseType)) return Refused("ALREADY_RECEIVED");
    // The tutorial's prize is fixed by purchaseType; the package id is not looked at and nothing
    // is charged.
    prizes.push_back(purchaseType == "TUTORIAL_SPECIAL_ITEM" ? 1000 : 510);
  } else {
    const Chest* chest = nullptr;
    for (const auto& c : Chests())
      if (c.packageId == packageId) chest = &c;
    if (!chest) return Refused("NO_SUCH_CHEST");
    if (purchaseType == "FREE") {
      // Only package 1 can be opened free, whatever prices the others have.
      if (chest->packageId != 1) return Refused("NOT_FOR_SALE");
      const std::string now = UtcTextFromNow(0);
      // A missing or empty time means the box is ready. The times are compared as text, which
      // agrees with their order only while UtcTextFromNow writes fixed-width fields from the
      // largest unit to the smallest.
      if (wallet->freeBoxTime && !wallet->freeBoxTime->empty() && *wallet->freeBoxTime > now)
        return Refused("FREE_BOX_NOT_READY");
      // The next 24 hours run from this opening, not from the time the box became ready.
      wallet->freeBoxTime = UtcTextFromNow(kFreeBoxSeconds);
    } else if (purchaseType == "POINT" || purchaseType == "CASH") {
      const bool cash = purchaseType == "CASH";
      const std::int64_t price = cash ? chest->cash : chest->point;
      std::int64_t& balance = cash ? wallet->cash : wallet->point;
      // Tested before the balance, as a chest with a cash price of 0, such as package 4, would
      // otherwise be free to a CASH request.
      if (price <= 0) return Refused("NOT_FOR_SALE");
      if (balance < price) return Refused(cash ? "NOT_ENOUGH_CASH" : "NOT_ENOUGH_POINT");
      balance -= price;
    } else {
      throw RequestError("purchaseType must be FREE, POINT, CASH or a tutorial chest");
    }
    // Comes after all refusals of this branch, so a refused opening does not move the player's
    // place in the prize list.
    const std::int64_t opened = PlayerInventory::AdvanceGachaCount(tx, playerId, chest->packageId, chest->count);
    // The index wraps around the list. With opened at 4, a count of 5 and the prizes 1000, 510,
    // 520, the indexes are 1, 2, 0, 1, 2, which gives 510, 520, 1000, 510, 520.
    for (std::int64_t k = 0; k < chest->count; ++k)
      prizes.push_back(chest->prizes[static_cast<std::size_t>((opened + k) % std::ssize(chest->prizes))]);
  }

  json won = json::array();
  for (std::int64_t id : prizes) {
    const CatalogItem* item = catalog->Item(id);
    // A prize missing from the catalogue is an error in the server's data, so it throws instead of
    // sending the player a refusal.
    if (!item) throw std::runtime_error("chest prize " + std::to_string(id) + " is not in the catalogue");
    PlayerInventory::AddItem(tx, playerId, *item, 1);
    won.push_back(PrizeEntry(*item));
  }
  PlayerInventory::WriteWallet(tx, playerId, *wallet);
  json data = PlayerInventory::CommonData(tx, playerId, *wallet);
  data["getItemList"] = std::move(won);
  data["PLAYER_EQUIPMENT_ITEM_DATA"] = PlayerInventory::Equipment(tx, playerId);
  data["NEXT_FREEBOX_DATE"] = wallet->freeBoxTime.value_or("");
  return OperationResult::Ok(std::move(data));
}

// Trades catalogue items for gold in both directions. The sign of ItemCount must agree with
// Select: 3 with Buy, -3 with Sale.
OperationResult ShopItem(OperationContext& context) {
  const std::int64_t itemId = context.Integer("ItemId");
  const std::int64_t itemCount = context.Integer("ItemCount");
  const std::string& buyGoodsType = context.Text("buyGoodsType");
  const std::string& select = context.Text("Select");
  const std::string& shopType = context.Text("ShopType");
  if (buyGoodsType != "Gold") throw RequestError("buyGoodsType must be Gold");
  if (shopType != "Shop" && shopType != "Pedding") throw RequestError("ShopType must be Shop or Pedding");
  // From here on Sale is the only other value accepted, so the code below can branch on this one
  // flag.
  const bool buy = select == "Buy";
  if (!buy && select != "Sale") throw RequestError("Select must be Buy or Sale");
  // A purchase counts up, a sale down.
  if (buy ? (itemCount < 1 || itemCount > kMaxShopCount) : (itemCount > -1 || itemCount < -kMaxShopCount))
    throw RequestError("ItemCount out of range");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  auto wallet = PlayerInventory::ReadWallet(tx, playerId);
  if (!wallet) return OperationResult::NoState();
  // The shared_ptr from Catalog is gone at the end of this statement; the item stays valid because
  // ShopCatalog::Of keeps the catalogue in its static map.
  const CatalogItem* item = Catalog(context)->Item(itemId);
  if (!item) return Refused("NO_SUCH_ITEM");

  if (buy) {
    if (item->gold <= 0) return Refused("NOT_FOR_SALE");
    // The range check above limits the factor to 99; three pieces at 120 gold cost 360.
    const std::int64_t cost = item->gold * itemCount;
    if (wallet->gold < cost) return Refused("NOT_ENOUGH_GOLD");
    wallet->gold -= cost;
    PlayerInventory::AddItem(tx, playerId, *item, itemCount);
    // Only purchases are recorded, and the reply returns them as PlayerPurchaseItemList.
    PlayerInventory::RecordPurchase(tx, playerId, itemId, itemCount);
  } else {
    // Turns the negative count of the request into the number of pieces, so -5 sells 5.
    const std::int64_t sold = -itemCount;
    if (item->returnGold <= 0) return Refused("NOT_FOR_SALE");
    // Used for two tests: enough pieces to sell, and one left over if the item is worn. Of 3 held
    // with one worn, 2 can be sold and a sale of 3 is refused.
    const std::int64_t held = PlayerInventory::HeldCount(tx, playerId, itemId);
    if (held < sold) return Refused("NOT_ENOUGH_ITEMS");
    // The copy worn stays: the others of the same item may go.
    if (PlayerInventory::IsWorn(tx, playerId, itemId) && held - sold < 1) return Refused("ITEM_EQUIPPED");
    wallet->gold += item->returnGold * sold;
    PlayerInventory::RemoveItem(tx, playerId, itemId, sold);
  }
  PlayerInventory::WriteWallet(tx, playerId, *wallet);
  json data = PlayerInventory::CommonData(tx, playerId, *wallet);
  data["PLAYER_EQUIPMENT_ITEM_DATA"] = PlayerInventory::Equipment(tx, playerId);
  data["PlayerPurchaseItemList"] = PlayerInventory::PurchasedItems(tx, playerId);
  return OperationResult::Ok(std::move(data));
}

// Each kind only sets its price, its item or its time; the shared code after the branches checks
// both balances before taking from either. A price left at 0 takes nothing.
OperationResult Buff(OperationContext& context) {
  const std::string& buffType = context.FormField("buffType");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  auto wallet = PlayerInventory::ReadWallet(tx, playerId);
  if (!wallet) return OperationResult::NoState();

  std::int64_t cashPrice = 0, pointPrice = 0;
  const CatalogItem* granted = nullptr;
  if (buffType == "Cash") {
    cashPrice = kRubyBuffPrice;
  } else if (buffType == "Bomb" || buffType == "Elixir" || buffType == "AD_Bomb" || buffType == "AD_Elixir") {
    // The condition above admits just four names, so one that does not end in Bomb is an Elixir.
    granted = Catalog(context)->FirstOfType(buffType.ends_with("Bomb") ? "BOMB" : "ELIXIR");
    if (!granted) return Refused("NO_SUCH_ITEM");
    if (!buffType.starts_with("AD_")) cashPrice = kRubyBuffPrice;
  } else if (buffType == "AD_Speed") {
    // Set, not added: a second AD_Speed starts again at 1800 seconds, unlike the time bought in
    // Purchase.
    wallet->adAni = kAdSpeedSeconds;
  } else if (buffType == "Equipment") {
    pointPrice = kRelicTakeOffPrice;
  } else {
    return Refused("UNKNOWN_BUFF");
  }
  if (wallet->cash < cashPrice) return Refused("NOT_ENOUGH_CASH");
  if (wallet->point < pointPrice) return Refused("NOT_ENOUGH_POINT");
  wallet->cash -= cashPrice;
  wallet->point -= pointPrice;
  PlayerInventory::WriteWallet(tx, playerId, *wallet);
  if (granted) PlayerInventory::AddItem(tx, playerId, *granted, 1);
  return OperationResult::Ok({{"USER_AD_ANI", wallet->adAni},
                              {"Point", wallet->point},
                              {"Cash", wallet->cash},
                              {"Inventory", PlayerInventory::Inventory(tx, playerId)},
                              {"PLAYER_EQUIPMENT_ITEM_DATA", PlayerInventory::Equipment(tx, playerId)}});
}

// With an adsType other than VIEW this only reports the state and changes nothing.
OperationResult FreeRubyAds(OperationContext& context) {
  const std::string& adsType = context.FormField("adsType");
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  auto wallet = PlayerInventory::ReadWallet(tx, playerId);
  if (!wallet) return OperationResult::NoState();
  // Holds the state before any rubies are given, and the reply repeats it: a VIEW that paid
  // answers true together with the new time an hour ahead. A missing or empty time counts as
  // possible.
  const bool possible =
      !wallet->adsPossibleTime || wallet->adsPossibleTime->empty() || *wallet->adsPossibleTime <= UtcTextFromNow(0);
  if (possible && adsType == "VIEW") {
    // The rubies come with this answer; the client asks nothing after the video.
    wallet->cash += kFreeRubies;
    wallet->adsPossibleTime = UtcTextFromNow(kFreeRubySeconds);
    PlayerInventory::WriteWallet(tx, playerId, *wallet);
  }
  // The stamp too: the rubies moved the wallet, and a save built after this answer must keep its gold.
  return OperationResult::Ok({{"ADS_POSSIBLE", possible},
                              {"ADS_POSSIBLE_TIME", wallet->adsPossibleTime.value_or("")},
                              {"MONEY_STAMP", PlayerStore::MoneyStamp(tx, playerId)}});
}

// The buff panel's state: the end times of the bought buffs (their seconds left from now), the
// owned packages and the server's point bonus.
OperationResult PlayerBuffStatus(OperationContext& context) {
  // Reads the wallet and the package columns and writes nothing. A member for a buff that is not
  // running is left out of the reply instead of being sent empty.
  auto& tx = context.Tx();
  const std::string& playerId = context.PlayerId();
  auto wallet = PlayerInventory::ReadWallet(tx, playerId);
  if (!wallet) return OperationResult::NoState();
  auto state = tx.Prepare(
      "SELECT monthly_package, buy_reverse_package, buy_maintain_package FROM player_state WHERE player_id = ?1");
  state.BindText(1, playerId);
  if (!state.Step()) return OperationResult::NoState();
  json data = {{"BUY_REVERSE_PACKAGE", state.ColumnInt(1) != 0},
               {"BUY_MAINTAIN_PACKAGE", state.ColumnInt(2) != 0},
               {"GAME_EVENT_REVERSE_BONUS_POINT_UP", 0}};
  // The wallet holds seconds left, not an end time, so the end time sent is worked out anew from
  // the clock at each request.
  if (wallet->cashAni > 0) data["CASH_ANI_LIMIT_TIME"] = UtcTextFromNow(wallet->cashAni);
  if (wallet->pointUp > 0) data["CASH_POINT_UP_LIMIT_TIME"] = UtcTextFromNow(wallet->pointUp);
  // The column counts days: 30 becomes 2592000 seconds from now.
  if (const std::int64_t days = state.ColumnInt(0); days > 0)
    data["BUY_MONTHLY_PACKAGE"] = UtcTextFromNow(days * 24 * 3600);
  return OperationResult::Ok(std::move(data));
}

}  // namespace

// The body kinds must match how the handlers read: those using FormField are registered as Form,
// those using Integer and Text as Json. PlayerInventory's schema is added here, along with the
// operations that use its functions.
void RegisterShopOperations(OperationRegistry& registry) {
  PlayerInventory::AddSchema(registry);
  registry.Add({"shop", "PurchaseEvent", BodyKind::Json, Access::Session, Purchase});
  registry.Add({"shop", "GET_GACHA_EVENT", BodyKind::Json, Access::Session, Gacha});
  registry.Add({"shop", "SHOP_ITEM_PURCHASE_EVENT", BodyKind::Json, Access::Session, ShopItem});
  registry.Add({"shop", "BUFF", BodyKind::Form, Access::Session, Buff});
  registry.Add({"shop", "FREE_RUBY_ADS", BodyKind::Form, Access::Session, FreeRubyAds});
  registry.Add({"player", "GET_PLAYER_BUFF_STATUS", BodyKind::None, Access::Session, PlayerBuffStatus});
}

}  // namespace localserver
