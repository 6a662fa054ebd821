#pragma once
// The home scene's manager (GameManger) as the month's panels call it; home/ fills it and the
// panels find it among the loaded scenes' objects (none: not in the home scene, skipped).
#include "platform/Scene.h"
#include "platform/Skeleton.h"

class HomeSceneLink {
 public:
  virtual ~HomeSceneLink() = default;
  // The header's date after a day has passed.
  virtual void UpdataDay() = 0;
  virtual void Select_Emotions() = 0;
  // The month relic event.
  virtual void checkMonthStatData() = 0;
  // The sister's model; none before it is made.
  virtual pf::SkeletonAnimation* SisterModel() = 0;
  // The sister's model drawn above (2) or at (0) the home menu's order.
  virtual void SetSisterSortingOrder(int order) = 0;
  // The white cover behind a talk.
  virtual void ShowTalkCover(bool shown) = 0;

  static HomeSceneLink* Find() { return pf::FindFirst<HomeSceneLink>(); }
};
