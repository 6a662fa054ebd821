/*
 * Turns the server's player-data reply into the state held by DataManager, then opens the scene
 * where play begins. GameStart sends the request, applies what a new player has as well through
 * ApplyAllPlayersData, and lets IsExistingPlayer choose the way on. A new player is created on the
 * server and sent to the prologue; an existing one goes through ApplyExistingPlayerData and on to
 * the main or battle scene. ApplyAllPlayersData has to run first, because the banner choice made
 * later reads the language it stores. setNickName ends the prologue by saving gender and names and
 * then calling GameStart again.
 */
#include "server/ServerManager.h"

// The player-data load and the start of play, and the end of the prologue that leads into it.
#include <chrono>
#include <string_view>
#include <utility>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Reflect.h"
#include "core/SoundManager.h"
#include "core/UnicodeSpace.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "server/LocalizingTexts.h"
#include "server/ServerAPIController.h"
#include "server/ServerDate.h"
#include "server/ServerRequestFrame.h"

using nlohmann::json;

namespace {

using EM = ExtensionMethods;

// A null value that outlives its callers, so Member can return a reference even when the key is
// missing.
const json kNone;

// Lets lookups be chained without null checks: a missing key gives null, which the list readers
// below take for an empty list. The reference points into data, so it is valid only as long as
// data is.
const json& Member(const json& data, std::string_view key) {
  const json* value = EM::GetGSData(data, key);
  return value ? *value : kNone;
}

// A blank or missing text reads as the empty text.
std::string TextOrEmpty(const json& data, std::string_view key) {
  auto text = EM::GetString(data, key);
  // Only the test looks at blanks; a text that passes is returned untrimmed. The move empties the
  // local optional, not the reply.
  return text && !unicode::IsBlank(std::string_view(*text)) ? std::move(*text) : std::string();
}

void LogWarning(const std::string& message) { pf::debuglog::Write(pf::LogLevel::Warning, "ServerManager: " + message); }

// The record under the key read by name; a record of the wrong shape is logged and read as a
// new one, so nothing of another state stays behind.
template <class T>
std::shared_ptr<T> ReadRecord(const json& data, std::string_view key) {
  auto record = std::make_shared<T>();
  const json* value = EM::GetGSData(data, key);
  // A missing key or a JSON null is no error: it gives a new record without a log line.
  if (!value || value->is_null()) return record;
  std::string error;
  if (!reflect::FromJson(*value, *record, error)) {
    LogWarning(std::string(key) + " cannot be read (" + error + "); a new record is used");
    // The failed read may already have filled some fields of the first record, so that one is
    // dropped and another made.
    return std::make_shared<T>();
  }
  return record;
}

// Each element of the array read by name; an element that does not fit is skipped.
template <class T, class Add>
void ForEachElement(const json& list, std::string_view key, Add&& add) {
  // A missing list arrives here as null and, like any other value that is not an array, adds
  // nothing and logs nothing. The callers clear their target beforehand, so it then stays empty.
  if (!list.is_array()) return;
  for (const auto& element : list) {
    auto record = std::make_shared<T>();
    std::string error;
    // One bad element costs only itself; the rest are still added, in the order of the reply.
    if (reflect::FromJson(element, *record, error)) add(std::move(record));
    else LogWarning(std::string(key) + ": an element is skipped (" + error + ")");
  }
}

// Without an engine or a clock the offset is 0 minutes, so date texts can still be parsed.
std::chrono::minutes LocalOffset() {
  if (pf::Engine::HasCurrent() && pf::Engine::Current().services().clock)
    return pf::Engine::Current().clock().LocalOffset();
  return std::chrono::minutes(0);
}

// A date text that is not blank replaces the time; a blank one leaves it.
void ReadDate(const json& data, std::string_view key, std::optional<DataManager::TimePoint>& target) {
  auto text = EM::GetString(data, key);
  if (!text || unicode::IsBlank(std::string_view(*text))) return;
  // The target is written only after a successful parse, so an unreadable text leaves the earlier
  // time in place.
  if (auto parsed = ServerDate::Parse(*text, LocalOffset())) target = *parsed;
  else LogWarning(std::string(key) + " \"" + *text + "\" is no date; the time is kept");
}

// The values of rows 10 to 25, read before the text rewrite and stored after it.
struct UserValues {
  std::string playerName, sisterName, gender;
  int age = 0, year = 0, month = 0, day = 0, gold = 0, point = 0, cash = 0;
  long long adAni = 0, cashAni = 0, pointUp = 0;
  int monthlyPackage = 0, slot = 0, cloth = 0;

