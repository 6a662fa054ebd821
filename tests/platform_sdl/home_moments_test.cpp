// Moments of the home scene that the app's options cannot reach, played headless and, with
// TAVIX_SHOT_DIR set, drawn by the window back end on a private X server as PNGs to look at:
// the planner's AD speed-up against a month at normal speed, the learn/work figure at two moments
// of its second and third periods, and the sister's emoji wheel. A caption over each picture says
// what the picture cannot show (the figure's track time, the day reached).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/SoundManager.h"
#include "home/GameManger.h"
#include "home/HomeMonthCycle.h"
#include "home/MainManager.h"
#include "platform/Scene.h"
#include "platform/Skeleton.h"
#include "platform/UiBuild.h"
#include "schedule/LWprefab.h"
#include "schedule/Schedule_.h"
#include "server/ServerAPIController.h"
#include "server/ServerManager.h"
#include "shop/RewardedAdManager.h"
#include "home/support/MonthRun.h"
#include "support/GameWorld.h"
#include "support/Replies.h"

#ifdef TAVIX_HAVE_WINDOW
#include "platform_sdl/support/ShotWindow.h"
#endif

namespace {

namespace fs = std::filesystem;
using Row = DataManager::balanceScheduleData;

// Draws a headless world's frame with a caption over its top, when TAVIX_SHOT_DIR asks for
// pictures.
class Camera {
 public:
  Camera() {
#ifdef TAVIX_HAVE_WINDOW
    const char* folder = std::getenv("TAVIX_SHOT_DIR");
    if (!folder || !*folder) return;
    window_ = std::make_unique<pf::testing::ShotWindow>("us");
    folder_ = folder;
    fs::create_directories(folder_);
#endif
  }
  void Shot(pf::Engine& engine, const std::string& name, const std::string& caption) {
#ifdef TAVIX_HAVE_WINDOW
    if (!window_ || !window_->ok()) return;
    pf::GameObject& holder = engine.scenes().GetActiveScene().Create("Caption");
    holder.AddComponent<pf::Canvas>().sortingOrder = 1000;
    pf::GameObject& band =
        pf::ui::Image(holder, "Band", pf::ui::At({0, -860}, {1080, 150}), pf::Color{0, 0, 0, 0.75f}).gameObject();
    pf::ui::Label(band, "Text", pf::ui::At({0, 0}, {1040, 140}), pf::ui::TextStyle{30, {1, 1, 0.6f, 1}}, caption);
    EXPECT_TRUE(window_->Save(engine, folder_ / (name + ".png"))) << name;
    holder.Destroy();
#else
    (void)engine, (void)name, (void)caption;
#endif
  }

 private:
#ifdef TAVIX_HAVE_WINDOW
  std::unique_ptr<pf::testing::ShotWindow> window_;
#endif
  fs::path folder_;
};

// The home scene as the month cycle runs it, with a month of three periods planned.
struct Home {
  tavix::test::GameWorld w{{.scene = "TitleScene"}};
  DataManager& dm = *w.dm;
  std::vector<std::shared_ptr<Row>> plan = {
      tavix::test::PlannerRow("배우기", "Theology", "92001", 0, {}, "learn_success"),
      tavix::test::PlannerRow("일하기", "Cafee", "92005", 0, {}, "work_success"),
      tavix::test::PlannerRow("배우기", "Theology", "92001", 0, {}, "learn_success")};

  Home() {
    tavix::test::PrepareMonthRun(w);
    dm.Year = 1230;
    dm.Age = 13;
    dm.Month = 2;
    dm.Day = 28;
    dm.SisterName = "Mina";
    dm.MaxAbilityCount = 2000;
    dm.normalSpeedTime = 3;  // the game configuration's speeds
    dm.boostX2SpeedTime = 1.5f;
    dm.boostX3SpeedTime = 1;
    dm.SCHEDULE_SUCCESS_BONUS_PERCENT = 100;
    dm.Gold = 1000;
    dm.BalanceScheduleDatas = {plan[0], plan[1]};
    w.scenes().LoadScene(GameManger::kSceneName);
    w.Frames(3);
    w.scenes().GetActiveScene().Create("Ads").AddComponent<RewardedAdManager>();
    w.Frames(1);
  }
  ~Home() { ServerAPIController::serverUrl.clear(); }

