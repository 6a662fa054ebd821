// The town's wheel: the marker rule that stops it, the countdown to the next normal spin, the
// set-up from the server's wheel, the three kinds of spin, and the ways a spin must still end
// when the server's answer does not fit the wheel or does not come.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Engine.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "shop/RewardedAdManager.h"
#include "shop/Roulette.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

namespace {

using nlohmann::json;
using std::chrono::seconds;

// A server time text, "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string UtcText(std::chrono::system_clock::time_point t) {
  // floor rounds toward the past even for times before the epoch, so the remainder is always 0 to
  // 999 ms and fits the three digits of the fraction. A plain cast would cut toward zero and could
  // leave a negative remainder.
  const auto whole = std::chrono::floor<std::chrono::seconds>(t);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(t - whole).count();
  const std::time_t time = std::chrono::system_clock::to_time_t(whole);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
  return std::string(text) + fraction;
}

// A marker angle is a quarter of the slot width plus the start of the slot. With 8 slots the width
// is 45, so slot 0 sits at 45 / 4 = 11.25 and each later slot 45 further on.
TEST(RouletteRules, MarkersSitAQuarterSlotPastEachWholeSlotAngle) {
  for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(Roulette::MarkerAngle(8, k), 11.25 + 45 * k) << k;
  // Integer divisions: 360 / 7 is 51, and 360k / 7 is cut.
  EXPECT_DOUBLE_EQ(Roulette::MarkerAngle(7, 0), 12.75);
  EXPECT_DOUBLE_EQ(Roulette::MarkerAngle(7, 1), 12.75 + 51);
  // The product is formed before the division: 360 * 3 / 7 is 1080 / 7, cut to 154. Three times
  // the cut width of 51 would give 153, so the two ways of writing the formula are not
  // interchangeable.
  EXPECT_DOUBLE_EQ(Roulette::MarkerAngle(7, 3), 12.75 + 154);
  EXPECT_DOUBLE_EQ(Roulette::MarkerAngle(3, 2), 30 + 240);
}

// The second argument is the turn of the wheel in degrees, which is added to each marker angle.
// The slot whose sum lies closest to 0, taken around the circle, wins.
TEST(RouletteRules, TheNearestMarkerToTheTopWinsAndATieGoesToTheLowerSlot) {
  EXPECT_EQ(Roulette::NearestSlot(8, 0), 0);          // slot 0 at 11.25
  EXPECT_EQ(Roulette::NearestSlot(8, -45), 1);        // slot 1 turned to 11.25
  // Slot 3 has its marker at 11.25 + 135 = 146.25, so this turn puts it exactly at the top.
  EXPECT_EQ(Roulette::NearestSlot(8, -11.25 - 135), 3);
  // Turned by -33.75 slots 0 and 1 are both 22.5 from the top: the lower one.
  EXPECT_EQ(Roulette::NearestSlot(8, -33.75), 0);
  // 720 - 45 is 675, the same position as -45 two lines of cases earlier. The distance to the top
  // must therefore be wrapped to one turn before slots are compared.
  EXPECT_EQ(Roulette::NearestSlot(8, 720 - 45), 1);   // whole turns change nothing
}

TEST(RouletteRules, TheCountdownLooksAtTheWholeRemainingTime) {
  struct Case {
    seconds remaining;
    bool done;
  };
  // Zero already counts as done and one second does not, which fixes the boundary. A negative
  // value is a time that has passed.
  const Case cases[] = {{seconds(-5), true}, {seconds(0), true}, {seconds(1), false},
                        // A day and a little: the days part alone would end it a day early.
                        {seconds(24 * 3600), false}, {seconds(24 * 3600 + 1), false}};
  for (const Case& c : cases) EXPECT_EQ(Roulette::CountdownDone(c.remaining), c.done) << c.remaining.count();
}

