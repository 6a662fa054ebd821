#include "server/ServerManager.h"

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/LoadingScript.h"
#include "core/PopupManagerScript.h"

#include <algorithm>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Logger.h"
#include "core/Reflect.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerDate.h"
#include "server/ServerRequestFrame.h"

namespace {

constexpr const char* kJsonContentType = "application/json; charset=utf-8";
constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

// The server client whose HTTP client the server log uses, so only its own end unhooks it.
ServerManager* loggerOwner = nullptr;

pf::HttpClient* EngineHttp() {
  return pf::Engine::HasCurrent() ? pf::Engine::Current().services().http : nullptr;
}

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
    if (reflect::FromJson(element, *record, error)) add(std::move(record));
  }
}

std::chrono::minutes LocalOffset() {
  if (pf::Engine::HasCurrent() && pf::Engine::Current().services().clock)
    return pf::Engine::Current().clock().LocalOffset();
  return std::chrono::minutes(0);
}

}  // namespace

ServerManager::ServerManager() : http_(&EngineHttp) {}

ServerManager::~ServerManager() {
  if (loggerOwner == this) {
    Logger::SetServerLog(nullptr, nullptr);
    loggerOwner = nullptr;
  }
}

void ServerManager::Awake() {
  pf::Engine::Current().scenes().DontDestroyOnLoad(gameObject());
  // No writer setting is needed for reference loops: records are values and trees.
  Logger::SetServerLog(&http_, [] { return ServerAPIController::LOG_SYSTEM(); });
  loggerOwner = this;
  WireLoader();
}

namespace {
using OptionalText = CommonPopupScript::OptionalText;

// The common dialog at the canvas centre (or stretched); false when it could not be made.
bool ShowCommonDialog(bool stretched, OptionalText title, OptionalText message, OptionalText ok,
                      std::function<void()> okAction, OptionalText cancel, std::function<void()> cancelAction,
                      bool okCentred) {
  pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, stretched);
  auto* dialog = popup ? popup->GetComponent<CommonPopupScript>() : nullptr;
  if (!dialog) return false;
  dialog->SetPopup(std::move(title), std::move(message), std::move(ok), std::move(okAction), std::move(cancel),
                   std::move(cancelAction), true, okCentred);
  return true;
}
}  // namespace

void ServerManager::WireLoader() {
  pf::Ref<ServerManager> self(this);
  auto& hooks = balanceDataSetting_->hooks();
  hooks.isBalanceFileDownloaded = [self] { return !self || self->_isBalanceFileDownloaded; };
  hooks.localizingLanguage = [self] { return self ? self->localizingLanguage : std::string("kr"); };
  hooks.gameStart = [self] {
    if (self && self->gameStart) self->gameStart();
  };
  hooks.downloadAgain = [self](const std::string& version) {
    if (!self) return;
    self->_isBalanceFileDownloaded = false;
    if (self->getServerData) self->getServerData(version);
  };
  hooks.showLoadingScreen = [](const std::string& text) {
    if (pf::GameObject* loading = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidLoading, true, true))
      if (auto* script = loading->GetComponent<LoadingScript>()) script->SetLoadingText(text);
  };
  hooks.showDialog = [](const ::BalanceDataSetting::MissingFileDialog& d) {
    ShowCommonDialog(false, d.title, d.message, d.okText, d.okAction, d.cancelText, d.cancelAction, d.okCentred);
  };
}

pf::Task<> ServerManager::BalanceDataSetting(std::string zipDirectory, std::string unZipDirectory,
                                             bool isRequiredUpdate, std::string balanceVersion) {
  return balanceDataSetting_->Load(std::move(zipDirectory), std::move(unZipDirectory), isRequiredUpdate,
                                   std::move(balanceVersion));
}

void ServerManager::ReinCarnateGetServerData() { balanceDataSetting_->Reload(); }

void ServerManager::OnDestroy() {
  if (loggerOwner == this) {
    Logger::SetServerLog(nullptr, nullptr);
    loggerOwner = nullptr;
  }
}

// ---- request building ----