  Schedule_* OpenPlanner() {
    Schedule_* planner = pf::FindFirst<Schedule_>(true);
    if (!planner) return nullptr;
    planner->gameObject().SetActive(true);
    w.Frames(1);
    for (int i = 0; i < 3; ++i) planner->Choose(i, plan[i]);
    w.Frames(1);
    return planner;
  }
  // The video watched, the server's answer to the double speed.
  bool WatchAd(Schedule_& planner) {
    // The scene start's own requests are answered first.
    w.http().Deliver();
    w.Frames(2);
    const std::size_t before = w.http().requests.size();
    if (!w.Click(planner.gameObject().Path() + "/FullScheduleBox/BoostBuyBox/AD")) {
      ADD_FAILURE() << "no AD to press: " << w.Dump();
      return false;
    }
    if (w.http().requests.size() == before) {
      ADD_FAILURE() << "nothing bought";
      return false;
    }
    w.http().QueueResponse(tavix::test::OkReply({{"USER_AD_ANI", 1800}, {"Point", 0}, {"Cash", 0}}));
    w.http().Deliver();
    w.Frames(2);
    return dm._isUseSpeedBuffx2;
  }
  LWprefab* Panel() { return pf::FindFirst<LWprefab>(true); }
  const LWprefab::PeriodState* InDays(int index) {
    LWprefab* panel = Panel();
    return panel && panel->Playindex == index && panel->isAlreadyStart && panel->period() ? panel->period() : nullptr;
  }
  float TrackTime() {
    LWprefab* panel = Panel();
    auto track = panel && panel->play ? panel->play->GetCurrent(0) : nullptr;
    return track ? track->trackTime : -1;
  }
};

TEST(HomeMoments, TheAdSpeedUpThePeriodFigureAndTheEmojiWheelDraw) {
  Camera camera;
  // The same first period at normal speed and after the video, each shot 6 s into its days.
  int dayReached[2] = {0, 0};
  for (const bool ad : {false, true}) {
    SCOPED_TRACE(ad ? "after the video" : "normal speed");
    Home home;
    Schedule_* planner = home.OpenPlanner();
    ASSERT_NE(planner, nullptr);
    if (ad) {
      camera.Shot(home.w.engine(), "1_planner_before_ad", "The start box before AD is pressed");
      ASSERT_TRUE(home.WatchAd(*planner));
      camera.Shot(home.w.engine(), "2_planner_after_ad", "After the video: the box shows the double speed");
    }
    planner->StartClick();
    ASSERT_TRUE(home.w.RunUntil([&] { return home.InDays(0) != nullptr; }, 20));
    home.w.Advance(6);
    ASSERT_TRUE(home.InDays(0));
    dayReached[ad] = home.InDays(0)->nowPlayCount;
    camera.Shot(home.w.engine(), ad ? "4_period1_at_6s_after_ad" : "3_period1_at_6s_normal",
                fmt::format("{}: 6 s into the first period, day {} reached", ad ? "After AD" : "Normal speed",
                            dayReached[ad]));
  }
  EXPECT_GT(dayReached[1], dayReached[0]) << "the video's speed plays more days in the same time";

  // The figure in the second and third periods, twice each: its track time goes on.
  {
  Home home;
  Schedule_* planner = home.OpenPlanner();
  ASSERT_NE(planner, nullptr);
  planner->StartClick();
  int shot = 5;
  for (int index : {1, 2}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(home.w.RunUntil([&] { return home.InDays(index) && home.InDays(index)->nowPlayCount >= 2; }, 120));
    const float early = home.TrackTime();
    camera.Shot(home.w.engine(), fmt::format("{}_period{}_early", shot++, index + 1),
                fmt::format("Period {}, day {}: figure track time {:.2f} s", index + 1, home.InDays(index)->nowPlayCount,
                            early));
    home.w.Advance(2);
    ASSERT_TRUE(home.InDays(index));
    const float later = home.TrackTime();
    camera.Shot(home.w.engine(), fmt::format("{}_period{}_later", shot++, index + 1),
                fmt::format("Period {}, day {}: figure track time {:.2f} s", index + 1, home.InDays(index)->nowPlayCount,
                            later));
    EXPECT_GT(later, early) << "the figure moves in period " << index + 1;
  }
  }

  // The sister pressed: her emoji wheel opens over the room.
  Home room;
  GameManger* manager = GameManger::instance();
  ASSERT_NE(manager, nullptr);
  pf::GameObject* wheel = room.w.Find("Canvas/EmojiWheel");
  ASSERT_NE(wheel, nullptr);
  const pf::Vec2 sister = manager->cha->transform().position().xy();
  room.w.engine().input().QueuePointer({pf::PointerEvent::Kind::Down, sister});
  room.w.Frames(1);
  room.w.Advance(0.2);
  EXPECT_TRUE(wheel->activeSelf());
  camera.Shot(room.w.engine(), "9_emoji_wheel", "The sister pressed: her emoji wheel");
  room.w.engine().input().QueuePointer({pf::PointerEvent::Kind::Up, sister});
  room.w.Frames(1);
}

}  // namespace
