#pragma once
// The home layer as the screens below it call it: these folders may not include home/, so the
// home's menu hub and run-long controller implement the interfaces below and the screens find
// them among the loaded scenes' objects. None found: no home there (a test's world, another
// scene), and the call is skipped.
#include <string_view>

#include "platform/Scene.h"

// The menu hub (BtnManager).
class MenuLink {
 public:
  virtual ~MenuLink() = default;
  // The menu is usable again after the screen of that name (blank: a screen kept by its owner).
  virtual void Setable(std::string_view name) = 0;
  // The menu is not usable until the next Setable (a talk over the home screen).
  virtual void Setdisable() = 0;
  // Opens main menu entry 0 to 10.
  virtual void Menubtn(int j) = 0;

  static MenuLink* Find() { return pf::FindFirst<MenuLink>(); }
};

// The run-long controller that plays the month (MainManager).
class MonthLink {
 public:
  // The home scene, loaded again after an adventure.
  static constexpr std::string_view kHomeScene = "mainScene";

  virtual ~MonthLink() = default;
  // The period in play: 0, 1 or 2.
  virtual int PlayingPeriod() const = 0;
  virtual bool IsSick() const = 0;
  // How many months the runaway talk sends the sister away (0: the discontent talk).
  virtual int RunAwayMonths() const = 0;

  virtual void RegisterScheduleEndAction() = 0;
  // Plays period `index`; past the last period the month end runs.
  virtual void PlayAnim(int index) = 0;
  // Leaves for the adventure of the current period.
  virtual void Battle() = 0;
  // Back from an adventure: the next period still planned, or the month end.
  virtual void ReturnAnimationCheck() = 0;
  virtual void checkmalady() = 0;
  virtual void checkrunaway() = 0;
  virtual void CheckPedding() = 0;
  virtual void useSpeedBuffx2() = 0;

  static MonthLink* Find() { return pf::FindFirst<MonthLink>(); }
};
