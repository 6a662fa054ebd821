// The server client in the title scene: what it does when it is created and when it starts,
// the availability poll, the handlers of the cloud services and the entry of the login buttons.
#include <stdexcept>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "core/UnicodeSpace.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "server/LocalizingTexts.h"
#include "server/ServerManager.h"

namespace {

// Pause between two availability polls, in seconds of real time.
constexpr double kPollSeconds = 30;
constexpr double kLogoFadeSeconds = 2.5;

void LogWarning(const std::string& text) { pf::debuglog::Write(pf::LogLevel::Warning, "ServerManager: " + text); }

}  // namespace

// Maps the system's language name to the short codes used for logos and texts. All three Chinese
// names give "ch"; an unlisted language, or no running application service, gives "us".
std::string ServerManager::GetSystemLanguage() {
  if (!pf::Engine::HasCurrent() || !pf::Engine::Current().services().app) return "us";
  const std::string language = pf::Engine::Current().app().SystemLanguage();
  if (language == "Chinese" || language == "ChineseSimplified" || language == "ChineseTraditional") return "ch";
  if (language == "Japanese") return "jp";
  if (language == "Korean") return "kr";
  return "us";
}

bool ServerManager::InEditor() {
  if (!pf::Engine::HasCurrent() || !pf::Engine::Current().services().app) return false;
  const pf::RuntimePlatform platform = pf::Engine::Current().app().Platform();
  // A desktop build counts as the editor here, which DeviceOS relies on.
  return platform == pf::RuntimePlatform::Editor || platform == pf::RuntimePlatform::Desktop;
}

std::string ServerManager::DeviceOS() {
  // The iOS test comes first and ignores the editor. An Android build run in the editor falls
  // through to "WINDOWS".
  if (ExtensionMethods::IsIOS) return "IOS";
  if (ExtensionMethods::IsAndroid && !InEditor()) return "ANDROID";
  return "WINDOWS";
}

std::string ServerManager::ArchiveObjectName() {
  // Development and release builds load separate archives, so test data stays out of release
  // builds.
  return ExtensionMethods::IsDev ? "BALANCE_DATA_test.zip" : "BALANCE_DATA.zip";
}

// Requires a running engine. The language has to be settled before the logo is chosen and the
// default texts are loaded, as both depend on it.
void ServerManager::OnTitleCreated() {
  pf::Engine& engine = pf::Engine::Current();
  if (auto version = ProgramVersion::Parse(engine.app().Version())) {
    // Assigned only when the version parses; otherwise gameVersion keeps the value it had.
    gameVersion = *version;
  } else {
    LogWarning("the application's version \"" + engine.app().Version() + "\" has no three numeric parts");
  }
  if (SoundManager* sound = SoundManager::instance()) sound->BgmChange(SoundManager::BackgroundEnum::Title, 0);
  // Both login buttons start disabled, and nothing in this method enables them again.
  if (googleLoginBtn) googleLoginBtn->SetInteractable(false);
  if (gameCenterLoginBtn) gameCenterLoginBtn->SetInteractable(false);

  std::string language = Crypto::GetString(LanguageKey, "");
  // A blank stored value counts as none. The detected language is then saved, so later starts keep
  // it even if the device's language changes.
  if (unicode::IsBlank(language)) {
    language = GetSystemLanguage();
    Crypto::SetString(LanguageKey, language);
  }
  localizingLanguage = language;

  // Every code other than "kr", "ch" and "jp" gets the US logo.
  pf::Ref<pf::Image> logo = localizingLanguage == "kr"   ? _gameLogoKr
                            : localizingLanguage == "ch" ? _gameLogoCh
                            : localizingLanguage == "jp" ? _gameLogoJp
                                                         : _gameLogoUs;
  if (logo) pf::tween::Fade(*logo, 1, kLogoFadeSeconds);

  // Reads localizingLanguage, so it must follow the assignment above.
  SetDefaultLocalizingText();

  // The title screen's widgets for the loader's progress line, bar, version line and animation.
  pf::Ref<ServerManager> self(this);
  // Each hook tests the manager and then its widget, because the loader may call it after the
  // title scene or a single widget is gone.
  auto& hooks = balanceDataSetting().hooks();
  hooks.setProgressText = [self](const std::string& text) {
    if (self && self->downloadPercentText) self->downloadPercentText->SetText(text);
  };
  hooks.setProgressFill = [self](float amount) {
    if (self && self->downloadProgressbar) self->downloadProgressbar->fillAmount = amount;
  };
  hooks.setVersionText = [self](const std::string& text) {
    if (self && self->GameVersionText) self->GameVersionText->SetText(text);
  };
  hooks.resumeTitleAnimation = [self] {
    if (self && self->_titleAnim) self->_titleAnim->timeScale = 1;
  };
  getServerData = [self](const std::string& balanceVersion) {
    if (self) self->GetServerData(balanceVersion);
  };
}

