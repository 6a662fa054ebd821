#pragma once
// Push messaging and invitation links: events the phone's cloud services raise on the main
// thread. An event raised while nobody listens is held for the first listener, as those
// services keep the current token and the link that opened the app for a late listener. On a
// desktop the token comes from a setting and links from the command line or a test.
#include <map>
#include <optional>
#include <string>

#include "platform/Signal.h"

namespace pf {

template <class Event>
class HeldEvent {
 public:
  using Id = typename Signal<const Event&>::Id;
  using Fn = typename Signal<const Event&>::Fn;

  // A held event goes to this listener at once, inside the call.
  Id AddListener(Fn fn) {
    const Id id = signal_.AddListener(std::move(fn));
    if (held_) {
      Event event = std::move(*held_);
      held_.reset();
      signal_.Invoke(event);
    }
    return id;
  }
  void RemoveListener(Id id) { signal_.RemoveListener(id); }
  std::size_t ListenerCount() const { return signal_.ListenerCount(); }

  // Main thread only. With nobody listening the event is held, replacing one held before.
  void Raise(Event event) {
    if (signal_.ListenerCount() == 0) {
      held_ = std::move(event);
      return;
    }
    signal_.Invoke(event);
  }

 private:
  Signal<const Event&> signal_;
  std::optional<Event> held_;
};

struct TokenReceivedEventArgs {
  std::string Token;
};

struct MessageReceivedEventArgs {
  std::string From;
  std::map<std::string, std::string> Data;
};

class PushMessaging {
 public:
  HeldEvent<TokenReceivedEventArgs> TokenReceived;
  HeldEvent<MessageReceivedEventArgs> MessageReceived;
};

struct ReceivedDynamicLinkEventArgs {
  std::string Url;  // exactly as received
};

class DynamicLinks {
 public:
  HeldEvent<ReceivedDynamicLinkEventArgs> DynamicLinkReceived;
};

}  // namespace pf
