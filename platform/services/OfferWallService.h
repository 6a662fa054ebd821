#pragma once
// The offer-wall service as the game needs it: the user id, the currency balance, named
// placements whose content is requested, checked and shown, the connection state and the
// completion of the service's action requests. Its reports come on the main thread.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Signal.h"

namespace pf {

class OfferWallService {
 public:
  virtual ~OfferWallService() = default;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void RequestCurrencyBalance() = 0;
  virtual void CreatePlacement(const std::string& placement) = 0;
  virtual void RequestContent(const std::string& placement) = 0;
  virtual bool IsContentAvailable(const std::string& placement) const = 0;
  virtual void ShowContent(const std::string& placement) = 0;
  virtual bool IsConnected() const = 0;
  // An action request (purchase or reward) of the placement is answered.
  virtual void CompleteActionRequest(const std::string& placement) = 0;

  // Placement reports.
  Signal<const std::string&, bool> requestSucceeded;  // placement, content available
  Signal<const std::string&, const std::string&> requestFailed;  // placement, error
  Signal<const std::string&> contentReady, contentShown, contentDismissed;
  Signal<const std::string&, const std::string&> purchaseRequest;  // placement, item
  Signal<const std::string&, const std::string&, int> rewardRequest;  // placement, currency, amount
  Signal<const std::string&> videoStarted, videoCompleted;
  Signal<const std::string&, const std::string&> videoError;  // placement, message
  // Currency reports: currency and amount or balance, or the error.
  Signal<const std::string&, int> awardCurrency, spendCurrency, currencyBalance, currencyEarned;
  Signal<const std::string&> awardCurrencyFailed, spendCurrencyFailed, currencyBalanceFailed;
};

// A desktop has no offer wall: never connected, no content; each call is logged.
class DesktopOfferWallService : public OfferWallService {
 public:
  void SetUserId(const std::string& userId) override;
  void RequestCurrencyBalance() override;
  void CreatePlacement(const std::string& placement) override;
  void RequestContent(const std::string& placement) override;
  bool IsContentAvailable(const std::string&) const override { return false; }
  void ShowContent(const std::string& placement) override;
  bool IsConnected() const override { return false; }
  void CompleteActionRequest(const std::string& placement) override;
};

// Records what it was asked; a test sets the connection and which placements have content.
class RecordingOfferWallService : public OfferWallService {
 public:
  void SetUserId(const std::string& userId) override {
    this->userId = userId;
    calls.push_back("SetUserId");
  }
  void RequestCurrencyBalance() override { calls.push_back("RequestCurrencyBalance"); }
  void CreatePlacement(const std::string& placement) override { calls.push_back("CreatePlacement " + placement); }
  void RequestContent(const std::string& placement) override { calls.push_back("RequestContent " + placement); }
  bool IsContentAvailable(const std::string& placement) const override { return withContent.contains(placement); }
  void ShowContent(const std::string& placement) override { calls.push_back("ShowContent " + placement); }
  bool IsConnected() const override { return connected; }
  void CompleteActionRequest(const std::string& placement) override {
    calls.push_back("CompleteActionRequest " + placement);
  }

  bool connected = false;
  std::set<std::string> withContent;
  std::string userId;
  std::vector<std::string> calls;
};

}  // namespace pf