// Registers the handlers for those cloud services that are present, then starts the poll. The
// stored listener handles let a second call replace the old registrations.
void ServerManager::Start() {
  pf::Ref<ServerManager> self(this);
  // Removed first, so a handler is never registered twice.
  if (cloud.push) {
    if (tokenListener_) cloud.push->TokenReceived.RemoveListener(*tokenListener_);
    if (messageListener_) cloud.push->MessageReceived.RemoveListener(*messageListener_);
    tokenListener_ = cloud.push->TokenReceived.AddListener([self](const pf::TokenReceivedEventArgs& token) {
      if (self) self->OnTokenReceived(token);
    });
    messageListener_ = cloud.push->MessageReceived.AddListener([self](const pf::MessageReceivedEventArgs& message) {
      if (self) self->OnMessageReceived(message);
    });
  }
  if (cloud.links) {
    if (linkListener_) cloud.links->DynamicLinkReceived.RemoveListener(*linkListener_);
    linkListener_ = cloud.links->DynamicLinkReceived.AddListener([self](const pf::ReceivedDynamicLinkEventArgs& link) {
      if (self) self->OnDynamicLink(link);
    });
  }
  // Tied to the manager's destruction, since the poll loop has no end of its own.
  StartCoroutine(SERVER_AVAILABLE_CHECK(), pf::StopWhen::Destroyed);
}

pf::Routine ServerManager::SERVER_AVAILABLE_CHECK() {
  for (;;) {
    // The wait comes first, so the first poll is 30 seconds after the start. It begins again only
    // when a poll has finished, so polls never overlap: one that takes 5 seconds puts the next 35
    // seconds after its own start.
    co_await pf::WaitForSecondsRealtime(kPollSeconds);
    // Its first step goes to the main thread; the result is not used.
    auto status = GET_SERVER_STATUS();
    co_await status;
  }
}

void ServerManager::OnTokenReceived(const pf::TokenReceivedEventArgs& token) {
  // A blank token leaves the stored one in place.
  if (unicode::IsBlank(token.Token)) return;
  Crypto::SetString(PushTokenKey, token.Token);
}

// Messages are received but nothing is done with them.
void ServerManager::OnMessageReceived(const pf::MessageReceivedEventArgs&) {}

void ServerManager::OnDynamicLink(const pf::ReceivedDynamicLinkEventArgs& link) {
  if (ExtensionMethods::IsIOS) return;
  const auto parameters = DecodeQueryParameters(link.Url);
  // A link without "invitedby" leaves an earlier inviter untouched.
  if (auto found = parameters.find("invitedby"); found != parameters.end()) DataManager::InviteUserId = found->second;
}

// Turns the query part of a link into keys and values: "page?invitedby=42&x=1&x=2#top" gives
// invitedby "42" and x "1,2". A missing link throws, and one without a question mark gives an
// empty map.
std::map<std::string, std::string> ServerManager::DecodeQueryParameters(const std::optional<std::string>& uri) {
  if (!uri) throw std::invalid_argument("uri");
  std::string_view query = *uri;
  const std::size_t question = query.find('?');
  if (question == std::string_view::npos) return {};
  query.remove_prefix(question);
  // Cuts off the fragment. Without a '#' the search gives npos, and substr then keeps the whole
  // query.
  query = query.substr(0, query.find('#'));
  while (!query.empty() && query.front() == '?') query.remove_prefix(1);

  // Empty parts are skipped, so "a&&b" gives "a" and "b". The parts are views into the uri text,
  // which outlives them.
  auto split = [](std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
      const std::size_t at = text.find_first_of(separators);
      if (at != 0) parts.push_back(text.substr(0, at));
      if (at == std::string_view::npos) break;
      text.remove_prefix(at + 1);
    }
    return parts;
  };
  std::map<std::string, std::string> result;
  for (std::string_view piece : split(query, "&;")) {
    const auto parts = split(piece, "=");
    std::string value;
    // Puts back the equals signs inside a value: "a=b=c" gives key "a" and value "b=c". A key
    // alone gets an empty value.
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (i > 1) value += '=';
      value += parts[i];
    }
    // An existing key is left as it is, and the new value is then appended after a comma.
    auto [entry, added] = result.try_emplace(std::string(parts[0]), value);
    if (!added) entry->second += "," + value;
  }
  return result;
}

void ServerManager::Login(std::string_view loginType) {
  std::optional<LoginType> kind;
  if (loginType == "DEVICE") kind = LoginType::Device;
  if (loginType == "GOOGLE") kind = LoginType::Google;
  if (loginType == "GAMECENTER") kind = LoginType::GameCenter;
  // The names are matched exactly, including case; an unknown one does nothing.
  if (!kind) return;
  Login(*kind);  // not awaited: the login runs on by itself
}

void ServerManager::SetDefaultLocalizingText() {
  DataManager* dm = DataManager::instance();
  // Replaces the whole dictionary, so calling this after setLocalizingText would drop the merged
  // texts.
  if (dm) dm->LocalizingDictionary = gamedata::DefaultLocalizingTexts(localizingLanguage);
}

// The rows are taken by value, so they stay alive in the coroutine while it moves between threads.
pf::Task<> ServerManager::setLocalizingText(
    std::vector<std::shared_ptr<TableRecordTypes::LocalizingTextClass>> localizingData) {
  DataManager* dm = DataManager::instance();
  if (!dm) co_return;
  // Tested again after the return to the main thread, as the game state may be gone by then.
  pf::Ref<DataManager> state(dm);
  pf::Engine& engine = pf::Engine::Current();
  // Merged into a copy on a worker; lookups on the main thread see the old dictionary until then.
  auto merged = std::make_shared<gamedata::LocalizingDictionary>(dm->LocalizingDictionary);
  // Copied on the main thread, so the worker never reads the member.
  const std::string language = localizingLanguage;
  co_await pf::ToWorker{&engine};
  *merged = gamedata::MergeLocalizingTexts(std::move(*merged), localizingData, language);
  co_await pf::ToMain{&engine};
  // Swapped on the main thread, where lookups happen, so none of them sees a half-merged
  // dictionary. The old one is released with merged.
  if (state) std::swap(state->LocalizingDictionary, *merged);
}
