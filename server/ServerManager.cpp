/*
 * Builds the game server's requests, sends them through one HTTP client and shows the dialogs that
 * their outcomes call for. A framed operation goes through RunFramed (a routine) or
 * RunFramedAwaited (a task); both take the URL from the operation's row, send, and end in
 * FinishFramed, which picks the success or the failure step. Operations that may change the
 * player's money first wait until no player-data save is out. The manager can be destroyed during
 * a wait, so the runners hold a Ref to it and test that before applying a reply.
 */
#include "server/ServerManager.h"

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/LoadingScript.h"
#include "core/PopupManagerScript.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Logger.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "server/ServerAPIController.h"
#include "server/ServerRequestFrame.h"

namespace {

constexpr const char* kJsonContentType = "application/json; charset=utf-8";
constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

// Asked at each send, not once at construction. The HasCurrent test comes first so that Current()
// is not called without an engine.
pf::HttpClient* EngineHttp() { return pf::Engine::HasCurrent() ? pf::Engine::Current().services().http : nullptr; }

}  // namespace

// The log sends through http_, so its reports get the same token and time-out as other requests.
// It takes a function for its URL because the base URL may still be empty at this point.
ServerManager::ServerManager()
    : http_(&EngineHttp), serverLog_(&http_, [] { return ServerAPIController::LOG_SYSTEM(); }) {}

// serverLog_ ends with this object, so the engine must not keep its address. If OnDestroy has
// already unhooked it, the pointers no longer match and this call does nothing.
ServerManager::~ServerManager() { UnhookServerLog(); }

// Only its own end unhooks the reports: a later server client may have taken them over.
void ServerManager::UnhookServerLog() {
  if (pf::Engine::HasCurrent() && pf::Engine::Current().errorReports() == &serverLog_)
    pf::Engine::Current().SetErrorReports(nullptr);
}

void ServerManager::Awake() {
  // Keeps the manager, and with it the session token inside http_, through scene changes.
  pf::Engine::Current().scenes().DontDestroyOnLoad(gameObject());
  // No writer setting is needed for reference loops: records are values and trees.
  pf::Engine::Current().SetErrorReports(&serverLog_);
  // The hooks are set before OnTitleCreated, so whatever that sets going finds them in place.
  WireLoader();
  WireEquipmentSave();
  OnTitleCreated();
}

namespace {
using OptionalText = CommonPopupScript::OptionalText;

// The common dialog at the canvas centre (or stretched); none when it could not be made.
pf::GameObject* ShowCommonDialog(bool stretched, OptionalText title, OptionalText message, OptionalText ok,
                                 std::function<void()> okAction, OptionalText cancel,
                                 std::function<void()> cancelAction, bool okCentred) {
  pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, stretched);
  auto* dialog = popup ? popup->GetComponent<CommonPopupScript>() : nullptr;
  if (!dialog) return nullptr;
  dialog->SetPopup(std::move(title), std::move(message), std::move(ok), std::move(okAction), std::move(cancel),
                   std::move(cancelAction), true, okCentred);
  return popup;
}
}  // namespace