  static UserValues Of(const json& data) {
    UserValues v;
    v.playerName = EM::GetString(data, "PLAYER_NAME").value_or("");
    v.sisterName = EM::GetString(data, "SISTER_NAME").value_or("");
    // IsExistingPlayer vouches for the two names but not for the gender, so this key can be
    // missing and then reads as the empty text.
    v.gender = EM::GetString(data, "PLAYER_GENDER").value_or("");
    v.age = EM::GetInt(data, "USER_AGE");
    v.year = EM::GetInt(data, "USER_YEAR");
    v.month = EM::GetInt(data, "USER_MONTH");
    v.day = EM::GetInt(data, "USER_DAY");
    v.gold = EM::GetInt(data, "USER_GOLD");
    v.point = EM::GetInt(data, "USER_POINT");
    v.cash = EM::GetInt(data, "USER_CASH");
    v.adAni = EM::GetLong(data, "USER_AD_ANI");
    v.cashAni = EM::GetLong(data, "USER_CASH_ANI");
    v.pointUp = EM::GetLong(data, "USER_POINT_UP");
    v.monthlyPackage = EM::GetInt(data, "USER_MONTHLY_PACKAGE");
    v.slot = EM::GetInt(data, "USER_SLOT");
    v.cloth = EM::GetInt(data, "USER_CHACLOTH");
    return v;
  }

