/*
 * Puts a DataManager into a simulated GameWorld, writes its public fields directly and checks the
 * calendar, money texts, costume skins and equipment statistics that follow. DayUpdate, UpdateDay,
 * AddGold and the equipment calls show their results at once, while the values kept by observers,
 * such as Lastday and the money texts, need a frame to catch up. The GameState fixture supplies
 * names for days and months and records analytics events. Equipment builds on it with an inventory
 * helper and a counter for save requests.
 */
#include "core/DataManager.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/Analytics.h"
#include "support/GameWorld.h"

namespace {

using tavix::test::GameWorld;

struct GameState : ::testing::Test {
  pf::RecordingAnalytics analytics;
  GameWorld w{{.scene = "TitleScene"}};
  // Members initialise in declaration order, so w must stay above dm, which reads from it.
  DataManager* dm = w.dm;
  void SetUp() override {
    pf::Analytics::Set(&analytics);
    // Days are indexed from 0 by week, but months count from 1, so slot 0 holds "m1" and month 12
    // reads slot 11.
    for (int i = 0; i < 7; ++i) dm->Dw_name[i] = "d" + std::to_string(i);
    for (int i = 0; i < 12; ++i) dm->Md_name[i] = "m" + std::to_string(i + 1);
    w.Frames(1);
  }
  // Analytics holds a plain pointer to a fixture member, so it is cleared here, before that member
  // is destroyed.
  void TearDown() override { pf::Analytics::Set(nullptr); }
  // Writes the date directly instead of stepping to it, then runs a frame so that Lastday fits the
  // new month. Leaving out week resets it to 0.
  void SetDate(int month, int day, int week = 0) {
    dm->Month = month;
    dm->Day = day;
    dm->week = week;
    w.Frames(1);  // the month observer sets Lastday
  }
};

// One start date and the date expected one DayUpdate later. yearSteps is 0 or 1 and serves both as
// the growth in Age and as the number of analytics events.
struct DayCase {
  int month, day, week;
  int wantMonth, wantDay, wantWeek, yearSteps;
};

TEST_F(GameState, DayUpdateMovesThroughMonthAndYearEnds) {
  // The third row wraps everything at once: December 31 on weekday 6 becomes January 1 on weekday
  // 0 with one year step. The last row wraps the weekday alone.
  const DayCase cases[] = {
      {2, 28, 0, 3, 1, 1, 0},
      {4, 30, 3, 5, 1, 4, 0},
      {12, 31, 6, 1, 1, 0, 1},
      {1, 5, 6, 1, 6, 0, 0},
  };
  for (const auto& c : cases) {
    // All rows share one DataManager, so the age, the flag and the recorded events are reset;
    // otherwise the December row would leak into the January row.
    dm->Year = dm->Age = 10;
    dm->FirstPedding = false;
    analytics.events.clear();
    SetDate(c.month, c.day, c.week);
    dm->DayUpdate();
    EXPECT_EQ(dm->Month, c.wantMonth) << c.month << "/" << c.day;
    EXPECT_EQ(dm->Day, c.wantDay) << c.month << "/" << c.day;
    EXPECT_EQ(dm->week, c.wantWeek);
    EXPECT_EQ(dm->D_name, "d" + std::to_string(c.wantWeek));
    EXPECT_EQ(dm->M_name, "m" + std::to_string(c.wantMonth));
    EXPECT_EQ(dm->Age, 10 + c.yearSteps);
    EXPECT_EQ(dm->FirstPedding, c.yearSteps == 1);
    // ASSERT stops the test on a wrong count, so events[0] below is not read from an empty list.
    ASSERT_EQ(analytics.events.size(), static_cast<std::size_t>(c.yearSteps));
    if (c.yearSteps == 1) {
      EXPECT_EQ(analytics.events[0].name, "GROW_YEAR_1");
      EXPECT_EQ(analytics.events[0].parameter, "percent");
      EXPECT_EQ(analytics.events[0].value, 100);
    }
  }
}

TEST_F(GameState, DayStepsInOneFrameNeverPassTheMonthsEnd) {
  // Lastday still says 31 (January) when February begins within the same frame.
  SetDate(1, 30);
  // No frame runs inside the loop. Step 1 reaches January 31, step 2 February 1, step 29 February
  // 28 and step 30 March 1.
  for (int i = 0; i < 30; ++i) {
    dm->DayUpdate();
    ASSERT_LE(dm->Day, DataManager::MonthLength(dm->Month)) << "step " << i;
  }
  EXPECT_EQ(dm->Month, 3);
  EXPECT_EQ(dm->Day, 1);
}

// UpdateDay moves by months and lands on the last day of the target month: November 10 plus 2
// gives January 31 and one more year of age, and February 28 plus 1 gives March 31. A DayUpdate
// straight after must therefore roll into April 1.
TEST_F(GameState, UpdateDaySkipsWholeMonthsAndNeverWritesPastItsThreeSlots) {
  dm->Age = 12;
  SetDate(11, 10);
  dm->UpdateDay(2);
  EXPECT_EQ(dm->Month, 1);
  EXPECT_EQ(dm->Day, 31);
  EXPECT_EQ(dm->Age, 13);
  EXPECT_EQ(dm->Last[0], 30) << "the month observer's value for November";
  SetDate(2, 28);
  dm->UpdateDay(1);
  EXPECT_EQ(dm->Month, 3);
  EXPECT_EQ(dm->Day, 31);
  dm->DayUpdate();
  EXPECT_EQ(dm->Month, 4);
  EXPECT_EQ(dm->Day, 1);
  // Cleared so that the later check sees the effect of the five-month skip alone; June to November
  // crosses no year end.
  dm->FirstPedding = false;
  SetDate(6, 1);
  // The members after the three slots would take the fourth and fifth month lengths.
  dm->AdventureDay = 11;
  // Neither 11 nor 777 is a month length, so a stray write into these members would show.
  dm->Gold = 777;
  dm->UpdateDay(5);  // more than the three slots: the calendar moves on, memory stays intact
  EXPECT_EQ(dm->Month, 11);
  EXPECT_FALSE(dm->FirstPedding);
  EXPECT_EQ(dm->AdventureDay, 11);
  EXPECT_EQ(dm->Gold, 777);
  EXPECT_EQ(dm->Last, (std::array<int, 3>{30, 30, 30}));
  dm->UpdateDay(0);
  EXPECT_EQ(dm->Month, 11);
}

TEST_F(GameState, MoneyTextsFollowAmountsAFrameLater) {
  dm->Gold = 1500;
  dm->Cash = 1234567;
  // Assigning the amounts does not touch the texts; they change when the next frame runs.
  EXPECT_EQ(dm->Gold_s, "0");
  w.Frames(1);
  EXPECT_EQ(dm->Gold_s, "1.5K");
  // Cash is shown through Ruby_s.
  EXPECT_EQ(dm->Ruby_s, "1.23M");
  EXPECT_EQ(dm->Point_s, "0");
}

TEST(ChangeGold, FormatsAmountsWithTruncatedTwoDecimals) {
  // Decimals are cut, not rounded, and trailing zeros are dropped: 1005 is 1.005K and reads "1K",
  // while 999999 stays "999.99K" instead of becoming "1000K". Amounts below 1000, negative ones
  // included, keep their plain form, and M is also used for thousands of millions.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},         {999, "999"},      {1000, "1K"},        {1005, "1K"},       {1234, "1.23K"},
      {1500, "1.5K"},   {99999, "99.99K"}, {999999, "999.99K"}, {1234567, "1.23M"}, {2147483647, "2147.48M"},
      {-5000, "-5000"}, {12.5, "12.5"},
  };
  for (auto [amount, text] : cases) EXPECT_EQ(DataManager::ChangeGold(amount), text) << amount;
}

