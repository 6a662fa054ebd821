#pragma once
// The desktop's analytics: every event, user id and user property goes to the debug log, so a
// run shows what a phone would report. Tests record with RecordingAnalytics instead.
#include <string_view>

#include "platform/Analytics.h"

namespace pf {

class LogAnalytics : public Analytics {
 public:
  void LogEvent(std::string_view name, std::string_view parameter, long long value) override;
  void SetUserId(std::string_view id) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
};

}  // namespace pf
