/*
 * Counts each ad request and logs it, returning without showing anything.
 */
#include "platform/services/InterstitialAds.h"

#include "platform/Log.h"

namespace pf {

void DesktopInterstitialAds::Show() {
  ++shown;
  debuglog::Write(LogLevel::Info, "interstitial ad (none on this platform)");
}

}  // namespace pf