  // Overwrites every listed field, whether or not the reply had the key, so no value of an earlier
  // load survives.
  void StoreInto(DataManager& dm) const {
    dm.PlayerName = playerName;
    dm.SisterName = sisterName;
    dm.PlayerGender = gender;
    dm.Age = age;
    dm.Year = year;
    dm.Month = month;
    dm.Day = day;
    dm.Gold = gold;
    dm.Point = point;
    dm.Cash = cash;
    dm.AD_Ani = adAni;
    dm.Cash_Ani = cashAni;
    dm.Point_up = pointUp;
    dm.Monthly_Package = monthlyPackage;
    dm.Slot = slot;
    dm.ClothId = cloth;
  }
};

// Three tables hold text ids in some fields until the player's texts are known.
void ResolveTableTexts(DataManager& dm) {
  const auto& dictionary = dm.LocalizingDictionary;
  // Replaces the id by its text in the same field. An id for which the lookup gives nothing leaves
  // the field empty, and the id itself is gone afterwards.
  auto resolve = [&](std::string& field) { field = EM::GetLocalizingText(dictionary, field).value_or(""); };
  for (const auto& visit : dm.SocialDataClasses) {
    if (!visit) continue;
    for (const auto& npc : visit->NpcData) {
      if (!npc) continue;
      for (const auto& line : npc->conversations) {
        if (!line) continue;
        resolve(line->AfterContext);
        resolve(line->BeforeContext);
        resolve(line->MiddleContext);
      }
    }
  }
  for (const auto& event : dm.EventClasses) {
    if (!event) continue;
    resolve(event->npcName);
    // The conversation lines are reached by reference, because resolve writes into the table
    // itself.
    for (auto& line : event->EventConversations) resolve(line.context);
  }
  for (const auto& schedule : dm.BalanceScheduleDatas) {
    if (!schedule) continue;
    resolve(schedule->NpcName);
    resolve(schedule->StartContext);
    resolve(schedule->SuccessContext);
    resolve(schedule->FailContext);
    resolve(schedule->FailAfterContext);
    resolve(schedule->SuccessAfterContext);
    resolve(schedule->NotGoldContext);
  }
}

// Every zone of the creature table gets a record; the reply's records stay as they are.
void CompleteZones(DataManager& dm) {
  // A reference into the record that battleMapData points to now, so the call has to come after
  // the reply's record has been put there.
  auto& zones = dm.battleMapData->battleMapClasses;
  for (const auto& creature : dm.monsterIndun) {
    if (!creature) continue;
    bool known = false;
    // Zones added in earlier rounds are searched too, so several creatures of one zone add a
    // single record. With creatures in zones A, A and B and a reply that holds only B, one record
    // for A is added.
    for (const auto& zone : zones)
      if (zone && zone->zoneId == creature->zoneName) known = true;
    if (known) continue;
    auto zone = std::make_shared<DataManager::battleMapClass>();
    zone->zoneId = creature->zoneName;
    zones.push_back(std::move(zone));
  }
}

// "GAME_CONFIG", the rows that come before the banners.
void ApplyConfigHead(DataManager& dm, const json& config) {
  // A missing GAME_CONFIG arrives as null; the address then becomes the empty text and the drop
  // list stays empty.
  dm.supportEmailUrl = EM::GetString(config, "SUPPORT_EMAIL").value_or("");
  dm._scheduleDropItemClasses.clear();
  ForEachElement<DataManager::GameDropItemClass>(Member(config, "GAME_SCHEDULE_DROP"), "GAME_SCHEDULE_DROP",
                                                 [&](auto drop) { dm._scheduleDropItemClasses.push_back(drop); });
}

// "GAME_CONFIG", the rows after the banners.
void ApplyConfigRest(DataManager& dm, const json& config) {
  dm.normalSpeedTime = EM::GetFloat(config, "SCHEDULE_NORMAL_SPEED");
  dm.boostX2SpeedTime = EM::GetFloat(config, "SCHEDULE_X2_SPEED");
  dm.boostX3SpeedTime = EM::GetFloat(config, "SCHEDULE_X3_SPEED");
  const json* percent = EM::GetGSData(config, "ADMOB_SHOWING_PERCENT");
  // Only a whole number counts. 30 gives 30 and 0 gives 0, while a missing key, a text or 30.5
  // gives 100.
  dm.adMobShowingPercent = percent && percent->is_number_integer() ? EM::GetInt(config, "ADMOB_SHOWING_PERCENT") : 100;
  dm.AddMainGoldBonusWorkPercent = EM::GetInt(config, "ADD_MAIN_GOLD_WORK_BONUS_PERCENT");
  dm.SubtractMainGoldBonusLearningPercent = EM::GetInt(config, "SUBTRACT_MAIN_GOLD_LEARNING_BONUS_PERCENT");
  dm.AddAdventureGoldBonusPercent = EM::GetInt(config, "ADD_ADVENTURE_GOLD_BONUS_PERCENT");
  // Cleared ahead of the array check, so a reply without screens leaves the map empty rather than
  // with the zooms of an earlier load.
  dm._adventureScreenResolution.clear();
  const json& screens = Member(config, "ADVENTURE_SCREEN");
  if (!screens.is_array()) return;
  for (const auto& screen : screens) {
    // try_emplace keeps what is there: for width 1080 with zoom 5 and then 1080 with zoom 6, 5
    // stays and the second is logged.
    const int width = EM::GetInt(screen, "Width");
    // One zoom per width: a second entry of a width is left out.
    if (!dm._adventureScreenResolution.try_emplace(width, EM::GetFloat(screen, "Zoom")).second)
      LogWarning("ADVENTURE_SCREEN: a second entry of width " + std::to_string(width) + " is skipped");
  }
}

// Fields are read one by one instead of through reflect::FromJson, so there is no shape check that
// drops an element: each one becomes an offer, and one without an Items array simply has no items.
void ApplyShopOffers(DataManager& dm, const json& offers) {
  dm.IapConfigList.clear();
  if (!offers.is_array()) return;
  for (const auto& element : offers) {
    auto offer = std::make_shared<DataManager::IAPConfigData>();
    offer->PACKAGE_NAME = EM::GetString(element, "PACKAGE_NAME").value_or("");
    offer->Gold = EM::GetInt(element, "Gold");
    offer->Point = EM::GetInt(element, "Point");
    offer->Ruby = EM::GetInt(element, "Ruby");
    offer->BONUS_PERCENT = EM::GetInt(element, "BONUS_PERCENT");
    offer->POSSIBLE_BUY_COUNT = EM::GetInt(element, "POSSIBLE_BUY_COUNT");
    const json& items = Member(element, "Items");
    if (items.is_array())
      for (const auto& item : items) offer->ItemData.push_back({EM::GetInt(item, "Id"), EM::GetInt(item, "Count")});
    dm.IapConfigList.push_back(std::move(offer));
  }
}

}  // namespace

