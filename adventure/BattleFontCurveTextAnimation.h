#pragma once
// A short text (a damage or a heal) shown one character after the other in a row of text
// widgets, each popping from seven times its size, then the row fades out and clears.
#include <string>
#include <string_view>
#include <vector>

#include "items/HomeLinks.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

class BattleFontCurveTextAnimation : public pf::Component, public LetterTextLink {
 public:
  static constexpr int kSlots = 8;
  static constexpr double kPause = 0.3;  // seconds between the steps

  // A row of kSlots character widgets named `name` at `at` under the canvas.
  static BattleFontCurveTextAnimation& Build(pf::GameObject& parent, std::string name, pf::Vec2 at);

  std::vector<pf::Ref<pf::Text>> damageText;

  // Plays `damage` on this row; nothing waits for it, and a second text does not stop the first.
  void StartDamageAnimation(std::string damage) override;
  pf::Routine AnimationText(std::string damage);

 private:
  // One real-time wait for every pause of every animation.
  pf::WaitSeconds _waitForSecondsRealtime = pf::WaitForSecondsRealtime(kPause);
};
