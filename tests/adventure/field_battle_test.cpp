// The battle on the real field: walking meets a monster, the fight is played by tapping its
// screen, and what it ends with goes back to the field and home: the clock, the controls, the
// gold, the drops and kills, the way home after a defeat, the buffs on the figure.
#include <gtest/gtest.h>

#include "adventure/BattleManager.h"
#include "adventure/FieldBattle.h"
#include "adventure/PlayerControllerScript.h"
#include "adventure/support/FieldWorld.h"
#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {

using tavix::test::FieldWorld;

constexpr const char* kScreen = "Canvas/BattleManager/BattleScreen";
constexpr int kHerb = 201;

// Zone "13", where the field starts, holds one monster: a slime worth 20 gold whose herb always
// drops. The sister is strong enough to win with any hit unless a test makes her weak.
void FillGameState(FieldWorld& w) {
  // These values are in place when the field opens, which is why tests change them through the
  // constructor's callback rather than afterwards.
  DataManager& dm = *w.dm;
  dm.MaxAbilityCount = 2000;
  dm.SisterName = "Alice";
  dm.PlayerStat->Health = 100;
  dm.PlayerStat->Strength = 50;
  dm.PlayerStat->Int = 50;
  dm.PlayerStat->Faith = 20;
  dm.PlayerStat->Power = 500;
  dm.PlayerStat->MagicAttack = 10;
  dm.PlayerStat->Armor = 4;
  dm.PlayerStat->MagicDefense = 4;
  auto slime = std::make_shared<battle::Monster>();
  slime->Id = 3;
  slime->NameID = "Slime";
  slime->NpcImage = "slime";
  // Ten hit points against a Power of 500, so one hit decides the fight.
  slime->HP = 10;
  slime->Atk = 2;
  slime->Spirit = 100;
  // The herb's chance is 101 because a roll has to be below the chance, and 100 would still miss
  // on a roll of 100.
  slime->DropGold = 20;
  *slime->RewardItems = {{kHerb, 2, 101}};
  dm.monsterClass.push_back(slime);
  auto placed = std::make_shared<battle::Creature>();
  placed->CreatureID = 3;
  placed->zoneName = "13";
  // The range 1 to 100 leaves no gap, so a roll within it cannot come up without a monster.
  placed->_isShowing = true;
  placed->Probability = 100;
  placed->StartProbability = 1;
  placed->EndProbability = 100;
  dm.monsterIndun.push_back(placed);
  // Kills are counted on this zone record; the tests read it back as entry 0.
  auto zone = std::make_shared<DataManager::battleMapClass>();
  zone->zoneId = "13";
  dm.battleMapData->battleMapClasses.push_back(zone);
  auto herb = std::make_shared<ServerBaseItemClass>();
  herb->Id = kHerb;
  herb->name = "Herb";
  dm.serverBaseItemClasses.Add(kHerb, herb);
}

// A field whose game state is ready for fights, with helpers that find the battle screen by path
// and play it by clicks, as a player would.
struct BattleFieldWorld : FieldWorld {
  // `more` runs after FillGameState, so a test can overwrite what was just filled in, such as
  // monsterClass[0]. Both are captured by reference, so the base class may call the lambda only
  // while it is being constructed.
  explicit BattleFieldWorld(int days = 10, const std::function<void(FieldWorld&)>& more = nullptr)
      : FieldWorld(days, [&](FieldWorld& w) {
          FillGameState(w);
          if (more) more(w);
        }) {}