// Gives the balance data loader its ways back into the manager. The hooks that need the manager
// hold a Ref, since they may be called after its end: the file then counts as downloaded, the
// language is "kr", and the start and download hooks do nothing.
void ServerManager::WireLoader() {
  pf::Ref<ServerManager> self(this);
  auto& hooks = balanceDataSetting_->hooks();
  hooks.isBalanceFileDownloaded = [self] { return !self || self->_isBalanceFileDownloaded; };
  hooks.localizingLanguage = [self] { return self ? self->localizingLanguage : std::string("kr"); };
  hooks.gameStart = [self] {
    if (self) self->GameStart();
  };
  hooks.downloadAgain = [self](const std::string& version) {
    if (!self) return;
    // Lowered before the download is asked for, so the loader's isBalanceFileDownloaded hook
    // answers false until the flag is raised again.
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

// Needs the DataManager to exist already; without one this call leaves the save hook unset.
void ServerManager::WireEquipmentSave() {
  DataManager* dm = DataManager::instance();
  if (!dm) return;
  pf::Ref<ServerManager> self(this);
  // Its own routine: the equip operation does not wait for the save.
  dm->StartEquipmentSave = [self] {
    if (self) self->QueueEquipmentSave();
  };
}

pf::Task<> ServerManager::BalanceDataSetting(std::string zipDirectory, std::string unZipDirectory,
                                             bool isRequiredUpdate, std::string balanceVersion) {
  return balanceDataSetting_->Load(std::move(zipDirectory), std::move(unZipDirectory), isRequiredUpdate,
                                   std::move(balanceVersion));
}

void ServerManager::ReinCarnateGetServerData() { balanceDataSetting_->Reload(); }

void ServerManager::OnDestroy() { UnhookServerLog(); }

// ---- request building ----

std::string ServerManager::JsonText(const nlohmann::ordered_json& body) {
  // Compact output with non-ASCII characters left as UTF-8. The replace handler writes U+FFFD for
  // invalid bytes, where the default one would throw and the request would not be built.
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

// A POST without a body. The content type is left out unless asked for: the server status request
// carries it, the version and event requests do not.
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
  // http_ adds the token and time-out to this copy. The original stays with the callback, where
  // ServerData needs it to read the reply. The callback does not capture the manager, so `done` is
  // still called if the manager has gone by then.
  pf::HttpRequest sent = request;
  http_.Send(std::move(sent), [request = std::move(request), done = std::move(done)](pf::HttpResponse response) {
    ServerCommonRsp reply = ServerData(request, response);
    if (done) done(std::move(reply));
  });
}

// The record is shared between the caller and the reply callback, so the callback can still write
// to it after a waiting routine has ended.
std::shared_ptr<ServerManager::RequestCompletion> ServerManager::SendForCompletion(pf::HttpRequest request) {
  auto completion = std::make_shared<RequestCompletion>();
  Send(std::move(request), [completion](ServerCommonRsp reply) {
    completion->isError = HasErrors(reply);
    completion->errMsg = reply.message;
    // A reply without data leaves an empty object here, so readers of `response` need no null
    // test.
    completion->response = reply.data.value_or(nlohmann::json::object());
    completion->reply = std::move(reply);
    // Set last, because the waiting routine reads the other fields once this is true. The move of
    // `reply` likewise comes after the reads from it above.
    completion->isComplete = true;
  });
  return completion;
}

// The awaited twin of Send, with the same client and the same reading of the reply. The request is
// taken by value so that it still exists for ServerData after the wait.
pf::Task<ServerCommonRsp> ServerManager::SendAwaited(pf::HttpRequest request) {
  // Awaited as named objects: GCC 12 may destroy owning temporaries of a co_await twice.
  auto exchange = pf::SendAsync(http_, request);
  pf::HttpResponse response = co_await exchange;
  co_return ServerData(request, response);
}

// ---- shared steps ----

void ServerManager::AllButtonInteractableControl(bool interactable) {
  // Switching off does not nest. A second call adds just the buttons that are still on, and one
  // switch-on then restores the whole list: off, off, on leaves every listed button that still
  // exists usable.
  if (!interactable) {
    for (pf::Button* button : pf::FindAll<pf::Button>(false)) {
      if (!button->interactable()) continue;  // already off: not ours to switch on later
      button->SetInteractable(false);
      alreadyControlList.emplace_back(button);
    }
    return;
  }
  // A button destroyed while it was off reads as null here and is skipped.
  for (const auto& button : alreadyControlList)
    if (pf::Button* alive = button.Get()) alive->SetInteractable(true);
  alreadyControlList.clear();
}

// ---- operations ----

pf::GameObject* ServerManager::ShowDialog(ServerDialog dialog, bool valueOnNextLine) {
  // A handler set here takes over the whole display. The caller then gets null, as no popup object
  // is made.
  if (showDialog) {
    showDialog(dialog);
    return nullptr;
  }
  auto text = [](const std::string& id) { return ExtensionMethods::GetLocalizingText(id); };
  CommonPopupScript::OptionalText message = dialog.messageText ? dialog.messageText : text(dialog.messageId);
  // The server's own words stay untouched: they are not run through the formatter, so braces in
  // them appear as sent, and the arguments are not used.
  if (dialog.messageText) {
  } else if (valueOnNextLine) {
    // A missing text counts as empty here, so the arguments still show, each on a line of its own.
    // In the format branch below, a missing text stays missing and the arguments are dropped with
    // it.
    std::string joined = message.value_or("");
    for (const auto& arg : dialog.messageArgs) joined += "\n" + arg;
    message = std::move(joined);
  } else if (message) {
    message = Logger::GetFormatString(*message, dialog.messageArgs);  // {0}, {1}... take the arguments
  }
  std::function<void()> ok;
  if (dialog.quitOnOk) ok = [] { pf::Engine::Current().app().Quit(); };
  else ok = std::move(dialog.okAction);
  return ShowCommonDialog(dialog.stretched, text(dialog.titleId), message, text(dialog.okId), ok, std::nullopt, nullptr,
                          dialog.okCentred);
}

// The first of the pair is true when the request failed or the server is closed, and false when it
// can be used. Only the exact text "FALSE" closes it, so a successful reply without that field
// counts as open.
pf::Task<std::pair<bool, ServerCommonRsp>> ServerManager::GET_SERVER_STATUS() {
  pf::Ref<ServerManager> self(this);
  co_await pf::ToMain();
  // The switch to the main thread is a wait in which the manager may be destroyed. Nothing is sent
  // then, and an empty response stands in for the reply.
  if (!self) co_return std::pair{true, ServerData(ServerStatusRequest(), pf::HttpResponse{})};
  auto sending = SendAwaited(ServerStatusRequest());
  ServerCommonRsp reply = co_await sending;
  if (!isRspOK(reply)) co_return std::pair{true, std::move(reply)};
  if (ExtensionMethods::GetString(*reply.data, "SERVER_AVAILABLE_CHECK") == "FALSE") {
    ExtensionMethods::_isAction = true;
    ServerDialog dialog{"65328", "65337", {}};
    dialog.stretched = true;
    dialog.quitOnOk = true;
    // One at a time: while the server stays closed the poll finds its dialog still standing.
    if (self && !self->maintenanceDialog_) self->maintenanceDialog_ = self->ShowDialog(std::move(dialog));
    co_return std::pair{true, std::move(reply)};
  }
  co_return std::pair{false, std::move(reply)};
}

pf::Routine ServerManager::setFirstTalkComplete() {
  // Capturing `this` is enough for the step: RunFramed calls FinishFramed, which runs it, only
  // after testing that the manager still exists.
  return RunFramed(ServerOperationFrames::setFirstTalkComplete, EventCompleteRequest(),
                   [this](const FramedReply&) { _isCompleteFirstTalk = true; });
}

pf::Routine ServerManager::savePlayerName(std::string playerName, std::string sisterName) {
  return RunFramed(ServerOperationFrames::savePlayerName,
                   PlayerNameRequest(std::move(playerName), std::move(sisterName)), [this](const FramedReply&) {
                     ServerDialog dialog{"65328", "65237", {}};
                     dialog.stretched = true;
                     dialog.quitOnOk = true;
                     ShowDialog(std::move(dialog));
                   });
}

pf::Routine ServerManager::setGender(std::string Gender) {
  return RunFramed(ServerOperationFrames::setGender, PlayerGenderRequest(std::move(Gender)),
                   [this](const FramedReply&) {
                     ShowDialog(ServerDialog{"167", "65316", {}});
                   });
}

pf::Task<> ServerManager::USE_COUPON(std::string couponNum) {
  pf::Ref<ServerManager> self(this);
  auto running =
      RunFramedAwaited(ServerOperationFrames::USE_COUPON, CouponRequest(couponNum), [self](const FramedReply&) {
        if (self) self->ShowDialog(ServerDialog{"65328", "65319", {}});
      });
  // The outcome is not passed on to the caller. If the operation's row names a dialog for a
  // failure, FinishFramed has already asked for it by now.
  co_await running;
}

// ---- framed operations ----

namespace {
// The row's style picks the runner; the other one would change when the reply is seen.
void LogWrongStyle(const OperationFrame& frame) {
  // This only logs. The request still runs, in the style of the runner that was called.
  pf::debuglog::Write(pf::LogLevel::Error,
                      "ServerManager: " + std::string(frame.operation) + " is run in the wrong waiting style");
}
}  // namespace

// Works by exclusion: an operation that is not listed counts as changing money and waits for the
// saves, and so does a new one until its name is added. The name must match the row's text
// exactly, case included.
bool ServerManager::ChangesServerMoney(const OperationFrame& frame) {
  // The saves and the background reports leave the gold alone.
  static constexpr std::array<std::string_view, 8> kLeaveMoney = {
      "SavePlayerData", "SavePlayerEquipmentData", "SavePlayerSocial", "SavePlayerTalk",
      "getItemCoroutine", "SERVER_ENDING_LOGGING", "Recommender", "SetPlayerLanguage"};
  return std::ranges::find(kLeaveMoney, frame.operation) == kLeaveMoney.end();
}

// Runs one operation as a routine, for rows of the Callback style. The order matters: take the
// frame, wait for saves, send, give the frame back, then apply the reply. If the manager is gone
// after either wait, the routine ends without calling a step.
pf::Routine ServerManager::RunFramed(OperationFrame frame, pf::HttpRequest request, SuccessStep onSuccess,
                                     FailureStep onFailure, DialogOkStep onDialogOk) {
  pf::Ref<ServerManager> self(this);
  if (frame.style != FrameStyle::Callback) LogWrongStyle(frame);
  // The row decides the URL and replaces what the builder put in. It is asked for now, so it uses
  // the current base URL.
  request.url = frame.endpoint();
  // Taken before the wait for saves, so the busy and lock settings cover that wait as well as the
  // exchange.
  ServerRequestFrame requestFrame(*this, frame.busy, frame.lock);
  std::optional<OutCount> out;
  if (ChangesServerMoney(frame)) {
    if (playerDataSavesOut_ > 0) {
      // The test also turns true when the manager is gone; otherwise the routine would wait on a
      // count that no longer exists.
      auto savesDone = pf::WaitUntilTrue([self] { return !self || self->playerDataSavesOut_ == 0; });
      co_await std::move(savesDone);
    }
    if (!self) co_return;
    // No wait lies between the end of the save check and this line, so no save can slip in
    // uncounted. The optional lives until the routine ends, so the count also covers the steps run
    // by FinishFramed.
    out.emplace(*this, &ServerManager::moneyRequestsOut_);
  }
  auto completion = SendForCompletion(std::move(request));
  // The wait gets a plain pointer; the local shared pointer above keeps the record alive for it.
  co_await CompletionWait{completion.get()};
  // Given back before FinishFramed, so the steps and dialogs run after this request's hold has
  // ended.
  requestFrame.Release();
  if (self) self->FinishFramed(frame, completion->reply, onSuccess, onFailure, onDialogOk);
}

// The task form of RunFramed, for rows of the Awaited style; it checks for saves once a frame and
// returns the outcome. When the manager is gone it returns ExchangeFailed without calling
// onFailure, so a caller that must clean up in that case has to look at the outcome.
pf::Task<ServerManager::FramedOutcome> ServerManager::RunFramedAwaited(OperationFrame frame, pf::HttpRequest request,
                                                                       SuccessStep onSuccess, FailureStep onFailure,
                                                                       DialogOkStep onDialogOk) {
  pf::Ref<ServerManager> self(this);
  if (frame.style != FrameStyle::Awaited) LogWrongStyle(frame);
  request.url = frame.endpoint();
  ServerRequestFrame requestFrame(*this, frame.busy, frame.lock);
  std::optional<OutCount> out;
  if (ChangesServerMoney(frame)) {
    while (self && self->playerDataSavesOut_ > 0) co_await pf::NextFrameTask();
    if (!self) co_return FramedOutcome::ExchangeFailed;
    out.emplace(*this, &ServerManager::moneyRequestsOut_);
  }
  auto sending = SendAwaited(std::move(request));
  ServerCommonRsp reply = co_await sending;
  requestFrame.Release();
  // Gone with the scene world: no dialog can be shown and nothing is left to apply to.
  if (!self) co_return FramedOutcome::ExchangeFailed;
  co_return self->FinishFramed(frame, reply, onSuccess, onFailure, onDialogOk);
}

// Sorts a reply in a fixed order: a failed exchange first, then the row's error field, then
// success. Either onFailure or onSuccess is called, not both, and the returned outcome tells the
// cases apart. A failure step runs before its dialog is shown.
ServerManager::FramedOutcome ServerManager::FinishFramed(const OperationFrame& frame, const ServerCommonRsp& reply,
                                                         const SuccessStep& onSuccess, const FailureStep& onFailure,
                                                         const DialogOkStep& onDialogOk) {
  failingReply_ = &reply;
  // failingReply_ points at the caller's reply and is valid only during this call. The destructor
  // clears it on every way out, an exception from a step included.
  struct ClearOnExit {
    const ServerCommonRsp*& slot;
    ~ClearOnExit() { slot = nullptr; }
  } clearOnExit{failingReply_};
  if (HasErrors(reply)) {
    if (onFailure) onFailure(FramedOutcome::ExchangeFailed);
    // A row without this dialog fails silently, and onDialogOk is then not asked. When it is
    // asked, it returns the action that the dialog's OK will run later.
    if (frame.failedExchange)
      ShowFrameDialog(*frame.failedExchange, reply.message,
                      onDialogOk ? onDialogOk(FramedOutcome::ExchangeFailed) : nullptr);
    return FramedOutcome::ExchangeFailed;
  }
  bool skipLocalEffect = false;
  if (frame.errorField) {
    if (auto errorText = frame.errorField->FailingText(*reply.data)) {
      if (frame.errorField->effect == ErrorEffect::SkipLocalEffect) {
        // For such a row, text in the field is not a failure: onSuccess still runs, but learns
        // through FramedReply that the local effect is to be left out.
        skipLocalEffect = true;
      } else {
        if (onFailure) onFailure(FramedOutcome::ErrorField);
        if (frame.errorField->dialog)
          ShowFrameDialog(*frame.errorField->dialog, *errorText,
                          onDialogOk ? onDialogOk(FramedOutcome::ErrorField) : nullptr);
        return FramedOutcome::ErrorField;
      }
    }
  }
  if (onSuccess) onSuccess(FramedReply{reply, skipLocalEffect});
  return skipLocalEffect ? FramedOutcome::LocalEffectSkipped : FramedOutcome::Applied;
}

void ServerManager::ShowFrameDialog(const FrameDialog& frameDialog, const std::string& value,
                                    std::function<void()> okAction) {
  ServerDialog dialog{std::string(frameDialog.titleId), std::string(frameDialog.messageId), {}};
  dialog.okAction = std::move(okAction);
  // The value is the reply's message or the error field's text. With "E1", NextLine puts "E1" on a
  // line below the message, None leaves it out, and other settings put it in place of {0}.
  if (frameDialog.value != DialogValue::None) dialog.messageArgs.push_back(value);
  dialog.okCentred = frameDialog.okCentred;
  ShowDialog(std::move(dialog), frameDialog.value == DialogValue::NextLine);
}