TEST(ChangeGold, AddGoldSaturatesInsteadOfWrapping) {
  GameWorld w;
  auto& dm = *w.dm;
  // The sum would be 2147484000, which is 353 above the largest int, so Gold stops at the limit.
  dm.Gold = 2147483000;
  dm.AddGold(1000);
  EXPECT_EQ(dm.Gold, 2147483647);
  dm.Gold = -2147483000;
  dm.AddGold(-1000);
  // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
  // applied.
  EXPECT_EQ(dm.Gold, -2147483647 - 1);
  dm.Gold = 5;
  // Gold has no floor at zero: 5 - 10 gives -5.
  dm.AddGold(-10);
  EXPECT_EQ(dm.Gold, -5);
}

TEST(ClothNum, MapsCostumesToSkins) {
  const std::pair<int, int> cases[] = {{300, 4}, {33, 1},  {34, 5},  {0, 4},    {400, 3},  {316, 18},
                                       {412, 4}, {308, 0}, {407, 0}, {411, 14}, {313, 15}, {35, 4}};
  for (auto [id, skin] : cases) EXPECT_EQ(DataManager::ClothNum(id), skin) << id;
}

struct Equipment : GameState {
  int saves = 0;
  // Puts an item into the inventory without a basic or special part. The returned pointer shares
  // that same item, so a test can attach parts afterwards.
  std::shared_ptr<ServerBaseItemClass> Own(int id, const char* type) {
    auto item = std::make_shared<ServerBaseItemClass>();
    item->Id = id;
    item->ItemType = type;
    item->itemCount = 1;
    dm->PlayerInventoryItemClass.push_back(item);
    return item;
  }
  void SetUp() override {
    // The override replaces the base version, so the names and the analytics recorder are set up
    // only through this call.
    GameState::SetUp();
    dm->StartEquipmentSave = [this] { ++saves; };
  }
};

