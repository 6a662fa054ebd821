#pragma once
// The controller that lives for the whole run from the title scene on: the back key with the
// quit dialog, the four timed buffs' count-downs, the play of a month's three periods and the
// month end with its saves, the illness, running-away and peddler checks, and the start of the
// endings. It outlives the home scene, so its count-downs, the save chain and an ending load go
// on while the battle, town or ending scene is shown.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/DataManager.h"
#include "core/Singleton.h"
#include "items/HomeLinks.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "server/ItemListeners.h"
#include "server/ScreenListeners.h"

class ServerManager;

class MainManager : public Singleton<MainManager>, public SpeedBuffListener, public EndingListener, public MonthLink {
 public:
  using Singleton<MainManager>::instance;

  // The kinds of the periods, as the schedule table writes them.
  static constexpr const char* kAdventure = "모험";

  // The period in play: 0, 1 or 2.
  int Playint = 0;
  // The rest panel's template, copied for each free-time, travel and rest period.
  std::string VR_prefab;
  // The quit dialog while it exists.
  pf::Ref<pf::GameObject> closeCommonPopup;
  // The month plan in play: from period 0 on the game state's plan array itself (not a copy).
  std::span<DataManager::StartActionClass> scheduleList;
  // Set by the relic-month check when a relic event ran; the next month end then goes straight
  // to that check.
  bool checkMonth = false;
  bool sick = false;
  // How many months the runaway talk sends the sister away (0: the discontent talk).
  int RunAwayNum = 0;
  // Held-key pacing: false for 0.5 s of real time after each handled press.
  bool _isPossibleBackKey = true;
  // The month end, registered when a month starts.
  std::function<void()> AnimationEndAction;

  // The game's page in the platform's store, opened by the review prompt.
  std::string storePageUrl = "market://details?id=com.tavix.velmordays";

  // Its own creation step: survives every load, without the duplicate check of the base.
  void Awake() override;
  void Start() override;
  // One frame's look at the back key.
  void BackBtnTouchEvent();
  // The back key is handled on phones and in the editor; the desktop window's Escape is the
  // phone's back key, so it counts too.
  static bool HandlesBackKey();

  // (Re)start one buff's count-down when its gate flag is set; otherwise end it.
  void useSpeedBuffx2() override;
  int PlayingPeriod() const override { return Playint; }
  bool IsSick() const override { return sick; }
  int RunAwayMonths() const override { return RunAwayNum; }
  void useSpeedBuffx3();
  void usePointUPBuff();
  void usePackageBuff();

  // ---- the month ----
  void RegisterScheduleEndAction() override;
  // Plays period `index`; past the last period the month end runs.
  void PlayAnim(int index) override;
  // Leaves for the adventure of the current period.
  void Battle() override;
  // Back from an adventure: the next period still planned, or the month end.
  void ReturnAnimationCheck() override;
  // The month end's story-event check.
  void checkevent();
  // Reports the items gained in the adventure one after the other, then forgets them.
  pf::Routine getItemData();
  // The one-time review prompt at age 12, month 3.
  void ReviewPrompt();

  // ---- the checks and the endings ----
  void checkmalady() override;
  void checkrunaway() override;
  void CheckPedding() override;
  // Starts the ending load; 41 the runaway ending, 42 the illness ending, none the regular one.
  void ShowEnding(std::optional<int> specialEndingID);
  void ShowEnding() override { ShowEnding(std::nullopt); }
  // Puts this controller into the server client's slots for the double-speed count-down and the
  // regular ending (the server client cannot include this layer).
  void ListenTo(ServerManager& server);

  // The sister's model drawn above (2) or at (0) the home menu's order.
  static void SetSisterSortingOrder(int order);

 private:
  enum class Buff { SpeedX2 = 0, SpeedX3 = 1, PointUp = 2, Package = 3 };
  void RestartBuff(Buff buff);
  pf::Routine BuffCountdown(Buff buff);
  static void RefreshBuffIcons();
  // The flags of a buff whose time has run out.
  static void EndBuff(DataManager& dm, Buff buff);
  pf::Routine BackKeyLoop();
  pf::Routine UnlockBackKey();
  void MakeQuitDialog();
  void MonthEnd();
  void AnnounceNextAgeSchedules();
  pf::Routine EndingLoad(std::optional<int> specialEndingID);

  std::array<pf::RoutineHandle, 4> buffRoutines_;
  // The plan before the first period 0 of the run.
  std::array<DataManager::StartActionClass, 2> noPlan_{};
};
