/*
 * Signs the player in to the phone's game services and turns game progress into achievement
 * unlocks. Awake configures the service; Start then copies the event ids and begins SignIn, which
 * ends by logging in through ServerManager or showing its login buttons. The achievement ids come
 * from one settings text, parsed once and shared by the event map and the tier unlocks. Both
 * unlock routes end in UnlockAchievement, which does nothing while there is no manager or service.
 */
#include "server/GoogleServiceManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "server/ServerManager.h"

std::string_view BuiltInAchievementSettingsText();

namespace {

void LogError(const std::string& text) { pf::debuglog::Write(pf::LogLevel::Error, "GoogleServiceManager: " + text); }

using PlayerPlayClass = PlayerRecordTypes::PlayerPlayClass;

}  // namespace

const std::vector<GoogleServiceManager::TierGroup>& GoogleServiceManager::TierGroups() {
  // The names double as keys of the "tiers" object in the settings and as the names callers pass
  // to AccumulateAchievementClear, so a rename has to reach all three. Thresholds stay in
  // ascending order, matching the order of the ids in the settings.
  static const std::vector<TierGroup> groups = {
      {"Learning", &PlayerPlayClass::C_Learning, {50, 100, 500, 1000}},
      {"Work", &PlayerPlayClass::C_Work, {50, 100, 500, 1000}},
      {"Relife", &PlayerPlayClass::Past_life, {1, 10, 30, 50}},
      {"Ending", &PlayerPlayClass::Ending, {5, 10, 30, 50}},
  };
  return groups;
}

const std::vector<int>& GoogleServiceManager::AchievementEvents() {
  static const std::vector<int> events = {4,  6,  10, 16,  23,  24,  27,  33,  60,  64,  68,  73,
                                          75, 77, 79, 101, 102, 103, 104, 105, 106, 107, 108, 109};
  return events;
}

GoogleServiceManager::AchievementIds GoogleServiceManager::ParseAchievementIds(std::string_view settingsText) {
  AchievementIds ids;
  // With exceptions turned off, malformed text gives a discarded value, which is no object and so
  // takes the error path below.
  const auto settings = nlohmann::json::parse(settingsText, nullptr, false);
  if (!settings.is_object()) {
    LogError("the achievement settings are not a JSON object");
    return ids;
  }
  const auto* events = ExtensionMethods::GetGSData(settings, "events");
  for (int event : AchievementEvents()) {
    auto id = events ? ExtensionMethods::GetString(*events, std::to_string(event)) : std::nullopt;
    if (id && !id->empty()) {
      ids.events[event] = *id;
    } else {
      LogError("no achievement id for event " + std::to_string(event));
    }
  }
  const auto* tiers = ExtensionMethods::GetGSData(settings, "tiers");
  for (const auto& group : TierGroups()) {
    const auto* list = tiers ? ExtensionMethods::GetGSData(*tiers, group.name) : nullptr;
    std::vector<std::string> names;
    if (list && list->is_array() && list->size() == 4) {
      for (const auto& id : *list)
        if (id.is_string() && !id.get_ref<const std::string&>().empty()) names.push_back(id.get<std::string>());
    }
    // A group is kept whole or not at all: four entries with one empty string leave three names,
    // and the group is dropped. AccumulateAchievementClear relies on this when it indexes the ids
    // by tier 0 to 3.
    if (names.size() == 4) {
      ids.tiers.emplace(std::string(group.name), std::move(names));
    } else {
      LogError("the tiers of \"" + std::string(group.name) + "\" need four achievement ids");
    }
  }
  return ids;
}

const GoogleServiceManager::AchievementIds& GoogleServiceManager::BuiltInAchievementIds() {
  static const AchievementIds ids = ParseAchievementIds(BuiltInAchievementSettingsText());
  return ids;
}

