#pragma once
// Remote configuration as the login reads it: defaults, a fetch with a cache age, an explicit
// activation, and values read as text. Fetched values take effect only at Activate, so a
// fetch in the middle of a run never changes a value under the game's feet.
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/MainPoster.h"

namespace pf {

enum class DependencyStatus { Available, Unavailable };
enum class LastFetchStatus { None, Success, Failure };

class RemoteConfig {
 public:
  using Done = std::function<void()>;
  virtual ~RemoteConfig() = default;

  // Every `done` runs once, on the main thread, after the call has returned.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetDefaults(std::map<std::string, std::string> defaults, Done done) = 0;
  // Ends whatever the outcome; LastFetch tells which. A cache age of zero always asks the
  // source; a longer one reuses a successful fetch younger than it.
  virtual void Fetch(std::chrono::seconds cacheAge, Done done) = 0;
  virtual LastFetchStatus LastFetch() const = 0;
  // Why the last fetch failed; empty after a success.
  virtual const std::string& LastFetchError() const = 0;
  virtual void Activate(Done done) = 0;
  // The activated value, else the default, else the empty text.
  virtual std::string GetValue(std::string_view key) const = 0;
};

// The bookkeeping both stand-ins share; a subclass says where fetched values come from.
class BasicRemoteConfig : public RemoteConfig {
 public:
  explicit BasicRemoteConfig(MainPoster post);

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(std::map<std::string, std::string> defaults, Done done) override;
  void Fetch(std::chrono::seconds cacheAge, Done done) override;
  LastFetchStatus LastFetch() const override { return lastFetch_; }
  const std::string& LastFetchError() const override { return lastFetchError_; }
  void Activate(Done done) override;
  std::string GetValue(std::string_view key) const override;

 protected:
  // Fills `values`, or returns false with `error` set.
  virtual bool FetchValues(std::map<std::string, std::string>& values, std::string& error) = 0;
  virtual DependencyStatus Dependencies() const { return DependencyStatus::Available; }

 private:
  MainPoster post_;
  std::map<std::string, std::string, std::less<>> defaults_, active_;
  std::optional<std::map<std::string, std::string>> fetched_;
  std::optional<std::chrono::steady_clock::time_point> lastSuccess_;
  LastFetchStatus lastFetch_ = LastFetchStatus::None;
  std::string lastFetchError_;
};

// The desktop's remote configuration: the four server addresses from a settings file (JSON),
// read afresh at each fetch. A missing or malformed file fails the fetch with a message that
// names the file, and every value stays at its default.
class DesktopRemoteConfig : public BasicRemoteConfig {
 public:
  static constexpr const char* Keys[] = {"DevServerUrl", "IosReviewServerUrl", "LocalServerUrl", "ProductionServerUrl"};
  DesktopRemoteConfig(std::filesystem::path settingsFile, MainPoster post);

 protected:
  bool FetchValues(std::map<std::string, std::string>& values, std::string& error) override;

 private:
  std::filesystem::path settingsFile_;
};

// Values from a map the test fills; completions wait for Deliver().
class FakeRemoteConfig : public BasicRemoteConfig {
 public:
  FakeRemoteConfig();
  // Runs the completions queued so far, in order; returns how many ran.
  int Deliver();

  std::map<std::string, std::string> values;
  bool fetchFails = false;
  DependencyStatus dependencies = DependencyStatus::Available;
  int fetchCount = 0;  // fetches that reached the source

 protected:
  bool FetchValues(std::map<std::string, std::string>& out, std::string& error) override;
  DependencyStatus Dependencies() const override { return dependencies; }

 private:
  std::deque<std::function<void()>> pending_;
};

}  // namespace pf