TEST_F(Equipment, EquippingAddsTheBasicBlockOnceAndUnequippingRestoresExactly) {
  auto sword = Own(7, "WEAPON");
  sword->serverBasicItem = std::make_shared<ServerBasicItem>();
  sword->serverBasicItem->StatClass->Power.MAX_VALUE = 30;
  sword->serverBasicItem->StatClass->Power.MIN_VALUE = 99;  // ignored
  sword->serverBasicItem->StatClass->Stress.MAX_VALUE = -20;
  sword->serverBasicItem->StatClass->Health_B.MAX_VALUE = 50;  // no such statistic
  dm->PlayerStat->Power = 10;
  // The second argument puts the item on or takes it off. The repeated call must change nothing:
  // Power goes from 10 to 40, not 70, and one save is requested.
  dm->Release_Equipment(7, true, true);
  dm->Release_Equipment(7, true, true);
  EXPECT_EQ(dm->PlayerStat->Power, 40);
  EXPECT_EQ(dm->PlayerStat->Stress, -20) << "equipping applies no floor";
  EXPECT_EQ(dm->PlayerStat->Health, 0);
  ASSERT_EQ(dm->PlayerEquipment.size(), 1u);
  EXPECT_EQ(dm->PlayerEquipment[0]->Type, "WEAPON");
  EXPECT_EQ(saves, 1);
  // Taking the item off subtracts the same amounts, so Power returns from 40 to 10 and Stress from
  // -20 to 0. The second removal finds nothing to undo and requests no save.
  dm->Release_Equipment(7, false, true);
  dm->Release_Equipment(7, false, true);
  EXPECT_EQ(dm->PlayerStat->Power, 10);
  EXPECT_EQ(dm->PlayerStat->Stress, 0);
  EXPECT_TRUE(dm->PlayerEquipment.empty());
  EXPECT_EQ(saves, 2);
}

TEST_F(Equipment, RefusalsAndMissingPartsChangeNothingAndNeverCrash) {
  dm->Release_Equipment(99, true, true);  // not owned
  EXPECT_TRUE(dm->PlayerEquipment.empty());
  Own(5, "BED");  // no basic part, no special part
  dm->Release_Furniture(5, true, false);
  dm->Release_Equipment(5, false, false);
  EXPECT_TRUE(dm->PlayerEquipment.empty());
  auto bed = Own(6, "BED");
  bed->serverSpecialItem = std::make_shared<ServerSpecialItem>();
  bed->serverSpecialItem->StatClass->Karma.MAX_VALUE = 4;
  dm->Release_Furniture(6, true, false);
  EXPECT_EQ(dm->PlayerStat->Karma, 4);
  // Neither the refused calls nor the furniture that did raise Karma may request an equipment
  // save.
  EXPECT_EQ(saves, 0);
}

TEST_F(GameState, EndScheduleEmptiesThePlanAndTheStateSurvivesSceneLoads) {
  dm->WorkScheduleScheduleList[1].BalanceScheduleData = std::make_shared<DataManager::balanceScheduleData>();
  dm->EndSchedule();
  EXPECT_EQ(dm->WorkScheduleScheduleList[1].BalanceScheduleData, nullptr);
  dm->Gold = 77;
  // Must come before LoadScene, so that the object carrying the state is kept when the scene
  // changes.
  w.scenes().DontDestroyOnLoad(dm->gameObject());
  w.scenes().AddScene("mainScene", [](pf::Scene& s) { s.Create("Home"); });
  w.scenes().LoadScene("mainScene");
  w.Frames(1);
  // The same pointer is required, since a newly created manager would have lost the amount set
  // above.
  ASSERT_EQ(DataManager::instance(), dm);
  EXPECT_EQ(DataManager::instance()->Gold, 77);
}

}  // namespace
