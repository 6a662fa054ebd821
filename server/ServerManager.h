#pragma once
// The game's client of its own REST server. It is created on first use (or with the title
// scene) and survives every scene load. Every request goes out through its one private sender,
// which adds the session token and the time-out; replies become ServerCommonRsp values.
//
// An operation of the game runs by its row of ServerOperationFrames (busy flag, lock, dialogs,
// error field) through RunFramed or RunFramedAwaited; it supplies the request and its success
// step. Callers only start the operations:
//   auto& server = *ServerManager::Instance();
//   server.StartCoroutine(server.setGender("WOMAN"));      // a routine: shows its dialog
//   co_await server.USE_COUPON(code);                      // a task, inside a pf::Task
// A new operation of this client:
//   pf::Routine ServerManager::BuyBuff(std::string buffType) {
//     return RunFramed(ServerOperationFrames::BuyBuff,
//                      FormRequest(ServerAPIController::BUFF(), {{"buffType", std::move(buffType)}}),
//                      [this](const FramedReply& r) { CommonDataRefresh(*r.rsp.data); });
//   }
// The runner calls the success step only while the client exists, so the step may use `this`.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "core/ServerCommonRsp.h"
#include "core/Singleton.h"
#include "core/records/PlayerRecords.h"
#include "core/records/SharedRecords.h"
#include "core/records/StatRecords.h"
#include "core/records/TableRecords.h"
#include "platform/Http.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Skeleton.h"
#include "platform/Task.h"
#include "platform/Ui.h"
#include "platform/services/CloudEvents.h"
#include "platform/services/CloudStorage.h"
#include "server/BalanceDataSetting.h"
#include "server/CloudServices.h"
#include "server/ItemListeners.h"
#include "server/ProgramVersion.h"
#include "server/RetryDelay.h"
#include "server/ScreenListeners.h"
#include "server/ServerDialog.h"
#include "server/ServerHttpClient.h"
#include "server/ServerOperationFrames.h"

class ServerManager : public LazySingleton<ServerManager> {
 public:
  using FormFields = std::vector<std::pair<std::string, std::string>>;

  ServerManager();
  ~ServerManager() override;
  void Awake() override;
  void OnDestroy() override;

  // ---- state ----
  bool _isCompleteFirstTalk = false;
  // The buttons the request lock switched off; empty between requests.
  std::vector<pf::Ref<pf::Button>> alreadyControlList;

  // ---- hooks the later layers wire ----
  // The common dialog; unset, the popup layer's common dialog is shown.
  std::function<void(const ServerDialog&)> showDialog;
  // The home controller's two buff count-downs (triple speed, then point-up), restarted after
  // a refresh of the timed buffs.
  std::function<void()> restartTimedBuffs;
  // The main-scene manager's marking and redraw of the equipped items after an equipment save;
  // unset outside the home scene.
  std::function<void()> playerEquipmentDataSetting;

  // ---- settings ----
  // Kept in memory only; every request carries it as "X-Session-Token" while it is set.
  void SetSessionToken(std::string token) { http_.SetSessionToken(std::move(token)); }
  bool HasSessionToken() const { return http_.HasSessionToken(); }
  // Every request's time-out, from its start to its last byte; 30 s.
  void SetRequestTimeout(double seconds) { http_.SetTimeout(seconds); }
  double RequestTimeout() const { return http_.Timeout(); }

  // ---- request building ----
  // One compact JSON object in UTF-8, keys in insertion order; broken UTF-8 becomes U+FFFD.
  static std::string JsonText(const nlohmann::ordered_json& body);
  static pf::HttpRequest JsonRequest(std::string url, const nlohmann::ordered_json& body);
  // URL-encoded text fields, in the order given.
  static pf::HttpRequest FormRequest(std::string url, FormFields fields);
  // An empty POST; a few endpoints also want the form content type.
  static pf::HttpRequest EmptyRequest(std::string url, bool formContentType = false);