// Each test gets its own world with a freshly built popup. The usual course is Open, which shows
// the popup and answers its set-up request, then a click on the roll button, then Answer with the
// spin's reply, then TurnUntilResult.
class RouletteScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server client's start puts in the built-in texts: the test's texts come after it.
    ServerAPIController::SetBaseUrl("https://game.test");
    // Asking for the instance creates the server client, and this has to happen before the texts
    // below are set, or the built-in ones would replace them.
    ServerManager::Instance();
    world.Texts({{"65325", "{0}:{1} left"},
                 {"65326", "{0} bonus spins"},
                 {"65351", "{0} gold"},
                 {"65352", "{0} rubies"},
                 {"65353", "{0} points"},
                 {"65379", "You won {0}!"},
                 {"65380", "x{0}"},
                 {"80201", "Bread"}});
    // The item's name is a text key, not a display name: "80201" becomes "Bread" through the texts
    // above. The wheel's data refers to the item by its id 201.
    auto bread = std::make_shared<ServerBaseItemClass>();
    bread->Id = 201;
    bread->name = "80201";
    bread->IconID = "Icon_Food_201";
    world.dm->serverBaseItemClasses.Add(201, bread);
    roulette = world.resources().Instantiate<Roulette>(Roulette::kPath, *world.canvas, "RoulettePopup");
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use the
    // pointer without checking it.
    ASSERT_NE(roulette, nullptr);
  }
  // Requests still open are delivered and given two frames while the popup and its world exist.
  // The action flag and the server URL are statics that outlive the fixture, so they are put back
  // here to keep one test from changing the next.
  void TearDown() override {
    world.http().Deliver();
    world.Frames(2);
    ExtensionMethods::isAction = false;
    ServerAPIController::serverUrl.clear();
  }

  // The entries run from the highest Idx down, so a wheel that trusted the order of arrival would
  // show the wrong prizes. Gold is 100 * (Idx + 1), which makes each slot recognisable: Idx 2 is
  // 300 gold.
  static json Wheel(int slots) {
    json data = json::array();
    for (int i = slots - 1; i >= 0; --i) data.push_back({{"Idx", i}, {"Gold", 100 * (i + 1)}, {"Point", 0}, {"Ruby", 0}});
    return data;
  }
  // Shows the wheel and answers its set-up.
  void Open(json data) {
    // Showing the popup comes first because that is what sends the set-up request. The reply can
    // be queued afterwards, since it is handed out at Deliver, and the frames let the screen take
    // it in.
    roulette->gameObject().SetActive(true);
    world.http().QueueResponse(tavix::test::OkReply(data));
    world.http().Deliver();
    world.Frames(2);
  }
  void Answer(const pf::HttpResponse& reply) {
    world.http().QueueResponse(reply);
    world.http().Deliver();
    world.Frames(2);
  }
  // The last request's form as "key=value".
  std::string LastBody() {
    // Reads the first form field of the newest request. Without a request or a form it returns an
    // empty text, so a comparison fails cleanly instead of reading from an empty list.
    if (world.http().requests.empty() || world.http().requests.back().form.empty()) return "";
    const auto& field = world.http().requests.back().form.front();
    return field.first + "=" + field.second;
  }
  bool Spins() const { return roulette->rollingButton->interactable(); }
  bool ResultShown() const { return roulette->_rouletteResultClass.rouletteResultObject->activeSelf(); }
  // Steps the wheel until the result is up; the steps it took.
  int TurnUntilResult() {
    int frames = 0;
    // The limit of 2000 frames keeps a wheel that never stops from hanging the run. Reaching it is
    // not reported here, so a test that depends on the stop has to check ResultShown itself.
    while (!ResultShown() && frames < 2000) {
      world.Frames(1);
      ++frames;
    }
    return frames;
  }
  // The wheel turns toward negative angles, and the tests rely on the value not being wrapped to
  // 0..360: two full turns read as -720.
  double WheelTurned() const { return roulette->wheel->transform().localEulerAngles.z; }

  tavix::test::GameWorld world;
  Roulette* roulette = nullptr;
};