// ---- requests ----

pf::HttpRequest ServerManager::PlayerDataRequest(std::string fcmToken) {
  // The token travels as a form field, while the request below sends a JSON body.
  return FormRequest(ServerAPIController::GET_PLAYER_DATA(), {{"FCMToken", std::move(fcmToken)}});
}

pf::HttpRequest ServerManager::InitPlayerDataRequest(std::string deviceUniqueIdentifier) {
  nlohmann::ordered_json body;
  body["deviceUniqueIdentifier"] = std::move(deviceUniqueIdentifier);
  return JsonRequest(ServerAPIController::INIT_PLAYER_DATA(), body);
}

// ---- the load ----

pf::Task<> ServerManager::GameStart() {
  // The manager can be destroyed while a reply is awaited. This reference turns false then, so it
  // is tested after each co_await before a member is touched.
  pf::Ref<ServerManager> self(this);
  pf::Engine& engine = pf::Engine::Current();
  // Marks the game busy and locks the buttons until the reply is in, so nothing else is started
  // during the load.
  ExtensionMethods::_isAction = true;
  AllButtonInteractableControl(false);
  pf::Analytics::Current().LogEvent("game_start_session", "percent", 100);

  // The stored push token goes along with the request; with none stored, an empty text is sent.
  auto fetching = SendAwaited(PlayerDataRequest(Crypto::GetString(PushTokenKey, "")));
  ServerCommonRsp reply = co_await fetching;
  if (!self) co_return;
  AllButtonInteractableControl(true);
  // Both quit dialogs leave the busy flag set: the program is about to end.
  if (HasErrors(reply)) {
    ServerDialog dialog{"65328", "65314", {reply.message}};
    dialog.quitOnOk = true;
    ShowDialog(std::move(dialog), /*valueOnNextLine=*/true);
    co_return;
  }
  // Dereferenced without a check, so it must stay behind the HasErrors test. It refers into reply,
  // which lives in the coroutine's frame and so remains valid across the second await below.
  const json& data = *reply.data;
  // Tested before anything is applied, so a banned player's reply changes no state.
  if (EM::GetBoolean(data, "PLAYER_BAN")) {
    ServerDialog dialog{"65328", "65332", {}};
    dialog.quitOnOk = true;
    ShowDialog(std::move(dialog));
    co_return;
  }
  ExtensionMethods::_isAction = false;
  // Runs for new and existing players alike, ahead of the branch.
  ApplyAllPlayersData(data);

  if (!IsExistingPlayer(data)) {
    // The server does not know this player fully yet, so the device identifier is sent to create
    // the data.
    auto creating = SendAwaited(InitPlayerDataRequest(engine.app().DeviceUniqueIdentifier()));
    ServerCommonRsp created = co_await creating;
    if (!self) co_return;
    if (isRspOK(created)) {
      if (SoundManager* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::Prologue, 0);
      engine.scenes().LoadScene("prologueScene");
    } else {
      ServerDialog dialog{"167", "65314", {}};
      // OK runs the whole load again, from the first request on. The lambda holds its own
      // reference, so a press after the manager is gone does nothing.
      dialog.okAction = [self] {
        if (self) self->GameStart();
      };
      ShowDialog(std::move(dialog));
    }
    // A new player stops here: the reply lacks names or records that ApplyExistingPlayerData works
    // from. They are read when GameStart runs again after the prologue.
    co_return;
  }

  ApplyExistingPlayerData(data);
  if (DataManager* dm = DataManager::instance()) {
    // PlayerStat can be dereferenced because ApplyExistingPlayerData has just stored a record
    // there, a new one if the reply's could not be read.
    const auto& stat = *dm->PlayerStat;
    // Stress 30 and Malady 30 give 60 * 1.5 = 90: sick at Health 90, not at 91. The cast to double
    // comes before the sum, so large values cannot overflow an int.
    const bool sick = (static_cast<double>(stat.Stress) + stat.Malady) * 1.5 >= static_cast<double>(stat.Health);
    if (SoundManager* sound = SoundManager::instance())
      sound->BgmChange(sick ? SoundManager::BackgroundEnum::MainSick : SoundManager::BackgroundEnum::Main, 0.05f);
  }
  engine.scenes().LoadScene(_nextLoadBattleScene ? "battleScene" : "mainScene");
}