  // ---- framed operations ----
  // An operation run by its row of ServerOperationFrames: busy flag, lock, send, wait, release,
  // then the row's failure dialog or error-field rule, or the operation's own step.
  enum class FramedOutcome {
    Applied,             // the success step ran
    LocalEffectSkipped,  // the success step ran, told to leave out its local effect
    ExchangeFailed,      // no usable reply: the row's failed-exchange dialog, if any
    ErrorField,          // the row's error field held a text: its dialog
  };
  struct FramedReply {
    const ServerCommonRsp& rsp;  // code 200 with data
    bool skipLocalEffect = false;
  };
  using SuccessStep = std::function<void(const FramedReply&)>;
  // Runs before the failure dialog (a screen hides its backdrop first).
  using FailureStep = std::function<void(FramedOutcome)>;
  // The reply being failed, while a failure step runs (a screen that shows its own message).
  const ServerCommonRsp* FailingReply() const { return failingReply_; }
  // What OK of the failure dialog does besides closing it (the street shop hides its dimmer).
  using DialogOkStep = std::function<std::function<void()>(FramedOutcome)>;

  // The callback style: a routine, nested with co_await or started on a scheduler. The URL is
  // always the row's endpoint.
  pf::Routine RunFramed(OperationFrame frame, pf::HttpRequest request, SuccessStep onSuccess,
                        FailureStep onFailure = nullptr, DialogOkStep onDialogOk = nullptr);
  // The awaited style: a task that ends right after the step it ran.
  pf::Task<FramedOutcome> RunFramedAwaited(OperationFrame frame, pf::HttpRequest request, SuccessStep onSuccess,
                                           FailureStep onFailure = nullptr, DialogOkStep onDialogOk = nullptr);

  // ---- shared steps ----
  // false: switch off every interactable button of an active object and remember it; true:
  // switch those back on (skipping any destroyed meanwhile) and forget them.
  void AllButtonInteractableControl(bool interactable);
  // Money, slots, inventory, the two timed buffs and the schedule bonuses of a reply's data.
  void CommonDataRefresh(const nlohmann::json& data);

  // ---- player records of replies (null or a non-array: none) ----
  void setPlayerInventoryData(const nlohmann::json& playerInventory, bool isClearItem);
  void setPlayerEquipmentInventoryData(const nlohmann::json& playerEquipmentData);
  void setPlayerEndingIllData(const nlohmann::json& PlayerEndingIllData);
  void setPlayerPurchaseData(const nlohmann::json& PlayerPurchaseData);
  void SetPlayerGachaList(const nlohmann::json& gachGsDatas);

  // ---- game data ----
  // The archive download has ended (or none is needed); the loader waits for it.
  bool _isBalanceFileDownloaded = false;
  // The text language ("kr", "us", "jp", "ch").
  std::string localizingLanguage = "kr";
  // The data-version step's download, asked for again by the missing-file dialog.
  std::function<void(const std::string& balanceVersion)> getServerData;
  // The loader of the run; its screens are wired to the popup layer in Awake.
  ::BalanceDataSetting& balanceDataSetting() { return *balanceDataSetting_; }
  // Loads the 27 tables from the archive's folder (unpacking it first when asked); started, not
  // awaited.
  pf::Task<> BalanceDataSetting(std::string zipDirectory, std::string unZipDirectory, bool isRequiredUpdate,
                                std::string balanceVersion);
  // A new life: reloads every table from the device, then the player-data load.
  void ReinCarnateGetServerData();

