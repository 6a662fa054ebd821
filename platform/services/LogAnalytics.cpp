/*
 * Formats each analytics call as one Info line of the debug log; the methods keep no state, so a
 * user id set here does not mark later events.
 */
#include "platform/services/LogAnalytics.h"

#include <fmt/format.h>

#include "platform/Log.h"

namespace pf {

void LogAnalytics::LogEvent(std::string_view name, std::string_view parameter, long long value) {
  debuglog::Write(LogLevel::Info, fmt::format("analytics: event {} ({} = {})", name, parameter, value));
}

void LogAnalytics::SetUserId(std::string_view id) {
  debuglog::Write(LogLevel::Info, fmt::format("analytics: user id {}", id));
}

void LogAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  debuglog::Write(LogLevel::Info, fmt::format("analytics: user property {} = {}", name, value));
}

}  // namespace pf