void ServerManager::ApplyAllPlayersData(const json& data) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  const json* endings = EM::GetGSData(data, "PLAYER_ENDINGILL");
  // When the outer or the inner key is missing, the setter gets null and empties its list. The
  // equipment and purchase lists below work the same way.
  setPlayerEndingIllData(endings ? Member(*endings, "PlayerEndingDatas") : kNone);
  // The flag makes the setter replace the inventory instead of adding to it.
  setPlayerInventoryData(Member(data, "playerInventory"), true);
  const json* equipment = EM::GetGSData(data, "PLAYER_EQUIPMENT_ITEM_DATA");
  setPlayerEquipmentInventoryData(equipment ? Member(*equipment, "PlayerEquipmentServerDatas") : kNone);
  const json* purchases = EM::GetGSData(data, "PLAYER_PURCHASEITEM_DATA");
  setPlayerPurchaseData(purchases ? Member(*purchases, "PlayerPurchaseDatas") : kNone);
  dm->Last_PlaySocialDate = TextOrEmpty(data, "PLAYER_LAST_SOCIAL_DATE");
  dm->Last_PlayTalkDate = TextOrEmpty(data, "PLAYER_LAST_TALK_DATE");
  // A static member, so it is set on the class and not on this instance.
  DataManager::RecommendUserId = TextOrEmpty(data, "PLAYER_RECOMMEND_DATA");
  // Needed before setBannerData runs, which compares each banner's LANGUAGE with it.
  dm->environmentPlayerLanguage = TextOrEmpty(data, "SYSTEM_LANGUAGE_CODE");
}

// Separates a finished player from one who has yet to complete the prologue. Both names must hold
// more than blanks, so a PLAYER_NAME of one space still counts as new. The five records need only
// be present: a PLAYER_STAT of null passes, and ReadRecord later turns it into a new record.
bool ServerManager::IsExistingPlayer(const json& data) {
  auto named = [&](std::string_view key) {
    auto text = EM::GetString(data, key);
    return text && !unicode::IsBlank(std::string_view(*text));
  };
  if (!named("PLAYER_NAME") || !named("SISTER_NAME")) return false;
  // Present is enough, whatever the value.
  for (const char* key : {"PLAYER_STAT", "PLAYER_DATA", "PLAYER_NPC_NUM", "PLAYER_TRAVELILL", "PLAYER_ENDINGILL"})
    if (!data.contains(key)) return false;
  return true;
}

