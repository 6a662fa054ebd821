#pragma once
// The wrapper of the ad-mediation service's rewarded videos: Init names the player to the
// service (and in a development build asks it to validate its integration); ShowRewardedVideo
// grants a reward by its video name. A desktop has no such service: no video is ever ready, so
// rewards are granted at once, and the wrapper records what it was asked.
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "server/ScreenListeners.h"

class RewardedAdManager : public Singleton<RewardedAdManager>, public RewardedAdListener {
 public:
  void Start() override;

  // Sets the service's user id to DataManager::PlayerId; reports no failure.
  void Init();

  // Stores the name and the action; a player who has bought with real money, or one for whom no
  // video is ready, is granted at once, anyone else after the video has been watched.
  void ShowRewardedVideo(const std::string& videoName, std::function<void()> onGranted) override;
  void ShowRewardedVideo(const std::string& videoName, std::function<void()> onGranted,
                         std::function<void()> onNotGranted) override;
  // The service's report that the shown video was watched to the end.
  void OnVideoWatched();
  // The service's report that the shown video was closed early or failed to play.
  void OnVideoClosed();

  // The service as far as it was told.
  std::string userId;
  bool integrationValidated = false;
  bool videoReady = false;
  bool videoShowing = false;
  std::string videoName;
  std::function<void()> completeAction;
  std::function<void()> notGrantedAction;

 private:
  void Grant();
};
