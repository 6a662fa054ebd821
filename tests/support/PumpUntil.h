#pragma once
// Runs frames of a test world until `done` holds or the wall-clock limit passes: replies of a
// real server come on their own threads, so a test waits for them in real time.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/testing/HeadlessWorld.h"

namespace tavix::test {

// Each step is one frame, or `gameSecondsPerStep` of game time when given.
inline bool PumpUntil(pf::testing::HeadlessWorld& world, const std::function<bool()>& done, double wallSeconds = 10,
                      double gameSecondsPerStep = 0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (gameSecondsPerStep > 0) world.Advance(gameSecondsPerStep);
    else world.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace tavix::test