void ServerManager::ApplyExistingPlayerData(const json& data) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  // Copied out up front; the names and the gender are needed for the rewrite below, before
  // DataManager receives them.
  const UserValues user = UserValues::Of(data);

  // Must come before ResolveTableTexts, which copies texts out of the same dictionary into the
  // tables. In the other order the tables would hold the texts as they were before the rewrite.
  gamedata::RewriteLocalizingTexts(
      dm->LocalizingDictionary, {user.sisterName, user.playerName, user.gender},
      [dm](const std::string& id) { return EM::GetLocalizingText(dm->LocalizingDictionary, id); });
  ResolveTableTexts(*dm);

  user.StoreInto(*dm);
  dm->IAPCheck = EM::GetBoolean(data, "PLAYER_IAP");
  dm->today = EM::GetInt(data, "Today");
  // Each ReadRecord puts a new object in place, so a pointer kept from before the load still shows
  // the old record. None of these five is null afterwards.
  dm->PlayerStat = ReadRecord<DataManager::PlayerStatClass>(data, "PLAYER_STAT");
  dm->PlayerPlay = ReadRecord<DataManager::PlayerPlayClass>(data, "PLAYER_DATA");
  dm->PlayerClass = ReadRecord<DataManager::PlayerClassNum>(data, "PLAYER_CLASS");
  dm->PlayerSocial = ReadRecord<DataManager::PlayerSocialNum>(data, "PLAYER_NPC_NUM");
  dm->PlayerTravel = ReadRecord<DataManager::PlayerTravelIll>(data, "PLAYER_TRAVELILL");
  // ForEachElement only adds, so without this a second load would double the entries.
  dm->_PlayerPurchaseIapData.clear();
  ForEachElement<DataManager::PlayerPurchaseIapDataClass>(
      Member(data, "PLAYER_PURCHASE_DATA"), "PLAYER_PURCHASE_DATA",
      [&](auto count) { dm->_PlayerPurchaseIapData.push_back(std::move(count)); });
  // The key's presence alone decides: even a value of null or false sets it. The neighbouring
  // flags go by the value.
  dm->BuyWeekly = data.contains("USER_WEEKLY_PACKAGE");
  dm->SCHEDULE_SUCCESS_BONUS_PERCENT = EM::GetInt(data, "SCHEDULE_SUCCESS_BONUS_PERCENT");
  dm->SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT = EM::GetInt(data, "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT");
  dm->PlayerBuyReversePackage = EM::GetBoolean(data, "BUY_REVERSE_PACKAGE");
  dm->PlayerBuyMaintainPackage = EM::GetBoolean(data, "BUY_MAINTAIN_PACKAGE");
  // Emptied first, so that a reply without the key leaves no events of an earlier load. With the
  // key, the whole record is replaced.
  dm->eventData->eventClasses.clear();
  if (data.contains("PLAYER_MAIN_EVENT_DATA"))
    dm->eventData = ReadRecord<DataManager::EventClassListData>(data, "PLAYER_MAIN_EVENT_DATA");
  dm->battleMapData->battleMapClasses.clear();
  if (data.contains("PLAYER_BATTLE_DATA"))
    dm->battleMapData = ReadRecord<DataManager::battleListMapData>(data, "PLAYER_BATTLE_DATA");
  // Comes after both the clearing and the reading of the battle record, so the added zones land in
  // the record that stays.
  CompleteZones(*dm);
  // Unlike the fields above, the two times keep their former value when the reply has no usable
  // date.
  ReadDate(data, "PLAYER_FREEBOX_TIME", dm->NEXT_FREEBOX_TIME);
  ReadDate(data, "ADS_POSSIBLE_TIME", dm->NEXT_ADS_FREE_RUBY_TIME);
  const json& config = Member(data, "GAME_CONFIG");
  ApplyConfigHead(*dm, config);
  // Returns before the pictures are there: each chosen banner is fetched by its own coroutine and
  // joins the list later.
  setBannerData(Member(data, "BANNER_DATA"));
  ApplyConfigRest(*dm, config);
  ApplyShopOffers(*dm, Member(data, "IAP_CONFIG_DATA"));
  dm->NoticeEventClasses.clear();
  ForEachElement<DataManager::NoticeEventClass>(Member(data, "NOTICE_DATA"), "NOTICE_DATA", [&](auto notice) {
    dm->NoticeEventClasses.push_back(std::move(notice));
  });
  dm->Play_Social = EM::GetBoolean(data, "PLAY_SOCIAL");
  dm->Play_Talk = EM::GetBoolean(data, "PLAY_TALK");

  // Timed buffs: flags are only ever set here; the count-downs clear them.
  if (dm->Cash_Ani >= 1) dm->_isUseSpeedBuffx3 = true;
  if (dm->AD_Ani >= 1) dm->_isUseSpeedBuffx2 = true;
  // One count drives two flags: the point buff and the mark that the monthly package was bought.
  if (dm->Monthly_Package >= 1) {
    dm->_isUsePointUpBuff20 = true;
    dm->BuyMonthly = true;
  }
  if (dm->Point_up >= 1) dm->_isUsePointUpBuff30 = true;
  // Monthly_Package 1 and Point_up 1 set all three point flags; the 20 and 30 flags stay set
  // beside the 50 one.
  if (dm->_isUsePointUpBuff20 && dm->_isUsePointUpBuff30) dm->_isUsePointUpBuff50 = true;
  // An optional hook, called only once the counts and flags it may rely on are stored.
  if (restartTimedBuffs) restartTimedBuffs();

  _isCompleteFirstTalk = EM::GetBoolean(data, "USER_EVENT_TALK_COMPLETE");
}

