/*
 * Connects the game to the offer wall service: it logs the service's events, answers its requests
 * and shows content by placement name. Awake fetches the service and attaches the handlers, so it
 * has to run before Init or any of the Request methods. Init then names the player and asks for
 * content ahead of time, so that a later Request can show it at once.
 */
#include "shop/OfferWallManager.h"

#include <functional>

#include "core/DataManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
void Note(const std::string& line) { pf::debuglog::Write(pf::LogLevel::Info, "OfferWallManager: " + line); }
void Fault(const std::string& line) { pf::debuglog::Write(pf::LogLevel::Warning, "OfferWallManager: " + line); }
}  // namespace

// Wraps a handler so that it runs just while this component is active and enabled; an event that
// comes at another time is dropped, not kept. The Ref ties the listener to this object.
template <class... A, class F>
void OfferWallManager::On(pf::Signal<A...>& signal, F handler) {
  signal.AddListener(pf::Ref<pf::Object>(this), [this, handler](A... args) {
    if (isActiveAndEnabled()) handler(args...);
  });
}

void OfferWallManager::Awake() {
  Singleton<OfferWallManager>::Awake();
  service_ = &pf::Engine::Current().offerWall();
  pf::OfferWallService& s = *service_;
  using Str = const std::string&;
  On(s.requestSucceeded, [this](Str placement, bool available) {
    if (!Known(placement)) return Note("request succeeded for an unknown placement " + placement);
    Note(placement + (available ? ": content available" : ": no content"));
  });
  On(s.requestFailed, [](Str placement, Str error) { Fault(placement + ": request failed: " + error); });
  On(s.contentReady, [this](Str placement) {
    Note(placement + ": content ready");
    if (!service_->IsContentAvailable(placement)) Note(placement + ": but no content available");
  });
  On(s.contentShown, [](Str placement) { Note(placement + ": content shown"); });
  On(s.contentDismissed, [this](Str placement) {
    // Asked for again at once, so the next showing has it ready.
    service_->RequestContent(placement);
    Note(placement + ": content dismissed");
  });
  // The request is noted and reported back as complete; this handler itself credits nothing.
  On(s.purchaseRequest, [this](Str placement, Str item) {
    Note(placement + ": purchase request " + item);
    service_->CompleteActionRequest(placement);
  });
  On(s.rewardRequest, [this](Str placement, Str currency, int amount) {
    Note(placement + ": reward request " + std::to_string(amount) + " " + currency);
    service_->CompleteActionRequest(placement);
  });
  On(s.videoStarted, [](Str placement) { Note(placement + ": video started"); });
  On(s.videoCompleted, [](Str placement) { Note(placement + ": video completed"); });
  On(s.videoError, [](Str placement, Str message) { Fault(placement + ": video error: " + message); });
  // The inner function keeps its own copy of `what`, since the parameter is gone by the time a
  // signal fires.
  auto currencyLine = [](std::string what) {
    return [what](Str currency, int amount) { Note(what + " " + currency + " " + std::to_string(amount)); };
  };
  On(s.awardCurrency, currencyLine("awarded"));
  On(s.spendCurrency, currencyLine("spent"));
  On(s.currencyBalance, currencyLine("balance"));
  On(s.currencyEarned, currencyLine("earned"));
  auto failureLine = [](std::string what) { return [what](Str error) { Fault(what + " failed: " + error); }; };
  On(s.awardCurrencyFailed, failureLine("award"));
  On(s.spendCurrencyFailed, failureLine("spend"));
  On(s.currencyBalanceFailed, failureLine("balance"));
}

bool OfferWallManager::Known(const std::string& placement) const {
  for (std::string_view name : PlacementNames)
    if (placement == name) return true;
  return false;
}

// The user id is set before the balance and the content are requested, and a placement is created
// before its content is asked for. Without a data manager the id is empty.
void OfferWallManager::Init() {
  DataManager* dm = DataManager::instance();
  service_->SetUserId(dm ? dm->PlayerId : std::string());
  service_->RequestCurrencyBalance();
  for (std::string_view name : PlacementNames) {
    const std::string placement(name);
    service_->CreatePlacement(placement);
    service_->RequestContent(placement);
  }
  adPlacement = kVideo;
  freeRubyAdsPlacement = kFreeRubyVideo;
  offerwallPlacement = kOfferwall;
}

// Shows content that is ready; otherwise the call just starts loading it. A first touch with
// nothing loaded therefore shows nothing, and a later one shows the content if it has arrived.
// Without a connection nothing happens.
void OfferWallManager::Request(const std::string& placement) {
  if (service_->IsContentAvailable(placement)) {
    service_->ShowContent(placement);
  } else if (service_->IsConnected()) {
    service_->RequestContent(placement);  // shown by the next request
  }
}

void OfferWallManager::RequestOfferWall() { Request(std::string(kOfferwall)); }
void OfferWallManager::RequestAdVideo() { Request(std::string(kVideo)); }
void OfferWallManager::RequestFreeRubyAdVideo() { Request(std::string(kFreeRubyVideo)); }