void GoogleServiceManager::Awake() {
  // Comes before the service test, so the object outlives scene changes even where no game service
  // is set.
  pf::Engine::Current().scenes().DontDestroyOnLoad(gameObject());
  if (!gameServices) return;
  pf::GameServicesConfiguration configuration;
  configuration.requestIdToken = true;
  configuration.requestServerAuthCode = true;
  configuration.forceRefreshToken = false;
  configuration.requestEmail = true;
  // The platform's log sees the tokens: development builds only.
  configuration.enableDebugLog = ExtensionMethods::IsDev;
  gameServices->Initialize(configuration);
}

void GoogleServiceManager::Start() {
  // Until this copy is made the map is empty and GoogleAchievementClear finds nothing to unlock.
  achievementDataDictionary = BuiltInAchievementIds().events;
  SignIn();
}

pf::Task<> GoogleServiceManager::SignIn() {
  // The component can be destroyed while the coroutine waits, so self is tested after each wait
  // before a member is touched.
  pf::Ref<GoogleServiceManager> self(this);
  pf::Engine& engine = pf::Engine::Current();
  co_await pf::ToMain{&engine};
  if (!self) co_return;
  if (gameServices) {
    // Shared with the callback, so an answer that arrives after this coroutine has ended still
    // writes to live memory. The answer's own value is ignored; Authenticated() is asked
    // afterwards.
    auto answered = std::make_shared<bool>(false);
    gameServices->Authenticate([answered](bool) { *answered = true; });
    while (!*answered) {
      co_await pf::NextFrameTask{&engine};
      if (!self) co_return;
    }
  }
  ServerManager& server = *ServerManager::Instance();
  const bool signedIn = Authenticated();
  if (server.googleLoginBtn) server.googleLoginBtn->SetInteractable(signedIn);
  // The stored kind picks the path, whatever the sign-in gave: signedIn only decides whether the
  // Google button can be pressed.
  const std::string kind = Crypto::GetString(ServerManager::AutoLoginKey, "");
  if (kind.empty()) {
    if (server.googleLoginBtn) server.googleLoginBtn->gameObject().SetActive(true);
    if (server.deviceLoginBtn) server.deviceLoginBtn->gameObject().SetActive(true);
  } else if (kind == "DEVICE" || kind == "GOOGLE" || kind == "GAMECENTER") {
    server.Login(std::string_view(kind));
  }
}

void GoogleServiceManager::GoogleAchievementClear(int eventID) {
  if (auto found = achievementDataDictionary.find(eventID); found != achievementDataDictionary.end())
    UnlockAchievement(found->second);
}

void GoogleServiceManager::AccumulateAchievementClear(const std::vector<std::string>& achievementNames) {
  DataManager* dm = DataManager::instance();
  if (!dm || !dm->PlayerPlay) return;
  const auto& ids = BuiltInAchievementIds().tiers;
  for (const auto& name : achievementNames) {
    const auto group =
        std::find_if(TierGroups().begin(), TierGroups().end(), [&](const TierGroup& g) { return g.name == name; });
    const auto tierIds = ids.find(name);
    if (group == TierGroups().end() || tierIds == ids.end()) continue;
    const int count = (*dm->PlayerPlay).*(group->counter);
    // For "Learning" with a count of 120, 1000 and 500 are not reached, while 100 and 50 are, so
    // the ids at index 1 and 0 are unlocked. Reached tiers are sent again on every call.
    for (int tier = 3; tier >= 0; --tier)
      if (count >= group->thresholds[tier]) UnlockAchievement(tierIds->second[static_cast<std::size_t>(tier)]);
  }
}

void GoogleServiceManager::UnlockAchievement(std::string_view achievementID) {
  GoogleServiceManager* manager = instance();
  if (manager && manager->gameServices) manager->gameServices->UnlockAchievement(achievementID);
}

void GoogleServiceManager::ShowAchievementsUI() {
  GoogleServiceManager* manager = instance();
  if (manager && manager->gameServices) manager->gameServices->ShowAchievementsUI();
}

bool GoogleServiceManager::Authenticated() const { return gameServices && gameServices->IsAuthenticated(); }

std::optional<pf::GameServicesUser> GoogleServiceManager::GetUserData() const {
  // Also covers a null gameServices, which Authenticated() reports as false.
  if (!Authenticated()) return std::nullopt;
  return gameServices->LocalUser();
}
