#pragma once
// The home controller with its month-end illness check counted instead of run, for the tests of
// what hands the month end back to it.
#include "home/MainManager.h"

namespace tavix::test {

class CountingMainManager : public MainManager {
 public:
  void checkmalady() override { ++illnessChecks; }
  int illnessChecks = 0;
};

}  // namespace tavix::test
