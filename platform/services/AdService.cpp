/*
 * Reports an interstitial's outcome before ShowInterstitial returns: the failure signal, or the
 * recording service's optional callback, runs inside the caller's own call, so listeners must
 * expect to be entered from there.
 */
#include "platform/services/AdService.h"

#include "platform/Log.h"

namespace pf {

void DesktopAdService::ShowRewardedVideo() {
  debuglog::Write(LogLevel::Info, "rewarded video (none on this platform)");
}

void DesktopAdService::ShowInterstitial() {
  ++interstitialsShown;
  debuglog::Write(LogLevel::Info, "interstitial ad (none on this platform)");
  interstitialShowFailed.Invoke();
}

void RecordingAdService::ShowInterstitial() {
  calls.push_back("ShowInterstitial");
  if (interstitialFails) {
    interstitialShowFailed.Invoke();
    return;
  }
  ++interstitialsShown;
  if (onInterstitial) onInterstitial();
}

}  // namespace pf