std::string ServerManager::JsonText(const nlohmann::ordered_json& body) {
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

pf::HttpRequest ServerManager::JsonRequest(std::string url, const nlohmann::ordered_json& body) {
  pf::HttpRequest request;
  request.url = std::move(url);
  request.method = "POST";
  request.headers = {{"content-type", kJsonContentType}};
  request.body = JsonText(body);
  return request;
}

pf::HttpRequest ServerManager::FormRequest(std::string url, FormFields fields) {
  pf::HttpRequest request;
  request.url = std::move(url);
  request.method = "POST";
  request.headers = {{"content-type", kFormContentType}};
  request.form = std::move(fields);
  return request;
}

pf::HttpRequest ServerManager::EmptyRequest(std::string url, bool formContentType) {
  pf::HttpRequest request;
  request.url = std::move(url);
  request.method = "POST";
  if (formContentType) request.headers = {{"content-type", kFormContentType}};
  return request;
}

pf::HttpRequest ServerManager::ServerStatusRequest() {
  return EmptyRequest(ServerAPIController::GET_SERVER_STATUS(), true);
}

pf::HttpRequest ServerManager::VersionDataRequest() { return EmptyRequest(ServerAPIController::GET_VERSION_DATA()); }

pf::HttpRequest ServerManager::EventCompleteRequest() {
  return EmptyRequest(ServerAPIController::SAVE_PLAYER_EVENT_COMPLETE());
}

pf::HttpRequest ServerManager::PlayerNameRequest(std::string playerName, std::string sisterName) {
  return FormRequest(ServerAPIController::SAVE_PLAYER_NAME(),
                     {{"playerName", std::move(playerName)}, {"sisterName", std::move(sisterName)}});
}

pf::HttpRequest ServerManager::PlayerGenderRequest(std::string gender) {
  return FormRequest(ServerAPIController::SAVE_PLAYER_GENDER(), {{"gender", std::move(gender)}});
}

pf::HttpRequest ServerManager::CouponRequest(const std::string& couponNumber) {
  nlohmann::ordered_json body;
  body["couponNumber"] = couponNumber;
  return JsonRequest(ServerAPIController::USE_COUPON(), body);
}

// ---- sending ----

void ServerManager::Send(pf::HttpRequest request, std::function<void(ServerCommonRsp)> done) {
  pf::HttpRequest sent = request;
  http_.Send(std::move(sent), [request = std::move(request), done = std::move(done)](pf::HttpResponse response) {
    ServerCommonRsp reply = ServerData(request, response);
    if (done) done(std::move(reply));
  });
}

std::shared_ptr<ServerManager::RequestCompletion> ServerManager::SendForCompletion(pf::HttpRequest request) {
  auto completion = std::make_shared<RequestCompletion>();
  Send(std::move(request), [completion](ServerCommonRsp reply) {
    completion->isError = HasErrors(reply);
    completion->errMsg = reply.message;
    completion->response = reply.data.value_or(nlohmann::json::object());
    completion->reply = std::move(reply);
    completion->isComplete = true;
  });
  return completion;
}

pf::Task<ServerCommonRsp> ServerManager::SendAwaited(pf::HttpRequest request) {
  // Awaited as named objects: GCC 12 may destroy owning temporaries of a co_await twice.
  auto exchange = pf::SendAsync(http_, request);
  pf::HttpResponse response = co_await exchange;
  co_return ServerData(request, response);
}

// ---- shared steps ----

void ServerManager::AllButtonInteractableControl(bool interactable) {
  if (!interactable) {
    for (pf::Button* button : pf::FindAll<pf::Button>(false)) {
      if (!button->interactable()) continue;  // already off: not ours to switch on later
      button->SetInteractable(false);
      alreadyControlList.emplace_back(button);
    }
    return;
  }
  for (const auto& button : alreadyControlList)
    if (pf::Button* alive = button.Get()) alive->SetInteractable(true);
  alreadyControlList.clear();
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
  setPlayerInventoryData(inventory ? *inventory : none, true);
  dm->Point_up = pointUp;
  dm->Cash_Ani = cashAni;
  dm->Slot = slot;
  dm->Point = point;
  dm->Cash = cash;
  dm->Gold = gold;
  // Flags are only ever set here; the count-downs clear them.
  if (cashAni >= 1) dm->_isUseSpeedBuffx3 = true;
  if (pointUp >= 1) dm->_isUsePointUpBuff30 = true;
  if (dm->_isUsePointUpBuff20 && dm->_isUsePointUpBuff30) dm->_isUsePointUpBuff50 = true;
  dm->SCHEDULE_SUCCESS_BONUS_PERCENT = ExtensionMethods::GetInt(data, "SCHEDULE_SUCCESS_BONUS_PERCENT");
  dm->SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT =
      ExtensionMethods::GetInt(data, "SCHEDULE_SUCCESS_BONUS_CUMULATIVE_PERCENT");
  if (restartTimedBuffs) restartTimedBuffs();
}

// ---- player records ----

void ServerManager::setPlayerInventoryData(const nlohmann::json& playerInventory, bool isClearItem) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  if (isClearItem) dm->PlayerInventoryItemClass.clear();
  const auto offset = LocalOffset();
  for (const auto& element : ArrayOrEmpty(playerInventory)) {
    auto item = std::make_shared<ServerBaseItemClass>();
    std::string error;
    if (!reflect::FromJson(element, *item, error)) continue;
    item->itemCount = ExtensionMethods::GetInt(element, "itemCount");
    if (auto date = ExtensionMethods::GetString(element, "limitDate")) {
      item->limitDate = ServerDate::Parse(*date, offset).value_or(ServerDate::TimePoint{});
    }
    // An item the loaded catalogue does not know cannot be built; the server and the game data
    // are expected to match, so it is left out rather than shown half-made.
    auto catalogue = dm->serverBaseItemClasses.Find(item->Id);
    if (!catalogue || !catalogue->serverBasicItem) continue;
    item->serverBasicItem = catalogue->serverBasicItem->Clone();
    item->serverSpecialItem = catalogue->serverSpecialItem;
    const int level = ExtensionMethods::GetInt(element, "UpgradeCount");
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
      if (matches == 1) {
        auto special = std::make_shared<ServerSpecialItem>();
        special->nowUpgradeLevel = level;
        special->Id = row->Id;
        special->shortCode = row->shortCode;
        special->Resource = row->Resource;
        special->ScheduleEnglishName = row->ScheduleEnglishName;
        special->ScheduleAbilityCount = row->ScheduleAbilityCount;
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
  if (list.size() == 3 && Crypto::GetInt(kThreeEndings, 0) == 0) {
    pf::Analytics::Current().LogEvent(kThreeEndings, "percent", 100);
    Crypto::SetInt(kThreeEndings, 1);
  }
}

void ServerManager::setPlayerPurchaseData(const nlohmann::json& PlayerPurchaseData) {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  auto& list = dm->playerPurchaseItem->PurchaseItem;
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

// ---- operations ----

void ServerManager::ShowDialog(ServerDialog dialog, bool valueOnNextLine) {
  if (showDialog) {
    showDialog(dialog);
    return;
  }
  auto text = [](const std::string& id) { return ExtensionMethods::GetLocalizingText(id); };
  CommonPopupScript::OptionalText message = text(dialog.messageId);
  if (valueOnNextLine) {
    std::string joined = message.value_or("");
    for (const auto& arg : dialog.messageArgs) joined += "\n" + arg;
    message = std::move(joined);
  } else if (message) {
    message = Logger::GetFormatString(*message, dialog.messageArgs);  // {0}, {1}... take the arguments
  }
  std::function<void()> ok;
  if (dialog.quitOnOk) ok = [] { pf::Engine::Current().app().Quit(); };
  ShowCommonDialog(dialog.stretched, text(dialog.titleId), message, text(dialog.okId), ok, std::nullopt, nullptr,
                   dialog.okCentred);
}

pf::Task<std::pair<bool, ServerCommonRsp>> ServerManager::GET_SERVER_STATUS() {
  pf::Ref<ServerManager> self(this);
  co_await pf::ToMain();
  if (!self) co_return std::pair{true, ServerData(ServerStatusRequest(), pf::HttpResponse{})};
  auto sending = SendAwaited(ServerStatusRequest());
  ServerCommonRsp reply = co_await sending;
  if (!isRspOK(reply)) co_return std::pair{true, std::move(reply)};
  if (ExtensionMethods::GetString(*reply.data, "SERVER_AVAILABLE_CHECK") == "FALSE") {
    ExtensionMethods::_isAction = true;
    ServerDialog dialog{"65328", "65337", {}};
    dialog.stretched = true;
    dialog.quitOnOk = true;
    if (self) self->ShowDialog(std::move(dialog));
    co_return std::pair{true, std::move(reply)};
  }
  co_return std::pair{false, std::move(reply)};
}

pf::Routine ServerManager::setFirstTalkComplete() {
  ServerRequestFrame frame(*this, /*busy=*/false, /*lock=*/true);
  auto completion = SendForCompletion(EventCompleteRequest());
  co_await CompletionWait{completion.get()};
  frame.Release();
  if (!completion->isError) _isCompleteFirstTalk = true;
}

pf::Routine ServerManager::savePlayerName(std::string playerName, std::string sisterName) {
  ServerRequestFrame frame(*this, /*busy=*/false, /*lock=*/true);
  auto completion = SendForCompletion(PlayerNameRequest(std::move(playerName), std::move(sisterName)));
  co_await CompletionWait{completion.get()};
  frame.Release();
  if (isRspOK(completion->reply)) {
    ServerDialog dialog{"65328", "65237", {}};
    dialog.stretched = true;
    dialog.quitOnOk = true;
    ShowDialog(std::move(dialog));
  } else {
    ShowDialog(ServerDialog{"167", "65314", {}});
  }
}

pf::Routine ServerManager::setGender(std::string Gender) {
  ServerRequestFrame frame(*this, /*busy=*/false, /*lock=*/true);
  auto completion = SendForCompletion(PlayerGenderRequest(std::move(Gender)));
  co_await CompletionWait{completion.get()};
  frame.Release();
  if (!completion->isError) {
    ShowDialog(ServerDialog{"167", "65316", {}});
  } else {
    ServerDialog dialog{"167", "65317", {}};
    dialog.okCentred = false;
    ShowDialog(std::move(dialog));
  }
}

pf::Task<> ServerManager::USE_COUPON(std::string couponNum) {
  pf::Ref<ServerManager> self(this);
  auto running = RunFramedAwaited(ServerOperationFrames::USE_COUPON, CouponRequest(couponNum),
                                  [self](const FramedReply&) {
                                    if (self) self->ShowDialog(ServerDialog{"65328", "65319", {}});
                                  });
  co_await running;
}

// ---- framed operations ----

namespace {
// The row's style picks the runner; the other one would change when the reply is seen.
void LogWrongStyle(const OperationFrame& frame) {
  pf::debuglog::Write(pf::LogLevel::Error,
                      "ServerManager: " + std::string(frame.operation) + " is run in the wrong waiting style");
}
}  // namespace

pf::Routine ServerManager::RunFramed(OperationFrame frame, pf::HttpRequest request, SuccessStep onSuccess,
                                     FailureStep onFailure) {
  pf::Ref<ServerManager> self(this);
  if (frame.style != FrameStyle::Callback) LogWrongStyle(frame);
  request.url = frame.endpoint();
  ServerRequestFrame requestFrame(*this, frame.busy, frame.lock);
  auto completion = SendForCompletion(std::move(request));
  co_await CompletionWait{completion.get()};
  requestFrame.Release();
  if (self) self->FinishFramed(frame, completion->reply, onSuccess, onFailure);
}

pf::Task<ServerManager::FramedOutcome> ServerManager::RunFramedAwaited(OperationFrame frame, pf::HttpRequest request,
                                                                     SuccessStep onSuccess, FailureStep onFailure) {
  pf::Ref<ServerManager> self(this);
  if (frame.style != FrameStyle::Awaited) LogWrongStyle(frame);
  request.url = frame.endpoint();
  ServerRequestFrame requestFrame(*this, frame.busy, frame.lock);
  auto sending = SendAwaited(std::move(request));
  ServerCommonRsp reply = co_await sending;
  requestFrame.Release();
  // Gone with the scene world: no dialog can be shown and nothing is left to apply to.
  if (!self) co_return FramedOutcome::ExchangeFailed;
  co_return self->FinishFramed(frame, reply, onSuccess, onFailure);
}

ServerManager::FramedOutcome ServerManager::FinishFramed(const OperationFrame& frame, const ServerCommonRsp& reply,
                                                         const SuccessStep& onSuccess, const FailureStep& onFailure) {
  if (HasErrors(reply)) {
    if (onFailure) onFailure(FramedOutcome::ExchangeFailed);
    if (frame.failedExchange) ShowFrameDialog(*frame.failedExchange, reply.message);
    return FramedOutcome::ExchangeFailed;
  }
  bool skipLocalEffect = false;
  if (frame.errorField) {
    if (auto errorText = frame.errorField->FailingText(*reply.data)) {
      if (frame.errorField->effect == ErrorEffect::SkipLocalEffect) {
        skipLocalEffect = true;
      } else {
        if (onFailure) onFailure(FramedOutcome::ErrorField);
        if (frame.errorField->dialog) ShowFrameDialog(*frame.errorField->dialog, *errorText);
        return FramedOutcome::ErrorField;
      }
    }
  }
  if (onSuccess) onSuccess(FramedReply{reply, skipLocalEffect});
  return skipLocalEffect ? FramedOutcome::LocalEffectSkipped : FramedOutcome::Applied;
}

void ServerManager::ShowFrameDialog(const FrameDialog& frameDialog, const std::string& value) {
  ServerDialog dialog{std::string(frameDialog.titleId), std::string(frameDialog.messageId), {}};
  if (frameDialog.value != DialogValue::None) dialog.messageArgs.push_back(value);
  dialog.okCentred = frameDialog.okCentred;
  ShowDialog(std::move(dialog), frameDialog.value == DialogValue::NextLine);
}
