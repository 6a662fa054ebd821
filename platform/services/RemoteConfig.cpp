/*
 * Keeps configuration values in three stages: defaults_, fetched_ and active_. Fetch fills
 * fetched_ through the subclass's FetchValues, Activate moves it to active_, and GetValue looks in
 * active_ before defaults_. The work is done within the call itself; only the completion goes
 * through post_.
 */
#include "platform/services/RemoteConfig.h"

#include "platform/services/SettingsFile.h"

namespace pf {

BasicRemoteConfig::BasicRemoteConfig(MainPoster post) : post_(std::move(post)) {}

void BasicRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  post_([done = std::move(done), status = Dependencies()] { done(status); });
}

void BasicRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults, Done done) {
  defaults_.clear();
  defaults_.insert(defaults.begin(), defaults.end());
  post_(std::move(done));
}

void BasicRemoteConfig::Fetch(std::chrono::seconds cacheAge, Done done) {
  const auto now = std::chrono::steady_clock::now();
  // With a cache age of 60 s, a successful fetch is reused 59 s later, while at 60 s the source is
  // asked again.
  const bool fresh = cacheAge.count() > 0 && lastSuccess_ && now - *lastSuccess_ < cacheAge;
  if (!fresh) {
    std::map<std::string, std::string> values;
    std::string error;
    if (FetchValues(values, error)) {
      fetched_ = std::move(values);
      lastSuccess_ = now;
      lastFetch_ = LastFetchStatus::Success;
      lastFetchError_.clear();
    } else {
      // fetched_ and lastSuccess_ stay as they were, so an earlier fetch can still be activated
      // and still counts as cached.
      lastFetch_ = LastFetchStatus::Failure;
      lastFetchError_ = std::move(error);
    }
  } else {
    lastFetch_ = LastFetchStatus::Success;
    lastFetchError_.clear();
  }
  post_(std::move(done));
}

void BasicRemoteConfig::Activate(Done done) {
  // Without a new fetch the active values stay; with one they are replaced whole, so a key it
  // lacks falls back to its default.
  if (fetched_) {
    active_.clear();
    active_.insert(fetched_->begin(), fetched_->end());
    fetched_.reset();
  }
  post_(std::move(done));
}

std::string BasicRemoteConfig::GetValue(std::string_view key) const {
  if (const auto found = active_.find(key); found != active_.end()) return found->second;
  if (const auto found = defaults_.find(key); found != defaults_.end()) return found->second;
  return {};
}

DesktopRemoteConfig::DesktopRemoteConfig(std::filesystem::path settingsFile, MainPoster post)
    : BasicRemoteConfig(std::move(post)), settingsFile_(std::move(settingsFile)) {}

bool DesktopRemoteConfig::FetchValues(std::map<std::string, std::string>& values, std::string& error) {
  const SettingsFile file = SettingsFile::Load(settingsFile_);
  if (!file.Ok()) {
    error = "remote configuration: " + file.Error();
    return false;
  }
  for (const char* key : Keys) {
    // An absent key is no error; it is left out of the result and GetValue falls back to the
    // default.
    if (!file.Has(key)) continue;
    const auto text = file.Text(key);
    if (!text) {
      error = "remote configuration: \"" + std::string(key) + "\" in " + settingsFile_.string() + " must be a text";
      values.clear();
      return false;
    }
    values[key] = *text;
  }
  return true;
}

FakeRemoteConfig::FakeRemoteConfig()
    : BasicRemoteConfig([this](std::function<void()> fn) { pending_.push_back(std::move(fn)); }) {}

int FakeRemoteConfig::Deliver() {
  int n = 0;
  while (!pending_.empty()) {
    // Taken off the queue before it runs, so a completion may queue another; that one runs in this
    // same call and is counted.
    auto fn = std::move(pending_.front());
    pending_.pop_front();
    fn();
    ++n;
  }
  return n;
}

bool FakeRemoteConfig::FetchValues(std::map<std::string, std::string>& out, std::string& error) {
  ++fetchCount;
  if (fetchFails) {
    error = "remote configuration: the fetch failed";
    return false;
  }
  out = values;
  return true;
}

}  // namespace pf
