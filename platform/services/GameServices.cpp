/*
 * Answers a sign-in later than the call that asked: the desktop service gives its poster a
 * callback that says false, and the fake one queues the callback until Deliver. On the desktop an
 * unlock leaves at most a log line.
 */
#include "platform/services/GameServices.h"

#include "platform/Log.h"

namespace pf {

void DesktopGameServices::Authenticate(std::function<void(bool signedIn)> done) {
  if (configuration_.enableDebugLog) debuglog::Write(LogLevel::Debug, "game services: no platform account, signed out");
  post_([done = std::move(done)] { done(false); });
}

void DesktopGameServices::UnlockAchievement(std::string_view achievementId) {
  if (configuration_.enableDebugLog) {
    debuglog::Write(LogLevel::Debug,
                    "game services: signed out, achievement " + std::string(achievementId) + " not reported");
  }
}

void DesktopGameServices::ShowAchievementsUI() {
  debuglog::Write(LogLevel::Info, "game services: no achievements screen on a desktop");
}

void FakeGameServices::Authenticate(std::function<void(bool signedIn)> done) {
  ++authenticateCalls;
  pending_.push_back(std::move(done));
}

std::optional<GameServicesUser> FakeGameServices::LocalUser() const {
  if (!authenticated_) return std::nullopt;
  return user;
}

int FakeGameServices::Deliver() {
  int n = 0;
  while (!pending_.empty()) {
    auto done = std::move(pending_.front());
    pending_.pop_front();
    // Set before the callback runs, so the callback can already read the user and tokens of this
    // sign-in.
    authenticated_ = signInSucceeds;
    done(authenticated_);
    ++n;
  }
  return n;
}

}  // namespace pf
