#pragma once
// Adventures spent on the field to their end, and the boss they lead to. Until a life has seen
// the days run out and met a boss, each adventure after the tour of a life's first one stays on
// the field: first one that waits for the days (camp made and struck a day at a time, then the
// last minute stood out on the clock), then hunts that fight every monster that comes until the
// sister falls or the days run out, so the kills of all zones reach the hundredth that calls a
// boss. The watch looks on before any module steps: it draws and counts a boss met, beaten,
// winning or fled, and the days running out with the way home; it takes no step.
#include <memory>

#include "platform/Math.h"

#include "play/support/Player.h"

class ActionManager;
class BattleManager;

namespace play {

class FieldStay {
 public:
  // A new field: whether this one is spent to its end, and how.
  void Begin(Player& p);
  bool staying() const { return mode_ != Mode::None; }
  // Whether to run from the monster met: from every one while waiting for the days, never while
  // hunting, and from a boss only once one has beaten her in this life (she fell to it, so it
  // comes again at the next fight).
  bool RunFrom(Player& p, BattleManager& battle) const;
  // A step of the stay on the open field (no fight, dialog or event).
  bool Step(Player& p, ActionManager& field, pf::Vec2& stick);
  // The watch: before every step.
  void Look(Player& p);

 private:
  enum class Mode { None, WaitForTheDays, Hunt };
  static constexpr int kHuntsPerLife = 10;  // a life that never reaches a boss stops trying
  Mode mode_ = Mode::None;
  int life_ = 0;
  int hunts_ = 0;
  // The fight and field being watched.
  bool bossFight_ = false;
  int bossFrames_ = 0;
  bool bossEnded_ = false;
  bool timeUp_ = false;
  bool homeAfterTimeUp_ = false;
  int walked_ = 0;
  pf::Vec2 heading_;
};

// The watch as the first module of the list; `stay` is the adventure module's too.
std::unique_ptr<StepModule> FieldWatchModule(std::shared_ptr<FieldStay> stay);

}  // namespace play
