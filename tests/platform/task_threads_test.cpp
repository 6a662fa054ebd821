/*
 * Sends coroutines between the main thread and the workers with ToWorker and ToMain, and follows
 * errors to whoever awaits them. A hop back to the main thread needs frames to be stepped, so each
 * test keeps calling Frames until its tasks should be done.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Task.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

// `sum` needs no lock, as the rounds run one after another and each hop hands the whole coroutine
// on. `offMain` counts the rounds whose first half ran on a thread other than the main one.
pf::Task<int> SumOnWorkers(std::thread::id mainThread, std::atomic<int>& offMain, int rounds) {
  int sum = 0;
  for (int i = 1; i <= rounds; ++i) {
    co_await pf::ToWorker();
    if (std::this_thread::get_id() != mainThread) ++offMain;
    sum += i;
    co_await pf::ToMain();
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
  }
  co_return sum;
}

TEST(Tasks, HopToWorkerThreadsAndBackToTheMainThread) {
  HeadlessWorld w;
  w.engine().SetWorkerThreads(3);
  std::atomic<int> offMain{0};
  auto task = SumOnWorkers(std::this_thread::get_id(), offMain, 20);
  // Real threads: bound the wait by the wall clock, not by game time (frames are very fast).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
    w.Frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(task.IsDone());
  // The sum 1 + 2 + ... + 20 is 210, so no round was lost or run twice.
  EXPECT_EQ(task.Result(), 210);
  EXPECT_EQ(offMain.load(), 20);
  w.engine().SetWorkerThreads(0);
}

TEST(Tasks, WithoutWorkersTheHopsRunInlineAtTheDrain) {
  HeadlessWorld w;
  std::atomic<int> offMain{0};
  auto task = SumOnWorkers(std::this_thread::get_id(), offMain, 3);
  EXPECT_FALSE(task.IsDone());
  w.Frames(6);
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), 6);
  // With no workers both halves of each round run on the calling thread, so the counter stays at 0
  // while the sum 1 + 2 + 3 still comes to 6.
  EXPECT_EQ(offMain.load(), 0);
}

pf::Task<> Throws() {
  co_await pf::ToMain();
  throw std::runtime_error("boom");
}

// Returns 1 if the error arrived through the await and 0 if the await came back normally.
pf::Task<int> AwaitsThrower() {
  try {
    auto throwing = Throws();
    co_await throwing;
  } catch (const std::runtime_error&) {
    co_return 1;
  }
  co_return 0;
}

TEST(Tasks, ErrorsReachTheAwaiterAndUnawaitedErrorsAreLogged) {
  HeadlessWorld w;
  auto caught = AwaitsThrower();
  std::vector<std::string> errors;
  // Set before any frame runs, so it is in place when both tasks throw. The one message must come
  // from the dropped task: the error that AwaitsThrower catches is not logged.
  auto old = pf::debuglog::SetSink([&](pf::LogLevel, std::string_view m) { errors.emplace_back(m); });
  { Throws(); }  // dropped at once
  w.Frames(2);
  pf::debuglog::SetSink(old);
  ASSERT_TRUE(caught.IsDone());
  EXPECT_EQ(caught.Result(), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

}  // namespace
