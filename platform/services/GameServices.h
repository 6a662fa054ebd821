#pragma once
// The phone platform's game services as the sign-in and the achievements use them: a
// configuration, an authentication of the local user, the values of that sign-in, and
// achievement unlocks that report nothing back.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/MainPoster.h"

namespace pf {

struct GameServicesConfiguration {
  bool requestIdToken = false;
  bool requestServerAuthCode = false;
  bool forceRefreshToken = false;
  bool requestEmail = false;
  // The platform's own log; it sees tokens, so only development builds switch it on.
  bool enableDebugLog = false;
};

struct GameServicesUser {
  std::string id;
  std::string userName;
  std::string email;
};

class GameServices {
 public:
  virtual ~GameServices() = default;

  virtual void Initialize(const GameServicesConfiguration& configuration) = 0;
  // The answer, signed in or not, comes once on the main thread after the call has returned.
  virtual void Authenticate(std::function<void(bool signedIn)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  // The signed-in local user; none while signed out.
  virtual std::optional<GameServicesUser> LocalUser() const = 0;
  // Values of the sign-in as configured; empty while signed out.
  virtual std::string GetIdToken() const = 0;
  virtual std::string GetServerAuthCode() const = 0;
  virtual std::string GetUserDisplayName() const = 0;
  virtual std::string GetUserEmail() const = 0;
  // Not confirmed: a failure is not seen.
  virtual void UnlockAchievement(std::string_view achievementId) = 0;
  // The platform's own screen of the game's achievements, over the game.
  virtual void ShowAchievementsUI() = 0;
};

// A desktop has no platform account: the sign-in always answers "signed out", so the game
// offers the device login.
class DesktopGameServices : public GameServices {
 public:
  explicit DesktopGameServices(MainPoster post) : post_(std::move(post)) {}
  void Initialize(const GameServicesConfiguration& configuration) override { configuration_ = configuration; }
  void Authenticate(std::function<void(bool signedIn)> done) override;
  bool IsAuthenticated() const override { return false; }
  std::optional<GameServicesUser> LocalUser() const override { return std::nullopt; }
  std::string GetIdToken() const override { return {}; }
  std::string GetServerAuthCode() const override { return {}; }
  std::string GetUserDisplayName() const override { return {}; }
  std::string GetUserEmail() const override { return {}; }
  void UnlockAchievement(std::string_view achievementId) override;
  // A desktop has no such screen: the request is logged.
  void ShowAchievementsUI() override;

 private:
  MainPoster post_;
  GameServicesConfiguration configuration_;
};

// Signed out until a test sets `signInSucceeds`; the sign-in's values are what the test sets.
// Answers wait for Deliver(); unlocks and configurations are recorded.
class FakeGameServices : public GameServices {
 public:
  void Initialize(const GameServicesConfiguration& configuration) override { configurations.push_back(configuration); }
  void Authenticate(std::function<void(bool signedIn)> done) override;
  bool IsAuthenticated() const override { return authenticated_; }
  std::optional<GameServicesUser> LocalUser() const override;
  std::string GetIdToken() const override { return authenticated_ ? idToken : std::string(); }
  std::string GetServerAuthCode() const override { return authenticated_ ? serverAuthCode : std::string(); }
  std::string GetUserDisplayName() const override { return authenticated_ ? displayName : std::string(); }
  std::string GetUserEmail() const override { return authenticated_ ? email : std::string(); }
  void UnlockAchievement(std::string_view achievementId) override { unlocked.emplace_back(achievementId); }
  void ShowAchievementsUI() override { ++achievementsShown; }

  // Answers the authentications asked so far; returns how many.
  int Deliver();
  // Signs out, as a revoked account would.
  void SignOut() { authenticated_ = false; }

  bool signInSucceeds = false;
  GameServicesUser user{"fake-player-1", "Fake Player", "player@example.invalid"};
  std::string idToken = "fake-id-token";
  std::string serverAuthCode = "fake-server-auth-code";
  std::string displayName = "Fake Player";
  std::string email;  // the sign-in's own e-mail; empty falls back to the user's in the game
  std::vector<GameServicesConfiguration> configurations;
  std::vector<std::string> unlocked;
  int authenticateCalls = 0;
  int achievementsShown = 0;

 private:
  bool authenticated_ = false;
  std::deque<std::function<void(bool)>> pending_;
};

}  // namespace pf
