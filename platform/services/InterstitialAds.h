#pragma once
// The ad-mediation service's full-screen ad between two parts of the game. It reports nothing
// back: the game goes on at once either way.
#include <functional>

namespace pf {

class InterstitialAds {
 public:
  virtual ~InterstitialAds() = default;
  virtual void Show() = 0;
};

// A desktop has no ads: each ad asked for is counted and logged as a known absence.
class DesktopInterstitialAds : public InterstitialAds {
 public:
  void Show() override;
  int shown = 0;
};

// Counts the ads asked for and tells the test of each.
class RecordingInterstitialAds : public InterstitialAds {
 public:
  void Show() override {
    ++shown;
    if (onShow) onShow();
  }
  int shown = 0;
  std::function<void()> onShow;
};

}  // namespace pf