// ---- the end of the prologue ----

pf::Routine ServerManager::setNickName(std::string playerName, std::string sisterName, std::string playerGender,
                                       std::function<void()> onRefused) {
  // The comparison is exact, so any other text, "woman" in small letters included, is sent as MAN.
  if (playerGender != "MAN" && playerGender != "WOMAN") playerGender = "MAN";
  // The game cannot go on without the names, so it asks until they are saved, ever more slowly.
  RetryDelay retry;
  // Left in two ways: an accepted name reply, or a 400 that refuses the names. Any other result
  // waits and sends both requests again, the gender included.
  for (;;) {
    // Made anew in each round, since it is released before the round ends.
    ServerRequestFrame frame(*this, /*busy=*/false, /*lock=*/true);
    auto gender = SendForCompletion(PlayerGenderRequest(playerGender));
    co_await CompletionWait{gender.get()};  // its reply is not examined
    // Sent only when the gender request has completed, so the two are never under way together.
    auto names = SendForCompletion(PlayerNameRequest(playerName, sisterName));
    co_await CompletionWait{names.get()};
    // Released before the dialog or the wait, so the buttons are not held locked while nothing is
    // being sent.
    frame.Release();
    if (isRspOK(names->reply)) break;
    // Names the server refuses stay refused however often they are sent; only a failed
    // connection is worth another try.
    if (names->reply.code == 400) {
      ServerDialog refused{"167", "", {}};
      refused.messageText = names->reply.message;
      ShowDialog(std::move(refused));
      // The callback is optional; the routine ends here, and new names need a new call.
      if (onRefused) onRefused();
      co_return;
    }
    co_await pf::WaitForSecondsRealtime(retry.Next());
  }
  if (SoundManager* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::Main, 0.05f);
  pf::Analytics::Current().LogEvent("make_user_nick", "percent", 100);
  // Loads again now that the names are saved. The call is not awaited, so this routine ends
  // without regard to how the load turns out.
  GameStart();
}
