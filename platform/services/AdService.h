#pragma once
// The ad-mediation service as the game needs it: the player's user id, whether a rewarded video
// is ready, showing one, showing an interstitial, and the reports back: a video watched to its
// end ("rewarded"), a video closed early or failed, and an interstitial that could not be shown.
// Reports come on the main thread.
#include <functional>
#include <string>
#include <vector>

#include "platform/Signal.h"

namespace pf {

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void SetUserId(const std::string& userId) = 0;
  // A development build's check of the service's set-up.
  virtual void ValidateIntegration() {}
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowInterstitial() = 0;

  Signal<> rewarded;
  Signal<> videoClosedUnrewarded;
  Signal<> interstitialShowFailed;
};

// A desktop has no ads: never a video ready, and every interstitial fails to show (logged).
class DesktopAdService : public AdService {
 public:
  void SetUserId(const std::string& userId) override { this->userId = userId; }
  bool IsRewardedVideoAvailable() const override { return false; }
  void ShowRewardedVideo() override;
  void ShowInterstitial() override;
  std::string userId;
  int interstitialsShown = 0;
};

// Records what it was asked; a test sets whether a video is ready and plays the service's part
// (`Watch`, or an interstitial that fails on its own).
class RecordingAdService : public AdService {
 public:
  void SetUserId(const std::string& userId) override {
    this->userId = userId;
    calls.push_back("SetUserId");
  }
  void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
  bool IsRewardedVideoAvailable() const override { return videoAvailable; }
  void ShowRewardedVideo() override {
    ++videosShown;
    calls.push_back("ShowRewardedVideo");
  }
  void ShowInterstitial() override;
  // The player watched the shown video to its end.
  void Watch() { rewarded.Invoke(); }
  // The player closed the shown video before its end.
  void CloseEarly() { videoClosedUnrewarded.Invoke(); }

  bool videoAvailable = false;
  // Interstitials fail to show (and say so) instead of being shown.
  bool interstitialFails = false;
  std::string userId;
  std::vector<std::string> calls;
  int videosShown = 0;
  int interstitialsShown = 0;
  std::function<void()> onInterstitial;
};

}  // namespace pf