TEST_F(RouletteScreen, TheWheelShowsEachSlotsFirstPrizeInIdxOrder) {
  // The entries arrive as 2, 0, 1, 3, while the expectations below index the cells by Idx.
  json wheel = json::array({{{"Idx", 2}, {"Gold", 0}, {"Point", 0}, {"Ruby", 0}, {"Items", {{{"Id", 201}, {"Count", 3}}}}},
                            {{"Idx", 0}, {"Gold", 0}, {"Point", 0}, {"Ruby", 50}},
                            {{"Idx", 1}, {"Gold", 0}, {"Point", 20}, {"Ruby", 5}},
                            {{"Idx", 3}, {"Gold", 0}, {"Point", 0}, {"Ruby", 0}}});
  Open({{"POSSIBLE_CHECK", true}, {"roulette_data", wheel}});
  EXPECT_EQ(world.http().requests.front().url, "https://game.test/v1/out/GET_ROULETTE_DATA");
  EXPECT_EQ(roulette->FilledSlots(), 4);
  EXPECT_EQ(roulette->contents[0].rewardText->text(), "50 rubies");
  EXPECT_EQ(roulette->contents[1].rewardText->text(), "20 points");  // the first non-zero
  EXPECT_EQ(roulette->contents[2].rewardText->text(), "Bread\r\nx3");
  // The result sentence joins the item's name and count with a space, whereas the label on the
  // wheel breaks the line between them.
  EXPECT_EQ(roulette->contents[2].rewardType, "You won Bread x3!");
  EXPECT_EQ(roulette->contents[3].rewardText->text(), "");  // no prize at all
  // A slot without a prize still counts as filled and stays visible with an empty text. Hiding
  // starts after the last entry the server sent, here at cell 4.
  EXPECT_TRUE(roulette->contents[3].content->gameObject().activeSelf());
  EXPECT_FALSE(roulette->contents[4].content->gameObject().activeSelf());
  EXPECT_TRUE(roulette->backButton->interactable());
  EXPECT_TRUE(Spins());
}

TEST_F(RouletteScreen, BonusSpinsOpenTheWheelWhateverTheNormalSpinSaysAndAreSentAsBonus) {
  // The normal spin is closed until 2099, so an open roll button can come from the two bonus spins
  // alone.
  Open({{"POSSIBLE_CHECK", false}, {"POSSIBLE_TIME", "2099-01-01T00:00:00Z"}, {"BONUS_ROULETTE_COUNT", 2},
        {"roulette_data", Wheel(8)}});
  EXPECT_TRUE(Spins());
  EXPECT_EQ(roulette->nextPossibleTime->text(), "2 bonus spins");
  world.Advance(2);
  EXPECT_EQ(roulette->nextPossibleTime->text(), "2 bonus spins");  // no countdown writes over it
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Panel/RollingBtn"));
  EXPECT_EQ(LastBody(), "rouletteType=BONUS");
  EXPECT_TRUE(ExtensionMethods::isAction);
  EXPECT_FALSE(roulette->backButton->interactable());
  // Idx 2 of the generated wheel is 100 * (2 + 1) = 300 gold. The reply also carries the new bonus
  // count, which the text below has to show in place of the old one.
  Answer(tavix::test::OkReply({{"ResultData", {{"Idx", 2}}}, {"BONUS_ROULETTE_COUNT", 1}}));
  TurnUntilResult();
  EXPECT_FALSE(ExtensionMethods::isAction);
  EXPECT_EQ(roulette->_rouletteResultClass.context->text(), "300 gold");
  EXPECT_EQ(roulette->nextPossibleTime->text(), "1 bonus spins");
  EXPECT_TRUE(Spins());
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Result/Panel/ConfirmBtn"));
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Panel/RollingBtn"));
  // One bonus spin was left after the first, so the second press is sent as a bonus too and does
  // not fall back to the normal kind.
  EXPECT_EQ(LastBody(), "rouletteType=BONUS");
}

TEST_F(RouletteScreen, ASpentSpinWithNoBonusAndNoVideoDoesNothing) {
  Open({{"POSSIBLE_CHECK", false}, {"POSSIBLE_TIME", "2099-01-01T00:00:00Z"}, {"roulette_data", Wheel(8)}});
  // The set-up request is already in the list, so the test compares against the count taken here,
  // not against zero.
  const std::size_t sent = world.http().requests.size();
  // The roll is called directly, not through a click, so the refusal has to come from the roll
  // itself and not from a disabled button.
  roulette->DevRoll();
  EXPECT_EQ(world.http().requests.size(), sent);
  EXPECT_FALSE(ExtensionMethods::isAction);
}