  // ---- operations ----
  // Status poll's request: (isError, reply). A closed server sets the busy flag and asks for the
  // maintenance dialog, whose OK quits.
  pf::Task<std::pair<bool, ServerCommonRsp>> GET_SERVER_STATUS();
  // Report of the first scripted talk; lock only, silent.
  pf::Routine setFirstTalkComplete();
  // The settings screen's name change: OK of the success dialog quits.
  pf::Routine savePlayerName(std::string playerName, std::string sisterName);
  // The settings screen's gender change, sent as given.
  pf::Routine setGender(std::string Gender);
  // Redeems a coupon code; always ends in a dialog.
  pf::Task<> USE_COUPON(std::string couponNum);
  // Sends the clothes, the statistics without equipment bonuses and the equipped items, and
  // takes the server's copy of the equipment back; silent on failure.
  pf::Routine SavePlayerEquipmentData();
  // An equipment save after those already asked for: each is sent once the one before it has
  // been answered, so a swap's two saves reach the server in their order and the later state
  // is the one the server keeps.
  void QueueEquipmentSave();
  // A copy of the statistics without the bonuses of the equipped items. Drops equipment entries
  // whose item is no longer owned.
  std::shared_ptr<StatRecordTypes::PlayerStatClass> getOriginalStat();

  // Request builders of the operations above.
  static pf::HttpRequest ServerStatusRequest();
  static pf::HttpRequest VersionDataRequest();
  static pf::HttpRequest EventCompleteRequest();
  static pf::HttpRequest PlayerNameRequest(std::string playerName, std::string sisterName);
  static pf::HttpRequest PlayerGenderRequest(std::string gender);
  static pf::HttpRequest CouponRequest(const std::string& couponNumber);
  // The equipment save's body from the current game state (which getOriginalStat may prune).
  pf::HttpRequest EquipmentSaveRequest();

  // ---- player data ----
  // The last step of the start-up chain: fetches the player, then quits (a failed fetch, a banned
  // player), sends a new player to the prologue, or copies the player into the game state,
  // personalises the texts and loads the home scene. Callers start it and never await it.
  pf::Task<> GameStart();
  // The end of the prologue: the gender, then both names, under one lock; tried again after a
  // growing pause until the names are saved, then the main theme and GameStart. A gender other
  // than "MAN" or "WOMAN" is sent as "MAN". Names the server refuses (code 400) are not tried
  // again: its message is shown and onRefused lets the player type others.
  pf::Routine setNickName(std::string playerName, std::string sisterName, std::string playerGender,
                          std::function<void()> onRefused = nullptr);
  // The steps of GameStart over the reply's data. The keys every player gets who is not banned:
  void ApplyAllPlayersData(const nlohmann::json& data);
  // Both names and the five player records are there.
  static bool IsExistingPlayer(const nlohmann::json& data);
  // An existing player: the texts personalised, the table texts resolved, the remaining keys, the
  // timed buffs and the first-talk flag.
  void ApplyExistingPlayerData(const nlohmann::json& data);
  // Lists the banners meant for this platform and language, each once its picture has arrived.
  void setBannerData(const nlohmann::json& bannerData);
  pf::Routine LoadBannerImage(std::shared_ptr<TableRecordTypes::InventoryBannerClass> loadBannerInfo);
  static pf::HttpRequest PlayerDataRequest(std::string fcmToken);
  static pf::HttpRequest InitPlayerDataRequest(std::string deviceUniqueIdentifier);

  // ---- game-data parsers ----
  // Each empties its table of the game state and builds it from the rows (the table's JSON
  // array, objects in key order), on the main thread; done when it returns. Rows that are not an
  // array end the task with an error and change nothing.
  pf::Task<> getBaseItemData(const nlohmann::ordered_json& rows);
  pf::Task<> getCreatureIndernData(const nlohmann::ordered_json& rows);
  pf::Task<> ScheduleData(const nlohmann::ordered_json& rows);
  pf::Task<> setSocialData(const nlohmann::ordered_json& rows);
  pf::Task<> getSpecialItem(const nlohmann::ordered_json& rows);
  pf::Task<> setTalkData(const nlohmann::ordered_json& rows);
  pf::Task<> setTravelData(const nlohmann::ordered_json& rows);
  pf::Task<> setCombineData(const nlohmann::ordered_json& rows);

