/*
 * Picks for each new field whether to wait out the clock, hunt or do neither, steers the stick or
 * the camp button to match, and records how bosses and days end. The adventure module calls Begin
 * on a new field, then RunFrom in fights and Step between them. FieldWatch calls Look on the same
 * shared object. Look stamps the life's number on the Player, and Begin and RunFrom compare those
 * stamps with the current life, so one field's outcome settles the next one's mode.
 */
#include "play/support/FieldStay.h"

#include <array>
#include <utility>

#include "adventure/ActionManager.h"
#include "adventure/BattleManager.h"
#include "core/CommonPopupScript.h"
#include "core/ExtensionMethods.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "play/support/Look.h"

namespace play {

void FieldStay::Begin(Player& p) {
  if (life_ != p.lives) {
    life_ = p.lives;
    hunts_ = 0;
  }
  mode_ = Mode::None;
  // The stamps need no reset: in life 2 a timeUpLife of 1 no longer matches, so the waiting starts
  // over.
  if (p.timeUpLife != p.lives) {
    mode_ = Mode::WaitForTheDays;
  } else if (p.bossLife != p.lives && hunts_ < kHuntsPerLife) {
    mode_ = Mode::Hunt;
    ++hunts_;
  }
  timeUp_ = false;
  bossFight_ = bossEnded_ = false;
}

bool FieldStay::RunFrom(Player& p, BattleManager& battle) const {
  if (battle.isBoss()) return p.bossWonLife == p.lives;
  switch (mode_) {
    case Mode::WaitForTheDays: return true;
    case Mode::Hunt: return false;
    case Mode::None: break;
  }
  return p.Chance(0.2);
}

bool FieldStay::Step(Player& p, ActionManager& field, pf::Vec2& stick) {
  if (mode_ == Mode::Hunt) {
    // Draws a heading on steps 0, 40, 80 and so on. Begin leaves walked_ alone, so a new field may
    // first finish the old heading. The slanted ones have length 1 too (0.36 + 0.64).
    if (walked_++ % 40 == 0) {
      const std::array<pf::Vec2, 8> directions{
          {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0.6f, 0.8f}, {-0.6f, -0.8f}, {0.8f, -0.6f}, {-0.8f, 0.6f}}};
      heading_ = directions[static_cast<std::size_t>(p.Random(static_cast<int>(directions.size())))];
    }
    stick = heading_;
    return true;
  }
  // Waiting for the days: a day at a time in the camp while more than the last minute is left,
  // then standing still (no walk, no monster) while the clock runs out.
  stick = {};
  if (!field.CampBtn) return true;
  pf::GameObject& camp = field.CampBtn->gameObject();
  if (field._isCamp) return p.Tappable(camp) ? p.Tap(camp, "field: strike camp") : true;
  // At 01:30 minute is 1, so no new camp is made; one already up is still struck above.
  if (field.minute > 1 && p.Tappable(camp)) return p.Tap(camp, "field: camp for a day");
  return true;
}

void FieldStay::Look(Player& p) {
  ActionManager* field = play::Look::First<ActionManager>();
  if (!field || !field->gameObject().activeInHierarchy()) {
    // Home again after the days ran out: the home scene as the month goes on.
    if (std::exchange(homeAfterTimeUp_, false)) p.Shoot("home: back after the days ran out");
    return;
  }
  BattleManager* battle = field->battle.Get();
  if (battle && battle->isBoss()) {
    if (!bossFight_) {
      bossFight_ = true;
      bossEnded_ = false;
      bossFrames_ = 0;
      p.bossLife = p.lives;
      ++p.bosses;
      p.Record("battle: a boss appears");
    }
    // The banner has run in by now.
    if (++bossFrames_ == 40) p.Shoot("battle: the boss banner");
    // The popup or dialog stays up over several looks; this latch counts the outcome once.
    if (!bossEnded_) {
      const auto& sister = battle->_battlePlayerStat;
      pf::GameObject* rewards = Look::Find("BattleRewardPopup");
      if (rewards && rewards->activeInHierarchy()) {
        bossEnded_ = true;
        ++p.bossesBeaten;
        p.Record("battle: the boss beaten");
      } else if (p.TopDialog()) {
        bossEnded_ = true;
        const bool beatHer = sister.PlayerHP <= 0 || sister.Spirit <= 0;
        if (beatHer) p.bossWonLife = p.lives;
        p.Record(beatHer ? "battle: the boss has won" : "battle: the boss ran away");
      }
    }
  } else {
    // Rearms the watch, so the next boss counts as a new one.
    bossFight_ = false;
  }
  // The clock at 00:00 with its dialog: the days have run out.
  CommonPopupScript* dialog = p.TopDialog();
  // timeUp_ holds until the next Begin, so a dialog left open is counted once.
  if (!timeUp_ && field->minute == 0 && field->second == 0 && dialog && dialog->message &&
      dialog->message->text() == ExtensionMethods::GetLocalizingText("65281").value_or("")) {
    timeUp_ = homeAfterTimeUp_ = true;
    p.timeUpLife = p.lives;
    ++p.timeUps;
    p.Record("field: the days ran out");
  }
}

namespace {

class FieldWatch : public StepModule {
 public:
  explicit FieldWatch(std::shared_ptr<FieldStay> stay) : stay_(std::move(stay)) {}
  std::string_view Name() const override { return "field watch"; }
  bool Step(Player& p) override {
    stay_->Look(p);
    // False even after recording, so the modules behind it still get their turn.
    return false;
  }

 private:
  std::shared_ptr<FieldStay> stay_;
};

}  // namespace

std::unique_ptr<StepModule> FieldWatchModule(std::shared_ptr<FieldStay> stay) {
  return std::make_unique<FieldWatch>(std::move(stay));
}

}  // namespace play
