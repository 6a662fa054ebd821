// The login: the remote configuration, the server choice, the device and platform logins and
// the handling of their replies with the retry rule.
#include <chrono>
#include <memory>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/UnicodeSpace.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteConfig.h"
#include "server/GoogleServiceManager.h"
#include "server/RemoteConfigController.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"

namespace {

constexpr double kLoginTimeoutSeconds = 30;
// The account id of an earlier account system, kept unenciphered by the engine.
constexpr const char* kMigrationUserIdKey = "gamesparks.userid";

void LogWarning(const std::string& text) { pf::debuglog::Write(pf::LogLevel::Warning, "ServerManager: " + text); }

// Tested once per frame in a routine: set by a cloud service's completion.
struct Flag {
  bool set = false;
};

}  // namespace

pf::HttpRequest ServerManager::DeviceLoginRequest(const std::string& deviceOS, const std::string& loginUniqId,
                                                  const std::string& gsMigrationUserId) {
  nlohmann::ordered_json body;
  body["loginType"] = "GUEST";
  body["deviceOS"] = deviceOS;
  body["loginUniqId"] = loginUniqId;
  body["gsMigrationUserId"] = gsMigrationUserId;
  return JsonRequest(ServerAPIController::DeviceAuthenticationRequest(), body);
}

pf::HttpRequest ServerManager::GoogleLoginRequest(const std::string& deviceOS, const std::string& loginUniqId,
                                                  const std::string& googleDisplayName,
                                                  const std::string& googleEmail) {
  nlohmann::ordered_json body;
  body["loginType"] = "ANDROID";
  body["deviceOS"] = deviceOS;
  body["loginUniqId"] = loginUniqId;
  body["googleDisplayName"] = googleDisplayName;
  body["googleEmail"] = googleEmail;
  return JsonRequest(ServerAPIController::GooglePlayConnectRequest(), body);
}

pf::Routine ServerManager::RemoteConfigFlow() {
  if (_hasFinishedRemoteConfigFlow) co_return;
  pf::RemoteConfig* config = cloud.remoteConfig;
  if (!config) {
    LogWarning("no remote configuration service: no server address");
    co_return;
  }
  // Each wait is named and used once: GCC 12 may destroy an owning temporary of a co_await twice,
  // and awaiting takes the condition out of the wait.
  auto dependencies = std::make_shared<std::optional<pf::DependencyStatus>>();
  config->CheckAndFixDependencies([dependencies](pf::DependencyStatus status) { *dependencies = status; });
  auto answered = pf::WaitUntilTrue([dependencies] { return dependencies->has_value(); });
  co_await answered;
  if (**dependencies != pf::DependencyStatus::Available) {
    LogWarning("the remote configuration is not available");
    co_return;
  }
  auto defaultsSet = std::make_shared<Flag>();
  config->SetDefaults(
      {{"DevServerUrl", ""}, {"IosReviewServerUrl", ""}, {"LocalServerUrl", ""}, {"ProductionServerUrl", ""}},
      [defaultsSet] { defaultsSet->set = true; });
  auto defaultsWait = pf::WaitUntilTrue([defaultsSet] { return defaultsSet->set; });
  co_await defaultsWait;
  auto fetched = std::make_shared<Flag>();
  config->Fetch(std::chrono::seconds(0), [fetched] { fetched->set = true; });
  auto fetchWait = pf::WaitUntilTrue([fetched] { return fetched->set; });
  co_await fetchWait;
  if (config->LastFetch() != pf::LastFetchStatus::Success) {
    LogWarning("the remote configuration was not fetched: " + config->LastFetchError());
    co_return;
  }
  auto activated = std::make_shared<Flag>();
  config->Activate([activated] { activated->set = true; });
  auto activateWait = pf::WaitUntilTrue([activated] { return activated->set; });
  co_await activateWait;
  RemoteConfigController::devServerUrl = config->GetValue("DevServerUrl");
  RemoteConfigController::localServerUrl = config->GetValue("LocalServerUrl");
  RemoteConfigController::iosReviewServerUrl = config->GetValue("IosReviewServerUrl");
  RemoteConfigController::productionServerUrl = config->GetValue("ProductionServerUrl");
  _hasFinishedRemoteConfigFlow = true;
}

void ServerManager::SetServer(ServerType kind) {
  mSelectedServerType = kind;
  switch (kind) {
    case ServerType::Local:
      mServerUrl = RemoteConfigController::localServerUrl;
      break;
    case ServerType::QA:
      mServerUrl = RemoteConfigController::devServerUrl;
      break;
    case ServerType::IOSReview:
      mServerUrl = RemoteConfigController::iosReviewServerUrl;
      break;
    case ServerType::Production:
      mServerUrl = RemoteConfigController::productionServerUrl;
      break;
  }
  ServerAPIController::SetBaseUrl(mServerUrl.value_or(""));
}

