#pragma once
// The game's one door to rewarded videos. A caller asks for a video by its reward name; when the
// ad service reports the video watched, the reward of that name is granted. A paying player, or a
// device without a ready video (every desktop), is granted at once. An interstitial that fails to
// show is replaced by a video that grants nothing.
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "platform/services/AdService.h"
#include "server/ScreenListeners.h"

class RewardedAdManager : public Singleton<RewardedAdManager>, public RewardedAdListener {
 public:
  void Awake() override;
  void Start() override;

  // Sets the service's user id to DataManager::PlayerId (and, in a development build, has the
  // service check its set-up); reports no failure.
  void Init();

  void ShowRewardedVideo(const std::string& name, std::function<void()> customCallback) override;
  // The same; `onNotGranted` runs when the video is closed early or fails, for callers that must
  // go on either way (the service reports grants only).
  void ShowRewardedVideo(const std::string& name, std::function<void()> customCallback,
                         std::function<void()> onNotGranted) override;
  // The grant of the name in adName; then back to idle.
  void Reward();

  // The reward name of the video being shown; empty between videos. A video closed early
  // leaves it set until the next request replaces it.
  std::string adName;
  // The caller's callback for "FreeRuby" and "LeaningGold"; a no-op between videos.
  std::function<void()> showRewardCustomCallback = [] {};

 private:
  void OnClosedUnrewarded();
  void OnInterstitialShowFailed();
  std::function<void()> notGrantedCallback_;
  pf::AdService* service_ = nullptr;
};
