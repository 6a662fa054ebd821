#pragma once
// Analytics events and user properties (a cloud service on phones; recorded here).
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void LogEvent(std::string_view name, std::string_view parameter, long long value) = 0;
  virtual void SetUserId(std::string_view id) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

  // The running engine's service (its own recording one until the platform sets another), so
  // two engines in one process never mix their events; outside any engine a recording one.
  static Analytics& Current();
  // Sets the running engine's service (nullptr: back to its recording one).
  static void Set(Analytics* service);
};

class RecordingAnalytics : public Analytics {
 public:
  struct Event {
    std::string name, parameter;
    long long value = 0;
  };
  void LogEvent(std::string_view name, std::string_view parameter, long long value) override {
    events.push_back({std::string(name), std::string(parameter), value});
  }
  void SetUserId(std::string_view id) override { userId = id; }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    properties.emplace_back(std::string(name), std::string(value));
  }
  std::vector<Event> events;
  std::string userId;
  std::vector<std::pair<std::string, std::string>> properties;
};

}  // namespace pf