  BattleManager& bm() const { return *field().battle; }
  // A path that finds nothing counts as not shown, so a false result alone does not prove that the
  // object exists.
  bool Shown(const std::string& path) const {
    pf::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  bool Encountered() const { return Shown(std::string(kScreen) + "/Encounter"); }
  // Walks to and fro (never on one spot) until a monster appears; false after `seconds`.
  bool WalkUntilEncounter(double seconds = 120) {
    // Each direction is held for two half-second steps, so she walks a square and is back where
    // she began after four seconds. 120 seconds make 240 steps at most.
    const pf::Vec2 ways[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (int i = 0; i < seconds * 2 && !Encountered(); ++i) {
      stick.value = ways[(i / 2) % 4];
      Advance(0.5);
    }
    // Let go whether or not a monster came; otherwise she would walk on by herself once the fight
    // gives the controls back.
    stick.value = {};
    return Encountered();
  }
  int MonsterHp() const {
    // Without a monster this is 0, which FightOut reads as nothing left to fight.
    const auto& m = bm()._battleMonsterStat.MonsterRewardClass;
    return m ? m->HP : 0;
  }
  bool Tap(const std::string& path) { return Click(std::string(kScreen) + "/" + path); }
  CommonPopupScript* Dialog() const {
    // The teleport popup is of the same type and is passed over by name, so it cannot be mistaken
    // for a message.
    for (CommonPopupScript* d : pf::FindAll<CommonPopupScript>())
      if (d->gameObject().activeInHierarchy() && d->gameObject().name != ActionManager::kTeleportPopupName) return d;
    return nullptr;
  }
  // From the encounter dialog's fight button on, the sister attacks and hands the turn over
  // until the reward popup or a dialog (a defeat) comes up.
  void FightOut() {
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(Tap("Encounter/Fight"));
    ASSERT_TRUE(Tap("Encounter/Confirm"));
    Advance(1.6);  // the start effect
    // Forty steps of 0.7 seconds bound the fight at 28 seconds, so a fight that hangs fails
    // instead of looping for ever.
    for (int step = 0; step < 40; ++step) {
      if (Shown("Canvas/BattleRewardPopup") || Dialog()) return;
      // Either her actions are up and she attacks, or a notice waits for a tap to hand over the
      // turn. Once the monster is at 0 the notice is left alone and the loop just waits for the
      // ending. When neither is up, only time passes.
      if (Shown(std::string(kScreen) + "/Actions")) {
        ASSERT_TRUE(Tap("Actions/Attack"));
      } else if (Shown(std::string(kScreen) + "/Notify") && MonsterHp() > 0) {
        ASSERT_TRUE(Tap("Notify"));
      }
      Advance(0.7);
    }
    FAIL() << "the fight did not end";
  }
};

TEST(FieldBattle, WalkingMeetsAMonsterAndTheFightHoldsTheField) {
  BattleFieldWorld w;
  ASSERT_EQ(w.bm()._nowMapType, "13");
  ASSERT_TRUE(w.WalkUntilEncounter());
  EXPECT_TRUE(w.bm().isBattle);
  EXPECT_TRUE(w.field().IsBattle());
  EXPECT_FALSE(w.Shown("Canvas/Hud/CampBtn"));
  EXPECT_FALSE(w.Shown("Canvas/Hud/ItemBtn"));
  EXPECT_FALSE(w.Shown("Canvas/Hud/Joystick"));
  EXPECT_FALSE(w.Shown("Canvas/Field/Night"));
  EXPECT_FALSE(w.Click("Canvas/TopPanel/Bar/MenuBtn")) << "no way home in the middle of a fight";

  // The clock stands (after the second that was running) and the stick, even pushed, moves
  // her not.
  w.Advance(1);
  const std::string clock = w.ClockText();
  // The stick is pushed along x below, so x is the coordinate that would change.
  const pf::Vec3 at = w.field().player->transform().localPosition;
  w.stick.value = {1, 0};
  w.Advance(3);
  w.stick.value = {};
  EXPECT_EQ(w.ClockText(), clock);
  EXPECT_EQ(w.field().player->transform().localPosition.x, at.x);
  EXPECT_FALSE(w.field()._isWork);
}

TEST(FieldBattle, AWonFightPaysAndGivesTheFieldBack) {
  BattleFieldWorld w;
  // Read before the fight, so the checks hold whatever the world starts with.
  const int gold = w.dm->Gold, karma = w.dm->PlayerStat->Karma;
  ASSERT_TRUE(w.WalkUntilEncounter());
  ASSERT_NO_FATAL_FAILURE(w.FightOut());
  ASSERT_TRUE(w.Shown("Canvas/BattleRewardPopup")) << "won by the strong sister";
  EXPECT_EQ(w.Find("Canvas/BattleRewardPopup/Panel/Gold")->GetComponent<pf::Text>()->text(), "+20");
  // Gold, karma, kill and herbs are all booked while the popup is still open; its OK only ends the
  // fight.
  EXPECT_EQ(w.dm->Gold, gold + 20);
  EXPECT_EQ(w.dm->PlayerStat->Karma, karma + 1);
  EXPECT_EQ(w.dm->battleMapData->battleMapClasses[0]->killCount, 1);
  ASSERT_EQ(w.dm->playerBattleGetItem->PurchaseItem.size(), 1u);
  // Two herbs from one drop make one entry with a count of 2, not two entries.
  EXPECT_EQ(w.dm->playerBattleGetItem->PurchaseItem[0]->ItemCount, 2);
  EXPECT_TRUE(w.bm().isBattle) << "the fight is on until the rewards are taken";

  ASSERT_TRUE(w.Click("Canvas/BattleRewardPopup/Panel/OK"));
  w.Frames(2);
  EXPECT_FALSE(w.bm().isBattle);
  EXPECT_FALSE(w.Shown(kScreen));
  EXPECT_TRUE(w.Shown("Canvas/Hud/CampBtn"));
  EXPECT_TRUE(w.Shown("Canvas/Hud/Joystick"));
  EXPECT_TRUE(w.Shown("Canvas/Field/Night"));
  EXPECT_FALSE(w.bm().visitMonsterVector.empty());

  // The clock runs again, and the sister walks.
  const std::string clock = w.ClockText();
  const pf::Vec3 at = w.field().player->transform().localPosition;
  // Pushed down this time, so y is compared.
  w.stick.value = {0, -1};
  w.Advance(1.5);
  w.stick.value = {};
  EXPECT_NE(w.ClockText(), clock);
  EXPECT_NE(w.field().player->transform().localPosition.y, at.y);

  // What she won goes home with her.
  ASSERT_TRUE(w.Click("Canvas/TopPanel/Bar/MenuBtn"));
  w.field().GotoMainScene();
  w.Frames(6);
  ASSERT_EQ(w.homeVisits.size(), 1u);
  // Unchanged since the popup: going home neither pays the reward a second time nor loses it.
  EXPECT_EQ(w.dm->Gold, gold + 20);
  EXPECT_EQ(w.dm->playerBattleGetItem->PurchaseItem.size(), 1u);
}

// No power of her own and an attack of 5000 against her make the loss certain. FightOut then
// returns on a dialog instead of the reward popup.
TEST(FieldBattle, ADefeatGoesHomeWithTheDaysSpent) {
  BattleFieldWorld w(10, [](FieldWorld& f) {
    f.dm->PlayerStat->Power = 0;
    f.dm->monsterClass[0]->Atk = 5000;
  });
  ASSERT_TRUE(w.WalkUntilEncounter());
  // Taken once the monster is met, so the later check shows that the defeat itself adds no kill.
  const int kills = w.dm->battleMapData->battleMapClasses[0]->killCount;
  ASSERT_NO_FATAL_FAILURE(w.FightOut());
  CommonPopupScript* told = w.Dialog();
  ASSERT_TRUE(told) << "the defeat's dialog";
  ASSERT_TRUE(w.Click(*told->okGameObject));
  w.Frames(6);
  ASSERT_EQ(w.homeVisits.size(), 1u);
  EXPECT_EQ(w.DaysPassed(), 10) << "the days left pass at once";
  EXPECT_EQ(w.dm->battleMapData->battleMapClasses[0]->killCount, kills);
  EXPECT_EQ(w.scenes().GetSceneByName(ActionManager::kSceneName), nullptr);
}

// A bonus of 100 puts both escape limits, 25 and 70, below zero, so no roll can fail.
TEST(FieldBattle, AnEscapeGoesBackToTheFieldWithNothing) {
  BattleFieldWorld w(10, [](FieldWorld& f) { f.dm->_BonusEscapePercent = 100; });
  const int gold = w.dm->Gold;
  ASSERT_TRUE(w.WalkUntilEncounter());
  ASSERT_TRUE(w.Tap("Encounter/Escape"));
  // The escape is reported in a dialog, and the fight ends with its OK.
  CommonPopupScript* told = w.Dialog();
  ASSERT_TRUE(told);
  ASSERT_TRUE(w.Click(*told->okGameObject));
  w.Frames(2);
  EXPECT_FALSE(w.bm().isBattle);
  EXPECT_FALSE(w.Shown(kScreen));
  EXPECT_TRUE(w.Shown("Canvas/Hud/Joystick"));
  EXPECT_EQ(w.dm->Gold, gold);
  EXPECT_EQ(w.dm->battleMapData->battleMapClasses[0]->killCount, 0);
}

// A speed bonus of 100 percent doubles the usual 2 to 4, and 20 percent on a Power of 500 gives
// 600. Three bonuses are set, so three of the six icons are lit.
TEST(FieldBattle, TheBoughtBuffsShowTheirIconsAndMoveTheFigure) {
  BattleFieldWorld w(10, [](FieldWorld& f) {
    f.dm->_BonusSpeedPercent = 100;
    f.dm->_BonusHiddingPercent = 50;
    f.dm->_BonusAtkPercent = 20;
  });
  EXPECT_FLOAT_EQ(w.field().player->MoveSpeed, 4);
  EXPECT_EQ(w.field()._playerHideAddValue, 50);
  const bool shown[] = {true, true, false, false, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w.field().Slot[i]->gameObject().activeSelf(), shown[i]) << "icon " << i;
  EXPECT_EQ(w.bm()._battlePlayerStat.playerStat.Power, 600);
}

// Going home clears the bonuses. EnterField opens the field again in the same world without
// running the setup callback, so a value of 50 here could only be left over from the first
// adventure.
TEST(FieldBattle, TheBuffsOfOneAdventureDoNotCarryIntoTheNext) {
  BattleFieldWorld w(10, [](FieldWorld& f) { f.dm->_BonusHiddingPercent = 50; });
  w.field().GotoMainScene();
  w.Frames(6);
  w.EnterField(10);
  EXPECT_EQ(w.field()._playerHideAddValue, 0);
  EXPECT_FLOAT_EQ(w.field().player->MoveSpeed, 2);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(w.field().Slot[i]->gameObject().activeSelf()) << "icon " << i;
}

TEST(FieldBattle, AFieldEventStartsItsBattleThroughTheField) {
  BattleFieldWorld w;
  auto event = std::make_shared<EventClass>();
  event->Id = 54;
  event->conversationYESEventIndex = 55;
  event->BattleDefeatedEventIndex = 56;
  // Only the success event, 55, is registered next to the battle's own; 56 stands for the defeat
  // and must not be started.
  auto won = std::make_shared<EventClass>();
  won->Id = 55;
  w.dm->EventClasses = {event, won};
  std::vector<int> started;
  // Replaces the real event player with a recorder. The callback it is given is not called, so
  // nothing follows the started event.
  w.field().battleField->eventStart = [&](const EventClass& e, int, std::function<void()>) { started.push_back(e.Id); };

  std::vector<std::string> errors;
  // The sink writes into `errors`, so the old one must be back before that vector goes away.
  // Restoring it ahead of the first ASSERT keeps this true when the test stops early.
  auto old = pf::debuglog::SetSink([&](pf::LogLevel level, std::string_view m) {
    if (level == pf::LogLevel::Error) errors.emplace_back(m);
  });
  EXPECT_FALSE(w.field().StartEventBattle(*event, "dragon")) << "no monster has that picture";
  pf::debuglog::SetSink(old);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("dragon"), std::string::npos);
  EXPECT_FALSE(w.Shown(kScreen));

  // The monster is looked up by its picture, and "slime" is the NpcImage set in FillGameState.
  ASSERT_TRUE(w.field().StartEventBattle(*event, "slime"));
  EXPECT_TRUE(w.field()._isPlayEvent) << "the event plays on through its fight, and the clock stands";
  EXPECT_EQ(w.bm().rewardBattleEventId, 54);
  EXPECT_TRUE(w.Shown(kScreen));
  EXPECT_FALSE(w.Encountered()) << "an event's monster is fought at once";
  w.Advance(1.6);
  EXPECT_FALSE(w.bm()._playerToolButton->interactable()) << "without the adventure inventory there are no tools";
  // FightOut cannot be used here, since it begins by tapping the encounter dialog, which an
  // event's fight skips.
  for (int step = 0; step < 40 && !w.Shown("Canvas/BattleRewardPopup"); ++step) {
    if (w.Shown(std::string(kScreen) + "/Actions")) w.Tap("Actions/Attack");
    else if (w.Shown(std::string(kScreen) + "/Notify") && w.MonsterHp() > 0) w.Tap("Notify");
    w.Advance(0.7);
  }
  ASSERT_TRUE(w.Click("Canvas/BattleRewardPopup/Panel/OK"));
  EXPECT_EQ(started, std::vector<int>{55}) << "the won event battle plays the event's success";
}

}  // namespace