TEST_F(RouletteScreen, WithEightSlotsTheWheelStopsAtTheFirstStepWhereTheWinnerIsNearest) {
  Open({{"POSSIBLE_CHECK", true}, {"roulette_data", Wheel(8)}});
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Panel/RollingBtn"));
  EXPECT_EQ(LastBody(), "rouletteType=NORMAL");
  Answer(tavix::test::OkReply({{"ResultData", {{"Idx", 3}}}}));
  TurnUntilResult();
  ASSERT_TRUE(ResultShown());
  // The wheel moves 3 degrees a step. Slot 3 has its marker at 146.25 and slot 2 at 101.25. At
  // -123 slot 2 is nearer (21.75 against 23.25), at -126 slot 3 is (20.25 against 24.75), so the
  // stop is at -126, give or take whole turns.
  const double turned = WheelTurned();
  EXPECT_EQ(Roulette::NearestSlot(8, turned), 3);
  EXPECT_NE(Roulette::NearestSlot(8, turned + 3), 3);  // one step earlier it was not yet
  // The stop must fall on a whole step: the wheel is not nudged onto the marker after it has found
  // the winner.
  EXPECT_EQ(std::fmod(-turned, 3.0), 0.0);
  EXPECT_EQ(roulette->_rouletteResultClass.context->text(), "400 gold");
  EXPECT_TRUE(roulette->backButton->interactable());
  EXPECT_FALSE(Spins());  // the normal spin is used
}

TEST_F(RouletteScreen, AWinnerOffTheFilledSlotsShowsTheResultWithoutTurning) {
  // Three entries fill slots 0 to 2, so a winner of 5 can never come nearest to the top. Turning
  // until it did would never end.
  Open({{"POSSIBLE_CHECK", true}, {"roulette_data", Wheel(3)}});
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Panel/RollingBtn"));
  Answer(tavix::test::OkReply({{"ResultData", {{"Idx", 5}}}}));
  // TurnUntilResult is left out on purpose of the check: the result has to be up within the two
  // frames that Answer runs.
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(WheelTurned(), 0);
  EXPECT_FALSE(ExtensionMethods::isAction);
  EXPECT_TRUE(roulette->backButton->interactable());
}

TEST_F(RouletteScreen, PrizesBeyondTheSlotsAreLeftOutAndEverySpinEndsWithinTwoTurns) {
  Open({{"POSSIBLE_CHECK", true}, {"roulette_data", Wheel(12)}});
  EXPECT_EQ(roulette->FilledSlots(), Roulette::kSlotCount);
  // The cut goes by Idx and not by arrival. The twelve entries come from Idx 11 down, and 800 gold
  // belongs to Idx 7; keeping the first arrivals would have put a higher prize here.
  EXPECT_EQ(roulette->contents[7].rewardText->text(), "800 gold");
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Panel/RollingBtn"));
  Answer(tavix::test::OkReply({{"ResultData", {{"Idx", 7}}}}));
  TurnUntilResult();
  ASSERT_TRUE(ResultShown());
  // Turns are negative, so at most two full turns means a value of -720 or above.
  EXPECT_GE(WheelTurned(), -720);
}

TEST_F(RouletteScreen, AFailedSpinFreesTheScreenAndGivesTheSpinBack) {
  Open({{"POSSIBLE_CHECK", true}, {"roulette_data", Wheel(8)}});
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Panel/RollingBtn"));
  EXPECT_TRUE(ExtensionMethods::isAction);
  // Just the body is replaced, so the refusal is carried by the code inside the JSON while the
  // rest of the reply stays as OkReply made it.
  pf::HttpResponse refused = tavix::test::OkReply();
  refused.body = json{{"code", 403}, {"message", "Forbidden"}}.dump();
  Answer(refused);
  EXPECT_FALSE(ExtensionMethods::isAction);
  EXPECT_TRUE(roulette->backButton->interactable());
  EXPECT_TRUE(Spins());
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Panel/RollingBtn"));
  EXPECT_EQ(LastBody(), "rouletteType=NORMAL");  // the same spin again
}