  // ---- login and start-up ----
  // The title scene's server client: its creation and start steps, the availability poll, the
  // cloud services' handlers, the login with its retry rule, the version and data-version checks
  // and the archive download. Scene references are wired by the title scene's builder.
  enum class ServerType { Local = 0, QA = 1, IOSReview = 2, Production = 3 };
  enum class LoginType { Device = 0, Google = 1, GameCenter = 2 };
  static constexpr const char* LanguageKey = "PLAYER_GAME_LANGUAGE";
  static constexpr const char* AutoLoginKey = "AUTO_LOGIN_TYPE";
  static constexpr const char* PushTokenKey = "FcmToken";
  // Every wait the start-up leaves open (the base URL, the archive's size) ends after this.
  static constexpr double kStartupWaitSeconds = 30;

  bool _isAlreadyInitalize = false;
  bool _isRequireUpdateMode = false;  // scene setting: a development build always downloads
  bool _nextLoadBattleScene = false;  // scene setting: the player data leads to "battleScene"
  pf::Ref<pf::SkeletonAnimation> _titleAnim;
  ProgramVersion gameVersion;
  ServerType mSelectedServerType = ServerType::QA;
  std::optional<std::string> mServerUrl;
  int errCount = 0;
  std::string folderDirectory;
  std::string downloadDirectory;
  std::optional<std::string> downloadContext;
  bool _hasFinishedRemoteConfigFlow = false;
  pf::Ref<pf::Image> _gameLogoKr, _gameLogoUs, _gameLogoCh, _gameLogoJp;
  pf::Ref<pf::Text> GameVersionText;
  pf::Ref<pf::Button> googleLoginBtn, gameCenterLoginBtn, deviceLoginBtn;
  pf::Ref<pf::Image> downloadProgressbar;
  pf::Ref<pf::Text> downloadPercentText;

  // The platform's services; set before the client starts.
  CloudServices cloud;
  // The shop's offer-wall and rewarded-ad wrappers, readied by the first successful login.
  std::function<void()> offerWallInit;
  std::function<void()> rewardedAdInit;

  void Start() override;
  // "kr", "jp", "ch" or "us" from the device's system language.
  static std::string GetSystemLanguage();
  // Every 30 s for the whole run: the status request, which shows the maintenance dialog itself.
  pf::Routine SERVER_AVAILABLE_CHECK();
  void OnTokenReceived(const pf::TokenReceivedEventArgs& token);
  void OnMessageReceived(const pf::MessageReceivedEventArgs& message);
  void OnDynamicLink(const pf::ReceivedDynamicLinkEventArgs& link);
  // The query of a URI as key to value; repeated keys join their values with ",", nothing is
  // percent-decoded. Throws std::invalid_argument("uri") for none.
  static std::map<std::string, std::string> DecodeQueryParameters(const std::optional<std::string>& uri);
  // The login buttons: "DEVICE", "GOOGLE" or "GAMECENTER"; any other text does nothing.
  void Login(std::string_view loginType);
  pf::Task<> Login(LoginType loginType);
  // Reads the four server addresses once per run; the login waits for its end.
  pf::Routine RemoteConfigFlow();
  void SetServer(ServerType kind);
  // The outcome of every login attempt: the first success goes on to the version check, a
  // failure signs in again (seven tries, then the buttons).
  void AuthComplete(bool isError);
  void GetServerVersion();
  // The status and data-version step; ends in the game-data load, downloading first when the
  // stored data version differs.
  pf::Task<> GetServerData(std::string balanceVersion);
  // 1280 -> "1.2KB": base-1024 units, one decimal rounded half to even.
  static std::string BytesToString(std::int64_t byteCount);
  // Downloads the archive and hands it to the loader; a failed download keeps the old tables.
  pf::Task<> FileUpdate(std::string downloadDirectory, std::string folderDirectory, std::string balanceVersion,
                        pf::StorageReference storageReference);
  // A new dictionary of the built-in texts of localizingLanguage.
  void SetDefaultLocalizingText();
  // Adds the rows' texts of localizingLanguage where their ids are absent; the dictionary is
  // replaced in one step.
  pf::Task<> setLocalizingText(std::vector<std::shared_ptr<TableRecordTypes::LocalizingTextClass>> localizingData);

