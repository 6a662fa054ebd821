// The field's day clock on the fake clock: the display, the days it spends, its pauses, the end
// dialog, and the way home handing the month back in order.
#include <gtest/gtest.h>

#include "core/CommonPopupScript.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "platform/Scene.h"
#include "adventure/support/FieldWorld.h"

namespace {

using tavix::test::FieldWorld;

// The teleport popup shares the type and is skipped by name; otherwise it would pass for an open
// dialog.
CommonPopupScript* OpenDialog() {
  for (CommonPopupScript* d : pf::FindAll<CommonPopupScript>())
    if (d->gameObject().name != ActionManager::kTeleportPopupName) return d;
  return nullptr;
}

// One minute is one day, and the day is spent when its minute begins: day 1 at the start, day 2 at
// 60 seconds, day 10 at 540. Running out therefore costs no further day. Red begins below 03:00.
TEST(FieldClock, ATenDayPeriodRunsTenMinutesAndSpendsTenDays) {
  FieldWorld w(10);
  struct Mark {
    double at;  // seconds since the field started
    const char* shown;
    int days;
  };
  // Looked at half a second after each tick, so frame rounding never decides.
  const Mark marks[] = {
      {0.5, "10:00", 1},
      {1.5, "09:59", 1},
      {59.5, "09:01", 1},
      {60.5, "09:00", 2},
      {61.5, "08:59", 2},
      {120.5, "08:00", 3},
      {420.5, "03:00", 8},
      {421.5, "<color=red>02:59</color>", 8},
      {540.5, "<color=red>01:00</color>", 10},
      {599.5, "<color=red>00:01</color>", 10},
      {600.5, "<color=red>00:00</color>", 10},
  };
  // Marks are absolute times, so each round advances only by the difference from the last.
  double now = 0;
  for (const Mark& m : marks) {
    w.Advance(m.at - now);
    now = m.at;
    SCOPED_TRACE(m.at);
    EXPECT_EQ(w.ClockText(), m.shown);
    EXPECT_EQ(w.DaysPassed(), m.days);
    EXPECT_EQ(OpenDialog(), nullptr);
  }
  // At 600.5 the clock already shows zero, in red and with no dialog. One second later the colour
  // is gone and the dialog is up.
  w.Advance(1);
  EXPECT_EQ(w.ClockText(), "00:00");
  CommonPopupScript* timeUp = OpenDialog();
  ASSERT_TRUE(timeUp) << "the time-up dialog opens a second after 00:00";
  EXPECT_FALSE(timeUp->closeGameObject->activeSelf()) << "only OK";
  EXPECT_EQ(w.DaysPassed(), 10);

  ASSERT_TRUE(w.Click(timeUp->okGameObject->Path()));
  w.Frames(5);
  ASSERT_EQ(w.homeVisits.size(), 1u);
  EXPECT_EQ(w.DaysPassed(), 10) << "nothing left to spend";
  EXPECT_EQ(w.scenes().GetSceneByName(ActionManager::kSceneName), nullptr);
}

TEST(FieldClock, FightsAndFieldEventsStopTheClockWhereItStands) {
  FieldWorld w(10);
  w.Advance(5.5);
  ASSERT_EQ(w.ClockText(), "09:55");
  bool fighting = false;
  // Takes the place of the real battle check, so the test can switch a fight on and off without a
  // monster.
  w.field().battleBusy = [&] { return fighting; };
  for (int pause = 0; pause < 2; ++pause) {
    SCOPED_TRACE(pause == 0 ? "fight" : "field event");
    (pause == 0 ? fighting : w.field()._isPlayEvent) = true;
    w.Advance(1);  // the second already counted when the pause began still shows
    const std::string held = w.ClockText();
    // Longer than a minute, so a clock that ran on unseen would also have spent a second day.
    w.Advance(90);
    EXPECT_EQ(w.ClockText(), held);
    EXPECT_EQ(w.DaysPassed(), 1);
    (pause == 0 ? fighting : w.field()._isPlayEvent) = false;
  }
  // The second pause starts as the first ends, with no time between, so both together cost the one
  // second from 09:55.
  EXPECT_EQ(w.ClockText(), "09:54");
  w.Advance(1.5);
  EXPECT_EQ(w.ClockText(), "09:53") << "the next tick goes on from the same second";
}

// The first day is spent on entering, even with no time to run, and the dialog comes within two
// frames instead of a second later.
TEST(FieldClock, AClockOfNoMinutesEndsAtOnceAfterItsFirstDay) {
  FieldWorld w(0);
  w.Frames(2);
  EXPECT_EQ(w.ClockText(), "00:00");
  EXPECT_TRUE(OpenDialog());
  EXPECT_EQ(w.DaysPassed(), 1);
}

// 122 seconds in all, past the moment when a two-minute clock would have opened its dialog.
TEST(FieldClock, ACampInTheLastMinuteEndsTheClockWithoutItsDialog) {
  FieldWorld w(2);
  w.Advance(61);
  w.field().isCampExistGame = true;
  w.Advance(61);
  EXPECT_EQ(w.ClockText(), "00:00");
  EXPECT_EQ(OpenDialog(), nullptr);
}

TEST(FieldClock, GoingHomeSpendsTheRestAndHandsTheMonthBackInOrder) {
  FieldWorld w(10);
  // Four and a half minutes have gone, so the fifth day is already spent and five remain.
  w.Advance(270.5);  // 05:30
  ASSERT_EQ(w.ClockText(), "05:30");
  ASSERT_EQ(w.DaysPassed(), 5);
  // All nine bonuses get a value other than zero, so the nine zeros found at home show that each
  // was cleared.
  w.dm->_BonusSpeedPercent = 100;
  w.dm->_BonusAtkPercent = w.dm->_BonusMagicAtkPercent = w.dm->_BonusMaxHPPercent = 20;
  w.dm->_BonusMaxMPPercent = w.dm->_BonusHiddingPercent = w.dm->_BonusEscapePercent = 50;
  w.dm->_BonusDropGoldPercent = w.dm->_BonusDropItemPercent = 10;

  // Going home takes two dialogs: the first asks and can be closed, the second only tells and has
  // just OK.
  w.field().ReturnHome();
  w.Frames(1);
  CommonPopupScript* ask = OpenDialog();
  ASSERT_TRUE(ask);
  ASSERT_TRUE(w.Click(ask->okGameObject->Path()));
  w.Frames(2);
  CommonPopupScript* told = OpenDialog();
  ASSERT_TRUE(told);
  EXPECT_FALSE(told->closeGameObject->activeSelf());
  EXPECT_EQ(w.DaysPassed(), 5) << "asking costs nothing";
  // Its OK leaves; so could the time-up dialog at the same moment: the second call must not
  // spend the days again or load a second home.
  w.field().GotoMainScene();
  w.field().GotoMainScene();
  EXPECT_EQ(w.DaysPassed(), 10) << "the five days left pass at once";
  w.Frames(6);

  ASSERT_EQ(w.homeVisits.size(), 1u);
  // The visit holds what was true at the moment the month was handed over, which is how the order
  // of the steps can be checked after they are over.
  const auto& visit = w.homeVisits[0];
  EXPECT_EQ(visit.activeScene, "mainScene") << "home is active when the month goes on";
  EXPECT_TRUE(visit.battleSceneLoaded) << "the field goes after the month is handed over";
  EXPECT_TRUE(visit.loadingShown) << "the loading object shows while home loads";
  EXPECT_EQ(visit.day, 11);
  EXPECT_EQ(visit.percentages, std::vector<int>(9, 0));
  EXPECT_EQ(w.DaysPassed(), 10);
  EXPECT_EQ(w.scenes().GetSceneByName(ActionManager::kSceneName), nullptr) << "then the field is unloaded";
}

// Darkness rises to 0.6 by 20 seconds and is gone by 50, then repeats: 80.5 matches 20.5. The type
// follows the phase, not the alpha, since 0.3 is Day while it darkens at 10 and Night while it
// lifts at 40.
TEST(FieldClock, NightFallsAndLiftsEveryMinute) {
  FieldWorld w(10);
  struct Mark {
    double at;
    ActionManager::NowDayType type;
    float alpha;
  };
  const Mark marks[] = {
      {10, ActionManager::NowDayType::Day, 0.3f},   {20.5, ActionManager::NowDayType::Night, 0.6f},
      {40, ActionManager::NowDayType::Night, 0.3f}, {50.5, ActionManager::NowDayType::Day, 0},
      {59, ActionManager::NowDayType::Day, 0},      {80.5, ActionManager::NowDayType::Night, 0.6f},
  };
  double now = 0;
  for (const Mark& m : marks) {
    w.Advance(m.at - now);
    now = m.at;
    SCOPED_TRACE(m.at);
    EXPECT_EQ(w.field()._nowDayType, m.type);
    EXPECT_NEAR(w.field().mapBackgroundImage->color.a, m.alpha, 0.02);
  }
}

TEST(FieldMenu, VolumesAreStoredAsTheSettingsScreenStoresThem) {
  FieldWorld w(10);
  Crypto::SetFloat("BGM_STATUS", 0.25f);
  // The constructor has already opened a field, so it is entered again to pick up the volume
  // stored since.
  w.EnterField(10);
  EXPECT_FLOAT_EQ(w.field().BGM_Bar->value(), 0.25f) << "the field starts from the stored volume";
  EXPECT_FLOAT_EQ(w.field().Effect_Bar->value(), 1) << "nothing stored: full";
  w.field().OpenMenu();
  w.Frames(1);
  ASSERT_TRUE(w.Slide(w.field().BGM_Bar->gameObject().Path(), 0.5f));
  w.Frames(1);
  // The tolerance leaves room for where the slide lands on the bar.
  EXPECT_NEAR(Crypto::GetFloat("BGM_STATUS", 1), 0.5f, 0.02);
  // The direct call has to change both the stored volume and the bar, or the two would disagree.
  w.field().Effecton_off(0);
  EXPECT_FLOAT_EQ(Crypto::GetFloat("Effect_STATUS", 1), 0);
  EXPECT_FLOAT_EQ(w.field().Effect_Bar->value(), 0);
}

TEST(FieldMenu, TheKillCounterSumsEveryZone) {
  FieldWorld w(10);
  // The zones are added after the field has opened, so the sum, 3 + 4, has to be made when the
  // menu opens.
  for (int kills : {3, 4}) {
    auto zone = std::make_shared<DataManager::battleMapClass>();
    zone->killCount = kills;
    w.dm->battleMapData->battleMapClasses.push_back(zone);
  }
  w.dm->LocalizingDictionary["65245"] = "Kills {0}";
  w.field().OpenMenu();
  EXPECT_TRUE(w.field().menuObject->activeSelf());
  EXPECT_EQ(w.field().killCountText->text(), "Kills 7");
  w.field().CloseMenu();
  EXPECT_FALSE(w.field().menuObject->activeSelf());
}

}  // namespace