TEST_F(RouletteScreen, TheCountdownShowsHoursAndMinutesThenSecondsAndOpensTheSpin) {
  using namespace std::chrono;
  // The time is read once and used for both openings, so the frames of the first one also come out
  // of the spare half second of the second.
  const auto now = world.clock().now;
  // Half a second over, so that the frames of the set-up do not take a whole second off.
  auto utc = [&](seconds ahead) { return UtcText(now + ahead + milliseconds(500)); };
  Open({{"POSSIBLE_CHECK", false}, {"POSSIBLE_TIME", utc(hours(1) + minutes(5) + seconds(30))}, {"roulette_data", Wheel(8)}});
  EXPECT_EQ(roulette->nextPossibleTime->text(), "01:05 left");
  EXPECT_FALSE(Spins());
  // Hiding the popup lets the next Open show it again, which runs the set-up anew with the shorter
  // time.
  roulette->gameObject().SetActive(false);
  Open({{"POSSIBLE_CHECK", false}, {"POSSIBLE_TIME", utc(seconds(42))}, {"roulette_data", Wheel(8)}});
  EXPECT_EQ(roulette->nextPossibleTime->text(), "42s");
  // About 42.5 seconds were left, so 37 later a little over 5 remain, shown with a leading zero.
  // The next 6 seconds pass the end, as 43 is more than 42.5.
  world.Advance(37);
  EXPECT_EQ(roulette->nextPossibleTime->text(), "05s");
  world.Advance(6);
  EXPECT_TRUE(Spins());
  EXPECT_FALSE(roulette->nextPossibleBGImage->activeSelf());
}

TEST_F(RouletteScreen, ACountdownOfADayAndABitDoesNotEndADayEarly) {
  using namespace std::chrono;
  Open({{"POSSIBLE_CHECK", false}, {"POSSIBLE_TIME", UtcText(world.clock().now + hours(24) + seconds(1))},
        {"roulette_data", Wheel(8)}});
  // One and a half seconds carry the remaining time through exactly 24:00:00, where hours, minutes
  // and seconds all read zero and just the day is left. A countdown that ignored the day would
  // open the spin here.
  world.Advance(1.5);
  EXPECT_FALSE(Spins());
  EXPECT_TRUE(roulette->nextPossibleBGImage->activeSelf());
}

TEST_F(RouletteScreen, APassedTimeOpensTheSpinAtOnce) {
  Open({{"POSSIBLE_CHECK", false}, {"POSSIBLE_TIME", "2000-01-01T00:00:00Z"}, {"roulette_data", Wheel(8)}});
  EXPECT_TRUE(Spins());
  EXPECT_FALSE(roulette->nextPossibleBGImage->activeSelf());
}

// The desktop's ad wrapper grants at once: the video's name alone routes the reward to the wheel.
TEST_F(RouletteScreen, TheVideoEarnsOneMoreSpinSentAsTheAdBonus) {
  // The ad wrapper must be in the scene and have had a frame to start before the video button is
  // pressed.
  world.scenes().GetActiveScene().Create("RewardedAdManager").AddComponent<RewardedAdManager>();
  world.Frames(1);
  Open({{"POSSIBLE_CHECK", true}, {"POSSIBLE_ADS_CHECK", true}, {"roulette_data", Wheel(8)}});
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Panel/RollingBtn"));
  // The reply says again that a video may be watched, which keeps the offer open on the result
  // panel after the normal spin is gone.
  Answer(tavix::test::OkReply({{"ResultData", {{"Idx", 0}}}, {"POSSIBLE_ADS_CHECK", true}}));
  TurnUntilResult();
  EXPECT_FALSE(Spins());
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Result/Panel/BonusAdsBtn"));
  world.Frames(1);
  EXPECT_FALSE(ResultShown());
  // The video has been watched, so the offer closes at once, before the spin it earned is made.
  EXPECT_FALSE(roulette->_rouletteResultClass.bonusAdsBtn->interactable());
  ASSERT_TRUE(world.Click("Canvas/RoulettePopup/Panel/RollingBtn"));
  EXPECT_EQ(LastBody(), "rouletteType=ADSBonus");
  Answer(tavix::test::OkReply({{"ResultData", {{"Idx", 1}}}, {"POSSIBLE_ADS_CHECK", false}}));
  TurnUntilResult();
  EXPECT_FALSE(Spins());  // the video's spin is used too
}

}  // namespace