  // The editor's run: the local server and the editor's device id (desktop runs count as one).
  static bool InEditor();
  // "ANDROID", "IOS" or "WINDOWS".
  static std::string DeviceOS();
  // "BALANCE_DATA.zip", or "BALANCE_DATA_test.zip" in a development build.
  static std::string ArchiveObjectName();
  static pf::HttpRequest DeviceLoginRequest(const std::string& deviceOS, const std::string& loginUniqId,
                                            const std::string& gsMigrationUserId);
  static pf::HttpRequest GoogleLoginRequest(const std::string& deviceOS, const std::string& loginUniqId,
                                            const std::string& googleDisplayName, const std::string& googleEmail);

  // ---- player-data save, shop and purchases ----
  // The screens these requests tell about their outcome (server/ScreenListeners.h).
  ScreenListeners screens;
  // The calendar, gold, clothes and player records; applies the buff times, the game
  // configuration, the mail flag and the two packages. Silent on failure, never repeated.
  pf::Routine SavePlayerData();
  // The 13 keys of SAVE_PLAYER_DATA and the money stamp, from the current game state (getOriginalStat may prune the
  // equipment list).
  nlohmann::ordered_json PlayerDataSaveBody();
  // A successful save reply's data applied to the game state.
  void ApplyPlayerDataSaveReply(const nlohmann::json& data);
  // Rubies or points for a cash-shop row, a speed-up, a relic slot or today's offer; customAction
  // runs only after a successful reply.
  pf::Routine PurchaseCash(std::string Type, std::string ItemType, std::string ItemName, std::string BuyGoldType,
                           int ItemId, std::function<void()> customAction = nullptr);
  // A real-money purchase: the store's receipt goes to the server's receipt check, and only its
  // answer is applied (ApplyPurchaseGrant). A refused or forged receipt grants nothing.
  pf::Routine PurchaseReceipt(std::string productId, std::string receipt, std::string signature);
  // The grant report: the balances, IAPCheck, the inventory, the equipment, the purchase counts,
  // both packages and the buff flags, then the shop or the premium popup and the paid attendance.
  void ApplyPurchaseGrant(const std::string& productId, const nlohmann::json& data);
  static pf::HttpRequest PurchaseReceiptRequest(const std::string& receipt, const std::string& signature);
  // Opens a chest; started and not awaited, or awaited for whether the chest was given.
  pf::Task<bool> BuyGacha(std::shared_ptr<TableRecordTypes::RelicClass> targetDataRelic, std::string buyType);
  // Buys from the street shop ("Shop") or the peddler ("Pedding"); started and not awaited.
  pf::Task<> BUY_ITEM(int itemId, int itemCount, std::string Type, std::string Where, std::string select,
                      std::string type, pf::Ref<pf::GameObject> obj, int Count);
  // Sells to the street shop; itemCount is minus the count sold.
  pf::Routine SALE_ITEM(int itemId, int itemCount, std::string Type, std::string Where, std::string select,
                        std::string type, pf::Ref<pf::GameObject> obj, int Count);
  // type is sent; name picks the local effect; nowdata is the relic taken off ("Relics").
  pf::Routine BuyBuff(std::string type, std::string name, std::shared_ptr<ServerBaseItemClass> nowdata = nullptr);
  // Whether a free-ruby video may be watched now, and when the next one may.
  pf::Routine AdsFreeRubyTime(std::string Type);

  static pf::HttpRequest PurchaseCashRequest(const std::string& goodsType, const std::string& itemType,
                                             const std::string& itemName, const std::string& buyGoodsType, int itemID);
  static pf::HttpRequest GachaRequest(int type, const std::string& purchaseType);
  static pf::HttpRequest ShopItemRequest(int itemId, int itemCount, const std::string& buyGoodsType,
                                         const std::string& select, const std::string& shopType);
  static pf::HttpRequest BuffRequest(std::string buffType);
  static pf::HttpRequest FreeRubyAdsRequest(std::string adsType);

