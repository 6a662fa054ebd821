// The platform's game services: the desktop answers every sign-in with "signed out" after the
// call has returned, and the fake signs in only when told to.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

#include "platform/services/GameServices.h"

namespace {

TEST(GameServices, DesktopSignInAnswersSignedOutOnTheMainQueue) {
  std::deque<std::function<void()>> queue;
  pf::DesktopGameServices services([&](std::function<void()> fn) { queue.push_back(std::move(fn)); });
  services.Initialize({true, true, false, true, false});
  std::optional<bool> answer;
  services.Authenticate([&](bool signedIn) { answer = signedIn; });
  EXPECT_FALSE(answer.has_value());  // the game waits a frame for the answer
  ASSERT_EQ(queue.size(), 1u);
  queue.front()();
  EXPECT_EQ(answer, false);
  EXPECT_FALSE(services.IsAuthenticated());
  EXPECT_FALSE(services.LocalUser().has_value());
  EXPECT_TRUE(services.GetServerAuthCode().empty());
  EXPECT_TRUE(services.GetUserDisplayName().empty());
}

TEST(GameServices, FakeGivesTheSignInValuesOnlyOnceSignedIn) {
  pf::FakeGameServices services;
  services.signInSucceeds = true;
  std::optional<bool> answer;
  services.Authenticate([&](bool signedIn) { answer = signedIn; });
  EXPECT_FALSE(services.IsAuthenticated());
  EXPECT_TRUE(services.GetServerAuthCode().empty());
  EXPECT_EQ(services.Deliver(), 1);
  EXPECT_EQ(answer, true);
  ASSERT_TRUE(services.LocalUser().has_value());
  EXPECT_EQ(services.LocalUser()->id, "fake-player-1");
  EXPECT_EQ(services.GetServerAuthCode(), "fake-server-auth-code");

  services.signInSucceeds = false;
  services.Authenticate([&](bool signedIn) { answer = signedIn; });
  services.Deliver();
  EXPECT_EQ(answer, false);
  EXPECT_TRUE(services.GetUserDisplayName().empty());
  EXPECT_EQ(services.authenticateCalls, 2);
}

}  // namespace
