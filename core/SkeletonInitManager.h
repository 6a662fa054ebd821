#pragma once
// Builds a list of skeletons once ahead of use on one player, so their first showing does not
// stall; the player is left frozen on the last one.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Skeleton.h"

class SkeletonInitManager : public pf::Component {
 public:
  pf::Ref<pf::SkeletonAnimation> play;
  std::vector<pf::SkeletonDataRef> all;

  void InitalizeCoroutineFunction();

 private:
  pf::Routine InitializeAll();
};