  // ---- items, mail, coupon, invitation, language, social, talk, tutorial, ending log ----
  // The screens these requests call back (server/ItemListeners.h).
  ItemScreenListeners itemScreens;
  using ItemEntries = std::vector<itemClass>;
  using MailItems = std::vector<PlayerRecordTypes::MailItemClass>;
  // One item eaten or used (reported as -1). A blank "result" applies its effect; then the
  // money and inventory of the reply, the redraws, and for item 175 the ending. A failed
  // exchange changes nothing and shows nothing.
  pf::Routine USE_FOOD(int id, std::shared_ptr<ServerBasicItem> targetObjectItemData,
                       std::shared_ptr<ServerBaseItemClass> targetItem);
  // Reports one gained (positive) or lost (negative) item; ends when the reply has come, which
  // is not examined. The inventory is not touched.
  pf::Routine getItemCoroutine(int id, int count);
  // A story event's rewards: each entry raised in the inventory (an item not held is the
  // catalogue's record itself, appended), then reported, one after another.
  pf::Routine giveItemFunction(ItemEntries targetEvent);
  // A story event's costs: 9999 takes all that is held; never more than is held is taken, so a
  // count never goes below 0. Each is reported as minus the count taken.
  pf::Routine takeItemFunction(ItemEntries targetEvent);
  // One reinforcement level of a relic or special item; the relic screen shows the result.
  pf::Routine SpecialItemUpgrade(int itemId);
  // Rebuilds DataManager::MailClasses from the server's mailbox, then the mailbox fills itself.
  pf::Routine GetPlayerMailBox();
  // Collects one mail: the cell goes, money, inventory and equipment are refreshed, and the
  // received-items popup shows what the cell held.
  pf::Routine MAIL_RECEIVED(std::string mailId, pf::Ref<pf::GameObject> obj, int gold, int point, int ruby,
                            MailItems mailItemClasses);
  // Reports the friend whose link brought this player (signed-in platform account only, never
  // oneself); silent on failure.
  void Recommender();
  // Tells the server the device's language; a failure is sent again after the growing pause of
  // RetryDelay until it is stored (or the network is gone).
  void SetPlayerLanguage();
  // The month's visit and talk: the statistics without equipment bonuses and the visit counters
  // or the talk date. Started and left: the reply is dropped.
  pf::Routine SavePlayerSocial();
  pf::Routine SavePlayerTalk();
  // Asks whether the tutorial may start; a JSON true shows the home scene's tutorial.
  pf::Routine TutorialCompleteCheck();
  // The record of the finished life; ends when any reply has come.
  pf::Routine SERVER_ENDING_LOGGING(std::string localizingKoreanEndingName, std::string EndingNumber);

  static pf::HttpRequest UseItemRequest(int itemId, int itemCount);
  static pf::HttpRequest ReinforceRequest(int upgradeTargetItemId);
  static pf::HttpRequest MailItemRequest(std::string mailId);
  static pf::HttpRequest InviteRequest(std::string invitePlayerID, std::string playerGoogleID);
  static pf::HttpRequest LanguageRequest(std::string systemLanguageCode);
  // From the current game state.
  pf::HttpRequest SocialSaveRequest();
  pf::HttpRequest TalkSaveRequest();
  static pf::HttpRequest EndingLogRequest(const std::string& localizingEndingName, const std::string& endingNum);
  // The mailbox reply's "playerMailData" as mail records, in order.
  static std::vector<std::shared_ptr<PlayerRecordTypes::MailClass>> ParseMailBox(const nlohmann::json& data);

 private:
  // The server's count of its own money changes, as the last reply with the gold in it gave it.
  void TakeMoneyStamp(const nlohmann::json& data);
  std::int64_t moneyStamp_ = 0;

