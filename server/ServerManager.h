#pragma once
// The game's client of its own REST server. It is created on first use (or with the title
// scene) and survives every scene load. Every request goes out through Http(), which adds
// the session token and the time-out; replies become ServerCommonRsp values.
//
// Sending, callback style (completes on the main thread):
//   auto& server = *ServerManager::Instance();
//   server.Send(ServerManager::FormRequest(ServerAPIController::SAVE_PLAYER_GENDER(), {{"gender", "MAN"}}),
//               [](ServerCommonRsp reply) { if (isRspOK(reply)) ...; });
// Awaited style, inside a pf::Task:
//   ServerCommonRsp reply = co_await server.SendAwaited(ServerManager::EmptyRequest(url));
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ServerCommonRsp.h"
#include "core/Singleton.h"
#include "platform/Http.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Task.h"
#include "platform/Ui.h"
#include "server/BalanceDataSetting.h"
#include "server/ServerDialog.h"
#include "server/ServerHttpClient.h"
#include "server/ServerOperationFrames.h"

class ServerManager : public LazySingleton<ServerManager> {
 public:
  using FormFields = std::vector<std::pair<std::string, std::string>>;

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

  // ---- settings ----
  // The HTTP client every request of the game goes through (also the server log's).
  ServerHttpClient& Http() { return http_; }
  // Kept in memory only; every request carries it as "X-Session-Token" while it is set.
  void SetSessionToken(std::string token) { http_.SetSessionToken(std::move(token)); }
  bool HasSessionToken() const { return http_.HasSessionToken(); }
  // Every request's time-out (connection and each silence of the server); 30 s.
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

  // ---- sending ----
  void Send(pf::HttpRequest request, std::function<void(ServerCommonRsp)> done);
  std::shared_ptr<RequestCompletion> SendForCompletion(pf::HttpRequest request);
  pf::Task<ServerCommonRsp> SendAwaited(pf::HttpRequest request);

  // ---- framed operations ----
  // A user-facing operation run by its row of ServerOperationFrames: busy flag, lock, send, wait,
  // release, then the row's failure dialog or error-field rule, or the operation's own step.
  //   co_await server.RunFramed(ServerOperationFrames::BuyBuff, request,
  //                             [](const ServerManager::FramedReply& r) { ... });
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

  // The callback style: a routine, nested with co_await or started on a scheduler. The URL is
  // always the row's endpoint.
  pf::Routine RunFramed(OperationFrame frame, pf::HttpRequest request, SuccessStep onSuccess,
                        FailureStep onFailure = nullptr);
  // The awaited style: a task that ends right after the step it ran.
  pf::Task<FramedOutcome> RunFramedAwaited(OperationFrame frame, pf::HttpRequest request, SuccessStep onSuccess,
                                           FailureStep onFailure = nullptr);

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
  // The archive has arrived (or none is needed); the loader waits for it.
  bool _isBalanceFileDownloaded = true;
  // The text language ("kr", "us", "jp", "ch").
  std::string localizingLanguage = "kr";
  // The player-data load that follows a complete game-data load.
  std::function<void()> gameStart;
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

  // Request builders of the operations above.
  static pf::HttpRequest ServerStatusRequest();
  static pf::HttpRequest VersionDataRequest();
  static pf::HttpRequest EventCompleteRequest();
  static pf::HttpRequest PlayerNameRequest(std::string playerName, std::string sisterName);
  static pf::HttpRequest PlayerGenderRequest(std::string gender);
  static pf::HttpRequest CouponRequest(const std::string& couponNumber);

 private:
  // valueOnNextLine: the arguments follow the text on a line of their own instead of filling {0}.
  void ShowDialog(ServerDialog dialog, bool valueOnNextLine = false);
  void ShowFrameDialog(const FrameDialog& frameDialog, const std::string& value);
  FramedOutcome FinishFramed(const OperationFrame& frame, const ServerCommonRsp& reply, const SuccessStep& onSuccess,
                             const FailureStep& onFailure);

  void WireLoader();

  ServerHttpClient http_;
  std::unique_ptr<::BalanceDataSetting> balanceDataSetting_ = std::make_unique<::BalanceDataSetting>();
};
