// Push-token, push-message and invitation-link events: one raised before anyone listens waits
// for the first listener, and a handler removed and added again hears each event once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/CloudEvents.h"

namespace {

TEST(CloudEvents, AnEventRaisedBeforeAnyListenerReachesTheFirstOne) {
  pf::DynamicLinks links;
  links.DynamicLinkReceived.Raise({"https://example.invalid/?invitedby=old"});
  // The newer link replaces the held one, as the app is opened once.
  links.DynamicLinkReceived.Raise({"https://example.invalid/?invitedby=abc"});

  std::vector<std::string> first, second;
  links.DynamicLinkReceived.AddListener([&](const pf::ReceivedDynamicLinkEventArgs& e) { first.push_back(e.Url); });
  EXPECT_EQ(first, std::vector<std::string>{"https://example.invalid/?invitedby=abc"});
  // Handed over once: a later listener hears only later links.
  links.DynamicLinkReceived.AddListener([&](const pf::ReceivedDynamicLinkEventArgs& e) { second.push_back(e.Url); });
  EXPECT_TRUE(second.empty());
  links.DynamicLinkReceived.Raise({"https://example.invalid/?invitedby=x"});
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second, std::vector<std::string>{"https://example.invalid/?invitedby=x"});
}

TEST(CloudEvents, RemovingBeforeAddingKeepsAHandlerFromHearingAnEventTwice) {
  pf::PushMessaging messaging;
  std::vector<std::string> tokens;
  pf::HeldEvent<pf::TokenReceivedEventArgs>::Id id = 0;
  auto registerHandler = [&] {
    messaging.TokenReceived.RemoveListener(id);
    id = messaging.TokenReceived.AddListener([&](const pf::TokenReceivedEventArgs& e) { tokens.push_back(e.Token); });
  };
  registerHandler();
  registerHandler();  // the title scene's start may run it again
  messaging.TokenReceived.Raise({"token-1"});
  EXPECT_EQ(tokens, std::vector<std::string>{"token-1"});
  EXPECT_EQ(messaging.TokenReceived.ListenerCount(), 1u);

  messaging.TokenReceived.RemoveListener(id);
  messaging.TokenReceived.Raise({"token-2"});
  EXPECT_EQ(tokens.size(), 1u);
}

}  // namespace