pf::Task<> ServerManager::Login(LoginType loginType) {
  pf::Ref<ServerManager> self(this);
  pf::Engine& engine = pf::Engine::Current();
  // Hidden at the press: a second press while the configuration is read would log in twice.
  for (const auto& button : {googleLoginBtn, gameCenterLoginBtn, deviceLoginBtn})
    if (button) button->gameObject().SetActive(false);
  pf::RoutineHandle flow = StartCoroutine(RemoteConfigFlow(), pf::StopWhen::Destroyed);
  while (flow.running()) {
    co_await pf::NextFrameTask{&engine};
    if (!self) co_return;
  }
  SetServer(InEditor() ? ServerType::Local : ExtensionMethods::IsDev ? ServerType::QA : ServerType::Production);
  // Released by the data-version step.
  AllButtonInteractableControl(false);

  // Without an address nothing can be sent: after a while this counts as a failed login.
  const double giveUpAt = engine.time().realtimeSinceStartup + kStartupWaitSeconds;
  while (unicode::IsBlank(ServerAPIController::serverUrl)) {
    if (engine.time().realtimeSinceStartup >= giveUpAt) {
      LogWarning("no server address after " + std::to_string(int(kStartupWaitSeconds)) + " s");
      AuthComplete(true);
      co_return;
    }
    co_await pf::NextFrameTask{&engine};
    if (!self) co_return;
  }

  const std::string deviceOS = DeviceOS();
  pf::HttpRequest request;
  switch (loginType) {
    case LoginType::Google: {
      Crypto::SetString(AutoLoginKey, "GOOGLE");
      pf::GameServices* games = cloud.gameServices;
      const std::string displayName = games ? games->GetUserDisplayName() : std::string();
      // Only tested: the server is never sent the code.
      const std::string authCode = games ? games->GetServerAuthCode() : std::string();
      if (unicode::IsBlank(displayName) || unicode::IsBlank(authCode)) {
        AuthComplete(true);
        co_return;
      }
      const auto user = games->LocalUser();
      std::string email = games->GetUserEmail();
      if (unicode::IsBlank(email)) email = user ? user->email : std::string();
      request = GoogleLoginRequest(deviceOS, user ? user->id : std::string(), displayName, email);
      break;
    }
    case LoginType::Device: {
      Crypto::SetString(AutoLoginKey, "DEVICE");
      std::string uniqId = engine.app().DeviceUniqueIdentifier();
      if (InEditor() && cloud.editorDeviceId) uniqId = *cloud.editorDeviceId;
      pf::PreferenceStore* plain = engine.services().prefs;
      const std::string migrationId = plain ? plain->Get(kMigrationUserIdKey).value_or("") : std::string();
      request = DeviceLoginRequest(deviceOS, uniqId, migrationId);
      break;
    }
    case LoginType::GameCenter:
      co_return;
  }
  request.timeoutSeconds = kLoginTimeoutSeconds;
  auto sending = SendAwaited(std::move(request));
  ServerCommonRsp reply = co_await sending;
  if (!self) co_return;

  const bool failed = HasErrors(reply);
  std::optional<std::string> playerId = failed ? std::nullopt : ExtensionMethods::GetString(*reply.data, "playerId");
  if (DataManager* dm = DataManager::instance()) dm->PlayerId = playerId.value_or("");
  // The token proves this login on every later request; a failed login leaves none.
  SetSessionToken(failed ? std::string() : ExtensionMethods::GetString(*reply.data, "sessionToken").value_or(""));
  AuthComplete(failed);
}

void ServerManager::AuthComplete(bool isError) {
  if (!isError) {
    if (_isAlreadyInitalize) {
      // A sign-in asked for by the offline dialog carries the chain on; any other is done.
      if (resumeChainOnLogin_) {
        resumeChainOnLogin_ = false;
        GetServerVersion();
      }
      return;
    }
    DataManager* dm = DataManager::instance();
    pf::Analytics::Current().SetUserProperty("GameSpark_ID", dm ? dm->PlayerId : std::string());
    if (offerWallInit) offerWallInit();
    if (rewardedAdInit) rewardedAdInit();
    _isAlreadyInitalize = true;
    GetServerVersion();
    return;
  }
  if (errCount > 5) Crypto::SetString(AutoLoginKey, "");
  if (GoogleServiceManager* google = GoogleServiceManager::instance()) google->SignIn();
  ++errCount;
}