  pf::Routine RunEquipmentSaves();
  int queuedEquipmentSaves_ = 0;
  pf::RoutineHandle equipmentSaves_;
  // The callback style's record of one request: filled once, when the reply (or its absence)
  // has come; the waiting routine tests isComplete once per frame.
  struct RequestCompletion {
    bool isComplete = false;
    bool isError = false;
    std::string errMsg;
    nlohmann::json response = nlohmann::json::object();
    ServerCommonRsp reply;
  };
  // Awaited in a routine: tested once per frame. A plain pointer, so that the temporary of the
  // co_await expression owns nothing (the routine's local keeps the record alive).
  struct CompletionWait {
    const RequestCompletion* completion;
    bool IsDone() const { return completion->isComplete; }
  };

  // The one sender. Only the runners and the unframed status poll use it, so no operation can
  // skip its frame. The server log is handed the same HTTP client in Awake.
  void Send(pf::HttpRequest request, std::function<void(ServerCommonRsp)> done);
  std::shared_ptr<RequestCompletion> SendForCompletion(pf::HttpRequest request);
  pf::Task<ServerCommonRsp> SendAwaited(pf::HttpRequest request);
  // The protocol tests send raw requests.
  friend class ServerManagerTestAccess;

  // valueOnNextLine: the arguments follow the text on a line of their own instead of filling {0}.
  // The dialog's root, or none (a test's hook, or no canvas).
  pf::GameObject* ShowDialog(ServerDialog dialog, bool valueOnNextLine = false);
  void ShowFrameDialog(const FrameDialog& frameDialog, const std::string& value,
                       std::function<void()> okAction = nullptr);
  FramedOutcome FinishFramed(const OperationFrame& frame, const ServerCommonRsp& reply, const SuccessStep& onSuccess,
                             const FailureStep& onFailure, const DialogOkStep& onDialogOk = nullptr);

  // ---- login and start-up (private) ----
  void OnTitleCreated();
  void ApplyVersionReply(const ServerCommonRsp& reply);
  pf::Routine RetryServerVersion(double seconds);
  pf::Routine SetPlayerLanguageUntilStored();
  void ShowStartupDialog(ServerDialog dialog, std::function<void()> okAction, std::function<void()> cancelAction);
  void ShowDownloadFailedDialog(const std::string& balanceVersion);
  std::optional<pf::HeldEvent<pf::TokenReceivedEventArgs>::Id> tokenListener_;
  std::optional<pf::HeldEvent<pf::MessageReceivedEventArgs>::Id> messageListener_;
  std::optional<pf::HeldEvent<pf::ReceivedDynamicLinkEventArgs>::Id> linkListener_;
  RetryDelay versionRetry_;
  // The poll's open maintenance dialog: no second one while it stands.
  pf::Ref<pf::GameObject> maintenanceDialog_;
  // The offline dialog asked for a new sign-in, which then carries the chain on.
  bool resumeChainOnLogin_ = false;

  void WireLoader();
  // Equipping with a server save starts SavePlayerEquipmentData.
  void WireEquipmentSave();

  // The player-data save carries the gold, which the shop, the mail and the items change on the
  // server: a save's body is built only once none of those requests is out, and they wait
  // while a save is out, so no save can give back or take away what the server just changed.
  static bool ChangesServerMoney(const OperationFrame& frame);
  const ServerCommonRsp* failingReply_ = nullptr;
  int playerDataSavesOut_ = 0;
  int moneyRequestsOut_ = 0;
  struct OutCount {
    pf::Ref<ServerManager> manager;
    int ServerManager::*count;
    OutCount(ServerManager& m, int ServerManager::*c) : manager(&m), count(c) { ++(m.*count); }
    OutCount(const OutCount&) = delete;
    OutCount& operator=(const OutCount&) = delete;
    ~OutCount() {
      if (ServerManager* m = manager.Get()) --(m->*count);
    }
  };

  ServerHttpClient http_;
  // The game's error reports go through the same client (its timeout and session token).
  ServerLog serverLog_;
  void UnhookServerLog();
  std::unique_ptr<::BalanceDataSetting> balanceDataSetting_ = std::make_unique<::BalanceDataSetting>();
};
